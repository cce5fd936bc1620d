// Program entry, the message loop with its idle pass, and the three modal pumps.
#pragma once

#include "engine/types.h"

// Command-line state, set before start-up.
extern u32 gStreamBufferSize;  // bytes of each music stream buffer ("streamsize:")
extern u32 gPaletteOn;         // 0 under "nopal": no palette, the equipment editor instead of the menu
extern u32 gSoundAvailable;    // 0 under "nosound": no sound library, no music pump
extern u8 gMoviesOn;           // 0 under "novid": movies return at once
extern u32 gWeatherAnimOn;     // 0 under "noweatheranim": the fuel-box animation does not run
extern u8 gDebugMode;          // 1 under "vindlerules": developer mode

inline constexpr u32 kDefaultStreamBufferSize = 100000;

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

// One pass of idle work, run by the message loop when the queue is empty; true when it did
// something that should be shown at once (the loop then does not wait before the next pass).
bool RunIdlePass();

// The three modal pumps: one message, or their own network step when none waits, then the
// session-list poll, the hover repeat and a pending redraw.
void Pump();
void PumpForConfirm();
void PumpAndAct();
// The idle half of PumpForConfirm alone: the combat-view timer tick runs it.
void PumpForConfirmIdle();

void DrawEntryCaret();


// Reads the switches from a command line (lower-cased in place).
void ParseCommandLine(char* commandLine);

// The Windows entry point's stand-in; returns the exit code.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);

// main(): joins the arguments into one command line and runs WinMain.
int RunProgram(int argc, char** argv);
