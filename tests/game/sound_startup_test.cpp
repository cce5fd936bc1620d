// The program's sound from start-up to the main menu, on the demo folder with the dummy audio
// driver, and with the "nosound" switch.
#include <gtest/gtest.h>

#include "engine/soundfx.h"
#include "engine/startup.h"
#include "frontend/program_fixture.h"
#include "sound/music.h"
#include "tov.h"

namespace {

using programfix::ProgramTest;

// The fixture's start-up has already loaded the bank and chosen the theme; the stream is checked
// only after Run has reached the menu.
TEST_F(ProgramTest, StartUpLoadsBankOneAndTheMainMenuStreamsTheTitle) {
  EXPECT_TRUE(TovIsDeviceAvailableYN(kTovStarted));
  EXPECT_EQ(TovGetCurrentBank(), 1);
  EXPECT_EQ(gMusicTheme, kMusicThemeTitle);
  ASSERT_TRUE(Run({}));
  EXPECT_EQ(TovIsStreamPlayingYN(), 1u) << "the title theme";
  EXPECT_EQ(gMusicLastTheme, kMusicThemeTitle);
  // A nonzero answer means that the effect was started.
  EXPECT_NE(PlaySoundEffect(kClickSound, kSoundDefault, kSoundDefault), 0u);
}

class NoSoundTest : public ProgramTest {
 protected:
  void SetUp() override {
    // Must be cleared before the base SetUp, which performs the start-up that depends on it.
    gSoundAvailable = 0;
    ProgramTest::SetUp();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    // The flag is a global of the whole process, so it is set again for the tests that need sound.
    gSoundAvailable = 1;
  }
};

TEST_F(NoSoundTest, EveryCallAnswersZeroAndTheMenuIsReached) {
  EXPECT_FALSE(TovIsDeviceAvailableYN(kTovStarted));
  ASSERT_TRUE(Run({}));
  // Without a device the calls answer 0 instead of failing, so their callers need no check of
  // their own.
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
  EXPECT_EQ(PlaySoundEffect(kClickSound, kSoundDefault, kSoundDefault), 0u);
  EXPECT_EQ(TovPlayStream("10.mus", -1, -1), 0u);
  EXPECT_EQ(TovLoadBank(1), 0u);
  EXPECT_EQ(gMusicLastTheme, kMusicThemeNone) << "the director never ran";
}

}  // namespace
