// The game's multimedia timers (network wait, globe, menu slide, combat pump, quick message,
// resend) and the two throttled idle animations of the main game screen (fuel box, weather box).
//
// Each periodic timer runs at most once: a second start while it runs is logged and refused. The
// ticks run on the main thread whenever the message queue is peeked (platform/timers.h).
#pragma once

#include "engine/types.h"

// Timer ids; 0 = not running. Owners kill their timers with timeKillEvent and clear the id.
extern u32 gSessionTimerId;       // #1, network wait
extern u32 gAnimTimerId;          // #3, the scenario pick's globe
extern u32 gMenuPressTimerId;     // #5, the menu-button slide
extern u32 gCombatTimerId;        // #6, the combat panel's pump
extern u32 gQuickMessageTimerId;  // clears the combat panel's quick message
extern u32 gNetResendTimerId;     // #7, network resend
extern u32 gPanelTimerId;         // killed with the combat timers; nothing starts it

// Menu-button slide, counted by #5 and drawn by the menu bar.
extern u32 gAnimStepRunning;  // the count goes on
extern u8 gAnimStepFrame;     // the frame shown
extern u8 gAnimStepLast;      // the last frame
extern u8 gAnimStepDown;      // counting down
extern u32 gMenuSlideBusy;    // a slide tick is running

extern u8 gGlobeBusy;  // a globe tick is running

// Idle animations of the main game screen.
extern u8 gFuelBoxAnimOn;       // the fuel box animates (set by the game screen)
extern u8 gWeatherBoxAnimOn;    // the weather box animates (set by the game screen)
extern u32 gAmpAnimFrame;       // frame of the fuel-box art shown
extern u32 gAmpAnimFrameCount;  // frames of the fuel-box art loaded
extern u32 gWeatherAnimFrame;   // frame of the weather art shown
extern u32 gWeatherAnimFrames;  // frames of the weather art loaded
extern u32 gFuelBoxLastStep;    // time of the last fuel-box step, ms; 0 = not started
extern u32 gWeatherBoxLastStep; // time of the last weather-box step, ms; 0 = not started
extern u8 gFuelBoxBusy;         // a fuel-box step is running
extern u8 gWeatherBoxBusy;      // a weather-box step is running

inline constexpr u32 kIdleAnimationStepMs = 100;  // one idle-animation frame per 100 ms

// Starters: the user value (the caller's id variable) is ignored, as the callbacks ignore it.
// Periodic ones log "BAD #n. Multiple Timers Going!!!\n" and answer 1 when already running;
// otherwise 1 when the timer was had, 0 when not.
u32 StartNetWaitTimer(u32* user, u32 periodMs);
// Also starts the weather art over at its first frame.
u32 StartGlobeTimer(u32* user, u32 periodMs);
u32 StartMenuSlideTimer(u32* user, u32 periodMs);
u32 StartPumpTimer(u32* user, u32 periodMs);
// One-shot: a running one is killed first, so the message stays up for the full delay after the
// last start; 0 (logged) when no timer was had.
u32 StartQuickMessageTimer(u32* user, u32 delayMs);
// One-shot, refused like the periodic ones while it runs.
u32 StartResendTimer(u32* user, u32 delayMs);

// Closes the combat panel and stops its timers (the pump, the panel's and the quick message's).
void KillCombatTimers();

// Shut-down, once every timer is killed: no id names a timer any more.
void ForgetGameTimerIds();

// The ticks.
void NetWaitTick(u32 id);
// One globe picture per tick while the scenario pick shows; stops itself on the target picture.
void GlobeTick(u32 id);
void MenuSlideTick(u32 id);
// The combat panel's pump: the idle half of PumpForConfirm only; it never takes a window message.
void PumpTick(u32 id);
void QuickMessageTick(u32 id);
void ResendTick(u32 id);

// The idle steps of the main game screen, one frame per 100 ms at most. The fuel box pauses while
// a unit is selected and does not run at all under "noweatheranim".
void StepFuelBoxAnimation();
// The game screen's box drawers, set when that screen is defined; a step draws its box with them.
extern void (*gDrawFuelBoxHook)();
extern void (*gDrawWeatherBoxHook)();
void StepWeatherBoxAnimation();
