/*
 * Chooses whom a computer unit attacks and from which hex. A listing fills gAiTargets with enemies
 * and firing hexes, the pick previews each fight through ResolveCombat and returns an index, and
 * AiAttack tries listings with and without a move before handing the winner to AiFight. The list
 * is one shared buffer, so a new listing makes every earlier index stale. Moving lists read the
 * reach grid through GetReachAt, which must already hold this unit's range when AiAttack is
 * called. Listing and preview both overwrite the unit's x and y for a moment and put them back.
 */
#include "ai/aitargets.h"

#include <algorithm>

#include "ai/ai.h"
#include "ai/aicounts.h"
#include "ai/aimoves.h"
#include "engine/dice.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "screens/entrench.h"
#include "world/attack.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/unitrules.h"

AiTargetRec gAiTargets[kAiMaxTargets];  // the attack candidates of the unit last listed
u8 gAiTargetCount;                      // how many are listed

namespace {

constexpr u8 kTerrainRiver = 24;        // a firing hex there gives no cover
constexpr u8 kCoverBonus = 3;
constexpr u8 kTargetTypeNaval = 3;
constexpr u8 kClassAirDefenceUnit = 6;
constexpr u8 kSpecialNoLandStrike = 6;  // a tactical bomber that strikes only ships
constexpr u8 kEntrenchedStay = 4;       // a stance-0 unit this dug in seldom leaves to attack
constexpr i32 kEntrenchedLeaveSides = 4;
constexpr u8 kStanceHold = 0;
// A candidate without a preference must rate below this, so a worse ratio is passed over even when
// its loss ratio was acceptable.
constexpr i64 kStartBest = 10000;
// Ratios are held times 10: 7 means 0.7 lost for each 1 destroyed, and 16 means 1.6.
constexpr i64 kHoldLimit = 7;           // stance 0 refuses when both ratios reach it
constexpr i64 kOtherLimit = 16;
constexpr i64 kCostlyLoss = 5;          // an attacker loss above it counts as a full loss ratio
constexpr u8 kWeatherRuleRain = 2;
constexpr u8 kWeatherRuleSnow = 3;
constexpr u32 kCarriedPlaces = 10;

constexpr i8 kNoLayer = -1;

// What an attacker class reads: the layer on its firing hex, the layer around it, and whether
// land units and naval targets (target type 3) may be listed.
struct WeaponRec {
  bool lists;
  i8 fireLayer;
  i8 aroundLayer;
  bool land;
  bool naval;
};

constexpr WeaponRec kGround{true, kNoLayer, kLayerGround, true, false};
constexpr WeaponRec kNothing{false, kNoLayer, kNoLayer, false, false};
constexpr WeaponRec kSea{true, kNoLayer, kLayerGround, true, true};
// Indexed by AiCurClass, so the row order must follow the class numbers. Row 15, for example,
// makes a fighter look at the ground unit under its firing hex but at aircraft in the hexes around
// it.
constexpr WeaponRec kWeaponTable[kClassCount] = {
    kGround, kGround, kGround, kGround, kGround,             // 0..4
    {true, kLayerAir, kLayerGround, true, false},           // 5 anti-aircraft
    {true, kLayerAir, kLayerAir, false, false},             // 6 air defence
    kGround, kNothing,                                      // 7, 8
    kSea, kSea, kNothing, kSea, kSea,                       // 9..13
    {true, kNoLayer, kLayerGround, false, true},            // 14 submarine
    {true, kLayerGround, kLayerAir, true, false},           // 15 fighter
    {true, kLayerGround, kLayerGround, true, true},         // 16 tactical bomber
    {true, kLayerGround, kNoLayer, true, true},             // 17 level bomber
    kNothing, kNothing,                                     // 18, 19
};

// Target preferences: the class taken first and the kind taken second.
enum class Second : u8 { kNone, kShips, kAircraft };
struct PreferenceRec {
  u8 preferredClass;  // 0xFF none
  Second second;
};

// Classes that fall to the default, the bombers among them, are ranked by the exchange alone.
PreferenceRec PreferenceOf(u8 attackerClass) {
  switch (attackerClass) {
    case kClassAntiAir: return {kClassFighter, Second::kShips};
    case kClassAirDefenceUnit: return {kClassFighter, Second::kNone};
    case kClassEscort: return {kClassSubmarine, Second::kShips};
    case kClassHeavyShip:
    case kClassRepairable12:
    case 13:
    case kClassSubmarine: return {kClassCarrier, Second::kShips};
    case kClassFighter: return {kClassFighter, Second::kAircraft};
    default: return {0xFF, Second::kNone};
  }
}

u8 Stance(u32 player) { return player < kPlayerCount ? gPlayers[player].stance : 0; }

// A hostile flag set on either side is enough.
bool AtWarYN(u32 a, u32 b) {
  if (a >= kPlayerCount || b >= kPlayerCount) return false;
  return gPlayers[a].hostile[b] != 0 || gPlayers[b].hostile[a] != 0;
}

// Players 0 and 1 are enemies of each other without any flag. As soon as one side is numbered 2 or
// higher, AtWarYN has to confirm it: owner 3 against player 0 fails the first clause unless they
// are at war, owner 0 against player 3 fails the second.
bool PassesHostilityYN(u32 owner) {
  const u32 p = gCurrentPlayer;
  if (owner == p || owner >= kPlayerCount) return false;
  return (owner <= 1 || AtWarYN(owner, p)) && (p <= 1 || AtWarYN(owner, p));
}

// River and terrain numbers outside the table score 0. Other hexes get the bonus on top of their
// entrenchment, so terrain with entrenchment 0 still scores 3 and is preferred to a river hex.
u8 CoverOf(u16 x, u16 y) {
  const u8 t = GetHexTerrain(x, y);
  if (t == kTerrainRiver || t >= kTerrainCount) return 0;
  return static_cast<u8>(gTerrainEntrenchment[t] + kCoverBonus);
}

UnitRec* LayerUnit(u16 x, u16 y, i8 layer) {
  if (layer == kNoLayer || x >= kMaxMapSize || y >= kMaxMapSize) return nullptr;
  return layer == kLayerAir ? gHexUnits[x][y].air : gHexUnits[x][y].ground;
}

// The cheap filters run first and CanAttackYN has the last word. The caller must already have put
// the unit's coordinates on the firing hex. Without land, only ships and aircraft remain.
bool IsListableYN(UnitRec* unit, UnitRec* occ, const WeaponRec& w, bool land, bool artilleryOnly) {
  if (occ == nullptr || !PassesHostilityYN(occ->owner)) return false;
  if (gFogOfWarOn != 0 && occ->spotted == 0) return false;
  const EquipRec* e = GetCurEquip(occ);
  if (e != nullptr && e->targetType == kTargetTypeNaval && !w.naval) return false;
  if (!land && !IsShipYN(occ) && !IsPlaneYN(occ)) return false;
  if (artilleryOnly && AiOwnClass(occ) != kClassArtillery) return false;
  return CanAttackYN(unit, occ, 1, 0);
}

// Lists the targets the unit could fire on from (fx, fy), standing there for the checks.
void ListFrom(UnitRec* unit, u16 fx, u16 fy, const WeaponRec& w, bool artilleryOnly) {
  const u16 homeX = unit->x;
  const u16 homeY = unit->y;
  // Only the record's coordinates change and gHexUnits is left alone, so no return may come
  // between here and the restore at the end.
  unit->x = fx;
  unit->y = fy;
  const EquipRec* own = GetUnitBaseEquip(unit);
  // A range of 0 still reaches the adjacent hexes. A class with no surrounding layer, the level
  // bomber, is cut to the hex it fires from.
  i32 reach = own != nullptr && own->range != 0 ? own->range : 1;
  if (w.aroundLayer == kNoLayer) reach = 0;
  const bool land = w.land && !(AiCurClass(unit) == kClassTacBomber && UnitHasSpecialYN(unit, kSpecialNoLandStrike));
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  AiRangeBox(fx, fy, reach, &lo, &hi);
  for (i32 x = lo.x; x <= hi.x; ++x) {
    for (i32 y = lo.y; y <= hi.y; ++y) {
      const bool own_hex = x == fx && y == fy;
      UnitRec* occ = LayerUnit(static_cast<u16>(x), static_cast<u16>(y), own_hex ? w.fireLayer : w.aroundLayer);
      if (IsListableYN(unit, occ, w, land, artilleryOnly)) AiAddTarget(occ, fx, fy);
    }
  }
  unit->x = homeX;
  unit->y = homeY;
}

// The coordinates index gHexUnits directly, so callers must pass a hex on the map.
bool IsOwnCarrierHexYN(const UnitRec* unit, u16 x, u16 y) {
  const UnitRec* g = gHexUnits[x][y].ground;
  return g != nullptr && g->owner == unit->owner && AiCurClass(g) == kClassCarrier;
}

bool ListsNothingYN(UnitRec* unit, bool moving, bool artilleryOnly) {
  const u8 ownClass = AiOwnClass(unit);
  if (unit->mode == kModeEmbarked || ownClass == kClassCarrier || unit->attacked != 0 || unit->done != 0) return true;
  if (!moving) return false;
  if (unit->mode == kModeMounted && !CanToggleMountYN(unit)) return true;
  // These classes fire only from where they stand, as does a pinned unit.
  if (AiIsPinnedYN(unit) || ownClass == kClassArtillery || ownClass == kClassAirDefenceUnit ||
      ownClass == kClassFortification) {
    return true;
  }
  // A well dug-in unit of stance 0 lists moving targets on one roll in four. The roll comes last,
  // so dice are used only when the other conditions hold, and a counter-battery listing skips it.
  return !artilleryOnly && unit->entrench >= kEntrenchedStay && Stance(unit->owner) == kStanceHold &&
         RollDice(1, kEntrenchedLeaveSides) != 1;
}

// The preference a candidate has for the attacker.
struct Rank {
  bool preferred;
  bool second;
};

Rank RankOf(const PreferenceRec& pref, const UnitRec* target) {
  Rank r{false, false};
  r.preferred = pref.preferredClass != 0xFF && AiCurClass(target) == pref.preferredClass;
  if (pref.second == Second::kShips) r.second = IsShipYN(target);
  if (pref.second == Second::kAircraft) r.second = IsPlaneYN(target);
  return r;
}

// The attacker's extra loss for leaving or keeping its cover, for ships and aircraft.
i64 ExposureLoss(const UnitRec* unit, bool moving, u8 cover) {
  if (!IsShipYN(unit) && !IsPlaneYN(unit)) return 0;
  i64 add = 0;
  if (moving) {
    add = std::max<i64>(0, i64{unit->entrench} + 4 - cover);
  } else {
    const EquipRec* e = GetCurEquip(unit);
    add = e != nullptr && e->range != 0 ? 0 : unit->entrench / 2;
  }
  const u8 c = AiCurClass(unit);
  if (c != 0 && c != kClassRecon) add /= 2;
  if (Stance(unit->owner) != kStanceHold) add /= 2;
  return add;
}

// A bombing entry is recognised by naming the bomber itself as target. An ordinary listing cannot
// produce that, because PassesHostilityYN rejects the current player's own units.
bool IsBombingEntryYN(const UnitRec* unit) {
  return gAiTargetCount == 1 && AiCurClass(unit) == kClassLevelBomber && gAiTargets[0].unit == unit;
}

// A ground unit of another active player on the objective becomes the target. With none there the
// entry keeps the bomber as its own target, and that is what AiFight receives. No preview or odds
// test is made.
u8 PickBombingEntry() {
  AiTargetRec& t = gAiTargets[0];
  UnitRec* g = t.x < kMaxMapSize && t.y < kMaxMapSize ? gHexUnits[t.x][t.y].ground : nullptr;
  if (g != nullptr && g->owner != gCurrentPlayer && g->owner < kPlayerCount && gPlayers[g->owner].state == kPlayerActive) {
    t.unit = g;
  }
  return 0;
}

// Lists and picks; the index into gAiTargets or kAiNoTarget.
UnitRec* ListAndPick(UnitRec* unit, bool moving, bool artilleryOnly) {
  AiListTargets(unit, moving, artilleryOnly);
  const u8 i = AiPickBestTarget(unit, moving);
  return i == kAiNoTarget ? nullptr : gAiTargets[i].unit;
}

bool IsStoppedYN(const UnitRec* unit) { return unit->done != 0 || !IsUnitOnMapYN(unit) || gGameOver != 0; }

// Moves to a firing hex of the moving list and looks again from there, counter-battery first.
UnitRec* MoveAndPick(UnitRec* unit, bool artilleryOnly, i32 spare, bool* stop) {
  AiListTargets(unit, true, artilleryOnly);
  const u8 i = AiPickBestTarget(unit, true);
  if (i == kAiNoTarget) return nullptr;
  // Copied out now because the listings after the move overwrite gAiTargets.
  const u16 fx = gAiTargets[i].x;
  const u16 fy = gAiTargets[i].y;
  if (spare != kAiNoSpareFuel) {
    u8 left = 0;
    u8 toBase = 0;
    // A fuel-short plane goes only if what is left at the firing hex covers the way to base: 8
    // left with 8 needed goes, 6 left with 8 needed stays.
    if (!EstimatePlaneFuel(unit, fx, fy, &left, &toBase) || left < toBase) return nullptr;
  }
  AiMoveUnit(unit, fx, fy);
  // The move can end with the unit done, off the map or the game over. The stop flag tells
  // AiAttack this apart from merely finding no target, so that it tries nothing further.
  if (IsStoppedYN(unit)) {
    *stop = true;
    return nullptr;
  }
  UnitRec* target = ListAndPick(unit, false, true);
  return target != nullptr ? target : ListAndPick(unit, false, false);
}

bool IsBadFlyingWeatherYN() {
  return gWeatherRuleOn != 0 && (gWeather == kWeatherRuleRain || gWeather == kWeatherRuleSnow);
}

// Only the hex owner's units count: a fighter that has not yet used its interception, or an air
// defence unit of class 6.
bool DefendsHexYN(const UnitMapCellRec& cell, i8 owner) {
  const UnitRec* a = cell.air;
  if (a != nullptr && a->owner == static_cast<u8>(owner) && AiCurClass(a) == kClassFighter && a->interceptorUsed == 0) {
    return true;
  }
  const UnitRec* g = cell.ground;
  return g != nullptr && g->owner == static_cast<u8>(owner) && AiCurClass(g) == kClassAirDefenceUnit;
}

void SetBombingEntry(UnitRec* bomber, u16 x, u16 y) {
  gAiTargets[0] = AiTargetRec{bomber, x, y, CoverOf(x, y)};
  gAiTargetCount = 1;
}

// Objectives are listed per player, so the hex must still belong to the player whose list names
// it. The neighbour scan comes last, after the cheap tests.
bool IsBombableObjectiveYN(const HexRec* hex, u32 owner, u16 x, u16 y) {
  return hex->bombed == 0 && hex->owner == static_cast<i8>(owner) && AiHexUndefendedFromAirYN(hex, x, y);
}

}  // namespace

// With values 10 against 20, losses 3 and 4 and strengths of 10, ratio is 300 / 80 = 3 and
// lossRatio is 30 / 4 = 7. A defender loss of 10 would count as 36. If the defender loses nothing,
// the divisor becomes 1 and lossRatio is 10, or 1 when the attacker loses nothing either.
AiExchangeRec AiRateExchange(u32 attackerValue, u32 targetValue, i32 attackerLoss, i32 defenderLoss,
                             u8 attackerStrength, u8 targetStrength, i64 exposure) {
  i64 dl = defenderLoss;
  if (dl >= targetStrength) dl = dl * 3 + 6;
  i64 al = attackerLoss;
  if (al >= attackerStrength) al = al * 3 + 6;
  // Added after the tripling, so exposure alone never makes a loss count as destruction.
  al += exposure;
  // Full-width products: taken to 16 bits, a costly loss could pass as a cheap one.
  AiExchangeRec x{};
  x.ratio = (i64{attackerValue} * al * 10) / std::max<i64>(1, i64{targetValue} * dl);
  x.lossRatio = dl != 0 ? (al * 10) / dl : (al != 0 ? 10 : 1);
  // Stance 0, with its limit of 7, then has to be convinced by the value ratio.
  if (al > kCostlyLoss) x.lossRatio = 10;
  return x;
}

bool AiExchangeAcceptableYN(u8 stance, const AiExchangeRec& exchange) {
  const i64 limit = stance == kStanceHold ? kHoldLimit : kOtherLimit;
  // One ratio below the limit is enough: under stance 0, 9 and 6 pass while 7 and 7 fail.
  return exchange.ratio < limit || exchange.lossRatio < limit;
}

void AiAddTarget(UnitRec* target, u16 x, u16 y) {
  const u8 cover = CoverOf(x, y);
  for (u32 i = 0; i < gAiTargetCount; ++i) {
    AiTargetRec& t = gAiTargets[i];
    if (t.unit != target) continue;
    // Each target is listed once, and equal cover keeps the hex found first.
    if (cover > t.cover) t = AiTargetRec{target, x, y, cover};
    return;
  }
  // The cap of 200 keeps every index clear of kAiNoTarget, 255.
  if (gAiTargetCount < kAiMaxTargets) gAiTargets[gAiTargetCount++] = AiTargetRec{target, x, y, cover};
}

void AiListTargets(UnitRec* unit, bool moving, bool artilleryOnly) {
  gAiTargetCount = 0;
  if (unit == nullptr || ListsNothingYN(unit, moving, artilleryOnly)) return;
  // A bombing objective replaces the ordinary list. When none is found the count is back at 0 and
  // the normal listing goes on.
  if (AiOwnClass(unit) == kClassLevelBomber && !artilleryOnly && AiFindBombingTarget(unit, moving)) return;
  const u8 c = AiCurClass(unit);
  if (c >= kClassCount || !kWeaponTable[c].lists) return;
  const WeaponRec& w = kWeaponTable[c];
  if (!moving) {
    ListFrom(unit, unit->x, unit->y, w, artilleryOnly);
    return;
  }
  AiBoxCornerRec lo{};
  AiBoxCornerRec hi{};
  // The box only bounds the scan; GetReachAt decides which hexes in it can be entered.
  AiRangeBox(unit->x, unit->y, AiOtherModeMovePoints(unit), &lo, &hi);
  for (i32 x = lo.x; x <= hi.x; ++x) {
    for (i32 y = lo.y; y <= hi.y; ++y) {
      u8 layer = 0;
      const u16 fx = static_cast<u16>(x);
      const u16 fy = static_cast<u16>(y);
      if (GetReachAt(fx, fy, &layer) == kUnreachable || layer != 0 || IsOwnCarrierHexYN(unit, fx, fy)) continue;
      ListFrom(unit, fx, fy, w, artilleryOnly);
    }
  }
}

// Sums the unit's own, mount and embarked equipment and the same for everything it carries, so a
// loaded transport weighs more in the exchange. Empty or unknown equipment numbers add nothing.
u16 AiUnitValue(const UnitRec* unit) {
  if (unit == nullptr) return 0;
  u32 total = 0;
  auto add = [&total](const UnitRec* u) {
    for (u16 id : {u->equip, u->mountEquip, u->embarkEquip}) {
      if (id != kNoEquip && id < gEquipCount) total += gEquipment[id].prestigeMultiple;
    }
  };
  add(unit);
  for (u32 i = 0; i < kCarriedPlaces; ++i) {
    const UnitRec* carried = GetCarriedUnit(unit, i);
    if (carried != nullptr) add(carried);
  }
  return static_cast<u16>(total);
}

u8 AiPickBestTarget(UnitRec* unit, bool moving) {
  if (unit == nullptr || gAiTargetCount == 0) return kAiNoTarget;
  if (IsBombingEntryYN(unit)) return PickBombingEntry();
  const PreferenceRec pref = PreferenceOf(AiCurClass(unit));
  const u16 homeX = unit->x;
  const u16 homeY = unit->y;
  i64 best = kStartBest;
  u8 taken = kAiNoTarget;
  bool preferredTaken = false;
  bool secondTaken = false;
  for (u32 i = 0; i < gAiTargetCount; ++i) {
    const AiTargetRec& cand = gAiTargets[i];
    const Rank rank = RankOf(pref, cand.unit);
    // Once an acceptable target of the preferred class is found, other classes are out, however
    // good their ratio.
    if (preferredTaken && !rank.preferred) continue;
    if (secondTaken && rank.second && !rank.preferred) continue;
    unit->x = cand.x;
    unit->y = cand.y;
    ++gAiPreviewCount;
    // The preview leaves its result in gPredictedAttackerLoss and gPredictedDefenderLoss, which
    // must be read before the next one. The position is restored before the allowed test so that a
    // refused candidate cannot leave the unit displaced.
    const bool allowed = ResolveCombat(unit, cand.unit, 0, 1);
    unit->x = homeX;
    unit->y = homeY;
    if (!allowed) continue;
    const AiExchangeRec x = AiRateExchange(AiUnitValue(unit), AiUnitValue(cand.unit), gPredictedAttackerLoss,
                                           gPredictedDefenderLoss, unit->strength, cand.unit->strength,
                                           ExposureLoss(unit, moving, cand.cover));
    if (!AiExchangeAcceptableYN(Stance(unit->owner), x)) continue;
    const i64 ratio = x.ratio;
    if (rank.preferred && !preferredTaken) {
      preferredTaken = true;
    } else if (rank.second && !secondTaken) {
      secondTaken = true;
    } else if (ratio >= best) {
      continue;
    }
    best = ratio;
    taken = static_cast<u8>(i);
  }
  return taken;
}

// Up to four tries, each only if the one before found nothing: artillery targets without moving,
// artillery after a move, any target without moving, any after a move. Pinned units skip the
// moves.
void AiAttack(UnitRec* unit, u8 flag, i32 spare) {
  if (unit == nullptr) return;
  if (IsPlaneYN(unit) && IsBadFlyingWeatherYN()) return;
  // A garrison moved onward fires from where it arrived.
  auto keepPlace = [unit, flag]() { return unit->moved != 0 && flag != 0; };
  UnitRec* target = nullptr;
  bool stop = false;
  if (!keepPlace()) target = ListAndPick(unit, false, true);
  if (target == nullptr && !AiIsPinnedYN(unit)) target = MoveAndPick(unit, true, spare, &stop);
  if (stop) return;
  if (target == nullptr && !keepPlace() && gGameOver == 0) target = ListAndPick(unit, false, false);
  if (target == nullptr && gGameOver == 0 && !AiIsPinnedYN(unit)) target = MoveAndPick(unit, false, spare, &stop);
  if (stop) return;
  if (target != nullptr && gGameOver == 0) {
    ShowAiMove(unit, 0);
    AiFight(unit, target, 0);
  }
  if (unit->attacked != 0 && IsUnitOnMapYN(unit) && gGameOver == 0) {
    AiComputeMoveRange(unit);
    ShowAiMove(unit, 1);
  }
}

// Leaves at most one entry. The moving search does not test reach: MoveAndPick sends the bomber
// toward the hex and lists again from wherever it then stands.
bool AiFindBombingTarget(UnitRec* bomber, bool moving) {
  gAiTargetCount = 0;
  const u32 p = gCurrentPlayer;
  if (bomber == nullptr || p >= kPlayerCount) return false;
  if (!moving) {
    const HexRec* hex = GetHex(bomber->x, bomber->y);
    const i32 owner = hex->owner;
    if (hex->bombed != 0 || owner < 0 || owner >= static_cast<i32>(kPlayerCount) || static_cast<u32>(owner) == p) return false;
    if (gPlayers[owner].state != kPlayerActive || !AtWarYN(owner, p)) return false;
    if (AiBombPriority(hex) == kAiNoBombTarget || !AiHexUndefendedFromAirYN(hex, bomber->x, bomber->y)) return false;
    SetBombingEntry(bomber, bomber->x, bomber->y);
    return true;
  }
  u8 best = kAiNoBombTarget;
  for (u32 q = 0; q < kPlayerCount; ++q) {
    if (q == p || gPlayers[q].state != kPlayerActive || !AtWarYN(q, p)) continue;
    for (u32 i = 0; i < gAiObjectiveCount[q]; ++i) {
      const AiObjectiveRec& o = gAiObjectives[i][q];
      const HexRec* hex = GetHex(o.x, o.y);
      const u8 priority = AiBombPriority(hex);
      // Lower numbers are better. Starting at 6 shuts out worthless hexes, and a tie keeps the
      // objective found first.
      if (priority >= best || !IsBombableObjectiveYN(hex, q, o.x, o.y)) continue;
      best = priority;
      SetBombingEntry(bomber, o.x, o.y);
    }
  }
  return gAiTargetCount != 0;
}

// The first match wins, so a port with a victory value is still 3. A city held by its starting
// owner is 2; once captured it is 4 with a victory value and 5 without.
u8 AiBombPriority(const HexRec* hex) {
  if (hex == nullptr) return kAiNoBombTarget;
  const u8 t = hex->terrain;
  if (t == kTerrainAirfield || t == kTerrainAirbase) return 1;
  if (t == kTerrainCity && hex->owner == hex->startOwner) return 2;
  if (t == kTerrainPort2 || t == kTerrainPort) return 3;
  if (hex->victoryValue != 0) return 4;
  if (t == kTerrainCity) return 5;
  return kAiNoBombTarget;
}

// Hexes without an owner or off the map count as undefended. Otherwise the hex and its neighbours
// are searched, and one defender is enough to refuse.
bool AiHexUndefendedFromAirYN(const HexRec* hex, u16 x, u16 y) {
  if (hex == nullptr || x >= kMaxMapSize || y >= kMaxMapSize) return true;
  const i8 owner = hex->owner;
  if (owner < 0 || owner >= static_cast<i8>(kPlayerCount)) return true;
  if (DefendsHexYN(gHexUnits[x][y], owner)) return false;
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (AiNeighbourHex(dir, x, y, &nx, &ny) && DefendsHexYN(gHexUnits[nx][ny], owner)) return false;
  }
  return true;
}
