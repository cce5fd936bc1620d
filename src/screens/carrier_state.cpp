#include "screens/carrier_state.h"

u8 gCarrierSelectedSlot = kNoCarrierSlot;  // place chosen in the carrier's hangar
UnitRec* gCarrierReturnUnit = nullptr;     // reselected on leaving the carrier screen
UnitRec* gPlaneCarrier = nullptr;          // carrier whose plane the quick menu has
u8 gCarrierFromGotoUnit = 0;               // 1 = go back to the go-to-unit screen
i16 gGotoUnitTopRow = kNoGotoRow;          // scroll position of the go-to-unit list
i16 gGotoSelectedIndex = kNoGotoRow;       // chosen position of the go-to-unit list
UnitRec* gGotoReturnUnit = nullptr;        // selected again by the go-to-unit screen's back
