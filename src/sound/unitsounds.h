// The last sound effects chosen for a unit's fire, hit and move.
#pragma once

#include "engine/types.h"

inline constexpr i16 kNoSoundId = -1;

extern i16 gFireSoundId;  // last fire sound; -1 none
extern i16 gHitSoundId;   // last hit sound; -1 none
extern i16 gMoveSoundId;  // last move sound; -1 none
