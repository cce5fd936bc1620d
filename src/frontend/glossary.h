// The equipment glossary: a nation's flag and an equipment class choose the types the six cells
// show as unit icons, and the selected type's description text fills the box beside them.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kGlossaryElementCount = 63;
inline constexpr u32 kGlossaryCells = 6;
inline constexpr u32 kGlossaryClassCount = 18;  // classes 18 and 19 are not offered
inline constexpr u8 kGlossaryFirstNation = 28;  // the nation the information screen opens it on

// Element ids.
inline constexpr i16 kGlossaryDoneId = 1;
inline constexpr i16 kGlossaryFirstFlagId = 4;    // nation n at id 4 + n
inline constexpr i16 kGlossaryFirstCellId = 37;   // cell c at id 37 + c
inline constexpr i16 kGlossaryTextId = 46;
inline constexpr i16 kGlossaryFirstClassId = 47;  // class k at id 47 + k
inline constexpr i16 kGlossaryHotTextId = 67;
inline constexpr i16 kGlossaryListUpId = 68;
inline constexpr i16 kGlossaryListDownId = 69;
inline constexpr i16 kGlossaryTextDownId = 70;
inline constexpr i16 kGlossaryTextUpId = 71;

extern ElementRec* gGlossaryScreen;  // built at start-up, never freed
extern u32 gGlossaryScreenCount;

void DefineGlossaryScreen();

// Fills gGlossaryList with the chosen nation's types of the chosen class (deleted slots left out).
void BuildGlossaryList();
// Replaces the description with the selected entry's ("%d.txt" of its equipment id, or that file
// name itself when there is none), wrapped; none while nothing is selected.
void LoadGlossaryText();
// The line table of the description for the box, and how many lines the box holds.
void SplitGlossaryText();
// What the information screen's glossary button does before switching: nation 28, the list built,
// its first entry selected and described.
void OpenGlossary();

i32 GlossaryScreenDrawBackground(ElementRec* element);
i32 GlossaryScreenDoneClick(ElementRec* element);
i32 GlossaryScreenDrawFlag(ElementRec* element);
i32 GlossaryScreenFlagClick(ElementRec* element);
i32 GlossaryScreenDrawClass(ElementRec* element);
i32 GlossaryScreenClassClick(ElementRec* element);
i32 GlossaryScreenDrawEntry(ElementRec* element);
i32 GlossaryScreenEntryClick(ElementRec* element);
i32 GlossaryScreenDrawText(ElementRec* element);
i32 GlossaryScreenDrawHotText(ElementRec* element);
i32 GlossaryScreenHover(ElementRec* element);
i32 GlossaryScreenLeave(ElementRec* element);
i32 GlossaryScreenShowEntryName(ElementRec* element);
i32 GlossaryScreenHideEntryName(ElementRec* element);
i32 GlossaryScreenListScrollClick(ElementRec* element);
i32 GlossaryScreenTextScrollClick(ElementRec* element);
