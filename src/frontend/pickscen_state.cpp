#include "frontend/pickscen_state.h"

u8 gPickScenHoverRow = kNoScenarioRow;  // the hover marker's row
u8 gLoadCustomScenario = 0;             // cleared whenever a load attempt ends
