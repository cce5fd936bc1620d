/*
 * Carries out the computer player's moves and fights and searches the hexes its orders choose
 * from. The searches walk a box around the unit but trust the reach grid of the last range
 * computation, so AiComputeMoveRange must have run for that same unit first. AiMoveUnit and
 * AiFight recompute the grid afterwards when the unit can still act, which lets callers chain one
 * order after another. AiWithdrawToRefit and AiMoveToward also pin the unit they move, so that
 * later orders can tell it should stay put.
 */
#include "ai/aimoves.h"

#include <algorithm>
#include <cstring>

#include "ai/ai.h"
#include "ai/aicounts.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "world/combat.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/turn.h"
#include "world/unitrules.h"

namespace {

constexpr u8 kTerrainRiver = 24;         // a transported unit is not left standing on it
constexpr i16 kExposureRadius = 2;       // enemy land units this near make a transported hex unsafe
constexpr u8 kRefitBothLayers = 1;

i16 Distance(i32 x1, i32 y1, i32 x2, i32 y2) {
  return GetHexDistance(static_cast<i16>(x1), static_cast<i16>(y1), static_cast<i16>(x2), static_cast<i16>(y2));
}

bool IsOwnCarrierHexYN(const UnitRec* plane, u16 x, u16 y) {
  const UnitRec* g = gHexUnits[x][y].ground;
  return g != nullptr && g->owner == plane->owner && AiCurClass(g) == kClassCarrier;
}

bool IsCarrierYN(const UnitRec* unit) { return AiCurClass(unit) == kClassCarrier; }

// The hexes of a unit's search box, column by column, each with its reach in the last grid.
template <typename Visit>
void ForEachReachableInBox(UnitRec* unit, Visit visit) {
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  AiRangeBox(unit->x, unit->y, AiOtherModeMovePoints(unit), &lo, &hi);
  for (i32 x = lo.x; x <= hi.x; ++x) {
    for (i32 y = lo.y; y <= hi.y; ++y) {
      u8 layer = 0;
      if (GetReachAt(static_cast<u16>(x), static_cast<u16>(y), &layer) == kUnreachable) continue;
      if (!visit(static_cast<u16>(x), static_cast<u16>(y), layer)) return;
    }
  }
}

// The filters the approach and advance searches share: no plane over its own carrier, no
// carrier next to an enemy, no transported unit left on a river.
bool IsSearchableHexYN(const UnitRec* unit, u16 x, u16 y, u8 layer) {
  if (IsPlaneYN(unit) && IsOwnCarrierHexYN(unit, x, y)) return false;
  // This counts units of all other players in both layers on the hex and its neighbours, not just
  // those at war.
  if (IsCarrierYN(unit) && AiCountEnemiesAround(x, y, kAiCountBoth) != 0) return false;
  return !(layer == 1 && GetHexTerrain(x, y) == kTerrainRiver);
}

// Despite the name no distance is tested here; the caller does that. Under fog of war an unspotted
// unit is ignored, so the computer does not react to what it cannot see.
bool IsEnemyLandUnitNearYN(const UnitRec* u) {
  if (u == nullptr || u->owner == gCurrentPlayer || u->owner >= kPlayerCount) return false;
  if (gPlayers[u->owner].state != kPlayerActive || !IsUnitOnMapYN(u)) return false;
  if (IsPlaneYN(u) || IsShipYN(u)) return false;
  return gFogOfWarOn == 0 || u->spotted != 0;
}

u32 CountOthersAt(u16 x, u16 y, u8 layers) {
  u32 n = 0;
  const UnitMapCellRec& cell = gHexUnits[x][y];
  if (layers != kAiCountAir && cell.ground != nullptr && cell.ground->owner != gCurrentPlayer) ++n;
  if (layers != kAiCountGround && cell.air != nullptr && cell.air->owner != gCurrentPlayer) ++n;
  return n;
}

void MoveAndPin(UnitRec* unit, u16 x, u16 y) {
  AiMoveUnit(unit, x, y);
  AiPin(unit);
}

}  // namespace

void AiMoveUnit(UnitRec* unit, u16 x, u16 y) {
  if (unit == nullptr) return;
  if (unit->mode == kModeMounted) {
    u8 layer = 0;
    // Reach in layer 0 means the unit gets there without its transport, so it dismounts before
    // moving and arrives ready on its own. Its move points have to be reset because they belonged
    // to the mounted state.
    if (GetReachAt(x, y, &layer) != kUnreachable && layer == 0 && CanToggleMountYN(unit)) {
      DismountUnit(unit);
      ResetUnitMovePoints(unit);
    }
  }
  ShowAiMove(unit, 0);
  ElementRec* map = AiMapElement();
  // Without a game screen nothing is animated (rule runs, the benchmark).
  MoveUnit(map, unit, x, y, kMoveAlongPath, map != nullptr ? gShowAiMovesOn : 0);
  // A submarine that ambushes the mover is fought at once as a surprise combat, which ends the
  // mover's turn when the combat takes place.
  if (gPathResult == kPathAmbushed && gAmbushUnit != nullptr && AiCurClass(gAmbushUnit) == kClassSubmarine) {
    AiFight(unit, gAmbushUnit, 1);
  }
  // The fight may have removed the unit, ended the game or used up its turn; in these cases no new
  // range is needed.
  if (gGameOver == 0 && IsUnitOnMapYN(unit) && unit->done == 0) AiComputeMoveRange(unit);
}

void AiFight(UnitRec* attacker, UnitRec* defender, u8 surprise) {
  if (attacker == nullptr || defender == nullptr) return;
  if (!ResolveCombat(attacker, defender, surprise, 0)) return;
  if (surprise != 0) attacker->done = 1;
  CheckEndConditions(false);
  if (attacker->done == 0 && IsUnitOnMapYN(attacker)) AiComputeMoveRange(attacker);
}

void AiWithdrawToRefit(UnitRec* unit) {
  if (unit == nullptr || AiIsPinnedYN(unit)) return;
  // The grid may still belong to another unit, and the searches below read it.
  AiComputeMoveRange(unit);
  u16 x = kAiNoHex;
  u16 y = kAiNoHex;
  if (IsPlaneYN(unit)) {
    u16 bx = kAiNoHex;
    u16 by = kAiNoHex;
    FindNearestAirBase(unit, unit->x, unit->y, &bx, &by);
    if (bx == kAiNoHex || (bx == unit->x && by == unit->y)) return;
    u8 layer = 0;
    if (GetReachAt(bx, by, &layer) != kUnreachable) {
      x = bx;
      y = by;
    } else {
      // A base out of reach is approached as closely as possible this turn.
      AiApproachHex(bx, by, unit, &x, &y);
    }
  } else {
    AiFindRefitHex(unit, &x, &y);
  }
  if (x == kAiNoHex) return;
  MoveAndPin(unit, x, y);
}

void AiFindRefitHex(UnitRec* unit, u16* x, u16* y) {
  *x = kAiNoHex;
  *y = kAiNoHex;
  if (unit == nullptr) return;
  const u16 homeX = unit->x;
  const u16 homeY = unit->y;
  u16 fallbackX = kAiNoHex;
  u16 fallbackY = kAiNoHex;
  ForEachReachableInBox(unit, [&](u16 hx, u16 hy, u8 layer) {
    // One fallback is enough, so further hexes reached only by transport are skipped without
    // counting.
    if (layer != 0 && fallbackX != kAiNoHex) return true;
    // CountUnitsAround works from the unit's position, so the unit is placed on the hex for the
    // count and put back at once. Leaving before the restore would corrupt its position against
    // the unit map.
    unit->x = hx;
    unit->y = hy;
    const u32 around = CountUnitsAround(unit, kRefitBothLayers != 0, false);
    unit->x = homeX;
    unit->y = homeY;
    if (around != 0) return true;
    // The first quiet hex reached in layer 0 wins and ends the search, in column order and not by
    // distance. A hex reached only by transport serves as a fallback.
    if (layer == 0) {
      *x = hx;
      *y = hy;
      return false;
    }
    fallbackX = hx;
    fallbackY = hy;
    return true;
  });
  if (*x == kAiNoHex) {
    *x = fallbackX;
    *y = fallbackY;
  }
}

u8 AiApproachHex(u16 tx, u16 ty, UnitRec* unit, u16* x, u16* y) {
  *x = kAiNoHex;
  *y = kAiNoHex;
  u8 best = kAiNoDistance;
  if (unit == nullptr) return best;
  ForEachReachableInBox(unit, [&](u16 hx, u16 hy, u8 layer) {
    if (!IsSearchableHexYN(unit, hx, hy, layer)) return true;
    const i16 d = Distance(hx, hy, tx, ty);
    // The unit's own hex takes part too, so the result may be where it already stands. Equal
    // distances keep the hex found first.
    if (d < best) {
      best = static_cast<u8>(d);
      *x = hx;
      *y = hy;
    }
    return true;
  });
  return best;
}

u8 AiAdvanceHex(u16 tx, u16 ty, UnitRec* unit, u16* x, u16* y) {
  *x = kAiNoHex;
  *y = kAiNoHex;
  i32 far = 0;
  i32 toTarget = kAiNoDistance;
  if (unit == nullptr) return 0;
  ForEachReachableInBox(unit, [&](u16 hx, u16 hy, u8 layer) {
    if (hx == unit->x && hy == unit->y) return true;
    if (!IsSearchableHexYN(unit, hx, hy, layer) || AiIsHexExposedYN(hx, hy)) return true;
    const i32 dU = Distance(hx, hy, unit->x, unit->y);
    const i32 dT = Distance(hx, hy, tx, ty);
    // A hex clearly farther out (by 2 or more) always wins; one at most 1 nearer than the current
    // choice wins if it is closer to the target. From far 3 and toTarget 7, a hex at 2 from the
    // unit and 5 from the target is taken, and then one at 4 and 9 replaces it because 4 > 2 + 1.
    if (dU > far + 1 || (dU >= far - 1 && dT < toTarget)) {
      far = dU;
      toTarget = dT;
      *x = hx;
      *y = hy;
    }
    return true;
  });
  return static_cast<u8>(far);
}

void AiMoveToward(UnitRec* unit, u16 x, u16 y) {
  if (unit == nullptr) return;
  u16 hx = kAiNoHex;
  u16 hy = kAiNoHex;
  AiApproachHex(x, y, unit, &hx, &hy);
  // If no reachable hex is nearer than the present one, something bars the way. AiAdvanceHex
  // leaves out the unit's own hex and so can lead it around.
  if (hx == kAiNoHex || (hx == unit->x && hy == unit->y)) {
    AiAdvanceHex(x, y, unit, &hx, &hy);
    if (hx == unit->x && hy == unit->y) hx = kAiNoHex;
  }
  if (hx != kAiNoHex) MoveAndPin(unit, hx, hy);
}

u8 AiOtherModeMovePoints(UnitRec* unit) {
  if (unit == nullptr) return 0;
  if (unit->moved != 0 || !CanToggleMountYN(unit)) return GetUnitMovePoints(unit);
  UnitRec saved;
  std::memcpy(&saved, unit, sizeof saved);
  // The mode is switched only to read the points of the other state. Saving the complete record
  // undoes whatever the reset writes into it, not just the mode.
  unit->mode = unit->mode == kModeOwn ? kModeMounted : kModeOwn;
  ResetUnitMovePoints(unit);
  const u8 points = GetUnitMovePoints(unit);
  std::memcpy(unit, &saved, sizeof saved);
  return points;
}

void AiRangeBox(i32 x, i32 y, i32 r, AiBoxCornerRec* lo, AiBoxCornerRec* hi) {
  const i32 width = gMap.width;
  const i32 height = gMap.height;
  // Corners are inclusive, and the scan never enters column or row 0. With width 40 and radius 5,
  // x = 3 gives 1 to 8 and x = 38 gives 33 to 39. The cap at kMaxMapSize - 1 keeps the hexes
  // inside the fixed-size tables.
  lo->x = x - r >= 2 ? x - r : 1;
  lo->y = y - r >= 2 ? y - r : 1;
  hi->x = x + r + 1 < width ? x + r : width - 1;
  hi->y = y + r + 1 < height ? y + r : height - 1;
  hi->x = std::min<i32>(hi->x, kMaxMapSize - 1);
  hi->y = std::min<i32>(hi->y, kMaxMapSize - 1);
}

bool AiIsHexExposedYN(u16 x, u16 y) {
  if (gMoveGridUnit == nullptr) return false;
  u8 layer = 0;
  // Only hexes reached in layer 1 can be exposed; a unit that arrives on its own can defend
  // itself.
  if (GetReachAt(x, y, &layer) == kUnreachable || layer != 1) return false;
  // Only units within 2 hexes matter, so the unit map around the hex answers as a scan of
  // every enemy unit would.
  const i32 x0 = std::max<i32>(0, x - kExposureRadius);
  const i32 x1 = std::min<i32>(std::min<i32>(gMap.width, kMaxMapSize) - 1, x + kExposureRadius);
  const i32 y0 = std::max<i32>(0, y - kExposureRadius - 1);
  const i32 y1 = std::min<i32>(std::min<i32>(gMap.height, kMaxMapSize) - 1, y + kExposureRadius + 1);
  for (i32 cx = x0; cx <= x1; ++cx) {
    for (i32 cy = y0; cy <= y1; ++cy) {
      if (Distance(cx, cy, x, y) > kExposureRadius) continue;
      if (IsEnemyLandUnitNearYN(gHexUnits[cx][cy].ground)) return true;
    }
  }
  return false;
}

u8 AiCountEnemiesAround(u16 x, u16 y, u8 layers) {
  if (x >= kMaxMapSize || y >= kMaxMapSize) return 0;
  u32 n = CountOthersAt(x, y, layers);
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (AiNeighbourHex(dir, x, y, &nx, &ny)) n += CountOthersAt(nx, ny, layers);
  }
  // Summed at full width and capped, so that a large count cannot wrap round to a small one.
  return static_cast<u8>(std::min<u32>(n, 0xFF));
}
