#include "frontend/pickscen_state.h"

u8 gPickScenHoverRow = kNoScenarioRow;  // the hover marker's row
u8 gLoadCustomScenario = 0;             // cleared whenever a load attempt ends
ElementRec* gPickScenScreen = nullptr;  // defined when the screen is first about to show
u8 gGlobeTargetFrame = kNoGlobeTarget;  // set by a list click, cleared when the globe gets there
u32 gPickScenScreenCount = 0;           // 22 once defined
i8 gPickScenSelectedRow = 0;            // survives leaving the screen
i8 gPickScenListTop = 0;                // survives leaving the screen
u32 gScenarioMarkersShifted = 0;        // set the first time the screen's background is drawn
