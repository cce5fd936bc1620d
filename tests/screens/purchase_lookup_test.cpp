/*
 * Checks the lookups that the purchase and deploy screens share: a nation's index within its side,
 * whether a player still has units to place, the nth placed unit and the sorted unit list. The
 * fixture wipes gScenario and gUnits and gives player 1 two nations and four equipment records;
 * the tests then fill slots through Put and call the lookup. BuildUnitList returns nothing and
 * leaves its result in gUnitList and gUnitListCount, so a test must read them before it builds
 * again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/equip.h"
#include "engine/prefs.h"
#include "screens/deploy.h"
#include "screens/gamescreen_state.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units_state.h"

namespace {

// Equipment 0..3: classes 3, 0, 15, 19 (a sea transport an embarked unit shows).
constexpr u8 kClasses[] = {3, 0, 15, 19};
constexpr u8 kGermany = 3;
constexpr u8 kItaly = 4;
constexpr u8 kFrance = 9;

class UnitLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gUnits, 0, sizeof gUnits);
    gScenario.nationCount[1] = 2;
    gScenario.nations[0][1] = kGermany;
    gScenario.nations[1][1] = kItaly;
    gScenario.nations[2][1] = kFrance;  // past the count: not one of the side's
    for (u32 i = 0; i < std::size(kClasses); ++i) {
      gEquipment[i] = EquipRec{};
      gEquipment[i].unitClass = kClasses[i];
    }
    gEquipCount = std::size(kClasses);
    gCurrentPlayer = 1;
    gPurchaseFromGame = 0;
    SetGameMode(kModeScenarioGame);
  }
  void TearDown() override {
    gEquipCount = 0;
    std::memset(gUnits, 0, sizeof gUnits);
  }
  // Fills one slot with a live unit that shows its own equipment, so its current class is that of
  // equip. gUnits is indexed by slot first, then player. The reference lets a test kill or embark
  // the unit afterwards.
  static UnitRec& Put(u32 slot, u32 player, u16 equip, bool offMap = false) {
    UnitRec& u = gUnits[slot][player];
    u.strength = 10;
    u.equip = equip;
    u.mountEquip = kNoEquip;
    u.embarkEquip = kNoEquip;
    u.mode = kModeOwn;
    u.offMap = offMap ? 1 : 0;
    u.owner = static_cast<u8>(player);
    u.slot = static_cast<u8>(slot);
    return u;
  }
};

TEST_F(UnitLookupTest, FindNationIndexLooksOnlyAtTheCurrentSidesNations) {
  struct Case {
    u8 nation;
    i16 index;
  };
  for (const Case c : {Case{kGermany, 0}, Case{kItaly, 1}, Case{kFrance, -1}, Case{0, -1}}) {
    EXPECT_EQ(FindNationIndex(c.nation), c.index) << "nation " << +c.nation;
  }
  // SetUp gave nations to player 1 alone, so the count here is 0 and even a valid nation gives -1.
  gCurrentPlayer = 0;  // a side with no nations
  EXPECT_EQ(FindNationIndex(kGermany), -1);
}

TEST_F(UnitLookupTest, AllUnitsPlacedIgnoresEmptySlotsAndOtherPlayers) {
  EXPECT_TRUE(AllUnitsPlacedYN(1)) << "no units";
  Put(3, 1, 0);
  Put(90, 0, 0, true);  // another player's waiting unit
  // Strength 0 marks a slot as empty, whatever its other fields still say.
  UnitRec& dead = Put(100, 1, 0, true);
  dead.strength = 0;  // a destroyed unit is off the map too
  EXPECT_TRUE(AllUnitsPlacedYN(1));
  Put(120, 1, 1, true);
  EXPECT_FALSE(AllUnitsPlacedYN(1));
  EXPECT_FALSE(AllUnitsPlacedYN(0));
  // kPlayerCount is one past the last player; the answer must come without reading a column that
  // does not exist.
  EXPECT_TRUE(AllUnitsPlacedYN(kPlayerCount)) << "no such player";
}

TEST_F(UnitLookupTest, NthPlacedUnitCountsLiveOnMapUnitsInSlotOrder) {
  Put(5, 1, 0);
  Put(2, 1, 0, true);  // waiting: skipped
  Put(90, 1, 1);
  Put(1, 0, 0);        // another player's
  UnitRec& dead = Put(7, 1, 0);
  dead.strength = 0;
  EXPECT_EQ(GetNthPlacedUnit(0), &gUnits[5][1]);
  EXPECT_EQ(GetNthPlacedUnit(1), &gUnits[90][1]);
  EXPECT_EQ(GetNthPlacedUnit(2), nullptr);
}

TEST_F(UnitLookupTest, UnitListSortsByCurrentClassThenSlot) {
  Put(150, 1, 1);                       // class 0
  Put(4, 1, 0);                         // class 3
  Put(9, 1, 1, true);                   // class 0, waiting
  Put(2, 1, 2);                         // class 15
  UnitRec& embarked = Put(1, 1, 1);     // shows its sea transport: class 19
  embarked.embarkEquip = 3;
  embarked.mode = kModeEmbarked;
  Put(0, 0, 1);                         // another player's

  // The classes run 0, 0, 3, 15, 19. Slot 9 precedes 150 although it was put later, and slot 1
  // comes last because it sorts by its transport's class 19, not its own 0.
  BuildUnitList(true);
  const u16 all[] = {9, 150, 4, 2, 1};
  ASSERT_EQ(gUnitListCount, std::size(all));
  for (u32 i = 0; i < std::size(all); ++i) EXPECT_EQ(gUnitList[i], all[i]) << "entry " << i;
  EXPECT_EQ(FindUnitListIndex(4), 2);
  EXPECT_EQ(FindUnitListIndex(0), -1);

  BuildUnitList(false);
  const u16 placed[] = {150, 4, 2, 1};
  ASSERT_EQ(gUnitListCount, std::size(placed));
  for (u32 i = 0; i < std::size(placed); ++i) EXPECT_EQ(gUnitList[i], placed[i]) << "entry " << i;
  EXPECT_EQ(FindUnitListIndex(9), -1) << "a stale entry past the count is not found";
}

TEST_F(UnitLookupTest, UnitListIsEmptyWhenBuyingDuringPlay) {
  Put(4, 1, 0);
  gPurchaseFromGame = 1;
  BuildUnitList(true);
  EXPECT_EQ(gUnitListCount, 0);
  gPurchaseFromGame = 0;
}

TEST_F(UnitLookupTest, UnitListHoldsAFullSide) {
  // The units share one class, so the slot alone decides the order and the last entry equals its
  // own slot number.
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) Put(slot, 1, 0);
  BuildUnitList(true);
  EXPECT_EQ(gUnitListCount, kUnitSlotCount);
  EXPECT_EQ(gUnitList[kUnitSlotCount - 1], kUnitSlotCount - 1);
}

}  // namespace
