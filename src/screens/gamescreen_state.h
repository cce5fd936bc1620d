// State of the main game screen's menu bar and panels.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

struct ElementRec;
struct UnitRec;

inline constexpr u8 kFuelGaugeLevels = 17;  // the fuel gauge shows 0..17
inline constexpr u32 kFirstCommandEntry = 12;  // the game screen's command entries 12..44
inline constexpr u32 kCommandEntryCount = 33;
inline constexpr i32 kNoHoverHex = 255;     // gHoverHexX/Y: no hex
inline constexpr i32 kNoHoverMouse = 9999;  // gHoverMouseX/Y: no position

extern u8 gUnitButtonsShown;  // the menu bar shows the selected unit's orders
extern u32 gMenuBarEnabled;   // the menu bar takes clicks
extern u8 gDebarkMode;        // the next map click lands the embarked unit
extern u8 gFuelGaugeLevel;    // fuel gauge level 0..17
extern u8 gFuelLowYN;         // the selected unit is short of fuel
extern u8 gUnitListCount;     // rows in the unit list of the screen shown
extern ElementRec* gMainGameScreen;  // the main game screen, built once at start-up
extern UnitRec* gSelectedUnit;       // the selected unit of the player on turn, or null
extern UnitRec* gCycleUnit;          // where the next-unit cycle continues; null = from the start
extern u32 gMainGameScreenCount;        // elements entered with the side bars (46)
extern u32 gMainGameScreenCountNoBars;  // elements entered without them (12)
extern u32 gSideBarsOnByPlayer[kPlayerCount];  // each player's side-bar choice
extern u16 gSelectedUnitHexX;           // the hex clicked when the unit was selected
extern u16 gSelectedUnitHexY;
extern i32 gHoverHexX;                  // the hex last under the pointer; 255 none
extern i32 gHoverHexY;
extern i32 gHoverMouseX;                // the pointer at the last hover step; 9999 none
extern i32 gHoverMouseY;
extern UnitRec* gHoverUnit;             // the unit under the pointer
extern u32 gAttackPreviewShown;         // the attack-odds pop-up is on screen
extern u32 gStatusTextHeld;             // the status line keeps a button's text
