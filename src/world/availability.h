// Equipment availability state kept in saved games.
#pragma once

#include "engine/types.h"
#include "world/map.h"

extern u8 gAvgExperience[kPlayerCount];  // average experience level of each player's units
