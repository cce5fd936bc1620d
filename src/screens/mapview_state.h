// The map view's fog shading switch, which screens outside the game set.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

extern u32 gFogShown;      // unseen hexes are drawn shaded
extern MapRec gShownMap;   // the map being shown; equals gMap during play
extern u8 gAirLayerShown;  // 1: the map shows and selects the air layer
extern u8 gStrategicMapOn; // 1: the view shows the whole map at the strategic zoom
extern u32 gShowTerrainOn; // 1: terrain-only display, no units and no unit marks
