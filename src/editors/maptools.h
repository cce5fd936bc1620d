// The map editor's map-wide tools: the terrain classes they test, filling the map with one
// tile, setting road directions from the neighbours, and the check before a map is saved.
#pragma once

#include "world/map.h"

struct ElementRec;

// True when the hex's terrain is one of the road terrains (2, 3, 12, 32).
bool IsRoadHexYN(const HexRec* hex);
// Cities (0, 1) and airfields (33, 34) take roads towards road neighbours.
bool IsCityHexYN(const HexRec* hex);
bool IsAirfieldHexYN(const HexRec* hex);

// "(F)ill": every hex gets the chosen tile's set, tile, owner, terrain and nation, no name and
// no roads.
i32 FillEditMap(ElementRec* element);
// "(A)utoroad": AutoRoad and a redraw.
i32 MapEditAutoroad(ElementRec* element);
// Sets the road bit of every road, city and airfield hex towards each road neighbour; bits are
// only ever set.
void AutoRoad();
// Gives neutral cities to player 2 and refuses (1 may save, 0 not, the reason shown) a map
// that still has a hex without a tile.
i32 CheckMapBeforeSave();
