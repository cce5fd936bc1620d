/*
 * Surveys the map and the units into the tables that the computer's other phases read. The order
 * of calls matters: AiAddUpObjectives lists the objective hexes, AiFillContinents spreads
 * continent ids outward from those hexes, and AiAddUpUnits then counts each unit in play against
 * both, adding to the threat and garrison fields of the objective entries. AiBuildDistanceMaps
 * depends on the terrain alone and can run apart from the rest. Counts are bytes that stop at 255.
 */
#include "ai/aicounts.h"

#include <cstring>

#include "engine/equip.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/turn_state.h"
#include "world/units.h"

AiObjectiveRec gAiObjectives[kAiMaxObjectives][kPlayerCount];  // each owner's objective hexes
u8 gAiObjectiveCount[kPlayerCount];                            // entries per owner
u8 gAiOwnTownCount;                                            // the computer's own towns
u8 gAiOwnPortCount;                                            // ... ports
u8 gAiOwnAirfieldCount;                                        // ... airfields
u8 gAiOwnVictoryHexCount;                                      // ... victory hexes
u8 gAiContinents[kMaxMapSize][kMaxMapSize];                    // continent id of each hex
u8 gAiContinentUnits[kAiContinentCount][kPlayerCount];         // units per continent and player
u8 gAiPlaneCount[kPlayerCount];                                // aircraft per player
u8 gAiFighterCount[kPlayerCount];                              // fighters per player
i16 gAiEnemyUnitCount = 0;                                     // units of the other players
u8 gAiPinned[kUnitSlotCount];                                  // pinned slots of the computer
u8 gAiSeaDistance[kMaxMapSize][kMaxMapSize][kAiSeaLayers];     // distance to open and coastal sea

namespace {

constexpr u8 kThirdPlayer = 2;        // neutral hexes are the third player's objectives
constexpr u8 kContinentMoveClass = 3;  // the class whose dry-ground passability bounds a continent
constexpr u8 kClassAirDefenceUnit = 6;
constexpr u8 kFirstNonLandClass = 4;   // own classes below it are land units that take hexes

bool IsTownTerrainYN(u8 t) { return t == kTerrainCity || t == kTerrainPort; }
bool IsPortTerrainYN(u8 t) { return t == kTerrainPort || t == kTerrainPort2; }
bool IsAirfieldTerrainYN(u8 t) { return t == kTerrainAirfield || t == kTerrainAirbase; }
bool IsObjectiveTerrainYN(u8 t) { return IsTownTerrainYN(t) || IsPortTerrainYN(t) || IsAirfieldTerrainYN(t); }

// Stops at 255 rather than wrapping to 0, which readers would take for none at all.
u8 Bump(u8 value) { return value == 0xFF ? value : static_cast<u8>(value + 1); }

bool InMapYN(u16 x, u16 y) { return x < gMap.width && y < gMap.height && x < kMaxMapSize && y < kMaxMapSize; }

// Counts the current player's holding of one hex.
void CountOwnHolding(const HexRec* hex) {
  if (gCurrentPlayer >= kPlayerCount || hex->owner != static_cast<i8>(gCurrentPlayer)) return;
  const u8 t = hex->terrain;
  // The tests are not exclusive: a kTerrainPort hex with a victory value raises the town, port and
  // victory hex counts together.
  if (IsTownTerrainYN(t)) gAiOwnTownCount = Bump(gAiOwnTownCount);
  if (IsPortTerrainYN(t)) gAiOwnPortCount = Bump(gAiOwnPortCount);
  if (IsAirfieldTerrainYN(t)) gAiOwnAirfieldCount = Bump(gAiOwnAirfieldCount);
  if (hex->victoryValue != 0) gAiOwnVictoryHexCount = Bump(gAiOwnVictoryHexCount);
}

void EnterObjective(const HexRec* hex, u16 x, u16 y) {
  if (hex->owner == kTrueNeutralOwner) return;
  const i32 owner = hex->owner == kNeutralOwner ? kThirdPlayer : hex->owner;
  if (owner < 0 || owner >= static_cast<i32>(kPlayerCount)) return;
  u8& count = gAiObjectiveCount[owner];
  // Entries past the limit are dropped. As the map is scanned column by column, those are the
  // hexes with the highest x.
  if (count >= kAiMaxObjectives) return;
  AiObjectiveRec& o = gAiObjectives[count++][owner];
  // The hold, threat and near fields start out empty and are filled by AiCountUnit. AiAddUpUnits
  // does not clear them, so running it twice on the same table would count each unit twice.
  o = AiObjectiveRec{x, y, hex->terrain, static_cast<u8>(hex->victoryValue != 0 ? 1 : 0), kAiNotHeld, kAiNoDistance, 0, 0};
}

// The continent fill's own stack: each hex is pushed at most once, so one entry per hex of the
// largest map is enough (the movement queue is smaller than that).
struct HexPairRec {
  u8 x;
  u8 y;
};
HexPairRec gContinentStack[kMaxMapSize * kMaxMapSize];

bool ContinentPassableYN(const HexRec* hex) {
  return hex->owner != kTrueNeutralOwner && IsEnterableCostYN(GetMoveCost(kContinentMoveClass, hex->terrain, kGroundDry));
}

void FillContinent(u16 x, u16 y, u8 id) {
  u32 top = 0;
  // The starting hex gets its id without a passability test, so an objective on impassable terrain
  // still belongs to a continent. Marking a hex before it is pushed is what keeps it from being
  // pushed again.
  gAiContinents[x][y] = id;
  gContinentStack[top++] = HexPairRec{static_cast<u8>(x), static_cast<u8>(y)};
  while (top > 0) {
    const HexPairRec at = gContinentStack[--top];
    for (u8 dir : kAiNeighbourDirs) {
      u16 nx = 0;
      u16 ny = 0;
      if (!AiNeighbourHex(dir, at.x, at.y, &nx, &ny) || gAiContinents[nx][ny] != 0) continue;
      if (!ContinentPassableYN(GetHex(nx, ny))) continue;
      gAiContinents[nx][ny] = id;
      gContinentStack[top++] = HexPairRec{static_cast<u8>(nx), static_cast<u8>(ny)};
    }
  }
}

// The class that counts for the unit: its own equipment's when mounted, else its current one's.
u8 CountedClass(const UnitRec* unit) { return unit->mode == kModeMounted ? AiOwnClass(unit) : AiCurClass(unit); }

// Classes 0, 3 and 7 hold a hex strongly unless it is bombed; classes 1, 2 and 4 to 6 hold it
// weakly. Any other class returns the earlier state, so such a unit on the same hex does not erase
// a garrison already counted.
u8 HoldStateOf(u8 unitClass, const HexRec* hex, u8 before) {
  switch (unitClass) {
    case 0:
    case 3:
    case 7: return hex->bombed != 0 ? kAiHeldWeak : kAiHeldStrong;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6: return kAiHeldWeak;
    default: return before;
  }
}

i16 DistanceTo(const UnitRec* unit, const AiObjectiveRec& o) {
  return GetHexDistance(static_cast<i16>(unit->x), static_cast<i16>(unit->y), static_cast<i16>(o.x), static_cast<i16>(o.y));
}

void CountAtOwnObjectives(const UnitRec* unit, u32 owner, u8 unitClass) {
  for (u32 i = 0; i < gAiObjectiveCount[owner]; ++i) {
    AiObjectiveRec& o = gAiObjectives[i][owner];
    const i16 d = DistanceTo(unit, o);
    if (d == 0) o.holdState = HoldStateOf(unitClass, GetHex(o.x, o.y), o.holdState);
    if (d <= kAiNearRadius) o.ownNear = Bump(o.ownNear);
  }
}

// Uses the class of the unit's own equipment, so a foot unit riding a transport still counts as
// land. Standing on another owner's objective, it raises the threat by 1 and turns
// nearestEnemyLand from 255 to 0.
void CountAtOtherObjectives(const UnitRec* unit, u32 owner) {
  const u8 ownClass = AiOwnClass(unit);
  for (u32 r = 0; r < kPlayerCount; ++r) {
    if (r == owner) continue;
    for (u32 i = 0; i < gAiObjectiveCount[r]; ++i) {
      AiObjectiveRec& o = gAiObjectives[i][r];
      const i16 d = DistanceTo(unit, o);
      if (d > kAiNearRadius) continue;
      o.threat = Bump(o.threat);
      if (d == 0 && ownClass < kFirstNonLandClass && o.nearestEnemyLand > 0) o.nearestEnemyLand = 0;
    }
  }
}

}  // namespace

// The outputs are written even when the step fails, so callers may use them only after a true
// result.
bool AiNeighbourHex(u8 dir, u16 x, u16 y, u16* nx, u16* ny) {
  *nx = x;
  *ny = y;
  return StepHexWithin(dir, nx, ny, gMap.width, gMap.height) && *nx < kMaxMapSize && *ny < kMaxMapSize;
}

u8 AiOwnClass(const UnitRec* unit) {
  const EquipRec* equip = GetUnitBaseEquip(unit);
  return equip != nullptr ? equip->unitClass : 0xFF;
}

u8 AiCurClass(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  return equip != nullptr ? equip->unitClass : 0xFF;
}

u8 AiContinentAt(u16 x, u16 y) { return InMapYN(x, y) ? gAiContinents[x][y] : 0; }

bool AiIsPinnedYN(const UnitRec* unit) {
  // Pins are stored by slot alone, for the current player. Without the owner test, another
  // player's unit with the same slot number would appear pinned.
  return unit != nullptr && unit->owner == gCurrentPlayer && unit->slot < kUnitSlotCount && gAiPinned[unit->slot] != 0;
}

void AiPin(const UnitRec* unit) {
  if (unit != nullptr && unit->owner == gCurrentPlayer && unit->slot < kUnitSlotCount) gAiPinned[unit->slot] = 1;
}

void AiAddUpObjectives() {
  std::memset(gAiObjectives, 0, sizeof gAiObjectives);
  std::memset(gAiObjectiveCount, 0, sizeof gAiObjectiveCount);
  gAiOwnTownCount = 0;
  gAiOwnPortCount = 0;
  gAiOwnAirfieldCount = 0;
  gAiOwnVictoryHexCount = 0;
  if (gMap.hexes == nullptr) return;
  for (u16 x = 0; x < gMap.width && x < kMaxMapSize; ++x) {
    for (u16 y = 0; y < gMap.height && y < kMaxMapSize; ++y) {
      const HexRec* hex = GetHex(x, y);
      // A victory value alone makes any terrain an objective.
      if (!IsObjectiveTerrainYN(hex->terrain) && hex->victoryValue == 0) continue;
      CountOwnHolding(hex);
      EnterObjective(hex, x, y);
    }
  }
}

void AiFillContinents() {
  std::memset(gAiContinents, 0, sizeof gAiContinents);
  if (gMap.hexes == nullptr) return;
  u8 next = 1;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (gPlayers[p].state != kPlayerActive) continue;
    // Only active players' objectives start a continent; land without one keeps id 0. The limit on
    // next keeps ids at 29 or below, inside gAiContinentUnits.
    for (u32 i = 0; i < gAiObjectiveCount[p] && next <= kAiLastContinent; ++i) {
      const AiObjectiveRec& o = gAiObjectives[i][p];
      // A hex that already has an id was reached from an earlier objective, so both share one
      // continent.
      if (!InMapYN(o.x, o.y) || gAiContinents[o.x][o.y] != 0) continue;
      FillContinent(o.x, o.y, next++);
    }
  }
}

// Clears the pins as well, so pins meant to last have to be set after this call.
void AiAddUpUnits() {
  gAiEnemyUnitCount = 0;
  std::memset(gAiPlaneCount, 0, sizeof gAiPlaneCount);
  std::memset(gAiFighterCount, 0, sizeof gAiFighterCount);
  std::memset(gAiContinentUnits, 0, sizeof gAiContinentUnits);
  std::memset(gAiPinned, 0, sizeof gAiPinned);
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (gPlayers[q].state != kPlayerActive) continue;
    for (i32 group = 0; group < 2; ++group) {
      u32 first = 0;
      u32 end = 0;
      GetUnitSlotRange(group, q, &first, &end);
      for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) AiCountUnit(&gUnits[slot][q], q);
    }
  }
}

void AiCountUnit(const UnitRec* unit, u32 owner) {
  if (unit == nullptr || owner >= kPlayerCount || !IsUnitInPlayYN(unit)) return;
  if (owner != gCurrentPlayer && gAiEnemyUnitCount < INT16_MAX) ++gAiEnemyUnitCount;
  const u8 c = CountedClass(unit);
  // A plane whose counted class is air transport goes to the continent below it, with the land and
  // sea units, and not to the aircraft count. Units on no continent are collected under index 0.
  if (!IsPlaneYN(unit) || c == kClassAirTransport) {
    u8& n = gAiContinentUnits[AiContinentAt(unit->x, unit->y)][owner];
    n = Bump(n);
  } else {
    gAiPlaneCount[owner] = Bump(gAiPlaneCount[owner]);
  }
  // The current player's air defence counts as fighters too, while an opponent's does not.
  if (c == kClassFighter || (owner == gCurrentPlayer && c == kClassAirDefenceUnit)) {
    gAiFighterCount[owner] = Bump(gAiFighterCount[owner]);
  }
  CountAtOwnObjectives(unit, owner, c);
  CountAtOtherObjectives(unit, owner);
}

void AiBuildDistanceMaps() {
  std::memset(gAiSeaDistance, kAiNoDistance, sizeof gAiSeaDistance);
  if (gMap.hexes == nullptr) return;
  const u16 width = gMap.width < kMaxMapSize ? gMap.width : kMaxMapSize;
  const u16 height = gMap.height < kMaxMapSize ? gMap.height : kMaxMapSize;
  // A breadth-first fill from every sea hex of the layer: the same distances as raising the
  // neighbours of each level in turn, without rescanning the map once per level.
  static HexPairRec queue[kMaxMapSize * kMaxMapSize];
  const u8 seaTerrain[kAiSeaLayers] = {kTerrainDeepSea, kTerrainShallowSea};
  for (u32 l = 0; l < kAiSeaLayers; ++l) {
    u32 head = 0;
    u32 tail = 0;
    for (u16 x = 0; x < width; ++x) {
      for (u16 y = 0; y < height; ++y) {
        if (GetHex(x, y)->terrain != seaTerrain[l]) continue;
        gAiSeaDistance[x][y][l] = 0;
        queue[tail++] = HexPairRec{static_cast<u8>(x), static_cast<u8>(y)};
      }
    }
    while (head < tail) {
      const HexPairRec at = queue[head++];
      const u8 d = gAiSeaDistance[at.x][at.y][l];
      // Stops at 254, so that 255 keeps meaning that no sea was found.
      if (d >= kAiNoDistance - 1) continue;
      for (u8 dir : kAiNeighbourDirs) {
        u16 nx = 0;
        u16 ny = 0;
        if (!AiNeighbourHex(dir, at.x, at.y, &nx, &ny) || nx >= width || ny >= height) continue;
        // Hexes leave the queue in order of distance, so the first value written is the shortest.
        // From a coast hex at 1, a look back at the sea finds 0, which is not above 2, and skips
        // it. Each hex is therefore queued once and the queue cannot overflow.
        if (gAiSeaDistance[nx][ny][l] <= d + 1) continue;
        gAiSeaDistance[nx][ny][l] = static_cast<u8>(d + 1);
        queue[tail++] = HexPairRec{static_cast<u8>(nx), static_cast<u8>(ny)};
      }
    }
  }
}
