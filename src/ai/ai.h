// The computer opponent's turn: the driver that runs its phases in their fixed order, its
// prestige income, the first phase (dismounting and diving), and how a computer move is shown
// on the game screen.
#pragma once

#include "ai/ai_state.h"

struct ElementRec;
struct UnitRec;

extern u8 gAiOrderPass;  // the order pass being run, 0..5; 0 outside the order phase
extern u8 gAiMoveShown;  // the first move of this computer turn has repainted the screen

// The opponent's work since the counters were last cleared (the benchmark reads them).
extern u32 gAiRangeCount;    // move-range computations
extern u32 gAiPreviewCount;  // combat previews

// The opponent's move-range computation, counted.
void AiComputeMoveRange(UnitRec* unit);

// The phases of a computer turn in the order they run, each with its developer-log line.
struct AiTurnPhaseRec {
  void (*run)();
  const char* line;   // logged after the phase
  const char* name;   // short name for the benchmark's counters
  bool untilDecided;  // passed over once the game is decided
};
inline constexpr u32 kAiTurnPhaseCount = 10;
extern const AiTurnPhaseRec kAiTurnPhases[kAiTurnPhaseCount];
// Called after each phase of AiPlayTurn with its index (the benchmark times the phases); null
// by default.
extern void (*gAiPhaseDoneHook)(u32 phase);

// Plays the computer-controlled current player's turn. A call while one runs, or for a current
// player outside 0..5, returns at once.
void AiPlayTurn();
// Sets the computer-controlled current player's prestige at the start of its turn.
void AiAddTurnPrestige();
// Every land unit back on its own equipment and every submarine dived.
void AiDismount();
// Brings the unit into view and refreshes the screen for a computer move.
void ShowAiMove(UnitRec* unit, u8 redrawMap);
// The game screen's map element, or null without a game screen.
ElementRec* AiMapElement();
