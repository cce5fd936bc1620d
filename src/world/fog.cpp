/*
 * Keeps per-player visible and highlight bytes on the map hexes and a spotted flag on the units,
 * and decides where units may be put down. ComputeFogOfWar clears a player's visible layer and
 * refills it from owned towns and bases, then from units, whose range goes from GetUnitSpotRange
 * through SpotAroundUnit to SpotUnitsAtHex. The highlight layer is separate, so
 * HighlightVisibleHexes has to run after visibility changes to show them. Neighbour walks are
 * bounded by gShownMap but lookups by gMap, so both must describe the same map.
 */
#include "world/fog.h"

#include <algorithm>

#include "engine/equip.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "world/hexgrid.h"
#include "engine/dice.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/turn_state.h"

namespace {

constexpr u8 kFirstAircraftSpotter = 15;
constexpr u8 kLastAircraftSpotter = 18;
constexpr u8 kClassInfantryLike = 0;   // hard to see on terrain 9 from the air
constexpr u8 kClassSubHunter = 9;
constexpr i32 kSubThreshold = 2;
constexpr i32 kSubHunterClassBonus = 2;
constexpr i32 kSubHunterSpecialBonus = 2;
constexpr u8 kMinTransportableForAirfield = 2;

u8 ClassOf(const EquipRec* equip) { return equip != nullptr ? equip->unitClass : 0; }

u32 SpotRangeOf(const EquipRec* equip) { return equip != nullptr ? equip->spotRange : 0; }

u32 MapHexCount() { return gMap.hexes != nullptr ? static_cast<u32>(gMap.width) * gMap.height : 0; }

// Each direction starts again from (x, y), because StepHex writes the coordinates back even when
// the step fails.
template <typename Fn>
void ForEachNeighbour(u16 x, u16 y, Fn fn) {
  for (u8 dir = 0; dir < kDirCount; ++dir) {
    // Directions 2 and 6 repeat a diagonal: from (4,4) both east and south-east give (5,4), so fn
    // would run twice there.
    if (!IsNeighbourDirYN(dir)) continue;
    u16 c = x;
    u16 r = y;
    if (StepHex(dir, &c, &r)) fn(c, r);
  }
}

bool IsSubmergedSubYN(const UnitRec* unit) {
  return unit->submerged != 0 && ClassOf(GetCurEquip(unit)) == kClassSubmarine;
}

// Whether a spotter finds the ground or sea unit on this hex.
bool IsGroundUnitFoundYN(const UnitRec* target, u8 spotterClass, bool spotterHunts, u16 x, u16 y) {
  const u8 targetClass = ClassOf(GetCurEquip(target));
  if (targetClass == kClassSubmarine) {
    if (target->submerged == 0 || target->damage == kDamageSubSurfaced) return true;
    // The roll must not exceed the threshold: 2 at base, 4 with either class 9 or special ability
    // 15, 6 with both.
    i32 threshold = spotterClass == kClassSubHunter ? kSubThreshold + kSubHunterClassBonus : kSubThreshold;
    if (spotterHunts) threshold += kSubHunterSpecialBonus;
    return RollDice(1, 10) <= threshold;
  }
  const bool fromAir = spotterClass >= kFirstAircraftSpotter && spotterClass <= kLastAircraftSpotter;
  if (targetClass == kClassInfantryLike && fromAir && GetHexTerrain(x, y) == kTerrainHardToSeeFromAir) {
    return RollDice(1, 4) == 1;
  }
  return true;
}

bool IsOwnPlayerUnitYN(const UnitRec* unit) { return unit != nullptr && unit->owner == gCurrentPlayer; }

bool IsForeignUnitYN(const UnitRec* unit) { return unit != nullptr && unit->owner != gCurrentPlayer; }

// The spotted flag is not read, so a foreign unit the player has not found blocks placement too.
bool HasForeignUnitAtYN(u16 x, u16 y) {
  return IsForeignUnitYN(GetUnitAtHex(x, y, kLayerGround)) || IsForeignUnitYN(GetUnitAtHex(x, y, kLayerAir));
}

bool HasForeignUnitAroundYN(u16 x, u16 y) {
  bool found = HasForeignUnitAtYN(x, y);
  ForEachNeighbour(x, y, [&](u16 c, u16 r) { found = found || HasForeignUnitAtYN(c, r); });
  return found;
}

// An own land or sea unit with special ability 19 on the hex, or null.
const UnitRec* PlacementSourceUnitAt(u16 x, u16 y) {
  const UnitRec* unit = GetUnitAtHex(x, y, kLayerGround);
  if (!IsOwnPlayerUnitYN(unit) || !HasSpecialYN(GetCurEquip(unit), kSpecialPlacementSource)) return nullptr;
  return unit;
}

bool IsAirfieldCarriableYN(const EquipRec* equip) {
  return equip != nullptr && equip->transportable >= kMinTransportableForAirfield;
}

}  // namespace

// Picks a base range, then applies damage, submersion and weather in that order. The order matters
// with integer halving: a ground unit with range 5 and short-sight damage in rain gets 4, then 2,
// while halving first would give 1.
u32 GetUnitSpotRange(const UnitRec* unit) {
  if (unit == nullptr) return 1;
  u32 range = 0;
  const EquipRec* current = GetCurEquip(unit);
  // An embarked or moved unit sees with its current equipment; otherwise the better of its own and
  // its mount's range counts.
  if (unit->mode == kModeEmbarked || unit->moved != 0) {
    range = SpotRangeOf(current);
    if (unit->moved != 0 && unit->submerged != 0) range = 1;
  } else {
    range = SpotRangeOf(GetUnitBaseEquip(unit));
    if (unit->mountEquip != kNoEquip) range = std::max(range, SpotRangeOf(GetEquip(unit->mountEquip)));
  }
  if (range > 1 && unit->damage == kDamageShortSight) --range;
  if (range > 1 && ClassOf(current) == kClassSubmarine && unit->submerged != 0) --range;
  if (gWeatherRuleOn != 0) {
    if (IsPlaneYN(unit)) {
      if (gWeather == kWeatherOvercast) range /= 2;
      if (gWeather == kWeatherRain || gWeather == kWeatherSnow) range = 1;
    } else if (gWeather == kWeatherRain || gWeather == kWeatherSnow) {
      range /= 2;
    }
  }
  // Halving range 1 gives 0, so the floor of 1 is restored here.
  return range == 0 ? 1 : range;
}

// Marks hexes around (cx, cy) visible to the unit's owner and returns true when a unit there was
// newly spotted. The centre is a parameter and need not be the unit's stored position. Without
// force, hexes already visible are skipped, so units on them get no further spotting roll.
bool SpotAroundUnit(const UnitRec* unit, u32 range, u16 cx, u16 cy, bool force) {
  if (unit == nullptr || unit->owner >= kPlayerCount || gMap.hexes == nullptr) return false;
  const u8 p = unit->owner;
  const EquipRec* equip = GetCurEquip(unit);
  const bool seesFar = HasSpecialYN(equip, kSpecialSeesFar);
  const bool seesFarOverWater = seesFar || HasSpecialYN(equip, kSpecialSeesFarOverWater);
  // In darkness range 5 shrinks to 2; distances 3 to 5 are then left to the two far-seeing
  // abilities.
  const u32 nightRange = gSunOutYN != 0 ? range : std::max<u32>(range / 2, 1);
  const i32 r = static_cast<i32>(range);
  // The box is only a first cut, clipped to the map; the distance test decides. With cx 10 and
  // range 2, x runs from 7 to 12 and column 7 drops out at distance 3.
  const i32 x0 = std::max(0, cx - (r + 1));
  const i32 x1 = std::min<i32>(cx + r + 1, gMap.width) - 1;
  const i32 y0 = std::max(0, cy - (r + 1));
  const i32 y1 = std::min<i32>(cy + r + 1, gMap.height) - 1;
  bool spotted = false;
  for (i32 x = x0; x <= x1; ++x) {
    for (i32 y = y0; y <= y1; ++y) {
      const u32 d = static_cast<u32>(GetHexDistance(static_cast<i16>(cx), static_cast<i16>(cy), static_cast<i16>(x),
                                                    static_cast<i16>(y)));
      if (d > range) continue;
      HexRec* hex = GetHex(static_cast<u16>(x), static_cast<u16>(y));
      if (hex->visible[p] != 0 && !force) continue;
      const bool water = IsWaterTerrainYN(hex->terrain);
      // Past the night range only water hexes become visible, although ability 7 still looks for
      // units over land there.
      if (d <= nightRange || (seesFarOverWater && water)) hex->visible[p] = 1;
      if (d <= nightRange) {
        // The call stands left of the || so that it runs even after an earlier hex has yielded a
        // unit.
        spotted = SpotUnitsAtHex(static_cast<u16>(x), static_cast<u16>(y), unit, false, false) || spotted;
      } else if (seesFar || (seesFarOverWater && water)) {
        spotted = SpotUnitsAtHex(static_cast<u16>(x), static_cast<u16>(y), unit, true, water) || spotted;
      }
    }
  }
  return spotted;
}

// Returns true when a spotted flag went from 0 to 1, whoever owns the unit. With beyond set,
// aircraft are found only by ability 7 and surface units only on water, but a submerged submarine
// gets its roll on any terrain. A null spotter counts as class 0.
bool SpotUnitsAtHex(u16 x, u16 y, const UnitRec* spotter, bool beyond, bool water) {
  if (gSpottingSuspended != 0) return false;
  const EquipRec* equip = spotter != nullptr ? GetCurEquip(spotter) : nullptr;
  const bool hunts = HasSpecialYN(equip, kSpecialSubHunter);
  const bool seesFar = HasSpecialYN(equip, kSpecialSeesFar);
  const u8 spotterClass = ClassOf(equip);
  bool spotted = false;
  UnitRec* air = GetUnitAtHex(x, y, kLayerAir);
  if (air != nullptr && air->spotted == 0 && (!beyond || seesFar)) {
    air->spotted = 1;
    spotted = true;
  }
  UnitRec* ground = GetUnitAtHex(x, y, kLayerGround);
  if (ground == nullptr || ground->spotted != 0) return spotted;
  if (beyond && !IsSubmergedSubYN(ground) && !water) return spotted;
  if (IsGroundUnitFoundYN(ground, spotterClass, hunts, x, y)) {
    ground->spotted = 1;
    spotted = true;
  }
  return spotted;
}

// Spotted flags are only added to here; ClearAllSpotted is what resets them. Finding submarines
// and hidden infantry rolls dice, so repeating the call can spot more units.
void ComputeFogOfWar(u32 player) {
  if (player >= kPlayerCount) return;
  const u32 count = MapHexCount();
  for (u32 i = 0; i < count; ++i) gMap.hexes[i].visible[player] = 0;
  for (u16 x = 0; x < gMap.width && count != 0; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      HexRec* hex = GetHex(x, y);
      const u8 t = hex->terrain;
      const bool owned = t == kTerrainCity || t == kTerrainPort || t == kTerrainPort2 || t == kTerrainAirfield ||
                         t == kTerrainAirbase;
      if (!owned || hex->owner != static_cast<i8>(player)) continue;
      hex->visible[player] = 1;
      // Units are looked for on the neighbours only, and with no spotter, so a submerged submarine
      // there is found at the base threshold of 2.
      ForEachNeighbour(x, y, [&](u16 c, u16 r) {
        GetHex(c, r)->visible[player] = 1;
        SpotUnitsAtHex(c, r, nullptr, false, false);
      });
    }
  }
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, player, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
      const UnitRec* unit = &gUnits[slot][player];
      // Force is needed because towns and earlier units may have made these hexes visible already,
      // and this unit would then lose its own try at the units on them.
      if (IsUnitOnMapYN(unit)) SpotAroundUnit(unit, GetUnitSpotRange(unit), unit->x, unit->y, true);
    }
  }
}

void ClearAllSpotted() {
  for (auto& row : gUnits) {
    for (UnitRec& unit : row) {
      if (unit.strength > 0) unit.spotted = 0;
    }
  }
}

void HighlightVisibleHexes(u32 player) {
  if (player >= kPlayerCount) return;
  const u32 count = MapHexCount();
  for (u32 i = 0; i < count; ++i) {
    HexRec& hex = gMap.hexes[i];
    hex.highlight[player] = hex.visible[player] != 0 ? kHighlightLit : kHighlightNone;
  }
}

void HighlightAllHexes() {
  const u32 count = MapHexCount();
  for (u32 i = 0; i < count; ++i) std::fill(std::begin(gMap.hexes[i].highlight), std::end(gMap.hexes[i].highlight), kHighlightLit);
}

void HighlightDebarkHexes() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  const u32 count = MapHexCount();
  for (u32 i = 0; i < count; ++i) gMap.hexes[i].highlight[p] = kHighlightNone;
  for (const HexPosRec& pos : gLandingHexes) {
    // The first empty entry ends the list; nothing after it is lit.
    if (pos.x == kNoHexEntry) break;
    if (pos.x < gMap.width && pos.y < gMap.height) GetHex(pos.x, pos.y)->highlight[p] = kHighlightLit;
  }
}

void HighlightReachableHexes(u32 player) {
  if (player >= kPlayerCount) return;
  const bool frozen = gSelectedUnit != nullptr && gSelectedUnit->cannotMove != 0;
  for (u16 x = 0; x < gMap.width && gMap.hexes != nullptr; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      u8 layer = 0;
      u8 lit = kHighlightNone;
      if (!frozen && GetReachAt(x, y, &layer) != kUnreachable) lit = layer == 0 ? kHighlightLit : kHighlightTransport;
      GetHex(x, y)->highlight[player] = lit;
    }
  }
}

void HighlightPlacementHexes(const UnitRec* unit) {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  const u32 count = MapHexCount();
  // The whole layer is cleared before any lighting, since LightPlacementAround reaches into
  // neighbours that clearing hex by hex in the loop below would wipe again.
  for (u32 i = 0; i < count; ++i) gMap.hexes[i].highlight[p] = kHighlightNone;
  for (u16 x = 0; x < gMap.width && count != 0; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      if (IsPlacementSourceYN(x, y, unit)) LightPlacementAround(x, y, unit);
    }
  }
}

// Adds to the highlight layer without clearing it or checking that (x, y) is a source. The centre
// is lit even when occupied, while a neighbour must lie in the map interior, be empty in the
// unit's layer and be enterable for its base equipment on the present ground.
void LightPlacementAround(u16 x, u16 y, const UnitRec* unit) {
  const u32 p = gCurrentPlayer;
  if (unit == nullptr || p >= kPlayerCount || x >= gMap.width || y >= gMap.height) return;
  GetHex(x, y)->highlight[p] = kHighlightLit;
  const EquipRec* own = GetUnitBaseEquip(unit);
  const u8 moveClass = own != nullptr ? own->moveMode : kMoveClassNone;
  const i32 layer = IsPlaneYN(unit) ? kLayerAir : kLayerGround;
  ForEachNeighbour(x, y, [&](u16 c, u16 r) {
    if (!IsHexInMapInteriorYN(c, r) || GetUnitAtHex(c, r, layer) != nullptr) return;
    if (IsEnterableCostYN(GetMoveCost(moveClass, GetHexTerrain(c, r), gGroundCondition))) {
      GetHex(c, r)->highlight[p] = kHighlightLit;
    }
  });
}

bool IsPlacementSourceYN(u16 x, u16 y, const UnitRec* unit) {
  if (unit == nullptr || x >= gMap.width || y >= gMap.height) return false;
  const bool plane = IsPlaneYN(unit);
  const bool ship = IsShipYN(unit);
  const UnitRec* source = PlacementSourceUnitAt(x, y);
  // For a land unit, an own unit with ability 19 settles the answer alone: the hex's owner and
  // bombing are not read, and a different nation means no even in an own city.
  if (source != nullptr && !plane && !ship) {
    if (source->nation != unit->nation) return false;
    return !HasForeignUnitAroundYN(x, y);
  }
  const HexRec* hex = GetHex(x, y);
  switch (hex->terrain) {
    case kTerrainCity:
      // Holding the city now is not enough: startOwner must be the current player as well.
      if (hex->startOwner != static_cast<i8>(gCurrentPlayer) || ship || plane) return false;
      break;
    case kTerrainPort:
    case kTerrainPort2:
      if (plane) return false;
      break;
    case kTerrainAirfield:
    case kTerrainAirbase:
      if (ship) return false;
      if (!plane) {
        // A land unit needs a transportable value of at least 2 here, and so does its mount if it
        // has one.
        if (!IsAirfieldCarriableYN(GetUnitBaseEquip(unit))) return false;
        if (unit->mountEquip != kNoEquip && !IsAirfieldCarriableYN(GetEquip(unit->mountEquip))) return false;
      }
      break;
    default:
      break;
  }
  if (hex->owner != static_cast<i8>(gCurrentPlayer) || hex->bombed != 0 || hex->nation != unit->nation) return false;
  return !HasForeignUnitAroundYN(x, y);
}

// Judges the hex for an equipment number, which is read only at airfields and airbases. Nation and
// plane or ship type are not compared, unlike in IsPlacementSourceYN. A foreign unit nearby rules
// the hex out first, even over an ability 19 unit, which in turn waives ownership and bombing.
bool CanPlaceNewUnitAtYN(u16 x, u16 y, u32 equip) {
  if (x >= gMap.width || y >= gMap.height) return false;
  if (HasForeignUnitAroundYN(x, y)) return false;
  if (PlacementSourceUnitAt(x, y) != nullptr) return true;
  const HexRec* hex = GetHex(x, y);
  if (hex->owner != static_cast<i8>(gCurrentPlayer) || hex->bombed != 0) return false;
  switch (hex->terrain) {
    case kTerrainPort:
    case kTerrainPort2:
      return true;
    case kTerrainCity:
      return hex->startOwner == static_cast<i8>(gCurrentPlayer);
    case kTerrainAirfield:
    case kTerrainAirbase:
      return IsAirfieldCarriableYN(GetEquip(equip));
    default:
      return false;
  }
}
