// Whether a two-player network game is set up, and which player this machine plays.
#pragma once

#include "engine/types.h"

extern u8 gNetworkGame;  // 1 in a two-player network game
extern u8 gLocalPlayer;  // the player this machine plays in a network game
