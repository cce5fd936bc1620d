// The scenario editor's hex editing: victory hexes, deployment hexes, laid nations and owners.
#include "screens/hexedit.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "screens/deploy_state.h"
#include "screens/placement.h"
#include "world/rules_fixture.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

namespace {

// Exercises the scenario editor's hex tools by calling each on the rules fixture's map and reading
// the hex and scenario records back. Side 0 has two nations and side 1 has one, so a change of
// owner or nation can be told apart by its number. Several cases call a tool twice on the same
// hex, because the second result depends on the state the first call left.
constexpr u8 kPlain = 2;
constexpr u8 kAirfield = 33;
constexpr u8 kSea = 31;
constexpr u8 kAxisNation = 14, kAxisSecond = 6, kAlliedNation = 28;

class HexEditTest : public rulesfix::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    SetGameMode(kModeScenarioEditor);
    // The nation table is indexed by place in the list first and by side second: nations[1][0] is
    // side 0's second nation, not side 1's first.
    gScenario.nationCount[0] = 2;
    gScenario.nations[0][0] = kAxisNation;
    gScenario.nations[1][0] = kAxisSecond;
    gScenario.nationCount[1] = 1;
    gScenario.nations[0][1] = kAlliedNation;
    gLayNationIndex[0] = 0;
    gLayNationIndex[1] = 0;
  }
  void TearDown() override {
    // The game mode is global, so it is put back before the base fixture tears down; otherwise
    // later tests would run in editor mode.
    SetGameMode(kModeScenarioGame);
    RulesTest::TearDown();
  }
  void OwnVictoryHex(u16 x, u16 y, u8 terrain) {
    HexRec& h = Hex(x, y);
    h.terrain = terrain;
    // The starting value is 3, not the 1 a fresh mark writes, so a hex that was cleared, left
    // alone or marked again gives three different readings.
    h.victoryValue = 3;
    h.owner = 0;
    h.nation = kAxisNation;
  }
};

TEST_F(HexEditTest, TakingTheMarkOffPlainLandFreesTheHexButAnAirfieldKeepsItsOwner) {
  OwnVictoryHex(4, 4, kPlain);
  OwnVictoryHex(6, 4, kAirfield);
  ToggleVictoryHex(4, 4);
  ToggleVictoryHex(6, 4);
  // The unary plus widens the byte to an int, so a failure prints a number instead of a character.
  EXPECT_EQ(+Hex(4, 4).victoryValue, 0);
  EXPECT_EQ(+Hex(4, 4).owner, kNeutralOwner);
  EXPECT_EQ(+Hex(4, 4).nation, kNoNation);
  EXPECT_EQ(+Hex(6, 4).victoryValue, 0);
  EXPECT_EQ(+Hex(6, 4).owner, 0);
  EXPECT_EQ(+Hex(6, 4).nation, kAxisNation);
  EXPECT_EQ(+Hex(4, 4).highlight[0], kHighlightNone);
}

TEST_F(HexEditTest, AMarkedHexBecomesTheSidesWithItsChosenNationAndIsLit) {
  // Index 1 selects nations[1][0], which is 6; with the default index 0 the marked hex would get
  // 14.
  gLayNationIndex[0] = 1;
  ToggleVictoryHex(5, 5);
  EXPECT_EQ(+Hex(5, 5).victoryValue, 1);
  EXPECT_EQ(+Hex(5, 5).owner, 0);
  EXPECT_EQ(+Hex(5, 5).nation, kAxisSecond);
  EXPECT_EQ(+Hex(5, 5).highlight[0], kHighlightLit);
  // The other side's victory hex changes hands.
  Hex(7, 5).victoryValue = 2;
  Hex(7, 5).owner = 1;
  Hex(7, 5).nation = kAlliedNation;
  ToggleVictoryHex(7, 5);
  EXPECT_EQ(+Hex(7, 5).owner, 0);
  EXPECT_EQ(+Hex(7, 5).nation, kAxisSecond);
  EXPECT_EQ(+Hex(7, 5).victoryValue, 1);
  // The sea takes no victory hex.
  Paint(8, 5, kSea);
  ToggleVictoryHex(8, 5);
  EXPECT_EQ(+Hex(8, 5).victoryValue, 0);
}

TEST_F(HexEditTest, DeploymentHexesAreAddedRemovedWithTheLaterOnesMovingDownAndNeverTakenFromAnotherSide) {
  ASSERT_TRUE(AddDeployHex(1, 3, 3));
  ToggleDeployHex(4, 4);
  ToggleDeployHex(5, 4);
  ToggleDeployHex(6, 4);
  ASSERT_EQ(gScenario.deployHexCount[0], 3);
  ToggleDeployHex(3, 3);
  EXPECT_EQ(gScenario.deployHexCount[1], 1) << "another side's hex only logs";
  EXPECT_EQ(gScenario.deployHexCount[0], 3);
  ToggleDeployHex(4, 4);
  ASSERT_EQ(gScenario.deployHexCount[0], 2);
  // The list held columns 4, 5, 6; removing the first entry moves 5 to place 0 and 6 to place 1.
  EXPECT_EQ(+gScenario.deployHexes[0][0].x, 5u);
  EXPECT_EQ(+gScenario.deployHexes[1][0].x, 6u);
  EXPECT_EQ(+Hex(5, 4).highlight[0], kHighlightLit);
  EXPECT_EQ(+Hex(4, 4).highlight[0], kHighlightNone);
}

TEST_F(HexEditTest, LayingCyclesTheSidesNationsOnItsOwnHexesAndLeavesOthersAlone) {
  Hex(4, 4).terrain = kTerrainCity;
  LayNationOnHex(4, 4);
  EXPECT_EQ(+Hex(4, 4).nation, kAxisNation) << "a city takes the chosen nation";
  EXPECT_EQ(+Hex(4, 4).owner, kNeutralOwner) << "laying never changes the owner";
  LayNationOnHex(5, 5);
  EXPECT_EQ(+Hex(5, 5).nation, kNoNation) << "plain land without a mark takes none";
  Hex(6, 4).owner = 0;
  // The hex already shows side 0's first nation, so laying steps on: 14 becomes 6, and the next
  // call wraps back to 14.
  Hex(6, 4).nation = kAxisNation;
  LayNationOnHex(6, 4);
  EXPECT_EQ(+Hex(6, 4).nation, kAxisSecond);
  LayNationOnHex(6, 4);
  EXPECT_EQ(+Hex(6, 4).nation, kAxisNation);
  Hex(7, 4).owner = 1;
  Hex(7, 4).nation = kAlliedNation;
  LayNationOnHex(7, 4);
  EXPECT_EQ(+Hex(7, 4).nation, kAlliedNation);
}

TEST_F(HexEditTest, OwnersFlipBetweenTheTwoSidesOnHexesWithANation) {
  Hex(4, 4).nation = kAxisNation;
  Hex(4, 4).owner = kNeutralOwner;
  // A neutral hex goes to side 0 and keeps nation 14; the second flip gives it to side 1 and swaps
  // in that side's nation, 28.
  ToggleHexOwner(4, 4);
  EXPECT_EQ(+Hex(4, 4).owner, 0);
  EXPECT_EQ(+Hex(4, 4).nation, kAxisNation);
  ToggleHexOwner(4, 4);
  EXPECT_EQ(+Hex(4, 4).owner, 1);
  EXPECT_EQ(+Hex(4, 4).nation, kAlliedNation);
  ToggleHexOwner(5, 5);
  EXPECT_EQ(+Hex(5, 5).owner, kNeutralOwner) << "no nation, no change";
}

}  // namespace
