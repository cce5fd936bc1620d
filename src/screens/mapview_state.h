// Switches of the map view that screens outside the game set.
#pragma once

#include "engine/types.h"

extern u32 gFogShown;      // unseen hexes are drawn shaded
extern u8 gFullScreenMap;  // the map view takes the whole screen (no side bars)
