// What the end of a scenario leaves for the map view.
#pragma once

#include "engine/types.h"

extern u8 gMapRevealed;  // the player looks at the whole map after the scenario's end
