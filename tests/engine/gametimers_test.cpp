#include "engine/gametimers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/debuglog.h"
#include "engine/init.h"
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

}  // namespace
