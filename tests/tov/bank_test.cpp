// Banks, samples, the arena and the channels.
#include <cstring>

#include "tov_fixture.h"

namespace {

using tovfix::TovTest;

class BankTest : public TovTest {
 protected:
  void SetUp() override {
    TovTest::SetUp();
    // Each file is 22050 * 2 + 24 = 44,124 bytes, so the seven in bank 1 take 308,868 bytes of the
    // arena; the purge tests rely on that amount.
    for (u32 id : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) Flat(id, 22050, 1000);
    // The value 0xFFFFFFFF ends the list of samples in a bank file.
    Bank(1, {1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFF});
  }
  // The bank has to be loaded after the start, because TovLoadBank answers 0 before it.
  u32 StartWithBank() {
    const u32 all = Start();
    EXPECT_EQ(TovLoadBank(1), 1u);
    return all;
  }
  // Asks the mixer layer for the channel itself, so a test can see its state even when the handle
  // is no longer valid.
  static u32 ChannelStatus(u32 i) { return AIL_sample_status(TovChannelSampleForTest(i)); }
  static i32 ChannelRate(u32 i) { return AIL_sample_playback_rate(TovChannelSampleForTest(i)); }
};

// A refused play answers 0 yet still uses up a handle number: six plays take 5 to 10, the refusal
// takes 11, and the play after a channel is freed gets 12.
TEST_F(BankTest, SixChannelsPlayAndTheSeventhIsRefused) {
  StartWithBank();
  u32 handles[7];
  for (u32 i = 0; i < 6; ++i) {
    handles[i] = TovPlaySample(i + 1, -1, -1);
    EXPECT_EQ(handles[i], 5 + i) << "handles count from 5";
  }
  EXPECT_EQ(TovPlaySample(7, -1, -1), 0u);
  EXPECT_EQ(TovIsSamplePlayingYN(handles[2]), 1u);
  // The low numbers address channels instead of single plays, which is why handles start above
  // them.
  EXPECT_EQ(TovIsSamplePlayingYN(kTovFirstChannel), 1u);
  EXPECT_EQ(TovStopSample(handles[2]), 1u);
  EXPECT_EQ(TovStopSample(handles[2]), 0u) << "a finished handle";
  handles[6] = TovPlaySample(7, -1, -1);
  EXPECT_EQ(handles[6], 12u) << "the refused play used up 11";
  EXPECT_EQ(TovStopSample(kTovEveryChannel), 1u);
  EXPECT_EQ(TovStopSample(kTovEveryChannel), 1u) << "nothing playing: still 1";
  EXPECT_EQ(TovIsSamplePlayingYN(handles[0]), 0u);
}

TEST_F(BankTest, ABankWithoutAnEndLoadsEveryEntry) {
  Flat(8, 10);
  // Without the end mark, the number of entries has to come from the length of the file.
  Bank(2, {1, 8});
  StartWithBank();
  ASSERT_EQ(TovLoadBank(2), 1u);
  EXPECT_TRUE(TovIsSampleInBankYN(1));
  EXPECT_TRUE(TovIsSampleInBankYN(8));
  EXPECT_EQ(TovGetCurrentBank(), 2);
}

TEST_F(BankTest, AMissingBankLeavesNoBankAtAll) {
  StartWithBank();
  EXPECT_EQ(TovLoadBank(9), 0u);
  // A failed load does not keep the old bank: the current number becomes -1 and even its samples
  // are refused.
  EXPECT_EQ(TovGetCurrentBank(), -1);
  EXPECT_EQ(TovPlaySample(1, -1, -1), 0u) << "bank 1 went with the failed load";
}

// What a file holds behind the list's end is no size or offset: those entries must not match.
TEST_F(BankTest, EntriesBehindTheEndDoNotMatch) {
  Bank(3, {1, 0xFFFFFFFF, 6}, 0x11);
  StartWithBank();
  ASSERT_EQ(TovLoadBank(3), 1u);
  EXPECT_TRUE(TovIsSampleInBankYN(1));
  EXPECT_FALSE(TovIsSampleInBankYN(6));
  // Sample 6 has its own file from SetUp, so the play finds no bank entry, reads that file and
  // adds an entry for it.
  const u32 handle = TovPlaySample(6, -1, -1);
  EXPECT_NE(handle, 0u) << "loaded on demand instead";
  EXPECT_TRUE(TovIsSampleInBankYN(6));
}

TEST_F(BankTest, OnDemandSamplesFillFreeEntriesThenErrorThirtyThree) {
  Flat(20, 10);
  Flat(21, 10);
  Bank(4, {1});
  // The number of spare entries can be set only before the start, so configuration and TovInit are
  // called separately here instead of through Start.
  Configure();
  TovSetSpareEntries(1);
  ASSERT_EQ(TovInit(), 1u);
  ASSERT_EQ(TovLoadBank(4), 1u);
  EXPECT_NE(TovPlaySample(20, -1, -1), 0u);
  EXPECT_EQ(TovPlaySample(21, -1, -1), 0u) << "the one spare entry is taken";
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrBankFull);
}

TEST_F(BankTest, ASampleLargerThanTheArenaCanHoldIsRefusedWithNothingPurged) {
  Flat(30, 200000);  // 400,024 bytes
  Flat(31, 350000);  // 700,024 bytes: more than the free space and 30 together
  StartWithBank();   // bank 1 holds about 309 kB
  const u32 first = TovPlaySample(30, -1, -1);
  ASSERT_NE(first, 0u);
  // Dropping sample 30 would still not make enough room, so the request is refused before anything
  // is purged and 30 plays on.
  EXPECT_EQ(TovPlaySample(31, -1, -1), 0u);
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrCannotFit);
  EXPECT_TRUE(TovIsSampleInBankYN(30)) << "nothing purged";
  EXPECT_EQ(TovIsSamplePlayingYN(first), 1u);
}

// A purge hands a block to another sample: whatever plays from it stops first.
TEST_F(BankTest, APurgeEndsTheVoiceReadingThePurgedBlock) {
  // Samples 30 and 31 take 200,024 bytes each and fit beside the bank's 308,868, 708,916 in all.
  // Sample 32 needs 300,024 more, which fits only after one of them has gone.
  Flat(30, 100000, 7000);
  Flat(31, 100000, 9000);
  Flat(32, 150000, 11000);
  StartWithBank();
  const u32 a = TovPlaySample(30, -1, -1);
  ASSERT_NE(a, 0u);
  ASSERT_NE(TovPlaySample(31, -1, -1), 0u) << "room for a second one";
  const u32 c = TovPlaySample(32, -1, -1);
  ASSERT_NE(c, 0u) << "the purge made room";
  EXPECT_FALSE(TovIsSampleInBankYN(31)) << "dropped from the top down";
  EXPECT_TRUE(TovIsSampleInBankYN(30));
  // Only the first and the newest voice sound; the purged one was ended before its bytes went.
  const std::vector<i16> mix = Render(4);
  // The two voices left add up to 18000 * 100 / 127, about 14173; if the purged voice were still
  // mixed, its 9000 would raise that to about 21260. The tolerance covers rounding in each voice.
  EXPECT_NEAR(mix[0], (7000 + 11000) * 100 / 127, 3);
}

TEST_F(BankTest, ABankLoadEndsEveryVoiceBeforeTheArenaIsWiped) {
  StartWithBank();
  const u32 handle = TovPlaySample(1, -1, -1);
  ASSERT_NE(handle, 0u);
  ASSERT_NEAR(Render(2)[0], 1000 * 100 / 127, 1);
  // Loading the same bank again also refills the arena, so the voice reading from it has to be
  // ended first.
  ASSERT_EQ(TovLoadBank(1), 1u);
  EXPECT_EQ(ChannelStatus(0), SMP_DONE);
  EXPECT_EQ(Render(2)[0], 0);
}

TEST_F(BankTest, RatesComeFromTheHeaderClampedAndTheRandomRangeNeverWraps) {
  struct Case {
    const char* name;
    u32 rate, upper, lower;
    i32 low, high;
  };
  // A rate of 0xFFFFFFFF asks for a random rate from the lower bound up to, but not including, the
  // upper one: 20000 to 23999 for 24000 and 20000. An upper bound at or below the lower gives the
  // lower, and a fixed rate is held between 1000 and 96000.
  const Case cases[] = {
      {"plain", 11025, 0, 0, 11025, 11025},
      {"zero", 0, 0, 0, 1000, 1000},
      {"too fast", 500000, 0, 0, 96000, 96000},
      {"random equal bounds", 0xFFFFFFFF, 22050, 22050, 22050, 22050},
      {"random range", 0xFFFFFFFF, 24000, 20000, 20000, 23999},
      {"upper below lower", 0xFFFFFFFF, 1000, 30000, 30000, 30000},
  };
  StartWithBank();
  u32 id = 40;
  for (const Case& c : cases) {
    Sample(id, tovfix::SampleBytes(std::vector<i16>(100, 1), c.rate, 1, 0, c.upper, c.lower));
    // Freeing the channels puts the next play on channel 0, the one the checks read. Each case has
    // its own id because a sample loaded on demand stays in the bank.
    TovStopSample(kTovEveryChannel);
    ASSERT_NE(TovPlaySample(id, -1, -1), 0u) << c.name;
    EXPECT_GE(ChannelRate(0), c.low) << c.name;
    EXPECT_LE(ChannelRate(0), c.high) << c.name;
    ++id;
  }
}

TEST_F(BankTest, VolumesTakeTheMasterAndTheOffsetAndStayInRange) {
  struct Case {
    i32 master, volume, offset, level;
  };
  // Level: the mixed value of a full-scale 1000 sample at that volume, 1000 * v / 127.
  const Case cases[] = {
      {100, -1, 0, 1000 * 100 / 127}, {100, 50, 0, 1000 * 50 / 127}, {40, 50, 5, 0},
      {100, 50, 2000000000, 1000},    {100, 100, -2000000000, 0},     {100, 300, 0, 1000 * 100 / 127},
  };
  StartWithBank();
  u32 id = 60;
  for (const Case& c : cases) {
    TovSetDigitalMasterVolume(c.master);
    Sample(id, tovfix::SampleBytes(std::vector<i16>(100, 1000), 22050, 1, c.offset));
    TovStopSample(kTovEveryChannel);
    ASSERT_NE(TovPlaySample(id, c.volume, -1), 0u);
    EXPECT_NEAR(Render(1)[0], c.level, 2) << c.master << " " << c.volume << " " << c.offset;
    ++id;
  }
}

TEST_F(BankTest, ShortAndOddSampleFiles) {
  StartWithBank();
  // Twenty bytes are less than the 24-byte header, so the file is refused before any sound data is
  // looked at.
  Write("bnk/70.tov", std::vector<u8>(20, 0));
  EXPECT_EQ(TovPlaySample(70, -1, -1), 0u) << "no room for the header";
  EXPECT_EQ(TovGetErrorRecord()->number, kTovErrCannotRead);
  std::vector<u8> odd = tovfix::SampleBytes({1000, 2000});
  odd.push_back(0x7F);  // a stray last byte
  Write("bnk/71.tov", odd);
  ASSERT_NE(TovPlaySample(71, 127, -1), 0u);
  // The mix is stereo, two values per frame: index 2 is the second frame and index 4 the third,
  // which must be silent.
  const std::vector<i16> mix = Render(4);
  EXPECT_NE(mix[2], 0) << "the second frame plays";
  EXPECT_EQ(mix[4], 0) << "the stray byte is no frame";
  EXPECT_EQ(ChannelStatus(0), SMP_DONE);
}

TEST_F(BankTest, HandlesSkipTheReservedNumbersWhenTheCounterWraps) {
  StartWithBank();
  // The next handle is 0xFFFFFFFF; after it the counter would pass 0, the answer for a refused
  // play, and the low numbers with special meanings, so it goes on at 5.
  TovSetHandleCounterForTest(0xFFFFFFFE);
  EXPECT_EQ(TovPlaySample(1, -1, -1), 0xFFFFFFFFu);
  EXPECT_EQ(TovPlaySample(2, -1, -1), 5u);
}

TEST_F(BankTest, ShutDownForgetsTheBank) {
  StartWithBank();
  ASSERT_EQ(TovShutdown(), 1u);
  EXPECT_EQ(TovGetCurrentBank(), -1);
  EXPECT_FALSE(TovIsSampleInBankYN(1));
  ASSERT_EQ(TovInit(), 1u);
  EXPECT_EQ(TovPlaySample(1, -1, -1), 0u) << "no bank after a restart until one is loaded";
}

TEST_F(BankTest, VolumeAndPanOfAPlayingSample) {
  StartWithBank();
  const u32 handle = TovPlaySample(1, 100, -1);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(TovSetSampleVolumePan(handle, 100, 0), 1u);
  const std::vector<i16> left = Render(1);
  EXPECT_GT(left[0], 0);
  EXPECT_EQ(left[1], 0) << "pan 0 is all left";
  // A volume of -1 leaves the volume as it was, so only the pan moves from one end of 0 to 127 to
  // the other.
  EXPECT_EQ(TovSetSampleVolumePan(handle, -1, 127), 1u);
  const std::vector<i16> right = Render(1);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[1], left[0]) << "the volume stayed";
  TovStopSample(handle);
  EXPECT_EQ(TovSetSampleVolumePan(handle, 50, 64), 0u) << "finished";
}

TEST_F(BankTest, PitchMovesTheRateFromTheStartRate) {
  StartWithBank();
  const u32 handle = TovPlaySample(1, -1, -1);
  EXPECT_EQ(TovSetSamplePitch(handle, 50), 1u);
  // One percent is the start rate divided by 100 in whole numbers, 220, so 50 gives 33050. At -200
  // the sum would be 22050 - 44000, below zero, and the layer raises it to 1000.
  EXPECT_EQ(ChannelRate(0), 22050 + 50 * 220);
  EXPECT_EQ(TovSetSamplePitch(handle, -900), 1u) << "held to -200 %";
  EXPECT_EQ(ChannelRate(0), 1000) << "and the layer's lowest rate";
}

}  // namespace
