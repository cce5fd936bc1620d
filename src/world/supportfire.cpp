/*
 * Resolves the fire that third units add to an attack: a fighter beside the defender or
 * air-defence units beside the attacker against an air attacker, and artillery beside a ground
 * defender against a ground attacker. The attacker and defender must already be set up in
 * gCombatSides. Each of the three entry points picks its supporters, loads each into the shared
 * support side, computes strengths and fires a volley at the attacker, with losses applied once
 * after the last volley. A preview takes the same path but spends no ammunition and skips the
 * records, sounds, animations and messages.
 */
#include "world/supportfire.h"

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "world/combat.h"
#include "world/combatanim.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/events.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"
#include "world/unitsounds.h"

namespace {

constexpr u8 kBombableTerrain[] = {kTerrainCity, kTerrainPort, kTerrainPort2,
                                   kTerrainAirfield, kTerrainAirbase, kTerrainOwnership};

bool IsBombableTerrainYN(u8 terrain) {
  for (u8 t : kBombableTerrain) {
    if (t == terrain) return true;
  }
  return false;
}

}  // namespace

i32 GetHexOwner(u16 x, u16 y) { return GetHex(x, y)->owner; }

// Any hex the player does not own can qualify, not just an enemy's, but only while its bombed mark
// is still zero.
bool IsBombableHexYN(u16 x, u16 y, i32 player) {
  const HexRec* hex = GetHex(x, y);
  return IsBombableTerrainYN(hex->terrain) && hex->owner != player && hex->bombed == 0;
}

namespace {

// Neighbours of the defender in the order interceptors are looked for.
constexpr u8 kInterceptDirs[] = {kDirNorth, kDirNorthEast, kDirSouthEast, kDirSouth, kDirSouthWest, kDirNorthWest};
constexpr u32 kArtilleryReach = 2;  // artillery fires from below this distance

bool AtNightYN() { return gSunOutYN == 0; }

// With the supply rule off, a unit with no ammunition left still fires, and SpendAmmo leaves its
// count alone.
bool HasAmmoOrNoSupplyRuleYN(const UnitRec* unit) { return unit->ammo != 0 || gSupplyRuleOn == 0; }

void SpendAmmo(UnitRec* unit) {
  if (gSupplyRuleOn != 0 && unit->ammo != 0) --unit->ammo;
}

// A unit of the map that can fight: placed and not destroyed.
bool OnMapWithStrengthYN(const UnitRec* unit) {
  return unit->offMap == 0 && unit->strength != 0 && unit->x < gMap.width && unit->y < gMap.height;
}

// A preview counts only the enemies the attacker can see.
bool CountsInThisCombatYN(const UnitRec* unit, u8 preview) {
  // An unspotted unit under fog is left out of the forecast yet still takes part in the real
  // combat, so the two results can differ.
  return unit->spotted != 0 || preview == 0 || gFogOfWarOn == 0;
}

// No hex is nearer than its column difference: the cheap test that lets a scan of a side's
// slots skip the far units before anything else is looked at.
u32 ColumnGap(const UnitRec* a, const UnitRec* b) { return a->x > b->x ? a->x - b->x : b->x - a->x; }

i32 DistanceBetween(const UnitRec* a, const UnitRec* b) {
  return GetHexDistance(static_cast<i16>(a->x), static_cast<i16>(a->y), static_cast<i16>(b->x), static_cast<i16>(b->y));
}

u8 ClassOfUnit(const UnitRec* unit) { return GetUnitClass(unit); }

// The player's land and sea units on the hexes beside (x, y), in slot order, as a scan of the
// side's table meets them. Guns fire only from beside the target, and every unit on the map is
// in the unit map, so looking there finds the same guns without walking all 200 slots.
constexpr u32 kBesideMax = 6;
static_assert(kArtilleryReach == 2, "guns fire from the neighbouring hexes only");

u32 GroundUnitsBeside(u8 p, u16 x, u16 y, UnitRec* out[kBesideMax]) {
  u32 count = 0;
  // The 3 by 3 square holds more cells than a hex has neighbours, so the distance test below drops
  // the centre and the corners that do not touch. The counters are signed so that x = 0 gives
  // column -1, which is rejected instead of wrapping round.
  for (i32 cx = x - 1; cx <= x + 1; ++cx) {
    for (i32 cy = y - 1; cy <= y + 1; ++cy) {
      if (cx < 0 || cy < 0 || cx >= gMap.width || cy >= gMap.height) continue;
      if (GetHexDistance(static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(cx), static_cast<i16>(cy)) != 1) continue;
      UnitRec* unit = GetUnitAtHex(static_cast<u16>(cx), static_cast<u16>(cy), kLayerGround);
      if (unit == nullptr || unit->owner != p || count == kBesideMax) continue;
      u32 at = count++;
      // Insertion by slot number: if slot 12 is found first and slot 5 next, 12 moves up to index
      // 1 and 5 goes in at index 0.
      for (; at > 0 && out[at - 1]->slot > unit->slot; --at) out[at] = out[at - 1];
      out[at] = unit;
    }
  }
  return count;
}

// After the supporters fired: the last one's sound and muzzle fire, the attacker's losses and
// the message.
void FinishSupportFire(UnitRec* last, u8 preview, u32 message) {
  if (preview == 0) {
    PlayFireSound(GetCurEquip(last));
    PlayMuzzleFireAnim(last);
  }
  // Runs in a preview too, with the flag passed on.
  ApplyCombatLosses(kSideAttacker, preview, 0);
  if (preview == 0) ShowCombatMessage(message);
}

}  // namespace

i32 GetProtectedPlayer() {
  const CombatSideRec& d = gCombatSides[kSideDefender];
  if (d.category != kCategoryHex) return d.unit.owner;
  const CombatSideRec& a = gCombatSides[kSideAttacker];
  // A bare hex target has no unit to name an owner, so the owner of the hex the attacker stands on
  // is protected.
  const i32 owner = GetHexOwner(a.unit.x, a.unit.y);
  return owner < 0 ? kNoProtectedPlayer : owner;
}

UnitRec* FindInterceptorAt(i32 p, u16 x, u16 y, u8 preview) {
  UnitRec* unit = GetUnitAtHex(x, y, kLayerAir);
  if (unit == nullptr) return nullptr;
  if (AtNightYN() && !UnitHasSpecialYN(unit, kSpecialNight)) return nullptr;
  if (ClassOfUnit(unit) != kClassFighter || !CountsInThisCombatYN(unit, preview)) return nullptr;
  // A fighter that has already intercepted stays out until its interceptorUsed mark is cleared.
  if (!HasAmmoOrNoSupplyRuleYN(unit) || unit->interceptorUsed != 0 || unit->owner != p) return nullptr;
  return unit;
}

bool FlyInterceptors(u32 a, u32 d, u8 preview) {
  const CombatSideRec& attacker = gCombatSides[a];
  const CombatSideRec& defender = gCombatSides[d];
  // An attack on a fighter draws no interceptors.
  if (attacker.category != kCategoryAir || GetUnitClass(&defender.unit) == kClassFighter) return false;
  if (AtNightYN() && defender.category == kCategoryAir) return false;
  const i32 p = GetProtectedPlayer();
  if (p == kNoProtectedPlayer) return false;
  UnitRec* u = nullptr;
  for (u8 dir : kInterceptDirs) {
    // StepHex changes the coordinates in place, so every direction has to start again from the
    // defender's hex.
    u16 x = defender.unit.x, y = defender.unit.y;
    if (!StepHex(dir, &x, &y)) continue;
    u = FindInterceptorAt(p, x, y, preview);
    // The first match wins, so at most one fighter flies per attack; one to the north is taken
    // before one to the south.
    if (u != nullptr) break;
  }
  if (u == nullptr) return false;
  // Raised only while the interceptor's side is set up and its volley fired. Every way out from
  // here must lower it again, or later combats would still count as interceptions.
  gInterceptionYN = 1;
  if (!SetUpCombatSide(kSideSupport, u) || !ComputeCombatStrengths(kSideSupport, a, 0)) {
    gInterceptionYN = 0;
    return false;
  }
  if (preview == 0) {
    // Paid only once the setup has succeeded, so a fighter that could not engage keeps its
    // ammunition and its interception.
    SpendAmmo(u);
    u->interceptorUsed = 1;
    DebugPrint("\nInterceptors!\n");
  }
  FireVolley(kSideSupport, a, preview);
  gInterceptionYN = 0;
  if (preview == 0) {
    PlayFireSound(GetCurEquip(u));
    RecordReplaceUnit(u->slot, u->owner);
    // The fighter is shown flying at the attacker and keeps its hex.
    MoveUnit(CombatMapElement(), u, gCombatSides[a].unit.x, gCombatSides[a].unit.y, kMoveLunge, CombatAnimate());
  }
  ApplyCombatLosses(a, preview, 0);
  if (preview == 0) ShowCombatMessage(kMsgInterceptors);
  return true;
}

bool FireAirDefence(u32 a, u32 d, u8 preview) {
  if (gCombatSides[a].category != kCategoryAir || gCombatSides[d].category == kCategoryAir) return false;
  const i32 p = GetProtectedPlayer();
  // The player number indexes gUnits below, so it must be in range.
  if (p == kNoProtectedPlayer || p >= static_cast<i32>(kPlayerCount)) return false;
  UnitRec* last = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* unit = &gUnits[slot][p];
    if (ColumnGap(unit, &gCombatSides[a].unit) > 1) continue;
    if (!OnMapWithStrengthYN(unit) || !HasAmmoOrNoSupplyRuleYN(unit)) continue;
    // Measured from the attacking aircraft, not from its target: a gun beside the target but two
    // hexes from the aircraft stays silent.
    if (DistanceBetween(unit, &gCombatSides[a].unit) != 1) continue;
    if (!UnitHasSpecialYN(unit, kSpecialAirDefence) && ClassOfUnit(unit) != kClassAirDefence) continue;
    if (!SetUpCombatSide(kSideSupport, unit)) continue;
    CombatSideRec& s = gCombatSides[kSideSupport];
    const bool overcast = gWeatherRuleOn != 0 && gWeather == kWeatherOvercast;
    if (overcast) s.shots = static_cast<u8>(s.shots >> 1);
    // Of 10 shots, overcast or night alone leaves 5, and both together leave 0, not 2. A unit with
    // the night special escapes only the night cut, so it still fires 5 under overcast.
    if (AtNightYN() && !UnitHasSpecialYN(unit, kSpecialNight)) s.shots = overcast ? 0 : static_cast<u8>(s.shots >> 1);
    // A single shot halved is also 0; such a unit is passed over before it spends ammunition.
    if (s.shots == 0) continue;
    // Comes after the cuts, since SetUpCombatSide has to fill in the shots before they can be
    // reduced.
    ComputeCombatStrengths(kSideSupport, a, 0);
    if (preview == 0) SpendAmmo(unit);
    FireVolley(kSideSupport, a, preview);
    if (preview == 0) RecordReplaceUnit(unit->slot, unit->owner);
    last = unit;
  }
  if (last == nullptr) return false;
  FinishSupportFire(last, preview, kMsgAirDefence);
  return true;
}

bool FireSupportArtillery(u32 a, u32 d, u8 preview, u8 surprise) {
  const CombatSideRec& attacker = gCombatSides[a];
  const CombatSideRec& defender = gCombatSides[d];
  if (attacker.category != kCategoryGround || defender.category != kCategoryGround) return false;
  if (!OnMapWithStrengthYN(&attacker.unit) || !OnMapWithStrengthYN(&defender.unit)) return false;
  const EquipRec* attackerEquip = attacker.equip;
  // An attacker whose equipment has a range draws no defensive artillery unless it was surprised.
  if (attackerEquip != nullptr && attackerEquip->range != 0 && surprise == 0) return false;
  const u8 p = defender.unit.owner;
  if (p >= kPlayerCount) return false;
  const UnitRec target = defender.unit;
  UnitRec* last = nullptr;
  UnitRec* beside[kBesideMax];
  const u32 count = GroundUnitsBeside(p, target.x, target.y, beside);
  for (u32 i = 0; i < count; ++i) {
    UnitRec* unit = beside[i];
    if (!OnMapWithStrengthYN(unit) || (unit->x == target.x && unit->y == target.y)) continue;
    if (DistanceBetween(unit, &target) >= static_cast<i32>(kArtilleryReach) || !CountsInThisCombatYN(unit, preview))
      continue;
    if (ClassOfUnit(unit) != kClassArtillery || !HasAmmoOrNoSupplyRuleYN(unit)) continue;
    if (!SetUpCombatSide(kSideSupport, unit)) return false;
    ComputeCombatStrengths(kSideSupport, a, 0);
    if (preview == 0) SpendAmmo(unit);
    FireVolley(kSideSupport, a, preview);
    if (preview == 0) RecordReplaceUnit(unit->slot, unit->owner);
    // The guns come in slot order, so the highest slot that fired supplies the sound and muzzle
    // fire.
    last = unit;
  }
  if (last == nullptr) return false;
  FinishSupportFire(last, preview, kMsgArtillery);
  return true;
}
