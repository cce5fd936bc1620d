/*
 * Checks how AiAddTurnPrestige turns a player's allotment, bonus, held victory hexes, turn
 * prestige and loss points into the new prestige. The cases write these inputs to the globals for
 * turn 2 and player 1, the pair SetUp selects, then make the call and read gPrestige[1] back. The
 * starting 777 is a marker: it must vanish when there is an allotment and stay when there is none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai.h"
#include "ai/ai_state.h"
#include "world/map.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

class AiPrestige : public ::testing::Test {
 protected:
  void SetUp() override {
    hexes_.assign(32, HexRec{});
    gMap = MapRec{};
    gMap.width = 8;
    gMap.height = 4;
    // gMap only borrows the vector's storage, so hexes_ must not be resized during a case, and
    // TearDown resets gMap before the vector goes away.
    gMap.hexes = hexes_.data();
    gScenario = ScenarioRec{};
    // Every entry is marked unused, so only hexes added through Victory count towards the held
    // share.
    for (HexPosRec& pos : gVictoryHexes) pos = {kNoHexEntry, kNoHexEntry};
    gCurrentPlayer = 1;
    gGameTurn = 2;
    gPrestige[1] = 777;
    gPlayers[1] = PlayerRec{};
  }
  void TearDown() override {
    gMap = MapRec{};
    gScenario = ScenarioRec{};
    gPlayers[1] = PlayerRec{};
    gPrestige[1] = 0;
  }
  // Victory hex i at (i, 0), now owned by `owner`, at the start by `startOwner`.
  void Victory(u16 i, i8 owner, i8 startOwner) {
    gVictoryHexes[i] = {i, 0};
    hexes_[i].victoryValue = 1;
    hexes_[i].owner = owner;
    hexes_[i].startOwner = startOwner;
  }
  std::vector<HexRec> hexes_;
};

TEST_F(AiPrestige, AllotmentReplacesPrestigeScaledByBonusAndHeldVictoryHexes) {
  struct Case {
    u16 allotment;
    i8 bonus;
    u16 turnPrestige;
    u32 expected;
  };
  // No victory hexes exist here, so only the bonus scales: -2 halves, -1 gives 80%, 1 gives 125%
  // and 2 doubles. A bonus of 7 scales nothing, leaving 1000 + 50. In the last row 65000 + 1000
  // passes the 16-bit limit and stays at 65535.
  const Case cases[] = {
      {1000, 0, 0, 1000},  {1000, -2, 0, 500},  {1000, -1, 0, 800},   {1000, 1, 0, 1250},
      {1000, 2, 0, 2000},  {1000, 7, 50, 1050},
      // Large values saturate instead of wrapping.
      {40000, 2, 0, 65535}, {60000, 1, 0, 65535}, {65000, 0, 1000, 65535},
  };
  for (const Case& c : cases) {
    gPrestige[1] = 777;
    gScenario.aiPrestige[2][1] = c.allotment;
    gScenario.turnPrestige[2][1] = c.turnPrestige;
    gPlayers[1].prestigeBonus = c.bonus;
    AiAddTurnPrestige();
    EXPECT_EQ(gPrestige[1], c.expected) << c.allotment << " bonus " << int(c.bonus);
  }
}

TEST_F(AiPrestige, FewerVictoryHexesThanAtStartScaleTheAllotment) {
  Victory(0, 1, 1);
  Victory(1, 0, 1);
  Victory(2, 0, 1);
  Victory(3, 1, 0);  // taken from the enemy: held 2, held at start 3
  gScenario.aiPrestige[2][1] = 60000;
  AiAddTurnPrestige();
  EXPECT_EQ(gPrestige[1], 40000);  // 2 x 60,000 / 3 without a 16-bit wrap
}

TEST_F(AiPrestige, NoAllotmentKeepsPrestigeAndAddsTurnPrestige) {
  gScenario.turnPrestige[2][1] = 23;
  AiAddTurnPrestige();
  EXPECT_EQ(gPrestige[1], 800);
}

TEST_F(AiPrestige, LossPointsArePaidFromTheNewPrestigeAndOnlyADebtCounts) {
  struct Case {
    const char* what;
    u16 allotment;
    i16 loss;
    u32 expected;
  };
  // The debt is taken after the allotment has replaced the old prestige: 100 - 30 = 70, and 100 -
  // 500 stops at 0. Without an allotment the 777 remains and pays 77.
  const Case cases[] = {
      {"a debt under the prestige", 100, 30, 70},
      {"a debt above the prestige", 100, 500, 0},
      {"a negative debt is dropped", 100, -40, 100},
      {"no allotment: paid from what it had", 0, 77, 700},
  };
  for (const Case& c : cases) {
    gPrestige[1] = 777;
    gScenario.aiPrestige[2][1] = c.allotment;
    gAiLossPoints[1] = c.loss;
    AiAddTurnPrestige();
    EXPECT_EQ(gPrestige[1], c.expected) << c.what;
    // The points are cleared even when the debt was larger than the prestige, so no remainder is
    // carried into a later turn.
    EXPECT_EQ(gAiLossPoints[1], 0) << c.what;
  }
}

TEST_F(AiPrestige, HoldingThreeOfSixStartingVictoryHexesHalvesTheAllotment) {
  // Hexes 0 to 2 are still held and 3 to 5 are lost, giving 100 x 3 / 6 = 50. The turn prestige of
  // 5 is added after the scaling.
  for (u16 i = 0; i < 6; ++i) Victory(i, i < 3 ? 1 : 0, 1);
  gScenario.aiPrestige[2][1] = 100;
  gScenario.turnPrestige[2][1] = 5;
  AiAddTurnPrestige();
  EXPECT_EQ(gPrestige[1], 55);  // 50 plus the turn prestige; the 777 it had are gone
}

}  // namespace
