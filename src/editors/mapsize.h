// The editors' "Enter number" prompt (dialog 105), which the map resize, the island range and the
// scenario editor's bonus date ask their numbers with.
#pragma once

#include "engine/types.h"

struct DialogRec;
struct ElementRec;

inline constexpr u16 kEnterNumberDialog = 105;
inline constexpr u16 kEnterNumberCancelled = 65535;
inline constexpr u16 kMapSizeDialog = 104;
inline constexpr i32 kMinMapSide = 1;
inline constexpr i32 kMaxMapSide = 72;
inline constexpr i32 kOddMapSide = 40;  // larger sides are questioned before they are taken

extern u16 gEnteredNumber;  // the answer of the last prompt; 65535 after Cancel

// The prompt's procedure: the question from gScratchText, the answer in gEnteredNumber.
i32 EnterNumberDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Puts prompt into gScratchText and runs dialog 105 over the main window; gEnteredNumber.
u16 AskForNumber(const char* prompt);

// Dialog 104, "Enter map dimensions.": the new width and height into gEditMapWidth and
// gEditMapHeight on OK (sides outside 1..72 are refused, sides over 40 questioned).
i32 MapSizeDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Resizes gMap to gEditMapWidth x gEditMapHeight, asking where the old map lies in the new one
// (or which part of it stays) when a side changes by more than one column or by any row.
void ResizeEditMap();
// "(R)esizeMap": the size dialog, the resize, a redraw.
i32 MapEditResize(ElementRec* element);
