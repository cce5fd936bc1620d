#include "screens/gamescr.h"

ElementRec* gMainGameScreen = nullptr;  // shown with or without its side bars
UnitRec* gSelectedUnit;  // the player's selected unit
UnitRec* gCycleUnit;     // next-unit cycle position
