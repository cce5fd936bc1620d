// A side's prestige modifier applied to an amount of prestige: the starting prestige and the
// computer's allotment each turn.
#pragma once

#include "engine/types.h"

inline constexpr u32 kPrestigeCeiling = 0xFFFF;  // prestige is kept in 16 bits

// -2 a half, -1 four fifths, +1 five quarters, +2 double (quotients rounded down), any other
// modifier the amount itself; worked in 32 bits and held at 65,535.
u32 ScaleByPrestigeBonus(u32 amount, i8 modifier);
