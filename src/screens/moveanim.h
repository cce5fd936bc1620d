// A move shown on the map: the icon glides from hex to hex along the path, the view follows
// the unit, and a click finishes the move at once.
#pragma once

#include "engine/types.h"

struct UnitRec;

// Outcode bits of GetViewOutcode.
inline constexpr u8 kOutLeft = 1;
inline constexpr u8 kOutRight = 2;
inline constexpr u8 kOutAbove = 4;
inline constexpr u8 kOutBelow = 8;

// 0 when (x, y) lies inside the visible map less its margin (wider while the side bars are up),
// else the sides it lies beyond. Signed, so a view narrower than its margins never wraps.
u8 GetViewOutcode(i32 x, i32 y);

// Animates the move of gMovePath (mode 2: out and back); true when the map was redrawn.
bool AnimateMove(UnitRec* unit, u8 mode);

// Installs the animation and the hover refresh into the movement rules.
void InstallMoveAnimation();
