#include "world/replayflag.h"

u8 gReplayPlaying = 0;  // set around the application of a replay file or a peer's record
