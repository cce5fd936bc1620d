// State the scenario editor's dialogs hand to one another.
#pragma once

#include "engine/types.h"

inline constexpr u8 kSetTransSea = 19;  // the set-transports dialog lists sea transports
inline constexpr u8 kSetTransAir = 18;  // ... or air transports

extern u8 gSetTransClass;        // which transports the set-transports dialog lists
extern u8 gThirdPlayerEditMode;  // which sub-screen the third-player dialog opened; 0 none
