// What the rest of the game tells the music director: which theme, and whether to play.
#pragma once

#include "engine/types.h"

inline constexpr u32 kMusicThemeTitle = 1;
inline constexpr u32 kMusicThemeGameplay = 4;

inline constexpr u32 kMusicStopAfterFade = 0;
inline constexpr u32 kMusicPlay = 1;
inline constexpr u32 kMusicStopAtOnce = 2;

extern u32 gMusicTheme;    // kMusicTheme*
extern u32 gMusicVariant;  // the gameplay music's side: 1 axis, 2 allied, else the first side
extern u32 gMusicCommand;  // kMusic*; the director sets it back to 0 after a stop

inline constexpr i32 kClosingSound = 3002;      // played as music and ambience stop
inline constexpr i32 kClosingSoundVolume = 127;  // full volume: the library clamps it to 100
inline constexpr u32 kMusicStopWaitMs = 128;     // the stop takes hold within this wait

// Stops the music and the ambient loop with the closing effect, before a campaign's movies and
// briefings. Blocks the main thread for the wait.
void StopMusicAndAmbience();
