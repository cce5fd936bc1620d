/*
 * Handlers for the map editor's controls: each one changes the edited map or a view setting, and
 * most then set gRedrawNeeded instead of drawing themselves. Both scroll handlers for maps share
 * one helper, which lends the chosen map to the scroller through gShownMap and takes the moved
 * copy back. Before that they look up the matching view element and recompute the visible hexes,
 * because the map and the tile palette have views of their own. The status box is the one handler
 * here that draws text, from the current map, mode and file name.
 */
#include "editors/editview.h"

#include <cstdio>

#include "editors/mapedit.h"
#include "editors/mapedit_state.h"
#include "editors/mapsize.h"
#include "editors/mapsize_state.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/vfx.h"
#include "frontend/mainmenu.h"
#include "platform/window.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/hexgrid.h"
#include "world/mapfile.h"

u32 gTacticalViewX = 0;
u32 gTacticalViewY = 0;

namespace {

constexpr u32 kTacticalZoom = 4;
constexpr u32 kStrategicZoom = 0;
// An arrow's value indexes this table, so 0 is north, 1 south, 2 west and 3 east; the entries are
// bytes, which lets the handlers use sizeof as the count.
constexpr u8 kMapScrollDirs[] = {kDirNorth, kDirSouth, kDirWest, kDirEast};  // by the arrow's value
constexpr u8 kPaletteScrollDirs[] = {kDirNorth, kDirSouth};
constexpr u32 kListOn = 1;
constexpr u8 kPanelLetter = 170;
constexpr u8 kPanelShade = 215;
constexpr i32 kPanelX = 500;
constexpr i32 kPanelLineY[] = {440, 450, 460, 470};
constexpr u32 kPathSize = 260;
constexpr u32 kLineSize = 128;

// Scrolls `map` one step through gShownMap; true when its view moved.
bool ScrollView(MapRec* map, u8 dir) {
  // The scroller is given no map and works on gShownMap, so the map is copied in first and copied
  // back once it has moved.
  gShownMap = *map;
  if (!ScrollMapView(dir)) return false;
  *map = gShownMap;
  return true;
}

void DrawPanelLine(i32 y, const char* text) {
  DrawString(&gScreenView, kPanelX, y, gCurrentFont, text, gTextColors);
}

// A type past the name table gives an empty text instead of reading beyond the table.
const char* MapTypeName(u8 type) { return type < kMapTypeCount ? gMapTypeNames[type] : ""; }

}  // namespace

i32 MapEditHexsides(ElementRec* /*element*/) {
  gHexGridOn = gHexGridOn == 0 ? 1 : 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 ToggleStrategicView(ElementRec* /*element*/) {
  // Zoom and gStrategicTiles are flipped by separate tests, so they must agree on entry for the
  // pair to stay in step.
  gZoomLevel = gZoomLevel == kStrategicZoom ? kTacticalZoom : kStrategicZoom;
  if (gStrategicTiles != 0) {
    gMap.viewX = static_cast<u16>(gTacticalViewX);
    gMap.viewY = static_cast<u16>(gTacticalViewY);
  } else {
    // The origin has to be saved before it is zeroed; the next toggle puts it back.
    gTacticalViewX = gMap.viewX;
    gTacticalViewY = gMap.viewY;
    gMap.viewX = 0;
    gMap.viewY = 0;
  }
  gStrategicTiles = gStrategicTiles == 0 ? 1 : 0;
  gRedrawNeeded = 1;
  return 0;
}

i32 ScrollEditMap(ElementRec* element) {
  if (element->value >= sizeof kMapScrollDirs) return 0;
  // The scroller's limits are the map view's.
  const i16 at = FindElementById(0, gMapEditScreen, gMapEditScreenCount);
  if (at >= 0) CalcVisibleHexes(&gMapEditScreen[at].view);
  if (ScrollView(&gMap, kMapScrollDirs[element->value])) gRedrawNeeded = 1;
  return 0;
}

i32 ScrollTilePalette(ElementRec* element) {
  if (element->value >= sizeof kPaletteScrollDirs || gEditTileSet >= gTileFilesLoaded) return 0;
  const i16 at = FindElementById(2, gMapEditScreen, gMapEditScreenCount);
  // The limits may still be those of the map's element, so they are set from the palette's own
  // view before scrolling.
  if (at >= 0) CalcVisibleHexes(&gMapEditScreen[at].view);
  if (ScrollView(&gTilePaletteMaps[gEditTileSet], kPaletteScrollDirs[element->value])) gRedrawNeeded = 1;
  return 0;
}

i32 ScrollTileSetList(ElementRec* element) {
  const i32 sets = gTileFilesLoaded;
  if (sets <= kTileSetListRows) return 0;
  if (element->value == kListOn) {
    // The last full page is the limit: with 7 sets and 5 rows the top can go from 1 to 2 (1 + 5 +
    // 1 = 7), but not to 3.
    if (gTileSetListTop + kTileSetListRows + 1 <= sets) {
      ++gTileSetListTop;
      gRedrawNeeded = 1;
    }
  } else if (gTileSetListTop - 1 >= 0) {
    --gTileSetListTop;
    gRedrawNeeded = 1;
  }
  return 0;
}

i32 CycleMapType(ElementRec* /*element*/) {
  // Testing with >= also brings a type beyond the last one back to 0.
  gMap.mapType = gMap.mapType >= kMapTypes - 1 ? 0 : static_cast<u8>(gMap.mapType + 1);
  gRedrawNeeded = 1;
  return 0;
}

i32 AskIslandRangeModifier(ElementRec* /*element*/) {
  char prompt[kLineSize];
  std::snprintf(prompt, sizeof prompt, "Enter island range modifier (currently:%d)",
                static_cast<i16>(gMap.islandRangeModifier));
  const u16 answer = AskForNumber(prompt);
  if (answer != kEnterNumberCancelled) gMap.islandRangeModifier = answer;
  return 0;
}

i32 MapEditMainMenu(ElementRec* /*element*/) {
  // The entry showed the system cursor; the main menu has the game's own.
  ShowCursor(false);
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}

i32 DrawEditInfoPanel(ElementRec* /*element*/) {
  gTextColors[0] = kPanelLetter;
  gTextColors[1] = kPanelShade;
  char path[kPathSize];
  // StripFolder works on a local copy, so gLastMapName keeps its folder.
  CopyText(path, sizeof path, gLastMapName);
  StripFolder(path);
  char line[kLineSize + kPathSize];
  std::snprintf(line, sizeof line, "File: %s", path);
  DrawPanelLine(kPanelLineY[0], line);
  std::snprintf(line, sizeof line, "Size: %d, %d", gEditMapWidth, gEditMapHeight);
  DrawPanelLine(kPanelLineY[1], line);
  std::snprintf(line, sizeof line, "Mode: %s", MapEditModeName(gMapEditMode));
  DrawPanelLine(kPanelLineY[2], line);
  std::snprintf(line, sizeof line, "Type: %s", MapTypeName(gMap.mapType));
  DrawPanelLine(kPanelLineY[3], line);
  return 0;
}
