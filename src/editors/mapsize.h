// The editors' "Enter number" prompt (dialog 105), which the map resize, the island range and the
// scenario editor's bonus date ask their numbers with.
#pragma once

#include "engine/types.h"

struct DialogRec;

inline constexpr u16 kEnterNumberDialog = 105;
inline constexpr u16 kEnterNumberCancelled = 65535;

extern u16 gEnteredNumber;  // the answer of the last prompt; 65535 after Cancel

// The prompt's procedure: the question from gScratchText, the answer in gEnteredNumber.
i32 EnterNumberDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Puts prompt into gScratchText and runs dialog 105 over the main window; gEnteredNumber.
u16 AskForNumber(const char* prompt);
