// The set-prestige panel of the scenario editor: for one player, the prestige of each of the 30
// turns and the computer's allotment for each turn.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kSetPrestElements = 63;
inline constexpr i16 kSetPrestDoneId = 1;
inline constexpr i16 kSetPrestResetId = 65;
inline constexpr i16 kSetPrestFirstAiId = 2;      // turn t is id 2 + t
inline constexpr i16 kSetPrestFirstTurnId = 33;   // turn t is id 33 + t
inline constexpr u16 kDefaultTurnPrestige = 50;
inline constexpr u16 kDefaultAiPrestige = 100;

extern ElementRec* gSetPrestScreen;
extern u32 gSetPrestScreenCount;

void DefineSetPrestigeScreen();
// The rules of a typed cell value: true when it is stored.
bool IsTurnPrestigeAcceptedYN(i32 n);
bool IsAiPrestigeAcceptedYN(i32 n);

i32 SetPrestScreenDrawPanel(ElementRec* element);
i32 SetPrestScreenDrawReset(ElementRec* element);
i32 SetPrestScreenDrawAiPrestige(ElementRec* element);
i32 SetPrestScreenDrawTurnPrestige(ElementRec* element);
i32 SetPrestScreenAiPrestigeClick(ElementRec* element);
i32 SetPrestScreenTurnPrestigeClick(ElementRec* element);
i32 SetPrestScreenResetClick(ElementRec* element);
i32 SetPrestScreenDoneClick(ElementRec* element);
