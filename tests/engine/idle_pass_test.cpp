/*
 * Checks what the program does between messages: RunIdlePass repeats an active hover, then serves
 * a pending redraw, and the message pumps do the same without advancing the game flow. The tests
 * put a single element on screen and set request flags in engine globals. The element's callbacks
 * write to gTrace, so the order of calls can be compared as text. Those globals outlive a test and
 * may point at its objects, so they are cleared at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/pump.h"
#include "game/winmain.h"
#include "platform/window.h"
#include "world/turn_state.h"

namespace {

constexpr u32 kScenarioGameMode = 0;
constexpr u32 kScenarioEditorMode = 2;

// Each callback appends its word and a space, so the text shows both the order and the number of
// calls.
std::string gTrace;
i32 TraceHover(ElementRec*) {
  gTrace += "hover ";
  return 0;
}
i32 TraceDraw(ElementRec*) {
  gTrace += "draw ";
  return 0;
}

// A one-element screen whose drawing and hover are recorded; no display is needed for either.
class IdlePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowForTest();
    gTrace.clear();
    gProgramRunning = 1;
    gRedrawBusy = 0;
    screen_ = ElementRec{};
    screen_.noShape = 'Y';
    screen_.noFill = 'Y';
    screen_.onDraw = TraceDraw;
    screen_.onHover = TraceHover;
    // The engine now points into this fixture object, so TearDown has to clear the pointer before
    // the object is destroyed.
    gCurrentScreen = &screen_;
    gCurrentScreenCount = 1;
    gGameOver = 0;
    gEndTurnRequest = 0;
  }
  void TearDown() override {
    gCurrentScreen = nullptr;
    gCurrentScreenCount = 0;
    gHoverRepeatActive = 0;
    gHoverRepeatElement = nullptr;
    gRedrawNeeded = 0;
    gGameOver = 0;
    gEndTurnRequest = 0;
  }
  ElementRec screen_;
};

TEST_F(IdlePassTest, HoverRepeatRunsBeforeTheRedrawAndTheRedrawClearsTheRequest) {
  gHoverRepeatElement = &screen_;
  gHoverRepeatActive = 1;
  gRedrawNeeded = 1;
  RunIdlePass();
  EXPECT_EQ(gTrace, "hover draw ");
  EXPECT_EQ(gRedrawNeeded, 0u);
  // The hover stays active from pass to pass, while the redraw request is used up by the first
  // one.
  gTrace.clear();
  RunIdlePass();
  EXPECT_EQ(gTrace, "hover ") << "no redraw without a request";
}

TEST_F(IdlePassTest, ADecidedGameInTheEditorRaisesNoTurnEnd) {
  // In a scenario game the request runs on through the turn sequence into the end of the
  // scenario; the end screen's tests follow that road on the program.
  SetGameMode(kScenarioEditorMode);
  gWinner = 1;
  gGameOver = 1;
  gEndTurnRequest = 0;
  gScenarioEndRequest = 1;
  RunIdlePass();
  EXPECT_EQ(gEndTurnRequest, 0);
  EXPECT_EQ(gScenarioEndRequest, 1) << "the editor never finishes a scenario";
  EXPECT_EQ(gGameOver, 1);
  // TearDown does not touch gWinner or gScenarioEndRequest, so they are put back here.
  gWinner = kWinnerRunning;
  gScenarioEndRequest = 0;
  gGameOver = 0;
}

TEST_F(IdlePassTest, PumpsRedrawAndHoverButLeaveTheGameFlowToTheLoop) {
  SetGameMode(kScenarioGameMode);
  // Every flag is set again for each pump, because the previous one has already used up the redraw
  // request.
  for (void (*pump)() : {&Pump, &PumpForConfirm, &PumpAndAct}) {
    gTrace.clear();
    gHoverRepeatElement = &screen_;
    gHoverRepeatActive = 1;
    gRedrawNeeded = 1;
    gGameOver = 1;
    gEndTurnRequest = 0;
    pump();
    EXPECT_EQ(gTrace, "hover draw ");
    EXPECT_EQ(gRedrawNeeded, 0u);
    EXPECT_EQ(gEndTurnRequest, 0) << "the end-turn request waits for the main loop";
  }
}

TEST_F(IdlePassTest, APumpThatTakesTheQuitMessageDoesNothingElse) {
  ASSERT_TRUE(CreateMainWindow([](u32, u32, i32) -> i32 { return 0; }));
  PostQuitMessage(0);
  gRedrawNeeded = 1;
  Pump();
  EXPECT_EQ(gTrace, "");
  // The request is still set, so a redraw pending at quit is left alone and not silently dropped.
  EXPECT_EQ(gRedrawNeeded, 1u);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg)) << "the quit message was consumed";
}

}  // namespace

namespace {

i32 BusyHover(ElementRec*) { return 1; }
i32 IdleHover(ElementRec*) { return 0; }

// The hover callback's result decides the outcome: non-zero makes RunIdlePass return true, and
// zero lets the loop wait for the next message.
TEST(IdlePassWaitTest, OnlyAHoverThatDidWorkKeepsThePassBusy) {
  ElementRec element{};
  element.noShape = 'Y';
  element.noFill = 'Y';
  gCurrentScreen = &element;
  gCurrentScreenCount = 1;
  gHoverRepeatElement = &element;
  gHoverRepeatActive = 1;
  gProgramRunning = 1;
  gRedrawNeeded = 0;
  element.onHover = IdleHover;
  EXPECT_FALSE(RunIdlePass()) << "a pointer resting on the map: the loop waits";
  element.onHover = BusyHover;
  EXPECT_TRUE(RunIdlePass()) << "an edge scroll that moved: the next pass comes at once";
  // There is no fixture here and element is a local, so the globals must let go of it before the
  // test returns.
  gHoverRepeatActive = 0;
  gHoverRepeatElement = nullptr;
  gCurrentScreen = nullptr;
  gCurrentScreenCount = 0;
}

}  // namespace
