// State of the scenario pick screen and the load road into a custom scenario.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u8 kNoScenarioRow = 255;
inline constexpr u8 kNoGlobeTarget = 255;

extern u8 gPickScenHoverRow;     // row whose globe marker is under the mouse; 255 none
extern u8 gLoadCustomScenario;   // a scenario file of the player's own is being loaded
extern ElementRec* gPickScenScreen;  // the scenario pick screen; null until it is first defined
extern u8 gGlobeTargetFrame;     // the globe picture the globe timer turns to; 255 none
extern u32 gPickScenScreenCount;     // its element count
extern i8 gPickScenSelectedRow;      // the chosen stock scenario, 0..22
extern i8 gPickScenListTop;          // the row shown on the list's first line, 0..22
extern u32 gScenarioMarkersShifted;  // 1 once the stored marker positions have been shifted
