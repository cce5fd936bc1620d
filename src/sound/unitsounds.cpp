#include "sound/unitsounds.h"

i16 gFireSoundId = kNoSoundId;  // sample id of the last fire sound
i16 gHitSoundId = kNoSoundId;   // sample id of the last hit sound
i16 gMoveSoundId = kNoSoundId;  // sample id of the last move sound
