// The two flags that say what kind of scenario file is being read or written; every caller of
// the scenario-file operations sets them.
#pragma once

#include "engine/types.h"

extern u32 gSaveGame;         // 1 = a saved game: the game state and replays follow the players
extern u8 gPlaceNamesInFile;  // 1 = the file carries its own place names and texts
