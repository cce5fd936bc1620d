/*
 * Creates, paints, saves and loads gMap, the one map being edited. Laying a tile copies a cell of
 * the shown palette into a hex. Saving passes the map check, the question about geo names and the
 * file dialog in turn, and a refusal at one of them ends it before anything is written. The new,
 * save and load buttons ask for a redraw whatever the outcome.
 */
#include "editors/mapops.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "editors/hexprops.h"
#include "editors/mapedit_state.h"
#include "editors/mapsize_state.h"
#include "editors/maptools.h"
#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"
#include "world/mapfile.h"
#include "world/movestate.h"

namespace {

constexpr const char* kModule = "mapops";
constexpr u16 kNewMapIslandRangeModifier = 1;

// The file name after the last folder separator of a dialog's path.
std::string_view FileNamePart(const char* path) {
  // "maps\a.map" and "C:a.map" both give "a.map"; a path ending in a separator gives an empty
  // name. The view points into path, which must outlive it.
  const std::string_view all(path);
  const std::size_t cut = all.find_last_of("\\/:");
  return cut == std::string_view::npos ? all : all.substr(cut + 1);
}

// Starts from zeroes, then sets the fields that have a "none" or neutral value of their own.
HexRec BlankHex() {
  HexRec hex{};
  hex.name = kNoPlaceName;
  hex.tile = kNoTile;
  hex.tileSet = kNoTileSet;
  hex.owner = kNeutralOwner;
  hex.nation = kNoNation;
  std::memset(hex.highlight, kHighlightTransport, sizeof hex.highlight);
  return hex;
}

// A geo keeps no place names: the player may drop them or keep the map unsaved.
bool MayDropGeoNamesYN() {
  if (gPlaceNameCount == 0) return true;
  const i32 answer = AskMessageBox("Geo Map has strings attached.\nCan't save as Geo with strings.\nKill the strings?",
                                   "No Strings", MB_YESNO);
  if (answer != IDYES) return false;
  // The names go as soon as the player says yes, before the file dialog opens.
  gPlaceNameCount = 0;
  return true;
}

}  // namespace

bool IsGeoSizedYN() { return gMap.width == kGeoSize && gMap.height == kGeoSize; }

bool ReadyEditMapForSaveYN() { return !IsGeoSizedYN() || MayDropGeoNamesYN(); }

void CreateEditMap() {
  gMap.width = static_cast<u16>(gEditMapWidth);
  gMap.height = static_cast<u16>(gEditMapHeight);
  gMap.viewX = 0;
  gMap.viewY = 0;
  Freemem(gMap.hexes, __LINE__, kModule);
  Freemem(gMap.names, __LINE__, kModule);
  // Until the new blocks exist the pointers are null instead of stale; LayTile tests hexes for
  // that.
  gMap.hexes = nullptr;
  gMap.names = nullptr;
  // Zeroed blocks: heap garbage would otherwise be saved into the map's unset fields.
  const u32 cells = u32{gMap.width} * gMap.height;
  gMap.hexes = static_cast<HexRec*>(MemCalloc(cells, sizeof(HexRec), __LINE__, kModule));
  if (gMap.hexes == nullptr) FatalError("Couldn't allocate memory for map.\n");
  gPlaceNameCount = 0;
  gMap.names = static_cast<char*>(MemCalloc(kMaxPlaceNames, kPlaceNameSize, __LINE__, kModule));
  if (gMap.names == nullptr) FatalError("Couldn't allocate memory for map.\n");
  std::memset(gMap.tileSetUsed, 0, sizeof gMap.tileSetUsed);
  gMap.islandRangeModifier = kNewMapIslandRangeModifier;
  const HexRec blank = BlankHex();
  for (u32 i = 0; i < cells; ++i) gMap.hexes[i] = blank;
}

void LayTile(u16 x, u16 y) {
  // A bad set, a missing map or a hex outside it is ignored without a message.
  if (gEditTileSet >= kTileSetCount || gMap.hexes == nullptr || x >= gMap.width || y >= gMap.height) return;
  const MapRec& palette = gTilePaletteMaps[gEditTileSet];
  const TileChoiceRec choice = gEditTileChoice[gEditTileSet];
  if (palette.hexes == nullptr || choice.x >= palette.width || choice.y >= palette.height) return;
  // Palette rows are four cells wide: choice 2, 5 is cell 5 * 4 + 2 = 22.
  const HexRec& record = palette.hexes[u32{choice.y} * kPaletteWidth + choice.x];
  HexRec& hex = gMap.hexes[u32{y} * gMap.width + x];
  hex.tile = record.tile;
  hex.tileSet = static_cast<u8>(gEditTileSet);
  // Laying a tile also wipes the hex's name, victory value, nation, roads and bomb damage; its
  // owner stays.
  hex.name = kNoPlaceName;
  hex.terrain = record.terrain;
  hex.bombed = 0;
  hex.victoryValue = 0;
  hex.nation = kNoNation;
  hex.roads = 0;
}

void OpenHexProperties(u16 x, u16 y) {
  // Set before the dialog runs, as RunHexPropertiesDialog takes no arguments to tell it the hex.
  gWorkHexX = x;
  gWorkHexY = y;
  RunHexPropertiesDialog();
  gMapEditMode = kMapEditLayTiles;
  gLeftButtonDown = 0;
}

bool SaveEditMapTo(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const std::string name(FileNamePart(path));
  // Only the last part of the path is checked, not its folders.
  if (!IsSafeFileName(name)) {
    std::snprintf(gMessageText, sizeof gMessageText, "%s\n%s", TempText(kWriteFailedText), path);
    ShowMessageBox(gMessageText);
    return false;
  }
  return SaveMapFile(path);
}

bool WriteLastMapFile() {
  // strnlen stops at the array's end, so a name that fills it without a terminator is still read
  // within bounds.
  std::string line(gLastMapName, strnlen(gLastMapName, sizeof gLastMapName));
  line += '\n';
  return WriteGameFileAtomic(kLastMapFile, line.data(), line.size());
}

i32 MapEditNewMap(ElementRec* /*element*/) {
  CreateEditMap();
  gRedrawNeeded = 1;
  return 0;
}

i32 MapEditSave(ElementRec* /*element*/) {
  char path[kChosenPathSize] = {};
  // The order counts: each step runs only if the one before agreed. A 12 x 12 map is offered as a
  // geo file, other sizes as a map.
  if (CheckMapBeforeSave() != 0 && ReadyEditMapForSaveYN() && ChooseFileToSave(nullptr, path, IsGeoSizedYN() ? kGeoFileKind : kMapFileKind) != 0) {
    SaveEditMapTo(path);
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 MapEditLoad(ElementRec* /*element*/) {
  char path[kChosenPathSize] = {};
  // Cancelling the dialog skips the load, so the message appears only for a chosen file that
  // failed.
  if (ChooseFileToOpen(nullptr, path, kMapFileKind) != 0 && LoadMapFile(path) == 0) {
    ShowMessageBox(TempText(kLoadFailedText));
  }
  gRedrawNeeded = 1;
  return 0;
}

i32 MapEditQuit(ElementRec* /*element*/) {
  // A failed write is only logged; the program shuts down all the same.
  if (!WriteLastMapFile()) DebugPrint("Unable to write %s.\n", kLastMapFile);
  ShutDownProgram();
  return 0;
}
