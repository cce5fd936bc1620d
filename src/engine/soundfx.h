// The one way the program asks for a sound effect: through the sound library, with a line in
// the debug log when nothing could be played.
#pragma once

#include "engine/types.h"

inline constexpr i32 kSoundDefault = -1;  // volume or pan: the sample's own
inline constexpr i32 kClickSound = 1;     // a button takes a release

// Plays sample id at volume (0..100) and pan (0..127), either -1 for the default; the sample's
// handle, 0 when nothing plays.
u32 PlaySoundEffect(i32 id, i32 volume, i32 pan);

// Tests only: sees every request as it is made.
extern void (*gSoundEffectTestHook)(i32 id, i32 volume, i32 pan);
