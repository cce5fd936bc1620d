// The main window's procedure: activation, the timer resolution, the quit message, and mouse and
// keys turned into element callbacks of the current screen or into typed characters.
#pragma once

#include "engine/types.h"

struct ElementRec;

// Key codes handed to elements and text inputs.
inline constexpr u32 kVirtualKeyCodeBase = 0x2000;  // WM_KEYDOWN: 0x2000 + virtual key
inline constexpr u32 kSysCharCodeOffset = 0xFE0;    // WM_SYSCHAR: character + 0xFE0 (Alt+a = 0x1041)
inline constexpr u32 kKeyF7 = 0x2076;               // developer cheat: win
inline constexpr u32 kKeyF8 = 0x2077;               // developer cheat: lose
inline constexpr u32 kKeyCtrlC = 3;                 // screenshot
inline constexpr u32 kKeyCtrlP = 16;                // on-screen log on and off
inline constexpr u32 kKeyEscape = 27;

// The one-shot hook the next button release runs in place of any element.
using ClickHook = void (*)();

extern i32 gMouseX;                  // mouse position of the last WM_MOUSEMOVE
extern i32 gMouseY;
extern u32 gLeftButtonDown;          // set on left press, cleared on left release
extern ElementRec* gMouseInElement;  // the element the pointer last entered; null = none
extern ElementRec* gMouseInScreen;   // the screen it was entered on
extern u32 gTypedChar;               // the last character delivered to a text input
extern u32 gTypedCharReady;          // a new gTypedChar waits; the text input clears it
extern u32 gAppActive;               // wParam of the last WM_ACTIVATEAPP
extern u32 gTimerResolution;         // resolution of every multimedia timer, ms
extern ClickHook gPendingClickHook;  // run by the next button release instead of an element

i32 MainWndProc(u32 message, u32 wParam, i32 lParam);

// The mouse dispatchers; the position is gMouseX, gMouseY.
void OnLeftButtonDown(i32 lParam);
void OnRightButtonDown(i32 lParam);
void OnLeftButtonUp(i32 lParam);
void OnRightButtonUp(i32 lParam);
// Enter, leave, move and hover of the element under the pointer.
void TrackMouseMove(i32 lParam);

// Delivers one key code: cheats, the global keys, text entry, then the element with the hot key.
void DispatchKey(u32 code);

// Players 0 and 1 are both the computer's and the main game screen shows: the computer-only demo.
bool IsAllComputerGameYN();

void CheatMakeMeWin();
void CheatMakeMeLose();

// The orderly end of a close (window, Alt+F4, SIGINT, SIGTERM) and of Esc in developer mode:
// the shut-down (preferences written), then the process ends with 0.
[[noreturn]] void CloseProgram();
// Tests only: called by CloseProgram in place of the shut-down and the exit; it must not return
// (a test's hook throws).
extern void (*gCloseProgramTestHook)();
