#include "world/fileflags.h"

u32 gSaveGame = 0;         // the file in hand is a saved game
u8 gPlaceNamesInFile = 0;  // the file carries its own place names (scenarios saved by players)
