/*
 * Decides what a unit may do where it stands and carries out the choice: mounting, landing,
 * diving, supply, replacements, ship repair and leaving a container. Mostly a question or a
 * calculation comes first and an action applies it, and several of the actions do not repeat the
 * checks. FindDebarkHexes leaves its answer in the shared gLandingHexes, from which a hex for
 * DebarkUnit can be taken. Replacements end in a resupply, and both are cut down by the enemies
 * CountUnitsAround finds. The fuel estimate for planes builds on the flooded move range and on the
 * nearest air base.
 */
#include "world/unitrules.h"

#include <algorithm>

#include "engine/dice.h"
#include "engine/equip.h"
#include "net/netplay_state.h"
#include "screens/mapview_state.h"
#include "world/counters.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/hexgrid.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"

namespace {

constexpr u8 kNeighbourDirs[] = {0, 1, 3, 4, 5, 7};  // the six neighbours, in the rules' order
constexpr u32 kTooManyEnemies = 3;                   // this many around stops supply and replacements
constexpr u32 kSupplyThirds = 3;
constexpr u32 kRoughQuarter = 4;
constexpr u8 kRepairBaseTarget = 5;
constexpr u32 kRepairRolls = 3;
constexpr i32 kRepairDie = 12;
constexpr u32 kExperiencePerLevel = 100;
constexpr u32 kReplacementPriceQuarters = 4;  // normal replacements cost a quarter of the price
constexpr u8 kMaxFuelToBase = 255;

u8 ClassOf(const EquipRec* equip) { return equip != nullptr ? equip->unitClass : 0xFF; }
u8 MoveClassOf(const EquipRec* equip) { return equip != nullptr ? equip->moveMode : kMoveClassNone; }

bool IsAirfieldTerrainYN(u8 t) { return t == kTerrainAirfield || t == kTerrainAirbase; }
bool IsPortTerrainYN(u8 t) { return t == kTerrainPort || t == kTerrainPort2; }
bool IsSupplyTerrainYN(u8 t) { return t == kTerrainCity || IsPortTerrainYN(t) || IsAirfieldTerrainYN(t); }

bool IsOwnUnbombedHexYN(const HexRec* hex, u8 owner) {
  return hex->owner == static_cast<i8>(owner) && hex->bombed == 0;
}

// The cost for the class to enter the unit's own hex now.
u8 HexCostFor(const UnitRec* unit, u8 moveClass) {
  return GetMoveCost(moveClass, GetHexTerrain(unit->x, unit->y), gGroundCondition);
}

u8 AddToPool(u8 pool) { return pool < kMaxTransportPool ? static_cast<u8>(pool + 1) : pool; }

bool IsNewerThanScenarioYN(const EquipRec* e) {
  return e->year > gScenario.year || (e->year == gScenario.year && e->month > gScenario.month);
}

// Equipment dated later than the scenario's month costs double: a multiple of 12 gives 24 per
// strength point.
u32 PricePerPoint(const EquipRec* e) {
  if (e == nullptr) return 0;
  const u32 price = e->prestigeMultiple;
  return IsNewerThanScenarioYN(e) ? 2 * price : price;
}

u8 CappedAdd(u8 amount, u8 current, u8 max) {
  // A current value above max leaves room 0 instead of wrapping round: 10 offered at 95 of 99
  // gives 4, at 100 of 99 nothing.
  const u32 room = current < max ? static_cast<u32>(max - current) : 0;
  return static_cast<u8>(std::min<u32>(amount, room));
}

// (3 - e) thirds of a non-zero amount, at least 1.
u8 ShareForEnemies(u8 amount, u32 enemies) {
  if (amount == 0) return 0;
  // An amount of 50 gives 33 beside one enemy and 16 beside two. The inner min keeps the
  // subtraction from going below zero.
  const u32 share = (kSupplyThirds - std::min(enemies, kSupplyThirds)) * amount / kSupplyThirds;
  return static_cast<u8>(std::max<u32>(share, 1));
}

u8 QuarterAtLeastOne(u8 amount) {
  if (amount == 0) return 0;
  return static_cast<u8>(std::max<u32>(amount / kRoughQuarter, 1));
}

// The fuel capacity resupply fills: the own equipment's, or the organic transport's.
u8 MaxFuelOf(const UnitRec* unit) {
  const EquipRec* own = GetUnitBaseEquip(unit);
  const u8 fuel = own != nullptr ? own->maxFuel : 0;
  // The transport's tank counts only for a unit whose own equipment has none, so a towed gun can
  // still be limited by fuel.
  if (fuel != 0 || unit->mountEquip == kNoEquip) return fuel;
  const EquipRec* truck = GetEquip(unit->mountEquip);
  return truck != nullptr ? truck->maxFuel : 0;
}

template <typename Fn>
void ForEachNeighbour(u16 x, u16 y, Fn fn) {
  for (u8 dir : kNeighbourDirs) {
    // StepHex moves the coordinates in place, so each direction starts from fresh copies. A
    // refused step is skipped, which gives a hex at the map's edge fewer neighbours.
    u16 c = x;
    u16 r = y;
    if (StepHex(dir, &c, &r)) fn(c, r);
  }
}

bool IsLandingHexFreeYN(u16 x, u16 y, const UnitRec* unit, bool ownHexMayHoldUnit) {
  const UnitRec* ground = GetUnitAtHex(x, y, kLayerGround);
  // A unit at sea occupies the ground layer of its own hex, so it must not block itself. One in an
  // air transport sits in the air layer, and whatever is on the ground below it is another unit.
  return ground == nullptr || (ownHexMayHoldUnit && ground == unit);
}

bool PassableForYN(u16 x, u16 y, u8 moveClass) {
  return IsEnterableCostYN(GetMoveCost(moveClass, GetHexTerrain(x, y), gGroundCondition));
}

}  // namespace

bool UnitHasSpecialYN(const UnitRec* unit, u8 n) { return HasSpecialYN(GetCurEquip(unit), n); }

bool UnitUsesFuelYN(const UnitRec* unit) {
  if (unit == nullptr || unit->mode == kModeEmbarked) return false;
  return MaxFuelOf(unit) != 0;
}

// Expects a unit, as null is not tested here. The two halvings add up: a land unit with 40 fuel
// has a limit of 20 at night and 10 on frozen ground at night.
u8 GetUnitFuelLimit(const UnitRec* unit) {
  u8 limit = unit->fuel;
  if (gSunOutYN == 0) limit /= 2;
  if (gGroundCondition == kGroundFrozen && !IsShipYN(unit) && !IsPlaneYN(unit)) limit /= 2;
  return limit;
}

void ResetUnitMovePoints(UnitRec* unit) {
  if (unit == nullptr) return;
  const EquipRec* equip = GetCurEquip(unit);
  // maxMove is a file byte; the grid cannot hold more than 31 points.
  i32 allowance = std::min<i32>(equip != nullptr ? equip->maxMove : 0, kMaxMovePoints);
  // An allowance of 0 or 1 is not reduced by damage. From 2 upwards it can still fall to 0, since
  // a slowed unit with 2 points loses both.
  if (allowance > 1) {
    switch (unit->damage) {
      case kDamageSlowed:
      case kDamageCrippled: allowance = std::max(allowance - 2, 0); break;
      case kDamageOneMove: allowance = 1; break;
      case kDamageHalfMoves: allowance /= 2; break;
      default: break;
    }
  }
  unit->movesLeft = static_cast<u8>(allowance);
  const u8 limit = GetUnitFuelLimit(unit);
  // movesLeft keeps the full allowance and movesWithFuel the part the fuel covers: 6 points with 5
  // fuel at night become 6 and 2.
  unit->movesWithFuel = UnitUsesFuelYN(unit) && allowance >= limit ? limit : static_cast<u8>(allowance);
}

u8 GetUnitMovePoints(const UnitRec* unit) {
  if (unit == nullptr) return 0;
  if (gSupplyRuleOn == 0) return unit->movesLeft;
  if (!UnitUsesFuelYN(unit)) return unit->movesWithFuel;
  // The limit is applied again at every query, because fuel may have dropped since the points were
  // reset.
  return std::min(unit->movesWithFuel, GetUnitFuelLimit(unit));
}

bool CanSetTransportModeYN(UnitRec* unit, u8 mode) {
  if (unit == nullptr || mode >= kModeCount) return false;
  // Asking for the mode the unit is already in succeeds even after it has moved.
  if (unit->mode == mode) return true;
  if (unit->moved != 0 || unit->done != 0) return false;
  // Indexed by mode, so the order must follow the values of kModeOwn, kModeMounted and
  // kModeEmbarked.
  const u16 ids[kModeCount] = {unit->equip, unit->mountEquip, unit->embarkEquip};
  // Embarking is exempt because the transport comes from the owner's pool, tested below, and
  // embarkEquip may still be empty.
  if (mode != kModeEmbarked && ids[mode] == kNoEquip) return false;
  if (mode != kModeEmbarked) {
    // The equipment switched to must be able to enter the hex under the present ground condition,
    // or the unit would stand where it cannot go.
    if (unit->mode != kModeEmbarked) return IsEnterableCostYN(HexCostFor(unit, MoveClassOf(GetEquip(ids[mode]))));
    const u8 transport = ClassOf(GetCurEquip(unit));
    if (transport != kClassAirTransport && transport != kClassSeaTransport) return false;
    // This question has a side effect: it refills gLandingHexes.
    return FindDebarkHexes(unit);
  }
  const HexRec* hex = GetHex(unit->x, unit->y);
  if (hex->bombed != 0 || unit->owner >= kPlayerCount) return false;
  const EquipRec* own = GetUnitBaseEquip(unit);
  const u8 transportable = own != nullptr ? own->transportable : 0;
  if (IsPortTerrainYN(hex->terrain)) return gScenario.seaTransports[unit->owner] > 0 && transportable != 0;
  // A unit in an air transport takes the air layer of its hex, so no plane may be there already.
  if (IsAirfieldTerrainYN(hex->terrain)) {
    return gScenario.airTransports[unit->owner] > 0 && transportable >= kTransportableByAir &&
           GetUnitAtHex(unit->x, unit->y, kLayerAir) == nullptr;
  }
  return false;
}

// An embarked unit gets false, because leaving a transport goes through DebarkUnit, which also
// picks a hex.
bool CanToggleMountYN(UnitRec* unit) {
  if (unit == nullptr) return false;
  if (unit->mode == kModeOwn) return CanSetTransportModeYN(unit, kModeMounted);
  if (unit->mode == kModeMounted) return CanSetTransportModeYN(unit, kModeOwn);
  return false;
}

// Changes the mode only. The rules must have been asked through CanToggleMountYN, and the move
// points are not recomputed.
void MountUnit(UnitRec* unit) {
  if (unit == nullptr) return;
  unit->mode = kModeMounted;
  RecordReplaceUnit(unit->slot, unit->owner);
}

void DismountUnit(UnitRec* unit) {
  if (unit == nullptr) return;
  unit->mode = kModeOwn;
  RecordReplaceUnit(unit->slot, unit->owner);
}

bool FindDebarkHexes(const UnitRec* unit) {
  // The list is emptied before any test, so a refusal never leaves the hexes of an earlier unit
  // behind.
  for (HexPosRec& pos : gLandingHexes) pos = HexPosRec{kNoHexEntry, kNoHexEntry};
  if (unit == nullptr || unit->mode != kModeEmbarked) return false;
  const EquipRec* transport = GetCurEquip(unit);
  const u8 moveClass = MoveClassOf(GetUnitBaseEquip(unit));
  const bool airTransport = ClassOf(transport) == kClassAirTransport;
  const u16 x = unit->x;
  const u16 y = unit->y;
  u32 found = 0;
  auto add = [&](u16 c, u16 r) {
    if (found < kLandingHexCount) gLandingHexes[found++] = HexPosRec{c, r};
  };
  // A transport with the air drop special lands its unit only on the hex below, provided the
  // unit's own move class can enter it and no ground unit is there.
  if (airTransport && HasSpecialYN(transport, kSpecialAirDrop)) {
    if (PassableForYN(x, y, moveClass) && IsLandingHexFreeYN(x, y, unit, false)) add(x, y);
  } else if (airTransport && !HasSpecialYN(GetUnitBaseEquip(unit), kSpecialAirDrop)) {
    // Any other air transport needs an airfield or air base below, unless the carried unit itself
    // has the air drop special and takes the branch that follows.
    if (IsLandingHexFreeYN(x, y, unit, false) && IsAirfieldTerrainYN(GetHexTerrain(x, y))) add(x, y);
  } else {
    auto tryHex = [&](u16 c, u16 r) {
      if (PassableForYN(c, r, moveClass) && IsHexInMapInteriorYN(c, r) && IsLandingHexFreeYN(c, r, unit, true)) {
        add(c, r);
      }
    };
    // The neighbours come before the unit's own hex, so that hex gets an entry only if the list
    // still has room.
    ForEachNeighbour(x, y, tryHex);
    tryHex(x, y);
  }
  return found != 0;
}

void DebarkUnit(UnitRec* unit, u16 x, u16 y) {
  if (unit == nullptr || unit->owner >= kPlayerCount) return;
  // Read while the unit is still embarked, because clearing the mode and embarkEquip further down
  // would lose the transport.
  const EquipRec* transport = GetCurEquip(unit);
  const u8 owner = unit->owner;
  if (ClassOf(transport) == kClassSeaTransport) {
    gScenario.seaTransports[owner] = AddToPool(gScenario.seaTransports[owner]);
    // The unit must leave the layer its transport used, ground at sea and air in flight, before
    // its position changes.
    LeaveUnitMapCell(unit, unit->x, unit->y, kLayerGround);
  } else {
    LeaveUnitMapCell(unit, unit->x, unit->y, kLayerAir);
    // An air drop uses its transport up.
    if (!HasSpecialYN(transport, kSpecialAirDrop)) {
      gScenario.airTransports[owner] = AddToPool(gScenario.airTransports[owner]);
    }
  }
  unit->x = x;
  unit->y = y;
  unit->done = 1;
  unit->embarkEquip = kNoEquip;
  unit->mode = kModeOwn;
  EnterUnitMapCell(unit);
  RecordReplaceUnit(unit->slot, unit->owner);
  // Conquest and spotting follow once the unit is on the map in its own mode at the landing hex.
  ConquerHex(unit, x, y);
  SpotAroundUnit(unit, GetUnitSpotRange(unit), x, y, true);
}

bool CanSetSubmergedYN(const UnitRec* unit, u8 submerged) {
  if (unit == nullptr || ClassOf(GetCurEquip(unit)) != kClassSubmarine) return false;
  // Both values are compared as yes or no, so staying as it is succeeds whatever the damage.
  if ((unit->submerged != 0) == (submerged != 0)) return true;
  if (unit->moved != 0 || unit->done != 0) return false;
  if (unit->damage == kDamageNoSubmarineMoves) return false;
  if (submerged != 0) {
    // This damage stops a dive only; a submarine already under water may still surface.
    if (unit->damage == kDamageCrippled || unit->damage == kDamageNoDive) return false;
    return IsEnterableCostYN(HexCostFor(unit, kMoveClassSubmerged));
  }
  return IsEnterableCostYN(HexCostFor(unit, MoveClassOf(GetCurEquip(unit))));
}

// Looks at the unit's own hex and its neighbours, at most seven hexes and 14 places with both
// layers. Every unit of another owner counts as hostile. With bothLayers false a plane sees only
// planes and a ground unit or ship only the ground layer.
u32 CountUnitsAround(const UnitRec* unit, bool bothLayers, bool friendly) {
  if (unit == nullptr) return 0;
  const bool plane = IsPlaneYN(unit);
  u32 count = 0;
  auto countAt = [&](u16 x, u16 y) {
    for (i32 layer : {kLayerGround, kLayerAir}) {
      if (!bothLayers && (layer == kLayerAir) != plane) continue;
      const UnitRec* other = GetUnitAtHex(x, y, layer);
      if (other == nullptr) continue;
      const bool same = other->owner == unit->owner;
      // The unit is in its own hex too, so the slot test keeps it from counting itself as a
      // friend.
      if (friendly ? (same && other->slot != unit->slot) : !same) ++count;
    }
  };
  countAt(unit->x, unit->y);
  ForEachNeighbour(unit->x, unit->y, countAt);
  return count;
}

// The results are amounts to add, not new totals, and both are set to 0 before any refusal.
bool ComputeResupply(const UnitRec* unit, u8* fuel, u8* ammo) {
  *fuel = 0;
  *ammo = 0;
  if (unit == nullptr) return false;
  const EquipRec* own = GetUnitBaseEquip(unit);
  const u8 maxFuel = MaxFuelOf(unit);
  const u8 maxAmmo = own != nullptr ? own->maxAmmo : 0;
  const bool plane = IsPlaneYN(unit);
  const bool ship = IsShipYN(unit);
  u8 f = maxFuel;
  u8 a = maxAmmo;
  if (!plane && !ship) {
    // Land units get half a load, rounded up, so a capacity of 45 offers 23. Ships and planes are
    // offered all of it.
    f = static_cast<u8>((f + 1) / 2);
    a = static_cast<u8>((a + 1) / 2);
  }
  const UnitRec* container = GetContainer(unit);
  if (plane && container != nullptr && container->damage == kDamageNoAircraftAmmo) a = 0;
  // Planes are let through because they may have had to fly to their base first.
  if (!plane && (unit->moved != 0 || unit->done != 0 || unit->attacked != 0)) return false;
  if (unit->mode == kModeEmbarked) return false;
  u32 enemies = CountUnitsAround(unit, true, false);
  if (enemies >= kTooManyEnemies) return false;
  const HexRec* hex = GetHex(unit->x, unit->y);
  if (plane) {
    if (!IsPlaneAtAirBaseYN(unit, true)) return false;
  } else if (!ship && !(IsOwnUnbombedHexYN(hex, unit->owner) && IsSupplyTerrainYN(hex->terrain))) {
    if (enemies != 0) return false;
    // The count is 0 here, so bad weather acts as one enemy and costs a third: 23 becomes 15.
    if (gWeather == kWeatherRain || gWeather == kWeatherSnow) enemies = 1;
    if (hex->terrain == kTerrainRough) {
      // The quarter is taken before the thirds: 23 on rough ground gives 5, and 3 in rain.
      f = QuarterAtLeastOne(f);
      a = QuarterAtLeastOne(a);
    }
  }
  *fuel = CappedAdd(ShareForEnemies(f, enemies), unit->fuel, maxFuel);
  *ammo = CappedAdd(ShareForEnemies(a, enemies), unit->ammo, maxAmmo);
  return *fuel != 0 || *ammo != 0;
}

void ResupplyUnit(UnitRec* unit) {
  if (unit == nullptr) return;
  u8 fuel = 0;
  u8 ammo = 0;
  ComputeResupply(unit, &fuel, &ammo);
  // The sums fit in a byte because CappedAdd never lifts a value above its maximum. The unit is
  // done afterwards even when both amounts are 0.
  unit->fuel = static_cast<u8>(unit->fuel + fuel);
  unit->ammo = static_cast<u8>(unit->ammo + ammo);
  unit->done = 1;
  // A network turn end sends every unit in one mass record instead.
  if (gNetTurnEnding == 0) RecordReplaceUnit(unit->slot, unit->owner);
}

u8 ComputeReplacements(const UnitRec* unit, u32* experience, u32* cost, bool elite) {
  *cost = 0;
  if (unit == nullptr) return 0;
  // Level and remainder are joined into one number so that experience can be scaled: level 2 with
  // 50 is 250.
  const u32 total = unit->experienceLevel * kExperiencePerLevel + unit->experience;
  *experience = total;
  const bool plane = IsPlaneYN(unit);
  if (unit->moved != 0 || unit->done != 0 || unit->attacked != 0 || unit->mode == kModeEmbarked) return 0;
  if (IsRepairableShipYN(unit)) return 0;
  const u32 enemies = CountUnitsAround(unit, true, false);
  if (enemies >= kTooManyEnemies) return 0;
  if (plane && !IsPlaneAtAirBaseYN(unit, false)) return 0;
  const EquipRec* current = GetCurEquip(unit);
  const u32 maxStrength = current != nullptr ? current->maxStrength : 0;
  if (maxStrength == 0) return 0;  // nothing to scale the experience by
  u32 n = 0;
  if (unit->strength < maxStrength) {
    // Strength may pass the maximum only with elite replacements, one point a call and up to one
    // point per level: level 2 with a maximum of 10 can reach 12.
    n = maxStrength - unit->strength;
  } else if (elite && unit->strength - maxStrength < unit->experienceLevel && enemies == 0) {
    n = 1;
  }
  // Unlike supply this has no lower bound: 6 missing points beside one enemy give 4, but a single
  // one gives 0.
  n = (kSupplyThirds - enemies) * n / kSupplyThirds;
  u32 price = PricePerPoint(GetUnitBaseEquip(unit));
  if (unit->mountEquip != kNoEquip) price += PricePerPoint(GetEquip(unit->mountEquip));
  // A price of 0 lets any number pass the budget loop.
  if (unit->owner < kPlayerCount && gPlayers[unit->owner].computer != 0) price = 0;
  const u32 prestige = unit->owner < kPlayerCount ? gPrestige[unit->owner] : 0;
  // The quarter price is tested by multiplying the prestige, which avoids rounding. With 30
  // prestige and a price of 25, elite allows 1 point and normal 4, since 100 is within 120.
  const u32 budget = elite ? prestige : kReplacementPriceQuarters * prestige;
  while (n > 0 && price * n > budget) --n;
  // Taken after the budget, so rough ground reduces what could be paid for, and the cost then
  // follows the smaller number.
  if (n > 0 && !plane && GetHexTerrain(unit->x, unit->y) == kTerrainRough) n = std::max<u32>(n / kRoughQuarter, 1);
  if (n == 0) return 0;
  // Elite replacements keep the experience. Normal ones dilute it by the share of new strength: 4
  // points at a maximum of 10 turn 250 into 6 * 250 / 10 = 150.
  if (elite) {
    *cost = price * n;
  } else {
    *cost = std::max<u32>(price * n / kReplacementPriceQuarters, 1);
    *experience = (maxStrength - std::min(n, maxStrength)) * total / maxStrength;
  }
  return static_cast<u8>(n);
}

void ApplyReplacements(UnitRec* unit, bool elite) {
  u32 experience = 0;
  u32 cost = 0;
  const u8 n = ComputeReplacements(unit, &experience, &cost, elite);
  if (n == 0) return;
  unit->strength = static_cast<u8>(std::min<u32>(unit->strength + n, 0xFF));
  ChangePrestige(cost, unit->owner, -1);
  unit->experienceLevel = static_cast<u8>(experience / kExperiencePerLevel);
  unit->experience = static_cast<u8>(experience % kExperiencePerLevel);
  // Resupply has to run before done is set, since ComputeResupply refuses a land unit or ship that
  // is done.
  ResupplyUnit(unit);
  unit->done = 1;
  RecordReplaceUnit(unit->slot, unit->owner);
}

void RepairShip(UnitRec* unit) {
  if (unit == nullptr || unit->strength == 0 || !IsRepairableShipYN(unit)) return;
  // The damage runs out by turns even on a ship that has no strength to regain.
  if (unit->damageTurns != 0) {
    --unit->damageTurns;
    if (unit->damageTurns == 0) unit->damage = 0;
  }
  const EquipRec* equip = GetCurEquip(unit);
  const i32 maxStrength = equip != nullptr ? equip->maxStrength : 0;
  // Permanent losses never come back: strength 6 of 10 with 1 lost for good leaves 3 to repair.
  const i32 repairable = std::max(maxStrength - unit->strength - unit->permanentLoss, 0);
  if (repairable == 0) return;
  unit->done = 1;
  // Level 2 beside one enemy after a move gives 2 + 5 - 1 - 1 = 5, so a roll of 5 or less on the
  // die regains a point.
  const i32 target = unit->experienceLevel + kRepairBaseTarget - static_cast<i32>(CountUnitsAround(unit, true, false)) -
                     (unit->moved != 0 ? 1 : 0) - (unit->attacked != 0 ? 1 : 0);
  const u32 rolls = std::min<u32>(kRepairRolls, static_cast<u32>(repairable));
  for (u32 i = 0; i < rolls; ++i) {
    // The first failed roll ends the repair, so later points depend on the earlier ones.
    if (RollDice(1, kRepairDie) > target) break;
    ++unit->strength;
  }
  if (gNetTurnEnding == 0) RecordReplaceUnit(unit->slot, unit->owner);
}

bool IsPlaneAtAirBaseYN(const UnitRec* plane, bool byDayCap) {
  if (plane == nullptr) return false;
  auto serves = [](const UnitRec* ship) {
    return ship->damage != kDamageNoFlightDeck && ship->damage != kDamageDeckFull;
  };
  const UnitRec* container = GetContainer(plane);
  if (container != nullptr && serves(container)) return true;
  const EquipRec* equip = GetCurEquip(plane);
  const UnitRec* capOf = GetCapOf(plane);
  // A fighter on cap counts as based on its ship only by day and only if the caller allows it;
  // ComputeResupply does, ComputeReplacements does not.
  if (capOf != nullptr && byDayCap && gSunOutYN != 0 && equip != nullptr && equip->transportable != 0 &&
      serves(capOf)) {
    return true;
  }
  const HexRec* hex = GetHex(plane->x, plane->y);
  if (IsOwnUnbombedHexYN(hex, plane->owner) && IsAirfieldTerrainYN(hex->terrain)) return true;
  bool nearBase = false;
  ForEachNeighbour(plane->x, plane->y, [&](u16 c, u16 r) {
    const HexRec* near = GetHex(c, r);
    // An air base also serves the hexes around it, while an airfield serves only planes directly
    // above.
    nearBase = nearBase || (IsOwnUnbombedHexYN(near, plane->owner) && near->terrain == kTerrainAirbase);
  });
  return nearBase;
}

// The distance is taken from x and y, which may be a planned destination, not from the plane's
// position. A plane in a container gets that container's hex at once, and kNoHexEntry means no
// base was found.
void FindNearestAirBase(const UnitRec* plane, u16 x, u16 y, u16* bx, u16* by) {
  *bx = kNoHexEntry;
  *by = kNoHexEntry;
  if (plane == nullptr) return;
  if (const UnitRec* container = GetContainer(plane)) {
    *bx = container->x;
    *by = container->y;
    return;
  }
  i32 best = 0x7FFF;
  auto consider = [&](u16 cx, u16 cy) {
    const i32 d = GetHexDistance(static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(cx), static_cast<i16>(cy));
    // Ties keep the earlier candidate, so an airfield wins over a carrier at the same distance.
    if (d < best) {
      best = d;
      *bx = cx;
      *by = cy;
    }
  };
  for (const HexPosRec& pos : gAirfieldList) {
    if (pos.x == kNoHexEntry) break;
    // The list holds only places, so ownership and bomb damage are looked up now.
    if (IsOwnUnbombedHexYN(GetHex(pos.x, pos.y), plane->owner)) consider(pos.x, pos.y);
  }
  const EquipRec* equip = GetCurEquip(plane);
  if (equip == nullptr || equip->transportable != kTransportableCarrier) return;
  for (const UnitRec* carrier : gCarrierList) {
    if (carrier != nullptr && ClassOf(GetCurEquip(carrier)) == kClassCarrier && IsUnitOnMapYN(carrier)) {
      consider(carrier->x, carrier->y);
    }
  }
}

bool EstimatePlaneFuel(const UnitRec* plane, u16 x, u16 y, u8* fuelLeft, u8* fuelToBase) {
  *fuelLeft = 0;
  *fuelToBase = 0;
  if (plane == nullptr || !IsPlaneYN(plane) || !IsUnitOnMapYN(plane) || gSupplyRuleOn == 0) return false;
  const EquipRec* equip = GetCurEquip(plane);
  if (equip->unitClass == kClassAirTransport) return false;
  u8 layer = 0;
  // The reach grid must have been flooded for this plane, as the points left at the hex come from
  // there.
  const u8 pointsAt = GetReachAt(x, y, &layer);
  if (pointsAt == kUnreachable) return false;
  const u32 nightFactor = gSunOutYN == 0 ? 2 : 1;
  // Measured from the points the range was flooded with: a plane whose fuel is below its
  // allowance starts on fewer points than movesLeft, and has spent nothing on its own hex.
  const u32 start = GetUnitMovePoints(plane);
  // Starting with 8 points and arriving with 3 costs 5 fuel by day and 10 by night.
  const u32 spent = (start > pointsAt ? start - pointsAt : 0) * nightFactor;
  if (spent > plane->fuel) return false;
  *fuelLeft = static_cast<u8>(plane->fuel - spent);
  u16 bx = 0;
  u16 by = 0;
  FindNearestAirBase(plane, x, y, &bx, &by);
  // With no base to reach, a full tank is reported as the need.
  if (bx == kNoHexEntry) {
    *fuelToBase = equip->maxFuel;
    return true;
  }
  u32 left = static_cast<u32>(std::max<i32>(
      GetHexDistance(static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(bx), static_cast<i16>(by)), 0));
  // The points left this turn fly the first part of the way home: for 20 hexes with 3 points left
  // and a maxMove of 8, the later turns fly 8, 8 and 1.
  const u32 firstLeg = std::min<u32>(left, pointsAt);
  u32 need = firstLeg * nightFactor;
  left -= firstLeg;
  // Each later turn is charged by its own day or night. Both bounds also end the loop when maxMove
  // is 0, and distance left after the last turn is not charged.
  for (u32 turn = gGameTurn + 1u; left > 0 && turn < gScenario.turns && turn < kMaxTurns; ++turn) {
    const u32 leg = std::min<u32>(equip->maxMove, left);
    left -= leg;
    need = std::min<u32>(need + leg * (gScenario.night[turn] != 0 ? 2 : 1), kMaxFuelToBase);
  }
  *fuelToBase = static_cast<u8>(std::min<u32>(need, equip->maxFuel));
  return true;
}

bool CanLaunchFromContainerYN(const UnitRec* unit) {
  if (unit == nullptr || unit->done != 0) return false;
  const UnitRec* container = GetContainer(unit);
  if (container == nullptr || !IsUnitInPlayYN(container) || container->damage == kDamageNoFlightDeck) return false;
  // The plane will appear in the air above its container, so that place must be empty.
  return GetUnitAtHex(container->x, container->y, kLayerAir) == nullptr;
}

void LaunchFromContainer(UnitRec* unit) {
  if (!CanLaunchFromContainerYN(unit)) return;
  ReleaseFromContainer(unit);
  RecordDeleteFromContainer(unit);
}

void ReleaseFromContainer(UnitRec* unit) {
  UnitRec* container = GetContainer(unit);
  if (container == nullptr) return;
  const i32 place = GetContainerSlot(unit);
  // A negative place means the container does not list the plane; then only the plane's own link
  // is cleared.
  if (place >= 0) {
    container->carriedRaw[place] = 0;
    container->carriedSlot[place] = kNoSlot;
  }
  unit->containerRaw = 0;
  unit->containerSlot = kNoSlot;
  unit->x = container->x;
  unit->y = container->y;
  // Rebuilt last, when the links are cut and the plane has taken over the container's position.
  RebuildUnitMap();
}
