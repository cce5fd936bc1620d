// The full-screen backdrop (transit.shp) shared by the information screen, the campaign
// transition and the network screens: loaded when a screen first draws it, freed when the last
// of them is left.
#pragma once

#include "engine/types.h"

extern u8* gTransitionBackground;  // transit.shp, loaded on first draw

// transit.shp frame 0 at (0, 0), loaded first when it is not (fatal with message when that
// fails); freeing clears the pointer with it.
void DrawTransitionBackground(const char* failure);
void FreeTransitionBackground();
