// The information screen: over the transition backdrop, a panel with a title box and four
// buttons (the equipment glossary, the intro and credits movies, the audio options) and a back
// button to the main menu.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kInfoElementCount = 7;

// Element ids.
inline constexpr i16 kInfoBackId = 1;
inline constexpr i16 kInfoTitleId = 2;
inline constexpr i16 kInfoGlossaryId = 3;
inline constexpr i16 kInfoIntroId = 4;
inline constexpr i16 kInfoCreditsId = 5;
inline constexpr i16 kInfoAudioId = 6;

extern ElementRec* gInfoScreen;  // built at start-up, never freed
extern u32 gInfoScreenCount;

void DefineInfoScreen();

i32 InfoScreenDrawBackground(ElementRec* element);
i32 InfoScreenDrawButton(ElementRec* element);
i32 InfoScreenDrawTitle(ElementRec* element);
i32 InfoScreenHover(ElementRec* element);
i32 InfoScreenLeave(ElementRec* element);
i32 InfoScreenBackClick(ElementRec* element);
i32 InfoScreenGlossaryClick(ElementRec* element);
i32 InfoScreenIntroClick(ElementRec* element);
i32 InfoScreenCreditsClick(ElementRec* element);
i32 InfoScreenAudioClick(ElementRec* element);
