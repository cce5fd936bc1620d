// State of the carrier screen and the go-to-unit screen, which can open one another.
#pragma once

#include "engine/types.h"
#include "world/units_state.h"

inline constexpr u8 kNoCarrierSlot = 255;
inline constexpr i16 kNoGotoRow = -1;

extern u8 gCarrierSelectedSlot;     // chosen place aboard the carrier; 255 none
extern UnitRec* gCarrierReturnUnit; // the unit selected again when the carrier screen closes
extern UnitRec* gPlaneCarrier;      // the carrier to go back to while one of its planes is in the quick menu
extern u8 gCarrierFromGotoUnit;     // the carrier screen was opened from the go-to-unit list
extern i16 gGotoUnitTopRow;         // first row shown in the go-to-unit list; -1 none
extern i16 gGotoSelectedIndex;      // chosen position in the go-to-unit list; -1 none
extern UnitRec* gGotoReturnUnit;    // the unit selected when the go-to-unit screen opened
