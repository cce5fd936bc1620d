#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editors/reset.h"
#include "engine/heap.h"
#include "engine/texts.h"
#include "frontend/mainmenu.h"
#include "screens/deploy.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr u32 kTestHeapSize = 200000;
constexpr u32 kNameText = 46;
constexpr u32 kDescriptionText = 47;

class NewScenarioDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kTestHeapSize));
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    savedName_ = gTempText[kNameText];
    savedDescription_ = gTempText[kDescriptionText];
    gTempText[kNameText] = name_.data();
    gTempText[kDescriptionText] = description_.data();
  }
  void TearDown() override {
    gTempText[kNameText] = savedName_;
    gTempText[kDescriptionText] = savedDescription_;
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    ShutDownHeap();
  }

  std::string name_ = "New scenario";
  std::string description_ = "No description yet.";

 private:
  char* savedName_ = nullptr;
  char* savedDescription_ = nullptr;
};

TEST_F(NewScenarioDefaultsTest, StartsFromAClearedScenarioWithTheDefaultSettings) {
  std::memset(&gScenario, 0x5A, sizeof gScenario);
  std::memset(gPlayers, 0x5A, sizeof gPlayers);
  SetNewScenarioDefaults();

  EXPECT_EQ(gScenario.facing, 0);
  EXPECT_EQ(gScenario.month, 11);
  EXPECT_EQ(gScenario.day, 8);
  EXPECT_EQ(gScenario.year, 43);
  EXPECT_EQ(gScenario.turnsPerDay, 5);
  EXPECT_EQ(gScenario.daysPerTurn, 0);
  EXPECT_EQ(gScenario.turns, 8);
  EXPECT_EQ(gScenario.nations[0][0], 14);
  EXPECT_EQ(gScenario.nations[0][1], 28);
  EXPECT_EQ(gScenario.nations[0][2], 23);
  EXPECT_EQ(gScenario.nations[0][3], 0);  // the block was cleared first
  EXPECT_EQ(gScenario.nations[1][0], 0);
  EXPECT_EQ(gScenario.night[5], 0);
  EXPECT_EQ(gScenario.deployHexes[3][1].x, 0u);
  for (u32 player = 0; player < kPlayerCount; ++player) {
    SCOPED_TRACE(player);
    EXPECT_EQ(gScenario.nationCount[player], player < 3 ? 1 : 0);
    EXPECT_EQ(gScenario.reinforcements[player], 10);
    EXPECT_EQ(gScenario.lossLimit[player], 1000u);
    EXPECT_EQ(gScenario.minUnits[player], 1);
    EXPECT_EQ(gScenario.startPrestige[player], 1000);
    EXPECT_EQ(gScenario.turnPrestige[29][player], 0);
    EXPECT_EQ(gScenario.aiPrestige[0][player], 0);
    EXPECT_EQ(gPlayers[player].side, player);
    EXPECT_EQ(gPlayers[player].computer, 0u);
    EXPECT_EQ(gDeployDone[player], 0u);
  }
  EXPECT_EQ(gPlayers[0].state, kPlayerActive);
  EXPECT_EQ(gPlayers[1].state, kPlayerActive);
  EXPECT_EQ(gPlayers[2].state, kPlayerAbsent);
  EXPECT_EQ(gPlayers[0].stance, 1);
  EXPECT_EQ(gPlayers[1].stance, 0);
}

TEST_F(NewScenarioDefaultsTest, EveryUnitSlotIsEmptyWithNoEquipment) {
  std::memset(gUnits, 0x5A, sizeof gUnits);
  gDeployHoverUnit = &gUnits[3][1];
  SetNewScenarioDefaults();
  for (auto& row : gUnits)
    for (const UnitRec& unit : row) {
      ASSERT_EQ(unit.equip, 0xFFFF);
      ASSERT_EQ(unit.strength, 0);
      ASSERT_EQ(unit.x, 0);
    }
  EXPECT_EQ(gDeployHoverUnit, nullptr);
}

TEST_F(NewScenarioDefaultsTest, DefaultTextsOnlyWhereTheScenarioHasNone) {
  SetNewScenarioDefaults();
  ASSERT_NE(gScenarioName, nullptr);
  ASSERT_NE(gScenarioDescription, nullptr);
  EXPECT_STREQ(gScenarioName, "New scenario");
  EXPECT_STREQ(gScenarioDescription, "No description yet.");
  EXPECT_GE(GetMemBlockSize(gScenarioName), kScenarioNameBufferSize);

  std::strcpy(gScenarioName, "My own");
  char* const name = gScenarioName;
  char* const description = gScenarioDescription;
  SetNewScenarioDefaults();
  EXPECT_EQ(gScenarioName, name);
  EXPECT_EQ(gScenarioDescription, description);
  EXPECT_STREQ(gScenarioName, "My own");
}

TEST_F(NewScenarioDefaultsTest, LongTempTextsAreCutToTheirBuffers) {
  name_.assign(2047, 'n');
  description_.assign(600, 'd');
  gTempText[kNameText] = name_.data();
  gTempText[kDescriptionText] = description_.data();
  SetNewScenarioDefaults();
  EXPECT_EQ(std::strlen(gScenarioName), kScenarioNameBufferSize - 1);
  EXPECT_EQ(std::strlen(gScenarioDescription), kScenarioDescriptionBufferSize - 1);
}

TEST_F(NewScenarioDefaultsTest, AfterAResetTheEditorStartsWithTheDefaultTextsAgain) {
  SetNewScenarioDefaults();
  std::strcpy(gScenarioName, "Edited");
  ResetAllGameData();
  SetNewScenarioDefaults();
  EXPECT_STREQ(gScenarioName, "New scenario");
  EXPECT_STREQ(gScenarioDescription, "No description yet.");
}

}  // namespace
