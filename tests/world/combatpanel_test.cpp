/*
 * Drives the combat overlay panel and its quick messages through globals and a fake clock, with no
 * real waiting. The fixture clears timers and panel state, installs the stepping clock and points
 * the first three combat texts at local buffers. Tests then call the panel functions and read back
 * the panel position, the message, the timer ids and what the view hooks recorded. Messages appear
 * only while gOverlayPanelShown is set, so tests that expect text set it first.
 */
#include "world/combatpanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

u32 gNow = 0;
// Reading the clock moves it on by 10, so a loop that polls until a message expires ends quickly,
// and gNow doubles as a measure of how long the code waited.
u32 SteppingClock() { return gNow += 10; }

char gText0[] = "The first message";
char gText1[] = "The second message";
// Longer than the message buffer, to force a cut. The fixture hands out its data pointer, so the
// string must not be resized while a test runs.
std::string gLong(200, 'x');

class CombatPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KillAllTimers();
    ResetWindowForTest();
    gNow = 100000;
    SetTimerClock(SteppingClock);
    gProgramRunning = 1;
    gCombatTimerId = gQuickMessageTimerId = gPanelTimerId = 0;
    gOverlayPanelShown = 0;
    gQuickMessage[0] = '\0';
    gCombatText[0] = gText0;
    gCombatText[1] = gText1;
    gCombatText[2] = gLong.data();
    gCombatTextCount = 3;
    gCombatView = {};
    gFogOfWarOn = 0;
    gMap = MapRec{};
  }
  void TearDown() override {
    KillAllTimers();
    gCombatTimerId = gQuickMessageTimerId = gPanelTimerId = 0;
    gOverlayPanelShown = 0;
    gQuickMessage[0] = '\0';
    // The entries point at buffers owned by this file, so they are dropped before other tests can
    // follow them.
    for (u32 i = 0; i < 3; ++i) gCombatText[i] = nullptr;
    gCombatTextCount = 0;
    gCombatView = {};
    gMap = MapRec{};
    SetTimerClock(nullptr);
  }
  static UnitRec At(u16 x, u16 y) {
    UnitRec u{};
    u.x = x;
    u.y = y;
    u.strength = 10;
    return u;
  }
};

// Rows count from the view's top: for {10, 11, 12} hi is 12 + 1 - 10 = 3, which is under 5, so the
// panel goes to the bottom. In {3, 9, 2} lo is 2 - 1 - 3 = -2, which needs signed arithmetic.
TEST_F(CombatPanelTest, ThePanelStandsWhereItHidesNeitherUnit) {
  struct Case {
    u16 viewRow, attackerRow, defenderRow;
    u8 pos;
  };
  const Case cases[] = {
      // Attacker above: lo = A, hi = D + 1, mid = D.
      {0, 1, 2, kPanelBottom},   // hi 3 < 5
      {0, 3, 4, kPanelTop},      // hi 5, lo 3 > 2
      {0, 2, 4, kPanelBottom},   // hi 5, lo 2, mid 4 < 5
      {10, 11, 12, kPanelBottom},
      // Attacker below or level: hi = mid = A, lo = D - 1.
      {0, 2, 1, kPanelBottom},   // hi 2 < 5
      {0, 6, 5, kPanelTop},      // lo 4 > 2
      {0, 5, 3, kPanelTop},      // hi 5, lo 2, mid 5: top
      {0, 1, 0, kPanelBottom},   // a defender in row 0: lo is -1, not a wrapped row
      {0, 5, 0, kPanelTop},      // hi 5, lo -1, mid 5
      {3, 9, 2, kPanelTop},      // lo 1 is above the view's top row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewRow << " " << c.attackerRow << " " << c.defenderRow);
    gMap.viewY = c.viewRow;
    const UnitRec a = At(3, c.attackerRow), d = At(3, c.defenderRow);
    // No case expects the middle, so a call that leaves the position untouched fails.
    gOverlayPanelPos = kPanelMiddle;
    PlaceCombatPanel(&a, &d);
    EXPECT_EQ(gOverlayPanelPos, c.pos);
  }
}

TEST_F(CombatPanelTest, AMessageWaitsForTheOneBeforeToClear) {
  gOverlayPanelShown = 1;
  ShowCombatMessage(0);
  EXPECT_STREQ(gQuickMessage, gText0);
  EXPECT_NE(gQuickMessageTimerId, 0u);
  // Taken after the first message is up, so the difference measures just the wait inside the
  // second call. The slack of 100 below allows for a few extra clock reads.
  const u32 start = gNow;
  ShowCombatMessage(1);
  EXPECT_STREQ(gQuickMessage, gText1);
  EXPECT_GE(gNow - start, kCombatMessageMs) << "the first message stayed its full time";
  EXPECT_LT(gNow - start, kCombatMessageMs + 100);
}

TEST_F(CombatPanelTest, AMessageNoTimerWillClearIsReplacedAtOnce) {
  gOverlayPanelShown = 1;
  std::strcpy(gQuickMessage, "left over");
  // Text with a zero timer id is the state that could block forever if the code waited for the
  // text alone to vanish.
  gQuickMessageTimerId = 0;
  const u32 start = gNow;
  ShowCombatMessage(1);
  EXPECT_STREQ(gQuickMessage, gText1);
  EXPECT_LT(gNow - start, 100u) << "no wait for a message nothing clears";
}

TEST_F(CombatPanelTest, ALongTextIsCutToTheMessage) {
  gOverlayPanelShown = 1;
  ShowCombatMessage(2);
  // The last byte of the buffer is kept for the terminator.
  EXPECT_EQ(std::strlen(gQuickMessage), kQuickMessageSize - 1);
  EXPECT_EQ(std::string(gQuickMessage), gLong.substr(0, kQuickMessageSize - 1));
}

TEST_F(CombatPanelTest, WithoutThePanelNoMessageShows) {
  ShowCombatMessage(0);
  EXPECT_STREQ(gQuickMessage, "");
  EXPECT_EQ(gQuickMessageTimerId, 0u);
}

TEST_F(CombatPanelTest, KillingTheTimersClosesThePanel) {
  gOverlayPanelShown = 1;
  ShowCombatMessage(0);
  ASSERT_EQ(StartPumpTimer(&gCombatTimerId, kCombatPumpPeriodMs), 1u);
  KillCombatTimers();
  EXPECT_EQ(gOverlayPanelShown, 0);
  EXPECT_EQ(gCombatTimerId, 0u);
  EXPECT_EQ(gQuickMessageTimerId, 0u);
  EXPECT_EQ(gPanelTimerId, 0u);
  // The killed quick-message timer does not tick later.
  for (int i = 0; i < 400; ++i) RunDueTimers();
  // The text survives because stopping the timer does not clear it; a late tick would have emptied
  // the buffer.
  EXPECT_STREQ(gQuickMessage, gText0);
}

i32 gRedraws = 0;
// The hooks below are lambdas without captures, so they record into globals. 0xFFFF matches no
// coordinate used here.
u16 gCentredOn[2] = {0xFFFF, 0xFFFF};

TEST_F(CombatPanelTest, TheShownPanelCentresAnOutOfViewFightAndStartsItsPump) {
  gRedraws = 0;
  gCombatView.hexOutsideView = [](u16 x, u16) { return x > 20; };
  gCombatView.centreViewOn = [](u16 x, u16 y) {
    gCentredOn[0] = x;
    gCentredOn[1] = y;
  };
  gCombatView.redrawGameScreen = [] { ++gRedraws; };
  std::strcpy(gQuickMessage, "old");
  // The hook calls columns above 20 out of view, so the defender at 25 triggers the centring, yet
  // the view goes to the attacker at (5, 5).
  const UnitRec a = At(5, 5), d = At(25, 6);
  ShowCombatPanel(&a, &d);
  EXPECT_EQ(gOverlayPanelShown, 1);
  EXPECT_STREQ(gQuickMessage, "");
  EXPECT_NE(gCombatTimerId, 0u);
  EXPECT_EQ(gCentredOn[0], 5);
  EXPECT_EQ(gCentredOn[1], 5);
  EXPECT_EQ(gRedraws, 1);
}

TEST_F(CombatPanelTest, AFightTheViewerCannotSeeShowsNoPanel) {
  HexRec hexes[8 * 8]{};
  gMap.width = gMap.height = 8;
  gMap.hexes = hexes;
  gFogOfWarOn = 1;
  gViewingPlayer = 0;
  gRedraws = 0;
  gCombatView.redrawGameScreen = [] { ++gRedraws; };
  const UnitRec a = At(1, 1), d = At(2, 1);
  ShowCombatPanel(&a, &d);
  EXPECT_EQ(gOverlayPanelShown, 0);
  EXPECT_EQ(gCombatTimerId, 0u);
  EXPECT_EQ(gRedraws, 0);
  // Hexes are stored row by row: row 1 times width 8 plus column 2 is the defender's (2, 1).
  // Seeing one of the two hexes is enough to open the panel.
  hexes[1 * 8 + 2].visible[0] = 1;  // the defender's hex is seen
  ShowCombatPanel(&a, &d);
  EXPECT_EQ(gOverlayPanelShown, 1);
  // The hex array is local, so the map must let go of it before the test returns.
  gMap = MapRec{};
}

}  // namespace
