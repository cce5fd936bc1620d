#include "frontend/glossary_state.h"

u8 gGlossaryUnitClass = 0;  // the class buttons' choice
u8 gGlossaryNation = 0;     // the flag buttons' choice
u16 gGlossaryList[kGlossaryListCapacity] = {};  // the types the cells show, by equipment id
u8 gGlossaryCount = 0;
i32 gGlossaryTop = 0;
i32 gGlossarySelection = -1;
char* gGlossaryText = nullptr;  // freed only when another description replaces it
u32 gGlossaryLineStarts[kGlossaryLineCapacity] = {};
u8 gGlossaryLineCount = 0;
u8 gGlossaryFirstLine = 0;
u8 gGlossaryLinesPerBox = 0;
