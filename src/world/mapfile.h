// Map files (.map) with their place-name files, and the tile sets a map uses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/types.h"
#include "world/map.h"

inline constexpr u32 kMapFileNameSize = 80;    // gMapFileName: 79 characters
inline constexpr u32 kLastMapNameSize = 128;   // gLastMapName: 127 characters
inline constexpr u32 kMapFileTailSize = kTileSetCount + 1 + 2;  // flags, map type, modifier
inline constexpr u32 kMaxTileSetsLoaded = 13;  // the tile buffer pairs made at start-up

// One tile set's place in the tile buffers.
struct TileSetRec {
  u32 tacticalIndex;   // buffer pair of its tactical tiles
  u32 tacticalCount;   // frames of the tactical file
  u32 strategicIndex;  // buffer pair of its strategic tiles
  u32 strategicCount;  // frames of the strategic file; only the map editor fills it
};

extern char gMapFileName[kMapFileNameSize];   // the map or scenario file's name without folder
extern char gLastMapName[kLastMapNameSize];   // the map file last read or written
extern TileSetRec gTileSets[kTileSetCount];
extern u8 gTileFilesLoaded;                   // buffer pairs in use

// A place-name table as the map keeps it: 100 entries of 30 bytes and the count in use.
struct PlaceNameTable {
  u32 count = 0;
  char bytes[kMaxPlaceNames * kPlaceNameSize] = {};
};

// The hexes and map settings read from a file, before they replace the current map.
struct MapData {
  u16 width = 0;
  u16 height = 0;
  std::vector<HexRec> hexes;
  u8 tileSetUsed[kTileSetCount] = {};
  u16 islandRangeModifier = 0;
  u8 mapType = 0;
};

// Parses a map file; false (and a log line saying why) for a short or bad file. Bytes after the
// map are not read, as the program never read them.
bool ParseMapFile(const u8* data, std::size_t size, MapData* out);

// Parses a place-name text file: one name per line, a last line without a line end not taken,
// names over 29 characters cut (and logged). keepEmptyLines is true for a map's names (line k
// is name k) and false for a scenario's (empty lines skipped). False when it holds more than
// 100 names.
bool ParsePlaceNameText(const u8* data, std::size_t size, bool keepEmptyLines, PlaceNameTable* out);

// A hex's owner (a player 0..5, neutral or true neutral) and nation (0..30 or none) are ones the
// rules can index with.
bool IsHexOwnerAndNationOkYN(i8 owner, u8 nation);

// Checks the hexes against the map's limits: terrain, tile set, map type, place-name index,
// owner and nation.
// With namesRead false (no names file), a name index is only checked against the table's room.
bool CheckMapData(const MapData& map, u32 nameCount, bool namesRead);

// Checks that LoadMapTileSets can load what the map uses, in every day/night and ground
// variant: each hex with a tile has its set flagged, at most 13 sets are flagged, each flagged
// set has a name in tilefile.txt and each of its tile files is archived and fits its buffer.
bool CheckMapTileSets(const MapData& map);

// Loads the tile files of the sets the map uses, in the variant for day or night and the
// ground condition, into the tile buffer pairs.
void LoadMapTileSets();
// Run after LoadMapTileSets; the map view sets it at start-up to fit the strategic map to the map.
extern void (*gTileSetsLoadedHook)();

// Replaces gMap's hexes, names and settings with the parsed ones (the old blocks are freed
// once the new ones are made). The view origin and editor size are set as a load does. A name
// table that cannot be made ends the program with namesOutOfMemory, each loader's own words.
void CommitMapData(MapData&& map, const PlaceNameTable& names, const char* namesOutOfMemory);

// Loads a map file and its place names; 1 loaded, 0 not found or refused (logged; the caller
// tells the player). A loaded map is announced with its type in a message box, and a second
// box says when its place-name file is missing.
int LoadMapFile(const char* path);
// Units placed outside the current map go back off it; deployment hexes outside it are dropped.
void FitScenarioToMap();

// Writes the map file and its place-name file; false when either could not be written (the
// player is told) or when the file exists and the player does not answer Yes to writing over it.
bool SaveMapFile(const char* path);

// The bytes of gMap as a map file.
std::vector<u8> BuildMapFile();

// Clears every hex's visibility bytes and sets its highlight bytes to highlight.
void ResetHexPlayerBytes(u8 highlight);

// Recomputes MapRec.tileSetUsed of gMap from its hexes.
void RecomputeTileSetsUsed();
