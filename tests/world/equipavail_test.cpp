/*
 * Checks which equipment a player may buy, and at what price, against a small table built in
 * memory. The fixture fills the global scenario, equipment and mode, and each test changes one
 * condition before it asks for a price, a first buyable type or a whole list. A price of 0 stands
 * for "not for sale", and the lists follow the same rules. All of this state is global, so
 * TearDown empties the equipment table again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "frontend/campaign_state.h"
#include "world/equipavail.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

// Local numbers for one class and two nations; the nation numbers also serve as bit positions in
// the equipment's nation mask.
constexpr u8 kTank = 1;
constexpr u8 kGermany = 3;
constexpr u8 kItaly = 4;

// A March 1941 scenario with a bonus date of May 1941; equipment 0..3 tanks of the first nation.
class EquipAvailabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // What is not set below stays 0, among it the nation count of player 1, which a later test
    // relies on.
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.year = 41;
    gScenario.month = 3;
    gScenario.bonusYear = 41;
    gScenario.bonusMonth = 5;
    gScenario.nationCount[0] = 2;
    // Player 0's list starts with Italy, while Make gives the tanks to Germany alone, so a search
    // has to go past the first nation to find them.
    gScenario.nations[0][0] = kItaly;
    gScenario.nations[1][0] = kGermany;
    gEquipCount = 4;
    for (u32 i = 0; i < gEquipCount; ++i) Make(i, 41, 3);
    gMajorVictoryYN = 0;
    gCurrentPlayer = 0;
    gCampaignSide = 0;
    SetGameMode(kModeScenarioGame);
  }
  void TearDown() override {
    // Runs before the count is cleared, because the count bounds the loop. Tests that raise it, as
    // to 230, get all their names cleared too.
    for (u32 i = 0; i < gEquipCount; ++i) gEquipment[i].name = nullptr;
    gEquipCount = 0;
  }
  static EquipRec& Make(u32 id, u8 year, u8 month) {
    EquipRec& e = gEquipment[id];
    // Clears only the EquipDataRec part of the record, so the values a previous test left there
    // are gone.
    std::memset(static_cast<EquipDataRec*>(&e), 0, sizeof(EquipDataRec));
    // The name points to a string literal, so nothing may write through it or free it.
    e.name = const_cast<char*>("Light tank");
    e.unitClass = kTank;
    e.prestigeMultiple = 12;
    e.year = year;
    e.month = month;
    e.endYear = 45;
    // One bit for each nation: Germany is 3, so the mask is 8.
    e.nations = 1u << kGermany;
    return e;
  }
};

TEST_F(EquipAvailabilityTest, ScenarioDateGivesThePrice) {
  EXPECT_EQ(GetEquipPurchaseCost(0, kGermany, kTank), 12);
  EXPECT_EQ(GetEquipPurchaseCost(0, kAnyNation, kAnyClass), 12);
  EXPECT_EQ(GetEquipPurchaseCost(0, kItaly, kTank), 0) << "not that nation's";
  EXPECT_EQ(GetEquipPurchaseCost(0, kGermany, kTank + 1), 0) << "another class";
  // Four types have the ids 0 to 3, so 4 is the first id out of range.
  EXPECT_EQ(GetEquipPurchaseCost(4, kGermany, kTank), 0) << "beyond the count";
}

TEST_F(EquipAvailabilityTest, PrototypeOnlyForTheCampaignSideAfterAMajorVictory) {
  // The scenario is in March and the bonus date in May: April lies between them and may come as a
  // prototype, while June is too late even for that.
  Make(1, 41, 4);  // one month newer
  Make(2, 41, 6);  // newer than the bonus date
  EXPECT_EQ(GetEquipPurchaseCost(1, kGermany, kTank), 0);
  gMajorVictoryYN = 1;
  // The major victory alone opens the type, at 2 x 12 = 24.
  EXPECT_EQ(GetEquipPurchaseCost(1, kGermany, kTank), 24) << "twice the price";
  EXPECT_EQ(GetEquipPurchaseCost(2, kGermany, kTank), 0);
  gCurrentPlayer = 1;
  EXPECT_EQ(GetEquipPurchaseCost(1, kGermany, kTank), 0) << "not the campaign side";
}

TEST_F(EquipAvailabilityTest, RetiredDeletedAndEditorOnlyEquipment) {
  // The end year is no longer included: a type ending in 41 is already gone in a 1941 scenario.
  gEquipment[0].endYear = 41;
  EXPECT_EQ(GetEquipPurchaseCost(0, kGermany, kTank), 0);
  // Deleted types keep their slot and are known by this exact name.
  gEquipment[1].name = const_cast<char*>("I'm dead");
  EXPECT_EQ(GetEquipPurchaseCost(1, kGermany, kTank), 0);
  // The mark sits in the third special slot, so the check must look beyond the first.
  gEquipment[2].specials[2] = kSpecialEditorOnly;
  EXPECT_EQ(GetEquipPurchaseCost(2, kGermany, kTank), 0);
  SetGameMode(kModeScenarioEditor);
  EXPECT_EQ(GetEquipPurchaseCost(2, kGermany, kTank), 12);
}

TEST_F(EquipAvailabilityTest, FirstBuyableTriesEveryNationOfThePlayer) {
  // Changing the class of type 0 makes type 1 the first match, so the result 1 cannot be confused
  // with a default of 0.
  gEquipment[0].unitClass = kTank + 1;
  EXPECT_EQ(FindFirstBuyableEquip(0, kTank), 1) << "Germany is the player's second nation";
  // With a count of 1 only Italy is tried, and it may buy none of these tanks.
  gScenario.nationCount[0] = 1;
  EXPECT_EQ(FindFirstBuyableEquip(0, kTank), -1);
  EXPECT_EQ(FindFirstBuyableEquip(1, kTank), -1) << "a player without nations";
}

}  // namespace

namespace {

class BuyableLists : public EquipAvailabilityTest {};

TEST_F(BuyableLists, FullListsTakeNoMore) {
  // More types than either list can hold, so both builds must stop at their limit instead of
  // writing past the end.
  gEquipCount = 230;
  for (u32 i = 0; i < gEquipCount; ++i) Make(i, 40, 1);
  BuildBuyableEquipList(kTank, kGermany);
  EXPECT_EQ(gBuyableCount, kBuyableListSize);
  EXPECT_EQ(gBuyableList[0], 0);
  // Types are added in order from id 0, so in a full list the last entry equals its own index.
  EXPECT_EQ(gBuyableList[kBuyableListSize - 1], kBuyableListSize - 1);
  // With all types turned into transports, the same call fills the other list, and the tank list
  // built before must stay as it was.
  for (u32 i = 0; i < gEquipCount; ++i) gEquipment[i].unitClass = kClassOrganicTransport;
  BuildBuyableEquipList(kClassOrganicTransport, kGermany);
  EXPECT_EQ(gTransportChoiceCount, kTransportChoiceListSize);
  EXPECT_EQ(gTransportChoiceList[kTransportChoiceListSize - 1], kTransportChoiceListSize - 1);
  EXPECT_EQ(gBuyableCount, kBuyableListSize) << "the other list is left alone";
}

TEST_F(BuyableLists, OnlyWhatTheNationMayBuyNowInEquipmentOrder) {
  Make(1, 41, 4);                               // one month too new
  // With type 1 too new and type 2 Italian, Germany is left with 0 and 3, next to each other in
  // the list without a gap.
  gEquipment[2].nations = 1u << kItaly;         // another nation's
  BuildBuyableEquipList(kTank, kGermany);
  ASSERT_EQ(gBuyableCount, 2u);
  EXPECT_EQ(gBuyableList[0], 0);
  EXPECT_EQ(gBuyableList[1], 3);
  BuildBuyableEquipList(kAnyClass, kItaly);
  ASSERT_EQ(gBuyableCount, 1u);
  EXPECT_EQ(gBuyableList[0], 2);
}

TEST_F(BuyableLists, TransportsByThePlayersOwnTransportEquipment) {
  Make(2, 40, 1).unitClass = kClassSeaTransport;
  Make(3, 40, 1).unitClass = kClassAirTransport;
  // The class is right, but nation 9 is neither of the player's two, so the check for air
  // transport below has to fail.
  gEquipment[3].nations = 1u << 9;  // a nation the player does not have
  // The scenario names one equipment type for each kind of transport and player, and that type
  // decides the answer.
  gScenario.seaTransportEquip[0] = 2;
  gScenario.airTransportEquip[0] = 3;
  EXPECT_TRUE(IsTransportBuyableYN(0, kClassSeaTransport));
  EXPECT_FALSE(IsTransportBuyableYN(0, kClassAirTransport));
  EXPECT_FALSE(IsTransportBuyableYN(0, kTank));
  // Player 7 does not exist; the answer must be false.
  EXPECT_FALSE(IsTransportBuyableYN(7, kClassSeaTransport));
}

}  // namespace
