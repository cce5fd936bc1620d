// The music director's command, which code below the sound floor may set (a clip or a network
// game stopping the music); the director itself is in sound/music.
#pragma once

#include "engine/types.h"

inline constexpr u32 kMusicStopAfterFade = 0;
inline constexpr u32 kMusicPlay = 1;
inline constexpr u32 kMusicStopAtOnce = 2;

extern u32 gMusicCommand;  // kMusic*; the director sets it back to 0 after a stop
