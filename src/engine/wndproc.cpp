#include "engine/wndproc.h"

#include <cstdlib>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/init.h"
#include "engine/prefs.h"
#include "engine/winmain.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "world/turn.h"
#include "world/units.h"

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
constexpr u8 kCheatOpponentOfPlayer0 = 1;
constexpr u8 kThirdPlayer = 2;
constexpr u32 kCheatWinnerScore = 20000;
constexpr u32 kCheatLoserPointsLost = 1000;
constexpr u32 kCheatLoseThirdScore = 1000;

bool InTextEntryYN() { return IsGameModeYN(kModeTextEntry); }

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
  if (code == kKeyEscape && gDebugMode != 0) CloseProgram();
  if (InTextEntryYN()) {
    if (code > kLargestTypedChar) return;
    gTypedChar = code;
    gTypedCharReady = 1;
    return;
  }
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
  ShutDownGame();
  std::exit(0);
}
