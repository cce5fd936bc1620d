// Entrenchment growth at the start of a player's turn.
#pragma once

#include "engine/types.h"
#include "world/map.h"

// The entrenchment level a unit reaches at once on each terrain type.
inline constexpr u8 gTerrainEntrenchment[kTerrainCount] = {3, 3, 0, 0, 0, 2, 3, 3, 4, 1, 3, 2, 0, 1, 2, 1, 0, 1, 2,
                                                            1, 2, 1, 2, 0, 0, 1, 1, 1, 0, 0, 0, 0, 3, 0, 0, 4, 0};

// Raises the entrenchment of the active player's units on the map.
void GrowEntrenchment(u32 player);
