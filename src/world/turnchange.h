// Hot-seat state kept by the turn-change screens and saved games.
#pragma once

#include "engine/types.h"

inline constexpr u32 kHotSeatPasswordSize = 20;

extern u8 gHotSeatOn;  // two people play on one machine
// Player 0's then player 1's password, upper case, NUL-terminated, empty until set.
extern char gHotSeatPasswords[2][kHotSeatPasswordSize];
