// The hex map's records and state: the hex record stored in map, scenario and saved-game files,
// the map descriptor with its one live instance gMap, and the lists of special hexes.
#pragma once

#include <cstddef>

#include "engine/types.h"

inline constexpr u16 kMaxMapSize = 72;          // columns and rows of the largest map
inline constexpr u16 kNoPlaceName = 0x7FFF;     // HexRec.name of a hex without a name
inline constexpr u16 kNoTile = 0xFFFF;          // HexRec.tile of a hex without a tile
inline constexpr u8 kNoTileSet = 0xFF;          // HexRec.tileSet of an empty hex
inline constexpr u32 kTileSetCount = 98;        // tile sets 0..97
inline constexpr u32 kMaxPlaceNames = 100;      // room in the place-name table
inline constexpr u32 kPlaceNameSize = 30;       // one entry: 29 characters and the terminator
inline constexpr u8 kTerrainCount = 37;         // terrain types 0..36
inline constexpr u8 kMapTypes = 3;          // map types 0..2
inline constexpr u32 kPlayerCount = 6;          // players 0..5 in every per-player table
inline constexpr i8 kNeutralOwner = -1;
inline constexpr i8 kTrueNeutralOwner = -2;
inline constexpr u8 kNoNation = 0xFF;

// Terrain numbers with a fixed meaning in the rules.
inline constexpr u8 kTerrainCity = 0;
inline constexpr u8 kTerrainPort = 1;
inline constexpr u8 kTerrainHardToSeeFromAir = 9;
inline constexpr u8 kTerrainPort2 = 26;
inline constexpr u8 kTerrainFirstWater = 28;
inline constexpr u8 kTerrainLastWater = 31;
inline constexpr u8 kTerrainAirfield = 33;
inline constexpr u8 kTerrainAirbase = 34;  // also serves aircraft on the six hexes around it
inline constexpr u8 kTerrainOwnership = 36;

// Highlight layer values.
inline constexpr u8 kHighlightNone = 0;
inline constexpr u8 kHighlightTransport = 1;
inline constexpr u8 kHighlightLit = 2;

#pragma pack(push, 1)
// One hex; its layout is a file format (map, scenario and saved-game files, terrain-id files).
struct HexRec {
  u16 name;            // index into the place-name table; kNoPlaceName = none
  u8 bombed;           // 1 = neutralised by a level bomber
  u8 victoryValue;     // 0 ordinary; n > 0 a victory hex worth n
  i8 owner;            // 0..5; -1 neutral; -2 true neutral
  u8 captured[6];      // per player: has taken the hex once already
  u8 roads;            // bit d = road towards StepHex direction d
  u16 tile;            // tile index in the tile set; kNoTile = none
  u8 tileSet;          // 0..97; kNoTileSet = empty
  u8 terrain;          // 0..36
  u8 nation;           // nation of the hex; kNoNation = none
  u8 visible[6];       // per player: the player sees this hex
  u8 highlight[6];     // per player: kHighlightNone/Transport/Lit
  i8 startOwner;       // owner at scenario start
  u8 reserved[7];      // not interpreted; kept as read
};
#pragma pack(pop)
static_assert(sizeof(HexRec) == 37);
static_assert(offsetof(HexRec, bombed) == 2);
static_assert(offsetof(HexRec, owner) == 4);
static_assert(offsetof(HexRec, captured) == 5);
static_assert(offsetof(HexRec, roads) == 11);
static_assert(offsetof(HexRec, tile) == 12);
static_assert(offsetof(HexRec, tileSet) == 14);
static_assert(offsetof(HexRec, terrain) == 15);
static_assert(offsetof(HexRec, nation) == 16);
static_assert(offsetof(HexRec, visible) == 17);
static_assert(offsetof(HexRec, highlight) == 23);
static_assert(offsetof(HexRec, startOwner) == 29);
static_assert(offsetof(HexRec, reserved) == 30);

// The map descriptor. It lives in memory only (the files store some of its fields), so its two
// tables are plain pointers: both are program-heap blocks owned by the map.
struct MapRec {
  u16 viewX;                       // left hex column of the map view
  u16 viewY;                       // top hex row of the map view
  u16 width;                       // columns, 1..72
  u16 height;                      // rows, 1..72
  char* names;                     // place names, kMaxPlaceNames entries of kPlaceNameSize bytes
  HexRec* hexes;                   // width x height hexes, row-major
  u8 tileSetUsed[kTileSetCount];   // 1 = the tile set occurs on the map
  u16 islandRangeModifier;         // multiplies equipment range for attacks
  u8 mapType;                      // 0..2
};

// A hex position in the special-hex lists; an x of kNoHexEntry ends a list.
#pragma pack(push, 1)
struct HexPosRec {
  u16 x;
  u16 y;
};
#pragma pack(pop)
static_assert(sizeof(HexPosRec) == 4);

inline constexpr u16 kNoHexEntry = 0xFFFF;
inline constexpr u32 kSpecialHexListSize = 50;   // room in the victory-hex and airfield lists
inline constexpr u32 kSpecialHexListLimit = 49;  // entries filled; the 50th stays the end mark
inline constexpr u32 kLandingHexCount = 7;

extern MapRec gMap;                                       // the current map
extern u32 gPlaceNameCount;                               // names in gMap.names
extern HexPosRec gVictoryHexes[kSpecialHexListSize];     // the map's victory hexes
extern u8 gVictoryHexCount;
extern HexPosRec gAirfieldList[kSpecialHexListSize];     // hexes of terrain 33 and 34
extern u8 gAirfieldCount;
extern HexPosRec gLandingHexes[kLandingHexCount];        // where the selected embarked unit may land
extern u8 gSpottingSuspended;                            // 1: spotting of units does nothing
