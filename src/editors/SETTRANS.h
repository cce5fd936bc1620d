// The set-transports panel of the scenario editor: which equipment serves one player as its sea
// or air transport, chosen among up to three candidates, with the chosen type's statistics.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kSetTransElements = 6;
inline constexpr i16 kSetTransDoneId = 1;
inline constexpr i16 kSetTransFirstCellId = 2;  // cell c is id 2 + c
inline constexpr u32 kSetTransStatRows = 15;

extern ElementRec* gSetTransScreen;
extern u32 gSetTransScreenCount;

void DefineSetTransportsScreen();
// The statistics rows of equipment type e: false when nothing is shown (no candidates, no
// choice); a value past its name table shows nothing.
struct SetTransStatRec {
  const char* label;
  char value[64];
};
bool FormSetTransStats(SetTransStatRec (&rows)[kSetTransStatRows]);

i32 SetTransScreenDrawPanel(ElementRec* element);
i32 SetTransScreenDrawChoice(ElementRec* element);
i32 SetTransScreenChoiceClick(ElementRec* element);
i32 SetTransScreenDrawStats(ElementRec* element);
i32 SetTransScreenDoneClick(ElementRec* element);
