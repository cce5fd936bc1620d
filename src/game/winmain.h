// Program entry and the message loop with its idle pass.
#pragma once

#include "engine/pump.h"
#include "engine/startup.h"

// One pass of idle work, run by the message loop when the queue is empty; true when it did
// something that should be shown at once (the loop then does not wait before the next pass).
bool RunIdlePass();

// How long the loop waits after a pass with nothing to do: until the next idle animation of the
// game screen is due, at most 100 ms; the timers and messages wake it on their own.
u32 IdleWaitMs();

// Reads the switches from a command line (lower-cased in place).
void ParseCommandLine(char* commandLine);

// The Windows entry point's stand-in; returns the exit code.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);

// main(): joins the arguments into one command line and runs WinMain.
int RunProgram(int argc, char** argv);
