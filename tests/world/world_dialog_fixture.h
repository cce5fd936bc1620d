// The message box on a headless display beside a world folder, for the loads and saves that
// tell the player something: each box is closed by a scripted Enter, as a player would close it.
#pragma once

#include "engine/dialog_fixture.h"
#include "platform/window.h"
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
