// State of the main game screen that the rules read.
#pragma once

#include "engine/types.h"
#include "world/units.h"

struct ElementRec;

extern ElementRec* gMainGameScreen;  // the main game screen, built once at start-up
extern UnitRec* gSelectedUnit;  // the selected unit of the player on turn, or null
extern UnitRec* gCycleUnit;     // where the next-unit cycle continues; null = from the start
