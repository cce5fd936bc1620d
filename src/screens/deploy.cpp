#include "screens/deploy.h"

u32 gDeployDone[kPlayerCount];  // per player: every unit placed
UnitRec* gDeploySelectedUnit;   // selected placed unit
UnitRec* gDeployHoverUnit;      // hovered own unit
UnitRec* gUndeployedUnitPtr;    // waiting unit in the carousel's middle
