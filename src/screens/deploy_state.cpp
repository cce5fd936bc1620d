#include "screens/deploy_state.h"

u16 gDeployMode = kDeployPlaceUndeployed;         // the deploy screen's current mode
u16 gUndeployedCount = 0;                         // length of the waiting list
u16 gUndeployedTop = 0;                           // scroll position of the waiting list
u32 gDeployDone[kPlayerCount];                    // per player: every unit placed
UnitRec* gDeploySelectedUnit;                     // selected placed unit
UnitRec* gDeployHoverUnit;                        // hovered own unit
UnitRec* gUndeployedUnitPtr;                      // waiting unit in the carousel's middle
u16 gUndeployedList[kUnitSlotCount];              // waiting units by class, then slot
u16 gLayNationIndex[kPlayerCount];                // chosen in the nation picker
u8 gDeployButtonEnabled[kDeployButtonFlagCount];  // recomputed by UpdateDeployButtons
ElementRec* gDeployScreen = nullptr;              // the scenario editor's map-and-units screen
u32 gDeployScreenCount = 0;
ElementRec* gNationHexScreen = nullptr;  // the nation picker pop-up
u32 gNationHexScreenCount = 0;
ElementRec* gDeployPhaseScreen = nullptr;  // the campaign's deployment phase
u32 gDeployPhaseScreenCount = 0;
