#include "screens/mapview_state.h"

u32 gFogShown = 1;       // 0 while the deploy screen or an editor shows the whole map
MapRec gShownMap;   // working copy of the shown map's descriptor
u8 gAirLayerShown;  // the air layer is shown and clicked
u8 gStrategicMapOn; // the strategic map is shown
u32 gShowTerrainOn = 0;  // the terrain-only display toggle
