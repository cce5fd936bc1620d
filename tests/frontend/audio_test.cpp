// The audio options screen through its callbacks, over the game screen, with the sound library
// running on the dummy audio driver.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "frontend/audio.h"
#include "frontend/info.h"
#include "screens/game_screen_fixture.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov.h"
#include "world/unitsounds.h"

namespace {

class AudioScreenTest : public gamescreenfix::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    gSoundOn = 1;
    gMusicOn = 1;
    gAmbienceOn = 1;
    switchToScreen(gAudioScreen, gAudioScreenCount);
  }
  void TearDown() override {
    // -1 means no hit sound. The Done button reads this global to find out who opened the screen,
    // so a leftover value could send a later test to the wrong screen.
    gHitSoundId = -1;
    gLeftButtonDown = 0;
    GameScreenTest::TearDown();
  }
  ElementRec& Element(i16 id) { return ElementOf(gAudioScreen, gAudioScreenCount, id); }
  ElementRec& Slider(i16 id) { return Element(id); }
};

// The top row is the loudest, at 100, and the bottom row still gives 1 and not 0. Row 23 gives 80.
TEST_F(AudioScreenTest, ASliderRowGivesItsVolume) {
  ElementRec& master = Slider(kAudioMasterSliderId);
  const struct {
    i32 row;
    i16 volume;
  } cases[] = {{0, 100}, {kAudioSliderHeight - 1, 1}, {kAudioSliderHeight / 2, 51}, {23, 80}};
  for (const auto& c : cases) {
    // The slider works from the global mouse position in screen coordinates, so the row is added
    // to the slider's own top edge.
    gMouseY = master.y + c.row;
    AudioControlScreenSetSlider(&master);
    EXPECT_EQ(gMasterVolume, c.volume) << "row " << c.row;
  }
  gMusicVolume = 30;
  gMouseY = Slider(kAudioMusicSliderId).y;
  AudioControlScreenSetSlider(&Slider(kAudioMusicSliderId));
  EXPECT_EQ(gMusicVolume, 100) << "each slider its own volume";
}

// The master goes to the library once: the library lowers the music by the master itself.
TEST_F(AudioScreenTest, TheMasterSliderAppliesTheMasterOnce) {
  gMasterVolume = 50;
  gMusicVolume = 100;
  AudioControlScreenApplySlider(&Slider(kAudioMasterSliderId));
  EXPECT_EQ(TovGetDigitalMasterVolume(), 50);
  EXPECT_EQ(gSndMusicVolume, 100);
  EXPECT_EQ(gSndStreamVolume, 100);
  // 100 lowered once by a master of 50 gives 50. If the screen lowered the music as well, it would
  // come out at 25, and gSndMusicVolume would no longer be 100.
  EXPECT_EQ(gEffectiveMusicVolume, 50);
}

TEST_F(AudioScreenTest, LeavingASliderWithTheButtonHeldAppliesIt) {
  ElementRec& master = Slider(kAudioMasterSliderId);
  gMasterVolume = 70;
  gLeftButtonDown = 0;
  AudioControlScreenSliderLeave(&master);
  // gMasterVolume is already 70, but the library stays at 100: changing the variable and applying
  // it are separate steps.
  EXPECT_EQ(TovGetDigitalMasterVolume(), 100) << "button up: nothing applied";
  gLeftButtonDown = 1;
  std::strcpy(gHotText, "help");
  AudioControlScreenSliderLeave(&master);
  EXPECT_EQ(TovGetDigitalMasterVolume(), 70);
  EXPECT_EQ(gHotText[0], '\0');
}

TEST_F(AudioScreenTest, TheMusicSliderRestartsTheDirectorWhenNothingStreams) {
  // The restart happens when nothing streams, so music that is already running has to be stopped
  // first.
  if (TovIsStreamPlayingYN() != 0) TovStopStream();
  gMusicCommand = kMusicStopAfterFade;
  // Both commands start as a stop, so a play in each of them must come from the slider.
  gMusicLastCommand = kMusicStopAfterFade;
  gMusicVolume = 60;
  AudioControlScreenApplySlider(&Slider(kAudioMusicSliderId));
  EXPECT_EQ(gMusicCommand, kMusicPlay);
  EXPECT_EQ(gMusicLastCommand, kMusicPlay) << "one director step ran";
  EXPECT_EQ(TovIsStreamPlayingYN(), 1u);
  EXPECT_EQ(gSndMusicVolume, 60);
}

TEST_F(AudioScreenTest, TestSoundsOfTheMoveAndCombatSliders) {
  AudioControlScreenApplySlider(&Slider(kAudioMoveSliderId));
  // Kept because the next test sound overwrites the global handle.
  const u32 first = gAudioTestHandle;
  EXPECT_NE(first, 0u);
  AudioControlScreenApplySlider(&Slider(kAudioCombatSliderId));
  EXPECT_NE(gAudioTestHandle, first);
  EXPECT_EQ(TovIsSamplePlayingYN(first), 0u) << "the last test sound is stopped first";
}

// The sound switch turned on: the ambience by the game mode and whether one played before.
TEST_F(AudioScreenTest, TheSoundSwitchTable) {
  struct Case {
    const char* name;
    u32 mode;
    bool playedBefore;
    u8 musicOn;
    bool ambiencePlays;
    u32 command;
  };
  const Case cases[] = {
      {"in a game, first time: chosen", kModeScenarioGame, false, 1, true, kMusicPlay},
      {"in a game, played before: resumed", kModeScenarioGame, true, 1, true, kMusicPlay},
      {"at the main menu: halted", kModeMainMenu, true, 1, false, kMusicPlay},
      {"music off: no play command", kModeScenarioGame, true, 0, true, kMusicStopAfterFade},
  };
  for (const Case& c : cases) {
    ResetAmbienceForTest();
    if (c.playedBefore) {
      // Starts a loop and then halts it, which leaves one to resume.
      UpdateAmbi();
      ASSERT_TRUE(AmbiIsPlayingYN()) << c.name;
      AmbiHalt();
    }
    SetGameMode(c.mode);
    gMusicOn = c.musicOn;
    gSoundOn = 0;
    // No case expects this value, so a switch that failed to set the command would show up.
    gMusicCommand = kMusicStopAtOnce;
    AudioSoundSwitchClick(&Element(kAudioSoundSwitchId));
    EXPECT_EQ(gSoundOn, 1) << c.name;
    EXPECT_EQ(AmbiIsPlayingYN(), c.ambiencePlays) << c.name;
    EXPECT_EQ(gMusicCommand, c.command) << c.name;
    // The second click turns the sound off again: the music is told to fade and the ambience
    // halts, whatever the case expected before.
    AudioSoundSwitchClick(&Element(kAudioSoundSwitchId));
    EXPECT_EQ(gMusicCommand, kMusicStopAfterFade) << c.name << ": off";
    EXPECT_FALSE(AmbiIsPlayingYN()) << c.name << ": off";
  }
}

// A click always flips gMusicOn, but a play command needs the sound on too. With sound and music
// both off, the command keeps the kMusicStopAtOnce set before the click, which shows that it was
// not touched.
TEST_F(AudioScreenTest, TheMusicSwitchPlaysOnlyWithTheSoundOn) {
  const struct {
    u8 sound, musicBefore;
    u32 command;
  } cases[] = {{1, 0, kMusicPlay}, {1, 1, kMusicStopAfterFade}, {0, 0, kMusicStopAtOnce}, {0, 1, kMusicStopAfterFade}};
  for (const auto& c : cases) {
    gSoundOn = c.sound;
    gMusicOn = c.musicBefore;
    gMusicCommand = kMusicStopAtOnce;
    AudioMusicSwitchClick(&Element(kAudioMusicSwitchId));
    EXPECT_EQ(gMusicOn, c.musicBefore != 0 ? 0 : 1);
    EXPECT_EQ(gMusicCommand, c.command) << int(c.sound) << int(c.musicBefore);
  }
}

TEST_F(AudioScreenTest, TheAmbienceSwitchStartsOrHaltsTheLoop) {
  SetGameMode(kModeScenarioGame);
  // Off at first, so the three clicks turn the loop on, off and on again.
  gAmbienceOn = 0;
  AudioAmbienceSwitchClick(&Element(kAudioAmbienceSwitchId));
  EXPECT_EQ(gAmbienceOn, 1u);
  EXPECT_TRUE(AmbiIsPlayingYN()) << "chosen anew";
  AudioAmbienceSwitchClick(&Element(kAudioAmbienceSwitchId));
  EXPECT_FALSE(AmbiIsPlayingYN());
  AudioAmbienceSwitchClick(&Element(kAudioAmbienceSwitchId));
  EXPECT_TRUE(AmbiIsPlayingYN()) << "resumed";
  gMoveSoundsOn = 1;
  AudioMoveSoundsSwitchClick(&Element(kAudioMoveSwitchId));
  EXPECT_EQ(gMoveSoundsOn, 0);
  AudioCombatSoundsSwitchClick(&Element(kAudioCombatSwitchId));
  EXPECT_EQ(gCombatSoundsOn, 0);
}

// Done goes to the information screen only when gHitSoundId holds the marker and the mode is the
// main menu. Either alone is not enough: a real hit sound can have the marker's number in the
// middle of a game, and that case must return to the game.
TEST_F(AudioScreenTest, DoneGoesBackByOpenerAndSideBars) {
  struct Case {
    const char* name;
    i16 hitSound;
    u32 mode;
    u32 sideBars;
    bool toGame;
  };
  const Case cases[] = {
      {"with side bars", -1, kModeScenarioGame, 1, true},
      {"without side bars", -1, kModeScenarioGame, 0, true},
      {"a hit sound numbered 666 mid-game", kAudioMarker, kModeScenarioGame, 1, true},
      {"opened from the information screen", kAudioMarker, kModeMainMenu, 1, false},
  };
  for (const Case& c : cases) {
    // The case before has left the audio screen, so it is opened again.
    switchToScreen(gAudioScreen, gAudioScreenCount);
    gHitSoundId = c.hitSound;
    SetGameMode(c.mode);
    gSideBarsOn = c.sideBars;
    ElementRec& done = Element(kAudioDoneId);
    AudioControlScreenDoneDown(&done);
    // The state goes to 44 while the button is pressed and back to 45 on the click.
    EXPECT_EQ(done.state, 44) << c.name;
    AudioControlScreenDoneClick(&done);
    EXPECT_EQ(done.state, 45) << c.name;
    if (!c.toGame) {
      EXPECT_EQ(gCurrentScreen, gInfoScreen) << c.name;
      // The checks below are for the game screen and do not apply here.
      continue;
    }
    EXPECT_EQ(gCurrentScreen, gMainGameScreen) << c.name;
    // Both layouts share one element array; the count alone tells whether the side bars are part
    // of the screen.
    EXPECT_EQ(gCurrentScreenCount, c.sideBars != 0 ? gMainGameScreenCount : gMainGameScreenCountNoBars) << c.name;
  }
}

TEST_F(AudioScreenTest, HoverShowsTheHelpTextAndLeaveClearsIt) {
  AudioControlScreenSwitchHover(&Element(kAudioMusicSwitchId));
  EXPECT_STREQ(gHotText, TempText(10));
  AudioControlScreenSliderHover(&Slider(kAudioAmbienceSliderId));
  EXPECT_STREQ(gHotText, TempText(18));
  // The text was set by a slider, yet leaving a switch clears it: there is one shared help text,
  // not one for each element.
  AudioControlScreenLeave(&Element(kAudioMusicSwitchId));
  EXPECT_EQ(gHotText[0], '\0');
}

}  // namespace
