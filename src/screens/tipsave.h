// The save-under of a floating tip: the screen pixels of the tip's rectangle, kept inside the
// frame, in the one save area the game menu's tool tips also use.
#pragma once

#include "engine/types.h"

// Frees a shown tip's area without putting it back, then saves the rectangle (clipped to the
// screen) under a new tip. False, with the area empty, when nothing could be saved.
bool SaveUnderTip(i32 left, i32 top, i32 right, i32 bottom);
// Puts the saved pixels back and shows them when `show`, then frees the area in every case.
void RestoreUnderTip(bool show);
