// The two front-end pictures that live in the big tile buffer, and the globe's turning state.
// Only one of the pictures fits at a time (the tile sets share the buffer too): loading one
// clears the other's pointer, and whoever needs a picture loads it again when its pointer is
// null.
#pragma once

#include "engine/types.h"

extern u8* gGlobeShape;      // globe.shp inside gBigFatBuffer, or null
extern u8* gCampSelShape;    // campaign.shp inside gBigFatBuffer, or null
extern u8 gGlobeFrame;       // the globe picture shown
extern u8 gGlobeFrameCount;  // globe pictures: globe.shp's frame count minus its two markers
