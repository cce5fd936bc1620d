/*
 * Spends the computer player's prestige on new units and refits. AiChooseBuyTypes first fills a
 * table with one affordable type per nation and class, and garrison purchases then pick from it,
 * so it must run before AiSpendPrestige. Spending goes through objectives, refits, defenders and
 * the army plan in turn, each step drawing on what the earlier ones left. A purchase creates the
 * unit in a free slot and on its hex, and prestige is charged only if that worked.
 */
#include "ai/aibuy.h"

#include <algorithm>

#include "ai/ai.h"
#include "ai/aiconquer.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "ai/aimoves.h"
#include "ai/aiorders.h"
#include "engine/dice.h"
#include "engine/equip.h"
#include "engine/pump.h"
#include "engine/tools.h"
#include "screens/entrench.h"
#include "screens/purchase.h"
#include "world/combat.h"
#include "world/counters.h"
#include "world/equipavail.h"
#include "world/events.h"
#include "world/fog.h"
#include "world/map.h"
#include "world/map_state.h"
#include "world/movement.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

// Rows follow the player's own list of nations, not nation numbers. A cost of 0 means that nothing
// was chosen for the class.
AiBuyTypeRec gAiBuyTypes[kAiBuyNations];

namespace {

constexpr u8 kSpecialNotBought1 = 1;
constexpr u8 kSpecialNotBought6 = 6;
constexpr u8 kFirstNavalClass = 9;
constexpr u8 kLastNavalClass = 14;
constexpr u8 kClassFighterBuy = 15;
constexpr u8 kClassTacBomberBuy = 16;
constexpr u32 kMaxStoredCost = 0xFFFF;
constexpr u8 kClassGarrisonClose = 0;  // tried first on close terrain
constexpr u8 kClassGarrisonOpen = 3;
constexpr u8 kMinReplacements = 2;
constexpr u8 kCounterMax = 255;
constexpr u8 kClassTank = 1;
constexpr u8 kTankEntrenchCap = 2;

u32 Prestige() { return gPrestige[gCurrentPlayer]; }

bool IsBuyableClassYN(u32 c) { return c < kAiBuyClasses && (c < kFirstNavalClass || c > kLastNavalClass); }

// The full price of one equipment for one nation and class; 0 when it is not bought so.
u32 FullCost(u32 e, u8 nation, u32 c) {
  const EquipRec* equip = &gEquipment[e];
  if (EquipHasSpecialYN(equip, kSpecialNotBought1) || EquipHasSpecialYN(equip, kSpecialNotBought6)) return 0;
  const u32 price = GetEquipPurchaseCost(e, nation, c);
  if (price == 0 || IsEquipmentRestrictedYN(e, false)) return 0;
  // The price is per strength point: 24 at a maximum strength of 10 costs 240.
  const u32 full = u32{equip->maxStrength} * price;
  // Kept at full width: a dearer type stored in 16 bits would be bought for a fraction.
  return full > kMaxStoredCost ? 0 : full;
}

// Goes through the equipment and lets each affordable type challenge the one held. The first
// always gets in, since the held cost is 0. Against a held 200, a type costing 300 replaces it on
// a roll of 250 but not of 150, so dearer types tend to win.
void ChooseForClass(u32 k, u8 nation, u32 c, u32 prestige) {
  AiBuyTypeRec& t = gAiBuyTypes[k];
  for (u32 e = 0; e < gEquipCount; ++e) {
    const u32 full = FullCost(e, nation, c);
    if (full == 0) continue;
    u32 n = full;
    // Halving the roll's limit makes these planes less likely to displace the held type. The full
    // cost is still what gets stored and later paid.
    if ((c == kClassFighterBuy || c == kClassTacBomberBuy) && gEquipment[e].transportable != 0) n /= 2;
    if (full > prestige) continue;
    if (t.cost[c] > static_cast<u32>(RollDice(1, static_cast<i32>(std::max<u32>(n, 1))))) continue;
    t.equip[c] = static_cast<u16>(e);
    t.cost[c] = full;
  }
}

// Stops at 255, where a plain increment would wrap to 0.
void Count(u8* counter) {
  if (*counter < kCounterMax) ++*counter;
}

// Creates the unit and then pays; a refused creation costs nothing.
bool Buy(u8 slot, u16 equip, u32 cost, u16 transport, u32 transportCost, u8 nation, u16 x, u16 y) {
  if (!AiCreateUnit(slot, equip, transport, nation, x, y)) return false;
  ChangePrestige(cost + transportCost, gCurrentPlayer, -1);
  return true;
}

u8 HexNation(u16 x, u16 y) { return GetHex(x, y)->nation; }

bool BuyGarrison(AiObjectiveRec& o, u8* slot) {
  if (*slot == kAiNoPlanSlot) return false;
  u32 cost = 0;
  const u16 equip = AiPickGarrisonType(o.x, o.y, &cost);
  // The unit gets the hex's nation, the same one whose table row AiPickGarrisonType chose from.
  if (equip == kAiNoType || !Buy(*slot, equip, cost, kNoEquip, 0, HexNation(o.x, o.y), o.x, o.y)) return false;
  o.holdState = kAiHeldStrong;
  Count(&o.ownNear);
  *slot = AiFindFreeSlot();
  return true;
}

// Tries the kinds of unit in order until one stands on the hex. Success is read from the hex
// itself, and kinds up to kAiKindFoot count as a strong garrison.
void BringGarrison(AiObjectiveRec& o) {
  for (u8 k = 0; k < kAiKindCount && gGameOver == 0; ++k) {
    AiSendUnitToHex(o.x, o.y, k, true);
    if (gHexUnits[o.x][o.y].ground == nullptr) continue;
    o.holdState = k <= kAiKindFoot ? kAiHeldStrong : kAiHeldWeak;
    Count(&o.ownNear);
    return;
  }
}

bool ReplacementsOfferedYN(const UnitRec* u) {
  u32 experience = 0;
  u32 cost = 0;
  return ComputeReplacements(u, &experience, &cost, false) >= kMinReplacements;
}

UnitRec* OwnHolder(const AiObjectiveRec& o) {
  UnitRec* u = gHexUnits[o.x][o.y].ground;
  return u != nullptr && u->owner == gCurrentPlayer && u->done == 0 ? u : nullptr;
}

// A strong, healthy holder is pinned, and a strong damaged one takes replacements on the spot if
// at least two are offered. Any other holder is moved off only if a bought unit or a foot unit
// could follow it, so the objective is not given up for nothing.
void RelieveHolder(AiObjectiveRec& o, UnitRec* u, u8* slot) {
  if (o.holdState == kAiHeldStrong) {
    if (!AiNeedsRefitYN(u)) {
      AiPin(u);
      return;
    }
    if (ReplacementsOfferedYN(u)) {
      ApplyReplacements(u, false);
      return;
    }
  }
  AiComputeMoveRange(u);
  if (gMoveRangeFound == 0) return;
  u32 cost = 0;
  if (*slot != kAiNoPlanSlot && AiPickGarrisonType(o.x, o.y, &cost) != kAiNoType) {
    AiOrderUnit(u, 1);
    // The order need not have moved the holder, so the hex is looked at again before buying.
    if (gHexUnits[o.x][o.y].ground == nullptr && gGameOver == 0) BuyGarrison(o, slot);
    return;
  }
  // Emptied just for the question below, as the holder would otherwise stand in the way. The unit
  // map must be rebuilt before the early return, or the holder would be missing from its hex.
  gHexUnits[o.x][o.y].ground = nullptr;
  const bool could = AiSendUnitToHex(o.x, o.y, kAiKindFoot, false);
  RebuildUnitMap();
  if (!could) return;
  AiOrderUnit(u, 1);
  if (gHexUnits[o.x][o.y].ground != nullptr) return;
  o.holdState = kAiNotHeld;
  BringGarrison(o);
}

bool OnMapYN(u16 x, u16 y) { return x < gMap.width && y < gMap.height && x < kMaxMapSize && y < kMaxMapSize; }

}  // namespace

void AiChooseBuyTypes() {
  const u32 p = gCurrentPlayer;
  // Cleared ahead of the early returns, so choices made for another player cannot be bought from
  // when this one has no slot or too little prestige.
  for (AiBuyTypeRec& t : gAiBuyTypes) t = AiBuyTypeRec{};
  if (p >= kPlayerCount) return;
  const u32 prestige = Prestige();
  if (AiFindFreeSlot() == kAiNoPlanSlot || prestige < kAiMinBuyPrestige) return;
  const u32 nations = std::min<u32>(gScenario.nationCount[p], kAiBuyNations);
  for (u32 k = 0; k < nations; ++k) {
    for (u32 c = 0; c < kAiBuyClasses; ++c) {
      if (IsBuyableClassYN(c)) ChooseForClass(k, gScenario.nations[k][p], c, prestige);
    }
  }
}

// On map type 1 nothing is bought and units are only refitted. Elsewhere the game-over flag is
// tested before each step, because unit moves made along the way can end the game.
void AiSpendPrestige() {
  if (gCurrentPlayer >= kPlayerCount) return;
  if (gMap.mapType == 1) {
    AiRefitUnits();
    return;
  }
  if (gGameOver == 0) AiBuyAtObjectives(1);
  if (gGameOver == 0) AiBuyAtObjectives(0);
  if (gGameOver == 0) AiRefitUnits();
  if (gGameOver == 0) AiBuyDefenders();
  if (gGameOver == 0) AiBuyByArmyPlan();
}

// Close terrain asks for class 0 first and other terrain for class 3, with the other class as
// second choice. The cost is written only when a type is returned.
u16 AiPickGarrisonType(u16 x, u16 y, u32* cost) {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount || !OnMapYN(x, y)) return kAiNoType;
  const u32 k = GetPlayerNationIndex(HexNation(x, y), p);
  if (k >= kAiBuyNations) return kAiNoType;
  const u8 terrain = GetHexTerrain(x, y);
  const bool close = terrain < kTerrainCount && gCloseTerrain[terrain] != 0;
  const u8 order[2] = {close ? kClassGarrisonClose : kClassGarrisonOpen, close ? kClassGarrisonOpen : kClassGarrisonClose};
  for (u8 c : order) {
    const AiBuyTypeRec& t = gAiBuyTypes[k];
    // The cost must be below the prestige, not equal to it: a type costing 120 is refused at 120
    // and accepted at 121.
    if (t.cost[c] == 0 || t.cost[c] >= Prestige() || !CanPlaceNewUnitAtYN(x, y, t.equip[c])) continue;
    *cost = t.cost[c];
    return t.equip[c];
  }
  return kAiNoType;
}

// Empty objectives are filled in a first pass and holders relieved in a second. Both draw on the
// same free slot, so empty hexes get first call on slots and prestige.
void AiBuyAtObjectives(u8 kind) {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  u8 slot = AiFindFreeSlot();
  u8 threshold = 0;
  for (u32 i = 0; i < gAiObjectiveCount[p] && gGameOver == 0; ++i) {
    AiObjectiveRec& o = gAiObjectives[i][p];
    if (!OnMapYN(o.x, o.y) || !AiObjectiveNeedsUnitYN(&o, kind, &threshold)) continue;
    if (gHexUnits[o.x][o.y].ground == nullptr && !BuyGarrison(o, &slot)) BringGarrison(o);
  }
  for (u32 i = 0; i < gAiObjectiveCount[p] && gGameOver == 0; ++i) {
    AiObjectiveRec& o = gAiObjectives[i][p];
    if (!OnMapYN(o.x, o.y) || !AiObjectiveNeedsUnitYN(&o, kind, &threshold)) continue;
    if (UnitRec* u = OwnHolder(o)) RelieveHolder(o, u, &slot);
  }
}

void AiRefitUnits() {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount) return;
  for (i32 group = 0; group < 2 && gGameOver == 0; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount && gGameOver == 0; ++slot) {
      UnitRec* u = &gUnits[slot][p];
      if (!IsUnitInPlayYN(u) || !AiNeedsRefitYN(u)) continue;
      if (ReplacementsOfferedYN(u)) {
        ApplyReplacements(u, false);
      } else {
        AiWithdrawToRefit(u);
      }
    }
  }
}

// Builds the unit in a local record and touches the tables only once the hex is known to be free.
// The caller must pass a free slot, as whatever is in it gets overwritten, and must settle the
// payment.
bool AiCreateUnit(u8 slot, u16 equip, u16 transport, u8 nation, u16 x, u16 y) {
  const u32 p = gCurrentPlayer;
  if (p >= kPlayerCount || slot >= kUnitSlotCount || equip >= gEquipCount || !OnMapYN(x, y)) return false;
  UnitRec fresh{};
  // Zero is a valid slot number, so the links of the zeroed record must be set to kNoSlot or they
  // would point at slot 0.
  std::fill(std::begin(fresh.carriedSlot), std::end(fresh.carriedSlot), kNoSlot);
  std::fill(std::begin(fresh.capSlot), std::end(fresh.capSlot), kNoSlot);
  fresh.containerSlot = kNoSlot;
  fresh.containerOwner = kNoSlot;
  fresh.capOfSlot = kNoSlot;
  fresh.capOfOwner = kNoSlot;
  fresh.equip = equip;
  fresh.mountEquip = transport;
  fresh.embarkEquip = kNoEquip;
  fresh.mode = kModeOwn;
  const EquipRec& e = gEquipment[equip];
  fresh.strength = e.maxStrength;
  fresh.fuel = e.maxFuel;
  // The larger tank counts: 0 for the unit and 55 for its transport gives 55. An index outside the
  // equipment table adds nothing.
  if (transport < gEquipCount) fresh.fuel = std::max(fresh.fuel, gEquipment[transport].maxFuel);
  fresh.ammo = e.maxAmmo;
  fresh.nation = nation;
  fresh.owner = static_cast<u8>(p);
  fresh.slot = slot;
  fresh.spotted = 1;
  fresh.done = 1;  // a bought unit waits for the next turn
  const i8 bonus = gPlayers[p].experienceBonus;
  fresh.experienceLevel = bonus == 1 || bonus == 2 ? static_cast<u8>(bonus) : 0;
  fresh.x = x;
  fresh.y = y;
  // Asked only after the equipment and mode are filled in. Ships share the ground cell with land
  // units.
  const bool plane = IsPlaneYN(&fresh);
  UnitRec*& cell = plane ? gHexUnits[x][y].air : gHexUnits[x][y].ground;
  // A held cell would lose its unit from the unit map.
  if (cell != nullptr) return false;
  UnitRec* unit = &gUnits[slot][p];
  *unit = fresh;
  // The map must point at the entry in gUnits, since the local record ends with this call.
  cell = unit;
  if (!plane) {
    Count(&gAiContinentUnits[AiContinentAt(x, y)][p]);
    if (!IsShipYN(unit)) {
      const u8 terrain = GetHexTerrain(x, y);
      u8 dig = terrain < kTerrainCount ? gTerrainEntrenchment[terrain] : 0;
      // On terrain worth 3, a tank starts at 2 and other land units at 3.
      if (AiCurClass(unit) == kClassTank) dig = std::min(dig, kTankEntrenchCap);
      unit->entrench = dig;
    }
  }
  SetDefaultUnitName(slot, p);
  RecordReplaceUnit(slot, p);
  if (gShowAiMovesOn != 0) ShowAiMove(unit, 1);
  return true;
}
