/*
 * Runs the whole program start-up against a freshly written demo folder, with the window and
 * display reset first. One test goes through InitGame, twenty turns of the message loop and
 * ShutDownGame, then looks at the globals for what was freed; the other removes an archive index
 * and expects InitGame to clean up by itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "kit.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "game/init.h"
#include "game/winmain.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

struct FatalSeen {
  std::string message;
};
// Nothing here catches this exception, so a fatal error shows up as a failed test instead of
// ending the test program.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

// Start-up on the demo folder, a few turns of the loop, and the orderly shut-down.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("korvan_startup_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), folder_.string(), &error)) << error;
    SetGameFolderForTest(folder_.string());
    ResetWindowForTest();
    ResetDisplayForTest();
    gFatalErrorTestHook = &ThrowFatal;
    // Shut-down is guarded to run once per process; without this the second test would find it
    // already done.
    AllowShutDownAgainForTest();
    gProgramRunning = 1;
    gMoviesOn = 0;  // as "novid" does
  }
  void TearDown() override {
    gFatalErrorTestHook = nullptr;
    gMoviesOn = 1;
    ResetWindowForTest();
    ResetDisplayForTest();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(StartUpTest, ComesUpOnTheDemoDataAndShutsDownOnce) {
  ASSERT_EQ(InitGame(nullptr, 1), 1);
  EXPECT_EQ(gGraphicsReady, 1u);
  EXPECT_NE(gDefaultFont, nullptr);
  EXPECT_NE(gMouseShapes, nullptr);
  EXPECT_GT(gEquipCount, 0);
  EXPECT_STRNE(gTempText[102], "");
  for (u32 i = 0; i < kTileBufferCount; ++i) EXPECT_NE(gTileBuffers[i].strategic, nullptr) << i;
  EXPECT_EQ(std::strncmp(gInstallPath, "C:\\", 4), 0);

  // A message is taken only when one is waiting, otherwise the turn goes to an idle pass.
  // GetMessage returning false means quit, which must not happen yet.
  for (int pass = 0; pass < 20; ++pass) {
    MSG msg;
    if (PeekMessage(&msg)) {
      ASSERT_TRUE(GetMessage(&msg));
      DispatchMessage(&msg);
    } else {
      RunIdlePass();
    }
  }

  ShutDownGame();
  EXPECT_TRUE(ShutDownHasRun());
  EXPECT_EQ(gProgramRunning, 0u);
  EXPECT_EQ(gHeapBlock, nullptr);
  EXPECT_FALSE(MainWindowExists());
  EXPECT_TRUE(GameFileExists("C:\\DATA\\prefs.dat"));
  ShutDownGame();  // a second run finds nothing to free twice
  MSG msg;
  bool sawQuit = false;
  while (PeekMessage(&msg)) {
    if (!GetMessage(&msg)) {
      sawQuit = true;
      break;
    }
  }
  EXPECT_TRUE(sawQuit) << "destroying the window ends the loop";
}

// InitGame reports 0 and has already run the shut-down, so the heap is gone without a call to
// ShutDownGame here.
TEST_F(StartUpTest, MissingArchivesEndStartUpWithAFailure) {
  std::filesystem::remove(folder_ / "DATA" / "EXT.IDX");
  EXPECT_EQ(InitGame(nullptr, 1), 0);
  EXPECT_TRUE(ShutDownHasRun());
  EXPECT_EQ(gHeapBlock, nullptr);
}

}  // namespace
