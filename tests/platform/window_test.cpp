/*
 * Tests the window layer that turns SDL events, signals, posted messages and paint requests into
 * Windows-style messages. Tests push SDL events or post messages, then take the results with
 * PeekMessage and GetMessage; what is sent or dispatched lands in gReceived through RecordingProc.
 * The table test goes one step further and feeds the taken messages to MainWndProc, to see which
 * key codes reach a screen's elements. Window, clock and hooks are global state, so the fixture
 * resets them around each test.
 */
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/screens.h"
#include "engine/wndproc.h"
#include "platform/timers.h"
#include "sdl_events.h"

// Kept out of the unnamed namespace so that comparing two vectors of MSG can find it by
// argument-dependent lookup.
static bool operator==(const MSG& a, const MSG& b) {
  return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

namespace {

std::vector<MSG> gReceived;  // what the test window's procedure was handed, in order

i32 RecordingProc(u32 message, u32 wParam, i32 lParam) {
  gReceived.push_back(MSG{message, wParam, lParam});
  // Destroying the window thus leaves a quit message behind, which the destroy test waits for.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return 0;
}

// Stands still until a test moves it, so timers fall due only on request.
u32 gFakeNow = 1000;
u32 FakeClock() { return gFakeNow; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before CreateMainWindow, which refuses a second window.
    ResetWindowForTest();
    KillAllTimers();
    SetTimerClock(FakeClock);
    gFakeNow = 1000;
    gReceived.clear();
    ASSERT_TRUE(CreateMainWindow(RecordingProc));
    // Creation has just sent WM_CREATE straight to the procedure. Dropping it lets tests expect an
    // empty list at their start.
    gReceived.clear();
  }
  void TearDown() override {
    ResetWindowForTest();
    KillAllTimers();
    SetTimerClock(nullptr);
    // A hook left set would present or remap mouse positions in later tests.
    gPresentHook = nullptr;
    gWindowToFrameHook = nullptr;
  }

  // Every message waiting, taken in order.
  static std::vector<MSG> Drain() {
    std::vector<MSG> taken;
    MSG msg;
    // Peeking leaves the message in place, so GetMessage must take it or the loop would never end.
    while (PeekMessage(&msg)) {
      GetMessage(&msg);
      taken.push_back(msg);
    }
    return taken;
  }
};

// Spells out message lists for the failure text, since EXPECT_TRUE on a comparison shows no
// values.
std::string Describe(const std::vector<MSG>& messages) {
  std::string text;
  char line[64];
  for (const MSG& m : messages) {
    std::snprintf(line, sizeof line, "{0x%04X, 0x%X, 0x%X} ", m.message, m.wParam, static_cast<u32>(m.lParam));
    text += line;
  }
  return text;
}

// --- SDL events as the test feeds them ---

using sdlev::Motion;
using sdlev::Text;
// The keycode follows the keyboard layout and the scancode the physical key. They differ in the
// case of another layout, where the key at A's place gives Q and the message must carry 'Q'.
SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scancode, u16 mod = KMOD_NONE) { return sdlev::Key(sym, scancode, mod); }
SDL_Event Button(bool down, u8 button, i32 x, i32 y) { return sdlev::Button(down, x, y, button); }

SDL_Event WindowEvent(u8 event) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = event;
  return ev;
}

SDL_Event Quit() {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  return ev;
}

// Bit 29 marks Alt, and the low 1 is the repeat count, which a plain key message carries too.
constexpr i32 kAlt = 1 | (1 << 29);  // lParam of a key message with Alt held
constexpr i32 kPlain = 1;

// Packs a position as mouse messages do, y in the high half: At(12, 34) is 0x22000C. Both values
// must be non-negative, or the sign bits of x would overwrite y.
i32 At(i32 x, i32 y) { return (y << 16) | x; }

// One row of the table test: the events pushed, the messages that must come out in that order, and
// the key codes that MainWndProc must then deliver from those messages.
struct EventCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<MSG> expected;
  std::vector<u32> codes;  // what the window procedure hands on as key codes
};

// Some characters come from the key-down and not from a text event: Enter gives WM_CHAR 13 and
// Ctrl+C gives 3 ('C' - 0x40). With Ctrl or Alt held, the text event that follows adds nothing, so
// a character isn't typed twice.
std::vector<EventCase> EventCases() {
  // For rows whose messages deliver no code. Elsewhere, special keys give 0x2000 plus the virtual
  // key, so F1 (0x70) gives 0x2070. Alt characters give 0x1000 plus the character less 0x20: 'x'
  // (0x78) gives 0x1058, but 'X' (0x58) gives 0x1038.
  const std::vector<u32> none;
  // Text arrives as UTF-8 and only characters up to 0xFF survive: C3 A9 becomes 0xE9, the euro
  // sign is dropped. In the malformed row, C3 lacks its second byte, so '(' stands alone, and the
  // overlong form of ')' is refused. A click away from the last mouse position first yields a move
  // to it.
  return {
      {"letter", {KeyDown(SDLK_a, SDL_SCANCODE_A), Text("a")}, {{WM_KEYDOWN, 'A', kPlain}, {WM_CHAR, 'a', kPlain}}, {'A'}},
      {"shifted letter",
       {KeyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), KeyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), Text("A")},
       {{WM_KEYDOWN, VK_SHIFT, kPlain}, {WM_KEYDOWN, 'A', kPlain}, {WM_CHAR, 'A', kPlain}},
       {'A'}},
      {"letter of another layout", {KeyDown(SDLK_q, SDL_SCANCODE_A), Text("q")},
       {{WM_KEYDOWN, 'Q', kPlain}, {WM_CHAR, 'q', kPlain}}, {'Q'}},
      {"digit", {KeyDown(SDLK_5, SDL_SCANCODE_5), Text("5")}, {{WM_KEYDOWN, '5', kPlain}, {WM_CHAR, '5', kPlain}}, {'5'}},
      {"punctuation", {KeyDown(SDLK_COMMA, SDL_SCANCODE_COMMA), Text(",")},
       {{WM_KEYDOWN, VK_OEM_COMMA, kPlain}, {WM_CHAR, ',', kPlain}}, {0x20BC, ','}},
      {"keypad digit, Num Lock on", {KeyDown(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM), Text("7")},
       {{WM_KEYDOWN, VK_NUMPAD0 + 7, kPlain}, {WM_CHAR, '7', kPlain}}, {0x2067, '7'}},
      {"keypad digit, Num Lock off", {KeyDown(SDLK_KP_8, SDL_SCANCODE_KP_8)}, {{WM_KEYDOWN, VK_UP, kPlain}}, {0x2026}},
      {"keypad operator", {KeyDown(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), Text("+")},
       {{WM_KEYDOWN, VK_ADD, kPlain}, {WM_CHAR, '+', kPlain}}, {0x206B, '+'}},
      {"keypad Enter", {KeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)},
       {{WM_KEYDOWN, VK_RETURN, kPlain}, {WM_CHAR, 13, kPlain}}, {13}},
      {"F1", {KeyDown(SDLK_F1, SDL_SCANCODE_F1)}, {{WM_KEYDOWN, VK_F1, kPlain}}, {0x2070}},
      {"F7, a cheat outside developer mode", {KeyDown(SDLK_F7, SDL_SCANCODE_F7)}, {{WM_KEYDOWN, 0x76, kPlain}}, none},
      {"F10 is a system key", {KeyDown(SDLK_F10, SDL_SCANCODE_F10)}, {{WM_SYSKEYDOWN, VK_F10, kPlain}}, none},
      {"F12", {KeyDown(SDLK_F12, SDL_SCANCODE_F12)}, {{WM_KEYDOWN, VK_F12, kPlain}}, {0x207B}},
      {"arrow", {KeyDown(SDLK_LEFT, SDL_SCANCODE_LEFT)}, {{WM_KEYDOWN, VK_LEFT, kPlain}}, {0x2025}},
      {"Page Down", {KeyDown(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)}, {{WM_KEYDOWN, VK_NEXT, kPlain}}, {0x2022}},
      {"Escape", {KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {{WM_KEYDOWN, VK_ESCAPE, kPlain}, {WM_CHAR, 27, kPlain}},
       {27}},
      {"Enter", {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN)}, {{WM_KEYDOWN, VK_RETURN, kPlain}, {WM_CHAR, 13, kPlain}},
       {13}},
      {"Backspace", {KeyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)},
       {{WM_KEYDOWN, VK_BACK, kPlain}, {WM_CHAR, 8, kPlain}}, {8}},
      {"Tab", {KeyDown(SDLK_TAB, SDL_SCANCODE_TAB)}, {{WM_KEYDOWN, VK_TAB, kPlain}, {WM_CHAR, 9, kPlain}}, {9}},
      {"Space", {KeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE), Text(" ")},
       {{WM_KEYDOWN, VK_SPACE, kPlain}, {WM_CHAR, ' ', kPlain}}, {' '}},
      {"Ctrl+C", {KeyDown(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), KeyDown(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), Text("c")},
       {{WM_KEYDOWN, VK_CONTROL, kPlain}, {WM_KEYDOWN, 'C', kPlain}, {WM_CHAR, 3, kPlain}}, {3}},
      {"Ctrl+P", {KeyDown(SDLK_p, SDL_SCANCODE_P, KMOD_RCTRL)}, {{WM_KEYDOWN, 'P', kPlain}, {WM_CHAR, 16, kPlain}}, {16}},
      {"Ctrl+digit types nothing", {KeyDown(SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL)}, {{WM_KEYDOWN, '1', kPlain}}, none},
      {"Alt alone", {KeyDown(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT)}, {{WM_SYSKEYDOWN, VK_MENU, kAlt}}, none},
      {"Alt+letter", {KeyDown(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), Text("x")},
       {{WM_SYSKEYDOWN, 'X', kAlt}, {WM_SYSCHAR, 'x', kAlt}}, {0x1058}},
      {"Alt+Shift+letter", {KeyDown(SDLK_x, SDL_SCANCODE_X, KMOD_LALT | KMOD_LSHIFT)},
       {{WM_SYSKEYDOWN, 'X', kAlt}, {WM_SYSCHAR, 'X', kAlt}}, {0x1038}},
      {"Alt+digit", {KeyDown(SDLK_3, SDL_SCANCODE_3, KMOD_RALT)}, {{WM_SYSKEYDOWN, '3', kAlt}, {WM_SYSCHAR, '3', kAlt}},
       {0x1013}},
      {"Alt+F-key", {KeyDown(SDLK_F2, SDL_SCANCODE_F2, KMOD_LALT)}, {{WM_SYSKEYDOWN, VK_F1 + 1, kAlt}}, none},
      {"Alt+F4 closes", {KeyDown(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT)}, {{WM_CLOSE, 0, 0}}, none},
      {"Latin-1 text", {Text("\xC3\xA9")}, {{WM_CHAR, 0xE9, kPlain}}, {0xE9}},
      {"text beyond Latin-1 is dropped", {Text("\xE2\x82\xAC")}, {}, none},
      {"mixed text keeps its Latin-1 part", {Text("a\xE2\x82\xAC\xC3\xBC")},
       {{WM_CHAR, 'a', kPlain}, {WM_CHAR, 0xFC, kPlain}}, {'A', 0xFC}},
      {"malformed text", {Text("\xC3(\xE0\x80\xA9")}, {{WM_CHAR, '(', kPlain}}, {'('}},
      {"mouse move", {Motion(12, 34)}, {{WM_MOUSEMOVE, 0, At(12, 34)}}, none},
      {"mouse move clamped to the frame", {Motion(700, -5)}, {{WM_MOUSEMOVE, 0, At(639, 0)}}, none},
      {"motion burst coalesced", {Motion(1, 1), Motion(2, 2), Motion(3, 4)}, {{WM_MOUSEMOVE, 0, At(3, 4)}}, none},
      {"left drag",
       {Motion(10, 20), Button(true, SDL_BUTTON_LEFT, 10, 20), Motion(11, 21), Button(false, SDL_BUTTON_LEFT, 11, 21)},
       {{WM_MOUSEMOVE, 0, At(10, 20)},
        {WM_LBUTTONDOWN, MK_LBUTTON, At(10, 20)},
        {WM_MOUSEMOVE, MK_LBUTTON, At(11, 21)},
        {WM_LBUTTONUP, 0, At(11, 21)}},
       none},
      {"right click", {Motion(5, 6), Button(true, SDL_BUTTON_RIGHT, 5, 6), Button(false, SDL_BUTTON_RIGHT, 5, 6)},
       {{WM_MOUSEMOVE, 0, At(5, 6)}, {WM_RBUTTONDOWN, MK_RBUTTON, At(5, 6)}, {WM_RBUTTONUP, 0, At(5, 6)}}, none},
      {"a click elsewhere moves first", {Button(true, SDL_BUTTON_LEFT, 7, 8)},
       {{WM_MOUSEMOVE, 0, At(7, 8)}, {WM_LBUTTONDOWN, MK_LBUTTON, At(7, 8)}}, none},
      {"middle button ignored", {Motion(5, 6), Button(true, SDL_BUTTON_MIDDLE, 5, 6)}, {{WM_MOUSEMOVE, 0, At(5, 6)}}, none},
      {"focus changes",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
       {{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATEAPP, 0, 0}}, none},
      {"exposed window paints", {WindowEvent(SDL_WINDOWEVENT_EXPOSED)}, {{WM_PAINT, 0, 0}}, none},
      {"quit event closes", {Quit(), Quit()}, {{WM_CLOSE, 0, 0}}, none},
  };
}

// A screen with one key element for each code of the table, recording which ones fire.
std::vector<u32> gDelivered;
i32 RecordKey(ElementRec* e) {
  gDelivered.push_back(e->hotKey);
  return 0;
}

// Builds the elements from the expected codes, so a code that no row lists has no element and
// leaves no trace in gDelivered. Codes shared by rows, such as 13, get several elements, yet the
// rows expect one delivery: a key must fire a single match.
std::vector<ElementRec> KeyScreen(const std::vector<EventCase>& cases) {
  // Element 0 stays blank; the key elements start at index 1.
  std::vector<ElementRec> screen(1);
  for (const EventCase& c : cases) {
    for (u32 code : c.codes) {
      ElementRec e{};
      e.hotKey = code;
      e.onKey = RecordKey;
      screen.push_back(e);
    }
  }
  return screen;
}

TEST_F(WindowTest, SdlEventsBecomeWindowsMessagesAndKeyCodes) {
  const std::vector<EventCase> cases = EventCases();
  std::vector<ElementRec> screen = KeyScreen(cases);
  // The global points into the local vector, which must not grow from here on and must be unhooked
  // before the test returns.
  gCurrentScreen = screen.data();
  gCurrentScreenCount = static_cast<u32>(screen.size());
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows count on a new, inactive window with no button held; the focus row, for one, expects
    // its first event to activate.
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(RecordingProc));
    // The copy is needed because SDL_PushEvent takes a non-const pointer. A result of 1 means
    // queued; 0 would mean filtered out.
    for (SDL_Event ev : c.events) ASSERT_EQ(SDL_PushEvent(&ev), 1);
    const std::vector<MSG> taken = Drain();
    EXPECT_TRUE(taken == c.expected) << "got " << Describe(taken) << "\nwant " << Describe(c.expected);
    gDelivered.clear();
    // Close messages are held back, as this pass only looks at key codes.
    for (const MSG& m : taken)
      if (m.message != WM_CLOSE) MainWndProc(m.message, m.wParam, m.lParam);
    EXPECT_EQ(gDelivered, c.codes);
  }
  gCurrentScreen = nullptr;
  gCurrentScreenCount = 0;
  gDebugLinesShown = 0;
}

TEST_F(WindowTest, MousePositionsGoThroughTheDisplayMapping) {
  gWindowToFrameHook = [](i32* x, i32* y) {
    *x /= 2;
    *y /= 2;
  };
  // Halving gives (50, 650), and only then is y clamped to 479. Clamping first would give 239.
  SDL_Event ev = Motion(100, 1300);
  SDL_PushEvent(&ev);
  const std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].lParam, At(50, 479));
}

TEST_F(WindowTest, PeekLeavesTheMessageAndGetTakesIt) {
  PostMessage(WM_USER, 1, 2);
  PostMessage(WM_USER + 1, 3, 4);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(GetMessage(&msg));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(GetMessage(&msg));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_FALSE(PeekMessage(&msg));
  EXPECT_TRUE(gReceived.empty()) << "nothing is dispatched by taking it";
}

TEST_F(WindowTest, QuitComesAfterThePostedMessagesAndOnce) {
  PostQuitMessage(7);
  // Posted after the quit, yet taken before it: the quit waits until the queue is empty.
  PostMessage(WM_USER, 0, 0);
  MSG msg{};
  ASSERT_TRUE(GetMessage(&msg));
  EXPECT_EQ(msg.message, WM_USER);
  // False tells a message loop to end, but the message is still filled in, with the exit code in
  // wParam.
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessage(&msg)) << "the quit message is consumed";
}

TEST_F(WindowTest, DispatchAndSendReachTheProcedure) {
  MSG msg{WM_KEYDOWN, VK_F1, 1};
  EXPECT_TRUE(TranslateMessage(&msg));
  DispatchMessage(&msg);
  SendMessage(WM_MOUSEMOVE, 0, At(3, 4));
  // Two entries show that TranslateMessage itself hands nothing to the procedure, and that
  // SendMessage calls it at once without a GetMessage.
  ASSERT_EQ(gReceived.size(), 2u);
  EXPECT_TRUE(gReceived[0] == msg);
  EXPECT_TRUE((gReceived[1] == MSG{WM_MOUSEMOVE, 0, At(3, 4)}));
}

TEST_F(WindowTest, CreateSendsCreateAndShowActivatesAtOnce) {
  // The fixture already made a window, and only one may exist.
  ResetWindowForTest();
  gReceived.clear();
  ASSERT_TRUE(CreateMainWindow(RecordingProc));
  EXPECT_FALSE(CreateMainWindow(RecordingProc)) << "one main window";
  ShowMainWindow();
  ASSERT_EQ(gReceived.size(), 2u);
  EXPECT_EQ(gReceived[0].message, WM_CREATE);
  EXPECT_TRUE((gReceived[1] == MSG{WM_ACTIVATEAPP, 1, 0})) << "headless too, where no focus event comes";
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(msg.message, WM_PAINT);
  // The paint request comes back at each peek until the window is painted, so taking the message
  // alone would not end it.
  BeginPaint();
  EndPaint();
  EXPECT_FALSE(PeekMessage(&msg)) << "a painted window asks for no more paint";
  SDL_Event focus = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&focus);
  EXPECT_TRUE(Drain().empty()) << "already active";
}

TEST_F(WindowTest, DestroyDropsTheWindowsMessagesButNotTheQuit) {
  // Left waiting on purpose: GetMessage below must skip it and return the quit that RecordingProc
  // posted on WM_DESTROY.
  PostMessage(WM_USER, 0, 0);
  DestroyWindow();
  ASSERT_FALSE(gReceived.empty());
  EXPECT_EQ(gReceived.back().message, WM_DESTROY);
  EXPECT_FALSE(MainWindowExists());
  EXPECT_FALSE(PostMessage(WM_USER, 0, 0));
  MSG msg{};
  EXPECT_FALSE(GetMessage(&msg));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WindowTest, DefaultProcessingOfCloseDestroysTheWindow) {
  DefWindowProc(WM_CLOSE, 0, 0);
  EXPECT_FALSE(MainWindowExists());
  EXPECT_EQ(gReceived.back().message, WM_DESTROY);
}

TEST_F(WindowTest, SignalsBecomeOneCloseOnTheMainThread) {
  // The handler runs before raise returns, so both signals are noted before the first peek and
  // merge into one close. Once that is taken, a new signal makes another.
  std::raise(SIGTERM);
  std::raise(SIGINT);
  std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, WM_CLOSE);
  RaiseCloseSignalForTest();
  taken = Drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, WM_CLOSE);
}

TEST_F(WindowTest, ACloseSignalWaitsForAWindow) {
  ResetWindowForTest();
  RaiseCloseSignalForTest();
  MSG msg{};
  // Without a window there is nobody to close, so the signal is kept and turns up once one is
  // created.
  EXPECT_FALSE(PeekMessage(&msg));
  ASSERT_TRUE(CreateMainWindow(RecordingProc));
  ASSERT_TRUE(PeekMessage(&msg));
  EXPECT_EQ(msg.message, WM_CLOSE);
}

int gPresents = 0;

TEST_F(WindowTest, PeekWaitAndClockPresent) {
  gPresents = 0;
  // Each of the three calls below must add exactly one present, although the hook itself calls
  // timeGetTime, which presents when called from outside.
  gPresentHook = [] {
    ++gPresents;
    timeGetTime();  // a present that reads the clock must not present again inside itself
  };
  MSG msg{};
  PeekMessage(&msg);
  EXPECT_EQ(gPresents, 1);
  WaitForMessageOrTimer(kMaxIdleWaitMs);
  EXPECT_EQ(gPresents, 2);
  timeGetTime();
  EXPECT_EQ(gPresents, 3);
}

int gTicks = 0;

TEST_F(WindowTest, TimerTicksRunWhenPeekedAndNeverReachTheProcedure) {
  gTicks = 0;
  const u32 id = timeSetEvent(50, 1, [](u32) { ++gTicks; }, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  MSG msg{};
  EXPECT_FALSE(PeekMessage(&msg));
  EXPECT_EQ(gTicks, 0);
  // The clock reaches 1050, the due time. The callback runs inside PeekMessage, which still
  // returns false because a tick is no message.
  gFakeNow += 50;
  EXPECT_FALSE(PeekMessage(&msg));
  EXPECT_EQ(gTicks, 1);
  EXPECT_TRUE(gReceived.empty());
  timeKillEvent(id);
}

TEST_F(WindowTest, CursorCountAsWindowsKeepsIt) {
  // The calls count from 0 and return the new value, so two hides need two shows before the count
  // is back at 0.
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_EQ(ShowCursor(false), -2);
  EXPECT_EQ(ShowCursor(true), -1);
  EXPECT_EQ(ShowCursor(true), 0);
}

}  // namespace
