// The map editor's tile sets and palettes: every tile set held at once, a palette map of each
// set's default hex records (from its .TNM file), the tile-set list, the palette, choosing a
// tile and giving tiles a terrain id.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/map_state.h"

struct ElementRec;

inline constexpr u8 kDefaultTileTerrain = 4;       // a tile without a terrain record
inline constexpr u32 kTerrainIdRecordSize = 37;    // one HexRec in a .TNM file
inline constexpr u32 kTerrainIdHeaderSize = 2;     // the u16 record count
inline constexpr i32 kTileSetListRowHeight = 12;

// Rows of a palette for a set of tileCount tiles: 1 for an empty set.
u16 PaletteHeight(u32 tileCount);

// Fills the first tileCount cells of a palette of tile set `set` from a .TNM file's bytes (null
// for a missing file): the records the file holds, then defaults. Records with a terrain,
// nation or owner the game cannot index get safe values (logged). Returns the records taken.
u32 ApplyTerrainIds(const u8* data, std::size_t size, u32 tileCount, u8 set, const char* setName, HexRec* cells);

// Loads the tile files of every set (set n into buffer pair n, at most 13 sets) and builds
// their palettes; the count loaded is gTileFilesLoaded.
void LoadEditorTileSets();
// Gives the palette blocks back to the heap (shut-down, and before a new load).
void FreeEditorTileSets();

// The tile-set list (element 6 of the editor screen).
i32 TileSetListClick(ElementRec* element);
i32 DrawTileSetList(ElementRec* element);
// The palette (element 9).
i32 PaletteClick(ElementRec* element);
i32 DrawTilePalette(ElementRec* element);
i32 ShowTileInfoLine(ElementRec* element);

void ChooseTile(u16 x, u16 y);
void IdTile(ElementRec* paletteElement);
void IdAllTiles();

// The bottom screen row's text, drawn straight to the display over a strip of spaces.
inline constexpr i32 kInfoLineY = 470;
void ShowEditorInfoLine(const char* blank, const char* text, u8 letter, u8 shade);
