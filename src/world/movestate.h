// The units a move leaves behind for the map view and the combat that may follow.
#pragma once

#include "world/units.h"

extern UnitRec* gMovingUnit;  // the unit being animated along its path, or null
extern UnitRec* gAmbushUnit;  // the hidden enemy that ambushed the last move, or null
