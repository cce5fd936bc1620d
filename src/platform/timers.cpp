#include "platform/timers.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/window.h"

namespace {

constexpr u32 kWaitStepMs = 2;  // WaitUntilTime's sleep step

// The program's running flag; no tick runs while it reads 0. Null: always running.
const u32* gRunningFlag = nullptr;

bool ProgramRunningYN() { return gRunningFlag == nullptr || *gRunningFlag != 0; }

struct TimerRec {
  u32 id;
  u32 period;  // the delay of a one-shot timer
  TimerCallback callback;
  bool periodic;
  u32 nextDue;   // when the next tick is made
  bool waiting;  // a tick was made and has not run yet
  u32 waitingDue;
};

std::vector<TimerRec> gTimers;  // in the order they were started
u32 gLastTimerId = 0;           // ids are never handed out twice: a stale id kills nothing
TimerClock gClock = nullptr;    // the injected clock; null for the real one
bool gRunningTicks = false;     // ticks are running: a tick that pumps runs none inside itself

// Milliseconds of the monotonic clock, which counts from boot as the Windows clock does.
u32 RealClock() {
  using namespace std::chrono;
  return static_cast<u32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

u32 Now() { return gClock != nullptr ? gClock() : RealClock(); }

// Wrap-safe: the clock wraps after 49 days as the Windows one does.
bool IsDue(u32 now, u32 due) { return static_cast<i32>(now - due) >= 0; }

bool IsIdInUse(u32 id) {
  for (const TimerRec& t : gTimers)
    if (t.id == id) return true;
  return false;
}

u32 NewTimerId() {
  do {
    ++gLastTimerId;
  } while (gLastTimerId == 0 || IsIdInUse(gLastTimerId));
  return gLastTimerId;
}

// At most one waiting tick per timer; a periodic timer keeps its phase and skips the periods
// the main thread missed.
void MakeDueTicks(u32 now) {
  for (TimerRec& t : gTimers) {
    if (!IsDue(now, t.nextDue)) continue;
    if (!t.waiting) {
      t.waiting = true;
      t.waitingDue = t.nextDue;
    }
    if (t.periodic) {
      const u32 behind = now - t.nextDue;
      t.nextDue += (behind / t.period + 1) * t.period;
    } else {
      t.nextDue = now + t.period;  // never reached: the tick removes the timer
    }
  }
}

// The waiting tick that fell due first; ties go to the timer started first.
TimerRec* EarliestWaitingTick(u32 now) {
  TimerRec* earliest = nullptr;
  for (TimerRec& t : gTimers) {
    if (!t.waiting) continue;
    if (earliest == nullptr || static_cast<i32>(t.waitingDue - now) < static_cast<i32>(earliest->waitingDue - now))
      earliest = &t;
  }
  return earliest;
}

void RemoveTimer(u32 id) {
  for (auto it = gTimers.begin(); it != gTimers.end(); ++it) {
    if (it->id == id) {
      gTimers.erase(it);
      return;
    }
  }
}

// A callback may start and kill timers (itself included), so each round looks again. Once the
// program stops running (shut-down has begun) no tick runs, waiting or not.
void RunWaitingTicks(u32 now) {
  while (ProgramRunningYN()) {
    TimerRec* tick = EarliestWaitingTick(now);
    if (tick == nullptr) return;
    const u32 id = tick->id;
    const TimerCallback callback = tick->callback;
    tick->waiting = false;
    if (!tick->periodic) RemoveTimer(id);  // a one-shot timer ends with its tick
    callback(id);
  }
}

}  // namespace

void SetTimerRunningFlag(const u32* running) { gRunningFlag = running; }

u32 timeGetTime() {
  RunPresentHook();
  return Now();
}

void WaitUntilTime(u32 start, u32 delayMs) {
  RunPresentHook();
  for (;;) {
    const u32 elapsed = timeGetTime() - start;
    if (elapsed >= delayMs) return;
    // An injected clock moves only when the test moves it; sleeping would not help it along.
    if (gClock == nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<u32>(delayMs - elapsed, kWaitStepMs)));
    }
  }
}

u32 timeSetEvent(u32 delayMs, u32 /*resolution*/, TimerCallback callback, u32 flags) {
  if (callback == nullptr || delayMs < kTimerPeriodMin || delayMs > kTimerPeriodMax) return 0;
  const u32 id = NewTimerId();
  gTimers.push_back(TimerRec{id, delayMs, callback, (flags & TIME_PERIODIC) != 0, Now() + delayMs, false, 0});
  return id;
}

void timeKillEvent(u32 id) { RemoveTimer(id); }

u32 SetTimer(void* /*window*/, u32 /*idEvent*/, u32 elapseMs, TimerCallback callback) {
  return timeSetEvent(elapseMs, 0, callback, TIME_PERIODIC);
}

bool KillTimer(void* /*window*/, u32 id) {
  const bool running = IsIdInUse(id);
  RemoveTimer(id);
  return running;
}

u32 timeGetDevCaps(TIMECAPS* caps, u32 size) {
  if (caps == nullptr || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kTimerPeriodMin;
  caps->wPeriodMax = kTimerPeriodMax;
  return TIMERR_NOERROR;
}

u32 timeBeginPeriod(u32 periodMs) {
  return periodMs >= kTimerPeriodMin && periodMs <= kTimerPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

u32 timeEndPeriod(u32 periodMs) { return timeBeginPeriod(periodMs); }

void KillAllTimers() { gTimers.clear(); }

void RunDueTimers() {
  if (gRunningTicks) return;
  gRunningTicks = true;
  const u32 now = Now();
  MakeDueTicks(now);
  RunWaitingTicks(now);
  gRunningTicks = false;
}

u32 MsUntilNextTimer() {
  const u32 now = Now();
  u32 soonest = ~0u;
  for (const TimerRec& t : gTimers) {
    if (t.waiting || IsDue(now, t.nextDue)) return 0;
    if (t.nextDue - now < soonest) soonest = t.nextDue - now;
  }
  return soonest;
}

void SetTimerClock(TimerClock clock) { gClock = clock; }

bool TimerClockIsInjected() { return gClock != nullptr; }

u32 MsUntilTimer(u32 id) {
  const u32 now = Now();
  for (const TimerRec& t : gTimers) {
    if (t.id != id) continue;
    return t.waiting || IsDue(now, t.nextDue) ? 0 : t.nextDue - now;
  }
  return ~0u;
}
