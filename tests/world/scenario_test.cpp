/*
 * Checks the deploy hex lists that gScenario keeps for the players, where the entry index comes
 * first and the player second, through adding, removing and searching.
 */
#include <gtest/gtest.h>

#include "world/scenario_state.h"

namespace {

class DeployHexes : public ::testing::Test {
 protected:
  void SetUp() override { gScenario = ScenarioRec{}; }
  void TearDown() override { gScenario = ScenarioRec{}; }
};

TEST_F(DeployHexes, RemovingTheFirstMovesTheOthersDown) {
  ASSERT_TRUE(AddDeployHex(1, 3, 4));
  ASSERT_TRUE(AddDeployHex(1, 5, 6));
  ASSERT_TRUE(AddDeployHex(1, 7, 8));
  ASSERT_TRUE(RemoveDeployHex(1, 0));
  EXPECT_EQ(gScenario.deployHexCount[1], 2);
  EXPECT_EQ(+gScenario.deployHexes[0][1].x, 5u);
  EXPECT_EQ(+gScenario.deployHexes[1][1].y, 8u);
  // Two entries are left after the removal, so index 2 is one past the end; player 6 is past the
  // last player.
  EXPECT_FALSE(RemoveDeployHex(1, 2));
  EXPECT_FALSE(RemoveDeployHex(6, 0));
}

TEST_F(DeployHexes, TheHundredNinetyNinthFitsTheTwoHundredthDoesNot) {
  for (u32 i = 0; i < kMaxDeployHexes; ++i) ASSERT_TRUE(AddDeployHex(0, i % 72, i / 72));
  EXPECT_FALSE(AddDeployHex(0, 70, 70));
  EXPECT_EQ(gScenario.deployHexCount[0], 199);
  EXPECT_EQ(gScenario.deployHexCount[1], 0);
}

TEST_F(DeployHexes, SearchScansPlayersInOrder) {
  AddDeployHex(2, 9, 9);
  AddDeployHex(4, 1, 1);
  AddDeployHex(4, 9, 9);
  u32 player = 99, index = 99;
  // Players 2 and 4 both hold (9, 9). The lower player number wins, so the answer is player 2,
  // index 0.
  ASSERT_TRUE(FindDeployHexEntry(9, 9, &player, &index));
  EXPECT_EQ(player, 2u);
  EXPECT_EQ(index, 0u);
  ASSERT_TRUE(FindDeployHexEntry(1, 1, &player, &index));
  EXPECT_EQ(player, 4u);
  EXPECT_FALSE(FindDeployHexEntry(2, 2, &player, &index));
}

}  // namespace
