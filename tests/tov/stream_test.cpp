// The music stream, its refill and the fades, with the clock and the refill ticks run by hand.
#include "tov_fixture.h"

namespace {

using tovfix::TovTest;

class StreamTest : public TovTest {
 protected:
  void SetUp() override {
    TovTest::SetUp();
    ASSERT_EQ(Start(), 1u);
  }
  // Runs the service as the idle passes would, stepping the clock; returns the milliseconds
  // until the fade ended.
  u32 RunFade(u32 limitMs) {
    const u32 start = tovfix::gNow;
    while (TovIsMusicFadingYN() != 0 && tovfix::gNow - start < limitMs) {
      TovService();
      tovfix::gNow += 1;
    }
    return tovfix::gNow - start;
  }
  static u32 StreamStatus() { return AIL_sample_status(TovStreamSampleForTest()); }
};

TEST_F(StreamTest, PlaysBufferByBufferAndEndsOnceDrained) {
  // 8,000-byte buffers hold 2,000 frames: the file fills two and a half.
  Stream("1.mus", 5000, 3000);
  ASSERT_EQ(TovPlayStream("1.mus", 100, -1), 1u);
  EXPECT_EQ(TovIsStreamPlayingYN(), 1u) << "priming counts as playing";
  EXPECT_EQ(StreamStatus(), SMP_DONE) << "nothing reached the layer yet";
  TovRefillStream();
  EXPECT_EQ(StreamStatus(), SMP_PLAYING) << "the first slot starts it";
  TovRefillStream();
  TovRefillStream();  // both slots full: nothing offered
  EXPECT_NEAR(Render(1)[0], 3000 * 100 / 127, 2);
  Render(1999);
  TovRefillStream();  // the first slot drained: the last 1,000 frames
  Render(3000);
  EXPECT_EQ(StreamStatus(), SMP_PLAYING) << "an underrun plays silence and stays playing";
  EXPECT_EQ(Render(1)[0], 0);
  TovRefillStream();  // end of file: a 0-byte load
  Render(1);
  EXPECT_EQ(StreamStatus(), SMP_DONE);
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
  EXPECT_EQ(TovIsStreamOpenYN(), 1u) << "a finished stream keeps its file until stopped";
  EXPECT_EQ(TovStopStream(), 0u) << "it was not playing";
  EXPECT_EQ(TovIsStreamOpenYN(), 0u);
}

TEST_F(StreamTest, AMissingFileStartsNothingAndSetsNoError) {
  EXPECT_EQ(TovPlayStream("none.mus", -1, -1), 0u);
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
  EXPECT_EQ(TovGetErrorRecord()->number, 0);
}

TEST_F(StreamTest, StopEndsAPlayingStream) {
  Stream("2.mus", 4000, 1000);
  ASSERT_EQ(TovPlayStream("2.mus", -1, -1), 1u);
  TovRefillStream();
  EXPECT_EQ(TovStopStream(), 1u);
  EXPECT_EQ(StreamStatus(), SMP_DONE);
  EXPECT_EQ(Render(1)[0], 0);
  EXPECT_EQ(TovStopStream(), 0u);
}

// The refill runs from a 54 ms timer made when the message queue is peeked.
TEST_F(StreamTest, TheRefillTimerFillsTheStream) {
  Stream("3.mus", 4000, 1000);
  ASSERT_EQ(TovPlayStream("3.mus", -1, -1), 1u);
  RunDueTimers();
  EXPECT_EQ(StreamStatus(), SMP_DONE);
  tovfix::gNow += kTovRefillPeriodMs;
  RunDueTimers();
  EXPECT_EQ(StreamStatus(), SMP_PLAYING);
}

TEST_F(StreamTest, MusicVolumeIsClampedAndStored) {
  EXPECT_EQ(TovSetMusicVolume(200, kTovStream), 127);
  EXPECT_EQ(gSndMusicVolume, 127);
  EXPECT_EQ(TovSetMusicVolume(-5, kTovStream), 0);
  EXPECT_EQ(TovSetMusicVolume(60, 5), 0) << "no such type: the stored volume";
}

struct FadeCase {
  const char* name;
  u32 seconds;
  i32 volume;
  u32 lowMs, highMs;
};

TEST_F(StreamTest, AFadeOutStepsOncePerIntervalAndRestoresTheVolume) {
  const FadeCase cases[] = {
      {"5 s from 127", 5, 127, 4900, 5100},
      {"5 s from 60", 5, 60, 2250, 2400},
      {"0 s lasts about 1 s", 0, 127, 850, 1050},
  };
  for (const FadeCase& c : cases) {
    Stream("4.mus", 400000, 1000);
    ASSERT_EQ(TovPlayStream("4.mus", -1, -1), 1u);
    TovSetMusicVolume(c.volume, kTovStream);
    ASSERT_EQ(TovFadeOutMusic(c.seconds, kTovStream), 1u);
    EXPECT_EQ(TovIsMusicFadingYN(), 1u);
    const u32 took = RunFade(20000);
    EXPECT_GE(took, c.lowMs) << c.name;
    EXPECT_LE(took, c.highMs) << c.name;
    EXPECT_EQ(TovIsStreamOpenYN(), 0u) << c.name << ": the fade stopped the stream";
    EXPECT_EQ(gSndMusicVolume, c.volume) << c.name << ": restored";
  }
}

TEST_F(StreamTest, ACrossFadeStopsTheOldTrackThenRaisesTheNewOne) {
  Stream("4.mus", 400000, 1000);
  Stream("7.mus", 400000, 2000);
  ASSERT_EQ(TovPlayStream("4.mus", -1, -1), 1u);
  TovRefillStream();
  ASSERT_EQ(TovCrossFadeMusic(7, 5, kTovStream), 1u);
  EXPECT_EQ(TovFadeOutMusic(5, kTovStream), 0u) << "one runs and one waits: a third is refused";
  // Halfway through the fade out the old track is quieter.
  for (u32 ms = 0; ms < 2500; ++ms, ++tovfix::gNow) TovService();
  EXPECT_LT(gSndMusicVolume, 80);
  EXPECT_GT(gSndMusicVolume, 50);
  for (u32 ms = 0; ms < 2600; ++ms, ++tovfix::gNow) TovService();
  // The fade in has begun with track 7 at volume 0.
  EXPECT_EQ(TovIsMusicFadingYN(), 1u);
  EXPECT_EQ(TovIsStreamOpenYN(), 1u);
  EXPECT_LT(gSndMusicVolume, 20);
  TovRefillStream();
  EXPECT_LT(Render(1)[0], 2000 * 20 / 127);
  const u32 rest = RunFade(20000);
  EXPECT_GT(rest, 4500u);
  EXPECT_LT(rest, 5200u);
  EXPECT_EQ(gSndMusicVolume, 127);
  EXPECT_NEAR(Render(1)[0], 2000 * 100 / 127, 2) << "the new track at full volume";
}

// The clock wraps after 49 days; a fade that straddles the wrap still takes its time.
TEST_F(StreamTest, AFadeAcrossTheClockWrap) {
  Stream("4.mus", 400000, 1000);
  ASSERT_EQ(TovPlayStream("4.mus", -1, -1), 1u);
  tovfix::gNow = 0xFFFFFFFFu - 1000;
  ASSERT_EQ(TovFadeOutMusic(2, kTovStream), 1u);
  const u32 took = RunFade(10000);
  EXPECT_GE(took, 1850u) << "127 steps of 15 ms";
  EXPECT_LE(took, 2100u);
}

}  // namespace
