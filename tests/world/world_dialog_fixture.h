// The message box on a headless display beside a world folder, for the loads and saves that
// tell the player something: each box is closed by a scripted Enter, as a player would close it.
#pragma once

#include <string>

#include "engine/dialog_fixture.h"
#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "platform/window.h"
#include "world/fileflags.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"
#include "world_fixture.h"

namespace worldfix {

// The dialog tests' display, window and dialog screens, opened on the heap already made.
class HeadlessDialogs : public dialogfix::DialogTest {
 public:
  void Open() {
    SetUp();
    // A human is at the keyboard: the computer's turn takes no keys.
    gCurrentPlayer = 0;
    gPlayers[0].computer = 0;
  }
  void Close() { TearDown(); }

  // Runs the call with Enters to spare queued and returns how many boxes it showed (a box with
  // no Enter left would wait for one).
  template <typename F>
  static u32 BoxesShownBy(F call) {
    constexpr u32 kSpare = 4;
    for (u32 i = 0; i < kSpare; ++i) PostMessage(WM_CHAR, '\r', 0);
    call();
    u32 left = 0;
    MSG msg;
    while (PeekMessage(&msg) && GetMessage(&msg)) ++left;
    return kSpare - left;
  }

 private:
  void TestBody() override {}
};

}  // namespace worldfix

class WorldDialogTest : public WorldFolderTest {
 protected:
  void SetUp() override {
    WorldFolderTest::SetUp();
    dialogs_.Open();
  }
  void TearDown() override {
    dialogs_.Close();
    WorldFolderTest::TearDown();
  }
  template <typename F>
  static u32 BoxesShownBy(F call) {
    return worldfix::HeadlessDialogs::BoxesShownBy(call);
  }

  worldfix::HeadlessDialogs dialogs_;
};

// The demo folder as datakit writes it, with its archives, texts and equipment loaded: the demo
// scenarios' own content is tested on it.
class DemoFolderTest : public WorldDialogTest {
 protected:
  void SetUp() override {
    WorldDialogTest::SetUp();
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), root_.string(), &error)) << error;
    ASSERT_TRUE(InitVlx(&VlxReadFile, &VlxFreeFile));
    LoadTextResources();
    gUnitIconCount = 40;
    ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  }
  void TearDown() override {
    CloseVlx();
    WorldDialogTest::TearDown();
  }
  // Loads "C:\SCEN\<stem>.scn" as a scenario start would.
  static void LoadDemoScenario(const char* stem) {
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    const std::string path = std::string("C:\\SCEN\\") + stem + ".scn";
    ASSERT_EQ(LoadScenarioFile(path.c_str()), 1) << stem;
  }
};
