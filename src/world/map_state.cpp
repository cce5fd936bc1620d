#include "world/map_state.h"

MapRec gMap;                                    // the current map
u32 gPlaceNameCount;                            // names in use in gMap.names
HexPosRec gVictoryHexes[kSpecialHexListSize];   // victory hexes, ended by kNoHexEntry
u8 gVictoryHexCount;                            // entries in gVictoryHexes
HexPosRec gAirfieldList[kSpecialHexListSize];   // airfields, ended by kNoHexEntry
u8 gAirfieldCount;                              // entries in gAirfieldList
HexPosRec gLandingHexes[kLandingHexCount];      // landing hexes of the selected embarked unit
u8 gSpottingSuspended;                          // 1 while a replay's turn state is applied
