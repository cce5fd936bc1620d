// Start-up and shut-down: the program's folders, the log, the heap, the archives, the display,
// the drawing locks, the resources and the screen definitions, undone in a fixed order.
#pragma once

#include "engine/startup.h"

// Brings the program up to its first screen; 1 on success, 0 when the archives could not start
// (the program has then been shut down).
int InitGame(void* instance, int showCommand);
// The orderly shut-down; runs once, later calls do nothing.
void ShutDownGame();
bool ShutDownHasRun();
// Tests only: lets a later start-up shut down again.
void AllowShutDownAgainForTest();

void InitVars();
void InitScreens();
void ReadRegisteredOwner();
