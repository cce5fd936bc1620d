// The computer opponent's picture of the situation, rebuilt at the start of each of its turns:
// the objective hexes of every owner, the continents, the unit counts with the threat to and the
// garrison of each objective; and the sea distances, built once per loaded map.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"
#include "world/units_state.h"

inline constexpr u32 kAiMaxObjectives = 100;     // per owner
inline constexpr u32 kAiContinentCount = 30;     // ids 1..29; 0 = none
inline constexpr u8 kAiLastContinent = 29;
inline constexpr u8 kAiNoDistance = 255;         // a nearest-enemy or sea distance that is not there
inline constexpr i16 kAiNearRadius = 8;          // threat and garrison reach around an objective
inline constexpr u32 kAiSeaLayers = 2;           // 0: terrain 31, 1: terrain 30
inline constexpr u8 kTerrainDeepSea = 31;
inline constexpr u8 kTerrainShallowSea = 30;

// holdState values.
inline constexpr u8 kAiNotHeld = 0;
inline constexpr u8 kAiHeldWeak = 1;
inline constexpr u8 kAiHeldStrong = 2;

#pragma pack(push, 1)
// One objective hex of one owner.
struct AiObjectiveRec {
  u16 x;
  u16 y;
  u8 terrain;           // when the table was built
  u8 isVictory;         // the hex has a victory value
  u8 holdState;         // kAiNotHeld / kAiHeldWeak / kAiHeldStrong
  u8 nearestEnemyLand;  // 0 when an enemy land unit stands on it, else 255
  u8 threat;            // enemy units within 8 hexes (at most 255)
  u8 ownNear;           // the owner's units on it or within 8 hexes (at most 255)
};
#pragma pack(pop)
static_assert(sizeof(AiObjectiveRec) == 10);

extern AiObjectiveRec gAiObjectives[kAiMaxObjectives][kPlayerCount];  // [entry][owner]
extern u8 gAiObjectiveCount[kPlayerCount];
extern u8 gAiOwnTownCount;        // the current player's towns (terrain 0 and 1)
extern u8 gAiOwnPortCount;        // its ports (terrain 1 and 26)
extern u8 gAiOwnAirfieldCount;    // its airfields (terrain 33 and 34)
extern u8 gAiOwnVictoryHexCount;  // its victory hexes
extern u8 gAiContinents[kMaxMapSize][kMaxMapSize];                    // [x][y], 0 none
extern u8 gAiContinentUnits[kAiContinentCount][kPlayerCount];         // continent 0: elsewhere
extern u8 gAiPlaneCount[kPlayerCount];    // aircraft other than air transports
extern u8 gAiFighterCount[kPlayerCount];  // fighters; for the current player also air defence
extern i16 gAiEnemyUnitCount;             // units of every player but the current one
extern u8 gAiPinned[kUnitSlotCount];      // per slot of the current player: keeps its position
extern u8 gAiSeaDistance[kMaxMapSize][kMaxMapSize][kAiSeaLayers];   // [x][y][layer]

// The six neighbour directions of the hex grid.
inline constexpr u8 kAiNeighbourDirs[6] = {0, 1, 3, 4, 5, 7};

// Steps (x, y) to its neighbour in direction dir on gMap; false when that leaves the map.
bool AiNeighbourHex(u8 dir, u16 x, u16 y, u16* nx, u16* ny);
// The class of the unit's own equipment; 0xFF without one.
u8 AiOwnClass(const UnitRec* unit);
// The class of the unit's current equipment; 0xFF without one.
u8 AiCurClass(const UnitRec* unit);
// The continent of a hex; 0 off the map.
u8 AiContinentAt(u16 x, u16 y);
// Whether the current player's unit in that slot is pinned; false for another player's unit.
bool AiIsPinnedYN(const UnitRec* unit);
void AiPin(const UnitRec* unit);

void AiAddUpObjectives();
void AiFillContinents();
void AiAddUpUnits();
void AiCountUnit(const UnitRec* unit, u32 owner);
void AiBuildDistanceMaps();
