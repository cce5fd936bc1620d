/*
 * Sends window messages to MainWndProc and key codes to DispatchKey, then checks which element
 * callbacks ran, in what order, and which engine globals changed. The elements of a small test
 * screen write each call into gCalls, so an expected result is a list such as "E:1", "H:1", "M:1".
 * Nearly all the state involved is global: the fixture sets it before a test and clears most of it
 * afterwards, and tests that loop over cases reset what one case would pass on to the next.
 * Closing the program is turned into an exception, so a test can watch it happen and carry on.
 */
#include "engine/wndproc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/screens.h"
#include "engine/soundfx.h"
#include "engine/prefs.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescreen_state.h"
#include "world/combatstate.h"
#include "world/endstate.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

// Thrown by the close hook, so that closing unwinds to the EXPECT_THROW that provoked it instead
// of running on in the code that asked for it.
struct ProgramClosed {};

// What the elements of the test screen were called with, as "slot:id" in order.
std::vector<std::string> gCalls;

// The slot letter is a template argument because a callback receives just the element: each letter
// gives a separate plain function. Record<'D'> on element 1 logs "D:1". Capital D and U stand for
// the left button, small d and u for the right.
template <char kSlot>
i32 Record(ElementRec* e) {
  gCalls.push_back(std::string(1, kSlot) + ":" + std::to_string(e->id));
  return 0;
}

// Turns literals into the type of gCalls so that the two compare directly. Calls({}) is the empty
// list and means that no callback may have run.
std::vector<std::string> Calls(std::initializer_list<const char*> calls) { return {calls.begin(), calls.end()}; }

// Element 0 is the screen; elements 1 and 2 are side by side, 100 x 100 at (0,0) and (100,0).
// Element 1 takes every mouse event; element 2 presses, releases and enters; element 3 has a key.
struct TestScreen {
  ElementRec elements[4]{};

  TestScreen() {
    // The id equals the index, so the number in a log entry is also the position in the array.
    for (i16 i = 0; i < 4; ++i) {
      elements[i].index = i;
      elements[i].id = i;
    }
    elements[0].w = 640;
    elements[0].h = 480;
    ElementRec& a = elements[1];
    a.w = a.h = 100;
    a.onLeftDown = Record<'D'>;
    a.onLeftUp = Record<'U'>;
    a.onRightDown = Record<'d'>;
    a.onRightUp = Record<'u'>;
    a.onEnter = Record<'E'>;
    a.onLeave = Record<'L'>;
    a.onMove = Record<'M'>;
    a.onHover = Record<'H'>;
    // With no right-button, move or hover callbacks, this element shows what happens when an
    // element lies under the pointer but does not take the event.
    ElementRec& b = elements[2];
    b.x = 100;
    b.w = b.h = 100;
    b.onLeftDown = Record<'D'>;
    b.onLeftUp = Record<'U'>;
    b.onEnter = Record<'E'>;
    // This element keeps zero width and height and has no mouse callbacks, so it shows up in the
    // log through its key alone.
    elements[3].hotKey = 'A';
    elements[3].onKey = Record<'K'>;
  }
  // Hands out raw pointers into this object, so it has to outlive its time as the current screen;
  // TearDown clears them.
  void MakeCurrent() {
    gCurrentScreen = elements;
    gCurrentScreenCount = 4;
    // With no element remembered, the next move counts as entering. Expectations that begin with
    // "E:1" depend on this.
    gMouseInElement = nullptr;
    gMouseInScreen = nullptr;
    BuildHotList(elements, 4);
  }
};

// Packs a position as mouse messages carry it, y in the upper 16 bits and x in the lower: At(150,
// 10) is 10 * 65536 + 150 = 655510. x is not masked, so it must lie between 0 and 65535 or it
// would spill into y.
i32 At(i32 x, i32 y) { return (y << 16) | x; }

// Googletest builds a new fixture object for each test, so hot keys that one test puts on screen_
// are gone in the next. Globals have no such protection and are reset by hand.
class WndProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Developer mode logs: into a folder of the test's own.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and the test name keep runs at the same time from sharing, or deleting, each
    // other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("korvan-wndproc-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::create_directories(folder_);
    SetGameFolderForTest(folder_.string());
    CopyText(gInstallPath, "C:\\");
    ResetWindowForTest();
    SetGameMode(kModeScenarioGame);
    gDebugMode = 0;
    gRedrawNeeded = 0;
    gTypedChar = 0;
    gTypedCharReady = 0;
    gDebugLinesShown = 0;
    gCloseProgramTestHook = [] { throw ProgramClosed{}; };
    gCalls.clear();
    gLeftButtonDown = 0;
    gOverlayPanelShown = 0;
    gMapRevealed = 0;
    gPendingClickHook = nullptr;
    gHoverRepeatActive = 0;
    gHoverRepeatElement = nullptr;
    gCurrentPlayer = 0;
    for (PlayerRec& p : gPlayers) p.computer = 0;
    screen_.MakeCurrent();
  }
  void TearDown() override {
    gCloseProgramTestHook = nullptr;
    gDebugMode = 0;
    gOverlayPanelShown = 0;
    // screen_ is destroyed with the fixture, so the globals that point into it must let go here.
    gCurrentScreen = nullptr;
    gCurrentScreenCount = 0;
    gHotCount = 0;
    gMouseInElement = nullptr;
    gHoverRepeatElement = nullptr;
    gHoverRepeatActive = 0;
    for (PlayerRec& p : gPlayers) p.computer = 0;
    gMainGameScreen = nullptr;
    gGameOver = 0;
    SetGameMode(kModeScenarioGame);
    ResetWindowForTest();
    std::filesystem::remove_all(folder_);
  }
  // The mouse at (x, y) the way the window delivers it: a move first, then the button message.
  static void Mouse(u32 message, i32 x, i32 y) {
    MainWndProc(WM_MOUSEMOVE, 0, At(x, y));
    // A plain move was already sent above; sending it again would log a second "M:1".
    if (message != WM_MOUSEMOVE) MainWndProc(message, 0, At(x, y));
  }

  TestScreen screen_;
  std::filesystem::path folder_;
};

// Which flags drop which clicks.
struct GuardCase {
  const char* name;
  u8 overlayPanel;
  bool textEntry;
  u32 message;
  std::vector<std::string> calls;  // after the move onto element 1 (which enters and hovers)
};

// Each case moves onto element 1 and then sends one button message. An unguarded case logs three
// calls for the move and one for the button; a guarded one loses the move, the button message or
// both.
TEST_F(WndProcTest, GuardsDropClicks) {
  const GuardCase cases[] = {
      {"left press", 0, false, WM_LBUTTONDOWN, Calls({"E:1", "H:1", "M:1", "D:1"})},
      {"left release", 0, false, WM_LBUTTONUP, Calls({"E:1", "H:1", "M:1", "U:1"})},
      {"right press", 0, false, WM_RBUTTONDOWN, Calls({"E:1", "H:1", "M:1", "d:1"})},
      {"right release", 0, false, WM_RBUTTONUP, Calls({"E:1", "H:1", "M:1", "u:1"})},
      {"panel: press dropped, move not tracked", 1, false, WM_LBUTTONDOWN, Calls({})},
      {"panel: release still taken", 1, false, WM_LBUTTONUP, Calls({"U:1"})},
      {"panel: right press dropped", 1, false, WM_RBUTTONDOWN, Calls({})},
      {"panel: right release dropped", 1, false, WM_RBUTTONUP, Calls({})},
      {"text entry elsewhere: press dropped, move not tracked", 0, true, WM_LBUTTONDOWN, Calls({})},
      {"text entry elsewhere: release dropped", 0, true, WM_LBUTTONUP, Calls({})},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a second case would find the pointer already inside element 1 and log neither
    // "E:1" nor "H:1".
    screen_.MakeCurrent();
    gCalls.clear();
    // A button still held from the case before would make the move repeat the press and log an
    // extra "D:1".
    gLeftButtonDown = 0;
    gOverlayPanelShown = c.overlayPanel;
    SetGameMode(c.textEntry ? kModeTextEntry : kModeScenarioGame);
    Mouse(c.message, 10, 10);
    EXPECT_EQ(gCalls, c.calls);
    // The button counts as held only if the press got through, which shows as four calls: three
    // from the move plus the press. A dropped press leaves the flag at 0.
    EXPECT_EQ(gLeftButtonDown, c.message == WM_LBUTTONDOWN && c.calls.size() == 4 ? 1u : 0u);
  }
}

TEST_F(WndProcTest, InTextEntryTheDialogsTakeTheLeftButtonButNeverTheRight) {
  SetGameMode(kModeTextEntry);
  // Each dialog pointer in turn is aimed at the test screen, which makes the current screen pass
  // for that dialog.
  for (ElementRec** dialog : {&gDlgOutScreen, &gDlgInScreen}) {
    // The pointer is a global that TearDown does not restore, so its old value is put back at the
    // end of each round.
    ElementRec* const saved = *dialog;
    *dialog = screen_.elements;
    screen_.MakeCurrent();
    gCalls.clear();
    Mouse(WM_LBUTTONDOWN, 10, 10);
    MainWndProc(WM_LBUTTONUP, 0, At(10, 10));
    MainWndProc(WM_RBUTTONDOWN, 0, At(10, 10));
    MainWndProc(WM_RBUTTONUP, 0, At(10, 10));
    // The two right-button messages leave no trace: "d:1" and "u:1" would follow if they had been
    // taken.
    EXPECT_EQ(gCalls, Calls({"E:1", "H:1", "M:1", "D:1", "U:1"}));
    *dialog = saved;
  }
}

TEST_F(WndProcTest, ADragRepeatsThePressOnWhateverIsUnderThePointer) {
  Mouse(WM_LBUTTONDOWN, 10, 10);
  gCalls.clear();
  Mouse(WM_MOUSEMOVE, 20, 10);
  EXPECT_EQ(gCalls, Calls({"D:1", "M:1"})) << "within the element: press again, then move";
  // The press repeated by the move stores the new packed position in the element: 10 * 65536 + 20
  // = 655380.
  EXPECT_EQ(screen_.elements[1].value, static_cast<u32>(At(20, 10)));
  gCalls.clear();
  Mouse(WM_MOUSEMOVE, 150, 10);
  // The order matters: element 2 gets the press before element 1 is left and element 2 is entered.
  // Element 2 has no move callback, so no "M:2" follows.
  EXPECT_EQ(gCalls, Calls({"D:2", "L:1", "E:2"}));
  EXPECT_EQ(gHoverRepeatActive, 0u) << "leaving the hovered element stops its repeat";
  gCalls.clear();
  MainWndProc(WM_LBUTTONUP, 0, At(150, 10));
  Mouse(WM_MOUSEMOVE, 160, 10);
  EXPECT_EQ(gCalls, Calls({"U:2"})) << "released: no more presses, and the same element is not entered again";
}

TEST_F(WndProcTest, DuringACombatALeftReleaseDoesNothingAndTheButtonStaysHeld) {
  Mouse(WM_LBUTTONDOWN, 10, 10);
  gCalls.clear();
  // The flag is set by hand around a single message; no combat runs here.
  gCombatInProgress = 1;
  MainWndProc(WM_LBUTTONUP, 0, At(10, 10));
  gCombatInProgress = 0;
  EXPECT_TRUE(gCalls.empty());
  // The dropped release does not clear the held state either, so the next release still has a
  // press to end.
  EXPECT_EQ(gLeftButtonDown, 1u);
  MainWndProc(WM_LBUTTONUP, 0, At(10, 10));
  EXPECT_EQ(gCalls, Calls({"U:1"})) << "after the combat the release is taken again";
  EXPECT_EQ(gLeftButtonDown, 0u);
  // With the result panel up, the release closes it.
  Mouse(WM_LBUTTONDOWN, 10, 10);
  gCalls.clear();
  gCombatInProgress = 1;
  gOverlayPanelShown = 1;
  MainWndProc(WM_LBUTTONUP, 0, At(10, 10));
  gCombatInProgress = 0;
  EXPECT_EQ(gOverlayPanelShown, 0);
  EXPECT_TRUE(gCalls.empty());
  // The release was spent on closing the panel, so the button still counts as held, as it does
  // without a panel.
  EXPECT_EQ(gLeftButtonDown, 1u);
}

TEST_F(WndProcTest, HoverStartsItsRepeatOnEntering) {
  Mouse(WM_MOUSEMOVE, 10, 10);
  EXPECT_EQ(gCalls, Calls({"E:1", "H:1", "M:1"}));
  EXPECT_EQ(gHoverRepeatElement, &screen_.elements[1]);
  EXPECT_EQ(gHoverRepeatActive, 1u);
  EXPECT_EQ(gMouseInElement, &screen_.elements[1]);
  gCalls.clear();
  // (300, 300) is outside both 100 x 100 elements but inside the 640 x 480 screen element. That
  // one does not count as an element under the pointer, so gMouseInElement becomes null.
  Mouse(WM_MOUSEMOVE, 300, 300);
  EXPECT_EQ(gCalls, Calls({"L:1"}));
  EXPECT_EQ(gMouseInElement, nullptr);
}

// At file scope because the hook is a lambda without captures.
i32 gHookRuns = 0;

TEST_F(WndProcTest, APendingHookTakesTheReleaseInsteadOfAnyElement) {
  gHookRuns = 0;
  // The hook removes itself; that is why the later right release reaches element 1 again.
  gPendingClickHook = [] {
    ++gHookRuns;
    gPendingClickHook = nullptr;
  };
  Mouse(WM_LBUTTONDOWN, 10, 10);
  gCalls.clear();
  MainWndProc(WM_LBUTTONUP, 0, At(10, 10));
  // Exactly 1 after both a press and a release: the press did not run the hook.
  EXPECT_EQ(gHookRuns, 1);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(gLeftButtonDown, 0u);
  MainWndProc(WM_RBUTTONUP, 0, At(10, 10));
  EXPECT_EQ(gCalls, Calls({"u:1"})) << "the hook took one release";
}

// Sample ids the sound effects were asked for.
std::vector<i32> gSoundsAsked;

// x picks the target: 10 is on element 1, 150 on element 2, which has no right-button callbacks,
// and 400 is on neither.
struct ClickCase {
  const char* name;
  u8 soundOn;
  bool pendingHook;
  u32 message;
  i32 x;
  std::vector<i32> sounds;
};

TEST_F(WndProcTest, AReleaseAnElementTakesClicksWhenSoundIsOn) {
  const ClickCase cases[] = {
      {"left, sound on", 1, false, WM_LBUTTONUP, 10, {kClickSound}},
      {"right, sound on", 1, false, WM_RBUTTONUP, 10, {kClickSound}},
      {"sound off", 0, false, WM_LBUTTONUP, 10, {}},
      {"a pending hook takes it", 1, true, WM_LBUTTONUP, 10, {}},
      {"no element takes a right release there", 1, false, WM_RBUTTONUP, 150, {}},
      {"nothing under the pointer", 1, false, WM_LBUTTONUP, 400, {}},
  };
  gSoundEffectTestHook = [](i32 id, i32 volume, i32 pan) {
    EXPECT_EQ(volume, kSoundDefault);
    EXPECT_EQ(pan, kSoundDefault);
    gSoundsAsked.push_back(id);
  };
  // Kept and put back at the end, because the fixture does not reset this setting. The sound hook
  // is removed there for the same reason.
  const u8 soundOn = gSoundOn;
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    gSoundsAsked.clear();
    gSoundOn = c.soundOn;
    if (c.pendingHook) gPendingClickHook = [] { gPendingClickHook = nullptr; };
    Mouse(WM_MOUSEMOVE, c.x, 10);
    // No press comes first, so the click sound depends on the release alone.
    MainWndProc(c.message, 0, At(c.x, 10));
    EXPECT_EQ(gSoundsAsked, c.sounds);
  }
  gSoundOn = soundOn;
  gSoundEffectTestHook = nullptr;
}

TEST_F(WndProcTest, KeysReachTheElementWithTheHotKey) {
  MainWndProc(WM_KEYDOWN, 'A', 1);
  EXPECT_TRUE(gCalls.empty()) << "letters come through WM_CHAR";
  // 'a' is raised to 'A' before the search, which is the hot key of element 3.
  MainWndProc(WM_CHAR, 'a', 1);
  EXPECT_EQ(gCalls, Calls({"K:3"})) << "upper-cased outside text entry";
  gCalls.clear();
  SetGameMode(kModeTextEntry);
  MainWndProc(WM_CHAR, 'a', 1);
  EXPECT_TRUE(gCalls.empty()) << "text entry matches no hot keys";
  // The character is stored as typed, in lower case, since text entry needs the real letter.
  EXPECT_EQ(gTypedChar, static_cast<u32>('a'));
}

TEST_F(WndProcTest, DuringTheComputersTurnOnlyEscapeComesThrough) {
  screen_.elements[2].hotKey = kKeyEscape;
  screen_.elements[2].onKey = Record<'K'>;
  // Keys that arrive by WM_KEYDOWN are matched as their virtual key code plus 0x2000: VK_F1 is
  // 0x70, so the hot key is 0x2070.
  screen_.elements[1].hotKey = 0x2070;  // F1
  screen_.elements[1].onKey = Record<'K'>;
  // SetUp made player 0 the current player, so this flag alone makes it the computer's turn.
  gPlayers[0].computer = 1;
  MainWndProc(WM_CHAR, 'a', 1);
  MainWndProc(WM_KEYDOWN, VK_F1, 1);
  MainWndProc(WM_SYSCHAR, 'a', 1);
  EXPECT_TRUE(gCalls.empty());
  // 27 is the character code of Escape, which arrives through WM_CHAR like a letter.
  MainWndProc(WM_CHAR, 27, 1);
  EXPECT_EQ(gCalls, Calls({"K:2"}));
  gCalls.clear();
  gMapRevealed = 1;
  MainWndProc(WM_CHAR, 'a', 1);
  MainWndProc(WM_KEYDOWN, VK_F1, 1);
  EXPECT_EQ(gCalls, Calls({"K:3", "K:1"})) << "once the map is revealed the player has the keyboard";
}

// The computer-only demo: both sides the computer's, on the main game screen.
struct DemoCase {
  const char* name;
  bool bothComputer;
  bool onGameScreen;
  u8 overlayPanel;
  u32 message;
  u32 wParam;
  std::vector<std::string> calls;
  u8 gameOver;  // Escape ended the demo with no winner
};

TEST_F(WndProcTest, InTheComputerOnlyDemoEscapeEndsTheGameWithNoWinner) {
  const DemoCase cases[] = {
      {"demo: Escape ends it", true, true, 0, WM_CHAR, 27, Calls({}), 1},
      {"demo: Escape ends it under the combat panel", true, true, 1, WM_CHAR, 27, Calls({}), 1},
      {"demo: a letter is not the watcher's", true, true, 0, WM_CHAR, 'a', Calls({}), 0},
      {"demo: a function key passes", true, true, 0, WM_KEYDOWN, VK_F1, Calls({"K:1"}), 0},
      {"demo: an Alt key passes", true, true, 0, WM_SYSCHAR, 'a', Calls({"K:3"}), 0},
      {"computer's turn on another screen: Escape is a key", true, false, 0, WM_CHAR, 27, Calls({"K:2"}), 0},
      {"one side human: Escape is a key", false, true, 0, WM_CHAR, 27, Calls({"K:2"}), 0},
  };
  // Never made current. Pointing gMainGameScreen at it means that the current screen is not the
  // game screen.
  ElementRec other[1] = {};
  screen_.elements[1].hotKey = 0x2070;  // F1
  screen_.elements[1].onKey = Record<'K'>;
  screen_.elements[2].hotKey = kKeyEscape;
  screen_.elements[2].onKey = Record<'K'>;
  // Alt with a letter arrives as WM_SYSCHAR and is matched as the letter plus an offset, without
  // raising it to upper case.
  screen_.elements[3].hotKey = 'a' + kSysCharCodeOffset;
  for (const DemoCase& c : cases) {
    SCOPED_TRACE(c.name);
    gMainGameScreen = c.onGameScreen ? screen_.elements : other;
    // Player 0 is to move, so every case is the computer's turn; player 1 decides whether it is a
    // demo.
    gPlayers[0].computer = 1;
    gPlayers[1].computer = c.bothComputer ? 1 : 0;
    gOverlayPanelShown = c.overlayPanel;
    gGameOver = 0;
    gWinner = kWinnerRunning;
    gCalls.clear();
    MainWndProc(c.message, c.wParam, 1);
    EXPECT_EQ(gCalls, c.calls);
    EXPECT_EQ(gGameOver, c.gameOver);
    EXPECT_EQ(gWinner, c.gameOver != 0 ? kWinnerNone : kWinnerRunning);
  }
}

TEST_F(WndProcTest, CreateRequestsTheFinestTimerResolution) {
  // Cleared first, so the value checked below must come from creating the window.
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
  // Losing activation does not ask for a redraw; gaining it does.
  EXPECT_EQ(gRedrawNeeded, 0u);
  MSG msg{};
  // GetMessage returns false for the quit message, whose wParam carries the exit code, here 0.
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(WndProcTest, CloseEndsTheProgramTheOrderlyWay) {
  ASSERT_TRUE(CreateMainWindow(MainWndProc));
  // SendMessage calls the window procedure directly, so the exception from the close hook comes
  // out of this very call.
  EXPECT_THROW(SendMessage(WM_CLOSE, 0, 0), ProgramClosed);
  SetGameMode(kModeMovie);
  EXPECT_THROW(SendMessage(WM_CLOSE, 0, 0), ProgramClosed) << "also while a movie plays";
}

TEST_F(WndProcTest, MouseMoveKeepsThePositionUnlessTheCursorIsBeingDrawn) {
  MainWndProc(WM_MOUSEMOVE, 0, (479 << 16) | 639);
  EXPECT_EQ(gMouseX, 639);
  EXPECT_EQ(gMouseY, 479);
  gMouseDrawBusy = 1;
  // This position, (6, 5), is dropped and not kept for later: x is still 639 after the flag is
  // cleared.
  MainWndProc(WM_MOUSEMOVE, 0, (5 << 16) | 6);
  gMouseDrawBusy = 0;
  EXPECT_EQ(gMouseX, 639);
}

TEST_F(WndProcTest, CtrlCWritesAScreenshotOfTheFrame) {
  std::vector<u8> frame(640 * 480, 7);
  // The bitmap is put back right after the key, since its pixels would otherwise point into a
  // local vector.
  BitmapRec saved = gScreenBitmap;
  gScreenBitmap.pixels = frame.data();
  gScreenshotNumber = 0;
  DispatchKey(kKeyCtrlC);
  gScreenBitmap = saved;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "screen0.bmp"));
}

TEST_F(WndProcTest, TextEntryTakesCharactersUpTo255) {
  SetGameMode(kModeTextEntry);
  // Codes above 255 are keys without a character, so nothing is made ready for the text field.
  DispatchKey(0x2025);  // Left arrow
  EXPECT_EQ(gTypedCharReady, 0u);
  DispatchKey(8);
  EXPECT_EQ(gTypedChar, 8u);
  EXPECT_EQ(gTypedCharReady, 1u);
}

TEST_F(WndProcTest, CtrlPTogglesTheOnScreenLogOutsideTextEntry) {
  // Put there so that the check below can see the toggle clear the message.
  std::strcpy(gMessageText, "left over");
  DispatchKey(kKeyCtrlP);
  EXPECT_EQ(gDebugLinesShown, 1);
  EXPECT_EQ(gRedrawNeeded, 1u);
  EXPECT_EQ(gMessageText[0], '\0');
  DispatchKey(kKeyCtrlP);
  EXPECT_EQ(gDebugLinesShown, 0);
}

TEST_F(WndProcTest, EscapeInDeveloperModeShutsDownThenEnds) {
  // Outside developer mode this has to return normally; a throw here would fail the test.
  DispatchKey(kKeyEscape);
  gDebugMode = 1;
  EXPECT_THROW(DispatchKey(kKeyEscape), ProgramClosed);
}

TEST_F(WndProcTest, CheatsOnlyInDeveloperMode) {
  gCurrentPlayer = 0;
  gUnits[5][1].strength = 10;
  gScore[0] = 7;
  // The first press comes before developer mode is on and must change nothing.
  DispatchKey(kKeyF7);
  EXPECT_EQ(gUnits[5][1].strength, 10);
  EXPECT_EQ(gScore[0], 7u);
  gDebugMode = 1;
  DispatchKey(kKeyF7);
  EXPECT_EQ(gUnits[5][1].strength, 0);
  // The score is set, not added to: 7 becomes 20000, not 20007.
  EXPECT_EQ(gScore[0], 20000u);
  EXPECT_EQ(gPointsLost[1], 1000u);
  gCurrentPlayer = 1;
  gUnits[3][1].strength = 9;
  DispatchKey(kKeyF8);
  EXPECT_EQ(gUnits[3][1].strength, 0);
  EXPECT_EQ(gScore[0], 20000u);
  // Replaces the 1000 left by F7 with 20000, where adding would give 21000.
  EXPECT_EQ(gPointsLost[1], 20000u);
  EXPECT_EQ(gScore[2], 1000u);
}

}  // namespace
