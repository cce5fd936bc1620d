/*
 * Drives the timer functions with a clock that moves only when the test code sets it, so due times
 * are exact. Each test starts at 5000 with no timers; At moves the clock and calls RunDueTimers,
 * which runs the callbacks, and these log to gTicked. Timers are cleared before the clock is
 * swapped, so none keeps a due time from another clock.
 */
#include "platform/timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pump.h"
#include "platform/window.h"

namespace {

u32 gNow = 0;
u32 FakeClock() { return gNow; }

std::vector<u32> gTicked;  // ids of the timers whose ticks ran, in order
void RecordTick(u32 id) { gTicked.push_back(id); }

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KillAllTimers();
    SetTimerClock(FakeClock);
    gNow = 5000;
    gTicked.clear();
  }
  void TearDown() override {
    KillAllTimers();
    SetTimerClock(nullptr);
  }
  static void At(u32 now) {
    gNow = now;
    RunDueTimers();
  }
};

TEST_F(TimersTest, ClockIsTheInjectedOne) {
  gNow = 123456;
  EXPECT_EQ(timeGetTime(), 123456u);
  EXPECT_TRUE(TimerClockIsInjected());
}

TEST_F(TimersTest, PeriodicTicksKeepTheirPhaseAndABusyThreadGetsOneTick) {
  const u32 id = timeSetEvent(100, 1, RecordTick, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  At(5099);
  EXPECT_TRUE(gTicked.empty());
  At(5100);
  EXPECT_EQ(gTicked.size(), 1u);
  At(6050);  // nine periods missed
  EXPECT_EQ(gTicked.size(), 2u);
  At(6099);
  EXPECT_EQ(gTicked.size(), 2u);
  // The one tick at 6050 stood for 5200 to 6000. The next is due at 6100, still a multiple of 100
  // after the start, not at 6150.
  At(6100);
  EXPECT_EQ(gTicked.size(), 3u);
}

TEST_F(TimersTest, OneShotTicksOnceAndItsStaleIdKillsNothing) {
  const u32 once = timeSetEvent(2500, 1, RecordTick, TIME_ONESHOT);
  At(7500);
  At(20000);
  ASSERT_EQ(gTicked.size(), 1u);
  EXPECT_EQ(gTicked[0], once);
  const u32 other = timeSetEvent(10, 1, RecordTick, TIME_PERIODIC);
  EXPECT_NE(other, once) << "ids are not handed out again";
  // This timer is already spent. Were ids reused, the call could stop the new timer, which is due
  // at 20010.
  timeKillEvent(once);
  At(20010);
  ASSERT_EQ(gTicked.size(), 2u);
  EXPECT_EQ(gTicked[1], other);
}

TEST_F(TimersTest, DueTicksRunEarliestFirstThenInStartOrder) {
  const u32 late = timeSetEvent(30, 1, RecordTick, TIME_ONESHOT);
  const u32 first = timeSetEvent(10, 1, RecordTick, TIME_ONESHOT);
  const u32 second = timeSetEvent(10, 1, RecordTick, TIME_ONESHOT);
  // The due times are 5030, 5010 and 5010: the earlier due time wins, and the order of starting
  // only settles the tie.
  At(5100);
  EXPECT_EQ(gTicked, (std::vector<u32>{first, second, late}));
}

// A global because the killing callback captures nothing and its timer is started before the
// victim's id exists.
u32 gVictim = 0;

TEST_F(TimersTest, AKillDropsTheWaitingTick) {
  timeSetEvent(10, 1, [](u32) { timeKillEvent(gVictim); gTicked.push_back(0); }, TIME_ONESHOT);
  gVictim = timeSetEvent(20, 1, RecordTick, TIME_PERIODIC);
  At(5030);  // both ticks were made; the first one's kill drops the second
  EXPECT_EQ(gTicked, (std::vector<u32>{0}));
  At(5100);
  EXPECT_EQ(gTicked, (std::vector<u32>{0}));
}

TEST_F(TimersTest, ATickThatPumpsRunsNoTicksInsideItself) {
  static int depth = 0, deepest = 0, runs = 0;
  depth = deepest = runs = 0;
  timeSetEvent(10, 1, [](u32) {
    ++runs;
    ++depth;
    deepest = depth > deepest ? depth : deepest;
    gNow += 10;  // the pump inside finds the timer due again
    RunDueTimers();
    --depth;
  }, TIME_PERIODIC);
  At(5010);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(deepest, 1);
  // The inner call at 5020 made a tick but left it waiting; this call runs it with the clock
  // unmoved.
  RunDueTimers();
  EXPECT_EQ(runs, 2) << "the tick made meanwhile waited for the next peek";
}

TEST_F(TimersTest, KillAllStopsEveryTimerAndItsWaitingTick) {
  timeSetEvent(10, 1, [](u32) { KillAllTimers(); gTicked.push_back(0); }, TIME_PERIODIC);
  timeSetEvent(10, 1, RecordTick, TIME_PERIODIC);
  At(5010);
  EXPECT_EQ(gTicked, (std::vector<u32>{0}));
  At(6000);
  EXPECT_EQ(gTicked, (std::vector<u32>{0}));
}

TEST_F(TimersTest, NoTickRunsOnceTheProgramStopsRunning) {
  timeSetEvent(10, 1, [](u32) { gProgramRunning = 0; gTicked.push_back(0); }, TIME_ONESHOT);
  timeSetEvent(10, 1, RecordTick, TIME_PERIODIC);
  At(5010);
  EXPECT_EQ(gTicked, (std::vector<u32>{0})) << "the tick made beside the stopping one does not run";
  At(6000);
  // Put back only after At(6000), so the periodic timer is also seen to stay silent while the flag
  // is 0.
  gProgramRunning = 1;
  EXPECT_EQ(gTicked, (std::vector<u32>{0}));
}

TEST_F(TimersTest, NextDeadline) {
  EXPECT_EQ(MsUntilNextTimer(), ~0u);
  timeSetEvent(40, 1, RecordTick, TIME_PERIODIC);
  timeSetEvent(25, 1, RecordTick, TIME_ONESHOT);
  gNow = 5010;
  EXPECT_EQ(MsUntilNextTimer(), 15u);
  // The one-shot was due at 5025 and has not run, so the wait is 0 and not a wrapped negative.
  gNow = 5030;
  EXPECT_EQ(MsUntilNextTimer(), 0u);
}

TEST_F(TimersTest, ClockWrapDoesNotStopATimer) {
  // The due time 0xFFFFFFF0 + 0x20 wraps to 0x10. At 0xFFFFFFFF only 15 ms have passed, though the
  // clock reads higher than the due time; at 0x10 all 32 have.
  gNow = 0xFFFFFFF0u;
  timeSetEvent(0x20, 1, RecordTick, TIME_PERIODIC);
  At(0xFFFFFFFFu);
  EXPECT_TRUE(gTicked.empty());
  At(0x10u);
  EXPECT_EQ(gTicked.size(), 1u);
}

TEST_F(TimersTest, RefusedRequests) {
  EXPECT_EQ(timeSetEvent(10, 1, nullptr, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(0, 1, RecordTick, TIME_PERIODIC), 0u);
  TIMECAPS caps{};
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
  EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR);
}

}  // namespace
