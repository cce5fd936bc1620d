// State of the main game screen's menu bar and panels.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u8 kFuelGaugeLevels = 17;  // the fuel gauge shows 0..17

extern u8 gUnitButtonsShown;  // the menu bar shows the selected unit's orders
extern u32 gMenuBarEnabled;   // the menu bar takes clicks
extern u8 gDebarkMode;        // the next map click lands the embarked unit
extern u8 gFuelGaugeLevel;    // fuel gauge level 0..17
extern u8 gFuelLowYN;         // the selected unit is short of fuel
extern u8 gUnitListCount;     // rows in the unit list of the screen shown
extern ElementRec* gMainGameScreen;  // the main game screen, built once at start-up
extern UnitRec* gSelectedUnit;       // the selected unit of the player on turn, or null
extern UnitRec* gCycleUnit;          // where the next-unit cycle continues; null = from the start
