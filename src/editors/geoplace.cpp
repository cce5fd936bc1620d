/*
 * Copies a 12 x 12 geo file into one aligned block of the edited map. MapEditLoadGeo only switches
 * the editor's mode; the work starts when a map click reaches PlaceGeo. That asks ChooseGeoBlock
 * for a block, then ReadGeoFile for a checked and confirmed geo, and writes to gMap's hexes only
 * after both succeed. The previews switch the shared zoom and tile settings to the whole map and
 * back, and ShowGeo briefly points gMap at the geo's own hexes.
 */
#include "editors/geoplace.h"

#include <vector>

#include "editors/mapedit_state.h"
#include "editors/mapops.h"
#include "engine/debuglog.h"
#include "engine/screens.h"
#include "engine/wndproc.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/movestate.h"

namespace {

constexpr u32 kTacticalZoom = 4;
constexpr u32 kStrategicZoom = 0;
constexpr const char* kWrongSize = "Geo wrongSize. Press any key.";

void ShowWholeMap() {
  gZoomLevel = kStrategicZoom;
  gStrategicTiles = 1;
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
}

void ShowTacticalMap() {
  gZoomLevel = kTacticalZoom;
  gStrategicTiles = 0;
}

// The geo's hexes drawn in the map's place until the next redraw.
void ShowGeo(MapData& geo) {
  // gMap borrows the geo's hex storage only while the redraw runs. It must be restored before
  // returning, since the geo's vector can be emptied or freed later; gShownMap is then refreshed
  // from the restored map.
  const MapRec kept = gMap;
  gMap.width = geo.width;
  gMap.height = geo.height;
  gMap.viewX = 0;
  gMap.viewY = 0;
  gMap.hexes = geo.hexes.data();
  ShowWholeMap();
  gMap = kept;
  gShownMap = gMap;
  ShowTacticalMap();
}

// A geo has no place names: a word the target map's table lacks would make the saved map
// unloadable.
void DropUnknownPlaceNames(MapData& geo) {
  for (HexRec& hex : geo.hexes) {
    if (hex.name != kNoPlaceName && hex.name >= gPlaceNameCount) {
      DebugPrint("Geo hex names place %d of %u: no name.\n", hex.name, gPlaceNameCount);
      hex.name = kNoPlaceName;
    }
  }
}

}  // namespace

bool ParseGeoFile(const u8* data, std::size_t size, MapData* out) {
  if (data == nullptr || size < kGeoFileMinSize) return false;
  // Parsing into a local leaves the caller's map untouched when a check fails.
  MapData geo;
  if (!ParseMapFile(data, size, &geo) || geo.width != kGeoSize || geo.height != kGeoSize) return false;
  if (!CheckMapData(geo, 0, false)) return false;
  *out = std::move(geo);
  return true;
}

i32 MapEditLoadGeo(ElementRec* /*element*/) {
  ShowMessageBox("Click on hex to place geo in.");
  gMapEditMode = kMapEditLayGeo;
  return 0;
}

void ChooseGeoBlock(u16* x0, u16* y0, ElementRec* mapView) {
  *x0 = kNoGeoBlock;
  *y0 = kNoGeoBlock;
  u16 col = 0, row = 0;
  gShownMap = gMap;
  CalcVisibleHexes(&mapView->view);
  if (!GetHexUnderMouse(&mapView->view, &col, &row)) return;
  gWorkHexX = col;
  gWorkHexY = row;
  // Integer division rounds down to the block's corner: column 29 gives 29 / 12 * 12 = 24.
  const u16 cornerX = static_cast<u16>(col / kGeoSize * kGeoSize);
  const u16 cornerY = static_cast<u16>(row / kGeoSize * kGeoSize);
  ShowWholeMap();
  const bool yes = AskMessageBox("Place Geo Here?", "Place Geo", MB_YESNO) == IDYES;
  ShowTacticalMap();
  if (yes) {
    *x0 = cornerX;
    *y0 = cornerY;
  }
  // The view moves to the block after either answer; only the early return, with no hex under the
  // pointer, leaves it alone.
  gMap.viewX = cornerX;
  gMap.viewY = cornerY;
}

bool ReadGeoFile(MapData* geo) {
  char path[kChosenPathSize] = {};
  if (ChooseFileToOpen(nullptr, path, kGeoFileKind) == 0) return false;
  std::vector<u8> bytes;
  if (!ReadGameFile(path, bytes)) {
    ShowMessageBox("Geo doesn't exist. ");
    return false;
  }
  if (!ParseGeoFile(bytes.data(), bytes.size(), geo)) {
    ShowMessageBox(kWrongSize);
    return false;
  }
  ShowGeo(*geo);
  if (AskMessageBox("Place this Geo ?", "Geo placement", MB_YESNO) == IDNO) {
    *geo = MapData{};
    return false;
  }
  return true;
}

void PlaceGeo(u16 /*col*/, u16 /*row*/, ElementRec* mapView) {
  // With both sides multiples of 12, every block lies wholly inside the map, so the copy below
  // needs no bounds check. On a map 36 wide the last block covers columns 24 to 35.
  if (gMap.width % kGeoSize != 0 || gMap.height % kGeoSize != 0) {
    ShowMessageBox("The Game map is the wrong size for geos.\nMust be divisible by a 12x12 map.");
  } else {
    u16 x0 = 0, y0 = 0;
    ChooseGeoBlock(&x0, &y0, mapView);
    gLeftButtonDown = 0;
    MapData geo;
    if (x0 != kNoGeoBlock && ReadGeoFile(&geo)) {
      // Must run before the copy, while the hexes still belong to the geo alone.
      DropUnknownPlaceNames(geo);
      for (u16 j = 0; j < kGeoSize; ++j) {
        for (u16 i = 0; i < kGeoSize; ++i) {
          // Both grids are stored row by row with different widths. For corner (24, 12) on a map
          // 36 wide, j = 1 and i = 2 read geo hex 14 and write map hex 13 * 36 + 26 = 494.
          gMap.hexes[(u32{y0} + j) * gMap.width + x0 + i] = geo.hexes[u32{j} * kGeoSize + i];
        }
      }
    }
  }
  // Reached after success, refusal and error alike, so each load command covers a single click.
  gMapEditMode = kMapEditLayTiles;
}
