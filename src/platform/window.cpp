#include "platform/window.h"

#include "platform/dplay.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/display.h"
#include "platform/timers.h"

void (*gPresentHook)() = nullptr;
void (*gWindowToFrameHook)(i32* x, i32* y) = nullptr;

namespace {

// Bits of a key message's lParam: repeat count 1, Alt held, key already down.
constexpr i32 kKeyRepeatCountOne = 1;
constexpr i32 kKeyAltContext = 1 << 29;
constexpr i32 kKeyWasDown = 1 << 30;

constexpr u32 kCtrlLetterBase = 0x40;  // Ctrl+A is character 1

WindowProc gWindowProc = nullptr;  // the main window's procedure; null while there is no window
std::deque<MSG> gQueue;            // posted and input messages, oldest first
bool gQuitPosted = false;          // WM_QUIT waits behind every other message
u32 gQuitCode = 0;
bool gPaintPending = false;        // WM_PAINT comes when the queue is otherwise empty
int gActivation = -1;              // wParam of the last WM_ACTIVATEAPP sent; -1 before the first
bool gDropNextText = false;        // the last key had Ctrl or Alt: its SDL text is not typed text
bool gLeftDown = false;            // button state for the wParam of mouse messages
bool gRightDown = false;
i32 gLastMousePosition = -1;       // lParam of the last WM_MOUSEMOVE queued
int gCursorCount = 0;              // ShowCursor's display count
bool gInPresent = false;
// Set by the signal handler, which may run on any thread: a lock-free atomic.
std::atomic<int> gCloseSignalled{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnCloseSignal(int) { gCloseSignalled.store(1); }

void SetCloseSignalHandlers(void (*handler)(int)) {
  std::signal(SIGINT, handler);
  std::signal(SIGTERM, handler);
}

// Video (with events) when a driver can be had, else events alone; tried once.
bool SdlEventsReady() {
  static int state = 0;  // 0 not tried, 1 up, -1 failed
  if (state != 0) return state > 0;
  // Our own handlers turn SIGINT/SIGTERM into WM_CLOSE.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
    state = 1;
  else
    state = -1;
  return state > 0;
}

bool IsHeadless() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

bool IsQueued(u32 message) {
  for (const MSG& m : gQueue)
    if (m.message == message) return true;
  return false;
}

void Post(u32 message, u32 wParam, i32 lParam) {
  if (gWindowProc == nullptr) return;
  gQueue.push_back(MSG{message, wParam, lParam});
}

void PostClose() {
  if (!IsQueued(WM_CLOSE)) Post(WM_CLOSE, 0, 0);
}

void PostActivation(int active) {
  if (active == gActivation) return;
  gActivation = active;
  Post(WM_ACTIVATEAPP, static_cast<u32>(active), 0);
}

// --- Keys -----------------------------------------------------------------------------------

struct ScancodeKey {
  SDL_Scancode scancode;
  u32 vk;
};

// Keys whose virtual key does not depend on the layout (the US meaning of the punctuation keys).
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},      {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},         {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},     {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},  {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},     {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},     {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},         {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F1 + 1},           {SDL_SCANCODE_F3, VK_F1 + 2},
    {SDL_SCANCODE_F4, VK_F1 + 3},           {SDL_SCANCODE_F5, VK_F1 + 4},
    {SDL_SCANCODE_F6, VK_F1 + 5},           {SDL_SCANCODE_F7, VK_F1 + 6},
    {SDL_SCANCODE_F8, VK_F1 + 7},           {SDL_SCANCODE_F9, VK_F1 + 8},
    {SDL_SCANCODE_F10, VK_F1 + 9},          {SDL_SCANCODE_F11, VK_F1 + 10},
    {SDL_SCANCODE_F12, VK_F1 + 11},         {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},   {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},       {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},        {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},             {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},         {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},           {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},         {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},       {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},        {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},           {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},           {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
};

// The keypad: the digit keys with Num Lock on, the navigation key printed on it with it off.
struct KeypadKey {
  SDL_Scancode scancode;
  u32 numLockVk;
  u32 navigationVk;
  u8 character;  // what it types with Num Lock on
};

constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT, '0'}, {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, '1'},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, '2'},   {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, '3'},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, '4'},   {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR, '5'},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, '6'},  {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, '7'},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, '8'},     {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, '9'},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, '.'},
};

const KeypadKey* FindKeypadKey(SDL_Scancode scancode) {
  for (const KeypadKey& k : kKeypadKeys)
    if (k.scancode == scancode) return &k;
  return nullptr;
}

// Letters follow the layout (the key that types 'q' is VK 'Q'); the rest goes by position.
u32 VirtualKeyOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<u32>('A' + (key.sym - SDLK_a));
  const SDL_Scancode sc = key.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<u32>('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<u32>('1' + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return '0';
  if (const KeypadKey* k = FindKeypadKey(sc)) return (key.mod & KMOD_NUM) != 0 ? k->numLockVk : k->navigationVk;
  for (const ScancodeKey& k : kScancodeKeys)
    if (k.scancode == sc) return k.vk;
  return 0;
}

// Characters SDL sends no text for: Enter, Backspace, Tab and Esc.
u8 ControlCharacterOf(u32 vk) {
  switch (vk) {
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

// The character an Alt combination types (for WM_SYSCHAR): the key's own character.
u8 AltCharacterOf(const SDL_Keysym& key, u32 vk) {
  if (const u8 c = ControlCharacterOf(vk)) return c;
  if (const KeypadKey* k = FindKeypadKey(key.scancode)) return (key.mod & KMOD_NUM) != 0 ? k->character : 0;
  if (key.sym < 32 || key.sym > 126) return 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z && shift) return static_cast<u8>(key.sym - SDLK_a + 'A');
  return static_cast<u8>(key.sym);
}

void PostKeyDown(const SDL_KeyboardEvent& ev) {
  const SDL_Keysym& key = ev.keysym;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  gDropNextText = alt || ctrl;
  const u32 vk = VirtualKeyOf(key);
  if (vk == 0) return;
  if (alt && !ctrl && vk == VK_F4) {
    PostClose();
    return;
  }
  const bool system = (alt && !ctrl) || vk == VK_F10;
  const i32 lParam = kKeyRepeatCountOne | (alt ? kKeyAltContext : 0) | (ev.repeat != 0 ? kKeyWasDown : 0);
  Post(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
  if (system) {
    if (vk == VK_F10 || vk == VK_MENU) return;
    if (const u8 c = AltCharacterOf(key, vk)) Post(WM_SYSCHAR, c, lParam);
    return;
  }
  if (ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') Post(WM_CHAR, vk - kCtrlLetterBase, lParam);
    return;
  }
  if (const u8 c = ControlCharacterOf(vk)) Post(WM_CHAR, c, lParam);
}

// The code point at s[i] and its length in bytes; length 0 for a malformed or overlong sequence.
struct DecodedChar {
  u32 codePoint;
  std::size_t length;
};

DecodedChar DecodeUtf8(const unsigned char* s, std::size_t i, std::size_t cap) {
  constexpr u32 kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const unsigned char lead = s[i];
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > cap) return {0, 0};
  u32 codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return {0, 0};
    codePoint = (codePoint << 6) | (s[i + k] & 0x3F);
  }
  if (codePoint < kSmallest[length]) return {0, 0};
  return {codePoint, length};
}

bool IsTypedLatin1(u32 codePoint) {
  return (codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint <= 0xFF);
}

// One WM_CHAR per character of Latin-1; anything else (and malformed text) is dropped.
void PostTypedText(const char* text, std::size_t cap) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < cap && s[i] != 0) {
    const DecodedChar c = DecodeUtf8(s, i, cap);
    if (c.length == 0) {
      ++i;
      continue;
    }
    if (IsTypedLatin1(c.codePoint)) Post(WM_CHAR, c.codePoint, kKeyRepeatCountOne);
    i += c.length;
  }
}

// --- Mouse ----------------------------------------------------------------------------------

i32 FramePosition(i32 x, i32 y) {
  if (gWindowToFrameHook != nullptr) gWindowToFrameHook(&x, &y);
  x = x < 0 ? 0 : x >= kFrameWidth ? kFrameWidth - 1 : x;
  y = y < 0 ? 0 : y >= kFrameHeight ? kFrameHeight - 1 : y;
  return (y << 16) | x;
}

u32 MouseKeyFlags() {
  const SDL_Keymod mod = SDL_GetModState();
  return (gLeftDown ? MK_LBUTTON : 0) | (gRightDown ? MK_RBUTTON : 0) | ((mod & KMOD_SHIFT) != 0 ? MK_SHIFT : 0) |
         ((mod & KMOD_CTRL) != 0 ? MK_CONTROL : 0);
}

// Motion is coalesced as Windows does: one waiting WM_MOUSEMOVE at the newest position.
void PostMouseMove(i32 x, i32 y) {
  const i32 lParam = FramePosition(x, y);
  gLastMousePosition = lParam;
  if (!gQueue.empty() && gQueue.back().message == WM_MOUSEMOVE) {
    gQueue.back().wParam = MouseKeyFlags();
    gQueue.back().lParam = lParam;
    return;
  }
  Post(WM_MOUSEMOVE, MouseKeyFlags(), lParam);
}

void PostMouseButton(const SDL_MouseButtonEvent& ev) {
  if (ev.button != SDL_BUTTON_LEFT && ev.button != SDL_BUTTON_RIGHT) return;
  // The program reads the position of a click from the last mouse move, as on Windows where
  // a move always comes first.
  if (FramePosition(ev.x, ev.y) != gLastMousePosition) PostMouseMove(ev.x, ev.y);
  const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
  u32 message = 0;
  if (ev.button == SDL_BUTTON_LEFT) {
    gLeftDown = down;
    message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  } else {
    gRightDown = down;
    message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  }
  Post(message, MouseKeyFlags(), FramePosition(ev.x, ev.y));
}

// --- The event source -----------------------------------------------------------------------

void PostWindowEvent(const SDL_WindowEvent& ev) {
  switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: PostActivation(1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: PostActivation(0); break;
    case SDL_WINDOWEVENT_EXPOSED: gPaintPending = gWindowProc != nullptr; break;
    default: break;
  }
}

void TranslateSdlEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT: PostClose(); break;
    case SDL_WINDOWEVENT: PostWindowEvent(ev.window); break;
    case SDL_KEYDOWN: PostKeyDown(ev.key); break;
    case SDL_TEXTINPUT:
      if (gDropNextText)
        gDropNextText = false;
      else
        PostTypedText(ev.text.text, sizeof ev.text.text);
      break;
    case SDL_MOUSEMOTION: PostMouseMove(ev.motion.x, ev.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: PostMouseButton(ev.button); break;
    default: break;
  }
}

void ReadSdlEvents() {
  if (!SdlEventsReady()) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) TranslateSdlEvent(ev);
}

// The signal handler only sets the flag; the close is posted here on the main thread, and
// waits while there is no window to close.
void PostCloseOnSignal() {
  if (gCloseSignalled.load() == 0 || gWindowProc == nullptr) return;
  gCloseSignalled.store(0);
  PostClose();
}

bool FrontMessage(MSG* msg) {
  if (!gQueue.empty()) {
    *msg = gQueue.front();
    return true;
  }
  if (gQuitPosted) {
    *msg = MSG{WM_QUIT, gQuitCode, 0};
    return true;
  }
  if (gPaintPending) {
    *msg = MSG{WM_PAINT, 0, 0};
    return true;
  }
  return false;
}

void RemoveFrontMessage() {
  if (!gQueue.empty())
    gQueue.pop_front();
  else if (gQuitPosted)
    gQuitPosted = false;
  else
    gPaintPending = false;
}

bool MessageWaits() { return !gQueue.empty() || gQuitPosted || gPaintPending || gCloseSignalled.load() != 0; }

}  // namespace

void RunPresentHook() {
  if (gPresentHook == nullptr || gInPresent) return;
  gInPresent = true;
  gPresentHook();
  gInPresent = false;
}

bool CreateMainWindow(WindowProc procedure) {
  if (gWindowProc != nullptr || procedure == nullptr) return false;
  SdlEventsReady();
  gWindowProc = procedure;
  SetCloseSignalHandlers(OnCloseSignal);
  procedure(WM_CREATE, 0, 0);
  return true;
}

void ShowMainWindow() {
  if (gWindowProc == nullptr) return;
  if (gActivation != 1) {
    gActivation = 1;
    SendMessage(WM_ACTIVATEAPP, 1, 0);
  }
  gPaintPending = true;
}

bool MainWindowExists() { return gWindowProc != nullptr; }

void DestroyWindow() {
  if (gWindowProc == nullptr) return;
  SendMessage(WM_DESTROY, 0, 0);
  gWindowProc = nullptr;
  gQueue.clear();
  gPaintPending = false;
  gActivation = -1;
  SetCloseSignalHandlers(SIG_DFL);
}

bool PeekMessage(MSG* msg) {
  // A modal loop of its own (a dialog) keeps the network session alive.
  DplayPollAll();
  ReadSdlEvents();
  PostCloseOnSignal();
  RunDueTimers();
  RunPresentHook();
  return FrontMessage(msg);
}

bool GetMessage(MSG* msg) {
  while (!PeekMessage(msg)) WaitForMessageOrTimer(kMaxIdleWaitMs);
  RemoveFrontMessage();
  return msg->message != WM_QUIT;
}

bool TranslateMessage(const MSG* msg) {
  return msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN);
}

i32 DispatchMessage(const MSG* msg) {
  if (msg == nullptr || msg->message == WM_QUIT) return 0;
  return SendMessage(msg->message, msg->wParam, msg->lParam);
}

i32 SendMessage(u32 message, u32 wParam, i32 lParam) {
  return gWindowProc != nullptr ? gWindowProc(message, wParam, lParam) : 0;
}

bool PostMessage(u32 message, u32 wParam, i32 lParam) {
  if (gWindowProc == nullptr) return false;
  Post(message, wParam, lParam);
  return true;
}

void PostQuitMessage(int exitCode) {
  gQuitPosted = true;
  gQuitCode = static_cast<u32>(exitCode);
}

i32 DefWindowProc(u32 message, u32 /*wParam*/, i32 /*lParam*/) {
  if (message == WM_CLOSE) DestroyWindow();
  if (message == WM_PAINT) BeginPaint();
  return 0;
}

void BeginPaint() { gPaintPending = false; }

void EndPaint() {}

void WaitForMessageOrTimer(u32 maxMs) {
  // A changed frame held back by the present rate limit is shown when its time comes.
  const u32 wait = std::min({maxMs, MsUntilNextTimer(), DisplayMsUntilPresent()});
  if (wait > 0 && !MessageWaits() && !TimerClockIsInjected()) {
    // Only a real video driver wakes a wait on input; SDL waits on the headless ones by polling
    // every millisecond, so there a plain sleep is the cheaper wait.
    if (SdlEventsReady() && !IsHeadless())
      SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  RunPresentHook();
}

i32 ShowCursor(bool show) {
  gCursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(gCursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return gCursorCount;
}

void MessageBox(const char* text, const char* caption) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  if (IsHeadless() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, SDL_GetKeyboardFocus()) != 0)
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

namespace {

std::deque<i32> gQueuedMessageBoxAnswers;

// The answer of a box nobody saw: the one that leaves everything as it was.
i32 UnchangingAnswer(u32 type) {
  if (type == MB_YESNO) return IDNO;
  if (type == MB_YESNOCANCEL) return IDCANCEL;
  return IDOK;
}

struct BoxButtons {
  const SDL_MessageBoxButtonData* data;
  int count;
};

BoxButtons ButtonsOf(u32 type) {
  static constexpr SDL_MessageBoxButtonData kOk[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
  static constexpr SDL_MessageBoxButtonData kYesNo[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
  static constexpr SDL_MessageBoxButtonData kYesNoCancel[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
      {0, IDNO, "No"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
  if (type == MB_YESNO) return {kYesNo, 2};
  if (type == MB_YESNOCANCEL) return {kYesNoCancel, 3};
  return {kOk, 1};
}

}  // namespace

i32 MessageBox(const char* text, const char* caption, u32 type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  if (IsHeadless()) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (gQueuedMessageBoxAnswers.empty()) return UnchangingAnswer(type);
    const i32 answer = gQueuedMessageBoxAnswers.front();
    gQueuedMessageBoxAnswers.pop_front();
    return answer;
  }
  const BoxButtons buttons = ButtonsOf(type);
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = SDL_GetKeyboardFocus();
  box.title = caption;
  box.message = text;
  box.numbuttons = buttons.count;
  box.buttons = buttons.data;
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return UnchangingAnswer(type);
  }
  return chosen;
}

void QueueMessageBoxAnswerForTest(i32 answer) { gQueuedMessageBoxAnswers.push_back(answer); }

void ResetWindowForTest() {
  gQueuedMessageBoxAnswers.clear();
  if (gWindowProc != nullptr) SetCloseSignalHandlers(SIG_DFL);
  gWindowProc = nullptr;
  gQueue.clear();
  gQuitPosted = false;
  gQuitCode = 0;
  gPaintPending = false;
  gActivation = -1;
  gDropNextText = false;
  gLeftDown = false;
  gRightDown = false;
  gLastMousePosition = -1;
  gCursorCount = 0;
  gCloseSignalled.store(0);
  if (SdlEventsReady()) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void RaiseCloseSignalForTest() { OnCloseSignal(SIGTERM); }
