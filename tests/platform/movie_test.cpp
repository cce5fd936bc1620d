// The movie layer on clips written in memory: frames and palettes as they were drawn, the clock,
// the end of a stream that stops early, refused inputs, and the sound voice.
#include "platform/movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "movie_clips.h"
#include "platform/ail.h"
#include "platform/timers.h"

namespace {

constexpr u32 kTargetWidth = 640;
constexpr u32 kTargetHeight = 480;
// Fills a target before decoding, so bytes written outside the clip's rectangle can be noticed.
constexpr u8 kUntouched = 0xEE;

// Moves only when a test sets it, which makes frame times exact.
u32 gNow = 0;
u32 FixedClock() { return gNow; }

// Builds a clip whose frames differ from each other and can be compared byte for byte after
// decoding. The optional sound is one constant level, long enough to cover all frames.
datakit::ClipRec SmallClip(i32 width, i32 height, u32 frames, bool sound) {
  datakit::ClipRec clip;
  clip.width = width;
  clip.height = height;
  for (u32 i = 0; i < frames; ++i) {
    std::vector<u8> pixels(static_cast<std::size_t>(width) * height);
    // Busy enough that every frame takes room in the file.
    u32 seed = 12345 + i;
    for (u8& p : pixels) {
      // A simple generator that relies on unsigned wrap-around. The top eight bits are used
      // because the low bits of such a sequence repeat quickly.
      seed = seed * 1103515245 + 12345;
      p = static_cast<u8>(seed >> 24);
    }
    clip.frames.push_back(pixels);
    datakit::Palette palette{};
    // Blue is 0 on frame 0, 40 on frame 1 and 80 from frame 2 on, so the palette changes twice and
    // then stays the same.
    for (u32 c = 0; c < 256; ++c) palette[c] = datakit::Rgb{static_cast<u8>(c), static_cast<u8>(255 - c), static_cast<u8>(i < 2 ? i * 40 : 80)};
    clip.palettes.push_back(palette);
  }
  if (sound) clip.sound.assign(frames * datakit::kClipSoundRate / clip.framesPerSecond, 8000);
  return clip;
}

// Holds one open movie at a time, together with the bytes it was opened from, and closes it at the
// end if the test has not.
class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNow = 1000;
    SetTimerClock(FixedClock);
    MovieUseSoundDriver(nullptr);
  }
  void TearDown() override {
    if (movie_ != nullptr) MovieClose(movie_);
    MovieUseSoundDriver(nullptr);
    SetTimerClock(nullptr);
  }
  HMOVIE Open(const std::vector<u8>& bytes) {
    // The copy lives in the fixture, so the memory handed to the movie stays valid for as long as
    // the movie is open.
    bytes_ = bytes;
    movie_ = MovieOpenMemory(bytes_.data(), bytes_.size());
    return movie_;
  }
  // Decodes the current frame into a 640 x 480 target at (left, top).
  std::vector<u8> Decode(u32 left, u32 top) {
    std::vector<u8> target(kTargetWidth * kTargetHeight, kUntouched);
    MovieSetTarget(movie_, left, top, kTargetWidth, movie_->height, target.data(), 0);
    MovieDoFrame(movie_);
    return target;
  }
  // Compares row by row, because a target row is 640 bytes long and a clip row only as long as the
  // clip is wide. Pixels around the clip are not looked at.
  static bool SameFrame(const std::vector<u8>& target, const datakit::ClipRec& clip, u32 frame, u32 left, u32 top) {
    for (i32 y = 0; y < clip.height; ++y)
      if (std::memcmp(target.data() + (top + y) * kTargetWidth + left, clip.frames[frame].data() + y * clip.width,
                      static_cast<std::size_t>(clip.width)) != 0)
        return false;
    return true;
  }
  static bool SamePalette(const HMOVIE movie, const datakit::Palette& palette) {
    for (u32 c = 0; c < 256; ++c)
      if (movie->palette[c * 3] != palette[c].r || movie->palette[c * 3 + 1] != palette[c].g ||
          movie->palette[c * 3 + 2] != palette[c].b)
        return false;
    return true;
  }
  std::vector<u8> bytes_;
  HMOVIE movie_ = nullptr;
};

TEST_F(MovieTest, EveryFrameComesBackAsDrawnWithItsPalette) {
  const datakit::ClipRec clip = datakit::DemoClip("Test", 1, 2, 0);
  ASSERT_NE(Open(datakit::WriteClip(clip)), nullptr);
  EXPECT_EQ(movie_->width, 320u);
  EXPECT_EQ(movie_->height, 200u);
  ASSERT_EQ(movie_->frames, clip.frames.size());
  for (u32 i = 0; i < clip.frames.size(); ++i) {
    ASSERT_EQ(movie_->frameNum, i);
    // 768 bytes are 256 colours of three bytes. The first frame counts as a change because no
    // palette came before it.
    const bool changes = i == 0 || std::memcmp(clip.palettes[i].data(), clip.palettes[i - 1].data(), 768) != 0;
    EXPECT_EQ(movie_->newPalette, changes ? 1u : 0u) << "frame " << i;
    EXPECT_TRUE(SamePalette(movie_, clip.palettes[i])) << "frame " << i;
    // Centres the 320 x 200 clip in the target: (640 - 320) / 2 = 160 and (480 - 200) / 2 = 140.
    const std::vector<u8> target = Decode(160, 140);
    EXPECT_TRUE(SameFrame(target, clip, i, 160, 140)) << "frame " << i;
    EXPECT_EQ(target[0], kUntouched);
    // Row 139 is the last above the clip, and 340, which is 140 + 200, the first below it.
    EXPECT_EQ(target[139 * kTargetWidth + 200], kUntouched) << "nothing above the clip";
    EXPECT_EQ(target[340 * kTargetWidth + 200], kUntouched) << "nothing below it";
    if (i + 1 < clip.frames.size()) MovieNextFrame(movie_);
  }
}

TEST_F(MovieTest, TheSameClipIsWrittenToTheSameBytes) {
  const datakit::ClipRec clip = datakit::DemoClip("Twice", 0, 2, 3);
  // Writing a clip must depend on its contents alone, or files built from the same clip would
  // differ from run to run.
  EXPECT_EQ(datakit::WriteClip(clip), datakit::WriteClip(clip));
}

TEST_F(MovieTest, AStreamThatEndsEarlyEndsTheClipAtItsLastFrame) {
  const datakit::ClipRec clip = SmallClip(64, 40, 24, false);
  std::vector<u8> bytes = datakit::WriteClip(clip);
  // Makes sure that frames average more than 1000 bytes, so the cut below removes whole frames and
  // not just some padding.
  ASSERT_GT(bytes.size(), 24u * 1000u);
  bytes.resize(bytes.size() * 6 / 10);  // the header still promises 24 frames
  ASSERT_NE(Open(bytes), nullptr);
  EXPECT_EQ(movie_->frames, 24u);
  u32 shown = 0;
  // The frame count is read again on each pass, because it shrinks once the movie finds the stream
  // at its end. The check on shown stops the loop if that does not happen.
  while (true) {
    const std::vector<u8> target = Decode(0, 0);
    ASSERT_TRUE(SameFrame(target, clip, movie_->frameNum, 0, 0)) << movie_->frameNum;
    ++shown;
    if (movie_->frameNum + 1 >= movie_->frames) break;
    MovieNextFrame(movie_);
    ASSERT_LT(shown, 24u);
  }
  EXPECT_GT(shown, 1u);
  EXPECT_LT(shown, 24u);
  EXPECT_EQ(movie_->frames, shown) << "the count shrinks to the frames the stream had";
}

TEST_F(MovieTest, TheNextFrameIsDueAtItsTimeFromTheFirstAsk) {
  ASSERT_NE(Open(datakit::WriteClip(SmallClip(32, 20, 4, false))), nullptr);
  // The clip was opened at 1000, but its clock starts with the first MovieWait at 5000. The second
  // frame is then due 83 ms later: at 5082 one millisecond is left, at 5083 none.
  gNow = 5000;
  EXPECT_EQ(MovieWait(movie_), 0u) << "the first frame is due at once";
  MovieNextFrame(movie_);
  const struct {
    u32 at;
    u32 tooEarly;
    u32 msLeft;
  } cases[] = {{5000, 1, 83}, {5050, 1, 33}, {5082, 1, 1}, {5083, 0, 0}, {5200, 0, 0}};
  for (const auto& c : cases) {
    gNow = c.at;
    EXPECT_EQ(MovieWait(movie_), c.tooEarly) << c.at;
    EXPECT_EQ(MovieMsUntilFrame(movie_), c.msLeft) << c.at;
  }
}

TEST_F(MovieTest, InputThatIsNotAClipOfOursIsRefused) {
  // A well-formed wave file without samples. It shows that a valid RIFF header is not enough to be
  // accepted.
  std::vector<u8> wave = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                          0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
  std::vector<u8> clip = datakit::WriteClip(SmallClip(16, 16, 2, false));
  const struct {
    const char* what;
    std::vector<u8> bytes;
  } cases[] = {
      {"nothing", {}},
      {"noise", std::vector<u8>(4096, 0x5A)},
      {"a container we do not take", wave},
      {"a clip cut inside its header", std::vector<u8>(clip.begin(), clip.begin() + 64)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MovieOpenMemory(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
  }
  // A file that does not exist gives null as well, with no movie to close.
  EXPECT_EQ(MovieOpen("C:\\smack\\none.smk", kMovieOpenAllTracks, -1), nullptr);
}

TEST_F(MovieTest, AClipLargerThanTheScreenOpensButIsNeverDecoded) {
  ASSERT_NE(Open(datakit::WriteClip(SmallClip(700, 500, 2, false))), nullptr);
  EXPECT_EQ(movie_->width, 700u);
  EXPECT_EQ(movie_->height, 500u);
  // This target is large enough for the whole 700 x 500 clip, so it is the clip's size and not a
  // lack of room that must keep it untouched.
  std::vector<u8> target(800 * 600, kUntouched);
  MovieSetTarget(movie_, 0, 0, 800, 600, target.data(), 0);
  MovieDoFrame(movie_);
  EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](u8 b) { return b == kUntouched; }));
}

TEST_F(MovieTest, VolumeAndPanMapOntoTheMixer) {
  // The volumes fit in * 127 / 65000 and the pans in / 512, both cut to whole numbers and held at
  // 127. So 65000 gives volume 127 but pan 126, and 90000 gives 127 for both.
  const struct {
    u32 in;
    i32 volume;
    i32 pan;
  } cases[] = {{0, 0, 0}, {32500, 63, 63}, {32768, 64, 64}, {65000, 127, 126}, {65535, 127, 127}, {90000, 127, 127}};
  for (const auto& c : cases) {
    EXPECT_EQ(MovieMixerVolume(c.in), c.volume) << c.in;
    EXPECT_EQ(MovieMixerPan(c.in), c.pan) << c.in;
  }
}

// Adds a sound driver whose output is captured in memory, so a test can measure what would have
// been heard.
class MovieSoundTest : public MovieTest {
 protected:
  void SetUp() override {
    MovieTest::SetUp();
    AilUseCaptureBackEnd(AilCaptureOptionsRec{});
    AIL_startup();
    // Stereo with 16 bits: a block is 2 x 2 = 4 bytes, and 22050 blocks make 88200 bytes a second.
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    ASSERT_EQ(AIL_waveOutOpen(&driver_, nullptr, -1, &f), 0);
  }
  void TearDown() override {
    // The movie is closed first, while the driver that may be playing its voice still exists. The
    // base class leaves the pointer set, so it is cleared here.
    MovieTest::TearDown();
    movie_ = nullptr;
    AIL_shutdown();
    AilUseDeviceBackEnd();
  }
  // Renders the given number of stereo frames, two samples each, and returns the largest
  // amplitude. Rendering also moves the mixer forward, so each call hears the next stretch of
  // sound.
  i32 Loudest(u32 frames) {
    std::vector<i16> out(frames * 2);
    EXPECT_TRUE(AilRenderFrames(out.data(), frames));
    i32 loudest = 0;
    // Widened before taking the absolute value, since 32768 does not fit in 16 bits.
    for (i16 v : out) loudest = std::max(loudest, std::abs(static_cast<i32>(v)));
    return loudest;
  }
  HDIGDRIVER driver_ = nullptr;
};

TEST_F(MovieSoundTest, TheSoundTrackPlaysAsOneVoiceAtTheClipsVolume) {
  const struct {
    bool driver;
    u32 volume;
    bool heard;
  } cases[] = {{true, kMovieMaxVolume, true}, {true, 0, false}, {false, kMovieMaxVolume, false}};
  // Sound needs both a driver and a volume above 0; taking away either one must leave silence.
  for (const auto& c : cases) {
    MovieUseSoundDriver(c.driver ? driver_ : nullptr);
    ASSERT_NE(Open(datakit::WriteClip(SmallClip(32, 20, 12, true))), nullptr);
    MovieSetVolume(movie_, kMovieAllTracks, c.volume, kMovieCentrePan);
    // This stretch is rendered and dropped, and the next one is measured.
    Loudest(256);
    EXPECT_EQ(Loudest(256), 0) << "nothing before the clip's clock starts";
    MovieWait(movie_);
    // The samples are a constant 8000, so a peak above 1000 is clearly the clip, even if the mixer
    // lowers it somewhat.
    EXPECT_EQ(Loudest(2048) > 1000, c.heard) << c.volume << " " << c.driver;
    MovieClose(movie_);
    // Cleared so that TearDown does not close the same movie again.
    movie_ = nullptr;
    EXPECT_EQ(Loudest(256), 0) << "closing ends the voice";
  }
}

}  // namespace
