// The game screen's unit rules that need no screen: the next-unit cycle and entrenchment growth.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/equip.h"
#include "screens/entrench.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

// A fixture with player 0 current, a 4 by 4 map of city hexes and one equipment entry for each
// kind of class the tests need. Each test sets the slot ranges itself and places its units with
// Put.
class UnitsOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gUnits, 0, sizeof gUnits);
    std::memset(gPlayers, 0, sizeof gPlayers);
    gEquipment[0] = EquipRec{};  // class 0
    gEquipment[1] = EquipRec{};
    gEquipment[1].unitClass = 1;
    gEquipment[2] = EquipRec{};
    gEquipment[2].unitClass = 15;  // aircraft: rate 0
    gEquipment[3] = EquipRec{};
    gEquipment[3].unitClass = 25;  // a class byte past the tables
    gEquipCount = 4;
    gCurrentPlayer = 0;
    gCycleUnit = nullptr;
    gSelectedUnit = nullptr;
    hexes_.assign(4 * 4, HexRec{});
    for (HexRec& h : hexes_) h.terrain = kTerrainCity;  // base 3
    gMap = MapRec{};
    gMap.width = gMap.height = 4;
    // gMap only borrows the vector's storage, so hexes_ must not be resized after this, and
    // TearDown clears gMap before the vector goes.
    gMap.hexes = hexes_.data();
  }
  void TearDown() override {
    std::memset(gUnits, 0, sizeof gUnits);
    gMap = MapRec{};
    gEquipCount = 0;
    gCycleUnit = nullptr;
  }
  static UnitRec* Put(u32 slot, u16 equip = 0) {
    UnitRec* u = &gUnits[slot][0];
    *u = UnitRec{};
    u->equip = equip;
    // Zero would name equipment entry 0, so having none needs its own value; the slot links below
    // follow the same rule.
    u->mountEquip = u->embarkEquip = kNoEquip;
    u->strength = 5;
    u->x = 1;
    u->y = 1;
    u->slot = static_cast<u8>(slot);
    u->containerSlot = u->capOfSlot = kNoSlot;
    RebuildUnitPointers(u);
    return u;
  }
  // Slot 0 is a real slot, so -1 stands for no unit.
  static i32 NextSlot() {
    const UnitRec* u = DetermineNextCycled();
    return u == nullptr ? -1 : u->slot;
  }
  std::vector<HexRec> hexes_;
};

// The core range is slots 0 to 9 and the auxiliary range 80 to 84. Pass 1 searches onward from the
// position to the end of its range, pass 2 the other range, and pass 3 the first range again, up
// to and including the start.
TEST_F(UnitsOnScreenTest, TheCycleRunsThroughThreePassesInsideTheRanges) {
  gPlayers[0].coreSlots = 10;
  gPlayers[0].auxSlots = 5;
  Put(2);
  Put(4)->done = 1;
  Put(6);
  Put(82);
  // No position: from the auxiliary range's last slot, so pass 2 finds the first core unit.
  EXPECT_EQ(NextSlot(), 2);
  gCycleUnit = &gUnits[2][0];
  EXPECT_EQ(NextSlot(), 6) << "pass 1 skips the done unit";
  gCycleUnit = &gUnits[6][0];
  EXPECT_EQ(NextSlot(), 82) << "pass 2: the other range";
  gCycleUnit = &gUnits[82][0];
  EXPECT_EQ(NextSlot(), 2) << "pass 2 from the auxiliary range";
  gUnits[2][0].done = 1;
  gUnits[6][0].done = 1;
  EXPECT_EQ(NextSlot(), 82) << "pass 3: back to the starting slot itself";

  // Pass 1 takes a plane aboard a carrier; passes 2 and 3 skip it.
  gUnits[6][0].done = 0;
  gUnits[6][0].containerSlot = 9;
  gCycleUnit = &gUnits[2][0];
  EXPECT_EQ(NextSlot(), 6);
  // Pass 2 finds 2 and 4 done and 6 aboard, so pass 3 comes back to 82.
  gCycleUnit = &gUnits[82][0];
  EXPECT_EQ(NextSlot(), 82);
}

TEST_F(UnitsOnScreenTest, AnEmptyAuxiliaryRangeStartsAtTheCoreRangesLastSlot) {
  gPlayers[0].coreSlots = 10;
  gPlayers[0].auxSlots = 0;
  Put(9);
  EXPECT_EQ(NextSlot(), 9) << "pass 3 includes the start";
  gPlayers[0].coreSlots = 0;
  EXPECT_EQ(DetermineNextCycled(), nullptr) << "no units allowed";
}

TEST_F(UnitsOnScreenTest, AFullAuxiliaryRangeNeverReadsPastTheLastSlot) {
  gPlayers[0].coreSlots = 0;
  // 80 + 120 makes 199 the last slot, where the search starts. Pass 1 has nothing after it, and
  // pass 3 runs from 80 upward, so a unit in 80 is found before the one in 199.
  gPlayers[0].auxSlots = 120;
  EXPECT_EQ(DetermineNextCycled(), nullptr);
  Put(199);
  EXPECT_EQ(NextSlot(), 199);
  Put(80);
  EXPECT_EQ(NextSlot(), 80);
}

TEST_F(UnitsOnScreenTest, EntrenchmentGrowsByTheClassRateUpToFiveAboveTheTerrain) {
  gPlayers[0].state = kPlayerActive;
  gPlayers[0].coreSlots = 10;
  UnitRec* inf = Put(0, 0);
  inf->entrench = 0;
  struct Step {
    u8 level, progress;
  };
  // The first call only lifts the unit to the city's base of 3, with no progress.
  GrowEntrenchment(0);
  EXPECT_EQ(inf->entrench, 3);
  EXPECT_EQ(inf->entrenchProgress, 0);
  // The figures fit a gain of 12 a turn and a cost that rises by 9 a level: 12 - 4 = 8, then 8 +
  // 12 - 13 = 7, then 19 is short of 22, then 19 + 12 - 22 = 9.
  for (const Step s : {Step{4, 8}, Step{5, 7}, Step{5, 19}, Step{6, 9}}) {
    GrowEntrenchment(0);
    EXPECT_EQ(inf->entrench, s.level);
    EXPECT_EQ(inf->entrenchProgress, s.progress);
  }
  for (int turn = 0; turn < 30; ++turn) GrowEntrenchment(0);
  EXPECT_EQ(inf->entrench, 8) << "at most base + 5";

  // This limit holds even below the city's base of 3.
  UnitRec* limited = Put(1, 1);
  for (int turn = 0; turn < 30; ++turn) GrowEntrenchment(0);
  EXPECT_EQ(limited->entrench, 2) << "class 1 never above 2";

  UnitRec* moved = Put(2, 0);
  // At the base level already, the unit has only progress to gain, so the checks below isolate the
  // effect of moved.
  moved->entrench = 3;
  moved->moved = 1;
  GrowEntrenchment(0);
  EXPECT_EQ(moved->entrench, 3);
  EXPECT_EQ(moved->entrenchProgress, 0) << "a unit that moved gains nothing";

  UnitRec* plane = Put(3, 2);
  UnitRec* odd = Put(4, 3);
  GrowEntrenchment(0);
  EXPECT_EQ(plane->entrench, 0);
  EXPECT_EQ(odd->entrench, 0) << "a class past the table has rate 0";

  gPlayers[0].state = kPlayerDormant;
  const u8 before = inf->entrenchProgress;
  // With the flag cleared, only the player's state can hold this unit back.
  moved->moved = 0;
  GrowEntrenchment(0);
  EXPECT_EQ(moved->entrenchProgress, 0);
  EXPECT_EQ(inf->entrenchProgress, before) << "only an active player digs in";
}

}  // namespace
