#include "engine/gametimers.h"

#include "engine/debuglog.h"
#include "engine/winmain.h"
#include "engine/wndproc.h"
#include "platform/timers.h"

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

namespace {

constexpr u32 kMenuSlideTimerNumber = 5;
constexpr u32 kPumpTimerNumber = 6;

// The shared body of the periodic starters: one timer at a time.
u32 StartPeriodicTimer(u32* id, u32 number, u32 periodMs, TimerCallback callback) {
  if (*id != 0) {
    DebugPrint("BAD #%u. Multiple Timers Going!!!\n", number);
    return 1;
  }
  *id = timeSetEvent(periodMs, gTimerResolution, callback, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  return *id != 0 ? 1 : 0;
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

u32 StartMenuSlideTimer(u32* /*user*/, u32 periodMs) {
  return StartPeriodicTimer(&gMenuPressTimerId, kMenuSlideTimerNumber, periodMs, MenuSlideTick);
}

u32 StartPumpTimer(u32* /*user*/, u32 periodMs) {
  return StartPeriodicTimer(&gCombatTimerId, kPumpTimerNumber, periodMs, PumpTick);
}

void PumpTick(u32 /*id*/) { PumpForConfirmIdle(); }

void MenuSlideTick(u32 /*id*/) {
  if (gMenuSlideBusy != 0) return;
  gMenuSlideBusy = 1;
  if (gAnimStepRunning != 0) StepSlideCount();
  gMenuSlideBusy = 0;
}
