// The set-night panel of the scenario editor: each of the 30 turns marked as a day or a night turn.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kSetNightElements = 32;
inline constexpr i16 kSetNightDoneId = 1;
inline constexpr i16 kSetNightFirstTurnId = 2;  // turn t is id 2 + t

extern ElementRec* gSetNightScreen;
extern u32 gSetNightScreenCount;

void DefineSetNightScreen();

i32 SetNightScreenDrawPanel(ElementRec* element);
i32 SetNightScreenDrawTurn(ElementRec* element);
i32 SetNightScreenToggleClick(ElementRec* element);
i32 SetNightScreenDoneClick(ElementRec* element);
