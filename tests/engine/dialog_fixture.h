// The modal dialogs on a headless display: the demo art, the dialog screens, a plain screen
// underneath, and a window whose procedure is the game's, so scripted keys and clicks reach the
// dialogs as they do in play.
#pragma once

#include <string>
#include <vector>

#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "engine/yesno.h"
#include "kit.h"
#include "platform/window.h"
#include "screen_fixture.h"

namespace dialogfix {

// Messages the test window handles itself, standing in for what a network handler does in play.
inline constexpr u32 kOpenMessageBox = WM_USER + 1;  // shows a message box from inside a wait
inline constexpr u32 kCancelInput = WM_USER + 2;     // sets gTextInputCancel
inline constexpr u32 kEndInput = WM_USER + 3;        // sets gDlgInDone

inline ElementRec* gScreenAfterMessageBox = nullptr;  // current when the inner box returned

inline i32 TestWindowProc(u32 message, u32 wParam, i32 lParam) {
  switch (message) {
    case kOpenMessageBox:
      DlgOut("Notice", kDlgOutCentre, "The other player has left the game.");
      gScreenAfterMessageBox = gCurrentScreen;
      return 0;
    case kCancelInput:
      gTextInputCancel = 1;
      return 0;
    case kEndInput:
      gDlgInDone = 1;
      return 0;
    default:
      return MainWndProc(message, wParam, lParam);
  }
}

inline const std::vector<u8>& DemoFile(const char* name) {
  static const datakit::Kit kit = datakit::BuildKit();
  static const std::vector<u8> kNone;
  const datakit::FileEntry* file = kit.Find(name);
  return file == nullptr ? kNone : file->bytes;
}

inline constexpr u32 kYesKey = 'Y';
inline constexpr u32 kNoKey = 'N';

class DialogTest : public screenfix::ScreenTest {
 protected:
  void SetUp() override {
    screenfix::ScreenTest::SetUp();
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(TestWindowProc));
    art_ = {DemoFile("dlgout.shp"), DemoFile("dlgin.shp"), DemoFile("disbname.shp"), DemoFile("yesno.shp"),
            DemoFile("buttons.shp"), DemoFile("carrier.shp")};
    gDlgOutShp = art_[0].data();
    gDlgInShp = art_[1].data();
    gDisbandNameShapes = art_[2].data();
    gYesNoShp = art_[3].data();
    gButtonShapes = art_[4].data();
    gCarrierDeck = art_[5].data();
    gHotKeys[31] = kYesKey;
    gHotKeys[32] = kNoKey;
    DefineDlgOutScreen();
    DefineDlgInScreen();
    DefineYesNoScreen();
    base_ = AllocateScreen(1, __LINE__, "test");
    base_[0].w = 640;
    base_[0].h = 480;
    base_[0].noShape = 'Y';
    switchToScreen(base_, 1);
    SetGameMode(kModeScenarioGame);
    gSavedScreenDepth = 0;
    gTextInputCancel = 0;
    gTypedCharReady = 0;
    gScreenAfterMessageBox = nullptr;
  }
  void TearDown() override {
    gDlgOutShp = gDlgInShp = gDisbandNameShapes = gYesNoShp = gButtonShapes = gCarrierDeck = nullptr;
    gSavedScreenDepth = 0;
    ResetWindowForTest();
    screenfix::ScreenTest::TearDown();
  }

  // Queues typed characters, as the keyboard would deliver them.
  static void Type(const std::string& keys) {
    for (unsigned char c : keys) PostMessage(WM_CHAR, c, 0);
  }
  // Queues a left click at a frame position.
  static void Click(i32 x, i32 y) {
    const i32 at = y << 16 | x;
    PostMessage(WM_MOUSEMOVE, 0, at);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessage(WM_LBUTTONUP, 0, at);
  }

  std::vector<std::vector<u8>> art_;
  ElementRec* base_ = nullptr;
};

}  // namespace dialogfix
