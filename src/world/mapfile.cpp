/*
 * Turns map files and their place-name files into the live gMap and back, and loads the tiles a
 * map uses. LoadMapFile has ParseMapFile and ParsePlaceNameText build private copies, passes them
 * through CheckMapData and CheckMapTileSets, and only then lets CommitMapData replace gMap, so a
 * refused file leaves the current map as it was. FitScenarioToMap then adjusts units and
 * deployment hexes to the new size. LoadMapTileSets is a separate step that relies on those checks
 * and on gMap.tileSetUsed. SaveMapFile goes the other way, refreshing the tile-set flags before it
 * writes the map and then the names.
 */
#include "world/mapfile.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "editors/mapsize_state.h"
#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "frontend/globe_state.h"
#include "platform/files.h"
#include "platform/window.h"
#include "screens/deploy_state.h"
#include "world/scenario_state.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "screens/purchase_state.h"
#include "world/bytes.h"
#include "world/turn_state.h"
#include "world/units.h"

char gMapFileName[kMapFileNameSize];   // name of the loaded map or scenario file
char gLastMapName[kLastMapNameSize];   // path of the map file last read or written
TileSetRec gTileSets[kTileSetCount];   // where each tile set's tiles are loaded
u8 gTileFilesLoaded;                   // tile buffer pairs in use

namespace {

constexpr const char* kModule = "mapfile";
constexpr u32 kMaxPlaceNameChars = kPlaceNameSize - 1;
constexpr u32 kMaxStemChars = 64;  // a file stem pasted into a side-file path
constexpr u32 kNoPlaceNamesText = 59;   // gTempText: title and message when the names are missing
constexpr u32 kMapTypeTitleText = 300;  // gTempText: the map-type box's title, before the type
constexpr u32 kMapTypeMessageText = 301;

// Tells the player which kind of map was loaded.
void ShowMapTypeBox() {
  std::string title = TempText(kMapTypeTitleText);
  if (gMap.mapType < kMapTypes) title += gMapTypeNames[gMap.mapType];
  DlgOut(title.c_str(), kDlgOutCentre, TempText(kMapTypeMessageText));
}

// The file name of a Windows-form path without its folder.
std::string_view FileNamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file name without folder and extension; empty when it is not safe to paste into a path.
std::string SafeStem(const char* path) {
  // The folder goes first, so a dot in a folder name cannot be taken for the extension:
  // maps\v1.2\europe gives europe, and maps\europe.old.map gives europe.old.
  std::string_view name = FileNamePart(path);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.size() > kMaxStemChars || !IsSafeFileName(name)) return {};
  return std::string(name);
}

// Tries the path as given, then the bare file name. opened receives whichever of the two was read
// and stays untouched on failure.
bool ReadWithFolderFallback(const char* path, std::vector<u8>* data, std::string* opened) {
  if (ReadGameFile(path, *data)) {
    *opened = path;
    return true;
  }
  const std::string_view name = FileNamePart(path);
  if (name.size() == std::strlen(path)) return false;
  const std::string bare(name);
  if (!ReadGameFile(bare.c_str(), *data)) return false;
  *opened = bare;
  return true;
}

bool IsKnownTileSet(u8 tileSet) { return tileSet < kTileSetCount || tileSet == kNoTileSet; }

constexpr u32 kTileFileNameSize = 64;
constexpr char kDayLetter = 'L';
// D means night in the light position and dry in the ground position, so t_x_DD.til is night on
// dry ground and t_x_LS.til is day on frozen ground.
constexpr char kNightLetter = 'D';
constexpr char kDryLetter = 'D';     // mud uses the dry tiles too
constexpr char kFrozenLetter = 'S';

// out needs kTileFileNameSize bytes; a longer name is cut at 63 characters. The check before a
// load and the load itself both form names here, so they ask for the same file.
void FormTileFileName(char* out, char kind, const char* set, char light, char ground) {
  std::snprintf(out, kTileFileNameSize, "%c_%s_%c%c.til", kind, set, light, ground);
}

const char* TileSetName(u32 set) {
  if (set >= gTileSetCount || set >= kTileSetNameCapacity) return nullptr;
  return gTileSetNames[set];
}

// One tile file must be archived and fit its buffer.
bool IsTileFileLoadableYN(char kind, const char* set, char light, char ground, u32 capacity) {
  char name[kTileFileNameSize];
  FormTileFileName(name, kind, set, light, ground);
  const i32 size = VlxGetFileSize(name);
  if (size < 0 || static_cast<u32>(size) > capacity) {
    DebugPrint("Tile file %s is %s.\n", name, size < 0 ? "missing" : "too big for its buffer");
    return false;
  }
  return true;
}

}  // namespace

// The layout is width and height (two bytes each), the hexes row by row, 98 tile-set flags, the
// map type and the range modifier. A 10x10 map needs 4 + 100 * 37 + 101 = 3805 bytes. The result
// is built in a local MapData and moved to out at the end, so a failure leaves out alone.
bool ParseMapFile(const u8* data, std::size_t size, MapData* out) {
  ByteReader in(data, size);
  MapData map;
  if (!in.ReadValue(&map.width) || !in.ReadValue(&map.height)) {
    DebugPrint("Map file too short for its size.\n");
    return false;
  }
  if (map.width == 0 || map.height == 0 || map.width > kMaxMapSize || map.height > kMaxMapSize) {
    DebugPrint("Too big of a map is sucking my will to live....(%dx%d)\n", map.width, map.height);
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(map.width) * map.height;
  // This one test covers the four reads that follow, whose results are therefore not checked.
  if (in.Remaining() < count * sizeof(HexRec) + kMapFileTailSize) {
    DebugPrint("Map file is %zu bytes, a %dx%d map needs %zu.\n", size, map.width, map.height,
               4 + count * sizeof(HexRec) + kMapFileTailSize);
    return false;
  }
  map.hexes.resize(count);
  in.Read(map.hexes.data(), count * sizeof(HexRec));
  in.Read(map.tileSetUsed, sizeof map.tileSetUsed);
  // The file holds the type before the modifier, the reverse of MapRec's field order; BuildMapFile
  // has to write them in this same order.
  in.ReadValue(&map.mapType);
  in.ReadValue(&map.islandRangeModifier);
  *out = std::move(map);
  return true;
}

// With keepEmptyLines the lines Rome, empty, Bari give entries 0, 1 and 2; without it Bari becomes
// entry 1. Hexes refer to names by index, so dropping an empty line of a map's file would shift
// the names after it.
bool ParsePlaceNameText(const u8* data, std::size_t size, bool keepEmptyLines, PlaceNameTable* out) {
  PlaceNameTable names;
  std::size_t pos = 0;
  while (pos < size) {
    const u8* end = static_cast<const u8*>(std::memchr(data + pos, '\n', size - pos));
    if (end == nullptr) break;  // a last line without a line end is not taken
    std::size_t length = static_cast<std::size_t>(end - (data + pos));
    const std::size_t next = pos + length + 1;
    if (length > 0 && data[pos + length - 1] == '\r') --length;
    if (length == 0 && !keepEmptyLines) {
      pos = next;
      continue;
    }
    // Tested after the skipping of empty lines and before the copy: a 101st entry refuses the
    // whole text instead of writing past the table.
    if (names.count >= kMaxPlaceNames) {
      DebugPrint("More than %u place names.\n", kMaxPlaceNames);
      return false;
    }
    if (length > kMaxPlaceNameChars) {
      DebugPrint("Place name %u cut to %u characters.\n", names.count, kMaxPlaceNameChars);
      length = kMaxPlaceNameChars;
    }
    // No terminator is copied: the table starts zeroed and length is at most 29, so the entry's
    // last byte stays zero.
    std::memcpy(names.bytes + names.count * kPlaceNameSize, data + pos, length);
    ++names.count;
    pos = next;
  }
  *out = names;
  return true;
}

bool IsHexOwnerAndNationOkYN(i8 owner, u8 nation) {
  const bool ownerOk = owner == kNeutralOwner || owner == kTrueNeutralOwner ||
                       (owner >= 0 && static_cast<u32>(owner) < kPlayerCount);
  return ownerOk && (nation < kNationCount || nation == kNoNation);
}

bool CheckMapData(const MapData& map, u32 nameCount, bool namesRead) {
  if (map.mapType >= kMapTypes) {
    DebugPrint("Bad map type %d.\n", map.mapType);
    return false;
  }
  // Without a names file the count is 0 and would refuse each named hex, so the table's 100
  // entries are the limit and such hexes get an empty name. With 12 names read, index 12 is
  // already refused.
  const u32 nameLimit = namesRead ? nameCount : kMaxPlaceNames;
  for (std::size_t i = 0; i < map.hexes.size(); ++i) {
    const HexRec& hex = map.hexes[i];
    const u32 x = static_cast<u32>(i % map.width);
    const u32 y = static_cast<u32>(i / map.width);
    if (hex.terrain >= kTerrainCount) {
      DebugPrint("Hex %u,%u: bad terrain %d.\n", x, y, hex.terrain);
      return false;
    }
    if (!IsKnownTileSet(hex.tileSet)) {
      DebugPrint("Hex %u,%u: bad tile set %d.\n", x, y, hex.tileSet);
      return false;
    }
    if (!IsHexOwnerAndNationOkYN(hex.owner, hex.nation)) {
      DebugPrint("Hex %u,%u: bad owner %d or nation %d.\n", x, y, hex.owner, hex.nation);
      return false;
    }
    if (hex.name != kNoPlaceName && hex.name >= nameLimit) {
      DebugPrint("Hex %u,%u: place name %d of %u.\n", x, y, hex.name, nameLimit);
      return false;
    }
  }
  return true;
}

bool CheckMapTileSets(const MapData& map) {
  for (const HexRec& hex : map.hexes) {
    // A number over 97, the empty mark 255 included, is caught first, so it never indexes the
    // flags. A hex without a tile may name an unflagged set.
    if (hex.tile != kNoTile && (hex.tileSet >= kTileSetCount || map.tileSetUsed[hex.tileSet] == 0)) {
      DebugPrint("A hex uses tile set %d, which the map does not flag.\n", hex.tileSet);
      return false;
    }
  }
  u32 used = 0;
  for (u8 flag : map.tileSetUsed) used += flag != 0 ? 1 : 0;
  if (used > kMaxTileSetsLoaded) {
    DebugPrint("The map uses %u tile sets; %u fit.\n", used, kMaxTileSetsLoaded);
    return false;
  }
  for (u32 set = 0; set < kTileSetCount; ++set) {
    if (map.tileSetUsed[set] == 0) continue;
    const char* name = TileSetName(set);
    if (name == nullptr) {
      DebugPrint("Tile set %u has no name.\n", set);
      return false;
    }
    // Eight files per set are checked, not just those for the present light and ground, because
    // LoadMapTileSets picks its variant when it runs and treats a file it cannot read as fatal.
    for (char light : {kDayLetter, kNightLetter}) {
      for (char ground : {kDryLetter, kFrozenLetter}) {
        if (!IsTileFileLoadableYN('t', name, light, ground, kTacticalTileBufferSize) ||
            !IsTileFileLoadableYN('s', name, light, ground, kStrategicTileBufferSize)) {
          return false;
        }
      }
    }
  }
  return true;
}

void (*gTileSetsLoadedHook)() = nullptr;

void LoadMapTileSets() {
  const char light = gSunOutYN != 0 ? kDayLetter : kNightLetter;
  const char ground = gGroundCondition == kGroundFrozen ? kFrozenLetter : kDryLetter;
  gTileFilesLoaded = 0;
  // The tiles overwrite the big buffer the globe and campaign pictures live in.
  gGlobeShape = nullptr;
  gCampSelShape = nullptr;
  for (u32 set = 0; set < kTileSetCount; ++set) {
    if (gMap.tileSetUsed[set] == 0) continue;
    const char* name = TileSetName(set);
    if (name == nullptr || gTileFilesLoaded >= kMaxTileSetsLoaded) continue;  // refused at load
    // Pairs are handed out in load order, not by set number: if only sets 3 and 40 are flagged,
    // they get pairs 0 and 1, and gTileSets[40] records index 1.
    TileBufferRec& pair = gTileBuffers[gTileFilesLoaded];
    char file[kTileFileNameSize];
    FormTileFileName(file, 't', name, light, ground);
    if (LoadDataFile(file, pair.tactical, kTacticalTileBufferSize, __LINE__, kModule) == nullptr) {
      FatalError("Memory?: Unable to read: t_%s_%c%c.til\n", name, light, ground);
    }
    FormTileFileName(file, 's', name, light, ground);
    if (LoadDataFile(file, pair.strategic, kStrategicTileBufferSize, __LINE__, kModule) == nullptr) {
      FatalError("Unable to read: s_%s_%c%c.til\n", name, light, ground);
    }
    gTileSets[set].tacticalIndex = gTileFilesLoaded;
    gTileSets[set].tacticalCount = GetShapeCount(pair.tactical);
    gTileSets[set].strategicIndex = gTileFilesLoaded;
    ++gTileFilesLoaded;
  }
  DebugPrint("I loaded %d tile sets...\n", gTileFilesLoaded);
  if (gTileSetsLoadedHook != nullptr) gTileSetsLoadedHook();
}

// Both new blocks are made and filled before the old ones are freed. The closing copy into
// gShownMap shares their pointers and owns nothing, so it has to be renewed whenever gMap's blocks
// are replaced.
void CommitMapData(MapData&& map, const PlaceNameTable& names, const char* namesOutOfMemory) {
  const u32 hexBytes = static_cast<u32>(map.hexes.size() * sizeof(HexRec));
  auto* hexes = static_cast<HexRec*>(MemAlloc(hexBytes, __LINE__, kModule));
  if (hexes == nullptr) FatalError("Couldn't allocate memory for map.\n");
  auto* table = static_cast<char*>(MemAlloc(sizeof names.bytes, __LINE__, kModule));
  if (table == nullptr) FatalError("%s", namesOutOfMemory);
  std::memcpy(hexes, map.hexes.data(), hexBytes);
  std::memcpy(table, names.bytes, sizeof names.bytes);

  Freemem(gMap.hexes, __LINE__, kModule);
  Freemem(gMap.names, __LINE__, kModule);
  gMap.hexes = hexes;
  gMap.names = table;
  gPlaceNameCount = names.count;
  gMap.width = map.width;
  gMap.height = map.height;
  const u16 origin = IsGameModeYN(kModeMapEditor) ? 0 : 1;
  gMap.viewX = origin;
  gMap.viewY = origin;
  gEditMapWidth = map.width;
  gEditMapHeight = map.height;
  std::memcpy(gMap.tileSetUsed, map.tileSetUsed, sizeof gMap.tileSetUsed);
  gMap.islandRangeModifier = map.islandRangeModifier;
  gMap.mapType = map.mapType;
  // The rules step hexes on gShownMap before any screen refreshes it; during play the two agree.
  gShownMap = gMap;
}

// A map loaded over a scenario may be smaller than the one its units and deployment hexes were
// placed on: what lies outside would make the saved scenario unreadable, so units there wait off
// the map again and such deployment hexes are dropped.
void FitScenarioToMap() {
  const u16 w = gMap.width, h = gMap.height;
  bool moved = false;
  for (auto& slots : gUnits) {
    for (UnitRec& u : slots) {
      if (u.strength == 0 || u.offMap != 0 || u.containerSlot != kNoSlot) continue;
      if (u.x < w && u.y < h) continue;
      u.offMap = 1;
      u.x = kUnplacedPos;
      u.y = kUnplacedPos;
      moved = true;
    }
  }
  if (moved) RebuildUnitMap();
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // Counted down, so a removal that closes the gap cannot make the loop skip an entry.
    for (u32 i = gScenario.deployHexCount[p]; i-- > 0;) {
      if (i >= kDeployHexRoom) continue;
      const DeployHexRec& hex = gScenario.deployHexes[i][p];
      if (hex.x >= w || hex.y >= h) RemoveDeployHex(p, i);
    }
  }
}

int LoadMapFile(const char* path) {
  std::vector<u8> bytes;
  std::string opened;
  if (path == nullptr || !ReadWithFolderFallback(path, &bytes, &opened)) {
    DebugPrint("Error loading map:%s\n", path != nullptr ? path : "");
    return 0;
  }
  MapData map;
  if (!ParseMapFile(bytes.data(), bytes.size(), &map)) {
    DebugPrint("Refused map:%s\n", opened.c_str());
    return 0;
  }

  // The place names: "%smaps\s%s.tst" in the program folder, else "s%s.tst" here.
  PlaceNameTable names;
  bool namesRead = false;
  // For europe.map the names file is seurope.tst. An empty stem means the name may not be pasted
  // into a path; the map then loads as one without names.
  const std::string stem = SafeStem(opened.c_str());
  if (!stem.empty()) {
    std::vector<u8> text;
    const std::string inMaps = std::string(gInstallPath) + "maps\\s" + stem + ".tst";
    const std::string here = "s" + stem + ".tst";
    if (ReadGameFile(inMaps.c_str(), text) || ReadGameFile(here.c_str(), text)) {
      // A missing names file still lets the map load; one that is found but does not parse refuses
      // it.
      if (!ParsePlaceNameText(text.data(), text.size(), true, &names)) {
        DebugPrint("Refused place names of map:%s\n", opened.c_str());
        return 0;
      }
      namesRead = true;
    }
  }
  // The last point of refusal: from CommitMapData on, gMap is changed and nothing returns 0.
  if (!CheckMapData(map, names.count, namesRead) || !CheckMapTileSets(map)) {
    DebugPrint("Refused map:%s\n", opened.c_str());
    return 0;
  }

  CommitMapData(std::move(map), names, "Unable to allocate memory for the terrain strings.\n");
  FitScenarioToMap();
  std::string fileName(FileNamePart(opened));
  CopyText(gMapFileName, fileName.c_str());
  gDeployHoverUnit = nullptr;
  gUndeployedUnitPtr = nullptr;
  gDeploySelectedUnit = nullptr;
  gSelectedUnit = nullptr;
  gPurchasedUnit = nullptr;
  CopyText(gLastMapName, path);
  // The hex records come from the file with visibility and highlight bytes of their own, so these
  // are reset once gMap holds them.
  ResetHexPlayerBytes(kHighlightNone);
  ShowMapTypeBox();
  if (!namesRead) DlgOut(TempText(kNoPlaceNamesText), kDlgOutCentre, TempText(kNoPlaceNamesText));
  gRedrawNeeded = 1;
  return 1;
}

// Starting from zero drops sets no hex uses any more, which matters because CheckMapTileSets
// counts flags against the limit of 13. A hex with a tile flags its set, the same condition that
// check demands.
void RecomputeTileSetsUsed() {
  std::memset(gMap.tileSetUsed, 0, sizeof gMap.tileSetUsed);
  if (gMap.hexes == nullptr) return;
  const u32 count = static_cast<u32>(gMap.width) * gMap.height;
  for (u32 i = 0; i < count; ++i) {
    const HexRec& hex = gMap.hexes[i];
    if (hex.tile != kNoTile && hex.tileSet < kTileSetCount) gMap.tileSetUsed[hex.tileSet] = 1;
  }
}

// Must mirror ParseMapFile field by field. Without hexes only the size, flags, type and modifier
// are written.
std::vector<u8> BuildMapFile() {
  ByteWriter out;
  out.WriteValue(gMap.width);
  out.WriteValue(gMap.height);
  if (gMap.hexes != nullptr) {
    out.Write(gMap.hexes, static_cast<std::size_t>(gMap.width) * gMap.height * sizeof(HexRec));
  }
  out.Write(gMap.tileSetUsed, sizeof gMap.tileSetUsed);
  out.WriteValue(gMap.mapType);
  out.WriteValue(gMap.islandRangeModifier);
  return std::move(out.Bytes());
}

namespace {

// Asks before a map file is written over; true to go on.
bool MayWriteMapFile(const char* path) {
  if (!GameFileExists(path)) return true;
  std::snprintf(gMessageText, sizeof gMessageText, "File\n%s\nalready exists.\nOverwrite?", path);
  return AskMessageBox(gMessageText, "Message", MB_YESNOCANCEL) == IDYES;
}

}  // namespace

bool SaveMapFile(const char* path) {
  if (path == nullptr || !MayWriteMapFile(path)) return false;
  // The flags are refreshed before the bytes are built; a set placed since the load could
  // otherwise be unflagged, and CheckMapTileSets would refuse the saved file.
  RecomputeTileSetsUsed();
  const std::vector<u8> bytes = BuildMapFile();
  if (!WriteGameFileAtomic(path, bytes.data(), bytes.size())) {
    std::snprintf(gMessageText, sizeof gMessageText, "Unable to save map file (%s).\n", path);
    ShowMessageBox(gMessageText);
    return false;
  }
  CopyText(gLastMapName, path);

  const std::string stem = SafeStem(path);
  const std::string namesFile = "s" + stem + ".tst";
  std::string text;
  for (u32 i = 0; i < gPlaceNameCount && i < kMaxPlaceNames && gMap.names != nullptr; ++i) {
    const char* name = gMap.names + i * kPlaceNameSize;
    text.append(name, strnlen(name, kPlaceNameSize));
    // Each name ends its line, the last included, because ParsePlaceNameText drops an unfinished
    // line. An empty name writes an empty line and so keeps later indexes in place.
    text += '\n';
  }
  // With an empty stem the names are not written and the save counts as failed, though the map
  // file is already there.
  if (stem.empty() || !WriteGameFileAtomic(namesFile.c_str(), text.data(), text.size())) {
    std::snprintf(gMessageText, sizeof gMessageText,
                  "Unable to save string file (%s) associated\nwith this map.\n", namesFile.c_str());
    ShowMessageBox(gMessageText);
    return false;
  }
  std::snprintf(gMessageText, sizeof gMessageText, "Saved %s, %s\n", path, namesFile.c_str());
  ShowMessageBox(gMessageText);
  return true;
}

void ResetHexPlayerBytes(u8 highlight) {
  if (gMap.hexes == nullptr) return;
  const u32 count = static_cast<u32>(gMap.width) * gMap.height;
  for (u32 i = 0; i < count; ++i) {
    std::memset(gMap.hexes[i].visible, 0, sizeof gMap.hexes[i].visible);
    std::memset(gMap.hexes[i].highlight, highlight, sizeof gMap.hexes[i].highlight);
  }
}
