#include "world/units_state.h"

UnitRec gUnits[kUnitSlotCount][kPlayerCount];        // every unit, slot-major
UnitMapCellRec gHexUnits[kMaxMapSize][kMaxMapSize];  // the units standing on each hex
PlayerRec gPlayers[kPlayerCount];                    // the six players
