// The neighbour step on the hex grid of the shown map, which every rule and view walks with.
#pragma once

#include "engine/types.h"

// Directions of StepHex. 0, 1, 3, 4, 5 and 7 are the six neighbours; 2 and 6 move along the
// row and reach a hex that one of those already names, so only the view scroller uses them.
inline constexpr u8 kDirNorth = 0;
inline constexpr u8 kDirNorthEast = 1;
inline constexpr u8 kDirEast = 2;
inline constexpr u8 kDirSouthEast = 3;
inline constexpr u8 kDirSouth = 4;
inline constexpr u8 kDirSouthWest = 5;
inline constexpr u8 kDirWest = 6;
inline constexpr u8 kDirNorthWest = 7;
inline constexpr u8 kDirCount = 8;
inline constexpr u8 kDirSameHex = 8;  // the hex itself: a fighter over its ship's own hex

// True for the six directions that name a hex neighbour.
constexpr bool IsNeighbourDirYN(u8 dir) { return ((dir + 2) & 3) != 0; }

// Moves (col, row) one step in direction dir on gShownMap. False when the step leaves the map;
// the coordinates are written back in any case. kDirSameHex stays and answers true; any other
// direction past 7 answers false.
bool StepHex(u8 dir, u16* col, u16* row);
// The same step bounded by a map of the given size, for code that walks gMap while gShownMap may
// still describe another map (the loader, the computer opponent).
bool StepHexWithin(u8 dir, u16* col, u16* row, i32 width, i32 height);
