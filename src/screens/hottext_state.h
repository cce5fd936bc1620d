// The save-under of the small help pop-ups: the screen pixels under the pop-up shown (the game
// menu's tool tips, the purchase screen's name label, the scenario pick's globe marker), with
// their rectangle. A pop-up is shown while the bitmap's pixel buffer exists.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"

extern BitmapRec gHotTextSaveBitmap;  // pixels: a program-heap block, or null when none is shown
extern ViewportRec gHotTextSaveView;  // the whole of gHotTextSaveBitmap
extern i32 gHotTextLeft;              // the saved rectangle on the screen, inclusive
extern i32 gHotTextTop;
extern i32 gHotTextRight;
extern i32 gHotTextBottom;
