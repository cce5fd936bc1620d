// The deploy screen's mode and its list of units still to place.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

struct UnitRec;

inline constexpr u16 kDeployPlaceUndeployed = 3;  // the mode that places waiting units

extern u16 gDeployMode;       // what a click on the map does
extern u16 gUndeployedCount;  // units waiting to be placed
extern u16 gUndeployedTop;    // first waiting unit shown in the list

// The placement state shared by the deploy screen, the deployment phase and the purchase screen.
extern u32 gDeployDone[kPlayerCount];   // 1: the player has no unit waiting to be placed
extern UnitRec* gDeploySelectedUnit;    // the placed unit selected on the map
extern UnitRec* gDeployHoverUnit;       // the own unit under the pointer
extern UnitRec* gUndeployedUnitPtr;     // the waiting unit about to be placed
