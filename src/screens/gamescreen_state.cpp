#include "screens/gamescreen_state.h"

u8 gUnitButtonsShown = 0;                // unit orders in place of the game commands
u32 gMenuBarEnabled = 1;                 // 0 while a modal step owns the screen
u8 gDebarkMode = 0;                      // set by the debark command
u8 gFuelGaugeLevel = kFuelGaugeLevels;   // full at program start
u8 gFuelLowYN = 0;                       // drives the warning look of the fuel box
u8 gUnitListCount = 0;                   // units listed on the purchase or go-to-unit screen
ElementRec* gMainGameScreen = nullptr;  // shown with or without its side bars
UnitRec* gSelectedUnit;                 // the player's selected unit
UnitRec* gCycleUnit;                    // next-unit cycle position
u32 gMainGameScreenCount = 46;          // the full screen
u32 gMainGameScreenCountNoBars = 12;    // its first twelve elements
u32 gSideBarsOnByPlayer[kPlayerCount];  // restored at each player's turn
u16 gSelectedUnitHexX;                  // read by the go-to-unit screen
u16 gSelectedUnitHexY;
i32 gHoverHexX = 255;                   // forgotten on leaving the map
i32 gHoverHexY = 255;
i32 gHoverMouseX = 9999;
i32 gHoverMouseY = 9999;
UnitRec* gHoverUnit = nullptr;          // shown in the hover-unit panel
u32 gAttackPreviewShown = 0;            // cleared when no unit is selected
u32 gStatusTextHeld = 0;                // set by the replay button's enter
