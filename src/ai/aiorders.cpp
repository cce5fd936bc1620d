/*
 * Gives the computer player's units their orders for the turn. AiOrderAllUnits runs a series of
 * passes over the unit slots; in each pass the classes marked in kPassTable go to AiOrderUnit,
 * which computes the move range and hands the unit to the routine for embarked, air, naval or land
 * units. Land units attack, refit, take empty objectives and advance on the target from the focus
 * list, and embarked ones look for a landing. A fight or move can destroy the unit, finish its
 * turn or end the game, so its state is tested again between steps.
 */
#include "ai/aiorders.h"

#include <algorithm>

#include "ai/ai.h"
#include "ai/aiairnaval.h"
#include "ai/aiconquer.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "ai/aimoves.h"
#include "ai/aitargets.h"
#include "engine/pump.h"
#include "screens/entrench.h"
#include "sound/music.h"
#include "world/combat.h"
#include "world/events.h"
#include "world/map.h"
#include "world/map_state.h"
#include "world/movement.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr u8 kAllPasses = 0x3F;
constexpr u8 Pass(u8 n) { return static_cast<u8>(1U << n); }

// Passes each class is ordered in, as a bit per pass.
constexpr u8 kPassTable[kClassCount] = {
    Pass(4) | Pass(5),                                  // 0
    Pass(4) | Pass(5),                                  // 1
    kAllPasses,                                         // 2
    Pass(4) | Pass(5),                                  // 3
    Pass(3),                                            // 4
    Pass(1) | Pass(2) | Pass(3) | Pass(4) | Pass(5),    // 5
    Pass(1) | Pass(2) | Pass(3) | Pass(4) | Pass(5),    // 6
    Pass(3) | Pass(4) | Pass(5),                        // 7
    Pass(4) | Pass(5),                                  // 8
    Pass(4) | Pass(5),                                  // 9
    Pass(3),                                            // 10
    Pass(1),                                            // 11
    Pass(3),                                            // 12
    kAllPasses,                                         // 13
    Pass(3),                                            // 14
    Pass(2),                                            // 15
    Pass(3),                                            // 16
    Pass(3),                                            // 17
    Pass(5),                                            // 18
    Pass(5),                                            // 19
};

constexpr u8 kLastPass = 5;
constexpr u8 kStanceLeave = 1;       // leaves a continent the enemy has left
constexpr u8 kTerrainRiver = 24;
constexpr i32 kNearTarget = 4;       // closer than this a unit looks for cover
constexpr i32 kCoverBase = 8;
constexpr i32 kRiverPenalty = 4;
constexpr i32 kClosePenalty = 3;
constexpr u8 kLandingLooks = 6;      // landing entries looked at
constexpr u8 kCounterMax = 255;
constexpr i32 kFar = 0x7FFFFFFF;

// How the player stands on a continent: no active opponent has units there, the player is not
// clearly ahead, or it has more than twice their number.
enum class Hold : u8 { kNeither, kWeak, kStrong };

i32 Distance(i32 x1, i32 y1, i32 x2, i32 y2) {
  return GetHexDistance(static_cast<i16>(x1), static_cast<i16>(y1), static_cast<i16>(x2), static_cast<i16>(y2));
}

// Enough for an attack, which needs no move range. StillAbleYN adds that the last range
// computation found somewhere to go.
bool StillThereYN(const UnitRec* u) { return gGameOver == 0 && u->done == 0 && IsUnitInPlayYN(u); }
bool StillAbleYN(const UnitRec* u) { return StillThereYN(u) && gMoveRangeFound != 0; }

bool ReachableYN(u16 x, u16 y) {
  u8 layer = 0;
  return GetReachAt(x, y, &layer) != kUnreachable;
}

bool IsActiveOtherYN(u32 q) { return q != gCurrentPlayer && gPlayers[q].state == kPlayerActive; }

bool IsOwnHexYN(const UnitRec* u, u16 x, u16 y) { return u->x == x && u->y == y; }

void MoveIfElsewhere(UnitRec* unit, u16 x, u16 y) {
  if (x != kAiNoHex && !IsOwnHexYN(unit, x, y)) AiMoveUnit(unit, x, y);
}

void AdvanceToward(UnitRec* unit, u16 tx, u16 ty) {
  u16 x = kAiNoHex;
  u16 y = 0;
  AiAdvanceHex(tx, ty, unit, &x, &y);
  MoveIfElsewhere(unit, x, y);
}

void OrderForSlots(u8 pass) {
  const u32 p = gCurrentPlayer;
  for (i32 group = 0; group < 2 && gGameOver == 0; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount && gGameOver == 0; ++slot) {
      UnitRec* u = &gUnits[slot][p];
      if (!IsUnitInPlayYN(u) || u->done != 0) continue;
      const u8 cls = AiPassClass(u);
      if (!AiPassOrdersClassYN(pass, cls)) continue;
      AiOrderUnit(u, 0);
      // The repeat needs no test of its own: AiOrderUnit returns at once if the first order
      // finished or destroyed the unit.
      if (pass == kAiDoublePass && (cls == kClassAntiAir || cls == kClassAirDefence)) AiOrderUnit(u, 0);
    }
    UpdateMusic();
  }
}

bool LeavesContinentYN(const UnitRec* unit) {
  const u8 c = AiContinentAt(unit->x, unit->y);
  for (u32 q = 0; q < kPlayerCount; ++q) {
    // One active opponent without units on this continent is enough, even if another still has
    // some.
    if (IsActiveOtherYN(q) && gAiContinentUnits[c][q] == 0) return true;
  }
  return false;
}

void EmbarkAndSail(UnitRec* unit, u16 tx, u16 ty) {
  // The transport and the mode must be set before the move points are reset, as these depend on
  // both. The range is then computed again because the old grid holds land movement, and
  // AiMoveToward picks its hex from the grid.
  unit->embarkEquip = gScenario.seaTransportEquip[gCurrentPlayer];
  unit->mode = kModeEmbarked;
  RecordUpdateUnit(unit->slot, unit->owner);
  ResetUnitMovePoints(unit);
  AiComputeMoveRange(unit);
  AiMoveToward(unit, tx, ty);
}

i32 CoverScore(const UnitRec* unit, u16 x, u16 y, i32 cover, u16 tx, u16 ty) {
  // Higher is better. Cover 3 at distance 2 from the target gives 3 - 2 + 8 = 9; the same on a
  // river gives 5, and in close terrain 6 unless the unit is infantry. The two penalties exclude
  // each other.
  i32 score = cover - Distance(x, y, tx, ty) + kCoverBase;
  const u8 terrain = GetHexTerrain(x, y);
  if (terrain == kTerrainRiver) {
    score -= kRiverPenalty;
  } else if (terrain < kTerrainCount && gCloseTerrain[terrain] != 0 && AiOwnClass(unit) != kClassInfantry) {
    score -= kClosePenalty;
  }
  return score;
}

Hold ClassifyContinent(u32 c) {
  u32 enemies = 0;
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (IsActiveOtherYN(q)) enemies += gAiContinentUnits[c][q];
  }
  if (enemies == 0) return Hold::kNeither;
  // Against 2 enemy units, 5 of its own make the continent strong (5 > 4), while 4 still leave it
  // weak.
  return gAiContinentUnits[c][gCurrentPlayer] > 2 * enemies ? Hold::kStrong : Hold::kWeak;
}

// The landing entry to take: the first on a weak continent, else the first on a strong one.
i32 PickLanding(const Hold* holds) {
  i32 strong = -1;
  for (u8 i = 0; i < kLandingLooks; ++i) {
    const HexPosRec& h = gLandingHexes[i];
    if (h.x == kNoHexEntry) continue;
    const Hold hold = holds[AiContinentAt(h.x, h.y)];
    // Weak continents come first because reinforcements count for more there. Continents without
    // an enemy are never landed on.
    if (hold == Hold::kWeak) return i;
    if (hold == Hold::kStrong && strong < 0) strong = i;
  }
  return strong;
}

}  // namespace

bool AiPassOrdersClassYN(u8 pass, u8 cls) {
  return pass < kAiOrderPasses && cls < kClassCount && (kPassTable[cls] & Pass(pass)) != 0;
}

// A mounted unit is ordered by what it is and not by its transport, so mounting does not move it
// to another pass.
u8 AiPassClass(const UnitRec* unit) { return unit->mode == kModeMounted ? AiOwnClass(unit) : AiCurClass(unit); }

void AiOrderAllUnits() {
  if (gCurrentPlayer >= kPlayerCount) return;
  for (u8 pass = 0; pass < kAiOrderPasses && gGameOver == 0; ++pass) {
    // Set before the units are ordered, since AiOrderLandUnit reads it to hold artillery back.
    gAiOrderPass = pass;
    OrderForSlots(pass);
    UpdateMusic();
  }
}

void AiOrderUnit(UnitRec* unit, u8 flag) {
  if (unit == nullptr || !IsUnitInPlayYN(unit) || unit->done != 0) return;
  // The routines below and their hex searches read the grid of the last range computation, so it
  // has to be this unit's.
  AiComputeMoveRange(unit);
  // Tested first, so that a unit at sea gets its own routine whatever the class tests would say of
  // it.
  if (unit->mode == kModeEmbarked) {
    AiOrderEmbarkedUnit(unit, flag);
  } else if (IsPlaneYN(unit)) {
    AiOrderAirUnit(unit);
  } else if (IsShipYN(unit)) {
    AiOrderNavalUnit(unit);
  } else {
    AiOrderLandUnit(unit, flag);
  }
}

void AiOrderLandUnit(UnitRec* unit, u8 flag) {
  // A unit standing on a contested objective fights before it thinks of anything else, refitting
  // included.
  if (unit->attacked == 0 && AiIsObjectiveContestedYN(unit->x, unit->y)) AiAttack(unit, flag, kAiNoSpareFuel);
  if (!StillAbleYN(unit)) return;
  // In the passes before the last, artillery does no more than this first attack; refitting and
  // moving wait for the last pass.
  if (AiOwnClass(unit) == kClassArtillery && gAiOrderPass != kLastPass) return;
  // A withdrawal that moves the unit pins it. AiGrabEmptyObjective and the closing advance then
  // leave it alone, but it may still attack from its new hex.
  if (AiNeedsRefitYN(unit)) AiWithdrawToRefit(unit);
  if (StillAbleYN(unit)) AiGrabEmptyObjective(unit);
  if (!StillAbleYN(unit)) return;
  if (flag != 0) {
    AiAdvance(unit);
  } else if (unit->moved == 0 && unit->attacked == 0) {
    // Supply is for units that have neither moved nor attacked. Replacements are considered only
    // if fuel or ammunition is lacking as well, and they take precedence over plain resupply.
    u8 fuel = 0;
    u8 ammo = 0;
    u32 experience = 0;
    u32 cost = 0;
    if (ComputeResupply(unit, &fuel, &ammo) && (fuel != 0 || ammo != 0)) {
      if (ComputeReplacements(unit, &experience, &cost, false) != 0) {
        ApplyReplacements(unit, false);
      } else {
        ResupplyUnit(unit);
      }
    }
  }
  if (!StillThereYN(unit)) return;
  // Attack comes before the advance, and the attempt is repeated from the new hex if no attack was
  // made here.
  if (unit->attacked == 0) AiAttack(unit, 0, kAiNoSpareFuel);
  if (!StillAbleYN(unit) || AiIsPinnedYN(unit)) return;
  AiAdvance(unit);
  if (StillThereYN(unit) && unit->attacked == 0) AiAttack(unit, 0, kAiNoSpareFuel);
}

void AiGrabEmptyObjective(UnitRec* unit) {
  if (AiIsPinnedYN(unit)) return;
  // Any other active player's objective will do: an empty one costs nothing to take.
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (!IsActiveOtherYN(q)) continue;
    for (u32 i = 0; i < gAiObjectiveCount[q]; ++i) {
      const AiObjectiveRec& o = gAiObjectives[i][q];
      // The bounds are tested first because the coordinates index gHexUnits directly.
      if (o.x >= kMaxMapSize || o.y >= kMaxMapSize || gHexUnits[o.x][o.y].ground != nullptr) continue;
      if (!ReachableYN(o.x, o.y) || AiIsHexExposedYN(o.x, o.y)) continue;
      // Takes the first objective that fits, not the nearest, and stops, since the move makes the
      // current range out of date.
      AiMoveUnit(unit, o.x, o.y);
      return;
    }
  }
}

void AiAdvance(UnitRec* unit) {
  u16 tx = kAiNoFocus;
  u16 ty = 0;
  AiPickFocusTarget(unit, &tx, &ty);
  if (tx == kAiNoFocus) return;
  // In this stance a unit tries to leave by sea. In a port it embarks and sails for the target;
  // elsewhere it heads for one of its own objectives on the same continent and embarks in a later
  // order if that brings it to a port.
  if (gPlayers[gCurrentPlayer].stance == kStanceLeave && LeavesContinentYN(unit) &&
      CanSetTransportModeYN(unit, kModeEmbarked)) {
    const u8 terrain = GetHexTerrain(unit->x, unit->y);
    if (terrain == kTerrainPort || terrain == kTerrainPort2) {
      EmbarkAndSail(unit, tx, ty);
      return;
    }
    u16 x = kAiNoHex;
    u16 y = 0;
    AiHeadForOwnObjective(unit, &x, &y);
    MoveIfElsewhere(unit, x, y);
    return;
  }
  if (Distance(unit->x, unit->y, tx, ty) < kNearTarget) {
    u16 x = kAiNoHex;
    u16 y = 0;
    // A false result means the present hex already offers the best cover, so the unit stays and
    // keeps its entrenchment.
    if (!AiBestDefensiveHex(tx, ty, unit, &x, &y)) return;
    // With no cover found, or only on the hex it occupies, the unit presses on toward the target.
    if (x == kAiNoHex || IsOwnHexYN(unit, x, y)) {
      AdvanceToward(unit, tx, ty);
    } else {
      AiMoveUnit(unit, x, y);
    }
    return;
  }
  AdvanceToward(unit, tx, ty);
}

void AiHeadForOwnObjective(UnitRec* unit, u16* x, u16* y) {
  *x = kAiNoHex;
  const u32 p = gCurrentPlayer;
  const u8 continent = AiContinentAt(unit->x, unit->y);
  const AiObjectiveRec* nearest = nullptr;
  i32 best = kFar;
  for (u32 i = 0; i < gAiObjectiveCount[p]; ++i) {
    const AiObjectiveRec& o = gAiObjectives[i][p];
    if (AiContinentAt(o.x, o.y) != continent) continue;
    // The first own objective within reach is taken at once, even if another lies nearer. The
    // distance only matters when none can be reached this turn.
    if (ReachableYN(o.x, o.y)) {
      *x = o.x;
      *y = o.y;
      return;
    }
    const i32 d = Distance(o.x, o.y, unit->x, unit->y);
    if (d < best) {
      best = d;
      nearest = &o;
    }
  }
  if (nearest == nullptr) return;
  AiApproachHex(nearest->x, nearest->y, unit, x, y);
  // If the unit cannot get closer directly, the advance search looks for a way around.
  if (*x == kAiNoHex || IsOwnHexYN(unit, *x, *y)) AiAdvanceHex(nearest->x, nearest->y, unit, x, y);
}

bool AiBestDefensiveHex(u16 tx, u16 ty, UnitRec* unit, u16* x, u16* y) {
  *x = kAiNoHex;
  i32 best = 0;
  // The present hex sets the score to beat, using the entrenchment the unit has built up; other
  // hexes count only what their terrain gives. Moving therefore has to be worth the loss of dug-in
  // cover, and an equal score is not enough.
  if (Distance(unit->x, unit->y, tx, ty) < kNearTarget) best = CoverScore(unit, unit->x, unit->y, unit->entrench, tx, ty);
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  // The radius may be that of the other transport state, so the box can be wider than the present
  // move points; ReachableYN drops what the unit cannot reach.
  AiRangeBox(unit->x, unit->y, AiOtherModeMovePoints(unit), &lo, &hi);
  for (i32 bx = lo.x; bx <= hi.x; ++bx) {
    for (i32 by = lo.y; by <= hi.y; ++by) {
      const u16 hx = static_cast<u16>(bx);
      const u16 hy = static_cast<u16>(by);
      if (!ReachableYN(hx, hy) || Distance(hx, hy, tx, ty) >= kNearTarget || AiIsHexExposedYN(hx, hy)) continue;
      const u8 terrain = GetHexTerrain(hx, hy);
      const i32 cover = terrain < kTerrainCount ? gTerrainEntrenchment[terrain] : 0;
      const i32 score = CoverScore(unit, hx, hy, cover, tx, ty);
      if (score <= best) continue;
      best = score;
      *x = hx;
      *y = hy;
    }
  }
  // With cover of 0 or more a hex within 3 of the target scores at least 0 - 3 + 8 - 4 = 1. A best
  // of 0 thus means that neither the unit's own hex nor another qualified, and the caller gets
  // true with x still kAiNoHex.
  return best == 0 || *x != kAiNoHex;
}

void AiOrderEmbarkedUnit(UnitRec* unit, u8 flag) {
  (void)flag;
  if (!StillThereYN(unit)) return;
  Hold holds[kAiContinentCount] = {};
  bool any = false;
  // Index 0 is left out and stays kNeither, so PickLanding never chooses an entry there.
  for (u32 c = 1; c < kAiContinentCount; ++c) {
    holds[c] = ClassifyContinent(c);
    any = any || holds[c] != Hold::kNeither;
  }
  // With no opponent on any of these continents there is nowhere worth landing, and the unit waits
  // where it is.
  if (!any) return;
  if (unit->moved == 0 && FindDebarkHexes(unit)) {
    const i32 at = PickLanding(holds);
    if (at >= 0) {
      const HexPosRec h = gLandingHexes[at];
      DebarkUnit(unit, h.x, h.y);
      u8* count = &gAiContinentUnits[AiContinentAt(h.x, h.y)][gCurrentPlayer];
      // Counting the landed unit at once lets the next transport judge the new balance: 4 against
      // 2 is weak, but after this landing 5 against 2 is strong and another weak continent is
      // preferred. The cap keeps the byte from wrapping to 0.
      if (*count < kCounterMax) ++*count;
      return;
    }
  }
  if (gMoveRangeFound == 0) return;
  u16 tx = kAiNoFocus;
  u16 ty = 0;
  // No landing was possible or wanted, so the transport sails toward its focus target.
  AiPickFocusTarget(unit, &tx, &ty);
  if (tx != kAiNoFocus) AiMoveToward(unit, tx, ty);
}
