/*
 * Chooses the objectives that need holding and moves the current player's units onto enemy ones.
 * AiPinSupport pins garrisons together with their support, and AiConquer goes through the active
 * opponents' objectives, offering each to one unit kind after another through AiSendUnitToHex,
 * which pins the unit that arrives. The objective, continent and pin tables must be filled for the
 * current player beforehand, and a pin set here keeps its unit from being sent elsewhere later in
 * the turn.
 */
#include "ai/aiconquer.h"

#include "ai/ai.h"
#include "ai/aimoves.h"
#include "ai/aiorders.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/unitrules.h"

namespace {

constexpr u8 kStanceCautious = 1;       // the stance that fights only where the enemy is
constexpr u8 kCautiousThreshold = 5;
constexpr u8 kOtherThreshold = 10;
constexpr u8 kCautiousRefitLoss = 2;
constexpr u8 kOtherRefitLoss = 4;
constexpr u8 kClassArtillery = 4;
constexpr u8 kClassAirDefenceUnit = 6;

u8 Stance() { return gCurrentPlayer < kPlayerCount ? gPlayers[gCurrentPlayer].stance : 0; }

bool KindTakesClassYN(u8 kind, u8 ownClass) {
  switch (kind) {
    case kAiKindFootOnly: return ownClass == 0;
    case kAiKindFoot: return ownClass == 0 || ownClass == 3;
    case kAiKindArmour: return ownClass == 1 || ownClass == 2;
    case kAiKindOther: return ownClass >= kClassArtillery && ownClass != 0xFF;
    default: return false;
  }
}

// The distance test comes before any move range is computed: a unit with 5 move points is dropped
// for a hex 6 away.
bool IsSendCandidateYN(UnitRec* u, u16 x, u16 y, u8 kind) {
  if (!IsUnitOnMapYN(u) || u->done != 0 || AiIsPinnedYN(u)) return false;
  const u8 points = GetUnitMovePoints(u);
  if (points == 0 || AiNeedsRefitYN(u) || IsPlaneYN(u) || IsShipYN(u)) return false;
  if (!KindTakesClassYN(kind, AiOwnClass(u))) return false;
  return points >= GetHexDistance(static_cast<i16>(u->x), static_cast<i16>(u->y), static_cast<i16>(x), static_cast<i16>(y));
}

// The current player's unit in play on (x, y)'s ground layer, or null.
UnitRec* OwnGroundUnit(u16 x, u16 y) {
  if (x >= kMaxMapSize || y >= kMaxMapSize) return nullptr;
  UnitRec* u = gHexUnits[x][y].ground;
  return u != nullptr && u->owner == gCurrentPlayer && IsUnitInPlayYN(u) ? u : nullptr;
}

// The pins keep AiSendUnitToHex from drawing the cover away; an embarked neighbour stays free.
// AiPin ignores null, so an empty centre needs no test.
void PinSupportAround(const AiObjectiveRec& o) {
  AiPin(OwnGroundUnit(o.x, o.y));
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (!AiNeighbourHex(dir, o.x, o.y, &nx, &ny)) continue;
    const UnitRec* u = OwnGroundUnit(nx, ny);
    if (u == nullptr || u->mode == kModeEmbarked) continue;
    const u8 c = AiOwnClass(u);
    if (c == kClassArtillery || c == kClassAirDefenceUnit) AiPin(u);
  }
}

// Whether some unit of the kinds the hex calls for could relieve the own unit standing on it;
// the unit is out of the unit map meanwhile, so the others see the hex free.
bool CouldRelieveYN(u16 x, u16 y) {
  gHexUnits[x][y].ground = nullptr;
  bool could = AiSendUnitToHex(x, y, kAiKindFootOnly, false);
  // On a bombed hex only class 0 counts as relief, so the wider kinds are not asked.
  if (!could && GetHex(x, y)->bombed == 0) {
    could = AiSendUnitToHex(x, y, kAiKindFoot, false) || AiSendUnitToHex(x, y, kAiKindArmour, false);
  }
  // Puts the lifted unit back into its cell. This has to run on both outcomes, or the unit would
  // stay missing from the map.
  RebuildUnitMap();
  return could;
}

void ConquerObjective(u32 p, const AiObjectiveRec& o) {
  if (AiContinentAt(o.x, o.y) >= kAiContinentCount || gAiContinentUnits[AiContinentAt(o.x, o.y)][p] == 0) return;
  if (o.x >= kMaxMapSize || o.y >= kMaxMapSize) return;
  UnitRec* there = gHexUnits[o.x][o.y].ground;
  if (there != nullptr && there->owner != p) return;
  if (there != nullptr) {
    // An own unit that moved in earlier this turn moves on when another could hold the hex.
    AiComputeMoveRange(there);
    // gMoveRangeFound has to be read before CouldRelieveYN, whose probes compute the move range of
    // other units.
    if (gMoveRangeFound != 0 && CouldRelieveYN(o.x, o.y)) AiOrderUnit(there, 1);
    if (gHexUnits[o.x][o.y].ground != nullptr) return;
  }
  // The order of the kinds is the preference: class 0 gets the hex if one can reach it, classes 4
  // and up only when the other kinds fail.
  for (u8 k = 0; k < kAiKindCount && gGameOver == 0; ++k) {
    if (AiSendUnitToHex(o.x, o.y, k, true)) return;
  }
}

}  // namespace

bool AiIsObjectiveContestedYN(u16 x, u16 y) {
  if (Stance() != kStanceCautious) return true;
  const u8 continent = AiContinentAt(x, y);
  // For a cautious player a hex on no continent is never contested, whoever stands near it.
  if (continent == 0) return false;
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (q == gCurrentPlayer) continue;
    const u8 state = gPlayers[q].state;
    if ((state == kPlayerActive || state == kPlayerDormant) && gAiContinentUnits[continent][q] != 0) return true;
  }
  return false;
}

bool AiObjectiveNeedsUnitYN(const AiObjectiveRec* objective, u8 kind, u8* threshold) {
  if (objective == nullptr || !AiIsObjectiveContestedYN(objective->x, objective->y)) return false;
  const u8 limit = Stance() == kStanceCautious ? kCautiousThreshold : kOtherThreshold;
  if (threshold != nullptr) *threshold = limit;
  if (kind == kAiKindFoot) return objective->isVictory != 0;
  if (kind == kAiKindFootOnly) return objective->isVictory == 0 && objective->nearestEnemyLand <= limit;
  return false;
}

bool AiNeedsRefitYN(const UnitRec* unit) {
  if (unit == nullptr || IsRepairableShipYN(unit)) return false;
  const EquipRec* equip = GetCurEquip(unit);
  // With a full strength of 10, a unit at 8 misses 2 and needs a refit under the cautious stance,
  // while other stances wait until it is down to 6. Without equipment the maximum counts as 0 and
  // the answer is no.
  const i32 missing = (equip != nullptr ? equip->maxStrength : 0) - static_cast<i32>(unit->strength);
  return missing >= (Stance() == kStanceCautious ? kCautiousRefitLoss : kOtherRefitLoss);
}

bool AiSendUnitToHex(u16 x, u16 y, u8 kind, bool move) {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount || x >= kMaxMapSize || y >= kMaxMapSize) return false;
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
      if (gGameOver != 0) return false;
      UnitRec* u = &gUnits[slot][p];
      if (!IsSendCandidateYN(u, x, y, kind)) continue;
      AiComputeMoveRange(u);
      u8 layer = 0;
      if (GetReachAt(x, y, &layer) == kUnreachable || (kind == kAiKindFootOnly && layer != 0)) continue;
      if (!move) return true;
      AiMoveUnit(u, x, y);
      // The move may end elsewhere, so success is read from the unit map. If the ground cell is
      // still empty, the next slot gets its try.
      UnitRec* holder = gHexUnits[x][y].ground;
      if (holder != nullptr) {
        AiPin(holder);
        return true;
      }
    }
  }
  return false;
}

void AiPinSupport() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  for (u32 i = 0; i < gAiObjectiveCount[p]; ++i) {
    const AiObjectiveRec& o = gAiObjectives[i][p];
    u8 threshold = 0;
    // isVictory doubles as the kind: 0 is kAiKindFootOnly and 1 is kAiKindFoot, which selects the
    // matching rule.
    if (AiObjectiveNeedsUnitYN(&o, o.isVictory, &threshold)) PinSupportAround(o);
  }
}

void AiConquer() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  for (u32 q = 0; q < kPlayerCount && gGameOver == 0; ++q) {
    // Neutral hexes are kept in player 2's list, so they become targets only while that player is
    // active and is not the one moving.
    if (q == p || gPlayers[q].state != kPlayerActive) continue;
    for (u32 i = 0; i < gAiObjectiveCount[q] && gGameOver == 0; ++i) ConquerObjective(p, gAiObjectives[i][q]);
  }
}
