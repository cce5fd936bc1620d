// The program's one window and its message queue, fed from SDL events with the meanings the
// game expects of Windows: mouse positions as y<<16 | x in the 640x480 frame, virtual-key codes,
// characters as WM_CHAR / WM_SYSCHAR, activation, closing and the quit message.
//
// Everything here runs on the main thread. Timer ticks are made and run whenever the queue is
// peeked (platform/timers.h); they never pass through the window procedure.
#pragma once

#include "engine/types.h"

// One queued message.
struct MSG {
  u32 message;
  u32 wParam;
  i32 lParam;
};

// Message numbers, with their Windows values.
inline constexpr u32 WM_NULL = 0x0000;
inline constexpr u32 WM_CREATE = 0x0001;
inline constexpr u32 WM_DESTROY = 0x0002;
inline constexpr u32 WM_PAINT = 0x000F;
inline constexpr u32 WM_CLOSE = 0x0010;
inline constexpr u32 WM_QUIT = 0x0012;
inline constexpr u32 WM_ERASEBKGND = 0x0014;
inline constexpr u32 WM_ACTIVATEAPP = 0x001C;
inline constexpr u32 WM_DRAWITEM = 0x002B;
inline constexpr u32 WM_KEYDOWN = 0x0100;
inline constexpr u32 WM_KEYUP = 0x0101;
inline constexpr u32 WM_CHAR = 0x0102;
inline constexpr u32 WM_SYSKEYDOWN = 0x0104;
inline constexpr u32 WM_SYSKEYUP = 0x0105;
inline constexpr u32 WM_SYSCHAR = 0x0106;
inline constexpr u32 WM_INITDIALOG = 0x0110;
inline constexpr u32 WM_COMMAND = 0x0111;
inline constexpr u32 WM_TIMER = 0x0113;
inline constexpr u32 WM_CTLCOLOREDIT = 0x0133;
inline constexpr u32 WM_MOUSEMOVE = 0x0200;
inline constexpr u32 WM_LBUTTONDOWN = 0x0201;
inline constexpr u32 WM_LBUTTONUP = 0x0202;
inline constexpr u32 WM_RBUTTONDOWN = 0x0204;
inline constexpr u32 WM_RBUTTONUP = 0x0205;
inline constexpr u32 WM_QUERYNEWPALETTE = 0x030F;
inline constexpr u32 WM_PALETTECHANGED = 0x0311;
inline constexpr u32 WM_USER = 0x0400;

// Button and modifier flags in the wParam of the mouse messages.
inline constexpr u32 MK_LBUTTON = 0x0001;
inline constexpr u32 MK_RBUTTON = 0x0002;
inline constexpr u32 MK_SHIFT = 0x0004;
inline constexpr u32 MK_CONTROL = 0x0008;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0').
inline constexpr u32 VK_BACK = 0x08;
inline constexpr u32 VK_TAB = 0x09;
inline constexpr u32 VK_CLEAR = 0x0C;
inline constexpr u32 VK_RETURN = 0x0D;
inline constexpr u32 VK_SHIFT = 0x10;
inline constexpr u32 VK_CONTROL = 0x11;
inline constexpr u32 VK_MENU = 0x12;  // Alt
inline constexpr u32 VK_PAUSE = 0x13;
inline constexpr u32 VK_CAPITAL = 0x14;
inline constexpr u32 VK_ESCAPE = 0x1B;
inline constexpr u32 VK_SPACE = 0x20;
inline constexpr u32 VK_PRIOR = 0x21;  // Page Up
inline constexpr u32 VK_NEXT = 0x22;   // Page Down
inline constexpr u32 VK_END = 0x23;
inline constexpr u32 VK_HOME = 0x24;
inline constexpr u32 VK_LEFT = 0x25;
inline constexpr u32 VK_UP = 0x26;
inline constexpr u32 VK_RIGHT = 0x27;
inline constexpr u32 VK_DOWN = 0x28;
inline constexpr u32 VK_SNAPSHOT = 0x2C;
inline constexpr u32 VK_INSERT = 0x2D;
inline constexpr u32 VK_DELETE = 0x2E;
inline constexpr u32 VK_LWIN = 0x5B;
inline constexpr u32 VK_RWIN = 0x5C;
inline constexpr u32 VK_APPS = 0x5D;
inline constexpr u32 VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
inline constexpr u32 VK_MULTIPLY = 0x6A;
inline constexpr u32 VK_ADD = 0x6B;
inline constexpr u32 VK_SUBTRACT = 0x6D;
inline constexpr u32 VK_DECIMAL = 0x6E;
inline constexpr u32 VK_DIVIDE = 0x6F;
inline constexpr u32 VK_F1 = 0x70;  // ..VK_F12 = 0x7B
inline constexpr u32 VK_F2 = 0x71;
inline constexpr u32 VK_F4 = 0x73;
inline constexpr u32 VK_F10 = 0x79;
inline constexpr u32 VK_F12 = 0x7B;
inline constexpr u32 VK_NUMLOCK = 0x90;
inline constexpr u32 VK_SCROLL = 0x91;
inline constexpr u32 VK_OEM_1 = 0xBA;       // ;:
inline constexpr u32 VK_OEM_PLUS = 0xBB;    // =+
inline constexpr u32 VK_OEM_COMMA = 0xBC;   // ,<
inline constexpr u32 VK_OEM_MINUS = 0xBD;   // -_
inline constexpr u32 VK_OEM_PERIOD = 0xBE;  // .>
inline constexpr u32 VK_OEM_2 = 0xBF;       // /?
inline constexpr u32 VK_OEM_3 = 0xC0;       // `~
inline constexpr u32 VK_OEM_4 = 0xDB;       // [{
inline constexpr u32 VK_OEM_5 = 0xDC;       // \|
inline constexpr u32 VK_OEM_6 = 0xDD;       // ]}
inline constexpr u32 VK_OEM_7 = 0xDE;       // '"
inline constexpr u32 VK_OEM_102 = 0xE2;     // the extra key beside left Shift

// The frame the mouse positions are given in.
inline constexpr i32 kFrameWidth = 640;
inline constexpr i32 kFrameHeight = 480;

// The longest idle wait of the message loop: short, so music and network polling stay prompt.
inline constexpr u32 kMaxIdleWaitMs = 4;

// The main window's procedure.
using WindowProc = i32 (*)(u32 message, u32 wParam, i32 lParam);

// Set by the display: presents the frame when it changed (at most about 60 times a second).
// Called whenever the program pumps, waits or reads the clock; null until the display exists.
extern void (*gPresentHook)();
// Set by the display: maps a window position to the 640x480 frame in place. Null: identity.
extern void (*gWindowToFrameHook)(i32* x, i32* y);
// Calls gPresentHook when it is set (never from inside itself).
void RunPresentHook();

// Creates the main window with its procedure, which receives WM_CREATE before this returns.
// Also installs the SIGINT/SIGTERM handlers that close it. False when a window already exists.
bool CreateMainWindow(WindowProc procedure);
// Shows the window: the procedure receives WM_ACTIVATEAPP(1) at once (also headless, where no
// focus event ever comes) and a WM_PAINT follows when the queue is next empty.
void ShowMainWindow();
bool MainWindowExists();
// Sends WM_DESTROY, then forgets the window and drops the messages queued for it.
void DestroyWindow();

// Copies the next message into msg without removing it; false when none waits. Reads the SDL
// events first, turns a close signal into WM_CLOSE, and runs the timer ticks that are due.
bool PeekMessage(MSG* msg);
// Removes the next message, waiting for one when none waits; false when it is WM_QUIT.
bool GetMessage(MSG* msg);
// Characters are made when the key events are read, so there is nothing left to translate;
// true for key messages, as Windows answers.
bool TranslateMessage(const MSG* msg);
// WM_PAINT: the window counts as painted (the display repaints through a redraw).
void BeginPaint();
void EndPaint();
// Hands the message to the window procedure; its result, 0 without a window.
i32 DispatchMessage(const MSG* msg);
// Calls the window procedure at once.
i32 SendMessage(u32 message, u32 wParam, i32 lParam);
// Appends a message to the queue; false without a window.
bool PostMessage(u32 message, u32 wParam, i32 lParam);
// WM_QUIT with the code comes once every other message has been taken.
void PostQuitMessage(int exitCode);
// What Windows does with a message the procedure leaves alone: WM_CLOSE destroys the window.
i32 DefWindowProc(u32 message, u32 wParam, i32 lParam);

// Waits until an event arrives or the next timer is due, at most maxMs; presents meanwhile.
void WaitForMessageOrTimer(u32 maxMs);

// Shows or hides the system cursor; the display count as Windows keeps it.
i32 ShowCursor(bool show);
// A modal box with the text and an OK button; headless runs write it to stderr and return.
void MessageBox(const char* text, const char* caption);

// Message-box kinds and their answers, numbered as Windows numbers them.
inline constexpr u32 MB_OK = 0x0;
inline constexpr u32 MB_YESNOCANCEL = 0x3;
inline constexpr u32 MB_YESNO = 0x4;
inline constexpr i32 IDOK = 1;
inline constexpr i32 IDCANCEL = 2;
inline constexpr i32 IDYES = 6;
inline constexpr i32 IDNO = 7;
// A modal box with the text, the caption and the buttons of type; the button chosen. Headless
// runs write it to stderr and answer what a test queued, else the answer that changes nothing
// (OK, No or Cancel); so does a box the system cannot show.
i32 MessageBox(const char* text, const char* caption, u32 type);
// Tests: the answer the next headless question gets.
void QueueMessageBoxAnswerForTest(i32 answer);

// Tests: forget the window, every queued message, the quit and close requests and the key state.
void ResetWindowForTest();
// Tests: what a close signal does (the handler sets the same flag).
void RaiseCloseSignalForTest();
