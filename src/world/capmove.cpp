/*
 * Moves a heavy ship or carrier and its assigned fighters as one formation. The group's grid
 * closes hexes that the ship, or a fighter at its offset from the ship, may not use; the range
 * step floods it with the smallest allowance in the group, and the move step follows a path
 * through it, shifting and charging every member. The shared gMoveGrid and its owner fields link
 * these steps, so a group's range must be computed before it moves. Other units pass to the
 * single-unit routines.
 */
#include "world/capmove.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "screens/mapview_state.h"
#include "world/combat.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/hexgrid.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/undo.h"
#include "world/unitrules.h"

// While null, group moves run without animation; a true result leads to a redraw request after the
// move.
bool (*gAnimateCapGroupMoveHook)(UnitRec* ship) = nullptr;  // the game screen's group animation

namespace {

constexpr u32 kGroupLayer = 0;
constexpr u32 kClosedLayer = 1;
// A hex has six neighbours, so two of the eight direction numbers are left out.
constexpr u8 kNeighbourDirs[] = {kDirNorth, kDirNorthEast, kDirSouthEast, kDirSouth, kDirSouthWest, kDirNorthWest};
constexpr u32 kDirSlots = kDirCount + 1;  // 0..7 and kCapSameHex

// The directions the group's fighters fly in, from the ship.
struct Directions {
  bool on[kDirSlots] = {};
  bool Any(std::initializer_list<u8> dirs) const {
    for (u8 d : dirs) {
      if (on[d]) return true;
    }
    return false;
  }
};

u8 ClassOf(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  // 0xFF marks missing equipment and matches none of the classes compared here.
  return equip != nullptr ? equip->unitClass : 0xFF;
}

bool IsCapShipClassYN(const UnitRec* unit) {
  const u8 c = ClassOf(unit);
  return c == kClassHeavyShip || c == kClassCarrier;
}

template <typename Fn>
void ForEachCapFighter(const UnitRec* ship, Fn fn) {
  for (u32 i = 0; i < kCapCount; ++i) {
    if (UnitRec* fighter = GetCapUnit(ship, i)) fn(fighter);
  }
}

// Does no bounds check; callers must stay inside the grid, as Mark and Block do by testing the map
// size.
u16& Word(u16 x, u16 y, u32 layer) { return gMoveGrid[x][y].layer[layer].word; }

// Marks add up when several units touch a hex, whereas Block replaces the word and drops earlier
// marks.
void Mark(u16 x, u16 y, u16 bits) {
  if (x < gMap.width && y < gMap.height) Word(x, y, kGroupLayer) |= bits;
}

void Block(u16 x, u16 y) {
  if (x < gMap.width && y < gMap.height) Word(x, y, kGroupLayer) = kMoveBlocked;
}

// The hex one step from (x, y) in dir, or false off the map.
bool Step(u16 x, u16 y, u8 dir, u16* sx, u16* sy) {
  *sx = x;
  *sy = y;
  return StepHex(dir, sx, sy);
}

template <typename Fn>
void ForEachNeighbour(u16 x, u16 y, Fn fn) {
  for (u8 dir : kNeighbourDirs) {
    u16 c = 0, r = 0;
    if (Step(x, y, dir, &c, &r)) fn(c, r);
  }
}

// Half a turn is four of the eight directions: 6 becomes (6 + 4) % 8 = 2.
u8 Opposite(u8 dir) { return static_cast<u8>((dir + 4) % kDirCount); }

// Reads the fighters' actual positions rather than capDirection. A fighter over the ship has no
// direction and takes the extra slot.
Directions OccupiedDirections(const UnitRec* ship) {
  Directions d;
  ForEachCapFighter(ship, [&](const UnitRec* f) {
    const bool same = f->x == ship->x && f->y == ship->y;
    d.on[same ? kCapSameHex : GetHexDirection(ship->x, ship->y, f->x, f->y)] = true;
  });
  return d;
}

bool IsHiddenYN(const UnitRec* unit) { return gFogOfWarOn != 0 && unit->spotted == 0; }

// A submarine forced up by damage counts as surfaced even while its submerged flag is set.
bool IsSurfacedShipYN(const UnitRec* unit) {
  if (!IsShipYN(unit)) return false;
  const bool submerged = ClassOf(unit) == kClassSubmarine && unit->submerged != 0 && unit->damage != kDamageSubSurfaced;
  return !submerged;
}

// Column and row borders of the interior the fighters would leave.
void BlockBorders(const Directions& d) {
  // A ship in column 2 with a fighter to its west would push that fighter into column 1, and one
  // in row 1 with a fighter to the north would push it into row 0. Only the sides that fighters
  // occupy are closed.
  const u16 w = gMap.width;
  const u16 h = gMap.height;
  for (u16 y = 0; y < h; ++y) {
    if (d.Any({kDirSouthWest, kDirNorthWest})) Block(2, y);
    if (w >= 3 && d.Any({kDirNorthEast, kDirSouthEast})) Block(static_cast<u16>(w - 3), y);
  }
  for (u16 x = 0; x < w; ++x) {
    // A diagonal step changes the row depending on the column: southward ones do so from odd
    // columns, northward ones from even columns.
    const bool odd = (x & 1) != 0;
    if (h >= 2 && (d.on[kDirSouth] || (odd && d.Any({kDirSouthEast, kDirSouthWest})))) Block(x, static_cast<u16>(h - 2));
    if (d.on[kDirNorth] || (!odd && d.Any({kDirNorthEast, kDirNorthWest}))) Block(x, 1);
  }
}

// Marks the hexes opposite to each fighter direction from (x, y): there the ship would put a
// fighter onto (x, y).
void MarkOpposites(u16 x, u16 y, const Directions& d, u16 bits) {
  // With a fighter to the ship's north, the hex south of (x, y) is marked, because a ship there
  // holds its fighter over (x, y).
  for (u8 dir = 0; dir < kDirCount; ++dir) {
    u16 c = 0, r = 0;
    if (d.on[dir] && Step(x, y, Opposite(dir), &c, &r)) Mark(c, r, bits);
  }
}

void MarkGroundUnit(const UnitRec* ship, const UnitRec* other, u16 x, u16 y, const Directions& d) {
  if (other->owner == ship->owner) {
    Mark(x, y, kMoveOwnUnit);
    // For a friendly carrier, the ship positions that would bring a fighter over it are marked
    // too.
    if (ClassOf(other) == kClassCarrier) MarkOpposites(x, y, d, kMoveOwnUnit);
    return;
  }
  // A hidden enemy gets its own mark instead of a closed hex, and its zone the hidden kind, so the
  // grid keeps what the player can see apart from what he cannot.
  const bool hidden = IsHiddenYN(other);
  if (hidden) {
    Mark(x, y, kMoveHiddenEnemy);
  } else {
    Block(x, y);
  }
  if (!IsSurfacedShipYN(other)) return;
  const u16 zone = hidden ? kMoveHiddenZoc : kMoveSpottedZoc;
  ForEachNeighbour(x, y, [&](u16 c, u16 r) { Mark(c, r, zone); });
}

bool IsCapFighterOfYN(const UnitRec* unit, const UnitRec* ship) { return GetCapOf(unit) == ship; }

void MarkAirUnit(const UnitRec* ship, const UnitRec* other, u16 x, u16 y, const Directions& d) {
  if (other->owner == ship->owner) {
    // The group's own fighters travel with the ship and are no obstacle to it.
    if (IsCapFighterOfYN(other, ship)) return;
    // An aircraft over a hex matters to the ship's own position only if a fighter flies in the
    // ship's hex; the other fighters are covered by the shifted marks.
    if (d.on[kCapSameHex]) Mark(x, y, kMoveOwnUnit);
    MarkOpposites(x, y, d, kMoveOwnUnit);
    return;
  }
  const bool hidden = IsHiddenYN(other);
  if (d.on[kCapSameHex]) {
    for (u32 l : {kGroupLayer, kClosedLayer}) Word(x, y, l) = hidden ? (Word(x, y, l) | kMoveHiddenEnemy) : kMoveBlocked;
  }
  const u16 zone = hidden ? kMoveHiddenZoc : kMoveSpottedZoc;
  for (u8 dir = 0; dir < kDirCount; ++dir) {
    u16 c = 0, r = 0;
    if (!d.on[dir] || !Step(x, y, Opposite(dir), &c, &r)) continue;
    // The hex c, r is the enemy's hex moved back by the fighter's offset. With the ship on one of
    // its neighbours the fighter is beside the enemy, so the zone belongs around c, r and not
    // around the enemy itself.
    ForEachNeighbour(c, r, [&](u16 nc, u16 nr) { Mark(nc, nr, zone); });
  }
}

// Takes one point more than was spent: 10 points less 4 leaves 5. Spending all the points or more
// gives 0.
u8 DropPoints(u8 points, u32 spent) {
  if (points <= spent) return 0;
  const u32 left = points - spent;
  return static_cast<u8>(left > 0 ? left - 1 : 0);
}

// Points, fuel, entrenchment and spotting of one member for a group move of `spent` points
// along gMovePath; a fighter flies at the hex in its direction from each path hex.
bool ChargeMember(UnitRec* member, bool fighter, u32 spent) {
  // The member must already stand on its destination and gMovePath must still hold this move's
  // path, since the spotting below uses both.
  member->moved = 1;
  if (gSupplyRuleOn != 0) {
    // The same path costs double fuel at night.
    const u32 fuel = gSunOutYN == 0 ? spent * 2 : spent;
    member->fuel = static_cast<u8>(member->fuel > fuel ? member->fuel - fuel : 0);
  }
  // Ending beside units that CountUnitsAround reports costs kMoveCostNever instead of the path's
  // points; fuel is still charged by the path.
  const u32 charged = CountUnitsAround(member, false, false) != 0 ? kMoveCostNever : spent;
  member->movesWithFuel = DropPoints(member->movesWithFuel, charged);
  member->movesLeft = DropPoints(member->movesLeft, charged);
  member->moveSpent = static_cast<u8>(std::min<u32>(member->moveSpent + gMovePathLength, 0xFF));
  member->entrench = 0;
  member->entrenchProgress = 0;
  bool spotted = false;
  const u32 range = GetUnitSpotRange(member);
  for (u32 i = 0; i < gMovePathLength; ++i) {
    u16 x = gMovePath[i].x;
    u16 y = gMovePath[i].y;
    if (fighter) StepHex(member->capDirection, &x, &y);
    // The call stands before the || so that every path hex is spotted from; the other way round,
    // the first success would skip the rest.
    spotted = SpotAroundUnit(member, range, x, y, false) || spotted;
  }
  return SpotAroundUnit(member, 1, member->x, member->y, true) || spotted;
}

void LeaveAirCell(const UnitRec* unit) {
  // Clears the cell only if it still names this unit. Fighters move one after another, so an
  // earlier one may already have entered this cell and must not be erased.
  if (unit->x < kMaxMapSize && unit->y < kMaxMapSize && gHexUnits[unit->x][unit->y].air == unit) {
    gHexUnits[unit->x][unit->y].air = nullptr;
  }
}

void EnterAirCell(UnitRec* unit) {
  if (unit->x < kMaxMapSize && unit->y < kMaxMapSize) gHexUnits[unit->x][unit->y].air = unit;
}

}  // namespace

bool HasCapGroupYN(const UnitRec* unit) {
  if (unit == nullptr || !IsCapShipClassYN(unit)) return false;
  bool any = false;
  ForEachCapFighter(unit, [&](const UnitRec*) { any = true; });
  return any;
}

u8 GetCapGroupMovePoints(const UnitRec* ship) {
  u8 points = GetUnitMovePoints(ship);
  ForEachCapFighter(ship, [&](const UnitRec* f) { points = std::min(points, GetUnitMovePoints(f)); });
  return points;
}

// The order matters: all cells start blocked, the terrain pass assigns whole words, and only then
// are borders and units added, because that pass would wipe out their marks.
void BuildCapGroupGrid(UnitRec* ship) {
  for (auto& column : gMoveGrid) {
    for (MoveCellRec& cell : column) {
      for (MoveLayerRec& layer : cell.layer) layer = MoveLayerRec{kMoveBlocked, kMoveStartDir};
    }
  }
  gMoveGridUnit = ship;
  gMoveGridIsGroup = 1;
  if (ship == nullptr) return;
  const Directions d = OccupiedDirections(ship);
  const EquipRec* equip = GetCurEquip(ship);
  const u8 moveClass = equip != nullptr ? equip->moveMode : kMoveClassNone;
  for (u16 x = 0; x < gMap.width && x < kMaxMapSize; ++x) {
    for (u16 y = 0; y < gMap.height && y < kMaxMapSize; ++y) {
      const u8 cost = GetMoveCost(moveClass, GetHexTerrain(x, y), gGroundCondition);
      // Terrain that may only be entered as a first step is closed once the ship has moved.
      const bool closed = cost == kMoveCostNever || (cost == kMoveCostFirstStep && ship->moved != 0) ||
                          !IsHexInMapInteriorYN(x, y);
      Word(x, y, kGroupLayer) = closed ? kMoveBlocked : kMoveUnreached;
    }
  }
  BlockBorders(d);
  for (u16 x = 0; x < gMap.width && x < kMaxMapSize; ++x) {
    for (u16 y = 0; y < gMap.height && y < kMaxMapSize; ++y) {
      const UnitRec* ground = GetUnitAtHex(x, y, kLayerGround);
      if (ground != nullptr && ground != ship) MarkGroundUnit(ship, ground, x, y, d);
      const UnitRec* air = GetUnitAtHex(x, y, kLayerAir);
      if (air != nullptr) MarkAirUnit(ship, air, x, y, d);
    }
  }
}

void ComputeMoveRangeWithCap(UnitRec* unit) {
  gMoveRangeFound = 0;
  if (!HasCapGroupYN(unit)) {
    ComputeMoveRange(unit);
    return;
  }
  BuildCapGroupGrid(unit);
  const u8 keptWithFuel = unit->movesWithFuel;
  const u8 keptLeft = unit->movesLeft;
  const u8 group = GetCapGroupMovePoints(unit);
  // The flood gets the group's allowance through the ship's own fields, which are put back
  // straight afterwards so that the range display costs nothing.
  unit->movesWithFuel = group;
  unit->movesLeft = group;
  FloodMoveGrid(unit);
  unit->movesWithFuel = keptWithFuel;
  unit->movesLeft = keptLeft;
  // The points left at a hex are the ship's own less what the group spent getting there.
  const u8 own = GetUnitMovePoints(unit);
  // With 10 points for the ship and 7 for the group, a hex reached with 2 left cost 5 and is
  // raised to 5. MoveUnitWithCap depends on this when it takes 10 - 5 to get the points spent.
  if (own > group) {
    for (u16 x = 0; x < gMap.width && x < kMaxMapSize; ++x) {
      for (u16 y = 0; y < gMap.height && y < kMaxMapSize; ++y) {
        u8 layer = 0;
        const u8 points = GetReachAt(x, y, &layer);
        if (points == kUnreachable || layer != kGroupLayer) continue;
        // Held within the points mask so that a large sum cannot spill into the flag bits of the
        // word.
        const u8 raised = static_cast<u8>(std::min<u32>(points + (own - group), kMovePointsMask));
        u16& w = Word(x, y, kGroupLayer);
        w = static_cast<u16>((w & ~kMovePointsMask) | raised);
      }
    }
  }
  unit->cannotMove = gMoveRangeFound == 0 ? 1 : 0;
}

// For a group the result tells whether spotting reported anything, so false may also follow a
// completed move.
bool MoveUnitWithCap(ElementRec* mapElement, UnitRec* unit, u16 x, u16 y, u8 mode, u8 animate) {
  if (unit == nullptr || !IsUnitOnMapYN(unit)) {
    DebugPrint("MoveUnit : status not ok to move \n");
    return false;
  }
  if (mode != kMoveAlongPath || !HasCapGroupYN(unit)) return MoveUnit(mapElement, unit, x, y, mode, animate);
  UnitRec* ship = unit;
  // A path through another unit's grid, or the ship's own single grid, would move the group
  // where it may not go.
  if (gMoveGridUnit != ship || gMoveGridIsGroup == 0) {
    gPathResult = kPathBadTarget;
    return false;
  }
  if (BuildPath(x, y, ship) == kPathBadTarget) return false;
  const u16 startX = ship->x;
  const u16 startY = ship->y;
  u8 layer = 0;
  // The first path entry is the hex where the group stops.
  const u8 atStop = GetReachAt(gMovePath[0].x, gMovePath[0].y, &layer);
  const u8 own = GetUnitMovePoints(ship);
  const u32 spent = atStop != kUnreachable && own > atStop ? own - atStop : 0;
  // Kept in an array because RemoveFromCap later changes the group, and fighters that left it must
  // still be recorded.
  UnitRec* fighters[kCapCount] = {};
  u32 count = 0;
  ForEachCapFighter(ship, [&](UnitRec* f) { fighters[count++] = f; });
  bool spotted = false;
  for (u32 i = 0; i < count; ++i) {
    UnitRec* f = fighters[i];
    // Must come before the position changes, since the old cell is found through x and y.
    LeaveAirCell(f);
    u16 fx = gMovePath[0].x;
    u16 fy = gMovePath[0].y;
    StepHex(f->capDirection, &fx, &fy);
    f->x = fx;
    f->y = fy;
    EnterAirCell(f);
    spotted = ChargeMember(f, true, spent) || spotted;
  }
  ship->x = gMovePath[0].x;  // the ship spots from the hexes it passes and the one it ends on
  ship->y = gMovePath[0].y;
  spotted = ChargeMember(ship, false, spent) || spotted;
  // The animation hook gets the ship back at its start, while the fighters' records already hold
  // their destinations.
  ship->x = startX;
  ship->y = startY;
  const bool redrawn = animate != 0 && gMovePathLength > 0 && gAnimateCapGroupMoveHook != nullptr &&
                       gAnimateCapGroupMoveHook(ship);
  ship->x = gMovePath[0].x;
  ship->y = gMovePath[0].y;
  if (startX < kMaxMapSize && startY < kMaxMapSize && gHexUnits[startX][startY].ground == ship) {
    gHexUnits[startX][startY].ground = nullptr;
  }
  if (ship->x < kMaxMapSize && ship->y < kMaxMapSize) gHexUnits[ship->x][ship->y].ground = ship;
  // Checked once every member has arrived, so each count is made with the whole group in its final
  // place.
  bool leftCap = false;
  for (u32 i = 0; i < count; ++i) {
    if (CountUnitsAround(fighters[i], false, false) == 0) continue;
    RemoveFromCap(fighters[i]);
    leftCap = true;
  }
  // Recorded after the detaching, so that the events follow the last change to the units.
  for (u32 i = 0; i < count; ++i) RecordReplaceUnit(fighters[i]->slot, fighters[i]->owner);
  RecordReplaceUnit(ship->slot, ship->owner);
  if (leftCap) SaveUndoSnapshot(ship);
  if (redrawn) gRedrawNeeded = 1;
  return spotted;
}
