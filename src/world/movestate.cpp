#include "world/movestate.h"

UnitRec* gMovingUnit = nullptr;  // the map's unit layer does not draw it in place
UnitRec* gAmbushUnit = nullptr;  // set when a path ends in an ambush
