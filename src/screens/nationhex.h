// The nation picker: a pop-up of the deploy screen that chooses which of the side's nations the
// laying modes give to hexes.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kNationHexScreenCapacity = 70;
inline constexpr u32 kNationHexScreenElements = 7;
inline constexpr u32 kNationHexFlags = 5;

void DefineNationHexScreen();

i32 DrawNationHexPanel(ElementRec* element);
i32 NationHexDoneClick(ElementRec* element);
i32 NationHexFlagClick(ElementRec* element);
i32 DrawNationHexFlag(ElementRec* element);
