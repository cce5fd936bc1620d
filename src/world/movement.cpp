/*
 * Works out where a unit can go, picks the path and carries the move out. ComputeMoveRange marks
 * the hexes in gMoveGrid through BuildMoveGrid and spreads the unit's points through
 * FloodMoveGrid, in one layer for its own or submerged state and one for its mounted or surfaced
 * state. BuildPath follows the grid's back-directions into gMovePath, target first, and cuts it
 * where a hidden enemy interferes; MoveUnit charges points and fuel, spots, moves the unit and
 * conquers. The steps share these globals, so the range must have been computed for the same unit
 * before BuildPath runs.
 */
#include "world/movement.h"

#include <algorithm>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dice.h"
#include "engine/dlgout.h"
#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "screens/mapview_state.h"
#include "world/counters.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/hexgrid.h"
#include "world/movecost.h"
#include "world/turn.h"
#include "world/undo.h"
#include "world/unitrules.h"

namespace {

constexpr u8 kNeighbourDirs[] = {0, 1, 3, 4, 5, 7};
constexpr u8 kEngineerEasedTerrains[] = {5, 6, 7, 8, 10, 32};
constexpr u8 kEngineerTerrain = 4;  // what engineers make of the terrains above
constexpr u32 kOwnLayer = 0;
constexpr u32 kAltLayer = 1;
constexpr u16 kPathTargetMin = 1;
constexpr u16 kPathTargetMax = 70;
constexpr u16 kPathStartMax = 70;
constexpr u32 kLandingText = 203;  // the plane lost strength landing at night
constexpr i32 kNightLandingDie = 8;

u8 ClassOf(const EquipRec* equip) { return equip != nullptr ? equip->unitClass : 0xFF; }
u8 MoveClassOf(const EquipRec* equip) { return equip != nullptr ? equip->moveMode : kMoveClassNone; }

bool IsSubmarineYN(const UnitRec* unit) { return ClassOf(GetCurEquip(unit)) == kClassSubmarine; }

// A submarine with the damage kDamageSubSurfaced counts as surfaced whatever its submerged flag
// says.
bool IsSubmergedSubYN(const UnitRec* unit) {
  return IsSubmarineYN(unit) && unit->submerged != 0 && unit->damage != kDamageSubSurfaced;
}

i32 MoverLayer(const UnitRec* unit) { return IsPlaneYN(unit) ? kLayerAir : kLayerGround; }

MoveLayerRec& GridAt(u16 x, u16 y, u32 layer) { return gMoveGrid[x][y].layer[layer]; }

u8 PointsOf(u16 word) { return static_cast<u8>(word & kMovePointsMask); }

bool InGridYN(u16 x, u16 y) { return x < kMaxMapSize && y < kMaxMapSize; }

// The layer reaches the hex: passable, reached and free of own units.
bool LayerReachesYN(u16 x, u16 y, u32 layer) {
  const u16 word = GridAt(x, y, layer).word;
  // Own units can be passed but not stopped on. A hidden enemy is not tested here: the hex shows
  // as reachable, and BuildPath finds the ambush.
  return word != kMoveBlocked && (word & (kMoveUnreached | kMoveOwnUnit)) == 0;
}

template <typename Fn>
void ForEachNeighbour(u16 x, u16 y, Fn fn) {
  for (u8 dir : kNeighbourDirs) {
    u16 c = x;
    u16 r = y;
    if (StepHex(dir, &c, &r)) fn(dir, c, r);
  }
}

// The grid layers' movement classes; kMoveClassNone marks a layer the unit cannot use.
void LayerClasses(UnitRec* unit, u8* own, u8* alt) {
  // Layer 0 is a submarine's submerged state or another unit's own movement; layer 1 is surfaced
  // or mounted. An embarked unit has layer 0 only, with the class of its current equipment.
  if (unit->mode == kModeEmbarked) {
    *own = MoveClassOf(GetCurEquip(unit));
    *alt = kMoveClassNone;
  } else if (ClassOf(GetUnitBaseEquip(unit)) == kClassSubmarine) {
    *own = CanSetSubmergedYN(unit, 1) ? kMoveClassSubmerged : kMoveClassNone;
    *alt = CanSetSubmergedYN(unit, 0) ? MoveClassOf(GetUnitBaseEquip(unit)) : kMoveClassNone;
  } else {
    *own = CanSetTransportModeYN(unit, kModeOwn) ? MoveClassOf(GetUnitBaseEquip(unit)) : kMoveClassNone;
    *alt = CanSetTransportModeYN(unit, kModeMounted) ? MoveClassOf(GetEquip(unit->mountEquip)) : kMoveClassNone;
  }
}

u16 OpenCellWord(u8 moveClass, u16 x, u16 y, bool moved) {
  if (moveClass >= kMoveClassCount || !IsHexInMapInteriorYN(x, y)) return kMoveBlocked;
  const u8 cost = GetMoveCost(moveClass, GetHexTerrain(x, y), gGroundCondition);
  // A cost of 254 opens the hex only to a unit that has not moved yet; once moved, it is as closed
  // as 255.
  if (cost == kMoveCostNever || (cost == kMoveCostFirstStep && moved)) return kMoveBlocked;
  return kMoveUnreached;
}

void OrBothLayers(u16 x, u16 y, u16 bits) {
  for (MoveLayerRec& layer : gMoveGrid[x][y].layer) layer.word |= bits;
}

// Whether an enemy's zone of control holds the mover: not across the line between ships and
// ground units, and never for a submerged submarine on either side.
bool ZoneHoldsYN(const UnitRec* mover, const UnitRec* enemy) {
  if (!IsPlaneYN(mover) && IsShipYN(mover) != IsShipYN(enemy)) return false;
  return !IsSubmergedSubYN(mover) && !IsSubmergedSubYN(enemy);
}

void MarkUnitAt(const UnitRec* mover, u16 x, u16 y) {
  const UnitRec* other = GetUnitAtHex(x, y, MoverLayer(mover));
  if (other == nullptr || other == mover) return;
  if (other->owner == mover->owner) {
    OrBothLayers(x, y, kMoveOwnUnit);
    return;
  }
  const bool hidden = gFogOfWarOn != 0 && other->spotted == 0;
  // A hidden enemy must not betray itself: its hex stays open with a flag that BuildPath acts on
  // later, while a spotted enemy closes the hex. The zone marks below differ in the same way: the
  // flood stops at a spotted zone and runs through a hidden one.
  for (MoveLayerRec& layer : gMoveGrid[x][y].layer) layer.word = hidden ? (layer.word | kMoveHiddenEnemy) : kMoveBlocked;
  if (!ZoneHoldsYN(mover, other)) return;
  const u16 zone = hidden ? kMoveHiddenZoc : kMoveSpottedZoc;
  ForEachNeighbour(x, y, [&](u8, u16 c, u16 r) { OrBothLayers(c, r, zone); });
}

struct FloodLayer {
  u32 layer;
  u8 moveClass;
};

// ComputeMoveRange picks the layer to flood by setting the unit's mode or submerged flag first, so
// this has to follow the unit's state of the moment.
FloodLayer FloodLayerOf(const UnitRec* unit) {
  const u8 current = MoveClassOf(GetCurEquip(unit));
  if (IsSubmarineYN(unit)) {
    return unit->submerged != 0 ? FloodLayer{kOwnLayer, kMoveClassSubmerged} : FloodLayer{kAltLayer, current};
  }
  return FloodLayer{unit->mode == kModeMounted ? kAltLayer : kOwnLayer, current};
}

bool IsOwnGroundUnitWithYN(const UnitRec* unit, u16 x, u16 y, u8 special) {
  const UnitRec* other = GetUnitAtHex(x, y, kLayerGround);
  return other != nullptr && other->owner == unit->owner && other != unit && UnitHasSpecialYN(other, special);
}

bool HelpedByEngineersYN(const UnitRec* unit) {
  // Help depends on the hex the unit stands on when the flood begins; engineers further along the
  // way do not count.
  if (UnitHasSpecialYN(unit, kSpecialEngineer)) return true;
  bool helped = false;
  ForEachNeighbour(unit->x, unit->y,
                   [&](u8, u16 c, u16 r) { helped = helped || IsOwnGroundUnitWithYN(unit, c, r, kSpecialEngineer); });
  return helped;
}

bool IsEngineerEasedYN(u8 terrain) {
  return std::find(std::begin(kEngineerEasedTerrains), std::end(kEngineerEasedTerrains), terrain) !=
         std::end(kEngineerEasedTerrains);
}

struct FloodCosts {
  u8 moveClass;
  bool aircraft;
  bool helped;
  u8 roadCost;
  u8 roadIntoCost;  // a road into terrains 2 and 32
};

// Whether the step from (x, y) in direction dir to (nx, ny) runs along a road.
bool StepOnRoadYN(const UnitRec* unit, const FloodCosts& f, u16 x, u16 y, u8 dir, u16 nx, u16 ny) {
  if (f.aircraft || f.roadCost == kMoveCostNever) return false;
  const u8 terrain = GetHexTerrain(nx, ny);
  // The road bit is read from the hex being left: direction 3 tests bit value 8. Into
  // kTerrainCoastHill a road carries class 3 only.
  if ((GetHex(x, y)->roads & (1u << dir)) != 0 && (terrain != kTerrainCoastHill || f.moveClass == kMoveClassFootTowed)) {
    return true;
  }
  return terrain == kTerrainBridgeable && IsOwnGroundUnitWithYN(unit, nx, ny, kSpecialBridge);
}

u8 StepCost(const UnitRec* unit, const FloodCosts& f, u16 x, u16 y, u8 dir, u16 nx, u16 ny) {
  if (f.aircraft) return 1;
  u8 terrain = GetHexTerrain(nx, ny);
  if (f.helped && IsEngineerEasedYN(terrain)) terrain = kEngineerTerrain;
  u8 cost = GetMoveCost(f.moveClass, terrain, gGroundCondition);
  if (StepOnRoadYN(unit, f, x, y, dir, nx, ny)) {
    const bool intoRoadTerrain = terrain == kTerrainRoadInto || terrain == kTerrainCoastHill;
    // A road can only lower the cost: with 3 for the terrain and 1 for the road the step costs 1,
    // and a terrain cheaper than its road keeps its own cost.
    cost = std::min(cost, intoRoadTerrain ? f.roadIntoCost : f.roadCost);
  }
  return cost;
}

void ClearQueue() { gHexQueueCount = 0; }

// Room of the queue for the current map: every cell at most kHexQueueCellVisits times.
u32 QueueLimit() {
  const u32 cells = static_cast<u32>(std::min<u16>(gMap.width, kMaxMapSize)) * std::min<u16>(gMap.height, kMaxMapSize);
  return std::min(kHexQueueCellVisits * cells, kHexQueueCapacity);
}

// A traced path, target first.
struct TracedPath {
  MovePathEntryRec hexes[kMovePathCapacity];
  u32 length = 0;  // index of the start hex
};

u32 StartDistance(u16 x, u16 y, u16 sx, u16 sy) {
  return static_cast<u32>(std::abs(x - sx) + std::abs(y - sy));
}

// Follows the back-directions from the target to the unit's hex; false when they do not lead
// there within the path's room (a grid of another unit, or none).
bool TracePath(u16 x, u16 y, const UnitRec* unit, u32 layer, TracedPath* out) {
  const u16 sx = unit->x;
  const u16 sy = unit->y;
  u16 cx = x;
  u16 cy = y;
  u32 n = 0;
  out->hexes[n++] = MovePathEntryRec{cx, cy};
  while (cx != sx || cy != sy) {
    // The limit also ends a trace that runs in a circle through back-directions left by another
    // unit.
    if (n >= kMovePathCapacity) return false;
    const u8 back = GridAt(cx, cy, layer).backDir;
    u16 px = cx;
    u16 py = cy;
    if (back >= kDirCount || !StepHex(back, &px, &py)) return false;
    // Among neighbours that arrived with the same points, prefer the one nearer the start.
    const u16 points = PointsOf(GridAt(px, py, layer).word);
    u32 best = StartDistance(px, py, sx, sy);
    ForEachNeighbour(cx, cy, [&](u8 dir, u16 c, u16 r) {
      // The whole word is compared with bare points, so a neighbour carrying a flag, such as an
      // own unit or a zone, is not preferred. If the hex behind has 4 points at distance 3 and an
      // unflagged neighbour has 4 at distance 2, the neighbour is taken.
      if (dir == back || GridAt(c, r, layer).word != points) return;
      const u32 d = StartDistance(c, r, sx, sy);
      if (d < best) {
        best = d;
        px = c;
        py = r;
      }
    });
    cx = px;
    cy = py;
    out->hexes[n++] = MovePathEntryRec{cx, cy};
  }
  out->length = n - 1;
  return true;
}

// Switches the unit into the state whose layer reaches the target; answers that layer.
u32 SwitchIntoReachingLayer(UnitRec* unit, u32 reached, u16 x, u16 y) {
  if (reached == kOwnLayer) {
    if (IsSubmarineYN(unit)) {
      unit->submerged = 1;
    } else if (unit->mode == kModeMounted) {
      // GetReachAt names layer 0 first even when both layers reach the hex; a mounted unit then
      // stays mounted.
      if (LayerReachesYN(x, y, kAltLayer)) return kAltLayer;
      DismountUnit(unit);
      ResetUnitMovePoints(unit);
    }
    return kOwnLayer;
  }
  if (IsSubmarineYN(unit)) {
    unit->submerged = 0;
  } else if (unit->mode != kModeMounted) {
    MountUnit(unit);
    ResetUnitMovePoints(unit);
  }
  return kAltLayer;
}

// The layer a traced path runs in before any switch of state.
u32 TraceLayer(const UnitRec* unit, u32 reached, u16 x, u16 y) {
  // Has to make the same choice as SwitchIntoReachingLayer, because the path is traced before the
  // switch and its back-directions must come from the layer the unit will move in.
  if (reached == kOwnLayer && !IsSubmarineYN(unit) && unit->mode == kModeMounted && LayerReachesYN(x, y, kAltLayer)) {
    return kAltLayer;
  }
  return reached;
}

// The layer of the unit's present state: 1 when mounted or a surfaced submarine.
u32 StateLayer(const UnitRec* unit) {
  if (IsSubmarineYN(unit)) return unit->submerged != 0 ? kOwnLayer : kAltLayer;
  return unit->mode == kModeMounted ? kAltLayer : kOwnLayer;
}

// Walks from the start and stops at the first hidden enemy or hidden zone of control.
void FindPathStop(u32 layer, u32* stop) {
  *stop = 0;
  // Begins at the entry after the start hex and goes down towards the target at 0. With a hidden
  // enemy at entry 1 the stop is entry 2, the last hex before it.
  for (u32 i = gMovePathLength; i-- > 0;) {
    const MovePathEntryRec& hex = gMovePath[i];
    const u16 word = GridAt(hex.x, hex.y, layer).word;
    if ((word & kMoveHiddenEnemy) != 0) {
      gPathResult = kPathAmbushed;
      gWorkHexX = hex.x;
      gWorkHexY = hex.y;
      *stop = i + 1;
      return;
    }
    // A hidden zone stops the unit in the zone hex itself; only if the very next hex holds the
    // hidden enemy does it become an ambush.
    if ((word & kMoveHiddenZoc) != 0) {
      gPathResult = kPathZoneStop;
      *stop = i;
      if (i > 0) {
        const MovePathEntryRec& next = gMovePath[i - 1];
        gWorkHexX = next.x;
        gWorkHexY = next.y;
        if ((GridAt(next.x, next.y, layer).word & kMoveHiddenEnemy) != 0) gPathResult = kPathAmbushed;
      }
      return;
    }
  }
}

void SettleAmbush(UnitRec* unit) {
  if (gPathResult != kPathAmbushed) return;
  UnitRec* ambusher = GetUnitAtHex(gWorkHexX, gWorkHexY, MoverLayer(unit));
  const bool plane = IsPlaneYN(unit);
  // A ground or sea unit running into a dormant player's unit is merely stopped, as is one that
  // finds nobody at the remembered hex.
  if (ambusher == nullptr || (!plane && ambusher->owner < kPlayerCount &&
                              gPlayers[ambusher->owner].state == kPlayerDormant)) {
    gPathResult = kPathZoneStop;
    return;
  }
  gAmbushUnit = ambusher;
  ambusher->spotted = 1;
  RecordReplaceUnit(ambusher->slot, ambusher->owner);
}

// Cuts the path so that entry 0 is the stop hex.
void CutPathAt(u32 stop) {
  if (stop == 0) return;
  // With length 4 and stop 2, entries 2 to 4 move to 0 to 2 and the length becomes 2; the start
  // hex stays the last entry.
  std::memmove(gMovePath, gMovePath + stop, (gMovePathLength - stop + 1) * sizeof(MovePathEntryRec));
  gMovePathLength -= stop;
}

// Takes one point more than was spent and stops at 0: 6 points less 2 leave 3, and 3 less 2 leave
// 0.
u8 DropPoints(u8 points, u32 spent) {
  if (points <= spent) return 0;
  const u32 left = points - spent;
  return static_cast<u8>(left > 0 ? left - 1 : 0);
}

void ChargeMove(UnitRec* unit) {
  unit->moved = 1;
  const MovePathEntryRec stop = gMovePath[0];
  const u8 pointsAtStop = PointsOf(GridAt(stop.x, stop.y, StateLayer(unit)).word);
  const u8 points = GetUnitMovePoints(unit);
  // The grid holds what is left at the stop: a unit with 6 points and 2 left there has spent 4. A
  // stop with more points than the unit has gives 0 instead of wrapping round.
  u32 spent = points > pointsAtStop ? points - pointsAtStop : 0;
  if (gSupplyRuleOn != 0 && unit->mode != kModeEmbarked) {
    // Fuel follows the points really used, so it is worked out before a zone of control raises
    // spent. For a ground unit 4 points cost 4 fuel by day, 8 at night and 16 at night on frozen
    // ground.
    u32 fuel = spent;
    if (gSunOutYN == 0) fuel *= 2;
    if (gGroundCondition == kGroundFrozen && !IsPlaneYN(unit) && !IsShipYN(unit)) fuel *= 2;
    unit->fuel = static_cast<u8>(unit->fuel > fuel ? unit->fuel - fuel : 0);
  }
  // Ending in a zone of control spends everything.
  if ((GridAt(stop.x, stop.y, kOwnLayer).word & (kMoveHiddenZoc | kMoveSpottedZoc)) != 0) spent = kMoveCostNever;
  // A spent value of 254 empties even a count of 255, since DropPoints takes one more.
  unit->movesWithFuel = DropPoints(unit->movesWithFuel, spent);
  unit->movesLeft = DropPoints(unit->movesLeft, spent);
  unit->moveSpent = static_cast<u8>(std::min<u32>(unit->moveSpent + gMovePathLength, 0xFF));
}

bool SpotAlongPath(UnitRec* unit) {
  bool spotted = false;
  const u32 range = GetUnitSpotRange(unit);
  for (u32 i = 0; i < gMovePathLength; ++i) {
    // The call stands before the || so that each hex is spotted from, even after an earlier one
    // found something. The positions are passed in because MoveUnit has not changed the unit's own
    // yet.
    spotted = SpotAroundUnit(unit, range, gMovePath[i].x, gMovePath[i].y, false) || spotted;
  }
  return SpotAroundUnit(unit, 1, gMovePath[0].x, gMovePath[0].y, true) || spotted;
}

u32 ConquestPrestige(const HexRec* hex) {
  // The parts add up, so a victory hex with a city pays both. 0 means the hex has nothing to
  // conquer.
  u32 prestige = hex->victoryValue != 0 ? kVictoryHexPrestige : 0;
  switch (hex->terrain) {
    case kTerrainCity:
    case kTerrainPort: prestige += kTownPrestige; break;
    case kTerrainPort2:
    case kTerrainAirfield:
    case kTerrainAirbase: prestige += kPortAirfieldPrestige; break;
    case kTerrainOwnership: prestige += kOwnershipHexPrestige; break;
    default: break;
  }
  return prestige;
}

bool IsCarrierPlaneYN(const UnitRec* plane) {
  const EquipRec* equip = GetCurEquip(plane);
  return IsPlaneYN(plane) && equip != nullptr && equip->transportable != 0;
}

u32 PlanesAboard(const UnitRec* carrier) {
  u32 count = 0;
  for (u32 i = 0; i < kCarriedCount; ++i) count += GetCarriedUnit(carrier, i) != nullptr ? 1 : 0;
  return count;
}

bool BothSidesComputerYN() { return gPlayers[0].computer != 0 && gPlayers[1].computer != 0; }

}  // namespace

bool QueueInsertSorted(u8 x, u8 y, u8 points) {
  if (gHexQueueCount >= QueueLimit()) {
    DebugPrint("Hex queue full at %d %d.\n", x, y);
    return false;
  }
  // Below the entries of equal points, so the earliest queued of them is taken first.
  u32 lo = 0;
  // The queue ascends by points. For points 2, 4, 4, 7 a new 4 goes to index 1, in front of the
  // other fours, and is taken after them.
  u32 hi = gHexQueueCount;
  while (lo < hi) {
    const u32 mid = (lo + hi) / 2;
    if (gHexQueue[mid].points < points) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  std::memmove(gHexQueue + lo + 1, gHexQueue + lo, (gHexQueueCount - lo) * sizeof(HexQueueEntryRec));
  gHexQueue[lo] = HexQueueEntryRec{x, y, points};
  ++gHexQueueCount;
  return true;
}

bool QueuePopBest(u8* x, u8* y, u8* points) {
  if (gHexQueueCount == 0) return false;
  const HexQueueEntryRec& e = gHexQueue[--gHexQueueCount];
  *x = e.x;
  *y = e.y;
  *points = e.points;
  return true;
}

void BuildMoveGrid(UnitRec* unit) {
  // The whole grid is closed first, beyond the map's edge too, so nothing of an earlier unit or a
  // larger map remains; with a null unit it stays closed.
  for (auto& column : gMoveGrid) {
    for (MoveCellRec& cell : column) {
      for (MoveLayerRec& layer : cell.layer) layer = MoveLayerRec{kMoveBlocked, kMoveStartDir};
    }
  }
  gMoveGridUnit = unit;
  gMoveGridIsGroup = 0;
  if (unit == nullptr) return;
  if (gMap.width > kMaxMapSize || gMap.height > kMaxMapSize) FatalError("map is too big.");
  u8 classes[kMoveLayerCount];
  LayerClasses(unit, &classes[kOwnLayer], &classes[kAltLayer]);
  const bool moved = unit->moved != 0;
  for (u16 x = 0; x < gMap.width; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      for (u32 l = 0; l < kMoveLayerCount; ++l) GridAt(x, y, l).word = OpenCellWord(classes[l], x, y, moved);
    }
  }
  // A second pass, because a unit also marks the hexes around it; in one pass those marks would be
  // overwritten as later hexes are opened.
  for (u16 x = 0; x < gMap.width; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) MarkUnitAt(unit, x, y);
  }
}

void FloodMoveGrid(UnitRec* unit) {
  if (unit == nullptr || !InGridYN(unit->x, unit->y)) return;
  const FloodLayer fl = FloodLayerOf(unit);
  FloodCosts f{};
  f.moveClass = fl.moveClass;
  f.aircraft = IsPlaneYN(unit);
  f.helped = fl.moveClass == kMoveClassFoot && fl.layer == kOwnLayer && HelpedByEngineersYN(unit);
  f.roadCost = GetMoveCost(fl.moveClass, kTerrainRoad, gGroundCondition);
  f.roadIntoCost = GetMoveCost(fl.moveClass, kTerrainRoadInto, gGroundCondition);

  gMoveStartPoints = std::min(GetUnitMovePoints(unit), kMaxMovePoints);
  MoveLayerRec& start = GridAt(unit->x, unit->y, fl.layer);
  // The start hex loses its flags here, so a unit standing in an enemy's zone can still leave it.
  start = MoveLayerRec{gMoveStartPoints, kMoveStartDir};
  ClearQueue();
  QueueInsertSorted(static_cast<u8>(unit->x), static_cast<u8>(unit->y), gMoveStartPoints);

  u8 qx = 0;
  u8 qy = 0;
  u8 queued = 0;
  while (QueuePopBest(&qx, &qy, &queued)) {
    const u16 here = GridAt(qx, qy, fl.layer).word;
    const u8 points = PointsOf(here);
    // Skips an entry whose hex has since been reached with more points, a hex with nothing left,
    // and a spotted zone, which can be entered but not left.
    if (points > queued || points == 0 || (here & kMoveSpottedZoc) != 0) continue;
    ForEachNeighbour(qx, qy, [&](u8 dir, u16 nx, u16 ny) {
      MoveLayerRec& next = GridAt(nx, ny, fl.layer);
      if (next.word == kMoveBlocked || PointsOf(next.word) >= points) return;
      const u8 cost = StepCost(unit, f, qx, qy, dir, nx, ny);
      u8 arrive = 0;
      if (cost == kMoveCostFirstStep && points == gMoveStartPoints) {
        arrive = 0;  // the whole allowance goes into the one step
      } else if (points < cost) {
        return;
      } else {
        arrive = static_cast<u8>(points - cost);
      }
      // An unreached hex is taken even with 0 points left; a reached one only for more points than
      // before.
      if ((next.word & kMoveUnreached) == 0 && PointsOf(next.word) >= arrive) return;
      next.word = static_cast<u16>((next.word & kMoveFlagsKept) | arrive);
      // The way back is the opposite direction, four further round: 1 gives 5 and 7 gives 3.
      next.backDir = static_cast<u8>((dir + 4) % kDirCount);
      gMoveRangeFound = 1;
      if (arrive != 0) QueueInsertSorted(static_cast<u8>(nx), static_cast<u8>(ny), arrive);
    });
  }
}

void ComputeMoveRange(UnitRec* unit) {
  gMoveRangeFound = 0;
  BuildMoveGrid(unit);
  if (unit == nullptr) return;
  const bool sub = IsSubmarineYN(unit);
  if (unit->mode == kModeEmbarked || unit->moved != 0) {
    if (unit->moved == 0) ResetUnitMovePoints(unit);
    FloodMoveGrid(unit);
  } else if (!sub && CanToggleMountYN(unit)) {
    // Both states are tried by setting the mode, since FloodMoveGrid takes layer, class and points
    // from the unit. The mode and its points are put back at the end.
    const u8 mode = unit->mode;
    unit->mode = kModeOwn;
    ResetUnitMovePoints(unit);
    FloodMoveGrid(unit);
    unit->mode = kModeMounted;
    ResetUnitMovePoints(unit);
    FloodMoveGrid(unit);
    unit->mode = mode;
    ResetUnitMovePoints(unit);
  } else if (sub && CanSetSubmergedYN(unit, 0) && CanSetSubmergedYN(unit, 1)) {
    const u8 submerged = unit->submerged;
    unit->submerged = 1;
    ResetUnitMovePoints(unit);
    FloodMoveGrid(unit);
    unit->submerged = 0;
    ResetUnitMovePoints(unit);
    FloodMoveGrid(unit);
    unit->submerged = submerged;
  } else {
    ResetUnitMovePoints(unit);
    FloodMoveGrid(unit);
  }
  unit->cannotMove = gMoveRangeFound == 0 ? 1 : 0;
}

u8 GetReachAt(u16 x, u16 y, u8* layer) {
  *layer = 0;
  // The last column and row are never targets: on a map 72 wide x = 71 is refused.
  if (gMap.width == 0 || gMap.height == 0 || x >= gMap.width - 1 || y >= gMap.height - 1 || !InGridYN(x, y)) {
    return kUnreachable;
  }
  // Layer 0 comes first, so a hex both layers reach is reported with layer 0's points.
  for (u32 l = 0; l < kMoveLayerCount; ++l) {
    if (LayerReachesYN(x, y, l)) {
      *layer = static_cast<u8>(l);
      return PointsOf(GridAt(x, y, l).word);
    }
  }
  return kUnreachable;
}

u8 BuildPath(u16 x, u16 y, UnitRec* unit) {
  gAmbushUnit = nullptr;
  gPathResult = kPathBadTarget;
  if (unit == nullptr || x < kPathTargetMin || x > kPathTargetMax || y < kPathTargetMin || y > kPathTargetMax ||
      unit->x > kPathStartMax || unit->y > kPathStartMax) {
    return gPathResult;
  }
  u8 reached = 0;
  if (GetReachAt(x, y, &reached) == kUnreachable) return gPathResult;
  const u32 layer = TraceLayer(unit, reached, x, y);
  TracedPath traced;
  // The trace goes into a local path before anything is switched, so a failure leaves the unit and
  // gMovePath as they were.
  if (!TracePath(x, y, unit, layer, &traced)) return gPathResult;

  SwitchIntoReachingLayer(unit, reached, x, y);
  std::memcpy(gMovePath, traced.hexes, (traced.length + 1) * sizeof(MovePathEntryRec));
  gMovePathLength = traced.length;
  gPathResult = kPathReached;
  u32 stop = 0;
  FindPathStop(layer, &stop);
  if (gPathResult != kPathReached) {
    const i32 moverLayer = MoverLayer(unit);
    // The path may lead through own units, so the stop can fall on an occupied hex. It then moves
    // back towards the start, at worst to the unit's own hex, and the path gets length 0.
    while (stop < gMovePathLength) {
      const UnitRec* there = GetUnitAtHex(gMovePath[stop].x, gMovePath[stop].y, moverLayer);
      if (there == nullptr || there == unit) break;
      ++stop;
    }
    SettleAmbush(unit);
    CutPathAt(stop);
  }
  return gPathResult;
}

bool MoveUnit(ElementRec* mapElement, UnitRec* unit, u16 x, u16 y, u8 mode, u8 animate) {
  (void)mapElement;  // the animation finds the map element itself
  if (unit == nullptr || !IsUnitOnMapYN(unit)) {
    DebugPrint("MoveUnit : status not ok to move \n");
    return false;
  }
  const u16 startX = unit->x;
  const u16 startY = unit->y;
  if (mode == kMoveAlongPath) {
    BuildPath(x, y, unit);
  } else {
    // Other modes need no grid: their path is one step from the present hex to the target, without
    // points charged.
    gMovePath[0] = MovePathEntryRec{x, y};
    gMovePath[1] = MovePathEntryRec{startX, startY};
    gMovePathLength = 1;
    gPathResult = kPathReached;
  }
  if (gPathResult == kPathBadTarget) return false;
  if (mode == kMoveAlongPath) ChargeMove(unit);
  if (mode != kMoveLunge) {
    unit->entrench = 0;
    unit->entrenchProgress = 0;
  }
  const bool spotted = SpotAlongPath(unit);
  // The animation runs while the unit's x and y still hold the start hex.
  const bool redrawn = animate != 0 && gMovePathLength > 0 && gAnimateMoveHook != nullptr && gAnimateMoveHook(unit, mode);
  const i32 layerBefore = MoverLayer(unit);
  if (mode != kMoveLunge) {
    unit->x = gMovePath[0].x;
    unit->y = gMovePath[0].y;
  }
  if (mode == kMoveAlongPath) {
    RemoveFromCap(unit);
    AfterMoveConquest(unit);
  }
  RecordReplaceUnit(unit->slot, unit->owner);
  LeaveUnitMapCell(unit, startX, startY, layerBefore);
  EnterUnitMapCell(unit);
  if (redrawn && mode == kMoveAlongPath && gMapHoverRefreshHook != nullptr) gMapHoverRefreshHook();
  return spotted;
}

// Returns whether the unit had already attacked when something changed, not whether the hex was
// taken: a conquest by a unit that has not attacked yet also gives false.
bool ConquerHex(UnitRec* unit, u16 x, u16 y) {
  if (unit == nullptr || unit->owner >= kPlayerCount) return false;
  HexRec* hex = GetHex(x, y);
  if (x >= gMap.width || y >= gMap.height) return false;
  const u8 conqueror = unit->owner;
  const bool foreign = hex->owner != static_cast<i8>(conqueror);
  const u32 loss = foreign ? kLossPerVictoryValue * hex->victoryValue : 0;
  const u32 prestige = foreign ? ConquestPrestige(hex) : 0;
  // An own hex has no prestige to give, so only its bombed mark can matter; an embarked unit
  // changes nothing.
  if ((prestige == 0 && hex->bombed == 0) || unit->mode == kModeEmbarked) return false;
  const u8 unitClass = ClassOf(GetUnitBaseEquip(unit));
  bool changed = false;
  if (unitClass == 0 && unit->mode == kModeOwn && hex->bombed != 0) {
    hex->bombed = 0;
    changed = true;
  }
  if (unitClass > kLastConqueringClass) {
    RecordReplaceHex(x, y);
    return false;
  }
  if (prestige != 0) {
    UndoRec& undo = gUndoTable[kUndoMovedUnit];
    undo.conquered = 1;
    undo.hexX = x;
    undo.hexY = y;
    undo.hexBefore = *hex;
    undo.lossAdded = 0;
    undo.lossRemoved = 0;
    undo.prestigeGained = 0;
    undo.prestigePlayer = conqueror;
    // The undo takes back what the counters really moved, which their limits may have cut.
    const i8 oldOwner = hex->owner;
    // Losses count against the scenario's first owner only: if player 1 takes a hex player 0
    // started with, player 0's loss rises; when player 0 takes it back, the loss is lowered again.
    if (oldOwner >= 0 && oldOwner < static_cast<i8>(kPlayerCount) && oldOwner == hex->startOwner) {
      const u32 before = gPointsLost[oldOwner];
      ChangePointsLost(loss, static_cast<u32>(oldOwner), 1);
      undo.lossAdded = gPointsLost[oldOwner] - before;
    }
    if (static_cast<i8>(conqueror) == hex->startOwner) {
      const u32 before = gPointsLost[conqueror];
      ChangePointsLost(loss, conqueror, -1);
      undo.lossRemoved = before - gPointsLost[conqueror];
    }
    hex->owner = static_cast<i8>(conqueror);
    hex->nation = unit->nation;
    // Each player is paid once per hex; taking it again after losing it brings nothing.
    if (hex->captured[conqueror] == 0) {
      hex->captured[conqueror] = 1;
      const u16 before = gPrestige[conqueror];
      ChangePrestige(prestige, conqueror, 1);
      undo.prestigeGained = static_cast<u16>(gPrestige[conqueror] - before);
    }
    changed = true;
  }
  RecordReplaceHex(x, y);
  if (!changed) return false;
  unit->movesLeft = 0;
  unit->movesWithFuel = 0;
  return unit->attacked != 0;
}

bool AfterMoveConquest(UnitRec* unit) {
  if (unit == nullptr) return false;
  const bool result = ConquerHex(unit, unit->x, unit->y);
  if (!result && IsCarrierPlaneYN(unit)) {
    UnitRec* carrier = FindCarrierForPlane(unit, unit->x, unit->y);
    if (carrier != nullptr) {
      LandPlaneOnCarrier(unit, carrier);
      unit->done = 1;
    }
  }
  CheckEndConditions(false);
  return result;
}

UnitRec* FindCarrierForPlane(const UnitRec* plane, u16 x, u16 y) {
  if (plane == nullptr || !IsCarrierPlaneYN(plane)) {
    DebugPrint("Wasn't plane or wasn't transportable.\n");
    return nullptr;
  }
  DebugPrint("Placing plane.\n");
  UnitRec* carrier = GetUnitAtHex(x, y, kLayerGround);
  if (carrier == nullptr || carrier->owner != plane->owner) return nullptr;
  const EquipRec* equip = GetCurEquip(carrier);
  if (ClassOf(equip) != kClassCarrier || carrier->damage == kDamageNoFlightDeck) return nullptr;
  const u32 aboard = PlanesAboard(carrier);
  // With kDamageDeckFull the carrier takes a plane only while none is aboard.
  if (carrier->damage == kDamageDeckFull && aboard != 0) return nullptr;
  // The record has room for 10 planes, whatever the equipment claims.
  if (aboard >= std::min<u32>(equip->containerMax, kCarriedCount)) return nullptr;
  DebugPrint("Found a carrier.\n");
  return carrier;
}

void LandPlaneOnCarrier(UnitRec* plane, UnitRec* carrier) {
  if (plane == nullptr || carrier == nullptr) return;
  const i32 place = FindFreeCarriedPlace(carrier);
  if (place < 0) return;  // no room: the plane stays up and loses nothing
  if (gSunOutYN == 0 && !IsGameModeYN(kModeCampaignTransit)) {
    const i32 loss = std::max(0, RollDice(1, kNightLandingDie) - plane->experienceLevel);
    // With strength 5, a roll of 7 and level 1 the loss is 6, and the floor leaves strength 1, so
    // a night landing does not destroy a plane. A level at or above the roll means no loss.
    const i32 kept = std::max(plane->strength - loss, std::min<i32>(plane->strength, 1));
    if (kept < plane->strength) {
      plane->strength = static_cast<u8>(kept);
      RecordUpdateUnit(plane->slot, plane->owner);
      if (!BothSidesComputerYN()) DlgOut(plane->name, kDlgOutCentre, TempText(kLandingText));
    }
  }
  // The link is kept on both sides, the carrier's place naming the plane and the plane naming the
  // carrier, so the two must be changed together and before the record is made.
  carrier->carriedRaw[place] = 0;
  carrier->carriedSlot[place] = plane->slot;
  carrier->carriedOwner[place] = plane->owner;
  plane->containerRaw = 0;
  plane->containerSlot = carrier->slot;
  plane->containerOwner = carrier->owner;
  RecordAddToContainer(plane, carrier);
  RemoveFromCap(plane);
  LeaveUnitMapCell(plane, plane->x, plane->y, kLayerAir);
  gRedrawNeeded = 1;
}
