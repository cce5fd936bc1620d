#include "frontend/globe_state.h"

u8* gGlobeShape = nullptr;    // set by the screens that show the globe
u8* gCampSelShape = nullptr;  // set by the screens that show the campaign choice
u8 gGlobeFrame = 1;           // turned by the globe timer and the arrows
u8 gGlobeFrameCount = 0;      // set where globe.shp is loaded
