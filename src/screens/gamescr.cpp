#include "screens/gamescr.h"

UnitRec* gSelectedUnit;  // the player's selected unit
UnitRec* gCycleUnit;     // next-unit cycle position
