// Map view geometry: the shown map and the neighbour step it walks with.
#pragma once

#include "screens/mapview_state.h"
#include "world/hexgrid.h"
