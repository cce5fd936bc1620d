// The audio layer's mixer on the capture back end: voices, rates, pans, loops and the stream's
// two slots, rendered frame by frame.
#include "platform/ail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each test gets a freshly started audio layer with one open driver and one voice, and nothing
// sounds until the test calls Render.
class AilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AilUseCaptureBackEnd(AilCaptureOptionsRec{});
    AIL_startup();
    // Two channels at 22050 Hz and 16 bits: a frame is 4 bytes, so a second is 22050 * 4 = 88200
    // bytes.
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    ASSERT_EQ(AIL_waveOutOpen(&driver_, nullptr, -1, &f), 0);
    sample_ = AIL_allocate_sample_handle(driver_);
    ASSERT_NE(sample_, nullptr);
  }
  // The back end choice outlives a shutdown, so the device back end is put back for whatever runs
  // next in the process.
  void TearDown() override {
    AIL_shutdown();
    AilUseDeviceBackEnd();
  }
  // Output is interleaved stereo: frame f has its left value at 2 * f and its right one at 2 * f +
  // 1. Each call goes on where the last one stopped, so a test can render a voice piece by piece.
  std::vector<i16> Render(u32 frames) {
    std::vector<i16> out(frames * 2);
    EXPECT_TRUE(AilRenderFrames(out.data(), frames));
    return out;
  }
  // A mono 16-bit voice over the bytes, full volume, centre.
  void Start(const void* data, u32 bytes, i32 rate = 22050, i32 loops = 1) {
    // The init comes first because it resets the voice, which the loop tests use again and again;
    // the settings after it would otherwise be lost. The length is in bytes, so three mono 16-bit
    // frames are 6.
    AIL_init_sample(sample_);
    AIL_set_sample_type(sample_, DIG_F_MONO_16, DIG_PCM_SIGN);
    AIL_set_sample_address(sample_, data, bytes);
    AIL_set_sample_playback_rate(sample_, rate);
    AIL_set_sample_volume(sample_, kAilMaxVolume);
    AIL_set_sample_loop_count(sample_, loops);
    AIL_start_sample(sample_);
  }
  HDIGDRIVER driver_ = nullptr;
  HSAMPLE sample_ = nullptr;
};

TEST_F(AilTest, AVoicePlaysItsFramesAndReportsDone) {
  const std::vector<i16> pcm = {1000, 2000, 3000};
  EXPECT_EQ(AIL_sample_status(sample_), SMP_DONE) << "never started counts as done";
  Start(pcm.data(), 6);
  EXPECT_EQ(AIL_sample_status(sample_), SMP_PLAYING);
  const std::vector<i16> out = Render(4);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], 1000) << "mono on both sides at the centre";
  EXPECT_EQ(out[4], 3000);
  EXPECT_EQ(out[6], 0);
  EXPECT_EQ(AIL_sample_status(sample_), SMP_DONE);
}

TEST_F(AilTest, LoopCounts) {
  const std::vector<i16> pcm(10, 500);
  const struct {
    // A count of 0 loops without end, so all 200 rendered frames sound; 3 passes over 10 frames
    // give 30 and then silence.
    i32 loops;
    u32 framesSounding;
  } cases[] = {{1, 10}, {3, 30}, {0, 200}};
  for (const auto& c : cases) {
    Start(pcm.data(), 20, 22050, c.loops);
    const std::vector<i16> out = Render(200);
    u32 sounding = 0;
    for (u32 f = 0; f < 200; ++f) sounding += out[2 * f] != 0 ? 1 : 0;
    EXPECT_EQ(sounding, c.framesSounding) << c.loops;
    EXPECT_EQ(AIL_sample_status(sample_), c.loops == 0 ? SMP_PLAYING : SMP_DONE) << c.loops;
    // The endless voice never finishes by itself and has to be stopped here.
    AIL_end_sample(sample_);
  }
}

TEST_F(AilTest, RatesAreResampledAndHeldInRange) {
  const std::vector<i16> pcm = {0, 1000, 2000, 3000};
  Start(pcm.data(), 8, 11025);
  const std::vector<i16> half = Render(8);
  // 11025 is half the output rate, so each output frame moves half a source frame: frame 1 sits at
  // 0.5, between 0 and 1000, and frame 2 sits on 1000.
  EXPECT_EQ(half[2], 500) << "halfway between two frames";
  EXPECT_EQ(half[4], 1000);
  EXPECT_EQ(AIL_sample_status(sample_), SMP_DONE) << "four frames at half rate: eight out";
  AIL_set_sample_playback_rate(sample_, 0);
  EXPECT_EQ(AIL_sample_playback_rate(sample_), static_cast<i32>(kAilMinRate));
  AIL_set_sample_playback_rate(sample_, 10000000);
  EXPECT_EQ(AIL_sample_playback_rate(sample_), static_cast<i32>(kAilMaxRate));
}

TEST_F(AilTest, PanAndVolume) {
  // 12700 is 127 * 100, so a volume v at the centre gives 100 * v: 64 becomes 6400. Volumes
  // outside 0 to 127 are held at the nearer end.
  const std::vector<i16> pcm(100, 12700);
  const struct {
    i32 volume, pan;
    i16 left, right;
  } cases[] = {{127, 64, 12700, 12700}, {127, 0, 12700, 0},    {127, 127, 0, 12700},
               {200, 64, 12700, 12700}, {-5, 64, 0, 0},         {64, 64, 6400, 6400},
               {127, 96, 6350, 12700},  {127, 32, 12700, 6350}};
  for (const auto& c : cases) {
    Start(pcm.data(), 200);
    AIL_set_sample_volume(sample_, c.volume);
    AIL_set_sample_pan(sample_, c.pan);
    const std::vector<i16> out = Render(1);
    // The tolerance leaves room for how the pan is scaled: 96 is not exactly halfway from 64 to
    // 127, so the left side need not be exactly 6350.
    EXPECT_NEAR(out[0], c.left, 200) << c.volume << "/" << c.pan;
    EXPECT_NEAR(out[1], c.right, 200) << c.volume << "/" << c.pan;
    AIL_end_sample(sample_);
  }
}

// Arena blocks start at any byte, so a voice's 16-bit values may sit at odd addresses.
TEST_F(AilTest, BytesAtAnOddAddressAndEightBitAndStereoTypes) {
  std::vector<u8> bytes(9, 0);
  const i16 v = 4321;
  std::memcpy(bytes.data() + 1, &v, 2);
  Start(bytes.data() + 1, 2);
  EXPECT_EQ(Render(1)[0], 4321);
  // Unsigned 8-bit data has its silence at 128, so 192 is 64 above it, and widening to 16 bits
  // multiplies by 256.
  const u8 unsignedBytes[] = {128 + 64};
  AIL_init_sample(sample_);
  AIL_set_sample_type(sample_, DIG_F_MONO_8, 0);
  AIL_set_sample_address(sample_, unsignedBytes, 1);
  AIL_set_sample_volume(sample_, kAilMaxVolume);
  AIL_start_sample(sample_);
  EXPECT_EQ(Render(1)[0], 64 * 256);
  // One stereo frame of 4 bytes. The opposite signs show that the sides are neither swapped nor
  // mixed.
  const i16 stereo[] = {100, -200};
  AIL_init_sample(sample_);
  AIL_set_sample_type(sample_, DIG_F_STEREO_16, DIG_PCM_SIGN);
  AIL_set_sample_address(sample_, stereo, 4);
  AIL_set_sample_volume(sample_, kAilMaxVolume);
  AIL_start_sample(sample_);
  const std::vector<i16> out = Render(1);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[1], -200);
}

TEST_F(AilTest, VoicesAddUpAndClip) {
  HSAMPLE second = AIL_allocate_sample_handle(driver_);
  const std::vector<i16> loud(10, 30000);
  Start(loud.data(), 20);
  AIL_init_sample(second);
  AIL_set_sample_type(second, DIG_F_MONO_16, DIG_PCM_SIGN);
  AIL_set_sample_address(second, loud.data(), 20);
  // The second voice keeps the volume that the init gave it. It has to add at least 2767 to the
  // first one's 30000 for the sum to reach the limit; a wrapped sum would come out negative.
  AIL_start_sample(second);
  EXPECT_EQ(Render(1)[0], 32767);
}

TEST_F(AilTest, TheStreamPlaysItsSlotsInTurnAndOffersOnlyFreeOnes) {
  AIL_init_sample(sample_);
  AIL_set_sample_type(sample_, DIG_F_STEREO_16, DIG_PCM_SIGN);
  AIL_set_sample_volume(sample_, kAilMaxVolume);
  const std::vector<i16> a(8, 1000), b(8, 2000), c(8, 3000);  // four frames each
  EXPECT_EQ(AIL_sample_buffer_ready(sample_), 0);
  AIL_load_sample_buffer(sample_, 0, a.data(), 16);
  // Loading a slot starts the voice; the stream needs no AIL_start_sample.
  EXPECT_EQ(AIL_sample_status(sample_), SMP_PLAYING);
  EXPECT_EQ(AIL_sample_buffer_ready(sample_), 1) << "slot 0 is being read";
  AIL_load_sample_buffer(sample_, 1, b.data(), 16);
  EXPECT_EQ(AIL_sample_buffer_ready(sample_), -1);
  AIL_load_sample_buffer(sample_, 0, c.data(), 16);  // refused: still queued
  // Exactly the four frames of slot 0. Had the refused load replaced them, 3000 would be heard
  // here instead of 1000.
  std::vector<i16> out = Render(4);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[6], 1000);
  EXPECT_EQ(AIL_sample_buffer_ready(sample_), 0) << "slot 0 drained";
  // 14 bytes hold three whole 4-byte frames and 2 bytes over.
  AIL_load_sample_buffer(sample_, 0, c.data(), 14);  // a split frame is dropped
  // Four frames of b, three of c and one of silence: c begins at index 8 and the silent frame at
  // index 14.
  out = Render(8);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[8], 3000);
  EXPECT_EQ(out[14], 0) << "only three whole frames of c";
  EXPECT_EQ(AIL_sample_status(sample_), SMP_PLAYING) << "an underrun keeps playing";
  // Slot 0 was the last one played, so slot 1 is next in turn. The empty load behind it marks the
  // end and occupies slot 0, which is why no slot is on offer below.
  AIL_load_sample_buffer(sample_, 1, a.data(), 16);
  AIL_load_sample_buffer(sample_, 0, nullptr, 0);  // the end
  EXPECT_EQ(AIL_sample_status(sample_), SMP_PLAYING) << "until drained";
  EXPECT_EQ(AIL_sample_buffer_ready(sample_), -1);
  // Four frames of a, then one past the end marker, which finishes the voice.
  out = Render(5);
  EXPECT_EQ(out[6], 1000);
  EXPECT_EQ(out[8], 0);
  EXPECT_EQ(AIL_sample_status(sample_), SMP_DONE);
}

TEST_F(AilTest, RefusedFormatsAndAHandleLimit) {
  // The fixture has already started the layer, so it is shut down before the options change and
  // started again. TearDown then ends this second run.
  AIL_shutdown();
  AilCaptureOptionsRec options;
  options.maxHandles = 2;
  options.refused[options.refusedCount++] = AilFormatRec{22050, 16, 2};
  AilUseCaptureBackEnd(options);
  AIL_startup();
  HDIGDRIVER d = nullptr;
  PCMWAVEFORMAT wanted{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
  EXPECT_NE(AIL_waveOutOpen(&d, nullptr, -1, &wanted), 0);
  EXPECT_EQ(d, nullptr);
  PCMWAVEFORMAT odd{WAVE_FORMAT_PCM, 3, 22050, 0, 6, 16};
  EXPECT_NE(AIL_waveOutOpen(&d, nullptr, -1, &odd), 0) << "three channels";
  PCMWAVEFORMAT eight{WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8};
  // The earlier failures leave the driver usable: a format that is not on the refused list still
  // opens.
  ASSERT_EQ(AIL_waveOutOpen(&d, nullptr, -1, &eight), 0);
  EXPECT_EQ(AilOpenedFormat().bits, 8u);
  EXPECT_NE(AIL_allocate_sample_handle(d), nullptr);
  EXPECT_NE(AIL_allocate_sample_handle(d), nullptr);
  // The third handle goes over maxHandles, which is 2 here.
  EXPECT_EQ(AIL_allocate_sample_handle(d), nullptr);
}

TEST_F(AilTest, NoMidiDriverOpens) {
  HMDIDRIVER midi = nullptr;
  EXPECT_NE(AIL_midiOutOpen(&midi, nullptr, -1), 0);
  EXPECT_EQ(midi, nullptr);
  // The failed open leaves the handle null, and the sequence calls have to accept that null: no
  // handle, and a count of 0.
  EXPECT_EQ(AIL_allocate_sequence_handle(midi), nullptr);
  EXPECT_EQ(AIL_active_sequence_count(midi), 0);
}

}  // namespace
