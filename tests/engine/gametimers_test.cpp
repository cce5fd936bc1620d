/*
 * Checks the game's timers and idle animations against a clock that moves only when a test moves
 * it. Starters record a timer's id in a global, and a later pass over the due timers runs the
 * tick, which changes the game state that the test reads. The base fixture supplies the clock, an
 * empty timer list, cleared ids and a developer log; the fixtures built on it add the globe screen
 * and the main game screen. The idle animations have no timers: they compare the clock with their
 * own last step whenever they are called.
 */
#include "engine/gametimers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/debuglog.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "game/winmain.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "frontend/globe_state.h"
#include "frontend/pickscen_state.h"
#include "net/channel_state.h"
#include "net/session_state.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescreen_state.h"
#include "world/units.h"
#include "world/combatstate.h"

namespace {

// The time in milliseconds. Writing it runs nothing, so a test can let a timer fall overdue before
// the timers are looked at.
u32 gNow = 0;
u32 FakeClock() { return gNow; }

// A fake clock, no timers, and the developer log in a folder of the test's own.
class GameTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = std::filesystem::temp_directory_path() / ("korvan-gametimers-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::create_directories(folder_);
    SetGameFolderForTest(folder_.string());
    CopyText(gInstallPath, "C:\\");
    // The folder, the install path and debug mode are set before the log is opened, so that
    // debug.txt ends up in this test's folder.
    gDebugMode = 1;
    ASSERT_TRUE(OpenDebugLog());
    KillAllTimers();
    SetTimerClock(FakeClock);
    gNow = 10000;
    gProgramRunning = 1;
    gRedrawNeeded = 0;
    // A starter takes a non-zero id as a running timer, so an id left from an earlier test would
    // make the first start look like a second.
    for (u32* id : kTimerIds) *id = 0;
  }
  void TearDown() override {
    KillAllTimers();
    for (u32* id : kTimerIds) *id = 0;
    SetTimerClock(nullptr);
    // Derived fixtures point this at their own members, which are destroyed with the test object.
    gCurrentScreen = nullptr;
    gCurrentScreenCount = 0;
    gRedrawNeeded = 0;
    gDebugMode = 0;
    std::filesystem::remove_all(folder_);
  }
  // SetUp and TearDown clear the ids through this list, so a new timer's id has to be added here
  // to start each test at 0.
  static constexpr u32* kTimerIds[] = {&gSessionTimerId,      &gAnimTimerId,      &gMenuPressTimerId, &gCombatTimerId,
                                       &gQuickMessageTimerId, &gNetResendTimerId, &gPanelTimerId};
  // Reads the file anew at each call, so lines logged since the last call are included.
  std::string Log() const {
    std::ifstream log(folder_ / "debug.txt");
    return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  }
  // Jumps straight to a time and runs what is due. The times in between are never seen, which is
  // how the tests imitate a busy main thread.
  static void At(u32 now) {
    gNow = now;
    RunDueTimers();
  }

  std::filesystem::path folder_;
};

// One row for each starter, so the tests on refusal, period and failure can run the same steps
// over all of them.
struct StarterCase {
  const char* name;
  u32 (*start)(u32*, u32);
  u32* id;
  u32 period;
  bool periodic;
  const char* refusal;  // the line of a second start; null: a second start restarts it
};

// Each row has an id of its own, so a timer left by one row can't cause a refusal in the next. The
// quick message has no refusal line because a new message restarts its timer.
const StarterCase kStarters[] = {
    {"net wait", StartNetWaitTimer, &gSessionTimerId, 500, true, "BAD #1. Multiple Timers Going!!!\n"},
    {"globe", StartGlobeTimer, &gAnimTimerId, 75, true, "BAD #3. Multiple Timers Going!!!\n"},
    {"menu slide", StartMenuSlideTimer, &gMenuPressTimerId, 20, true, "BAD #5. Multiple Timers Going!!!\n"},
    {"combat pump", StartPumpTimer, &gCombatTimerId, 250, true, "BAD #6. Multiple Timers Going!!!\n"},
    {"quick message", StartQuickMessageTimer, &gQuickMessageTimerId, 2500, false, nullptr},
    {"resend", StartResendTimer, &gNetResendTimerId, 2000, false, "BAD #7. Multiple Timers Going!!!\n"},
};

TEST_F(GameTimersTest, ASecondStartIsRefusedAndLoggedAndLeavesOneTimer) {
  for (const StarterCase& c : kStarters) {
    if (c.refusal == nullptr) continue;
    ASSERT_EQ(c.start(c.id, c.period), 1u) << c.name;
    const u32 first = *c.id;
    ASSERT_NE(first, 0u) << c.name;
    // A refused start also answers 1, so the return value doesn't tell a caller whether a new
    // timer began; the unchanged id and the log line do.
    EXPECT_EQ(c.start(c.id, c.period), 1u) << c.name;
    EXPECT_EQ(*c.id, first) << c.name;
    EXPECT_NE(Log().find(c.refusal), std::string::npos) << c.name << "\n" << Log();
    // Killing a timer doesn't clear the global that holds its id, so the test does that itself.
    // With the first timer gone, ~0u means that none is left, and a hidden second one would show
    // here.
    timeKillEvent(first);
    *c.id = 0;
    EXPECT_EQ(MsUntilNextTimer(), ~0u) << c.name << ": a second timer was started";
  }
}

TEST_F(GameTimersTest, PeriodicTimersRunOnAndOneShotTimersEndWithTheirTick) {
  for (const StarterCase& c : kStarters) {
    // The clock goes back to 10000 for each row. That works because the row before has left no
    // timer running.
    gNow = 10000;
    gRedrawNeeded = 0;
    ASSERT_EQ(c.start(c.id, c.period), 1u) << c.name;
    const u32 id = *c.id;
    EXPECT_EQ(MsUntilNextTimer(), c.period) << c.name;
    // For the 500 ms row this is 10500. A periodic timer must then be due again in another 500 ms,
    // while a one-shot timer must be gone and must have set its id to 0, or its next start would
    // be refused.
    At(10000 + c.period);
    if (c.periodic) {
      EXPECT_EQ(*c.id, id) << c.name;
      EXPECT_EQ(MsUntilNextTimer(), c.period) << c.name;
      timeKillEvent(id);
      *c.id = 0;
    } else {
      EXPECT_EQ(*c.id, 0u) << c.name << ": a fired one-shot timer keeps its id";
      EXPECT_EQ(MsUntilNextTimer(), ~0u) << c.name;
    }
  }
}

// A period of 0 yields no timer. The starter then answers 0 and leaves the id at 0, so a later
// start is not blocked.
TEST_F(GameTimersTest, AStarterThatGetsNoTimerAnswersZero) {
  for (const StarterCase& c : kStarters) {
    EXPECT_EQ(c.start(c.id, 0), 0u) << c.name;  // no timer has a period of 0
    EXPECT_EQ(*c.id, 0u) << c.name;
  }
  EXPECT_NE(Log().find("Error getting timer for gQuickMessageTimerId .\n"), std::string::npos) << Log();
}

// Puts up a message in the order that the game state needs: text first, then the timer that will
// clear it. Text longer than the buffer is cut. A failed ASSERT in here leaves this helper but not
// the calling test.
void ShowQuickMessage(const char* text) {
  std::snprintf(gQuickMessage, sizeof gQuickMessage, "%s", text);
  ASSERT_EQ(StartQuickMessageTimer(&gQuickMessageTimerId, 2500), 1u);
}

// The first timer would end at 12500. The restart at 11000 moves the end to 13500, so the second
// message must still stand at 13499 and be gone one millisecond later.
TEST_F(GameTimersTest, ARestartedQuickMessageStaysItsFullTime) {
  ShowQuickMessage("first");
  At(11000);
  ShowQuickMessage("second");
  At(12500);
  EXPECT_STREQ(gQuickMessage, "second") << "the first message's timer cleared the second";
  At(13499);
  EXPECT_STREQ(gQuickMessage, "second");
  At(13500);
  EXPECT_STREQ(gQuickMessage, "");
  EXPECT_EQ(gQuickMessageTimerId, 0u);
}

TEST_F(GameTimersTest, AnOverdueQuickMessageTickDoesNotClearTheMessageThatReplacedIt) {
  ShowQuickMessage("first");
  // Moves the clock past 12500 without running the timers, so the first tick is due but hasn't
  // happened. Restarting must drop it, and the new message ends at 12600 + 2500 = 15100.
  gNow = 12600;  // the first timer is due, but the main thread has not looked yet
  ShowQuickMessage("second");
  RunDueTimers();
  EXPECT_STREQ(gQuickMessage, "second");
  At(15100);
  EXPECT_STREQ(gQuickMessage, "");
}

TEST_F(GameTimersTest, ABusyMainThreadGetsOneNetWaitTickNotABacklog) {
  gBlinkOn = 1;
  ASSERT_EQ(StartNetWaitTimer(&gSessionTimerId, 500), 1u);
  At(15000);  // ten periods went by
  // One tick turns the blink from 1 to 0. Had all ten missed periods been made up, the ten flips
  // would have brought it back to 1.
  EXPECT_EQ(gBlinkOn, 0);
  EXPECT_EQ(gRedrawNeeded, 1u);
  At(15499);
  EXPECT_EQ(gBlinkOn, 0);
  // The next tick comes one full period after the late one, at 15000 + 500.
  At(15500);
  EXPECT_EQ(gBlinkOn, 1);
}

TEST_F(GameTimersTest, TheResendTickEndsTheWaitForThePeer) {
  gNetResendWaiting = 1;
  // The starter accepts a null id pointer and still tracks the timer in gNetResendTimerId, which
  // the tick sets back to 0.
  ASSERT_EQ(StartResendTimer(nullptr, 10000), 1u);
  At(19999);
  EXPECT_EQ(gNetResendWaiting, 1);
  At(20000);
  EXPECT_EQ(gNetResendWaiting, 0);
  EXPECT_EQ(gNetResendTimerId, 0u);
  EXPECT_EQ(StartResendTimer(nullptr, 2000), 1u);
  EXPECT_EQ(Log().find("BAD #7"), std::string::npos) << "the fired timer still counted as running";
}

// The scenario pick screen's globe and its two arrows.
class GlobeTest : public GameTimersTest {
 protected:
  void SetUp() override {
    // The base runs first and clears the timers and ids; the screen set up below has to be the
    // current one for the globe to turn.
    GameTimersTest::SetUp();
    screen_[0].id = 0;
    screen_[1].id = 20;
    screen_[2].id = 21;
    screen_[3].id = 22;
    gPickScenScreen = screen_;
    gCurrentScreen = screen_;
    gCurrentScreenCount = 4;
    gGlobeBusy = 0;
  }
  void TearDown() override {
    // Resets the globe before the base cleanup, and drops the pointer to screen_ before that array
    // is destroyed.
    gPickScenScreen = nullptr;
    gGlobeTargetFrame = kNoGlobeTarget;
    gGlobeFrame = 1;
    gGlobeFrameCount = 0;
    GameTimersTest::TearDown();
  }
  ElementRec screen_[4] = {};
};

TEST_F(GlobeTest, TheGlobeStopsOnItsTargetAndNoTickRunsAfter) {
  struct Case {
    u8 count, from, target;
    u32 ticks;  // ticks until it stops
  };
  // A tick steps first and compares afterwards. From 8 to 2 of 10 frames runs 9, 0, 1, 2, which is
  // 4 ticks, and starting on the target takes a whole turn of 10.
  for (const Case c : {Case{10, 1, 4, 3}, Case{10, 8, 2, 4}, Case{10, 9, 0, 1}, Case{10, 3, 3, 10}}) {
    gGlobeFrameCount = c.count;
    gGlobeFrame = c.from;
    gGlobeTargetFrame = c.target;
    gNow = 10000;
    ASSERT_EQ(StartGlobeTimer(&gAnimTimerId, 75), 1u);
    // Stops one tick short of the goal, so that a globe which halts early is caught. With one tick
    // in all the loop doesn't run.
    for (u32 k = 1; k < c.ticks; ++k) At(10000 + 75 * k);
    EXPECT_NE(gAnimTimerId, 0u) << "stopped early, from " << int(c.from) << " to " << int(c.target);
    At(10000 + 75 * c.ticks);
    EXPECT_EQ(gGlobeFrame, c.target);
    EXPECT_EQ(gAnimTimerId, 0u);
    EXPECT_EQ(gGlobeTargetFrame, kNoGlobeTarget);
    // Far beyond the last expected tick, so a timer that outlived the stop would move the globe
    // again.
    At(20000);
    EXPECT_EQ(gGlobeFrame, c.target) << "a tick ran after the stop";
    EXPECT_EQ(MsUntilNextTimer(), ~0u);
  }
}

TEST_F(GlobeTest, WithoutATargetTheGlobeTurnsOnAndWraps) {
  struct Case {
    u8 count, target;
  };
  // A target the globe cannot show leaves it turning too.
  for (const Case c : {Case{10, kNoGlobeTarget}, Case{10, 12}, Case{255, kNoGlobeTarget}}) {
    gGlobeFrameCount = c.count;
    gGlobeFrame = 0;
    gGlobeTargetFrame = c.target;
    gNow = 10000;
    ASSERT_EQ(StartGlobeTimer(&gAnimTimerId, 75), 1u);
    for (u32 k = 1; k <= 600; ++k) At(10000 + 75 * k);
    EXPECT_EQ(gGlobeFrame, 600 % c.count) << int(c.count);
    EXPECT_NE(gAnimTimerId, 0u);
    EXPECT_EQ(gGlobeTargetFrame, c.target);
    timeKillEvent(gAnimTimerId);
    gAnimTimerId = 0;
  }
}

TEST_F(GlobeTest, TheGlobeTurnsOnlyOnThePickScreenAndNotWhileATickRuns) {
  gGlobeFrameCount = 10;
  gGlobeFrame = 1;
  gWeatherAnimFrame = 3;
  ASSERT_EQ(StartGlobeTimer(&gAnimTimerId, 75), 1u);
  EXPECT_EQ(gWeatherAnimFrame, 0u) << "the globe starts the weather art over";
  ElementRec other[1] = {};
  // Another screen holds the globe still without ending its timer, so the same timer turns it
  // again once the pick screen is back and no tick is marked as running.
  gCurrentScreen = other;
  gCurrentScreenCount = 1;
  At(10075);
  EXPECT_EQ(gGlobeFrame, 1);
  gCurrentScreen = screen_;
  gCurrentScreenCount = 4;
  gGlobeBusy = 1;
  At(10150);
  EXPECT_EQ(gGlobeFrame, 1);
  gGlobeBusy = 0;
  // The two skipped ticks are not made up: the globe goes from 1 to 2 and no further.
  At(10225);
  EXPECT_EQ(gGlobeFrame, 2);
}

TEST_F(GameTimersTest, TheMenuSlideCountsToItsEndsAndStops) {
  ASSERT_EQ(StartMenuSlideTimer(&gMenuPressTimerId, 20), 1u);
  gAnimStepRunning = 1;
  gAnimStepDown = 0;
  gAnimStepFrame = 0;
  gAnimStepLast = 2;
  // Five ticks for a slide that ends at frame 2, so the ticks after the end must not push it past.
  // Reaching the end clears the running flag, but the timer goes on.
  for (u32 t = 10020; t <= 10100; t += 20) At(t);
  EXPECT_EQ(gAnimStepFrame, 2);
  EXPECT_EQ(gAnimStepRunning, 0u);
  EXPECT_NE(gMenuPressTimerId, 0u) << "the timer runs on until its owner kills it";

  gAnimStepRunning = 1;
  // The same slide the other way, from frame 2 down to 0; the timer that is still running drives
  // it without a new start.
  gAnimStepDown = 1;
  for (u32 t = 10120; t <= 10200; t += 20) At(t);
  EXPECT_EQ(gAnimStepFrame, 0);
  EXPECT_EQ(gAnimStepRunning, 0u);

  gAnimStepRunning = 1;
  gMenuSlideBusy = 1;
  At(10220);
  EXPECT_EQ(gAnimStepFrame, 0) << "a busy slide skips the tick";
  gMenuSlideBusy = 0;
}

// The hover callback captures nothing, so its counter has to live outside the test.
int gHovers = 0;

// Timers are also run from PeekMessage, and a tick there must leave the queue alone. The window
// procedure therefore fails the test if the queued WM_USER ever reaches it.
TEST_F(GameTimersTest, TheCombatPumpTicksOnceForABusyStretchAndTakesNoMessage) {
  ResetWindowForTest();
  ASSERT_TRUE(CreateMainWindow([](u32 message, u32, i32) -> i32 {
    EXPECT_NE(message, WM_USER) << "the pump tick took a message";
    return 0;
  }));
  ElementRec hovered{};
  hovered.onHover = [](ElementRec*) -> i32 {
    ++gHovers;
    return 0;
  };
  gHovers = 0;
  gHoverRepeatElement = &hovered;
  gHoverRepeatActive = 1;
  ASSERT_EQ(StartPumpTimer(&gCombatTimerId, 250), 1u);
  EXPECT_EQ(StartPumpTimer(&gCombatTimerId, 250), 1u);
  EXPECT_NE(Log().find("BAD #6. Multiple Timers Going!!!\n"), std::string::npos);
  PostMessage(WM_USER, 0, 0);
  // Changes the clock directly instead of calling At, so that PeekMessage has to run the timer
  // itself.
  gNow += 2500;  // the main thread was busy for ten periods
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(gHovers, 1);
  // Still answers true, because the first call looked at the message without removing it.
  EXPECT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(gHovers, 1) << "no backlog";
  gNow += 250;
  PeekMessage(&msg);
  EXPECT_EQ(gHovers, 2);
  timeKillEvent(gCombatTimerId);
  gCombatTimerId = 0;
  // The element is a local variable, so the global pointer must be cleared before the test
  // returns.
  gHoverRepeatElement = nullptr;
  gHoverRepeatActive = 0;
  ResetWindowForTest();
}

// The main game screen with both idle animations switched on and nothing selected.
class IdleAnimationTest : public GameTimersTest {
 protected:
  // Opens every condition that the two animations look at, so that a test can close one at a time
  // and see its effect alone.
  void SetUp() override {
    GameTimersTest::SetUp();
    gMainGameScreen = screen_;
    gCurrentScreen = screen_;
    gCurrentScreenCount = 1;
    gAnimationsOn = 1;
    gWeatherAnimOn = 1;
    gFuelBoxAnimOn = 1;
    gWeatherBoxAnimOn = 1;
    gSelectedUnit = nullptr;
    Restart();
  }
  void TearDown() override {
    // The screen and unit pointers refer to members of this fixture and must not outlive it; the
    // switches go back to values that the next test can count on.
    gMainGameScreen = nullptr;
    gWeatherAnimOn = 1;
    gAnimationsOn = 1;
    gFuelBoxAnimOn = 0;
    gWeatherBoxAnimOn = 0;
    gSelectedUnit = nullptr;
    Restart();
    GameTimersTest::TearDown();
  }
  // Both animations at their first frame, never stepped.
  static void Restart() {
    gAmpAnimFrame = 0;
    gAmpAnimFrameCount = 5;
    gWeatherAnimFrame = 0;
    gWeatherAnimFrames = 4;
    // A last step of 0 stands for never stepped. The first call at 10000 must then just note the
    // time, although 10000 ms seem to have passed.
    gFuelBoxLastStep = 0;
    gWeatherBoxLastStep = 0;
    gFuelBoxBusy = 0;
    gWeatherBoxBusy = 0;
  }
  // The first step only starts the clock; the next frame comes 100 ms later, not sooner.
  static void StepTwiceAcrossAFrame(void (*step)()) {
    gNow = 10000;
    step();
    gNow = 10099;
    step();
    gNow = 10100;
    step();
  }
  void ShowOtherScreen() {
    gCurrentScreen = &other_;
    gCurrentScreenCount = 1;
  }

  ElementRec screen_[1] = {};
  ElementRec other_ = {};
  UnitRec unit_ = {};
};

// Shared by the tests of both boxes. Each row differs from the first one, named on, in a single
// condition, so a failure names the condition at fault.
struct IdleCase {
  const char* name;
  u32 weatherAnimOn;  // 0 under "noweatheranim"
  u8 animOn;          // the box's own flag
  bool unitSelected;
  bool onGameScreen;
  u8 busy;
  bool advances;
};

// The fuel box needs all five conditions at once: weather animations on, its own flag on, no
// selected unit, the game screen showing and no step already running.
TEST_F(IdleAnimationTest, TheFuelBoxStepsOnlyWhenEverythingLetsIt) {
  const IdleCase cases[] = {
      {"on", 1, 1, false, true, 0, true},
      {"noweatheranim", 0, 1, false, true, 0, false},
      {"switched off", 1, 0, false, true, 0, false},
      {"a unit selected", 1, 1, true, true, 0, false},
      {"another screen", 1, 1, false, false, 0, false},
      {"a step running", 1, 1, false, true, 1, false},
  };
  for (const IdleCase& c : cases) {
    // Has to come before the settings below, because it clears the busy flags as well.
    Restart();
    gWeatherAnimOn = c.weatherAnimOn;
    gFuelBoxAnimOn = c.animOn;
    gSelectedUnit = c.unitSelected ? &unit_ : nullptr;
    gFuelBoxBusy = c.busy;
    if (c.onGameScreen) {
      gCurrentScreen = screen_;
    } else {
      ShowOtherScreen();
    }
    StepTwiceAcrossAFrame(StepFuelBoxAnimation);
    EXPECT_EQ(gAmpAnimFrame, c.advances ? 1u : 0u) << c.name;
    // The two boxes keep separate frames, so stepping one must not move the other.
    EXPECT_EQ(gWeatherAnimFrame, 0u) << c.name;
  }
}

// The same conditions as for the fuel box, except that here the weather switch and a selected unit
// don't hold the animation back.
TEST_F(IdleAnimationTest, TheWeatherBoxIgnoresNoWeatherAnimAndTheSelection) {
  const IdleCase cases[] = {
      {"on", 1, 1, false, true, 0, true},
      {"noweatheranim", 0, 1, false, true, 0, true},
      {"a unit selected", 1, 1, true, true, 0, true},
      {"switched off", 1, 0, false, true, 0, false},
      {"another screen", 1, 1, false, false, 0, false},
      {"a step running", 1, 1, false, true, 1, false},
  };
  for (const IdleCase& c : cases) {
    Restart();
    gWeatherAnimOn = c.weatherAnimOn;
    gWeatherBoxAnimOn = c.animOn;
    gSelectedUnit = c.unitSelected ? &unit_ : nullptr;
    gWeatherBoxBusy = c.busy;
    if (c.onGameScreen) {
      gCurrentScreen = screen_;
    } else {
      ShowOtherScreen();
    }
    StepTwiceAcrossAFrame(StepWeatherBoxAnimation);
    EXPECT_EQ(gWeatherAnimFrame, c.advances ? 1u : 0u) << c.name;
    EXPECT_EQ(gAmpAnimFrame, 0u) << c.name;
  }
}

TEST_F(IdleAnimationTest, ASelectedUnitPausesTheFuelBoxAndItsNextFrameComesAtOnceAfter) {
  gNow = 10000;
  StepFuelBoxAnimation();
  gSelectedUnit = &unit_;
  // Five calls, each a frame's time after the last, do nothing while a unit is selected. They also
  // leave the time base at 10000.
  for (gNow = 10100; gNow <= 10500; gNow += 100) StepFuelBoxAnimation();
  EXPECT_EQ(gAmpAnimFrame, 0u);
  gSelectedUnit = nullptr;
  gNow = 10510;
  // 510 ms have passed since the time base, so a frame comes at once, but just one and not five.
  // The base moves to 10510, which makes 10609 one millisecond too early for the next.
  StepFuelBoxAnimation();
  EXPECT_EQ(gAmpAnimFrame, 1u);
  gNow = 10609;
  StepFuelBoxAnimation();
  EXPECT_EQ(gAmpAnimFrame, 1u) << "the time base restarts with the frame";
}

TEST_F(IdleAnimationTest, TheWeatherArtWrapsToItsFirstFrame) {
  gNow = 10000;
  // Starts the clock without moving the frame, so the five calls in the loop give five frames: 5
  // modulo the 4 frames is 1.
  StepWeatherBoxAnimation();
  for (u32 k = 1; k <= 5; ++k) {
    gNow = 10000 + 100 * k;
    StepWeatherBoxAnimation();
  }
  EXPECT_EQ(gWeatherAnimFrame, 1u);  // 1 2 3 0 1
}

// Here the main loop's idle pass makes the calls. Turning animations off stops both boxes, while
// the weather switch stops the fuel box alone.
TEST_F(IdleAnimationTest, TheMainLoopStepsTheAnimationsOnTheGameScreenWithAnimationsOn) {
  struct Case {
    const char* name;
    u32 animationsOn;
    u32 weatherAnimOn;
    bool onGameScreen;
    u32 fuelFrame, weatherFrame;
  };
  const Case cases[] = {
      {"both", 1, 1, true, 1, 1},
      {"noweatheranim", 1, 0, true, 0, 1},
      {"animations off", 0, 1, true, 0, 0},
      {"another screen", 1, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    Restart();
    gAnimationsOn = c.animationsOn;
    gWeatherAnimOn = c.weatherAnimOn;
    if (c.onGameScreen) {
      gCurrentScreen = screen_;
    } else {
      ShowOtherScreen();
    }
    gNow = 10000;
    // The first pass only starts both clocks; the pass 100 ms later can show frame 1.
    RunIdlePass();
    gNow = 10100;
    RunIdlePass();
    EXPECT_EQ(gAmpAnimFrame, c.fuelFrame) << c.name;
    EXPECT_EQ(gWeatherAnimFrame, c.weatherFrame) << c.name;
  }
}

}  // namespace
