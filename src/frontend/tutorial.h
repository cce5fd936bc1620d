// The tutorial choice: a picture of two halves, the naval tutorial on the left and the land
// tutorial on the right; Start plays the chosen one with the human on the tutorial's side.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kTutorialElementCount = 6;

// Element ids.
inline constexpr i16 kTutorialBackId = 1;
inline constexpr i16 kTutorialCaptionId = 2;
inline constexpr i16 kTutorialLandId = 3;
inline constexpr i16 kTutorialNavalId = 4;
inline constexpr i16 kTutorialStartId = 5;

extern ElementRec* gTutorialScreen;  // built at start-up, never freed
extern u32 gTutorialScreenCount;
extern u8* gTutorialShapes;          // tutorial.shp, loaded on first draw and kept
extern u32 gTutorialNaval;           // 1 the naval tutorial is chosen, 0 the land one

// Builds the screen; the number of elements it uses.
u32 DefineTutorialScreen();

// tutorial.shp unless it is loaded already; a file that is missing or no shape table is fatal.
void LoadTutorialShapes();

i32 TutorialScreenDraw(ElementRec* element);
i32 TutorialScreenDrawCaption(ElementRec* element);
i32 TutorialScreenHover(ElementRec* element);
i32 TutorialScreenLeave(ElementRec* element);
i32 TutorialScreenPickClick(ElementRec* element);
i32 TutorialScreenBackClick(ElementRec* element);
i32 TutorialScreenStartClick(ElementRec* element);
