#include "screens/deploy_state.h"

u16 gDeployMode = kDeployPlaceUndeployed;  // the deploy screen's current mode
u16 gUndeployedCount = 0;                  // length of the waiting list
u16 gUndeployedTop = 0;                    // scroll position of the waiting list
u32 gDeployDone[kPlayerCount];  // per player: every unit placed
UnitRec* gDeploySelectedUnit;   // selected placed unit
UnitRec* gDeployHoverUnit;      // hovered own unit
UnitRec* gUndeployedUnitPtr;    // waiting unit in the carousel's middle
