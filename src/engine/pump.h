// The loop state every screen shares and the three modal pumps: one message, or their own
// network step when none waits, then the session-list poll, the hover repeat and a pending
// redraw. The message loop itself, with its idle pass, is the program's entry (game/winmain).
#pragma once

#include "engine/types.h"
#include "platform/window.h"

struct ElementRec;

// Loop control shared with the rest of the engine.
extern u32 gProgramRunning;              // cleared by the shut-down: no idle pass, redraw or blit
extern u32 gGraphicsReady;               // set once the display exists; no idle pass before it
extern u32 gRedrawNeeded;                // the current screen is redrawn by the next idle pass or pump step
extern ElementRec* gHoverRepeatElement;  // the element whose onHover repeats every pass
extern u32 gHoverRepeatActive;
extern u8 gEndTurnRequest;               // end the current player's turn
extern u8 gScenarioEndRequest;           // run the end-of-scenario step
extern u8 gGameOver;                     // the scenario was decided during a turn

// The numeric entry's caret.
extern u32 gCaretX, gCaretY, gCaretOn;

// One message taken from the queue: none waited, one was dispatched, or WM_QUIT was consumed.
enum class PumpMessage { None, Handled, Quit };
PumpMessage TakeOneMessage(MSG* msg);

// The hovered element's repeat callback; true when it did work that asks for another pass at
// once (its result is nonzero, as an edge scroll that moved the view answers). A hover that only
// found nothing new answers 0, and the idle loop then waits as after an empty pass.
bool RunHoverRepeat();

void Pump();
void PumpForConfirm();
void PumpAndAct();
// The idle half of PumpForConfirm alone: the combat-view timer tick runs it.
void PumpForConfirmIdle();

void DrawEntryCaret();
