// The audio options screen's globals, for the screens that open it.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kAudioScreenCount = 13;

extern ElementRec* gAudioScreen;  // defined at start-up, kept for the run
extern u32 gAudioScreenCount;
extern u32 gAudioTestHandle;      // the last test sound of the move or combat slider
extern i16 gEffectiveMusicVolume;  // music x master / 100, as the master slider last applied it
