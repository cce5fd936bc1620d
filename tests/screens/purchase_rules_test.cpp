/*
 * Checks the purchase screen's rules without opening the screen: prices, what the map type and
 * game mode allow, the transport offer, the buy test, the free-slot counters and the lists of
 * types. The fixture writes a ten-type equipment table and a side with small limits straight into
 * the globals. Tests then choose a type with Choose, add units with Owned and read the answer from
 * a return value or a global. The allowed flag is worked out when a type is chosen, so the map
 * type and game mode must be set before Choose.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "screens/gamescreen_state.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "world/equipavail.h"
#include "world/map_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units_state.h"

namespace {

constexpr u8 kFirstNation = 3;
constexpr u8 kSecondNation = 4;

// The test's equipment ids.
enum : u16 {
  kRifles = 0,       // class 0 on foot: strength 10, step 12
  kRiflesII = 1,     // class 0 on foot: strength 10, step 15
  kTruck = 2,        // organic transport: strength 6, step 3, fuel 40
  kTruckII = 3,      // organic transport: strength 10, step 4
  kTank = 4,         // class 1 on tracks: strength 10, step 20
  kDestroyer = 5,    // class 9
  kFighter = 6,      // class 15
  kBattleship = 7,   // class 10
  kGiant = 8,        // class 1: strength 255, step 255, past 16 bits with the fifth
  kFreighter = 9,    // class 19
  kTestEquipCount = 10,
};

// One row of the table below: the few equipment fields that differ between the test's types. SetUp
// gives the rest the same values for each type.
struct TypeRec {
  u8 unitClass, moveMode, strength, step, fuel;
};
// The rows stand in the order of the ids above, since SetUp uses the id as the index. A new id
// needs its row at the same place.
constexpr TypeRec kTypes[kTestEquipCount] = {
    {0, 3, 10, 12, 0}, {0, 3, 10, 15, 0}, {8, 8, 6, 3, 40},  {8, 8, 10, 4, 50},  {1, 1, 10, 20, 50},
    {9, 7, 10, 30, 60}, {15, 5, 10, 25, 60}, {10, 6, 15, 40, 80}, {1, 1, 255, 255, 0}, {19, 7, 10, 5, 0},
};

class PurchaseRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gUnits, 0, sizeof gUnits);
    std::memset(gPlayers, 0, sizeof gPlayers);
    // June 41 lies within the 39 to 50 span given to the equipment below, so no type is left out
    // because of its date.
    gScenario.year = 41;
    gScenario.month = 6;
    gScenario.nationCount[0] = 2;
    gScenario.nations[0][0] = kFirstNation;
    gScenario.nations[1][0] = kSecondNation;
    // Two land places and four naval ones make up the six core slots set below. The limits are
    // this small so that a test can fill them with two or three units.
    gScenario.coreLimit[0] = 2;
    gScenario.navalCoreLimit[0] = 4;
    gPlayers[0].coreSlots = 6;
    gPlayers[0].auxSlots = 2;
    gPlayers[0].state = kPlayerActive;
    for (u32 i = 0; i < kTestEquipCount; ++i) {
      EquipRec& e = gEquipment[i];
      e = EquipRec{};
      e.unitClass = kTypes[i].unitClass;
      e.moveMode = kTypes[i].moveMode;
      e.maxStrength = kTypes[i].strength;
      e.prestigeMultiple = kTypes[i].step;
      e.maxFuel = kTypes[i].fuel;
      e.maxAmmo = 6;
      e.year = 39;
      e.month = 1;
      e.endYear = 50;
      e.nations = 0x7FFFFFFF;
    }
    gEquipCount = kTestEquipCount;
    // On map type 2 land units may be bought in a scenario game but ships may not, which is why
    // tests that want a destroyer also change the mode.
    gMap.mapType = 2;
    gCurrentPlayer = 0;
    gPrestige[0] = 1000;
    gPurchaseUpgradeMode = 0;
    gPurchaseFromGame = 0;
    gPurchaseCore = 1;
    gPurchaseNationTab = 0;
    gPurchaseSelectedSlot = kNoPurchaseChoice;
    gPurchaseTransportEquip = kNoPurchaseEquip;
    gPurchaseTransportChoice = kNoPurchaseEquip;
    SetGameMode(kModeScenarioGame);
  }
  void TearDown() override {
    gEquipCount = 0;
    gMap.mapType = 0;
    std::memset(gUnits, 0, sizeof gUnits);
  }

  // The chosen equipment as a click on its tile makes it, with the transport chosen (or none).
  static void Choose(i32 equip, i16 transport = kNoPurchaseEquip) {
    // With -1 nothing is chosen and the class of the previous choice stays in force.
    gPurchaseClass = equip >= 0 ? gEquipment[equip].unitClass : gPurchaseClass;
    gPurchaseSelectedEquip = equip;
    UpdatePurchaseAllowed();
    // Set after the update, so the transport the test asked for is what the price sees.
    gPurchaseTransportEquip = transport;
  }
  // Fills a slot of player 0 with a unit of the first nation. In these tests low slots hold core
  // units and slots from 80 on hold auxiliary ones.
  static UnitRec& Owned(u32 slot, u16 equip, u16 mount) {
    UnitRec& u = gUnits[slot][0];
    u.strength = 10;
    u.equip = equip;
    u.mountEquip = mount;
    u.embarkEquip = kNoEquip;
    u.nation = kFirstNation;
    u.owner = 0;
    u.slot = static_cast<u8>(slot);
    return u;
  }
  // Prepares upgrade mode and the unit but not the new type, so a Choose has to follow.
  static void SelectForUpgrade(u32 slot) {
    gPurchaseUpgradeMode = 1;
    gPurchaseSelectedSlot = static_cast<i32>(slot);
  }
};

TEST_F(PurchaseRulesTest, PricesOfPurchasesAndUpgrades) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    bool upgrade;
    u16 price;
  };
  // A purchase costs strength times step plus a fifth: rifles 10 * 12 = 120, plus 24, is 144; the
  // tank 10 * 20 = 200, plus 40, is 240, its truck being ignored. The giant's 255 * 255 = 65025
  // plus 13005 is 78030, more than a u16 can hold, so it is refused. Upgrades leave out the fifth:
  // 10 * 15 = 150, and the new transport adds 10 * 4 = 40.
  const Case cases[] = {
      {"a unit alone, plus a fifth", [] { Choose(kRifles); }, false, 144},
      // The transport is priced at the unit's strength (10), not its own (6): 120 + 30, plus 30.
      {"with a weaker transport", [] { Choose(kRifles, kTruck); }, false, 180},
      {"with a transport it cannot take", [] { Choose(kTank, kTruck); }, false, 240},
      {"nothing chosen", [] { Choose(-1); }, false, kNotPossible},
      {"barred from the map", [] { gMap.mapType = 1; Choose(kRifles); }, false, kNotPossible},
      {"in upgrade mode nothing is bought", [] { Owned(3, kRifles, kNoEquip); SelectForUpgrade(3); Choose(kRiflesII); },
       false, kNotPossible},
      {"past 16 bits", [] { Choose(kGiant); }, false, kNotPossible},
      {"the editor gives it away", [] { SetGameMode(kModeScenarioEditor); Choose(kRifles, kTruck); }, false, 0},
      // No fifth and no credit for the old equipment.
      {"upgrade within the class", [] { Owned(3, kRifles, kNoEquip); SelectForUpgrade(3); Choose(kRiflesII); }, true, 150},
      {"upgrade with a new transport priced at the old unit's strength",
       [] { Owned(3, kRifles, kNoEquip); SelectForUpgrade(3); Choose(kRiflesII, kTruckII); }, true, 150 + 40},
      {"upgrade that only drops the transport",
       [] { Owned(3, kRifles, kTruck); SelectForUpgrade(3); Choose(kRifles); }, true, 0},
      {"upgrade to another class", [] { Owned(3, kRifles, kNoEquip); SelectForUpgrade(3); Choose(kTank); }, true,
       kNotPossible},
      {"upgrade to the same equipment", [] { Owned(3, kRifles, kNoEquip); SelectForUpgrade(3); Choose(kRifles); },
       true, kNotPossible},
      {"upgrade of a unit of the other tab's nation",
       [] { Owned(3, kRifles, kNoEquip).nation = kSecondNation; SelectForUpgrade(3); Choose(kRiflesII); }, true,
       kNotPossible},
      {"upgrade in play without the upgrade command",
       [] { Owned(3, kRifles, kNoEquip); gPurchaseSelectedSlot = 3; Choose(kRiflesII); }, true, kNotPossible},
      {"an auxiliary unit in campaign transit",
       [] { SetGameMode(kModeCampaignTransit); Owned(81, kRifles, kNoEquip); gPurchaseSelectedSlot = 81; Choose(kRiflesII); },
       true, kNotPossible},
      {"a core unit in campaign transit",
       [] { SetGameMode(kModeCampaignTransit); Owned(2, kRifles, kNoEquip); gPurchaseSelectedSlot = 2; Choose(kRiflesII); },
       true, 150},
      {"an upgrade in the editor", [] { SetGameMode(kModeScenarioEditor); Owned(3, kRifles, kNoEquip); gPurchaseSelectedSlot = 3; Choose(kRiflesII); },
       true, 0},
  };
  for (const Case& c : cases) {
    // The rows change the mode, map, units and selection, so the fixture is set up afresh for each
    // one. Otherwise the editor row, for example, would make the rows after it free.
    SetUp();
    c.setUp();
    EXPECT_EQ(GetPurchaseCost(c.upgrade), c.price) << c.what;
    TearDown();
  }
}

TEST_F(PurchaseRulesTest, MapTypeAndSituationDecideWhatMayBeUsed) {
  struct Case {
    u8 mapType;
    u32 mode;
    u16 equip;
    bool allowed;
  };
  // Land types are barred on map 1 and ships are barred in play. Transit admits ships on maps 1
  // and 2 but not on 0, and still refuses the freighter's class 19. The editor lifts both the land
  // and the ship bar.
  const Case cases[] = {
      {0, kModeScenarioGame, kRifles, true},        {1, kModeScenarioGame, kRifles, false},
      {1, kModeScenarioGame, kFighter, true},       {2, kModeScenarioGame, kDestroyer, false},
      {1, kModeCampaignTransit, kDestroyer, true},  {2, kModeCampaignTransit, kBattleship, true},
      {0, kModeCampaignTransit, kDestroyer, false}, {1, kModeCampaignTransit, kFreighter, false},
      {0, kModeScenarioEditor, kDestroyer, true},   {1, kModeScenarioEditor, kTank, true},
      {2, kModeCampaign, kDestroyer, false},        {0, kModeCampaign, kFighter, true},
  };
  for (const Case& c : cases) {
    // Map and mode go in before Choose, which works out gPurchaseAllowedYN from them.
    gMap.mapType = c.mapType;
    SetGameMode(c.mode);
    Choose(c.equip);
    EXPECT_EQ(gPurchaseAllowedYN, c.allowed ? 1 : 0) << "map " << +c.mapType << " mode " << c.mode << " equip " << c.equip;
  }
  EXPECT_TRUE(IsEquipmentRestrictedYN(kTestEquipCount, true)) << "no such equipment";
  gMap.mapType = 2;
  // The mode is still kModeCampaign from the last row, so the flag alone makes the difference
  // between these two calls.
  EXPECT_FALSE(IsEquipmentRestrictedYN(kDestroyer, true));
  EXPECT_TRUE(IsEquipmentRestrictedYN(kDestroyer, false));
}

TEST_F(PurchaseRulesTest, OnlyFootAndTowedTypesAreOfferedATransport) {
  Choose(kRifles);
  EXPECT_EQ(gPurchaseWithTransport, 1u);
  Choose(kTank);
  EXPECT_EQ(gPurchaseWithTransport, 0u);
  // With nothing chosen the selected unit's own equipment counts, while the list has entries.
  Owned(3, kRifles, kNoEquip);
  gPurchaseSelectedSlot = 3;
  // No list is built here; the count is set by hand. The class left by the last Choose is still
  // the tank's, so a transport can be offered only on account of the rifles in slot 3.
  gBuyableCount = 1;
  Choose(-1);
  EXPECT_EQ(gPurchaseWithTransport, 1u);
  gBuyableCount = 0;
  Choose(-1);
  EXPECT_EQ(gPurchaseWithTransport, 0u);
}

TEST_F(PurchaseRulesTest, TheBuyTestWantsPrestigeTheFirstNationForCoreAndAFreeSlot) {
  Choose(kRifles);
  EXPECT_TRUE(CanBuySelectedEquipYN());
  gPurchaseNationTab = 1;
  EXPECT_FALSE(CanBuySelectedEquipYN()) << "a core unit of the second nation";
  gPurchaseCore = 0;
  EXPECT_TRUE(CanBuySelectedEquipYN()) << "an auxiliary one is fine";
  // The side has two auxiliary slots, 80 and 81, and these two units fill them.
  Owned(80, kRifles, kNoEquip);
  Owned(81, kRifles, kNoEquip);
  EXPECT_FALSE(CanBuySelectedEquipYN()) << "both auxiliary slots taken";
  gPurchaseCore = 1;
  gPurchaseNationTab = 0;
  gPrestige[0] = 143;
  EXPECT_FALSE(CanBuySelectedEquipYN()) << "one short of 144";
  gPrestige[0] = 144;
  EXPECT_TRUE(CanBuySelectedEquipYN());
  // Two tanks use up the land limit of 2, although four of the six core slots are still empty.
  Owned(0, kTank, kNoEquip);
  Owned(1, kTank, kNoEquip);
  EXPECT_FALSE(CanBuySelectedEquipYN()) << "the land core limit of 2 is reached";
  Choose(kDestroyer);
  gMap.mapType = 2;
  SetGameMode(kModeCampaignTransit);
  // Chosen again after the mode change, because the allowed flag for a ship on map 2 differs
  // between a scenario game and transit.
  Choose(kDestroyer);
  // A destroyer costs 10 * 30 = 300 plus 60, so the 144 left from above would fail the test for
  // the wrong reason.
  gPrestige[0] = 1000;
  EXPECT_TRUE(CanBuySelectedEquipYN()) << "a ship takes a naval place";
  // The battleship's three places and the destroyer's one reach the naval limit of 4.
  Owned(2, kBattleship, kNoEquip);
  Owned(3, kDestroyer, kNoEquip);
  EXPECT_FALSE(CanBuySelectedEquipYN()) << "a battleship fills three of the four naval places";
}

TEST_F(PurchaseRulesTest, SlotCountersCountTheCoreByKindAndTheAuxiliaryGaps) {
  Owned(0, kBattleship, kNoEquip);
  Owned(1, kRifles, kNoEquip);
  Owned(81, kRifles, kNoEquip);
  // Naval: 4 - 3 for the battleship leaves 1. Land: 2 - 1 for the rifles leaves 1. Of the
  // auxiliary slots 80 and 81, the lower one is free although the higher is taken.
  EXPECT_EQ(CountFreeCoreSlots(kSlotNavalCore), 1u);
  EXPECT_EQ(CountFreeCoreSlots(kSlotLandCore), 1u);
  EXPECT_EQ(CountFreeAuxSlots(), 1u);
  EXPECT_EQ(CountPlayerUnits(0), 3);
  Owned(2, kDestroyer, kNoEquip);
  Owned(3, kDestroyer, kNoEquip);
  // The ships now need 3 + 1 + 1 = 5 of 4 places. The count is unsigned, so the excess has to be
  // caught before it wraps to a huge number.
  EXPECT_EQ(CountFreeCoreSlots(kSlotNavalCore), 0u) << "over the limit counts as none left";
}

TEST_F(PurchaseRulesTest, ChangingTabOrClassRebuildsTheListsAndChoosesTheFirstType) {
  // Starts from no tab at all, so that the call below is a change of tab even though the class
  // stays 0.
  gPurchaseNationTab = kNoNationTab;
  gPurchaseClass = 0;
  SelectPurchaseNationAndClass(0, 0);
  // Both rifle types are of class 0, and the two trucks fill the transport list. The first entry
  // becomes the chosen type and the one whose figures are shown.
  EXPECT_EQ(gBuyableCount, 2u);
  EXPECT_EQ(gPurchaseSelectedEquip, kRifles);
  EXPECT_EQ(gStatsEquip, kRifles);
  EXPECT_EQ(gTransportChoiceCount, 2u);
  EXPECT_EQ(gPurchaseSeaAirPage, 0);
  // Class 15 is on the sea and air page, so the page has to turn along with the class.
  SelectPurchaseNationAndClass(0, 15);
  EXPECT_EQ(gPurchaseSelectedEquip, kFighter);
  EXPECT_EQ(gPurchaseSeaAirPage, 1);
  EXPECT_EQ(gPurchasePageFirstClass, gPurchaseSeaFirstClass);
  // A tab past the side's nations reads no nation: nothing can be bought there.
  SelectPurchaseNationAndClass(4, 15);
  EXPECT_EQ(gBuyableCount, 0u);
  EXPECT_EQ(gTransportChoiceCount, 0u);
  // An empty list must clear the choice as well; otherwise the fighter chosen before could still
  // be bought.
  EXPECT_EQ(gPurchaseSelectedEquip, -1);
  EXPECT_EQ(gPurchaseAllowedYN, 0);
}

TEST_F(PurchaseRulesTest, TheListsStopAtTheirCapacity) {
  constexpr u32 kMany = 520;
  // Copies are needed because the loop overwrites the originals: entry 2, the truck, becomes
  // rifles on the loop's third pass.
  const EquipRec rifles = gEquipment[kRifles], truck = gEquipment[kTruck];
  for (u32 i = 0; i < kMany; ++i) gEquipment[i] = i % 2 == 0 ? rifles : truck;
  // Half of the 520 records are rifles and half trucks, 260 of each, enough to overfill either
  // list. SetUp later rewrites just the first ten, and the smaller count hides the others.
  gEquipCount = kMany;
  BuildBuyableEquipList(0, kFirstNation);
  EXPECT_EQ(gBuyableCount, kBuyableListSize);
  // For the transport class the same builder fills the transport list instead of the buyable one.
  BuildBuyableEquipList(kClassOrganicTransport, kFirstNation);
  EXPECT_EQ(gTransportChoiceCount, kTransportChoiceListSize);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) Owned(slot, kRifles, kNoEquip);
  BuildUnitList(true);
  EXPECT_EQ(gUnitListCount, kUnitListSize);
}

}  // namespace
