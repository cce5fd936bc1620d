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

// The pixel offset of a cap fighter from its ship at the zoom level, from bytes 2, 7 and 11 of
// the level's hex outline; (0, 0) over the ship's own hex or for a direction along the row.
void GetCapFighterOffset(u32 zoom, u8 direction, i32* dx, i32* dy);

// Animates the move of a ship and its cap along gMovePath; true when the map was redrawn.
bool AnimateCapGroupMove(UnitRec* ship);

// Installs the animations and the hover refresh into the movement rules.
void InstallMoveAnimation();
