#include "engine/wndproc.h"

#include <cstdlib>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/gametimers.h"
#include "engine/movieplay.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/soundfx.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescreen_state.h"
#include "screens/menubar_state.h"
#include "world/combatstate.h"
#include "world/endstate.h"
#include "world/movestate.h"
#include "world/turn_state.h"
#include "world/units_state.h"

i32 gMouseX = 0;
i32 gMouseY = 0;
u32 gLeftButtonDown = 0;
ElementRec* gMouseInElement = nullptr;
ElementRec* gMouseInScreen = nullptr;
u32 gTypedChar = 0;
u32 gTypedCharReady = 0;
u32 gAppActive = 0;
u32 gTimerResolution = 1;
ClickHook gPendingClickHook = nullptr;
void (*gCloseProgramTestHook)() = nullptr;

namespace {

constexpr u32 kLargestTypedChar = 255;  // text entry takes single characters only
constexpr i16 kTrackMask = kEventEnter | kEventLeave | kEventMove | kEventHover;
constexpr u8 kCheatOpponentOfPlayer0 = 1;
constexpr u8 kThirdPlayer = 2;
constexpr u32 kCheatWinnerScore = 20000;
constexpr u32 kCheatLoserPointsLost = 1000;
constexpr u32 kCheatLoseThirdScore = 1000;

bool InTextEntryYN() { return IsGameModeYN(kModeTextEntry); }

bool CurrentPlayerIsComputerYN() { return gCurrentPlayer < kPlayerCount && gPlayers[gCurrentPlayer].computer != 0; }

// The computer plays and the map is not revealed: the keyboard is not the player's.
bool ComputerHasTheKeyboardYN() { return CurrentPlayerIsComputerYN() && gMapRevealed == 0; }

// While text is typed only the message box and the text input take the mouse.
bool TextEntryRefusesMouseYN() {
  return InTextEntryYN() && (gCurrentScreen == nullptr ||
                             (gCurrentScreen != gDlgOutScreen && gCurrentScreen != gDlgInScreen));
}

// Input the player cannot give now.
bool InputBlockedYN() { return gOverlayPanelShown != 0 || gMoveAnimRunning != 0; }

// Keys that reach the program as WM_CHAR: Backspace, Tab, Enter, Shift, Ctrl, Esc, Space and 48..90.
bool ArrivesAsCharacterYN(u32 vk) {
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_ESCAPE:
    case VK_SPACE: return true;
    default: return vk >= '0' && vk <= 'Z';
  }
}

void CallIfSet(ElementCallback callback, ElementRec* element) {
  if (callback != nullptr) callback(element);
}

// onMove learns the position from the element's value.
void CallOnMove(ElementRec* element, i32 lParam) {
  if (element->onMove == nullptr) return;
  element->value = static_cast<u32>(lParam);
  element->onMove(element);
}

// A release: the pending hook takes it, else the element under the pointer, with a click.
void ReleaseButton(i16 mask, ElementCallback ElementRec::*slot) {
  if (gPendingClickHook != nullptr) {
    gPendingClickHook();
    return;
  }
  ElementRec* element = HitTest(gMouseX, gMouseY, mask);
  if (element == nullptr || element->*slot == nullptr) return;
  if (gSoundOn != 0) PlaySoundEffect(kClickSound, kSoundDefault, kSoundDefault);
  (element->*slot)(element);
}

i32 OnCreate() {
  if (InTextEntryYN()) return 0;
  TIMECAPS caps{kTimerPeriodMin, kTimerPeriodMax};
  timeGetDevCaps(&caps, sizeof caps);
  u32 resolution = caps.wPeriodMin < 1 ? 1 : caps.wPeriodMin;
  if (resolution > caps.wPeriodMax) resolution = caps.wPeriodMax;
  gTimerResolution = resolution;
  if (timeBeginPeriod(gTimerResolution) != TIMERR_NOERROR) DebugPrint("Couldn't get timer resolution requested.\n");
  return 0;
}

i32 OnActivateApp(u32 active, i32 lParam) {
  gAppActive = active;
  if (active != 0) gRedrawNeeded = 1;
  return DefWindowProc(WM_ACTIVATEAPP, active, lParam);
}

i32 OnDestroy(i32 lParam) {
  DebugPrint("Posting quit message now...\n");
  PostQuitMessage(0);
  DebugPrint("This is after the PostQuitMessage has been called.\n");
  return OnActivateApp(0, lParam);
}

void OnMouseMove(i32 lParam) {
  if (gMouseDrawBusy != 0) return;
  gMouseX = lParam & 0xFFFF;
  gMouseY = (lParam >> 16) & 0xFFFF;
  UpdateMouseCursor(1);
  if (gOverlayPanelShown != 0) return;
  // A held button repeats the press on whatever is under the pointer: sliders and painting.
  if (gLeftButtonDown != 0) OnLeftButtonDown(lParam);
  TrackMouseMove(lParam);
}

void OnLeftButtonDownMessage(i32 lParam) {
  if (TextEntryRefusesMouseYN() || InputBlockedYN()) return;
  gLeftButtonDown = 1;
  OnLeftButtonDown(lParam);
}

void OnLeftButtonUpMessage(i32 lParam) {
  // A release during a move animation finishes the move at once and clicks nothing.
  if (gMoveAnimRunning != 0) {
    gMoveAnimAbort = 1;
    return;
  }
  // A release while a combat is being resolved reaches nothing, and the button counts as held;
  // with the result panel up it closes the panel.
  if (gCombatInProgress != 0) {
    if (gOverlayPanelShown != 0) KillCombatTimers();
    return;
  }
  if (TextEntryRefusesMouseYN()) return;
  gLeftButtonDown = 0;
  OnLeftButtonUp(lParam);
}

void OnKeyDown(u32 vk) {
  if (!IsAllComputerGameYN() && ComputerHasTheKeyboardYN() && !InTextEntryYN()) return;
  if (gMoveAnimRunning != 0) return;
  if (ArrivesAsCharacterYN(vk)) return;
  if (gOverlayPanelShown != 0) return;
  DispatchKey(kVirtualKeyCodeBase + vk);
}

void OnChar(u32 character) {
  const bool textEntry = InTextEntryYN();
  if (!IsAllComputerGameYN() && ((gOverlayPanelShown != 0 && !textEntry) || gMoveAnimRunning != 0)) return;
  if (ComputerHasTheKeyboardYN() && !textEntry && character != kKeyEscape) return;
  if (!textEntry && character >= 'a' && character <= 'z') character -= 'a' - 'A';
  DispatchKey(character);
}

void OnSysChar(u32 character) {
  if (InputBlockedYN()) return;
  if (IsAllComputerGameYN() || !CurrentPlayerIsComputerYN() || gMapRevealed != 0 || InTextEntryYN())
    DispatchKey(character + kSysCharCodeOffset);
}

// The first element of the current screen with a key callback and this hot key. The main game
// screen answers with all its command entries in either form, so its keys work without the bars.
ElementRec* FindHotKeyElement(u32 code) {
  if (gCurrentScreen == nullptr) return nullptr;
  const bool gameScreen = gMainGameScreen != nullptr && gCurrentScreen == gMainGameScreen;
  const u32 count = gameScreen ? gMainGameScreenCount : gCurrentScreenCount;
  for (u32 i = 0; i < count; ++i) {
    ElementRec* element = &gCurrentScreen[i];
    if (element->onKey != nullptr && element->hotKey == code) return element;
  }
  return nullptr;
}

// The element a game-screen command key acts on. A key-only unit order (value 22 and up) is
// handed to the left-column button 22 places before it, which shows that order while a unit is
// selected, so the button the player sees is the one pressed; without a unit it is dropped.
ElementRec* CommandKeyTarget(ElementRec* element) {
  if (gMainGameScreen == nullptr || gCurrentScreen != gMainGameScreen) return element;
  const u32 index = static_cast<u32>(element - gMainGameScreen);
  if (index < kFirstCommandEntry || index >= kFirstCommandEntry + kCommandEntryCount) return element;
  if (element->value < kFirstUnitOrder) return element;
  if (gUnitButtonsShown == 0) return nullptr;
  return element - kFirstUnitOrder;
}

void ZeroStrength(u8 player) {
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) gUnits[slot][player].strength = 0;
}

void SetScore(u8 player, u32 score, u32 pointsLost) {
  gScore[player] = score;
  gPointsLost[player] = pointsLost;
}

u8 CheatOpponent() { return gCurrentPlayer == 0 ? kCheatOpponentOfPlayer0 : 0; }

}  // namespace

i32 MainWndProc(u32 message, u32 wParam, i32 lParam) {
  // A close always ends the program the orderly way, also while a movie plays.
  if (message == WM_CLOSE) CloseProgram();
  if (IsGameModeYN(kModeMovie)) return MovieWndProc(message, wParam, lParam);
  switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: return OnDestroy(lParam);
    case WM_ACTIVATEAPP: return OnActivateApp(wParam, lParam);
    case WM_PAINT:
      if (gProgramRunning != 0) {
        BeginPaint();
        EndPaint();
      }
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDownMessage(lParam); return 0;
    case WM_LBUTTONUP: OnLeftButtonUpMessage(lParam); return 0;
    case WM_RBUTTONDOWN:
      if (!InTextEntryYN() && !InputBlockedYN()) OnRightButtonDown(lParam);
      return 0;
    case WM_RBUTTONUP:
      if (!InTextEntryYN() && !InputBlockedYN()) OnRightButtonUp(lParam);
      return 0;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_CHAR: OnChar(wParam); return 0;
    case WM_SYSCHAR: OnSysChar(wParam); return 0;
    default: return DefWindowProc(message, wParam, lParam);
  }
}

void DispatchKey(u32 code) {
  if (code == kKeyF7 || code == kKeyF8) {
    if (gDebugMode != 0) {
      if (code == kKeyF7)
        CheatMakeMeWin();
      else
        CheatMakeMeLose();
    }
    return;
  }
  if (!InTextEntryYN()) {
    std::memset(gMessageText, 0, sizeof gMessageText);
    if (code == kKeyCtrlP) {
      gDebugLinesShown = gDebugLinesShown != 0 ? 0 : 1;
      gRedrawNeeded = 1;
    }
    if (code == kKeyCtrlC) TakeScreenshot(gScreenBitmap.pixels);
  }
  if (code == kKeyEscape && IsAllComputerGameYN()) {
    gWinner = kWinnerNone;
    gGameOver = 1;  // the main loop ends the turn and the scenario
    return;
  }
  if (code == kKeyEscape && gDebugMode != 0) CloseProgram();
  if (InTextEntryYN()) {
    if (code > kLargestTypedChar) return;
    gTypedChar = code;
    gTypedCharReady = 1;
    return;
  }
  ElementRec* element = FindHotKeyElement(code);
  if (element == nullptr) return;
  ElementRec* target = CommandKeyTarget(element);
  if (target != nullptr) element->onKey(target);
}

void OnLeftButtonDown(i32 /*lParam*/) {
  ElementRec* element = HitTest(gMouseX, gMouseY, kEventLeft);
  if (element != nullptr) CallIfSet(element->onLeftDown, element);
}

void OnRightButtonDown(i32 /*lParam*/) {
  ElementRec* element = HitTest(gMouseX, gMouseY, kEventRight);
  if (element != nullptr) CallIfSet(element->onRightDown, element);
}

void OnLeftButtonUp(i32 /*lParam*/) { ReleaseButton(kEventLeft, &ElementRec::onLeftUp); }

void OnRightButtonUp(i32 /*lParam*/) { ReleaseButton(kEventRight, &ElementRec::onRightUp); }

void TrackMouseMove(i32 lParam) {
  if (TextEntryRefusesMouseYN()) return;
  ElementRec* element = HitTest(gMouseX, gMouseY, kTrackMask);
  if (gCurrentScreen == gMouseInScreen && element == gMouseInElement) {
    if (element != nullptr) CallOnMove(element, lParam);
    return;
  }
  if (gMouseInElement != nullptr) {
    CallIfSet(gMouseInElement->onLeave, gMouseInElement);
    gHoverRepeatActive = 0;
    gMouseInElement = nullptr;
  }
  if (element == nullptr) return;
  CallIfSet(element->onEnter, element);
  if (element->onHover != nullptr) {
    element->onHover(element);
    gHoverRepeatElement = element;
    gHoverRepeatActive = 1;
  }
  gMouseInElement = element;
  gMouseInScreen = gCurrentScreen;
  CallOnMove(element, lParam);
}

bool IsAllComputerGameYN() {
  return gPlayers[0].computer != 0 && gPlayers[1].computer != 0 && gMainGameScreen != nullptr &&
         gCurrentScreen == gMainGameScreen;
}

void CheatMakeMeWin() {
  DebugPrint("\n M A K E   M E   W I N  !!!\n");
  if (gCurrentPlayer >= kPlayerCount) return;
  const u8 opponent = CheatOpponent();
  ZeroStrength(opponent);
  ZeroStrength(kThirdPlayer);
  SetScore(gCurrentPlayer, kCheatWinnerScore, 0);
  SetScore(opponent, 0, kCheatLoserPointsLost);
  SetScore(kThirdPlayer, 0, kCheatLoserPointsLost);
}

void CheatMakeMeLose() {
  DebugPrint("\n M A K E   M E   lose  !!!\n");
  if (gCurrentPlayer >= kPlayerCount) return;
  const u8 opponent = CheatOpponent();
  ZeroStrength(gCurrentPlayer);
  SetScore(gCurrentPlayer, 0, kCheatWinnerScore);
  SetScore(opponent, kCheatWinnerScore, 0);
  SetScore(kThirdPlayer, kCheatLoseThirdScore, 0);
}

void CloseProgram() {
  if (gCloseProgramTestHook != nullptr) gCloseProgramTestHook();
  ShutDownProgram();
  std::exit(0);
}
