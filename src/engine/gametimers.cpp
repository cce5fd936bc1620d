#include "engine/gametimers.h"

#include <initializer_list>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "frontend/globe_state.h"
#include "frontend/pickscen_state.h"
#include "net/channel_state.h"
#include "net/netcalls_state.h"
#include "net/session_state.h"
#include "platform/timers.h"
#include "screens/gamescreen_state.h"
#include "world/combatstate.h"

u32 gSessionTimerId = 0;
u32 gAnimTimerId = 0;
u32 gMenuPressTimerId = 0;
u32 gCombatTimerId = 0;
u32 gQuickMessageTimerId = 0;
u32 gNetResendTimerId = 0;
u32 gPanelTimerId = 0;

u32 gAnimStepRunning = 0;
u8 gAnimStepFrame = 0;
u8 gAnimStepLast = 0;
u8 gAnimStepDown = 0;
u32 gMenuSlideBusy = 0;

u8 gGlobeBusy = 0;

u8 gFuelBoxAnimOn = 0;
u8 gWeatherBoxAnimOn = 0;
u32 gAmpAnimFrame = 0;
u32 gAmpAnimFrameCount = 0;
u32 gWeatherAnimFrame = 0;
u32 gWeatherAnimFrames = 0;
u32 gFuelBoxLastStep = 0;
u32 gWeatherBoxLastStep = 0;
u8 gFuelBoxBusy = 0;
u8 gWeatherBoxBusy = 0;
void (*gDrawFuelBoxHook)() = nullptr;
void (*gDrawWeatherBoxHook)() = nullptr;

namespace {

constexpr u32 kNetWaitTimerNumber = 1;
constexpr u32 kGlobeTimerNumber = 3;
constexpr u32 kMenuSlideTimerNumber = 5;
constexpr u32 kPumpTimerNumber = 6;
constexpr u32 kResendTimerNumber = 7;

// Elements of the scenario pick screen the globe tick shows.
constexpr i16 kGlobeElementId = 20;
constexpr i16 kTurnOnArrowElementId = 22;
constexpr i16 kTurnBackArrowElementId = 21;

// The shared body of the periodic starters: one timer at a time.
u32 StartPeriodicTimer(u32* id, u32 number, u32 periodMs, TimerCallback callback) {
  if (*id != 0) {
    DebugPrint("BAD #%u. Multiple Timers Going!!!\n", number);
    return 1;
  }
  *id = timeSetEvent(periodMs, gTimerResolution, callback, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  return *id != 0 ? 1 : 0;
}

u32 StartOneShotTimer(u32* id, u32 delayMs, TimerCallback callback) {
  *id = timeSetEvent(delayMs, gTimerResolution, callback, TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
  return *id != 0 ? 1 : 0;
}

void DrawPickElement(i16 id) {
  const i16 index = FindElementById(id, gCurrentScreen, gCurrentScreenCount);
  if (index < 0) return;
  ElementRec& e = gCurrentScreen[index];
  if (e.onDraw != nullptr) e.onDraw(&e);
}

// The globe's picture and its arrows are drawn by the pick screen's own drawers and go to the
// display as one rectangle, from the globe's top-left to the turn-on arrow's bottom-right.
void ShowGlobe() {
  const i16 globe = FindElementById(kGlobeElementId, gCurrentScreen, gCurrentScreenCount);
  const i16 arrow = FindElementById(kTurnOnArrowElementId, gCurrentScreen, gCurrentScreenCount);
  if (globe < 0 || arrow < 0) return;
  DrawPickElement(kGlobeElementId);
  DrawPickElement(kTurnOnArrowElementId);
  DrawPickElement(kTurnBackArrowElementId);
  const ElementRec& g = gCurrentScreen[globe];
  const ElementRec& a = gCurrentScreen[arrow];
  OffscreenToPrimary(g.x, g.y, a.x + a.w, a.y + a.h);
}

// One picture on; on the target picture the timer stops itself, so no tick comes after it.
void TurnGlobe() {
  gGlobeFrame = gGlobeFrame + 1 >= gGlobeFrameCount ? 0 : static_cast<u8>(gGlobeFrame + 1);
  ShowGlobe();
  if (gGlobeTargetFrame == kNoGlobeTarget || gGlobeTargetFrame != gGlobeFrame) return;
  gGlobeTargetFrame = kNoGlobeTarget;
  timeKillEvent(gAnimTimerId);
  gAnimTimerId = 0;
}

bool OnMainGameScreenYN() { return gMainGameScreen != nullptr && gCurrentScreen == gMainGameScreen; }

// The idle animations' throttle: the first call only records the time; later calls answer true,
// and record the time again, once a full step has passed.
bool IdleStepDue(u32* lastStep) {
  const u32 now = timeGetTime();
  if (*lastStep == 0) {
    *lastStep = now;
    return false;
  }
  if (now - *lastStep < kIdleAnimationStepMs) return false;
  *lastStep = now;
  return true;
}

// Past the last frame of the fuel-box art another art is picked at random, from its first frame.
void StepFuelBoxFrame() {
  if (gAmpAnimFrame + 1 < gAmpAnimFrameCount)
    ++gAmpAnimFrame;
  else
    LoadRandomAmpShapes();
  if (gDrawFuelBoxHook != nullptr) gDrawFuelBoxHook();
}

void StepWeatherBoxFrame() {
  gWeatherAnimFrame = gWeatherAnimFrame + 1 >= gWeatherAnimFrames ? 0 : gWeatherAnimFrame + 1;
  if (gDrawWeatherBoxHook != nullptr) gDrawWeatherBoxHook();
}

// One step of the slide count; it stops at either end and the timer keeps running.
void StepSlideCount() {
  if (gAnimStepDown == 0) {
    if (gAnimStepFrame + 1 > gAnimStepLast)
      gAnimStepRunning = 0;
    else
      ++gAnimStepFrame;
    return;
  }
  if (gAnimStepFrame == 0)
    gAnimStepRunning = 0;
  else
    --gAnimStepFrame;
}

}  // namespace

u32 StartNetWaitTimer(u32* /*user*/, u32 periodMs) {
  return StartPeriodicTimer(&gSessionTimerId, kNetWaitTimerNumber, periodMs, NetWaitTick);
}

u32 StartGlobeTimer(u32* /*user*/, u32 periodMs) {
  gWeatherAnimFrame = 0;
  return StartPeriodicTimer(&gAnimTimerId, kGlobeTimerNumber, periodMs, GlobeTick);
}

u32 StartMenuSlideTimer(u32* /*user*/, u32 periodMs) {
  return StartPeriodicTimer(&gMenuPressTimerId, kMenuSlideTimerNumber, periodMs, MenuSlideTick);
}

u32 StartPumpTimer(u32* /*user*/, u32 periodMs) {
  return StartPeriodicTimer(&gCombatTimerId, kPumpTimerNumber, periodMs, PumpTick);
}

u32 StartQuickMessageTimer(u32* /*user*/, u32 delayMs) {
  // The kill drops a tick of the old timer that is already due, so it cannot clear the new message.
  if (gQuickMessageTimerId != 0) {
    timeKillEvent(gQuickMessageTimerId);
    gQuickMessageTimerId = 0;
  }
  if (StartOneShotTimer(&gQuickMessageTimerId, delayMs, QuickMessageTick) == 0) {
    DebugPrint("Error getting timer for gQuickMessageTimerId .\n");
    return 0;
  }
  return 1;
}

u32 StartResendTimer(u32* /*user*/, u32 delayMs) {
  if (gNetResendTimerId != 0) {
    DebugPrint("BAD #%u. Multiple Timers Going!!!\n", kResendTimerNumber);
    return 1;
  }
  return StartOneShotTimer(&gNetResendTimerId, delayMs, ResendTick);
}

void KillCombatTimers() {
  gOverlayPanelShown = 0;
  for (u32* id : {&gCombatTimerId, &gPanelTimerId, &gQuickMessageTimerId}) {
    if (*id == 0) continue;
    timeKillEvent(*id);
    *id = 0;
  }
}

void ForgetGameTimerIds() {
  for (u32* id : {&gSessionTimerId, &gAnimTimerId, &gMenuPressTimerId, &gCombatTimerId, &gQuickMessageTimerId,
                  &gNetResendTimerId, &gPanelTimerId})
    *id = 0;
}

void NetWaitTick(u32 /*id*/) {
  gBlinkOn = gBlinkOn != 0 ? 0 : 1;
  if (gNetHost == 0 && gNetCalls.refreshSessions != nullptr) gNetCalls.refreshSessions();
  gRedrawNeeded = 1;
}

void GlobeTick(u32 /*id*/) {
  if (gGlobeBusy != 0) return;
  gGlobeBusy = 1;
  if (gPickScenScreen != nullptr && gCurrentScreen == gPickScenScreen) TurnGlobe();
  gGlobeBusy = 0;
}

void PumpTick(u32 /*id*/) { PumpForConfirmIdle(); }

// A fired one-shot timer is gone: its id is cleared so that no later kill aims at it.
void QuickMessageTick(u32 id) {
  if (id == gQuickMessageTimerId) gQuickMessageTimerId = 0;
  gQuickMessage[0] = '\0';
}

void ResendTick(u32 /*id*/) {
  gNetResendTimerId = 0;
  gNetResendWaiting = 0;
  if (gNetCalls.resend != nullptr) gNetCalls.resend();
}

void MenuSlideTick(u32 /*id*/) {
  if (gMenuSlideBusy != 0) return;
  gMenuSlideBusy = 1;
  if (gAnimStepRunning != 0) StepSlideCount();
  gMenuSlideBusy = 0;
}

void StepFuelBoxAnimation() {
  if (gWeatherAnimOn == 0 || gFuelBoxAnimOn == 0 || gFuelBoxBusy != 0) return;
  gFuelBoxBusy = 1;
  if (OnMainGameScreenYN() && gSelectedUnit == nullptr && IdleStepDue(&gFuelBoxLastStep)) StepFuelBoxFrame();
  gFuelBoxBusy = 0;
}

void StepWeatherBoxAnimation() {
  if (gWeatherBoxBusy != 0) return;
  gWeatherBoxBusy = 1;
  if (OnMainGameScreenYN() && gWeatherBoxAnimOn != 0 && IdleStepDue(&gWeatherBoxLastStep)) StepWeatherBoxFrame();
  gWeatherBoxBusy = 0;
}
