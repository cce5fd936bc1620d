// The main menu: the screen the program starts on and every finished or abandoned game comes
// back to, and the settings a new, empty scenario gets when the editor opens from it.
#pragma once

#include "engine/types.h"

inline constexpr u32 kScenarioNameBufferSize = 256;
inline constexpr u32 kScenarioDescriptionBufferSize = 128;

// Clears gScenario, gPlayers and gUnits and fills in the new scenario the editor starts from:
// a November 1943 scenario of eight turns with two active players, default nations and
// transports, and the default name and description when the scenario has none.
void SetNewScenarioDefaults();
