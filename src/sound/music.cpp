#include "sound/music.h"

#include "engine/soundfx.h"
#include "platform/timers.h"

u32 gMusicTheme = kMusicThemeTitle;
u32 gMusicVariant = 0;  // set when play starts
u32 gMusicCommand = kMusicStopAfterFade;

void StopMusicAndAmbience() {
  // The ambient loop's halt and one step of the music director join here with the sound library.
  gMusicCommand = kMusicStopAtOnce;
  PlaySoundEffect(kClosingSound, kClosingSoundVolume, kSoundDefault);
  const u32 start = timeGetTime();
  while (timeGetTime() - start < kMusicStopWaitMs) {
  }
}
