/*
 * Spends prestige on new units in two phases and finds the hexes they appear on. AiBuyDefenders
 * reinforces thinly held objectives of the current player; AiBuyByArmyPlan walks the plan slots
 * and buys a unit of the slot's class. For ground units both gather the usable hexes around a
 * centre, take the best one for the type's movement class, create the unit and only then charge
 * for it. The gathered list and its class mask are globals that the next gathering overwrites, so
 * a hex must be taken before another centre is tried.
 */
#include <algorithm>

#include "ai/aibuy.h"
#include "ai/aiconquer.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "screens/entrench.h"
#include "world/counters.h"
#include "world/fog.h"
#include "world/map.h"
#include "world/map_state.h"
#include "world/movecost.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

AiDeployHexRec gAiDeployHexes[kAiDeployHexMax];
u8 gAiDeployHexCount;
u16 gAiDeployHexClasses;

namespace {

constexpr i8 kTrueNeutral = -2;
constexpr u8 kTerrainClear = 2;
constexpr u8 kTerrainOpenRough = 3;
constexpr u8 kTerrainRiverHex = 24;
constexpr u16 kAllClasses = 0xFFFF;
// Movement classes not listed here are allowed only on clear or open rough terrain and on road
// hexes, where every bit is set.
constexpr u8 kTestedMoveClasses[] = {0, 1, 2, 3, 4, 8, 9};
constexpr u8 kPriorityBase = 3;
constexpr u8 kNoMove = 255;
constexpr u8 kClassArtilleryBuy = 4;
constexpr u8 kClassAirDefenceBuy = 6;
constexpr u8 kVictoryDefenders = 4;
constexpr u8 kVictoryNearLimit = 3;
constexpr u8 kAirfieldDefenders = 2;
constexpr u8 kClassTransport = 8;
constexpr u8 kStanceRide = 1;
constexpr u8 kRideMoveA = 3;
constexpr u8 kRideMoveB = 4;
constexpr u8 kSpecialRally = 19;  // a unit new units gather around
constexpr u8 kClassFighterPlan = 15;
constexpr u8 kClassBomberPlan = 16;
constexpr u32 kPlanClassCount = 20;
constexpr u8 kCounterMax = 255;
constexpr u32 kMaxPlanSteps = 256;

bool IsAirfieldYN(u16 x, u16 y) {
  const u8 t = GetHexTerrain(x, y);
  return t == kTerrainAirfield || t == kTerrainAirbase;
}

// A class of 16 or more gives 0, which matches no hex, as the mask has only 16 bits.
u16 MoveBit(u8 moveClass) { return moveClass < 16 ? static_cast<u16>(1U << moveClass) : 0; }

u32 Prestige() { return gPrestige[gCurrentPlayer]; }

// A defender type of the nation, or null when it cannot be used here.
struct DefenderType {
  u16 equip = 0;
  u32 cost = 0;
  bool usable = false;
};

DefenderType DefenderOf(u32 k, u8 cls, const AiObjectiveRec& o) {
  DefenderType t;
  if (k >= kAiBuyNations) return t;
  t.equip = gAiBuyTypes[k].equip[cls];
  t.cost = gAiBuyTypes[k].cost[cls];
  // The cost is tested first because 0 means that no type was chosen, and then equip says nothing.
  // The mask test relies on AiGatherDeployHexes having run for this objective.
  t.usable = t.cost != 0 && gAiDeployHexCount != 0 && (gAiDeployHexClasses & MoveBit(gEquipment[t.equip].moveMode)) != 0 &&
             CanPlaceNewUnitAtYN(o.x, o.y, t.equip);
  return t;
}

// Asked again before each purchase, since the last one used up prestige and a hex. A type that
// fails once stays out for the rest of this objective.
bool StillAffordableYN(DefenderType* t) {
  if (t->usable && (Prestige() < t->cost || (gAiDeployHexClasses & MoveBit(gEquipment[t->equip].moveMode)) == 0)) {
    t->usable = false;
  }
  return t->usable;
}

u8 WantedDefenders(const AiObjectiveRec& o, u8 threshold) {
  // A victory hex is brought up to 4 units nearby: with 1 there, 3 are wanted. The limit of 3 also
  // keeps the subtraction from going below zero. With 4 or more, the airfield test below fails as
  // well, so nothing is wanted.
  if (o.isVictory != 0 && o.ownNear <= kVictoryNearLimit) return static_cast<u8>(kVictoryDefenders - o.ownNear);
  if ((o.terrain == kTerrainAirfield || o.terrain == kTerrainAirbase) && o.nearestEnemyLand < threshold &&
      o.ownNear < kAirfieldDefenders) {
    return static_cast<u8>(kAirfieldDefenders - o.ownNear);
  }
  return 0;
}

void DefendObjective(AiObjectiveRec& o, u8 threshold, u8* slot) {
  u8 wanted = WantedDefenders(o, threshold);
  if (wanted == 0) return;
  AiGatherDeployHexes(o.x, o.y);
  const u8 nation = GetHex(o.x, o.y)->nation;
  const u32 k = GetPlayerNationIndex(nation, gCurrentPlayer);
  DefenderType a = DefenderOf(k, kClassArtilleryBuy, o);
  DefenderType b = DefenderOf(k, kClassAirDefenceBuy, o);
  if (!a.usable && !b.usable) return;
  while (wanted > 0 && *slot != kAiNoPlanSlot && gAiDeployHexCount > 0) {
    // Artillery is bought for as long as it can be; air defence gets its turn only once artillery
    // drops out.
    const DefenderType* choice = StillAffordableYN(&a) ? &a : (StillAffordableYN(&b) ? &b : nullptr);
    if (choice == nullptr) return;
    u16 x = kAiNoType;
    u16 y = kAiNoType;
    AiTakeDeployHex(&x, &y, gEquipment[choice->equip].moveMode);
    if (x == kAiNoType) return;
    if (!AiCreateUnit(*slot, choice->equip, kNoEquip, nation, x, y)) return;
    // Keeps the garrison count current for later readers of the table, as the new unit has not
    // passed through AiCountUnit.
    if (o.ownNear < kCounterMax) ++o.ownNear;
    ChangePrestige(choice->cost, gCurrentPlayer, -1);
    *slot = AiFindFreeSlot();
    --wanted;
  }
}

u32 CollectOptions(u32 c, AiOptionRec* options) {
  const u32 p = gCurrentPlayer;
  u32 n = 0;
  for (u32 k = 0; k < kAiBuyNations; ++k) {
    const AiBuyTypeRec& t = gAiBuyTypes[k];
    // Each nation adds at most one option, so the caller's kAiMaxOptions entries are enough.
    if (t.cost[c] == 0 || t.cost[c] > Prestige()) continue;
    AiOptionRec o{t.equip[c], t.cost[c], gScenario.nations[k][p], kNoEquip, 0};
    const u8 mode = gEquipment[o.equip].moveMode;
    // A transport is added only if both prices fit together. With 100 prestige, a unit at 60 and a
    // transport at 30 make 90 and go together; at 50 the sum is 110 and the unit is offered alone.
    // The 64-bit sum cannot wrap.
    if (gPlayers[p].stance == kStanceRide && t.cost[kClassTransport] != 0 &&
        u64{t.cost[c]} + t.cost[kClassTransport] <= Prestige() && (mode == kRideMoveA || mode == kRideMoveB)) {
      o.transport = t.equip[kClassTransport];
      o.transportCost = t.cost[kClassTransport];
    }
    options[n++] = o;
  }
  return n;
}

// Tries one centre; drops the option's transport when the centre refuses it.
bool TryCentre(AiPosRec* pos, u16 x, u16 y, u8 nation, u32 n, AiOptionRec* options, u8* used) {
  pos->x = x;
  pos->y = y;
  const u8 k = AiPlaceOption(pos, n, options, nation);
  if (k == kAiNoOption) return false;
  // The transport is tested at the centre, not at the hex taken. Clearing it in the caller's
  // option also keeps its price out of the later charge.
  if (options[k].transport != kNoEquip && !CanPlaceNewUnitAtYN(x, y, options[k].transport)) {
    options[k].transport = kNoEquip;
    options[k].transportCost = 0;
  }
  *used = k;
  return true;
}

bool TryObjectives(AiPosRec* pos, u32 n, AiOptionRec* options, bool victory, u8* used) {
  const u32 p = gCurrentPlayer;
  // Two passes over the list: objectives off airfields first, airfields only if none of those
  // worked.
  for (int airfields = 0; airfields < 2; ++airfields) {
    for (u32 i = 0; i < gAiObjectiveCount[p]; ++i) {
      const AiObjectiveRec& o = gAiObjectives[i][p];
      if ((o.isVictory != 0) != victory || IsAirfieldYN(o.x, o.y) != (airfields == 1)) continue;
      if (!AiIsObjectiveContestedYN(o.x, o.y)) continue;
      if (TryCentre(pos, o.x, o.y, GetHex(o.x, o.y)->nation, n, options, used)) return true;
    }
  }
  return false;
}

}  // namespace

void AiGatherDeployHexes(u16 x, u16 y) {
  gAiDeployHexCount = 0;
  gAiDeployHexClasses = 0;
  // The centre goes in first, and with its six neighbours fills at most the 7 entries of the list.
  AiAddDeployHex(x, y);
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (AiNeighbourHex(dir, x, y, &nx, &ny)) AiAddDeployHex(nx, ny);
  }
}

void AiAddDeployHex(u16 x, u16 y) {
  if (gAiDeployHexCount >= kAiDeployHexMax || x >= kMaxMapSize || y >= kMaxMapSize) return;
  if (!IsHexInMapInteriorYN(x, y)) return;
  const HexRec* hex = GetHex(x, y);
  if (hex->owner == kTrueNeutral || gHexUnits[x][y].ground != nullptr) return;
  const u8 terrain = hex->terrain;
  if (terrain >= kTerrainCount) return;
  u16 classes = 0;
  if (terrain == kTerrainClear || terrain == kTerrainOpenRough || hex->roads != 0) {
    classes = kAllClasses;
  } else {
    for (u8 m : kTestedMoveClasses) {
      if (gMoveCostTable[m][terrain][gGroundCondition % kGroundConditions] != kNoMove) classes |= MoveBit(m);
    }
  }
  if (classes == 0) return;
  // A river hex gets 0, below the base of 3 that other terrain starts from, so it is taken only
  // when nothing else fits. Terrain with entrenchment 2 gets 5.
  const u8 priority = terrain == kTerrainRiverHex ? 0 : static_cast<u8>(gTerrainEntrenchment[terrain] + kPriorityBase);
  gAiDeployHexes[gAiDeployHexCount++] = AiDeployHexRec{x, y, classes, priority};
  gAiDeployHexClasses |= classes;
}

void AiTakeDeployHex(u16* x, u16* y, u8 moveClass) {
  *x = kAiNoType;
  *y = kAiNoType;
  i32 best = -1;
  u32 at = 0;
  for (u32 i = 0; i < gAiDeployHexCount; ++i) {
    const AiDeployHexRec& h = gAiDeployHexes[i];
    // Equal priority replaces the earlier find, so ties go to the later entry: with priorities 5,
    // 5 and 3 the second is taken, which spares the centre when a neighbour is as good.
    if ((h.classes & MoveBit(moveClass)) == 0 || static_cast<i32>(h.priority) < best) continue;
    best = h.priority;
    at = i;
  }
  if (best < 0) {
    gAiDeployHexClasses = 0;
    return;
  }
  *x = gAiDeployHexes[at].x;
  *y = gAiDeployHexes[at].y;
  // The last entry fills the gap. The mask is then rebuilt from what is left, since the hex taken
  // may have been the only one for some class.
  gAiDeployHexes[at] = gAiDeployHexes[--gAiDeployHexCount];
  gAiDeployHexClasses = 0;
  for (u32 i = 0; i < gAiDeployHexCount; ++i) gAiDeployHexClasses |= gAiDeployHexes[i].classes;
}

void AiBuyDefenders() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  u8 slot = AiFindFreeSlot();
  for (u32 i = 0; i < gAiObjectiveCount[p] && slot != kAiNoPlanSlot && gGameOver == 0; ++i) {
    AiObjectiveRec& o = gAiObjectives[i][p];
    u8 threshold = 0;
    if (o.x >= gMap.width || o.y >= gMap.height || !AiObjectiveNeedsUnitYN(&o, o.isVictory, &threshold)) continue;
    DefendObjective(o, threshold, &slot);
  }
}

void AiBuyByArmyPlan() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  bool skipped[kPlanClassCount] = {};
  // Leaves classes 0 to 6, 15 and 16 for the plan to buy; slots planned for other classes are
  // passed over.
  for (u32 c = 7; c <= 14; ++c) skipped[c] = true;
  for (u32 c = 17; c <= 19; ++c) skipped[c] = true;
  if (gAiPlanBuilt[p] == 0) {
    AiBuildArmyPlan();
    gAiPlanBuilt[p] = 1;
  }
  u8 slot = AiNextPlanSlot(kAiNoPlanSlot);
  // The step limit ends the phase even if slots keep coming.
  for (u32 step = 0; slot != kAiNoPlanSlot && step < kMaxPlanSteps && gGameOver == 0; ++step) {
    const u32 c = gAiArmyPlan[slot][p];
    AiOptionRec options[kAiMaxOptions];
    u32 n = 0;
    if (AiIsPlannedClassYN(c) && !skipped[c]) {
      n = CollectOptions(c, options);
      // This loop only spends, so a class that is too dear now stays too dear and need not be
      // asked again.
      if (n == 0) skipped[c] = true;
    }
    if (AiIsPlannedClassYN(c) && !skipped[c]) {
      AiPosRec pos{kAiNoType, kAiNoType};
      const bool plane = c == kClassFighterPlan || c == kClassBomberPlan;
      const u8 k = plane ? AiPlacePlannedPlane(&pos, n, options) : AiPlacePlannedUnit(&pos, n, options);
      if (k == kAiNoOption) {
        // A class with no place is given up for the whole phase, which saves repeating the search
        // for its other slots.
        skipped[c] = true;
      } else {
        const AiOptionRec& o = options[k];
        if (AiCreateUnit(slot, o.equip, o.transport, o.nation, pos.x, pos.y)) {
          ChangePrestige(o.cost + (o.transport != kNoEquip ? o.transportCost : 0), p, -1);
        }
      }
    }
    slot = AiNextPlanSlot(slot);
  }
}

u8 AiPlaceOption(AiPosRec* pos, u32 n, const AiOptionRec* options, u8 nation) {
  // The position carries the centre in and the chosen hex out, so the centre is copied before x is
  // overwritten. On failure only x is marked; y may still be the centre's.
  const AiPosRec centre = *pos;
  pos->x = kAiNoType;
  for (u32 i = 0; i < n && i < kAiMaxOptions; ++i) {
    if (options[i].nation != nation) continue;
    if (CanPlaceNewUnitAtYN(centre.x, centre.y, options[i].equip)) {
      AiGatherDeployHexes(centre.x, centre.y);
      if (gAiDeployHexCount != 0) AiTakeDeployHex(&pos->x, &pos->y, gEquipment[options[i].equip].moveMode);
    }
    // Returns after the first option of the nation, whether or not it was placed; later options of
    // that nation are not tried.
    return pos->x != kAiNoType ? static_cast<u8>(i) : kAiNoOption;
  }
  return kAiNoOption;
}

// Centres are tried in a fixed order, and the first that takes a unit wins: focus hexes off
// airfields, focus hexes on airfields, own units with the rally special, victory objectives, then
// the other objectives.
u8 AiPlacePlannedUnit(AiPosRec* pos, u32 n, AiOptionRec* options) {
  const u32 p = gCurrentPlayer;
  pos->x = kAiNoType;
  u8 used = kAiNoOption;
  for (int airfields = 0; airfields < 2; ++airfields) {
    for (u32 i = 0; i < gAiFocusCount; ++i) {
      const AiFocusRec& f = gAiFocusCandidates[i][p];
      if (f.x == kAiNoFocus || f.x >= gMap.width || f.y >= gMap.height || IsAirfieldYN(f.x, f.y) != (airfields == 1)) continue;
      if (TryCentre(pos, f.x, f.y, GetHex(f.x, f.y)->nation, n, options, &used)) return used;
    }
  }
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
      const UnitRec* u = &gUnits[slot][p];
      if (!IsUnitInPlayYN(u) || !UnitHasSpecialYN(u, kSpecialRally)) continue;
      if (TryCentre(pos, u->x, u->y, u->nation, n, options, &used)) return used;
    }
  }
  if (TryObjectives(pos, n, options, true, &used) || TryObjectives(pos, n, options, false, &used)) return used;
  pos->x = kAiNoType;
  return kAiNoOption;
}

u8 AiPlacePlannedPlane(AiPosRec* pos, u32 n, const AiOptionRec* options) {
  pos->x = kAiNoType;
  if (n == 0) return kAiNoOption;
  for (const HexPosRec& field : gAirfieldList) {
    if (field.x == kNoHexEntry) break;
    if (field.x >= gMap.width || field.y >= gMap.height || gHexUnits[field.x][field.y].air != nullptr) continue;
    // The first option's equipment stands for all of them in this test, and the field's nation
    // then picks the option. A field whose nation has no option is passed over for the next one.
    if (!CanPlaceNewUnitAtYN(field.x, field.y, options[0].equip)) continue;
    const u8 nation = GetHex(field.x, field.y)->nation;
    for (u32 i = 0; i < n && i < kAiMaxOptions; ++i) {
      if (options[i].nation != nation) continue;
      pos->x = field.x;
      pos->y = field.y;
      return static_cast<u8>(i);
    }
  }
  return kAiNoOption;
}
