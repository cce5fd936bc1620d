/*
 * Builds the editor's screen from one constant table and answers the pointer and key events on it.
 * DefineMapEditorScreen must have run before EnterMapEditor, which resets the editor's data and
 * then switches to the block kept in gMapEditScreen. A click on the map view is turned into a hex
 * first, and gMapEditMode then decides which operation gets that hex. Drawing and lookup both work
 * on gShownMap, so gMap is copied into it beforehand. The click handlers draw nothing themselves;
 * they set gRedrawNeeded.
 */
#include "editors/mapedit.h"

#include <cstdio>
#include <cstring>

#include "editors/editview.h"
#include "editors/geoplace.h"
#include "editors/hexprops.h"
#include "editors/mapedit_state.h"
#include "editors/mapops.h"
#include "editors/mapsize.h"
#include "editors/maptools.h"
#include "editors/tileids.h"
#include "editors/tilepalette.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "platform/window.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "sound/music.h"
#include "world/map.h"
#include "world/mapfile.h"

namespace {

constexpr const char* kModule = "mapedit";
constexpr u32 kCaptionSize = 64;
constexpr u8 kArrowColour = 160;
constexpr u8 kButtonColour = 151;
constexpr u8 kListColour = 5;
constexpr u8 kHexInfoLetter = 253;
constexpr u8 kInfoShade = 15;
constexpr u32 kInfoLineSize = 256;
constexpr u32 kEditorZoom = 4;
constexpr u16 kSceneNameBit = 0x8000;
constexpr u32 kQuitHotKey = 0;  // the hot-key table's first entry
constexpr u32 kNoMemoryText = 19;

// Indexed by the mode's number, so the order must follow the kMapEdit constants. "error" has to
// stay last, because MapEditModeName clamps to the last entry.
constexpr char kModeNames[kMapEditModeNames][kMapEditModeNameSize] = {
    "Lay  Tiles", "Edit Tiles", "Mass Edit", "Lay Geo Coords", "ID Tiles", "error",
};

// Keys: letters are their upper-case codes, other keys 0x2000 plus the virtual-key code.
constexpr u32 kVirtualKey = 0x2000;
constexpr u32 kKeyNumpad6 = kVirtualKey + 0x66;
constexpr u32 kKeyNumpad4 = kVirtualKey + 0x64;
constexpr u32 kKeyNumpad8 = kVirtualKey + 0x68;
constexpr u32 kKeyNumpad2 = kVirtualKey + 0x62;
constexpr u32 kKeyHome = kVirtualKey + 0x24;
constexpr u32 kKeyEnd = kVirtualKey + 0x23;
constexpr u32 kKeyUp = kVirtualKey + 0x26;
constexpr u32 kKeyDown = kVirtualKey + 0x28;
constexpr u32 kKeyF2 = kVirtualKey + 0x71;
constexpr u32 kKeyF3 = kVirtualKey + 0x72;
// FillElement swaps this mark for gHotKeys[0] when the screen is built.
constexpr u32 kHotKeyFromTable = 0xFFFFFFFF;  // marks the Quit button's key

// One element of the editor screen; callbacks the later editor tools bring are absent here.
struct EditElementSpec {
  // The id is not the place in the table: the map view has id 0 but index 1. ResizeEditMap's view
  // clamp finds the map view by this id.
  i16 id;
  i16 x, y, w, h;
  const char* text;
  u8 colour;
  // 0 means no key, and FillElement then sets no onKey.
  u32 key;
  // Tells elements with a shared callback apart: the four map arrows all call ScrollEditMap and
  // carry 0 to 3.
  u32 value;
  // True gives the element a viewport of its own box; false leaves the view as AllocateScreenBlock
  // made it.
  bool ownView;
  ElementCallback onLeftDown;
  ElementCallback onLeftUp;
  ElementCallback onRightDown;
  ElementCallback onMove;
  ElementCallback onDraw;
};

// The position of an entry matters, since kClearedElements picks entries by index. Inserting or
// moving one means renumbering that list, and adding one means raising kMapEditElements.
constexpr EditElementSpec kElements[kMapEditElements] = {
    {5, 0, 0, 640, 480, nullptr, 0, 0, 0, false, nullptr, nullptr, nullptr, nullptr, nullptr},
    {0, 0, 0, 420, 430, nullptr, 0, 0, 0, true, &EditMapClick, nullptr, &EditMapRightClick, &ShowHexInfoLine,
     &DrawEditMap},
    {15, 410, 431, 10, 10, "*", kArrowColour, kKeyNumpad6, 3, true, &ScrollEditMap, nullptr, nullptr, nullptr, nullptr},
    {14, 0, 431, 10, 10, "*", kArrowColour, kKeyNumpad4, 2, true, &ScrollEditMap, nullptr, nullptr, nullptr, nullptr},
    {12, 421, 0, 10, 10, "*", kArrowColour, kKeyNumpad8, 0, true, &ScrollEditMap, nullptr, nullptr, nullptr, nullptr},
    {13, 421, 425, 10, 10, "*", kArrowColour, kKeyNumpad2, 1, true, &ScrollEditMap, nullptr, nullptr, nullptr, nullptr},
    {1, 430, 0, 200, 60, nullptr, kListColour, 0, 0, false, nullptr, &TileSetListClick, nullptr, nullptr,
     &DrawTileSetList},
    {18, 631, 0, 8, 10, "*", kArrowColour, kKeyHome, 0, true, nullptr, &ScrollTileSetList, nullptr, nullptr, nullptr},
    {19, 631, 50, 8, 10, "*", kArrowColour, kKeyEnd, 1, true, nullptr, &ScrollTileSetList, nullptr, nullptr, nullptr},
    {2, 430, 62, 200, 368, nullptr, 0, 0, 0, true, nullptr, &PaletteClick, nullptr, &ShowTileInfoLine,
     &DrawTilePalette},
    {16, 631, 62, 8, 10, "*", kArrowColour, kKeyUp, 0, true, nullptr, &ScrollTilePalette, nullptr, nullptr, nullptr},
    {17, 631, 430, 8, 10, "*", kArrowColour, kKeyDown, 1, true, nullptr, &ScrollTilePalette, nullptr, nullptr, nullptr},
    {6, 0, 435, 50, 12, "Save-F2", kButtonColour, kKeyF2, 0, true, nullptr, &MapEditSave, nullptr, nullptr,
     nullptr},
    {7, 0, 445, 50, 12, "Load-F3", kButtonColour, kKeyF3, 0, true, nullptr, &MapEditLoad, nullptr, nullptr, nullptr},
    {6, 0, 455, 50, 12, "(Q)uit", kButtonColour, kHotKeyFromTable, 0, true, nullptr, &MapEditQuit, nullptr, nullptr,
     nullptr},
    {9, 65, 435, 70, 12, "(R)esizeMap", kButtonColour, 'R', 0, true, nullptr, &MapEditResize, nullptr, nullptr,
     nullptr},
    {10, 65, 445, 70, 12, "(H)exsides", kButtonColour, 'H', 0, true, nullptr, &MapEditHexsides, nullptr, nullptr, nullptr},
    {11, 65, 455, 70, 12, "(T)oggleMap", kButtonColour, 'T', 0, true, nullptr, &ToggleStrategicView, nullptr, nullptr, nullptr},
    {22, 155, 435, 70, 12, "Load(G)eo", kButtonColour, 'G', 0, true, nullptr, &MapEditLoadGeo, nullptr, nullptr, nullptr},
    {23, 155, 445, 70, 12, "(E)ditHex", kButtonColour, 'E', 0, true, nullptr, &ToggleEditHexMode, nullptr, nullptr,
     nullptr},
    {24, 155, 455, 70, 12, "(M)assEdit", kButtonColour, 'M', 0, true, nullptr, &MapEditMassEdit, nullptr, nullptr, nullptr},
    {25, 245, 435, 70, 12, "(I)d Tiles", kButtonColour, 'I', 0, true, nullptr, &MapEditIdTiles, nullptr, nullptr, nullptr},
    {21, 245, 445, 70, 12, "MapType/IRM", kButtonColour, 0, 0, true, nullptr, &CycleMapType, &AskIslandRangeModifier, nullptr, nullptr},
    {29, 245, 455, 70, 12, "(N)ew Map", kButtonColour, 'N', 0, true, nullptr, &MapEditNewMap, nullptr, nullptr,
     nullptr},
    {26, 335, 435, 70, 12, "(F)ill", kButtonColour, 'F', 0, true, nullptr, &FillEditMap, nullptr, nullptr, nullptr},
    {27, 335, 445, 70, 12, "(A)utoroad", kButtonColour, 'A', 0, true, nullptr, &MapEditAutoroad, nullptr, nullptr, nullptr},
    {28, 335, 455, 70, 12, "MainMen(u)", kButtonColour, 'U', 0, true, nullptr, &MapEditMainMenu, nullptr, nullptr, nullptr},
    {20, 380, 440, 254, 44, nullptr, 0, 0, 0, true, nullptr, nullptr, nullptr, nullptr, &DrawEditInfoPanel},
};

// The screen, the map view, the tile-set list, the palette and the status box clear their area
// before they draw; the arrows and text buttons draw over what is there.
constexpr u32 kClearedElements[] = {0, 1, 6, 9, 27};

// Gives each caption its own heap block of 64 bytes, terminator included. The copy relies on
// FatalError not returning when there is no memory.
const char* HeapCaption(const char* text) {
  auto* caption = static_cast<char*>(MemCalloc(kCaptionSize, 1, __LINE__, kModule));
  if (caption == nullptr) FatalError("%s", TempText(kNoMemoryText));
  CopyText(caption, kCaptionSize, text);
  return caption;
}

void FillElement(ElementRec& e, const EditElementSpec& spec) {
  SetElementBox(e, spec.id, spec.x, spec.y, spec.w, spec.h);
  if (spec.ownView) {
    e.ownView = kElementFlagSet;
    // The view takes corners, not a size: the palette at 430, 62 with 200 x 368 becomes 430, 62 to
    // 630, 430.
    e.view = ViewportRec{&gScreenBitmap, spec.x, spec.y, spec.x + spec.w, spec.y + spec.h};
  }
  if (spec.text != nullptr) e.text = HeapCaption(spec.text);
  e.textColour = spec.colour;
  e.textStyle = 0;
  e.font = gDefaultFont;
  e.value = spec.value;
  e.hotKey = spec.key == kHotKeyFromTable ? gHotKeys[kQuitHotKey] : spec.key;
  e.onLeftDown = spec.onLeftDown;
  e.onLeftUp = spec.onLeftUp;
  e.onRightDown = spec.onRightDown;
  e.onMove = spec.onMove;
  e.onDraw = spec.onDraw;
  // Every key calls the routine its click calls.
  if (e.hotKey != 0) e.onKey = spec.onLeftDown != nullptr ? spec.onLeftDown : spec.onLeftUp;
}

// The map view's hex under the pointer, with gMap copied into gShownMap for the lookup.
bool MapHexUnderMouse(ElementRec* element, u16* col, u16* row) {
  gShownMap = gMap;
  // These are the steps DrawEditMap takes before it draws, so the lookup uses the same map and
  // view as the picture. On false, the callers must not use col and row as a hex.
  CalcVisibleHexes(&element->view);
  return GetHexUnderMouse(&element->view, col, row);
}

// A nation inside the table whose name is null falls through to the later cases, so it is reported
// by number unless it is kNoNation. The result is always the caller's buffer.
const char* NationText(u8 nation, char* buffer, u32 size) {
  if (nation < gNationNameCount && gNationNames[nation] != nullptr) {
    std::snprintf(buffer, size, "Nation:%s.", gNationNames[nation]);
  } else if (nation == kNoNation) {
    std::snprintf(buffer, size, "No Nation.");
  } else {
    std::snprintf(buffer, size, "Nation has a problem:Value:%d", nation);
  }
  return buffer;
}

// The terrain's name, or the number the game cannot name.
const char* TerrainText(u8 terrain, char* buffer, u32 size) {
  // A known terrain returns the table's own string and leaves the buffer untouched, so callers
  // must use the return value.
  if (terrain < gTerrainNameCount) return gTerrainNames[terrain];
  std::snprintf(buffer, size, "terrain id error:%d", terrain);
  return buffer;
}

// Each branch ends in a comma and blanks, because the nation text is joined on directly. The high
// bit is tested before kNoPlaceName, so a value with that bit never reaches the place-name table.
void FormatPlaceText(const HexRec& hex, char* out, u32 size) {
  char terrain[kInfoLineSize];
  if ((hex.name & kSceneNameBit) != 0) {
    // The bit is masked off for display: 0x8005 prints as "Scen Name 5, ".
    std::snprintf(out, size, "Scen Name %d, ", hex.name & ~kSceneNameBit);
  } else if (hex.name == kNoPlaceName) {
    if (hex.terrain < gTerrainNameCount) {
      std::snprintf(out, size, "%s, ", gTerrainNames[hex.terrain]);
    } else {
      std::snprintf(out, size, "terrain id error:%d, ", hex.terrain);
    }
  } else if (const char* place = GetPlaceName(hex.name)) {
    // A named hex shows its terrain as well, since the place name hides it.
    std::snprintf(out, size, "%s(Using alternate text for %s),  ", place,
                  TerrainText(hex.terrain, terrain, sizeof terrain));
  } else {
    // The index has no entry in the place-name table, so the raw number is shown.
    std::snprintf(out, size, "Error %d, ", hex.name);
  }
}

// A click on the whole-map view: back to the tactical view, centred on the hex.
void ReturnToTacticalViewAt(ElementRec* mapView, u16 col, u16 row) {
  // Ends the held button's repeat; otherwise the same press could go on to lay tiles in the
  // tactical view.
  gLeftButtonDown = 0;
  // The toggle comes before the centring, so that the centre is worked out for the tactical view.
  ToggleStrategicView(mapView);
  gViewCenterX = col;
  gViewCenterY = row;
  gShownMap = gMap;
  CenterViewOnHex(mapView);
  // CenterViewOnHex works on gShownMap, so the record is copied back to bring the new view origin
  // into gMap.
  gMap = gShownMap;
}

}  // namespace

// Modes 0 to 4 give their own name; 5 and above give index 5, "error".
const char* MapEditModeName(u8 mode) { return kModeNames[mode < kMapEditModeNames ? mode : kMapEditModeNames - 1]; }

void DefineMapEditorScreen() {
  ElementRec* e = AllocateScreenBlock(kMapEditBlockElements, kMapEditElements, __LINE__, kModule);
  for (u32 i = 0; i < kMapEditElements; ++i) FillElement(e[i], kElements[i]);
  // These are table positions, not ids: 9 is the palette, whose id is 2.
  for (u32 i : kClearedElements) e[i].noFill = 0;
  gMapEditScreen = e;
  gMapEditScreenCount = kMapEditElements;
}

// Runs on each entry, so the mode, grid, view and zoom of an earlier visit do not carry over.
void InitMapEditor() {
  DebugPrint("Initializing map editor data...\n");
  gMapEditMode = kMapEditLayTiles;
  gHexGridOn = 1;
  gStrategicTiles = 0;
  gZoomLevel = kEditorZoom;
  // Frees the map of an earlier visit, with any edits not saved. The new one has the size last
  // kept in gEditMapWidth and gEditMapHeight.
  CreateEditMap();
  LoadEditorTileSets();
  ResetHexPlayerBytes(kHighlightTransport);
  // Each set counts one tactical and one strategic buffer, so three sets report three times their
  // sum.
  const unsigned long held = static_cast<unsigned long>(gTileFilesLoaded) *
                             (kTacticalTileBufferSize + kStrategicTileBufferSize);
  DebugPrint("Tile sets loaded: %d (Consuming %lu bytes)\n", gTileFilesLoaded, held);
}

void EnterMapEditor() {
  gFullScreenMap = 1;
  gMusicCommand = kMusicStopAfterFade;
  ShowCursor(true);
  SetGameMode(kModeMapEditor);
  // Must come before the switch, because the screen's draw routines read the map and the tile sets
  // prepared here.
  InitMapEditor();
  DebugPrint("Map editor data initialized...\n");
  switchToScreen(gMapEditScreen, gMapEditScreenCount);
}

i32 EditMapClick(ElementRec* element) {
  u16 col = 0, row = 0;
  if (MapHexUnderMouse(element, &col, &row)) {
    switch (gMapEditMode) {
      case kMapEditLayTiles:
        if (gStrategicTiles == 0) {
          LayTile(col, row);
        } else {
          // In the whole-map view a click lays nothing; it only chooses where the tactical view
          // opens.
          ReturnToTacticalViewAt(element, col, row);
        }
        break;
      case kMapEditEditTiles:
        // OpenHexProperties sets the mode back to laying tiles, so Edit Tiles lasts for one click
        // on a hex.
        OpenHexProperties(col, row);
        break;
      case kMapEditMassEdit:
        MassEditHex(col, row);
        break;
      case kMapEditLayGeo:
        PlaceGeo(col, row, element);
        break;
      case kMapEditIdTiles:
        ShowMessageBox("Can't lay tiles while IDing tiles.");
        // Without this the held button could bring the same message up again.
        gLeftButtonDown = 0;
        break;
      default:
        ShowMessageBox("Error: Unknown map mode.");
        break;
    }
  }
  gRedrawNeeded = 1;
  return 0;
}

// Opens the properties in whatever mode the editor is in. As that also returns to laying tiles, a
// right click on a hex ends mass edit or tile identifying.
i32 EditMapRightClick(ElementRec* element) {
  u16 col = 0, row = 0;
  if (MapHexUnderMouse(element, &col, &row)) OpenHexProperties(col, row);
  gRedrawNeeded = 1;
  return 0;
}

i32 ToggleEditHexMode(ElementRec* /*element*/) {
  // Only Lay Tiles leads to Edit Tiles; from the other modes, such as mass edit, the button
  // returns to Lay Tiles.
  gMapEditMode = gMapEditMode == kMapEditLayTiles ? kMapEditEditTiles : kMapEditLayTiles;
  gRedrawNeeded = 1;
  return 0;
}

i32 DrawEditMap(ElementRec* element) {
  // The editor shows the map without fog. The flag is set to 1 afterwards, not to its former
  // value.
  gFogShown = 0;
  gShownMap = gMap;
  CalcVisibleHexes(&element->view);
  DrawMapLayer(&element->view);
  DrawFrameRect(element->x, element->y, element->x + element->w, element->y + element->h);
  gFogShown = 1;
  return 0;
}

void FormatHexInfoLine(bool onMap, u16 col, u16 row, char* out, u32 size) {
  // Answered before GetHex, since col and row name no hex here. With onMap true they must lie on
  // the map, as the record is read without a further check.
  if (!onMap) {
    std::snprintf(out, size, "Off of map---Crash City!");
    return;
  }
  const HexRec& hex = *GetHex(col, row);
  char place[kInfoLineSize];
  char nation[kInfoLineSize];
  FormatPlaceText(hex, place, sizeof place);
  // Hex 3, 7 without a name or nation gives "Game Map (03, 07), ", the terrain's name, then ", No
  // Nation."
  std::snprintf(out, size, "Game Map (%02d, %02d), %s%s", col, row, place, NationText(hex.nation, nation, sizeof nation));
}

i32 ShowHexInfoLine(ElementRec* element) {
  static constexpr char kBlank116[] =
      "                                                                                                                    ";
  // Pins the string to 116 blanks plus its terminator, a length nobody could check by eye.
  static_assert(sizeof kBlank116 == 117);
  u16 col = 0, row = 0;
  const bool onMap = MapHexUnderMouse(element, &col, &row);
  char line[kInfoLineSize];
  FormatHexInfoLine(onMap, col, row, line, sizeof line);
  ShowEditorInfoLine(kBlank116, line, kHexInfoLetter, kInfoShade);
  return 0;
}
