// State of the scenario pick screen and the load road into a custom scenario.
#pragma once

#include "engine/types.h"

inline constexpr u8 kNoScenarioRow = 255;

extern u8 gPickScenHoverRow;     // row whose globe marker is under the mouse; 255 none
extern u8 gLoadCustomScenario;   // a scenario file of the player's own is being loaded
