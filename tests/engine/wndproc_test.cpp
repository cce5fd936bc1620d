#include "engine/wndproc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/winmain.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "world/turn.h"
#include "world/units.h"

namespace {

struct ProgramClosed {};

class WndProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowForTest();
    SetGameMode(kModeScenarioGame);
    gDebugMode = 0;
    gRedrawNeeded = 0;
    gTypedChar = 0;
    gTypedCharReady = 0;
    gDebugLinesShown = 0;
    gCloseProgramTestHook = [] { throw ProgramClosed{}; };
  }
  void TearDown() override {
    gCloseProgramTestHook = nullptr;
    gDebugMode = 0;
    ResetWindowForTest();
  }
};

TEST_F(WndProcTest, CreateRequestsTheFinestTimerResolution) {
  gTimerResolution = 0;
  ASSERT_TRUE(CreateMainWindow(MainWndProc));
  EXPECT_EQ(gTimerResolution, kTimerPeriodMin);
}

TEST_F(WndProcTest, ActivationRequestsARedrawAndDestroyPostsTheQuit) {
  ASSERT_TRUE(CreateMainWindow(MainWndProc));
  ShowMainWindow();
  EXPECT_EQ(gAppActive, 1u);
  EXPECT_EQ(gRedrawNeeded, 1u);
  gRedrawNeeded = 0;
  DestroyWindow();
  EXPECT_EQ(gAppActive, 0u);
  EXPECT_EQ(gRedrawNeeded, 0u);
  MSG msg{};
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(WndProcTest, CloseEndsTheProgramTheOrderlyWay) {
  ASSERT_TRUE(CreateMainWindow(MainWndProc));
  EXPECT_THROW(SendMessage(WM_CLOSE, 0, 0), ProgramClosed);
  SetGameMode(kModeMovie);
  EXPECT_THROW(SendMessage(WM_CLOSE, 0, 0), ProgramClosed) << "also while a movie plays";
}

TEST_F(WndProcTest, MouseMoveKeepsThePositionUnlessTheCursorIsBeingDrawn) {
  MainWndProc(WM_MOUSEMOVE, 0, (479 << 16) | 639);
  EXPECT_EQ(gMouseX, 639);
  EXPECT_EQ(gMouseY, 479);
  gMouseDrawBusy = 1;
  MainWndProc(WM_MOUSEMOVE, 0, (5 << 16) | 6);
  gMouseDrawBusy = 0;
  EXPECT_EQ(gMouseX, 639);
}

TEST_F(WndProcTest, CtrlCWritesAScreenshotOfTheFrame) {
  const auto folder = std::filesystem::temp_directory_path() / ("korvan-wndproc-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  SetGameFolderForTest(folder.string());
  std::vector<u8> frame(640 * 480, 7);
  BitmapRec saved = gScreenBitmap;
  gScreenBitmap.pixels = frame.data();
  gScreenshotNumber = 0;
  DispatchKey(kKeyCtrlC);
  gScreenBitmap = saved;
  EXPECT_TRUE(std::filesystem::exists(folder / "screen0.bmp"));
  std::filesystem::remove_all(folder);
}

TEST_F(WndProcTest, TextEntryTakesCharactersUpTo255) {
  SetGameMode(kModeTextEntry);
  DispatchKey(0x2025);  // Left arrow
  EXPECT_EQ(gTypedCharReady, 0u);
  DispatchKey(8);
  EXPECT_EQ(gTypedChar, 8u);
  EXPECT_EQ(gTypedCharReady, 1u);
}

TEST_F(WndProcTest, CtrlPTogglesTheOnScreenLogOutsideTextEntry) {
  std::strcpy(gMessageText, "left over");
  DispatchKey(kKeyCtrlP);
  EXPECT_EQ(gDebugLinesShown, 1);
  EXPECT_EQ(gRedrawNeeded, 1u);
  EXPECT_EQ(gMessageText[0], '\0');
  DispatchKey(kKeyCtrlP);
  EXPECT_EQ(gDebugLinesShown, 0);
}

TEST_F(WndProcTest, EscapeInDeveloperModeShutsDownThenEnds) {
  DispatchKey(kKeyEscape);
  gDebugMode = 1;
  EXPECT_THROW(DispatchKey(kKeyEscape), ProgramClosed);
}

TEST_F(WndProcTest, CheatsOnlyInDeveloperMode) {
  gCurrentPlayer = 0;
  gUnits[5][1].strength = 10;
  gScore[0] = 7;
  DispatchKey(kKeyF7);
  EXPECT_EQ(gUnits[5][1].strength, 10);
  EXPECT_EQ(gScore[0], 7u);
  gDebugMode = 1;
  DispatchKey(kKeyF7);
  EXPECT_EQ(gUnits[5][1].strength, 0);
  EXPECT_EQ(gScore[0], 20000u);
  EXPECT_EQ(gPointsLost[1], 1000u);
  gCurrentPlayer = 1;
  gUnits[3][1].strength = 9;
  DispatchKey(kKeyF8);
  EXPECT_EQ(gUnits[3][1].strength, 0);
  EXPECT_EQ(gScore[0], 20000u);
  EXPECT_EQ(gPointsLost[1], 20000u);
  EXPECT_EQ(gScore[2], 1000u);
}

}  // namespace
