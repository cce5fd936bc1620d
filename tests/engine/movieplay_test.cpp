// Clips played by the program on the demo folder: to the end, cut short by a key or a click,
// skipped under "novid", missing or too large, and the volume they are given.
#include "engine/movieplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "frontend/program_fixture.h"
#include "movie_clips.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"

namespace {

constexpr u32 kClipFrames = 24;  // the demo's scenario clips: 2 s at 12 frames a second
constexpr u32 kNever = ~0u;

// What the clock saw of the clip that plays: it is read on every turn of the playback loop.
struct WatchRec {
  // An ordered set, so the many clock reads during one frame count once and the last element is
  // the highest frame reached.
  std::set<u32> framesSeen;
  // The events and the capture are armed by frame number. kNever matches no real frame, so a test
  // that leaves a field alone gets no such event.
  u32 keyAt = kNever;
  SDL_Keycode key = SDLK_a;
  SDL_Scancode scancode = SDL_SCANCODE_A;
  u32 pressAt = kNever;
  u32 releaseAt = kNever;
  u32 captureAt = kNever;
  std::vector<u8> captured;
  // Starts true and can only be cleared, during the capture. It means something only once captured
  // is known to be filled.
  bool paletteWasTheClips = true;
  u32 now = 0;
};
WatchRec gWatch;

// The clock is read many times while one frame is up, so the trigger disarms itself after pushing.
// Otherwise a single armed key would flood the queue with copies.
void PushOnce(u32* at, u32 frame, SDL_Event ev) {
  if (*at != frame) return;
  SDL_PushEvent(&ev);
  *at = kNever;
}

// Stands in for the timer's clock and doubles as the test's view into the playback loop. Each read
// advances time by 4, so clips run without waiting: at 12 frames a second a frame lasts about 83
// ms, or some 21 reads. With no clip open it merely counts.
u32 WatchingClock() {
  gWatch.now += 4;
  if (gMovie != nullptr) {
    const u32 frame = gMovie->frameNum;
    gWatch.framesSeen.insert(frame);
    PushOnce(&gWatch.keyAt, frame, sdlev::Key(gWatch.key, gWatch.scancode));
    PushOnce(&gWatch.pressAt, frame, sdlev::Button(true, 320, 240));
    PushOnce(&gWatch.releaseAt, frame, sdlev::Button(false, 320, 240));
    // The empty check keeps the first picture taken at that frame; later reads at the same frame
    // leave it alone.
    if (frame == gWatch.captureAt && gWatch.captured.empty()) {
      const u8* primary = LockDisplaySurface(DisplaySurface::Primary);
      gWatch.captured.assign(primary, primary + kScreenWidth * kScreenHeight);
      // The clip's palette is packed three bytes to a colour, so colour c starts at c * 3, with
      // red first and blue at + 2.
      for (u32 c = 0; c < 256; ++c)
        if (gPaletteEntries[c].red != gMovie->palette[c * 3] || gPaletteEntries[c].blue != gMovie->palette[c * 3 + 2])
          gWatch.paletteWasTheClips = false;
    }
  }
  return gWatch.now;
}

class MoviePlayTest : public programfix::ProgramTest {
 protected:
  // The order matters. The record is reset first so that no trigger left by an earlier test fires
  // during the intro, and the clock is installed before the base SetUp because start-up already
  // plays a clip with it.
  void SetUp() override {
    gWatch = WatchRec{};
    SetTimerClock(WatchingClock);
    ProgramTest::SetUp();
    gWatch.framesSeen.clear();  // the intro at start-up
  }
  bool PlaysMovies() const override { return true; }
  // At 700 by 500 the clip exceeds the 640 by 480 screen in both directions.
  void AddFiles(datakit::Kit& kit) const override {
    datakit::ClipRec big;
    big.width = 700;
    big.height = 500;
    big.frames.assign(2, std::vector<u8>(700 * 500, 9));
    big.palettes.assign(2, datakit::DemoPalette());
    kit.Add("smack\\big.smk", datakit::WriteClip(big), datakit::Placement::Loose, "a clip too large to show");
  }
  // With no frame seen the answer is kNever, which equals no expected frame number, so a clip that
  // never ran cannot pass by accident.
  static u32 LastFrameSeen() { return gWatch.framesSeen.empty() ? kNever : *gWatch.framesSeen.rbegin(); }
  static bool PaletteIsDayPal() {
    const datakit::Palette& day = datakit::DemoPalette();
    for (u32 c = 0; c < 256; ++c)
      if (gPaletteEntries[c].red != day[c].r || gPaletteEntries[c].green != day[c].g || gPaletteEntries[c].blue != day[c].b)
        return false;
    return true;
  }
  std::string DebugLog() const {
    std::ifstream in(folder_ / "debug.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The clip's own frame, decoded apart from the program.
  static std::vector<u8> ClipFrame(const char* path, u32 frame) {
    const datakit::FileEntry* file = programfix::DemoKit().Find(path);
    EXPECT_NE(file, nullptr);
    HMOVIE m = MovieOpenMemory(file->bytes.data(), file->bytes.size());
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_NE(m, nullptr);
    while (m->frameNum < frame) MovieNextFrame(m);
    std::vector<u8> pixels(m->width * m->height);
    // The pitch equals the clip's width, so the rows lie back to back and row y starts at y *
    // width in the result.
    MovieSetTarget(m, 0, 0, m->width, m->height, pixels.data(), 0);
    MovieDoFrame(m);
    MovieClose(m);
    return pixels;
  }
};

TEST_F(MoviePlayTest, StartUpPlaysTheIntroBeforeTheMainMenu) {
  // SetUp's start-up ran with clips on; the intro's last frame ended it.
  EXPECT_EQ(gMovieDone, 1);
  EXPECT_EQ(gMovie, nullptr);
  EXPECT_TRUE(PaletteIsDayPal());
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

TEST_F(MoviePlayTest, AClipPlaysEveryFrameCentredOnBlackWithItsPalette) {
  const u32 mode = GetGameMode();
  gWatch.captureAt = 10;  // the primary then shows frame 9
  PlayMovie("02.smk", 1);
  // The set holds 24 different numbers and the highest is 23, which together prove that frames 0
  // to 23 were each reached with none skipped.
  ASSERT_EQ(gWatch.framesSeen.size(), kClipFrames);
  EXPECT_EQ(LastFrameSeen(), kClipFrames - 1);
  EXPECT_EQ(gMovieDone, 1);
  EXPECT_EQ(gMovie, nullptr);
  EXPECT_EQ(GetGameMode(), mode) << "the game mode comes back";
  EXPECT_EQ(gRedrawNeeded, 1u);
  EXPECT_TRUE(PaletteIsDayPal());
  ASSERT_EQ(gWatch.captured.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  EXPECT_TRUE(gWatch.paletteWasTheClips);
  const std::vector<u8> expected = ClipFrame("smack\\02.smk", 9);
  // A 320 by 200 clip centred on 640 by 480 starts at column (640 - 320) / 2 = 160 and row (480 -
  // 200) / 2 = 140.
  for (i32 y = 0; y < 200; ++y)
    ASSERT_EQ(std::memcmp(gWatch.captured.data() + (140 + y) * kScreenWidth + 160, expected.data() + y * 320, 320), 0)
        << "row " << y;
  // Four of these points lie one pixel outside the left, right, top and bottom edges of the
  // picture; the other two are opposite corners of the screen.
  for (const auto& [x, y] : {std::pair{0, 0}, {159, 240}, {480, 240}, {320, 139}, {320, 340}, {639, 479}})
    EXPECT_EQ(gWatch.captured[y * kScreenWidth + x], 0) << x << "," << y;
}

TEST_F(MoviePlayTest, AKeyEndsTheClipAtOnce) {
  gWatch.keyAt = 5;
  PlayMovie("03.smk", 0);
  EXPECT_EQ(LastFrameSeen(), 5u);
  EXPECT_EQ(gMovie, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen) << "the key reached no element";
  // The second argument of PlayMovie is 0 here and no redraw is asked for, unlike the full
  // playback above, which passes 1.
  EXPECT_EQ(gRedrawNeeded, 0u);
}

TEST_F(MoviePlayTest, TheCharacterOfTheKeyThatEndsAClipIsNotLeftForTheScreenBelow) {
  gDebugMode = 1;  // where Esc ends the program
  gWatch.keyAt = 2;
  gWatch.key = SDLK_ESCAPE;
  gWatch.scancode = SDL_SCANCODE_ESCAPE;
  PlayMovie("03.smk", 0);
  EXPECT_EQ(LastFrameSeen(), 2u);
  MSG msg{};
  // Drains whatever the clip left in the queue, since a leftover character would otherwise be
  // delivered to the menu.
  while (PeekMessage(&msg)) {
    ASSERT_TRUE(GetMessage(&msg));
    EXPECT_NE(msg.message, WM_CHAR) << "the Esc is taken with the clip";
    EXPECT_NE(msg.message, WM_KEYUP);
  }
  gDebugMode = 0;
}

TEST_F(MoviePlayTest, ALeftPressAloneGoesOnAndItsReleaseEndsTheClip) {
  gDebugMode = 1;
  ASSERT_TRUE(OpenDebugLog());
  // Press and release are seven frames apart, so stopping at 10 rather than 3 shows which of the
  // two ends the clip.
  gWatch.pressAt = 3;
  gWatch.releaseAt = 10;
  PlayMovie("07.smk", 0);
  EXPECT_EQ(LastFrameSeen(), 10u);
  EXPECT_NE(DebugLog().find("I should be stopping the smacker.\n"), std::string::npos);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen) << "the click reached no element";
}

TEST_F(MoviePlayTest, NovidChangesNothing) {
  gMoviesOn = 0;
  const u32 mode = GetGameMode();
  // Cleared beforehand because the call below passes 1, which would request a redraw if the clip
  // were played.
  gRedrawNeeded = 0;
  // A marker colour: a palette load during the call would overwrite it.
  gPaletteEntries[7] = PaletteEntryRec{1, 2, 3, 0};
  PlayMovie("02.smk", 1);
  EXPECT_TRUE(gWatch.framesSeen.empty());
  EXPECT_EQ(GetGameMode(), mode);
  EXPECT_EQ(gRedrawNeeded, 0u) << "not even the redraw request";
  EXPECT_EQ(+gPaletteEntries[7].red, 1) << "the palette stays";
}

TEST_F(MoviePlayTest, AMissingClipLogsItsNameAndLoadsTheDayPalette) {
  gDebugMode = 1;
  ASSERT_TRUE(OpenDebugLog());
  const u32 mode = GetGameMode();
  // Spoils one day colour, so the palette check at the end passes only if the palette was really
  // loaded again.
  gPaletteEntries[7] = PaletteEntryRec{1, 2, 3, 0};
  PlayMovie("nosuch.smk", 0);
  EXPECT_NE(DebugLog().find("Unable to open nosuch.smk\n\n"), std::string::npos) << DebugLog();
  EXPECT_EQ(GetGameMode(), mode);
  EXPECT_TRUE(PaletteIsDayPal());
}

TEST_F(MoviePlayTest, AClipMissingFromTheProgramFolderPlaysFromTheCd) {
  const std::filesystem::path cd = folder_ / "cdrom";
  std::filesystem::create_directories(cd / "SMACK");
  const datakit::FileEntry* clip = programfix::DemoKit().Find("smack\\07.smk");
  ASSERT_NE(clip, nullptr);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the clip is opened. Its name is in capitals while the clip is asked for in lower case,
  // so the lookup has to ignore case.
  std::ofstream(cd / "SMACK" / "ONCD.SMK", std::ios::binary)
      .write(reinterpret_cast<const char*>(clip->bytes.data()), static_cast<std::streamsize>(clip->bytes.size()));
  SetCdFolderForTest(cd.string());
  // The drive letter is a global that outlives the test, so it is kept here and put back after
  // playback.
  const char letter = gCdDriveLetter;
  gCdDriveLetter = kCdDriveLetter;
  PlayMovie("oncd.smk", 0);
  gCdDriveLetter = letter;
  SetCdFolderForTest("");
  EXPECT_EQ(LastFrameSeen(), kClipFrames - 1);
}

TEST_F(MoviePlayTest, AClipLargerThanTheScreenIsSkipped) {
  // A marker the playback loop would replace, as it leaves 1 when a clip ends.
  gMovieDone = 7;
  const u32 mode = GetGameMode();
  PlayMovie("big.smk", 0);
  // Frame 0 is allowed because the clock may be read while the clip is open but before its size is
  // refused.
  EXPECT_TRUE(gWatch.framesSeen.empty() || LastFrameSeen() == 0);
  EXPECT_EQ(gMovieDone, 7) << "the playback loop never ran";
  EXPECT_EQ(gMovie, nullptr);
  EXPECT_EQ(GetGameMode(), mode);
  EXPECT_TRUE(PaletteIsDayPal());
}

TEST_F(MoviePlayTest, WhileAClipPlaysTheMainProcedureHandsEverythingToTheMovie) {
  // The mode alone is set, with no clip open, so the messages below exercise the window procedure
  // without a playback loop.
  SetGameMode(kModeMovie);
  gMovieDone = 0;
  EXPECT_EQ(SendMessage(WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(SendMessage(WM_KEYDOWN, 'S', 0), 0);
  EXPECT_EQ(gMovieDone, 1);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  // What a timer draws meanwhile stays off the clip.
  u8* primary = LockDisplaySurface(DisplaySurface::Primary);
  // The two surfaces get different values, 77 and 5, so a copy that went through would show as 5.
  primary[0] = 77;
  gScreenBitmap.pixels[0] = 5;
  OffscreenToPrimary(0, 0, kScreenWidth, kScreenHeight);
  EXPECT_EQ(primary[0], 77);
  // Activation is still followed, so the display knows its state after the clip.
  SendMessage(WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(gAppActive, 0u);
  SendMessage(WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(gAppActive, 1u);
  SetGameMode(kModeMainMenu);
}

// The two volumes are percentages: 20 and 100 give 0.20 * 1.00 * 3000 * 100 = 60000, 10 and 50
// give 15000, and 100 and 100 would give 300000 but stop at 65000. A negative music volume gives 0
// instead of wrapping to a huge unsigned number.
TEST(MovieVolumeTest, MusicTimesMasterTimesThreeThousandCappedAt65000) {
  const struct {
    i16 music, master;
    u32 volume;
  } cases[] = {{100, 100, 65000}, {20, 100, 60000}, {0, 100, 0}, {100, 0, 0}, {10, 50, 15000}, {-5, 100, 0}};
  // There is no fixture here to restore the globals, so the test keeps and returns them itself.
  const i16 music = gMusicVolume, master = gMasterVolume;
  for (const auto& c : cases) {
    gMusicVolume = c.music;
    gMasterVolume = c.master;
    EXPECT_EQ(MovieVolume(), c.volume) << c.music << " " << c.master;
  }
  gMusicVolume = music;
  gMasterVolume = master;
}

}  // namespace
