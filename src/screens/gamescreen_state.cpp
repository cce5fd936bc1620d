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
