// The scenario editor's third-player dialog (resource 119): whether player 2 takes part, whom it
// fights, its prestige, reinforcements, transports, victory conditions and stance, and the way to
// the editor's screens for it (per-turn prestige, nations, transport equipment).
#pragma once

#include "engine/types.h"

struct DialogRec;

inline constexpr u16 kThirdPlayerDialog = 119;

// What the dialog asks for when it closes (gThirdPlayerEditMode).
inline constexpr u8 kThirdPlayerEditNothing = 0;
inline constexpr u8 kThirdPlayerEditPrestige = 1;
inline constexpr u8 kThirdPlayerEditNations = 2;
inline constexpr u8 kThirdPlayerEditSeaTransport = 3;
inline constexpr u8 kThirdPlayerEditAirTransport = 4;

i32 ThirdPlayerDialogProc(DialogRec* dialog, u32 message, u32 wParam, i32 lParam);
// Runs the dialog over the main window with the system cursor shown; the dialog's result (1 OK
// or a sub-screen asked for, 0 Cancel). gThirdPlayerEditMode then says which sub-screen.
i32 RunThirdPlayerDialog();
