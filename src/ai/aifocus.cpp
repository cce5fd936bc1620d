/*
 * Decides where the current computer player's units head and which class each of its unit slots is
 * planned for. AiChooseFocus scores the player's objectives, fills the places left over with its
 * valuable units, merges these candidates into gAiFocusList, which carries over from turn to turn,
 * and gives the entries in use a target. AiPickFocusTarget then reads that list for a single unit,
 * so it depends on AiChooseFocus having run for the same player. AiBuildArmyPlan works apart from
 * the focus list and turns the enemies' plane counts into gAiArmyPlan, while the slot functions
 * walk the player's core and auxiliary ranges. Tables are indexed [entry][player], with
 * gCurrentPlayer choosing the column.
 */
#include "ai/aifocus.h"

#include <algorithm>
#include <limits>

#include "ai/aicounts.h"
#include "world/availability.h"
#include "world/map.h"
#include "world/map_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

AiFocusRec gAiFocusCandidates[kAiFocusEntries][kPlayerCount];
u16 gAiFocusCount;

namespace {

constexpr u32 kRefPlayerStep = 256;
constexpr u8 kTerrainTown = 0;
constexpr u8 kTerrainAirfield2 = 34;
// For victory hexes, towns and airfields alike the base score halves once the player holds
// kFewHeld of the kind, so the first two are wanted most.
constexpr u16 kVictoryFew = 40;
constexpr u16 kVictoryMany = 20;
constexpr u16 kTownFew = 20;
constexpr u16 kTownMany = 10;
constexpr u16 kAirfieldFew = 30;
constexpr u16 kAirfieldMany = 15;
constexpr u8 kFewHeld = 2;
constexpr i32 kThreatShare = 4;     // a quarter of all enemy units near the objective
constexpr u16 kThreatBoost = 5;
constexpr u16 kThreatWeight = 2;
constexpr u8 kStanceHold = 0;
constexpr i16 kUnitSpacing = 6;     // unit candidates stand at least this far apart
constexpr u32 kMarkedSets = 16;     // the replaceable and new sets hold 16 entries
constexpr u16 kMissedOnce = 1;
constexpr u16 kUnitTargetWeight = 10;
constexpr u16 kNearest = 255;
constexpr u16 kStrongTarget = 4;    // a stance-0 player stays at the focus hex of such a target
constexpr u32 kFocusDivisor = 10;
constexpr u8 kLastCoreForAux = 81;
constexpr u8 kClassFortificationPlan = 7;  // planned afresh, like the ships
constexpr u8 kClassLastNavalPlan = 14;
constexpr u32 kClassCountPlan = 20;

constexpr u32 kAirDefenceSeq[] = {15, 5, 6};
constexpr u32 kBomberSeq[] = {16, 15, 16};
constexpr u32 kGroundSeq[] = {4, 0, 1, 2};

i16 Distance(u32 x1, u32 y1, u32 x2, u32 y2) {
  return GetHexDistance(static_cast<i16>(x1), static_cast<i16>(y1), static_cast<i16>(x2), static_cast<i16>(y2));
}

bool IsEmptyEntryYN(const AiFocusRec& e) { return e.unitRef == 0 && e.x == kAiNoFocus; }

bool IsActiveOtherYN(u32 q, u32 p) { return q != p && gPlayers[q].state == kPlayerActive; }

// Players 0 and 1 count as enemies whatever their hostile flags say. For other pairs one side's
// flag is enough, so the relation is symmetric.
bool AtWarYN(u32 p, u32 q) {
  if (p <= 1 && q <= 1) return true;
  return gPlayers[p].hostile[q] != 0 || gPlayers[q].hostile[p] != 0;
}

// The position after which a new entry is the lowest unless an earlier one scores strictly less.
u32 FindLowest(const AiFocusRec* list, u32 filled, u32 newest) {
  u32 low = newest;
  for (u32 j = 0; j < filled; ++j) {
    // Entries of one player lie kPlayerCount records apart in the table, hence the stride. On a
    // tie the newest entry stays the lowest and is the next to be pushed out.
    if (j != newest && list[j * kPlayerCount].score < list[low * kPlayerCount].score) low = j;
  }
  return low;
}

// Keeps the best gAiFocusCount objectives without sorting. While there is room each one is
// appended; after that a newcomer must beat the entry at low, whose place it takes. An equal score
// does not replace anything, so among equals the objective listed earlier survives.
void AddObjectiveCandidates(u32 p, u32* filled) {
  u32 low = 0;
  for (u32 i = 0; i < gAiObjectiveCount[p]; ++i) {
    const u16 s = AiScoreObjective(i);
    u32 at = *filled;
    if (*filled < gAiFocusCount) {
      ++*filled;
    } else if (*filled == 0 || s <= gAiFocusCandidates[low][p].score) {
      continue;
    } else {
      at = low;
    }
    gAiFocusCandidates[at][p] = AiFocusRec{gAiObjectives[i][p].x, gAiObjectives[i][p].y, 0, s, 0, 0, 0};
    low = FindLowest(&gAiFocusCandidates[0][p], *filled, at);
  }
}

bool IsUnitCandidateYN(u32 p, u32 filled, u32 ref) {
  for (u32 j = 0; j < filled; ++j) {
    if (gAiFocusCandidates[j][p].unitRef == ref) return true;
  }
  return false;
}

bool FarFromChosenYN(u32 p, u32 firstOfStep, u32 filled, const UnitRec* u) {
  for (u32 j = firstOfStep; j < filled; ++j) {
    const AiFocusRec& c = gAiFocusCandidates[j][p];
    // Spacing is measured from firstOfStep on, that is against the units picked in this step. A
    // unit may therefore stand right beside an objective candidate.
    if (Distance(c.x, c.y, u->x, u->y) < kUnitSpacing) return false;
  }
  return true;
}

// Fills the places the objectives left, one full scan of the player's slots per place. Each scan
// takes the most valuable unit on the map that is no plane, not yet chosen and at least
// kUnitSpacing from the units chosen before; on equal value the lower slot wins. When no unit
// qualifies the remaining entries stay empty, which keeps the used ones packed at the front.
void AddUnitCandidates(u32 p, u32* filled) {
  const u32 firstOfStep = *filled;
  while (*filled < gAiFocusCount) {
    const UnitRec* best = nullptr;
    i32 bestValue = std::numeric_limits<i32>::min();
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec* u = &gUnits[slot][p];
      if (!IsUnitOnMapYN(u) || IsPlaneYN(u)) continue;
      const i32 value = GetUnitValue(u);
      if (value <= bestValue || IsUnitCandidateYN(p, *filled, AiFocusUnitRef(u))) continue;
      if (!FarFromChosenYN(p, firstOfStep, *filled, u)) continue;
      best = u;
      bestValue = value;
    }
    if (best == nullptr) return;
    gAiFocusCandidates[*filled][p] =
        AiFocusRec{best->x, best->y, AiFocusUnitRef(best), static_cast<u16>(bestValue), 0, 0, 0};
    ++*filled;
  }
}

bool SameEntryYN(const AiFocusRec& a, const AiFocusRec& b) {
  // The test is not symmetric. A unit entry matches only the same unit wherever it was recorded,
  // while a hex entry matches anything recorded at its hex, a unit entry included.
  if (a.unitRef != 0) return b.unitRef == a.unitRef;
  return a.x != kAiNoFocus && b.x == a.x && b.y == a.y;
}

bool InListYN(const AiFocusRec& e, u32 p, bool kept) {
  for (u32 j = 0; j < gAiFocusCount; ++j) {
    if (SameEntryYN(e, kept ? gAiFocusList[j][p] : gAiFocusCandidates[j][p])) return true;
  }
  return false;
}

bool FocusUnitOnMapYN(u32 ref) {
  const UnitRec* u = AiFocusUnit(ref);
  return u != nullptr && IsUnitOnMapYN(u);
}

// Marks a kept entry that dropped out of the candidates; true when it may be replaced.
bool MarkMissingEntry(AiFocusRec* e) {
  if (e->unitRef == 0) {
    e->score = 0;
    return true;
  }
  const bool lost = !FocusUnitOnMapYN(e->unitRef);
  // A unit still on the map gets one turn of grace: its first absence from the candidates only
  // sets the score to kMissedOnce, and an entry already carrying that score is released. A unit
  // that has left the map is released at once and loses its reference, so what remains reads as a
  // plain hex entry.
  if (e->score != kMissedOnce && !lost) {
    e->score = kMissedOnce;
    return false;
  }
  e->score = 0;
  if (lost) e->unitRef = 0;
  return true;
}

u32 PickDestination(u32 p, u32 replaceable) {
  u32 last = 0;
  for (u32 i = 0; i < kMarkedSets; ++i) {
    if ((replaceable & (1U << i)) == 0) continue;
    // Empty entries are filled first, from the front, because AiPickFocusTarget stops at the first
    // empty one. With none empty, the replaceable entry with the highest index is given up.
    if (IsEmptyEntryYN(gAiFocusList[i][p])) return i;
    last = i;
  }
  return last;
}

u32 PickNewCandidate(u32 p, u32 fresh) {
  u32 best = kMarkedSets;
  u16 bestScore = 0;
  for (u32 i = 0; i < kMarkedSets; ++i) {
    // Since the comparison starts from 0, a candidate scoring 0 is never taken. kMarkedSets as the
    // result means that nothing is left to place.
    if ((fresh & (1U << i)) == 0 || gAiFocusCandidates[i][p].score <= bestScore) continue;
    best = i;
    bestScore = gAiFocusCandidates[i][p].score;
  }
  return best;
}

void MergeFocus(u32 p) {
  // On turn 0 there is no earlier list worth keeping, so the candidates become the list as they
  // are.
  if (gGameTurn == 0) {
    for (u32 i = 0; i < gAiFocusCount; ++i) gAiFocusList[i][p] = gAiFocusCandidates[i][p];
    return;
  }
  u32 replaceable = 0;
  u32 fresh = 0;
  for (u32 i = 0; i < gAiFocusCount; ++i) {
    AiFocusRec* kept = &gAiFocusList[i][p];
    // The calls run in this order on purpose: MarkMissingEntry also ages entries whose index does
    // not fit the bit set, though only the first kMarkedSets can be replaced.
    if (!InListYN(*kept, p, false) && MarkMissingEntry(kept) && i < kMarkedSets) replaceable |= 1U << i;
    const AiFocusRec& c = gAiFocusCandidates[i][p];
    if (!IsEmptyEntryYN(c) && !InListYN(c, p, true) && i < kMarkedSets) fresh |= 1U << i;
  }
  while (replaceable != 0) {
    const u32 dest = PickDestination(p, replaceable);
    const u32 from = PickNewCandidate(p, fresh);
    if (from == kMarkedSets) return;
    gAiFocusList[dest][p] = gAiFocusCandidates[from][p];
    // Clearing both bits uses up the place and the candidate, so the loop shrinks the set on each
    // round and ends. Entries that find no new candidate keep their old contents.
    replaceable &= ~(1U << dest);
    fresh &= ~(1U << from);
  }
}

bool NearestObjectiveTarget(u32 p, AiFocusRec* e) {
  // Starting one above kNearest lets a distance of exactly 255 still count.
  u16 best = kNearest + 1;
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (!IsActiveOtherYN(q, p) || !AtWarYN(p, q)) continue;
    for (u32 i = 0; i < gAiObjectiveCount[q]; ++i) {
      const AiObjectiveRec& o = gAiObjectives[i][q];
      const i16 d = Distance(o.x, o.y, e->x, e->y);
      if (d >= best) continue;
      best = static_cast<u16>(d);
      e->targetX = o.x;
      e->targetY = o.y;
      // The weight grows with ownNear and falls with threat; adding 1 to the divisor avoids a
      // division by zero. With ownNear 3 and threat 4 it is 31 / 5 = 6, which reaches
      // kStrongTarget; with ownNear 2 and threat 6 it is 21 / 7 = 3, which does not.
      e->targetWeight = static_cast<u16>((u32{o.ownNear} * 10 + 1) / (u32{o.threat} + 1));
    }
  }
  return best <= kNearest;
}

bool NearestSpottedTarget(u32 p, AiFocusRec* e) {
  i32 best = std::numeric_limits<i32>::max();
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (!IsActiveOtherYN(q, p) || !AtWarYN(p, q)) continue;
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec* u = &gUnits[slot][q];
      // Only spotted units count, so the player does not aim at enemies it cannot see.
      if (!IsUnitOnMapYN(u) || u->spotted == 0) continue;
      const i32 d = Distance(u->x, u->y, e->x, e->y);
      if (d >= best) continue;
      best = d;
      e->targetX = u->x;
      e->targetY = u->y;
      e->targetWeight = kUnitTargetWeight;
    }
  }
  return best != std::numeric_limits<i32>::max();
}

void SetTargets(u32 p) {
  for (u32 i = 0; i < gAiFocusCount; ++i) {
    AiFocusRec* e = &gAiFocusList[i][p];
    if (e->x == kAiNoFocus || NearestObjectiveTarget(p, e) || NearestSpottedTarget(p, e)) continue;
    // With no enemy objective or spotted enemy the entry aims at its own hex. The weight is left
    // alone, as AiPickFocusTarget yields the same hex either way.
    e->targetX = e->x;
    e->targetY = e->y;
  }
}

u32 Cycle(u32 k, u32 length) { return k + 1 >= length ? 0 : k + 1; }

// The enemies' sum, less the player's own count when that is smaller.
u32 EnemyMargin(const u8* counts, u32 p) {
  u32 sum = 0;
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (q != p) sum += counts[q];
  }
  // With 7 enemy units and 3 of its own the margin is 4; with 7 of its own it is the full 7.
  return counts[p] < sum ? sum - counts[p] : sum;
}

// Tells whether a slot's present unit fixes its plan. Empty slots, units without a class,
// fortifications and classes from kClassFirstShip to kClassLastNavalPlan are planned anew.
bool KeepsOwnClassYN(const UnitRec* u) {
  if (u->strength == 0) return false;
  const u8 c = AiOwnClass(u);
  return c != 0xFF && c != kClassFortificationPlan && (c < kClassFirstShip || c > kClassLastNavalPlan);
}

}  // namespace

u32 AiFocusUnitRef(const UnitRec* unit) {
  if (unit == nullptr || unit->owner >= kPlayerCount || unit->slot >= kUnitSlotCount) return 0;
  // Adding 1 to the owner keeps 0 free for "no unit". Owner 1 in slot 5 gives 2 * 256 + 5 = 517,
  // and AiFocusUnit gets back 517 / 256 - 1 = 1 and 517 % 256 = 5. This holds as long as slots
  // stay below 256.
  return (u32{unit->owner} + 1) * kRefPlayerStep + unit->slot;
}

UnitRec* AiFocusUnit(u32 ref) {
  if (ref < kRefPlayerStep) return nullptr;
  const u32 player = ref / kRefPlayerStep - 1;
  const u32 slot = ref % kRefPlayerStep;
  if (player >= kPlayerCount || slot >= kUnitSlotCount) return nullptr;
  return &gUnits[slot][player];
}

void AiCheckLoadedFocusList() {
  for (auto& row : gAiFocusList) {
    for (AiFocusRec& e : row) {
      // gMap must already describe the loaded map, since its size decides which entries survive.
      // The whole record is cleared, so no unit reference outlives its hex.
      if (e.x != kAiNoFocus && (e.x >= gMap.width || e.y >= gMap.height)) e = AiFocusRec{kAiNoFocus, 0, 0, 0, 0, 0, 0};
    }
  }
}

bool AiIsPlannedClassYN(u32 planned) { return planned < kClassCountPlan; }

u16 AiScoreObjective(u32 index) {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount || index >= kAiMaxObjectives) return 0;
  const AiObjectiveRec& o = gAiObjectives[index][p];
  u32 base = 0;
  // Victory is tested before terrain, so a victory hex that is also a town scores as a victory
  // hex.
  if (o.isVictory != 0) {
    base = gAiOwnVictoryHexCount < kFewHeld ? kVictoryFew : kVictoryMany;
    if (gPlayers[p].stance == kStanceHold) base *= 2;
  } else if (o.terrain == kTerrainTown) {
    base = gAiOwnTownCount < kFewHeld ? kTownFew : kTownMany;
  } else if (o.terrain == kTerrainPort || o.terrain == kTerrainPort2) {
    base = gAiOwnPortCount < kFewHeld ? kTownFew : kTownMany;
  } else if (o.terrain == kTerrainAirfield || o.terrain == kTerrainAirfield2) {
    base = gAiOwnAirfieldCount < kFewHeld ? kAirfieldFew : kAirfieldMany;
  }
  u32 t = o.threat;
  // When more than a quarter of the enemy units are near, the threat counts five times. For a
  // further town (base 10) with threat 3, 11 enemy units give 10 + 15 * 2 = 40, but 12 give only
  // 10 + 3 * 2 = 16.
  if (gAiEnemyUnitCount < static_cast<i32>(t) * kThreatShare) t *= kThreatBoost;
  return static_cast<u16>(base + t * kThreatWeight);
}

void AiChooseFocus() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  // The kept list may come from a saved game of another map or an older program.
  AiCheckLoadedFocusList();
  const u32 limit = gMap.mapType == 1 ? gScenario.navalCoreLimit[p] : gScenario.coreLimit[p];
  // Summed at full width and held to the list's size: many auxiliary slots would run past it.
  gAiFocusCount = static_cast<u16>(std::min<u32>((limit + gPlayers[p].auxSlots) / kFocusDivisor + 1, kAiFocusEntries));
  for (u32 i = 0; i < gAiFocusCount; ++i) gAiFocusCandidates[i][p] = AiFocusRec{kAiNoFocus, 0, 0, 0, 0, 0, 0};
  u32 filled = 0;
  // Objectives go first and may fill the list; units only get what is left. Merging must precede
  // SetTargets, which works on the kept list.
  AddObjectiveCandidates(p, &filled);
  AddUnitCandidates(p, &filled);
  MergeFocus(p);
  SetTargets(p);
}

void AiPickFocusTarget(const UnitRec* unit, u16* x, u16* y) {
  *x = kAiNoFocus;
  const u32 p = gCurrentPlayer;
  if (unit == nullptr || p >= kPlayerCount) return;
  u16 best = kNearest;
  for (u32 i = 0; i < gAiFocusCount; ++i) {
    const AiFocusRec& e = gAiFocusList[i][p];
    if (e.x == kAiNoFocus) break;
    const i16 d = Distance(e.x, e.y, unit->x, unit->y);
    if (d >= best) continue;
    best = static_cast<u16>(d);
    // The nearest entry is found by its own hex, not by its target. A player in the hold stance
    // then stays at the entry when its target is strong; otherwise the unit is sent on to the
    // target.
    const bool stay = gPlayers[p].stance == kStanceHold && e.targetWeight >= kStrongTarget;
    *x = stay ? e.x : e.targetX;
    *y = stay ? e.y : e.targetY;
  }
}

void AiBuildArmyPlan() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  u32 fighters = EnemyMargin(gAiFighterCount, p);
  const u32 planes = EnemyMargin(gAiPlaneCount, p);
  // Fighters are part of the plane count, so they are taken off to leave the other planes to
  // answer.
  u32 bombers = planes > fighters ? planes - fighters : 0;
  u32 k = 0;
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
      const UnitRec* u = &gUnits[slot][p];
      u32* plan = &gAiArmyPlan[slot][p];
      if (KeepsOwnClassYN(u)) {
        *plan = AiOwnClass(u);
      } else if (fighters > 0) {
        *plan = kAirDefenceSeq[k];
        // k runs on from one sequence into the next. With 3 fighters and 2 bombers to answer, the
        // open slots get 15, 5, 6, then 16, 15, and the ground sequence starts at k = 2 with 1, 2,
        // 4. The three-long cycles leave k at most 2, which is valid in each sequence.
        k = Cycle(k, 3);
        --fighters;
      } else if (bombers > 0) {
        *plan = kBomberSeq[k];
        k = Cycle(k, 3);
        --bombers;
      } else {
        *plan = kGroundSeq[k];
        k = Cycle(k, 4);
      }
    }
  }
}

u8 AiFindFreeSlot() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return kAiNoPlanSlot;
  const u8 core = FindFreeUnitSlot(p, kSlotLandCore);
  // Core slots are used up before auxiliary ones. If both searches fail the caller receives
  // kNoFreeSlot unchanged.
  return core != kNoFreeSlot ? core : FindFreeUnitSlot(p, kSlotAux);
}

u8 AiNextPlanSlot(u8 slot) {
  if (slot == kAiNoPlanSlot) return AiFindFreeSlot();
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return kAiNoPlanSlot;
  const PlayerRec& pl = gPlayers[p];
  for (u32 c = u32{slot} + 1; c < kAiNoPlanSlot; ++c) {
    if (c == pl.auxSlots) return kAiNoPlanSlot;
    // The end of the core range does not adjoin the auxiliary range, so the search starts over
    // there at its first free slot.
    if (c == pl.coreSlots && c < kLastCoreForAux) return FindFreeUnitSlot(p, kSlotAux);
    // Past the unit table or outside both of the player's ranges the plan has no more slots.
    const bool inCore = c < pl.coreSlots;
    const bool inAux = c >= kFirstAuxSlot && c < kFirstAuxSlot + u32{pl.auxSlots};
    if (c >= kUnitSlotCount || (!inCore && !inAux)) return kAiNoPlanSlot;
    // A slot with strength 0 is empty and can be bought for; occupied ones are passed over.
    if (gUnits[c][p].strength == 0) return static_cast<u8>(c);
  }
  return kAiNoPlanSlot;
}
