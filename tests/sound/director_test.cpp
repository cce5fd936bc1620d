// The music director and the ambient loop over the sound library on the capture back end, with
// the presentation generator seeded. Each stream file holds one value, the track's number times
// 20, so the mixed output says which track plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/dice.h"
#include "engine/prefs.h"
#include "engine/startup.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov/tov_fixture.h"
#include "world/scenfile.h"
#include "world/turn_state.h"

namespace {

// MusicPickTrack draws from the whole list for the axis variant and from 1 to 7 for the allied
// one.
constexpr u32 kGameplayTracks[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12};
// Tracks outside the gameplay list come from the title and the one-shot themes; each number here
// needs a file, or TovPlayStream would answer 0 and leave the director silent.
constexpr u32 kAllTracks[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 20, 21, 30, 31, 100};

bool IsGameplayTrack(u32 t) { return std::find(std::begin(kGameplayTracks), std::end(kGameplayTracks), t) != std::end(kGameplayTracks); }

// The group of a clip; 201 is in two groups (0 here).
u32 GroupOf(u32 clip) {
  // Callers treat 0 as "do not compare", because a clip in two groups may follow a clip of either.
  if (clip == 201) return 0;
  // Hundreds map to groups from 3 up: 400 to 499 give 3, and 903 gives 9 - 1 = 8.
  if (clip >= 400) return clip / 100 - 1;
  if (clip >= 300) return 1;
  if (clip >= 208) return 2;
  // What is left is 200 to 207 without 201.
  return 9;
}

class DirectorTest : public tovfix::TovTest {
 protected:
  // The director and the ambience keep their state in globals that outlive a test, so both are
  // reset before anything plays. The stream files are written before Start, and a failed Start
  // keeps the test body from running.
  void SetUp() override {
    TovTest::SetUp();
    ResetMusicDirectorForTest();
    ResetAmbienceForTest();
    // A fixed seed makes the random picks repeat from run to run, so a failure can be reproduced.
    SeedPresentationRandom(12345);
    // Each file holds 4,000 frames of one value, for example 2000 for track 100. The highest clip,
    // 903, gives 18060, which still fits an i16.
    for (u32 t : kAllTracks) Stream(std::to_string(t) + ".mus", 4000, static_cast<i16>(t * 20));
    // The clips with a file are 200 to 212 and then the first six of each hundred, such as 300 to
    // 305, ending at 903.
    for (u32 clip = 200; clip <= 903; ++clip)
      if (GroupOf(clip) != 0 || clip == 201)
        if (clip < 213 || clip % 100 < 6) Stream(std::to_string(clip) + ".mus", 4000, static_cast<i16>(clip * 20));
    ASSERT_EQ(Start(), 1u);
  }
  void TearDown() override {
    ResetMusicDirectorForTest();
    ResetAmbienceForTest();
    TovTest::TearDown();
  }
  // The track the stream plays (0 for none), from its mixed value at music volume 127.
  u32 PlayingTrack() {
    // A freshly opened stream counts as playing before any data has reached the mixer, so one
    // refill has to come before the render. Multiplying by 127 / 100 undoes the mixer's scaling,
    // and the added 10 rounds to the nearest 20. Track 20 has value 400 and mixes to about 314;
    // 314 * 127 / 100 is 398, and 408 / 20 gives 20 again.
    if (TovIsStreamPlayingYN() == 0) return 0;
    TovRefillStream();
    const i32 v = Render(1)[0];
    return static_cast<u32>((v * 127 / 100 + 10) / 20);
  }
  // Theme and command go in by pointer because the director writes them back: a one-shot theme
  // turns into gameplay, and a stop at once turns into the after-fade command.
  void Step() { MusicRunDJ(gMusicVariant, &gMusicTheme, &gMusicCommand); }
  // The service, a millisecond at a time, until the fade is over.
  void FinishFade() {
    // The fade moves only when the service sees the clock advance, so both go on together. The
    // limit of 20,000 ms keeps a fade that never ends from hanging the run.
    for (u32 ms = 0; TovIsMusicFadingYN() != 0 && ms < 20000; ++ms, ++tovfix::gNow) TovService();
  }
  // The piece playing ends as if its file ran out.
  void EndPiece() { TovStopStream(); }
};

// The order of pieces checked is one track, one announcer, four tracks, one announcer. Each
// EndPiece leaves the stream silent, which lets the next Step choose a new piece.
TEST_F(DirectorTest, TheTitleRepeatsAndTheGameplayThemeFadesIntoTracksAndAnnouncers) {
  gMusicTheme = kMusicThemeTitle;
  Step();
  EXPECT_EQ(PlayingTrack(), kTitleTrack);
  EndPiece();
  Step();
  EXPECT_EQ(PlayingTrack(), kTitleTrack) << "repeated";

  gMusicTheme = kMusicThemeGameplay;
  Step();
  EXPECT_EQ(TovIsMusicFadingYN(), 1u) << "the title fades first";
  Step();
  EXPECT_EQ(PlayingTrack(), kTitleTrack) << "nothing new while the fade runs";
  FinishFade();
  // The end of the fade closes the stream by itself; only then can a Step start the new theme.
  EXPECT_EQ(TovIsStreamOpenYN(), 0u);
  Step();
  const u32 first = PlayingTrack();
  EXPECT_TRUE(IsGameplayTrack(first)) << first << ": a track, not an announcer";
  EndPiece();
  Step();
  EXPECT_GE(PlayingTrack(), 200u) << "then an announcer";
  for (int piece = 0; piece < 4; ++piece) {
    EndPiece();
    Step();
    EXPECT_TRUE(IsGameplayTrack(PlayingTrack())) << "four tracks follow";
  }
  EndPiece();
  Step();
  EXPECT_GE(PlayingTrack(), 200u) << "and the next announcer";
}

TEST_F(DirectorTest, NoTrackNorAnnouncerGroupTwiceInARow) {
  u32 lastTrack = 0, lastClip = 0, lastGroup = 0;
  for (int i = 0; i < 300; ++i) {
    // The axis variant is used because its list is the longest, so the membership check covers 10
    // to 12 too.
    const u32 track = MusicMakeRandomSelection(kMusicVariantAxis);
    EXPECT_NE(track, lastTrack);
    EXPECT_TRUE(IsGameplayTrack(track));
    lastTrack = track;
    const u32 clip = MusicGetRandomAnnouncer(0);
    EXPECT_NE(clip, lastClip);
    // Clip 201 has group 0, so a pair with it on either side is not compared; the first round
    // passes for the same reason.
    if (GroupOf(clip) != 0 && lastGroup != 0) {
      EXPECT_NE(GroupOf(clip), lastGroup) << clip;
    }
    lastClip = clip;
    lastGroup = GroupOf(clip);
  }
}

TEST_F(DirectorTest, PicksByThemeAndVariant) {
  std::set<u32> allied;
  // With 300 draws from seven tracks a missing one is very unlikely, so comparing whole sets shows
  // both that each track can come up and that no other does.
  for (int i = 0; i < 300; ++i) allied.insert(MusicPickTrack(kMusicThemeGameplay, kMusicVariantAllied));
  EXPECT_EQ(allied, (std::set<u32>{1, 2, 3, 4, 5, 6, 7})) << "the allied side never hears 10 to 12";
  std::set<u32> axis;
  for (int i = 0; i < 300; ++i) axis.insert(MusicPickTrack(kMusicThemeGameplay, kMusicVariantAxis));
  EXPECT_TRUE(axis.count(11) == 1 && axis.count(4) == 1);
  // These themes have one fixed track per variant, so a single call is enough. Theme 5 has no
  // track and answers 0.
  const struct {
    u32 theme, variant, track;
  } cases[] = {{1, 1, 100}, {2, 2, 20}, {2, 1, 30}, {3, 2, 21}, {3, 0, 31}, {5, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(MusicPickTrack(c.theme, c.variant), c.track) << c.theme << "/" << c.variant;
}

TEST_F(DirectorTest, AOneShotThemeBecomesGameplay) {
  gMusicVariant = kMusicVariantAllied;
  gMusicTheme = kMusicThemeOneShotA;
  // One step both starts the track and rewrites the theme, so the one-shot is not chosen again
  // when it ends.
  Step();
  EXPECT_EQ(PlayingTrack(), 20u);
  EXPECT_EQ(gMusicTheme, kMusicThemeGameplay);
}

TEST_F(DirectorTest, StopCommandsWaitForAFadeAndThePlayCommandStartsAfresh) {
  gMusicTheme = kMusicThemeTitle;
  Step();
  gMusicTheme = kMusicThemeGameplay;
  Step();
  ASSERT_EQ(TovIsMusicFadingYN(), 1u);
  // The command arrives in the middle of the fade and stays pending in gMusicCommand until a later
  // step can take it.
  gMusicCommand = kMusicStopAtOnce;
  Step();
  EXPECT_EQ(gMusicCommand, kMusicStopAtOnce) << "nothing happens while a fade runs";
  FinishFade();
  Step();
  // Once taken, the stop at once is replaced by the after-fade command, which with nothing playing
  // simply keeps the director silent.
  EXPECT_EQ(gMusicCommand, kMusicStopAfterFade);
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
  Step();
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u) << "silent until told to play";
  gMusicCommand = kMusicPlay;
  Step();
  EXPECT_TRUE(IsGameplayTrack(PlayingTrack())) << "the theme starts from the beginning";

  // With a stream playing, the same command value starts a fade; after the fade, further steps
  // find nothing to fade and start nothing.
  gMusicCommand = kMusicStopAfterFade;
  Step();
  EXPECT_EQ(TovIsMusicFadingYN(), 1u) << "command 0 fades out once";
  FinishFade();
  Step();
  EXPECT_EQ(TovIsMusicFadingYN(), 0u);
  EXPECT_EQ(TovIsStreamOpenYN(), 0u);
}

TEST_F(DirectorTest, AMissingTrackIsRetriedWithAnother) {
  for (u32 t : kGameplayTracks)
    if (t != 3) std::filesystem::remove(folder_ / "stream" / (std::to_string(t) + ".mus"));
  gMusicTheme = kMusicThemeGameplay;
  // Setting the last theme equal to the current one makes the director carry on with the theme
  // instead of beginning it afresh.
  gMusicLastTheme = kMusicThemeGameplay;
  gMusicPieceCount = 1;
  gMusicVariant = kMusicVariantAllied;
  u32 steps = 0;
  // A step whose pick has no file leaves the stream silent, so the loop steps again. The count is
  // set back each time because the announcer files still exist, and a clip would end the loop with
  // the wrong piece.
  while (TovIsStreamPlayingYN() == 0 && steps < 100) {
    gMusicPieceCount = 1;  // tracks only
    Step();
    ++steps;
  }
  EXPECT_EQ(PlayingTrack(), 3u) << "after " << steps << " steps";
}

TEST_F(DirectorTest, UpdateMusicDoesNothingWithoutSound) {
  gMusicTheme = kMusicThemeTitle;
  gSoundAvailable = 0;
  UpdateMusic();
  // Sound is switched on again before the first check, and the next UpdateMusic shows that the
  // skipped call left the title theme waiting.
  gSoundAvailable = 1;
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
  UpdateMusic();
  EXPECT_EQ(PlayingTrack(), kTitleTrack);
}

class AmbienceTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // Each bank holds a single sample, so the bank number alone tells which sample must be
    // playing.
    const struct {
      u32 bank, sample;
    } candidates[] = {{21, 24001}, {22, 24002}, {23, 24003}, {24, 24004}, {11, 22001}, {12, 22002},
                      {13, 22003}, {14, 22004}, {15, 22005}, {30, 26001}, {31, 26002}, {32, 26003}};
    for (const auto& c : candidates) {
      Flat(c.sample, 200, static_cast<i16>(c.sample / 10), 0);
      Bank(c.bank, {c.sample});
    }
    gAmbienceOn = 1;
    gAmbienceVolume = 100;
  }
  void TearDown() override {
    // The tests write these globals directly, so they go back to 0 for whatever runs next.
    gWeather = 0;
    gScenarioNumber = 0;
    DirectorTest::TearDown();
  }
};

TEST_F(AmbienceTest, RainPicksFromTheRainTableWhateverTheScenario) {
  // Scenario 3 belongs to the water set, which the rain leaves unchanged; only the choice of bank
  // is taken over by the weather.
  gScenarioNumber = 3;
  gWeather = kWeatherRain;
  UpdateAmbi();
  EXPECT_EQ(gAmbienceSet, kAmbienceWater);
  EXPECT_GE(TovGetCurrentBank(), 21);
  EXPECT_LE(TovGetCurrentBank(), 24);
  // Banks 21 to 24 hold samples 24001 to 24004, so bank 23 must give 24003.
  EXPECT_EQ(gAmbienceSample, 24000u + static_cast<u32>(TovGetCurrentBank()) - 20);
  EXPECT_TRUE(AmbiIsPlayingYN());
  EXPECT_EQ(gAmbiencePlaying, 1u);
}

TEST_F(AmbienceTest, NoBankTwiceInARow) {
  gScenarioNumber = 0;  // land
  gWeather = 0;
  // TovGetCurrentBank answers -1 without a bank, so the first comparison also fails if nothing was
  // loaded.
  i32 last = -1;
  for (int turn = 0; turn < 40; ++turn) {
    UpdateAmbi();
    ASSERT_TRUE(AmbiIsPlayingYN());
    EXPECT_NE(TovGetCurrentBank(), last);
    last = TovGetCurrentBank();
  }
}

TEST_F(AmbienceTest, SwitchedOffItStopsAndAStopBeforeAnyAmbienceSucceeds) {
  // AmbiStop answers 1 while there has never been a handle, but 0 for a handle whose sample has
  // already ended, as at the end of this test.
  EXPECT_EQ(AmbiStop(), 1u) << "nothing ever started";
  EXPECT_EQ(AmbiResume(), 0u) << "no handle yet";
  gScenarioNumber = 7;  // island
  UpdateAmbi();
  ASSERT_TRUE(AmbiIsPlayingYN());
  gAmbienceOn = 0;
  UpdateAmbi();
  EXPECT_FALSE(AmbiIsPlayingYN());
  EXPECT_EQ(AmbiStop(), 0u) << "it was not playing any more";
}

TEST_F(AmbienceTest, ResumeRestartsTheSameSampleOnceItEnded) {
  // The file is rewritten before any bank load reads it, so the pick of this sample ends by
  // itself.
  Flat(22003, 100, 2200, 1);  // plays once
  gScenarioNumber = 7;
  gWeather = 0;
  // The pick is random, so the turns go on until the sample that plays once comes up.
  do {
    UpdateAmbi();
  } while (gAmbienceSample != 22003);
  const u32 first = gAmbienceHandle;
  // Twice the sample's 100 frames are rendered, enough to bring it to its end.
  Render(200);
  ASSERT_FALSE(AmbiIsPlayingYN());
  EXPECT_EQ(AmbiResume(), 1u);
  // A restart is a new play with a new handle, while the sample stays the same.
  EXPECT_NE(gAmbienceHandle, first);
  EXPECT_EQ(gAmbienceSample, 22003u);
  EXPECT_EQ(AmbiResume(), 1u) << "still playing";
}

// These functions only map numbers, so no fixture or started library is needed. Scenario 99 shows
// that a high number still gets a set, and overcast leaves the choice to the scenario's set.
TEST(AmbienceSets, ScenarioNumbersAndWeather) {
  const struct {
    u32 scenario, set;
  } cases[] = {{0, kAmbienceLand},    {30, kAmbienceLand},   {1, kAmbienceJungle}, {23, kAmbienceJungle},
               {3, kAmbienceWater},   {25, kAmbienceWater},  {21, kAmbienceDesert}, {26, kAmbienceDesert},
               {4, kAmbienceIsland},  {31, kAmbienceIsland}, {99, kAmbienceIsland}};
  for (const auto& c : cases) EXPECT_EQ(AmbienceSetOf(c.scenario), c.set) << c.scenario;
  EXPECT_EQ(AmbienceWeatherOf(kWeatherRain), kAmbiWeatherRain);
  EXPECT_EQ(AmbienceWeatherOf(kWeatherSnow), kAmbiWeatherSnow);
  EXPECT_EQ(AmbienceWeatherOf(kWeatherOvercast), kAmbiWeatherBySet);
  EXPECT_EQ(AmbiSetVolume(300), 127);
  EXPECT_EQ(AmbiSetVolume(-1), 0);
}

}  // namespace
