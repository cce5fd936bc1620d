#include "screens/mapview_state.h"

u32 gFogShown = 1;       // 0 while the deploy screen or an editor shows the whole map
