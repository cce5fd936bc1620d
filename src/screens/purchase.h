// Purchase state that the loaders clear.
#pragma once

#include "world/units.h"

extern UnitRec* gPurchasedUnit;  // a unit bought on the purchase screen, waiting to be placed
