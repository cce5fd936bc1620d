/*
 * Orders one aircraft or ship of the current player per call, combining attacks with a chain of
 * missions tried by priority. A plane is cared for if need be, launched if it can leave its
 * carrier, and then attacks, flies a mission and may attack afterwards; a ship does much the same,
 * with a withdrawal between its first two attacks. The steps share the move range computed last
 * and the pin that a finished mission sets. The reach lookups take no unit, so that range must
 * belong to the unit being ordered. A fight can remove the unit or end the game, so its state is
 * tested again between steps.
 */
#include "ai/aiairnaval.h"

#include <algorithm>

#include "ai/ai.h"
#include "ai/aiconquer.h"
#include "ai/aicounts.h"
#include "ai/aimoves.h"
#include "ai/aitargets.h"
#include "engine/dice.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "world/combat.h"
#include "world/map.h"
#include "world/map_state.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr u8 kSpecialEscort = 17;
constexpr u32 kCrowdedBase = 3;     // enemy units around an air base that keep a plane there
constexpr u8 kMaxEscorts = 2;
constexpr u8 kMoveModeDeep = 6;     // ships of this movement class use the deep-sea distances
constexpr u8 kReachMax = 255;
constexpr i32 kPatrolSpread = 4;
constexpr i32 kPatrolBack = 2;
constexpr i32 kPatrolEdgeX = 3;
constexpr i32 kPatrolEdgeY = 2;
constexpr i32 kFar = 0x7FFFFFFF;

i32 Distance(i32 x1, i32 y1, i32 x2, i32 y2) {
  return GetHexDistance(static_cast<i16>(x1), static_cast<i16>(y1), static_cast<i16>(x2), static_cast<i16>(y2));
}

// A ship need only be in play, but a plane must be on the map, so one still aboard a carrier fails
// here although it is in play.
bool StillThereYN(const UnitRec* u) {
  if (gGameOver != 0 || u->done != 0) return false;
  return IsPlaneYN(u) ? IsUnitOnMapYN(u) : IsUnitInPlayYN(u);
}

// gMoveRangeFound is global and tells of the last range computed, so the answer holds for u only
// while that range is u's own.
bool StillAbleYN(const UnitRec* u) { return StillThereYN(u) && gMoveRangeFound != 0; }

bool FreeToMoveYN(const UnitRec* u) { return StillAbleYN(u) && !AiIsPinnedYN(u); }

// Negative coordinates are refused before the cast, which would turn -1 into 65535. The layer has
// to be fetched but is not used.
bool ReachableYN(i32 x, i32 y) {
  if (x < 0 || y < 0) return false;
  u8 layer = 0;
  return GetReachAt(static_cast<u16>(x), static_cast<u16>(y), &layer) != kUnreachable;
}

bool IsActiveOtherYN(u32 q) { return q != gCurrentPlayer && gPlayers[q].state == kPlayerActive; }

bool IsOwnYN(const UnitRec* u, u8 cls) {
  return u != nullptr && u->owner == gCurrentPlayer && AiCurClass(u) == cls && IsUnitOnMapYN(u);
}

// The pin is what ends a chain of missions: FreeToMoveYN fails on a pinned unit, so later missions
// leave it where it is. It is set without checking where the move ended.
void MoveAndPin(UnitRec* unit, u16 x, u16 y) {
  AiMoveUnit(unit, x, y);
  AiPin(unit);
}

template <typename Fn>
void ForEachOtherUnit(Fn fn) {
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (!IsActiveOtherYN(q)) continue;
    for (i32 group = 0; group < 2; ++group) {
      u32 first = 0;
      u32 end = 0;
      GetUnitSlotRange(group, q, &first, &end);
      for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) fn(&gUnits[slot][q]);
    }
  }
}

template <typename Fn>
void ForEachOwnUnitInRanges(Fn fn) {
  const u32 p = gCurrentPlayer;
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) fn(&gUnits[slot][p]);
  }
}

// A box scanned from lo to one short of hi in both directions.
template <typename Fn>
void ForEachInOpenBox(const AiBoxCornerRec& lo, const AiBoxCornerRec& hi, Fn fn) {
  // x is the outer loop, so hexes come column by column. Callers that take the first match or the
  // last of equals depend on this order. A false from fn ends the whole scan, not just the column.
  for (i32 x = lo.x; x < hi.x; ++x) {
    for (i32 y = lo.y; y < hi.y; ++y) {
      if (!fn(x, y)) return;
    }
  }
}

// Does one thing per call: replacements if there are any to be had, otherwise fuel and ammunition.
void TakeCare(UnitRec* unit) {
  u32 experience = 0;
  u32 cost = 0;
  if (ComputeReplacements(unit, &experience, &cost, false) != 0) {
    ApplyReplacements(unit, false);
    return;
  }
  u8 fuel = 0;
  u8 ammo = 0;
  if (ComputeResupply(unit, &fuel, &ammo)) ResupplyUnit(unit);
}

bool StaysAtCrowdedBaseYN(const UnitRec* unit) {
  return IsPlaneAtAirBaseYN(unit, true) && CountUnitsAround(unit, true, false) >= kCrowdedBase;
}

bool HasOwnCarrierAt(u16 x, u16 y) { return IsOwnYN(gHexUnits[x][y].ground, kClassCarrier); }

bool IsCoveredYN(const UnitRec* carrier) {
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (AiNeighbourHex(dir, carrier->x, carrier->y, &nx, &ny) && IsOwnYN(gHexUnits[nx][ny].air, kClassFighter)) return true;
  }
  return false;
}

bool IsOwnEscortAt(u16 x, u16 y) { return IsOwnYN(gHexUnits[x][y].ground, kClassEscort); }

bool IsOwnShipSpecialYN(const UnitRec* ship, u8 n) {
  const EquipRec* e = GetCurEquip(ship);
  return e != nullptr && EquipHasSpecialYN(e, n);
}

// Layer 0 of the distance table counts for any ship, and the given layer is an alternative to it.
// The bounds test must come first because the coordinates index the table directly.
bool QualifiesForBombardYN(u16 x, u16 y, u8 layer, u8 reach) {
  if (x >= kMaxMapSize || y >= kMaxMapSize) return false;
  return gAiSeaDistance[x][y][0] <= reach || gAiSeaDistance[x][y][layer] <= reach;
}

}  // namespace

i32 AiPlaneSpareFuel(const UnitRec* unit) {
  u8 left = 0;
  u8 toBase = 0;
  const EquipRec* e = GetCurEquip(unit);
  if (e == nullptr || !EstimatePlaneFuel(unit, unit->x, unit->y, &left, &toBase)) return kAiNoSpareFuel;
  // With maxMove 10 and 12 needed to reach base, 20 left gives a spare of 8. With 32 left the
  // plane is not short, and with 10 left it cannot get back; both of these return kAiNoSpareFuel.
  if (toBase <= left && left < i32{toBase} + 2 * i32{e->maxMove}) return left - toBase;
  return kAiNoSpareFuel;
}

// A plane is handled carefully for either of two reasons: it needs a refit, or its fuel is short
// enough for AiPlaneSpareFuel to give a figure. That figure is read once, before any care is
// taken, and goes to both attacks.
void AiOrderAirUnit(UnitRec* unit) {
  if (unit == nullptr) return;
  const bool refit = AiNeedsRefitYN(unit);
  const i32 spare = AiPlaneSpareFuel(unit);
  const bool careful = refit || spare != kAiNoSpareFuel;
  if (careful) TakeCare(unit);
  // A plane aboard a carrier is in play but not on the map: it takes off only by day.
  if (gGameOver == 0 && unit->done == 0 && IsUnitInPlayYN(unit)) {
    if (GetContainer(unit) != nullptr && gSunOutYN != 0 && CanLaunchFromContainerYN(unit)) {
      LaunchFromContainer(unit);
      // The missions below read the shared move range, so it is computed afresh from where the
      // plane now is.
      AiComputeMoveRange(unit);
    }
  }
  if (!IsUnitOnMapYN(unit)) return;
  // A plane that needs a refit skips this attack, so its mission can first try to withdraw it.
  if (!refit && unit->attacked == 0) AiAttack(unit, 0, spare);
  if (!FreeToMoveYN(unit)) return;
  AiAirMission(unit, careful);
  // Second chance for a plane that had no target before it moved. One pinned beside a carrier or a
  // fighter is left out.
  if (StillThereYN(unit) && !AiIsPinnedYN(unit) && unit->attacked == 0) AiAttack(unit, 0, spare);
}

// A careful plane tries to withdraw before anything else. After that a fighter looks for a carrier
// to cover and any other plane for a fighter to join; patrol is the fallback when neither has
// pinned it.
void AiAirMission(UnitRec* unit, bool careful) {
  if (careful) {
    if (StaysAtCrowdedBaseYN(unit)) return;
    AiWithdrawToRefit(unit);
    // Asked again because the withdrawal may itself have brought the plane to a base with enemies
    // around it, where it should then stay.
    if (!FreeToMoveYN(unit) || StaysAtCrowdedBaseYN(unit)) return;
  }
  if (AiCurClass(unit) == kClassFighter) {
    AiFighterCoverCarrier(unit);
  } else {
    AiBomberJoinFighter(unit);
  }
  if (FreeToMoveYN(unit)) AiAirPatrol(unit);
}

// Looks for an own carrier with no own fighter on a neighbouring hex. The ordered fighter counts
// as cover too, so one already beside a carrier does not move for that carrier's sake.
void AiFighterCoverCarrier(UnitRec* fighter) {
  const u32 p = gCurrentPlayer;
  i32 answerX = -1;
  i32 answerY = -1;
  i32 answerDist = -1;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec* c = &gUnits[slot][p];
    if (!IsOwnYN(c, kClassCarrier) || IsCoveredYN(c)) continue;
    i32 candDist = -1;
    u16 cx = 0;
    u16 cy = 0;
    for (u8 dir : kAiNeighbourDirs) {
      u16 nx = 0;
      u16 ny = 0;
      if (!AiNeighbourHex(dir, c->x, c->y, &nx, &ny) || HasOwnCarrierAt(nx, ny) || !ReachableYN(nx, ny)) continue;
      const i32 d = Distance(nx, ny, fighter->x, fighter->y);
      // The larger distance is kept, here among a carrier's neighbours and below among the
      // carriers. Of hexes 3, 5 and 5 away the first 5 is chosen.
      if (candDist >= 0 && d <= candDist) continue;
      candDist = d;
      cx = nx;
      cy = ny;
    }
    if (candDist < 0 || (answerDist >= 0 && candDist <= answerDist)) continue;
    answerDist = candDist;
    answerX = cx;
    answerY = cy;
  }
  if (answerDist >= 0) MoveAndPin(fighter, static_cast<u16>(answerX), static_cast<u16>(answerY));
}

// Takes the first fighter in slot order that has a reachable neighbouring hex, and the first such
// hex. Distances are not compared, so the order of slots and directions decides.
void AiBomberJoinFighter(UnitRec* plane) {
  const u32 p = gCurrentPlayer;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec* f = &gUnits[slot][p];
    if (f == plane || !IsOwnYN(f, kClassFighter)) continue;
    for (u8 dir : kAiNeighbourDirs) {
      u16 nx = 0;
      u16 ny = 0;
      if (!AiNeighbourHex(dir, f->x, f->y, &nx, &ny) || HasOwnCarrierAt(nx, ny) || !ReachableYN(nx, ny)) continue;
      MoveAndPin(plane, nx, ny);
      return;
    }
  }
}

// Heads for the nearest spotted enemy, or for the surroundings of the nearest unseen one if none
// is spotted.
void AiAirPatrol(UnitRec* plane) {
  const UnitRec* spotted = nullptr;
  const UnitRec* unseen = nullptr;
  i32 best = kReachMax;
  ForEachOtherUnit([&](const UnitRec* u) {
    if (!IsUnitOnMapYN(u)) return;
    const i32 d = Distance(u->x, u->y, plane->x, plane->y);
    if (u->spotted == 0) {
      // A spotted unit displaces an unseen one at whatever distance. With an unseen unit at 4, a
      // spotted one at 9 takes over and best becomes 9; an unseen one at 2 is then ignored, while
      // a spotted one at 7 wins.
      if (spotted != nullptr || (unseen != nullptr && d >= best)) return;
      unseen = u;
    } else {
      if (spotted != nullptr && d >= best) return;
      spotted = u;
    }
    best = d;
  });
  if (spotted != nullptr) {
    AiMoveToward(plane, spotted->x, spotted->y);
    return;
  }
  if (unseen == nullptr) return;
  // The aim is scattered around the unseen unit. From x 10 a roll of 3 gives 13, less 2 is 11;
  // from x 0 a roll of 1 gives 1, which is too small for the step back and stays.
  i32 x = unseen->x + RollDice(1, kPatrolSpread);
  if (x > kPatrolBack) x = std::max(x - kPatrolBack, kPatrolBack);
  x = std::min(x, i32{gMap.width} - kPatrolEdgeX);
  i32 y = unseen->y + RollDice(1, kPatrolSpread);
  if (y > kPatrolBack) y = std::max(y - kPatrolBack, kPatrolBack);
  y = std::min(y, i32{gMap.height} - kPatrolEdgeY);
  // On a very small map the upper limits can fall below zero, so the values are raised to 0 before
  // the cast.
  AiMoveToward(plane, static_cast<u16>(std::max(x, 0)), static_cast<u16>(std::max(y, 0)));
}

// The attacks before and after the withdrawal and after the mission each require that the ship has
// not attacked yet. State is tested between the steps because any of them may finish the ship or
// the game.
void AiOrderNavalUnit(UnitRec* ship) {
  if (ship == nullptr || !StillThereYN(ship)) return;
  const bool carrier = AiCurClass(ship) == kClassCarrier;
  // A carrier keeps out of fights altogether.
  if (ship->attacked == 0 && !carrier) AiAttack(ship, 0, kAiNoSpareFuel);
  if (!StillThereYN(ship)) return;
  // A carrier withdraws on the mere presence of neighbouring enemies, even when it needs no refit.
  if (AiNeedsRefitYN(ship) || (carrier && CountUnitsAround(ship, true, false) != 0)) AiWithdrawToRefit(ship);
  if (!StillThereYN(ship)) return;
  if (ship->attacked == 0 && !carrier) AiAttack(ship, 0, kAiNoSpareFuel);
  if (StillAbleYN(ship)) AiNavalMission(ship);
  if (StillThereYN(ship) && IsUnitOnMapYN(ship) && !AiIsPinnedYN(ship) && ship->attacked == 0 && !carrier) {
    AiAttack(ship, 0, kAiNoSpareFuel);
  }
}

// The order of the steps is their priority, and a step that pins the ship shuts out the rest. A
// carrier with nothing to avoid goes on to the hunts and the bombardment like other ships.
void AiNavalMission(UnitRec* ship) {
  if (AiCurClass(ship) == kClassCarrier) {
    if (FreeToMoveYN(ship)) AiCarrierAvoidSubs(ship);
    if (FreeToMoveYN(ship)) AiCarrierStandOff(ship);
  }
  if (FreeToMoveYN(ship) && (IsOwnShipSpecialYN(ship, kSpecialEscort) || AiCurClass(ship) == kClassEscort)) {
    AiEscortCarrier(ship);
  }
  if (FreeToMoveYN(ship)) AiNavalHunt(ship, true);
  if (FreeToMoveYN(ship)) AiNavalBombard(ship);
  // Differs from the first hunt only under fog of war: it also accepts ships that have not been
  // spotted.
  if (FreeToMoveYN(ship)) AiNavalHunt(ship, false);
}

// Searches a box rather than a circle, and stops at the first hit. Submarines not yet spotted do
// not count, so true means none is known there.
bool AiNoEnemySubNearYN(u16 x, u16 y, u8 owner) {
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  AiRangeBox(x, y, kAiSubSearchRadius, &lo, &hi);
  bool none = true;
  ForEachInOpenBox(lo, hi, [&](i32 bx, i32 by) {
    const UnitRec* u = gHexUnits[bx][by].ground;
    if (u != nullptr && u->owner != owner && u->spotted != 0 && IsUnitOnMapYN(u) && AiCurClass(u) == kClassSubmarine) {
      none = false;
    }
    return none;
  });
  return none;
}

// Settles for the first hex of the box that is reachable, has no enemies around it and no known
// submarine near. It does not look for the best one; if no hex passes, the carrier is left for the
// next step.
void AiCarrierAvoidSubs(UnitRec* carrier) {
  if (AiNoEnemySubNearYN(carrier->x, carrier->y, carrier->owner)) return;
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  AiRangeBox(carrier->x, carrier->y, AiOtherModeMovePoints(carrier), &lo, &hi);
  ForEachInOpenBox(lo, hi, [&](i32 x, i32 y) {
    const u16 ux = static_cast<u16>(x);
    const u16 uy = static_cast<u16>(y);
    if (!ReachableYN(x, y) || AiCountEnemiesAround(ux, uy, kAiCountBoth) != 0) return true;
    if (!AiNoEnemySubNearYN(ux, uy, carrier->owner)) return true;
    MoveAndPin(carrier, ux, uy);
    return false;
  });
}

// Even directions keep half the box, narrowed by r / 2 at both sides; odd ones keep a quarter. If
// the full box runs from (12,12) to (28,28) around (20,20) with r 8, dir 0 leaves x 16 to 24 and y
// 12 to 20. Near a map edge the narrowing may leave an empty box, which the scan passes over.
void AiStandOffBox(i32 x, i32 y, i32 r, u8 dir, AiBoxCornerRec* lo, AiBoxCornerRec* hi) {
  AiRangeBox(x, y, r, lo, hi);
  const i32 h = r / 2;
  const auto narrowX = [&] { lo->x += h; hi->x -= h; };
  const auto narrowY = [&] { lo->y += h; hi->y -= h; };
  switch (dir) {
    case 0: narrowX(); hi->y = y; break;
    case 1: lo->x = x; hi->y = y; break;
    case 2: lo->x = x; narrowY(); break;
    case 3: lo->x = x; lo->y = y; break;
    case 4: narrowX(); lo->y = y; break;
    case 5: hi->x = x; lo->y = y; break;
    case 6: hi->x = x; narrowY(); break;
    default: hi->x = x; hi->y = y; break;
  }
}

void AiCarrierStandOff(UnitRec* carrier) {
  const UnitRec* enemy = nullptr;
  // One more than the range, so that a ship at exactly 20 hexes passes the strict comparison
  // below.
  i32 nearest = kAiStandOffRange + 1;
  ForEachOtherUnit([&](const UnitRec* u) {
    if (!IsUnitOnMapYN(u) || !IsShipYN(u) || u->spotted == 0) return;
    const i32 d = Distance(u->x, u->y, carrier->x, carrier->y);
    if (d >= nearest) return;
    nearest = d;
    enemy = u;
  });
  if (enemy == nullptr) return;
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  // Taken from the enemy towards the carrier, so the box lies on the carrier's far side from that
  // enemy.
  const u8 dir = GetHexDirection(enemy->x, enemy->y, carrier->x, carrier->y);
  AiStandOffBox(carrier->x, carrier->y, AiOtherModeMovePoints(carrier), dir, &lo, &hi);
  i32 best = 0;
  i32 bx = -1;
  i32 by = -1;
  ForEachInOpenBox(lo, hi, [&](i32 x, i32 y) {
    if (!ReachableYN(x, y) || AiCountEnemiesAround(static_cast<u16>(x), static_cast<u16>(y), kAiCountBoth) != 0) return true;
    const i32 d = Distance(x, y, enemy->x, enemy->y);
    // Equal distances replace the earlier choice, so the last hex scanned wins a tie.
    if (d > 0 && d >= best) {
      best = d;
      bx = x;
      by = y;
    }
    return true;
  });
  if (bx >= 0) MoveAndPin(carrier, static_cast<u16>(bx), static_cast<u16>(by));
}

void AiEscortCarrier(UnitRec* ship) {
  // The ship stops beside the carrier, not on it, so a carrier one hex beyond its movement can
  // still be joined: 5 move points allow a distance of 6.
  const i32 reach = i32{AiOtherModeMovePoints(ship)} + 1;
  const bool firstNeighbour = IsOwnShipSpecialYN(ship, kSpecialEscort);
  i32 candDist = -1;
  u16 cx = 0;
  u16 cy = 0;
  ForEachOwnUnitInRanges([&](const UnitRec* c) {
    if (!IsOwnYN(c, kClassCarrier)) return;
    const i32 d = Distance(c->x, c->y, ship->x, ship->y);
    if (d > reach || (candDist >= 0 && candDist <= d)) return;
    u32 escorts = 0;
    bool noted = false;
    u16 nx0 = 0;
    u16 ny0 = 0;
    for (u8 dir : kAiNeighbourDirs) {
      u16 nx = 0;
      u16 ny = 0;
      if (!AiNeighbourHex(dir, c->x, c->y, &nx, &ny)) continue;
      if (!ReachableYN(nx, ny)) {
        // An occupied hex shows up as unreachable, so escorts already in place are counted here.
        // Two of them are enough, and the carrier is then skipped.
        if (IsOwnEscortAt(nx, ny)) ++escorts;
      } else if (!noted || !firstNeighbour) {
        // A ship with the escort special keeps the first reachable neighbour, while others
        // overwrite it and end with the last.
        noted = true;
        nx0 = nx;
        ny0 = ny;
      }
    }
    if (escorts >= kMaxEscorts || !noted) return;
    candDist = d;
    cx = nx0;
    cy = ny0;
  });
  if (candDist >= 0) MoveAndPin(ship, cx, cy);
}

void AiNavalHunt(UnitRec* ship, bool spottedOnly) {
  // Without fog of war the spotted flag is disregarded, so both kinds of hunt choose alike.
  const bool onlySeen = spottedOnly && gFogOfWarOn != 0;
  const UnitRec* goal = nullptr;
  i32 nearest = kFar;
  ForEachOtherUnit([&](const UnitRec* u) {
    if (!IsUnitOnMapYN(u) || !IsShipYN(u) || AiCurClass(u) == kClassSubmarine) return;
    if (onlySeen && u->spotted == 0) return;
    const i32 d = Distance(u->x, u->y, ship->x, ship->y);
    if (d >= nearest) return;
    nearest = d;
    goal = u;
  });
  if (goal != nullptr) AiMoveToward(ship, goal->x, goal->y);
}

u8 AiBombardReach(const UnitRec* ship) {
  const EquipRec* e = GetCurEquip(ship);
  if (e == nullptr) return 0;
  if (gMap.islandRangeModifier == 0) return e->range;
  // Multiplied at full width and then capped: range 50 times 6 is 300 and gives 255, where a plain
  // cast to 8 bits would leave 44.
  return static_cast<u8>(std::min<u32>(u32{e->range} * gMap.islandRangeModifier, kReachMax));
}

// Picks the nearest goal within gun reach of the sea. Objectives of other active players come
// first, and their spotted units are considered only when no objective qualifies.
void AiNavalBombard(UnitRec* ship) {
  const EquipRec* e = GetCurEquip(ship);
  if (e == nullptr) return;
  const u8 layer = e->moveMode == kMoveModeDeep ? 0 : 1;
  const u8 reach = AiBombardReach(ship);
  i32 nearest = kFar;
  i32 gx = -1;
  i32 gy = -1;
  const auto consider = [&](u16 x, u16 y) {
    if (!QualifiesForBombardYN(x, y, layer, reach)) return;
    const i32 d = Distance(x, y, ship->x, ship->y);
    if (d >= nearest) return;
    nearest = d;
    gx = x;
    gy = y;
  };
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (!IsActiveOtherYN(q)) continue;
    for (u32 i = 0; i < gAiObjectiveCount[q]; ++i) consider(gAiObjectives[i][q].x, gAiObjectives[i][q].y);
  }
  if (gx < 0) {
    for (u32 q = 0; q < kPlayerCount; ++q) {
      if (!IsActiveOtherYN(q)) continue;
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        const UnitRec* u = &gUnits[slot][q];
        if (IsUnitOnMapYN(u) && u->spotted != 0) consider(u->x, u->y);
      }
    }
  }
  if (gx >= 0) AiMoveToward(ship, static_cast<u16>(gx), static_cast<u16>(gy));
}
