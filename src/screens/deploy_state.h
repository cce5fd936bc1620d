// The deploy screen's mode and its list of units still to place.
#pragma once

#include "engine/types.h"

inline constexpr u16 kDeployPlaceUndeployed = 3;  // the mode that places waiting units

extern u16 gDeployMode;       // what a click on the map does
extern u16 gUndeployedCount;  // units waiting to be placed
extern u16 gUndeployedTop;    // first waiting unit shown in the list
