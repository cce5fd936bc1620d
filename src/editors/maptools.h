// Terrain classes of the map editor's map-wide tools, which the map drawing shares.
#pragma once

#include "world/map.h"

// True when the hex's terrain is one of the road terrains (2, 3, 12, 32).
bool IsRoadHexYN(const HexRec* hex);
