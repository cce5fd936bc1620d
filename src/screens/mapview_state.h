// The map view's fog shading switch, which screens outside the game set.
#pragma once

#include "engine/types.h"

extern u32 gFogShown;      // unseen hexes are drawn shaded
