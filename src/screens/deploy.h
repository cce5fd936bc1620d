// The placement state shared by the deploy screen, the deployment phase and the purchase
// screen, and the relinking of carrier and cap links when a unit changes slot.
#pragma once

#include "engine/types.h"
#include "world/map.h"
#include "world/units.h"

extern u32 gDeployDone[kPlayerCount];   // 1: the player has no unit waiting to be placed
extern UnitRec* gDeploySelectedUnit;    // the placed unit selected on the map
extern UnitRec* gDeployHoverUnit;       // the own unit under the pointer
extern UnitRec* gUndeployedUnitPtr;     // the waiting unit about to be placed

// Keeps carrier and cap links consistent when a unit changes slot (newSlot below 200) or leaves
// play (newSlot 200 or more, taken as 255).
void RelinkContainerAndCapLinks(UnitRec* unit, u8 newSlot);
