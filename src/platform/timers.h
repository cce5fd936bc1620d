// Multimedia timers without a timer thread, the timer resolution and the millisecond clock.
//
// A timer's ticks are made from the clock whenever the message queue is peeked and run right
// there on the main thread, earliest due first. Each timer has at most one tick waiting, so a
// main thread that was busy for many periods gets one tick, not a backlog; killing a timer drops
// its waiting tick; no tick runs once the program has stopped running.
#pragma once

#include "engine/types.h"

// timeSetEvent kinds.
inline constexpr u32 TIME_ONESHOT = 0x0000;
inline constexpr u32 TIME_PERIODIC = 0x0001;
inline constexpr u32 TIME_CALLBACK_FUNCTION = 0x0000;

// Results of the resolution calls.
inline constexpr u32 TIMERR_NOERROR = 0;
inline constexpr u32 TIMERR_NOCANDO = 97;

// Finest and coarsest timer periods offered, in ms.
inline constexpr u32 kTimerPeriodMin = 1;
inline constexpr u32 kTimerPeriodMax = 1000000;

struct TIMECAPS {
  u32 wPeriodMin;
  u32 wPeriodMax;
};

using TimerCallback = void (*)(u32 id);

// Milliseconds from the clock (the injected one in tests); presents the frame when it changed,
// so an animation that polls the clock still shows its frames.
u32 timeGetTime();
// Blocks until timeGetTime reaches start + delayMs, as a busy wait on the clock would, but
// sleeps in short steps instead of spinning; the frame is presented first. No message is taken.
void WaitUntilTime(u32 start, u32 delayMs);
// Starts a timer; its id (never 0, never reused), 0 when none could be had.
u32 timeSetEvent(u32 delayMs, u32 resolution, TimerCallback callback, u32 flags);
// Stops the timer and drops its waiting tick; an id that is not running is ignored.
void timeKillEvent(u32 id);
u32 timeGetDevCaps(TIMECAPS* caps, u32 size);
u32 timeBeginPeriod(u32 periodMs);
u32 timeEndPeriod(u32 periodMs);

// Window-system timers without a window: the same ticks, made when the queue is peeked, every
// period ms until killed. The id (never 0), 0 when the timer could not be set.
u32 SetTimer(void* window, u32 idEvent, u32 elapseMs, TimerCallback callback);
bool KillTimer(void* window, u32 id);

// The flag that says the program runs; once it reads 0 (shut-down has begun) no tick runs. The
// engine hands over its own flag when it starts; until then ticks always run.
void SetTimerRunningFlag(const u32* running);

// Shut-down: every timer stops and no waiting tick runs.
void KillAllTimers();

// The message source: makes the due ticks from the clock and runs the waiting ones. A tick that
// pumps does not run ticks again inside itself; they wait for the next peek.
void RunDueTimers();
// Milliseconds until the next timer is due from now (0 when one is due or waits); none: ~0u.
u32 MsUntilNextTimer();
// The same for one timer; ~0u when it is not running.
u32 MsUntilTimer(u32 id);

// Tests: the clock timeGetTime and the ticks read; null returns to the real clock.
using TimerClock = u32 (*)();
void SetTimerClock(TimerClock clock);
bool TimerClockIsInjected();
