// The deploy screen's mode and its list of units still to place, the screens of the placement
// family (deploy screen, nation picker, deployment phase) and the deploy buttons' enable flags.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"
#include "world/units_state.h"

struct UnitRec;
struct ElementRec;

// The deploy screen's modes (gDeployMode).
inline constexpr u16 kDeploySelectMove = 0;       // select and move placed units
inline constexpr u16 kDeployVictoryHexes = 1;     // toggle and value victory hexes
inline constexpr u16 kDeployDeployHexes = 2;      // toggle deployment hexes
inline constexpr u16 kDeployPlaceUndeployed = 3;  // the mode that places waiting units
inline constexpr u16 kDeployLayNations = 4;       // lay the chosen nation on hexes
inline constexpr u16 kDeployHexOwners = 5;        // flip hex owners
inline constexpr u16 kDeployCapShipChoice = 6;    // a fighter waits for the ship it will cover

inline constexpr u32 kDeployButtonFlagCount = 11;  // the right-hand buttons 11..21

extern u16 gDeployMode;       // what a click on the map does
extern u16 gUndeployedCount;  // units waiting to be placed
extern u16 gUndeployedTop;    // first waiting unit shown in the list

// The placement state shared by the deploy screen, the deployment phase and the purchase screen.
extern u32 gDeployDone[kPlayerCount];                    // 1: the player has no unit waiting to be placed
extern UnitRec* gDeploySelectedUnit;                     // the placed unit selected on the map
extern UnitRec* gDeployHoverUnit;                        // the own unit under the pointer
extern UnitRec* gUndeployedUnitPtr;                      // the waiting unit about to be placed
extern u16 gUndeployedList[kUnitSlotCount];              // slots of the current player's waiting units
extern u16 gLayNationIndex[kPlayerCount];                // per player: the nation entry laid on hexes
extern u8 gDeployButtonEnabled[kDeployButtonFlagCount];  // buttons 11..21 may act

// The screens, built once at start-up.
extern ElementRec* gDeployScreen;
extern u32 gDeployScreenCount;
extern ElementRec* gNationHexScreen;
extern u32 gNationHexScreenCount;
extern ElementRec* gDeployPhaseScreen;
extern u32 gDeployPhaseScreenCount;
