// The score page: the victory totals with their 60,000 stop, the estimate of the result from the
// current player's view, the loss cells and the page's opening state.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/texts.h"
#include "game_screen_fixture.h"
#include "screens/menucmds.h"
#include "screens/score.h"
#include "world/combat.h"

namespace {

using gamescreenfix::GameScreenTest;

// A fixture of two active players with zero scores and no victory hexes, so a total or an estimate
// comes only from what a test puts in. Scores, player states, the hex list and the page's elements
// are globals shared with the code under test.
class ScoreTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // This empties the whole list. Tests must then fill it with n rising from 0, since a gap would
    // end the list early.
    for (HexPosRec& v : gVictoryHexes) v = {kNoHexEntry, kNoHexEntry};
    for (PlayerRec& p : gPlayers) p.state = kPlayerAbsent;
    gPlayers[0].state = gPlayers[1].state = kPlayerActive;
    std::memset(gScore, 0, sizeof gScore);
  }
  void TearDown() override {
    // A failed ASSERT leaves a test at once, perhaps in the middle of a campaign pass, so the
    // global mode is put back here.
    SetGameMode(kModeScenarioGame);
    GameScreenTest::TearDown();
  }
  // Gives the player a victory hex worth value at list entry n.
  static void VictoryHex(u32 n, u8 player, u8 value) {
    // The hexes are taken row by row: on a map 10 wide, entry 12 is x 2, y 1. Different entries
    // therefore never share a hex.
    const u16 x = static_cast<u16>(n % gMap.width), y = static_cast<u16>(n / gMap.width);
    gVictoryHexes[n] = {x, y};
    GetHex(x, y)->owner = static_cast<i8>(player);
    GetHex(x, y)->victoryValue = value;
  }
  // The pointer leads into the live page table, so a value or state written through it changes the
  // page itself. It is null when the id is not found.
  static ElementRec* Element(i16 id) {
    const i16 at = FindElementById(id, gScoreScreen, gScoreScreenCount);
    return at < 0 ? nullptr : &gScoreScreen[at];
  }
};

TEST_F(ScoreTest, TheEstimateFromEitherSidesView) {
  struct Case {
    const char* name;
    u32 score0, score1;
    bool campaign;
    u8 level0, level1;  // as player 0 and as player 1 see it
  };
  // The lead counts as a ratio of the best total to the second. 3,000 to 2,000 is 1.5 and major;
  // 2,500 x 4 equals 2,000 x 5, which is just enough for minor; 2,400 x 4 = 9,600 falls short of
  // 10,000 and is a draw. A campaign turns the draw into not winning for both sides.
  const Case cases[] = {
      {"3,000 to 2,000 is major", 3000, 2000, false, kEstimateMajor, kEstimateNotWinning},
      {"2,500 to 2,000 is minor", 2500, 2000, false, kEstimateMinor, kEstimateNotWinning},
      {"2,400 to 2,000 is a draw", 2400, 2000, false, kEstimateDraw, kEstimateDraw},
      {"a close campaign is not winning", 2400, 2000, true, kEstimateNotWinning, kEstimateNotWinning},
      {"equal totals are a draw", 2000, 2000, false, kEstimateDraw, kEstimateDraw},
      {"equal totals in a campaign", 2000, 2000, true, kEstimateNotWinning, kEstimateNotWinning},
      {"all zero is a draw", 0, 0, false, kEstimateDraw, kEstimateDraw},
      {"all zero in a campaign", 0, 0, true, kEstimateNotWinning, kEstimateNotWinning},
      {"a lone score wins big", 10, 0, false, kEstimateMajor, kEstimateNotWinning},
      // Totals near 2^32 from a saved game: best x 4 and second x 5 do not wrap.
      {"huge totals, close", 4000000000u, 3900000000u, false, kEstimateDraw, kEstimateDraw},
      {"huge totals, minor", 4000000000u, 3200000000u, false, kEstimateMinor, kEstimateNotWinning},
      {"huge totals, major", 4200000000u, 2800000000u, false, kEstimateMajor, kEstimateNotWinning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetGameMode(c.campaign ? kModeCampaign : kModeScenarioGame);
    gScore[0] = c.score0;
    gScore[1] = c.score1;
    gCurrentPlayer = 0;
    EXPECT_EQ(EstimateVictoryLevel(), c.level0);
    gCurrentPlayer = 1;
    EXPECT_EQ(EstimateVictoryLevel(), c.level1);
  }
  // The current player is global, and the loop leaves it at 1.
  gCurrentPlayer = 0;
}

TEST_F(ScoreTest, AbsentAndDormantPlayersAreNotCountedEliminatedOnesAre) {
  gScore[0] = 2400;
  gScore[1] = 2000;
  gScore[2] = 5000;
  gCurrentPlayer = 0;
  // With the 5,000 left out, 2,400 to 2,000 is a draw; if it counted, player 0 would be behind.
  for (u8 state : {kPlayerAbsent, kPlayerDormant}) {
    gPlayers[2].state = state;
    EXPECT_EQ(EstimateVictoryLevel(), kEstimateDraw) << int(state);
  }
  gPlayers[2].state = kPlayerEliminated;
  EXPECT_EQ(EstimateVictoryLevel(), kEstimateNotWinning) << "player 2 leads";
}

TEST_F(ScoreTest, VictoryHexesAddUntilTheTotalReachesSixtyThousand) {
  gScore[0] = 59995;
  VictoryHex(0, 0, 5);
  VictoryHex(1, 0, 7);
  VictoryHex(2, 1, 9);
  // A hex pays ten times its value. 59,995 + 5 x 10 = 60,045 passes the stop, so the hex worth 7
  // is not added, but the total is not trimmed back to 60,000.
  EXPECT_EQ(GetVictoryTotal(0), 60045u);
  EXPECT_EQ(GetVictoryTotal(1), 90u);
  gScore[0] = 100;
  // Below the stop both of the player's hexes count: 100 + 50 + 70.
  EXPECT_EQ(GetVictoryTotal(0), 220u);
  // The list ends at the first empty entry.
  gVictoryHexes[1] = {kNoHexEntry, 0};
  EXPECT_EQ(GetVictoryTotal(0), 150u);
}

TEST_F(ScoreTest, TheCellsCoverEveryClassButEightForBothSides) {
  std::set<u32> classes[2];
  for (u32 k = 0; k < gScoreScreenCount; ++k) {
    const ElementRec& e = gScoreScreen[k];
    if (e.onDraw != &ScoreScreenDrawLossCell) continue;
    const i16 firstId = e.state == 0 ? kScoreFirstCellIdPlayer0 : kScoreFirstCellIdPlayer1;
    EXPECT_GE(e.id, firstId);
    EXPECT_LT(e.id, firstId + 17);
    classes[e.state].insert(e.value);
  }
  // From 0 to 17 there are just 17 numbers without 8, so the three checks together prove that no
  // class is missing.
  for (const std::set<u32>& side : classes) {
    EXPECT_EQ(side.size(), 17u);
    EXPECT_EQ(side.count(8), 0u);
    EXPECT_EQ(*side.rbegin(), 17u);
  }
}

TEST_F(ScoreTest, ACampaignOpensOnTheTotalsWithTheToggleOn) {
  gLossCounts[0][1] = {2, 9};
  for (const bool campaign : {true, false}) {
    SetGameMode(campaign ? kModeCampaign : kModeScenarioGame);
    // Starting from 30 shows that opening the page writes the 31 itself.
    Element(kScoreContinueId)->value = 30;
    ASSERT_FALSE(RunMenuCommand(9));
    ASSERT_EQ(gCurrentScreen, gScoreScreen);
    EXPECT_EQ(gScoreShowTotals, campaign ? 1 : 0);
    EXPECT_EQ(Element(kScoreToggleId)->state, campaign ? 1 : 0);
    EXPECT_EQ(Element(kScoreContinueId)->value, 31u) << "the button opens in its up look";
    ScoreScreenEnter(Element(kScoreToggleId));
    EXPECT_STREQ(gHotText, TempText(campaign ? 3 : 2));
    // The toggle must also rewrite the hot text, since the pointer is still on the element and no
    // second enter follows.
    ScoreScreenToggleTotals(Element(kScoreToggleId));
    EXPECT_EQ(gScoreShowTotals, campaign ? 0 : 1);
    EXPECT_EQ(Element(kScoreToggleId)->state, gScoreShowTotals);
    EXPECT_STREQ(gHotText, TempText(campaign ? 2 : 3));
    ScoreScreenContinue(Element(kScoreContinueId));
    EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  }
}

TEST_F(ScoreTest, HotTextsAndTheContinueButtonsLook) {
  OpenScoreScreen();
  ScoreScreenEnter(Element(kScoreFirstCellIdPlayer0 + 1));
  EXPECT_STREQ(gHotText, gClassNames[1]);
  ScoreScreenEnter(Element(45));
  EXPECT_STREQ(gHotText, TempText(284));
  ScoreScreenEnter(Element(47));
  EXPECT_STREQ(gHotText, TempText(286));
  ElementRec* button = Element(kScoreContinueId);
  button->value = 30;
  ScoreScreenLeave(button);
  EXPECT_EQ(button->value, 31u);
  EXPECT_STREQ(gHotText, "");
}

}  // namespace
