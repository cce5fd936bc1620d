// Whether game-event records are being applied rather than made.
#pragma once

#include "engine/types.h"

extern u8 gReplayPlaying;  // 1 while records are applied; nothing is recorded or sent meanwhile
