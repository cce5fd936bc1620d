// Whether a two-player network game is set up.
#pragma once

#include "engine/types.h"

extern u8 gNetworkGame;  // 1 in a two-player network game
