#include "engine/gametimers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/debuglog.h"
#include "engine/init.h"
#include "engine/screens.h"
#include "engine/winmain.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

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
    gDebugMode = 1;
    ASSERT_TRUE(OpenDebugLog());
    KillAllTimers();
    SetTimerClock(FakeClock);
    gNow = 10000;
    gMenuPressTimerId = 0;
    gCombatTimerId = 0;
  }
  void TearDown() override {
    KillAllTimers();
    SetTimerClock(nullptr);
    gDebugMode = 0;
    std::filesystem::remove_all(folder_);
  }
  std::string Log() const {
    std::ifstream log(folder_ / "debug.txt");
    return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  }
  static void At(u32 now) {
    gNow = now;
    RunDueTimers();
  }

  std::filesystem::path folder_;
};

TEST_F(GameTimersTest, ASecondStartIsRefusedAndLogged) {
  ASSERT_EQ(StartMenuSlideTimer(&gMenuPressTimerId, 20), 1u);
  const u32 first = gMenuPressTimerId;
  ASSERT_NE(first, 0u);
  EXPECT_EQ(StartMenuSlideTimer(&gMenuPressTimerId, 20), 1u);
  EXPECT_EQ(gMenuPressTimerId, first);
  EXPECT_NE(Log().find("BAD #5. Multiple Timers Going!!!\n"), std::string::npos) << Log();
}

TEST_F(GameTimersTest, TheMenuSlideCountsToItsEndsAndStops) {
  ASSERT_EQ(StartMenuSlideTimer(&gMenuPressTimerId, 20), 1u);
  gAnimStepRunning = 1;
  gAnimStepDown = 0;
  gAnimStepFrame = 0;
  gAnimStepLast = 2;
  for (u32 t = 10020; t <= 10100; t += 20) At(t);
  EXPECT_EQ(gAnimStepFrame, 2);
  EXPECT_EQ(gAnimStepRunning, 0u);
  EXPECT_NE(gMenuPressTimerId, 0u) << "the timer runs on until its owner kills it";

  gAnimStepRunning = 1;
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

int gHovers = 0;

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
  gNow += 2500;  // the main thread was busy for ten periods
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(gHovers, 1);
  EXPECT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(gHovers, 1) << "no backlog";
  gNow += 250;
  PeekMessage(&msg);
  EXPECT_EQ(gHovers, 2);
  timeKillEvent(gCombatTimerId);
  gCombatTimerId = 0;
  gHoverRepeatElement = nullptr;
  gHoverRepeatActive = 0;
  ResetWindowForTest();
}

}  // namespace
