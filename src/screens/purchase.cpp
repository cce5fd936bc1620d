#include "screens/purchase.h"

UnitRec* gPurchasedUnit;  // bought, not yet placed
