// The equipment glossary's choice of nation and class, the list of types it shows and the
// description of the one selected, with its wrapped lines. All of it survives between visits.
#pragma once

#include "engine/types.h"

inline constexpr u32 kGlossaryListCapacity = 104;
inline constexpr u32 kGlossaryLineCapacity = 60;

extern u8 gGlossaryUnitClass;  // chosen equipment class, 0..17
extern u8 gGlossaryNation;     // chosen nation, 0..30
extern u16 gGlossaryList[kGlossaryListCapacity];  // equipment ids of the nation and class, ascending
extern u8 gGlossaryCount;       // entries of gGlossaryList in use
extern i32 gGlossaryTop;        // list entry shown in the first cell
extern i32 gGlossarySelection;  // selected list entry, -1 for none
extern char* gGlossaryText;     // the selected entry's description (program heap, terminated), or null
extern u32 gGlossaryLineStarts[kGlossaryLineCapacity];  // offset of each wrapped line in gGlossaryText
extern u8 gGlossaryLineCount;    // wrapped lines in use
extern u8 gGlossaryFirstLine;    // first line shown in the description box
extern u8 gGlossaryLinesPerBox;  // lines the description box holds
