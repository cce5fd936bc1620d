// What the rest of the game tells the music director: which theme, and whether to play.
#pragma once

#include "engine/types.h"

inline constexpr u32 kMusicThemeTitle = 1;
inline constexpr u32 kMusicThemeGameplay = 4;

inline constexpr u32 kMusicStopAfterFade = 0;
inline constexpr u32 kMusicPlay = 1;
inline constexpr u32 kMusicStopAtOnce = 2;

extern u32 gMusicTheme;    // kMusicTheme*
extern u32 gMusicCommand;  // kMusic*; the director sets it back to 0 after a stop
