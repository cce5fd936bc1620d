/*
 * Holds all loaded tile sets in memory together, with a palette map per set whose cells carry the
 * default hex record of each tile. LoadEditorTileSets fills the tile buffers, the gTileSets rows
 * and the palettes, and must run before the drawing and mouse code has anything to work on. To
 * draw a palette or find the cell under the pointer, the code copies the palette of gEditTileSet
 * into gShownMap and uses the ordinary map view routines. Clicks either remember a tile for laying
 * or change the terrain in gTilePaletteMaps, the data that the .tnm writer reads.
 */
#include "editors/tilepalette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editors/mapedit_state.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "engine/wndproc.h"
#include "frontend/globe_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/mapfile.h"

namespace {

constexpr const char* kModule = "tilepalette";
constexpr char kEditorLight = 'L';   // the editor always shows the day tiles ...
constexpr char kEditorGround = 'D';  // ... of dry ground
constexpr u32 kTileFileNameSize = 32;
constexpr u32 kInfoTextSize = 256;
constexpr u8 kListChosenColour = 254;
constexpr u8 kListColour = 3;
constexpr u8 kTileInfoLetter = 40;
constexpr u8 kInfoShade = 15;
constexpr i32 kScreenRight = 639;
constexpr i32 kInfoLineBottom = 479;

u32 LoadedSetCount() { return gTileFilesLoaded; }

HexRec DefaultTileRecord(u32 tile, u8 set) {
  HexRec cell{};
  cell.name = kNoPlaceName;
  cell.tile = static_cast<u16>(tile);
  cell.tileSet = set;
  cell.terrain = kDefaultTileTerrain;
  cell.nation = kNoNation;
  return cell;
}

// A record from a file: the fields the game indexes with are brought into range.
void SanitiseTerrainRecord(HexRec* cell, u32 tile, const char* setName) {
  // The count is raised to at least 0 before the cast, since -1 as unsigned would be 4294967295
  // and let any terrain through. With no terrain names loaded, each record falls back to the
  // default terrain.
  if (cell->terrain >= static_cast<u32>(std::max(gTerrainNameCount, 0))) {
    DebugPrint("%s.TNM: tile %u has terrain %u; using %u.\n", setName, tile, cell->terrain, kDefaultTileTerrain);
    cell->terrain = kDefaultTileTerrain;
  }
  // kNoNation is a valid marker rather than an index, so it is let through before the range test.
  if (cell->nation != kNoNation && cell->nation >= static_cast<u32>(std::max(gNationNameCount, 0))) {
    DebugPrint("%s.TNM: tile %u has nation %u; using none.\n", setName, tile, cell->nation);
    cell->nation = kNoNation;
  }
  if (cell->owner < kTrueNeutralOwner || cell->owner >= static_cast<i32>(kPlayerCount)) {
    DebugPrint("%s.TNM: tile %u has owner %d; using neutral.\n", setName, tile, cell->owner);
    cell->owner = kNeutralOwner;
  }
}

// Kind 't' and set "abc" give "t_abc_LD.til". The fixed parts take 9 of the 31 usable characters,
// so a set name longer than 22 characters cuts into the ending.
void FormEditorTileName(char* out, char kind, const char* set) {
  std::snprintf(out, kTileFileNameSize, "%c_%s_%c%c.til", kind, set, kEditorLight, kEditorGround);
}

// A strategic buffer whose file could not be read holds no tiles rather than the last set's.
void MarkShapesEmpty(u8* buffer) {
  if (buffer != nullptr) std::memset(buffer, 0, 8);
}

// The tactical tiles are required and their failure is fatal; missing strategic tiles are only
// logged, and the set still counts as loaded.
void LoadSetTiles(u32 set, const char* name) {
  TileBufferRec& pair = gTileBuffers[gTileFilesLoaded];
  char file[kTileFileNameSize];
  FormEditorTileName(file, 't', name);
  if (LoadDataFile(file, pair.tactical, kTacticalTileBufferSize, __LINE__, kModule) == nullptr) {
    FatalError("Memory?: Unable to read: t_%s_%c%c.til\n", name, kEditorLight, kEditorGround);
  }
  FormEditorTileName(file, 's', name);
  if (VlxGetFileSize(file) < 0 ||
      LoadDataFile(file, pair.strategic, kStrategicTileBufferSize, __LINE__, kModule) == nullptr) {
    DebugPrint("Unable to read: s_%s_%c%c.til\n", name, kEditorLight, kEditorGround);
    MarkShapesEmpty(pair.strategic);
  }
  TileSetRec& row = gTileSets[set];
  // Both indices take the counter before it is raised, so they name the buffer pair just filled.
  // As sets load in order from 0 without gaps, pair number and set number agree, which lets
  // gTileFilesLoaded serve as the bound for set numbers elsewhere.
  row.tacticalIndex = gTileFilesLoaded;
  row.strategicIndex = gTileFilesLoaded;
  ++gTileFilesLoaded;
  row.tacticalCount = GetShapeCount(pair.tactical);
  row.strategicCount = GetShapeCount(pair.strategic);
  if (row.tacticalCount != row.strategicCount) {
    DebugPrint("For tile set %s, %d tac tiles, %d strat tiles.\n", name, static_cast<int>(row.tacticalCount),
               static_cast<int>(row.strategicCount));
  }
}

// The bytes a load without a buffer read: a loose file's size is not in the archive index.
std::size_t LoadedBlockBytes(const u8* block) {
  // The block's size includes the heap's overhead, which is taken off after a check that the
  // subtraction cannot wrap. Taking the smaller of that and gLastReadSize keeps the parser inside
  // the block. gLastReadSize belongs to the latest read, so call this before loading anything
  // else.
  const u32 capacity = GetMemBlockSize(block);
  if (capacity < kMemBlockOverhead) return 0;
  return std::min<u32>(gLastReadSize, capacity - kMemBlockOverhead);
}

// Needs the set's tacticalCount, so LoadSetTiles must have run for this set.
void BuildPalette(u32 set, const char* name) {
  const u32 tiles = gTileSets[set].tacticalCount;
  MapRec& palette = gTilePaletteMaps[set];
  Freemem(palette.hexes, __LINE__, kModule);
  palette = MapRec{};
  palette.width = kPaletteWidth;
  palette.height = PaletteHeight(tiles);
  const u32 cells = u32{palette.width} * palette.height;
  palette.hexes = static_cast<HexRec*>(MemCalloc(cells, sizeof(HexRec), __LINE__, kModule));
  if (palette.hexes == nullptr) FatalError("Unable to allocate memory for a map.");
  // The height is rounded up to whole rows, so the last row may have cells beyond the last tile.
  // Marking all cells as empty first leaves those as kNoTile, because ApplyTerrainIds fills only
  // the first `tiles` cells.
  for (u32 i = 0; i < cells; ++i) {
    palette.hexes[i].tile = kNoTile;
    palette.hexes[i].nation = kNoNation;
  }
  char file[kTileFileNameSize];
  std::snprintf(file, sizeof file, "%s.TNM", name);
  u8* data = LoadDataFile(file, nullptr, 0, __LINE__, kModule);
  const std::size_t bytes = data == nullptr ? 0 : LoadedBlockBytes(data);
  ApplyTerrainIds(data, bytes, tiles, static_cast<u8>(set), name, palette.hexes);
  Freemem(data, __LINE__, kModule);
}

// The palette cell under the pointer, with the shown set's palette copied into gShownMap.
bool PaletteCellUnderMouse(ElementRec* element, u16* col, u16* row) {
  if (gEditTileSet >= LoadedSetCount()) return false;
  // CalcVisibleHexes and GetHexUnderMouse come after this copy because they work on the shown map.
  // gShownMap still holds the palette when the function returns.
  gShownMap = gTilePaletteMaps[gEditTileSet];
  CalcVisibleHexes(&element->view);
  return GetHexUnderMouse(&element->view, col, row);
}

// Cells lie row by row. The result points into gTilePaletteMaps, so writing through it changes the
// palette itself; it is null outside the palette or when the set has none.
HexRec* PaletteCell(u16 col, u16 row) {
  MapRec& palette = gTilePaletteMaps[gEditTileSet];
  if (palette.hexes == nullptr || col >= palette.width || row >= palette.height) return nullptr;
  return &palette.hexes[u32{row} * palette.width + col];
}

// Giving a tile a terrain also clears its nation; the rest of the record, such as tile number and
// owner, stays.
void ApplyIdTerrain(HexRec* cell) {
  cell->terrain = gIdTerrain;
  cell->nation = kNoNation;
}

const char* TerrainNameOf(u8 terrain) {
  return terrain < gTerrainNameCount ? gTerrainNames[terrain] : "?";
}

}  // namespace

// Rounds up to whole rows. If the width were 4, 8 tiles would give 7 / 4 + 1 = 2 rows and 9 tiles
// 8 / 4 + 1 = 3; for 0 tiles, -1 / 4 truncates to 0 and gives 1.
u16 PaletteHeight(u32 tileCount) {
  // Signed, so that an empty set gets one row rather than 2^30.
  const i64 tiles = tileCount;
  return static_cast<u16>((tiles - 1) / kPaletteWidth + 1);
}

// The caller must provide room for tileCount cells; cells past that are not touched. A null `data`
// means no file, while a file too short for its header counts as holding no records.
u32 ApplyTerrainIds(const u8* data, std::size_t size, u32 tileCount, u8 set, const char* setName, HexRec* cells) {
  if (data == nullptr) {
    DebugPrint("Unable to load %s.TNM - %d tiles in this set (#%d)\n", setName, static_cast<int>(tileCount),
               static_cast<int>(set));
    for (u32 i = 0; i < tileCount; ++i) {
      cells[i] = HexRec{};
      cells[i].tile = static_cast<u16>(i);
      cells[i].tileSet = set;
      cells[i].terrain = kDefaultTileTerrain;
      cells[i].nation = kNoNation;
    }
    return 0;
  }
  u32 count = 0;
  if (size >= kTerrainIdHeaderSize) count = data[0] | u32{data[1]} << 8;
  // The count is the file's word; the bytes behind it are what it holds.
  const u32 held = size >= kTerrainIdHeaderSize ? static_cast<u32>((size - kTerrainIdHeaderSize) / kTerrainIdRecordSize) : 0;
  // Only whole records count. A file of 377 bytes that promises 12 holds (377 - 2) / 37 = 10, with
  // 5 bytes left over, so the count drops to 10.
  if (held < count) {
    DebugPrint("%s.TNM promises %u records and holds %u.\n", setName, count, held);
    count = held;
  }
  // Surplus records are ignored, which keeps the copy within the tileCount cells.
  const u32 taken = std::min(count, tileCount);
  for (u32 i = 0; i < taken; ++i) {
    std::memcpy(&cells[i], data + kTerrainIdHeaderSize + i * kTerrainIdRecordSize, kTerrainIdRecordSize);
    SanitiseTerrainRecord(&cells[i], i, setName);
  }
  // The count may have been lowered above, so a truncated file also ends up here and its missing
  // records get defaults.
  if (count < tileCount) {
    DebugPrint("You've added new tiles to this set.\n");
    for (u32 i = count; i < tileCount; ++i) cells[i] = DefaultTileRecord(i, set);
  } else if (count > tileCount) {
    DebugPrint(" + We have fewer tiles than descriptions... and I don't care.\n");
  }
  return taken;
}

// Clearing each record after freeing its block leaves no stale pointer or size, so a second call
// finds nothing to free twice.
void FreeEditorTileSets() {
  for (MapRec& palette : gTilePaletteMaps) {
    Freemem(palette.hexes, __LINE__, kModule);
    palette = MapRec{};
  }
}

void LoadEditorTileSets() {
  // Must be zeroed before the loop, since LoadSetTiles picks its buffer pair by this counter.
  gTileFilesLoaded = 0;
  // The tiles overwrite the big buffer the globe and campaign pictures live in.
  gGlobeShape = nullptr;
  gCampSelShape = nullptr;
  FreeEditorTileSets();
  const u32 named = std::min<u32>(gTileSetCount, kTileSetNameCapacity);
  for (u32 set = 0; set < named; ++set) {
    const char* name = gTileSetNames[set] != nullptr ? gTileSetNames[set] : "";
    // Sets past the limit are only logged, so the loaded ones are always the first in the list.
    if (set >= kMaxTileSetsLoaded) {
      DebugPrint("Tile set %s (#%u) left out: the editor holds %u sets.\n", name, set, kMaxTileSetsLoaded);
      continue;
    }
    LoadSetTiles(set, name);
    BuildPalette(set, name);
  }
  gEditTileSet = 0;
}

// With gMouseY at 30 the row is 30 / 12 = 2; with the list scrolled to 3 that means set 5, or set
// 4 if only five are loaded. Clicks on a row number at or past the loaded count do nothing, which
// also covers an empty list.
i32 TileSetListClick(ElementRec* element) {
  (void)element;
  const i32 row = gMouseY / kTileSetListRowHeight;
  const i32 count = static_cast<i32>(LoadedSetCount());
  if (row >= count) return 0;
  const i32 set = std::min(gTileSetListTop + row, count - 1);
  gEditTileSet = static_cast<u32>(std::max(set, 0));
  gRedrawNeeded = 1;
  return 0;
}

i32 DrawTileSetList(ElementRec* element) {
  const i32 x = element->x, y = element->y, w = element->w, h = element->h;
  // Only whole rows are drawn: a height of 100 fits 100 / 12 = 8, so a list scrolled to 3 shows
  // sets 3 to 10, or fewer if the loaded sets end sooner.
  const i32 last = std::min(gTileSetListTop + h / kTileSetListRowHeight, static_cast<i32>(LoadedSetCount()));
  SetCurrentFont(element->font != nullptr ? element->font : gDefaultFont);
  for (i32 i = std::max(gTileSetListTop, 0); i < last; ++i) {
    char line[kInfoTextSize];
    std::snprintf(line, sizeof line, "%s:%d\n", gTileSetNames[i] != nullptr ? gTileSetNames[i] : "",
                  static_cast<int>(gTileSets[i].tacticalCount));
    const i32 top = y + (i - gTileSetListTop) * kTileSetListRowHeight;
    ShowTextInRect(line, x + 2, top, x + w, top + kTileSetListRowHeight, 0,
                   static_cast<u32>(i) == gEditTileSet ? kListChosenColour : kListColour);
  }
  DrawFrameRect(x, y, x + w, y + h);
  return 0;
}

i32 DrawTilePalette(ElementRec* element) {
  // Nothing is drawn while gStrategicTiles is 1 or when no loaded set is selected.
  if (gStrategicTiles == 1 || gEditTileSet >= LoadedSetCount()) return 0;
  gShownMap = gTilePaletteMaps[gEditTileSet];
  CalcVisibleHexes(&element->view);
  DrawMapLayer(&element->view);
  DrawFrameRect(element->x, element->y, element->x + element->w, element->y + element->h);
  return 0;
}

// In ID mode IdTile looks up the cell again itself, so it is called even when the pointer is off
// the palette; then it only asks for a redraw.
i32 PaletteClick(ElementRec* element) {
  u16 col = 0, row = 0;
  const bool onCell = PaletteCellUnderMouse(element, &col, &row);
  if (gMapEditMode == kMapEditLayTiles && onCell) {
    ChooseTile(col, row);
  } else if (gMapEditMode == kMapEditIdTiles) {
    IdTile(element);
  }
  return 0;
}

// The choice is kept per set as column and row, so going back to a set finds its earlier tile
// still chosen.
void ChooseTile(u16 x, u16 y) {
  if (gEditTileSet >= kTileSetCount) return;
  gEditTileChoice[gEditTileSet] = TileChoiceRec{x, y};
  gRedrawNeeded = 1;
}

void IdTile(ElementRec* paletteElement) {
  u16 col = 0, row = 0;
  if (PaletteCellUnderMouse(paletteElement, &col, &row)) {
    if (HexRec* cell = PaletteCell(col, row)) ApplyIdTerrain(cell);
  }
  gRedrawNeeded = 1;
}

// Covers the whole grid of the selected set only, including unused cells in the last row. Those
// keep kNoTile and are not written to the .tnm file.
void IdAllTiles() {
  if (gEditTileSet < LoadedSetCount()) {
    MapRec& palette = gTilePaletteMaps[gEditTileSet];
    const u32 cells = u32{palette.width} * palette.height;
    for (u32 i = 0; i < cells && palette.hexes != nullptr; ++i) ApplyIdTerrain(&palette.hexes[i]);
  }
  gRedrawNeeded = 1;
}

void ShowEditorInfoLine(const char* blank, const char* text, u8 letter, u8 shade) {
  const u8 colours[2] = {letter, shade};
  u8 table[256];
  // The colours are changed in a copy, so gTextColors stays as it was for other text.
  std::memcpy(table, gTextColors, sizeof table);
  table[0] = colours[0];
  table[1] = colours[1];
  // The blanks go to the display before the text, so a shorter line leaves no remains of a longer
  // one.
  DrawString(&gScreenView, 0, kInfoLineY, gCurrentFont, blank, table);
  OffscreenToPrimary(0, kInfoLineY, kScreenRight, kInfoLineBottom);
  DrawString(&gScreenView, 0, kInfoLineY, gCurrentFont, text, table);
  OffscreenToPrimary(0, kInfoLineY, kScreenRight, kInfoLineBottom);
}

// The number after the coordinates is the cell's index counted row by row. Off the palette, the
// line stays all spaces and so wipes the last text; on it, the closing %39s pads with 39 spaces.
i32 ShowTileInfoLine(ElementRec* element) {
  static constexpr char kBlank65[] = "                                                                 ";
  static constexpr char kBlank59[] = "                                                           ";
  static_assert(sizeof kBlank65 == 66 && sizeof kBlank59 == 60);
  char line[kInfoTextSize];
  std::snprintf(line, sizeof line, "%s", kBlank59);
  u16 col = 0, row = 0;
  if (PaletteCellUnderMouse(element, &col, &row)) {
    const HexRec* cell = PaletteCell(col, row);
    const char* setName = gTileSetNames[gEditTileSet] != nullptr ? gTileSetNames[gEditTileSet] : "";
    std::snprintf(line, sizeof line, "%s (%02d, %02d=%d)   %s    nation:%d%39s", setName, col, row,
                  col + kPaletteWidth * row, cell != nullptr ? TerrainNameOf(cell->terrain) : "",
                  cell != nullptr ? cell->nation : 0, "");
  }
  ShowEditorInfoLine(kBlank65, line, kTileInfoLetter, kInfoShade);
  return 0;
}
