/*
 * Runs StopMusicAndAmbience with a clock that moves only when read and a hook that catches the
 * sound effect, then checks the command, the effect's arguments and the length of the wait.
 */
#include "sound/music.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/soundfx.h"
#include "platform/timers.h"

namespace {

u32 gClock = 0;
std::vector<i32> gAsked;

// Every reading of the clock moves it on by 8 ms.
u32 SteppingClock() { return gClock += 8; }

TEST(StopMusicAndAmbience, StopsTheMusicPlaysTheClosingEffectAndWaits128Ms) {
  gClock = 1000;
  SetTimerClock(SteppingClock);
  gSoundEffectTestHook = [](i32 id, i32 volume, i32 pan) {
    gAsked = {id, volume, pan};
    EXPECT_EQ(gMusicCommand, kMusicStopAtOnce) << "the stop is ordered before the effect";
  };
  gMusicCommand = kMusicPlay;
  StopMusicAndAmbience();
  gSoundEffectTestHook = nullptr;
  SetTimerClock(nullptr);
  EXPECT_EQ(gMusicCommand, kMusicStopAfterFade) << "the director's step took the stop";
  EXPECT_EQ(gAsked, (std::vector<i32>{3002, 127, -1}));
  EXPECT_GE(gClock - 1000, 128u);
  // Sixteen milliseconds are two clock readings, the slack for reads around the wait.
  EXPECT_LE(gClock - 1000, 128u + 16u) << "no longer than the wait";
  gMusicCommand = kMusicStopAfterFade;
}

}  // namespace
