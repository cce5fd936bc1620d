#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../frontend/program_fixture.h"
#include "editors/mapedit.h"
#include "editors/mapedit_state.h"
#include "editors/mapops.h"
#include "editors/mapsize_state.h"
#include "engine/debuglog.h"
#include "editors/tilepalette.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "sound/music.h"
#include "world/map.h"
#include "world/mapfile.h"
#include "world/movestate.h"

namespace {

constexpr i16 kMapViewId = 0;

class MapEditorTest : public programfix::ProgramTest {
 protected:
  void TearDown() override {
    gEditMapWidth = 24;
    gEditMapHeight = 24;
    for (TileChoiceRec& choice : gEditTileChoice) choice = TileChoiceRec{};
    ProgramTest::TearDown();
  }
  static ElementRec& MapView() { return ElementOf(gMapEditScreen, gMapEditScreenCount, kMapViewId); }
  // The centre of a hex in the editor's map view, which starts at the screen's corner.
  static std::pair<i32, i32> EditHexCentre(u16 col, u16 row) {
    gShownMap = gMap;
    i32 x = 0, y = 0;
    HexReferencePoint(col, row, 0, &x, &y);
    return {MapView().view.x0 + x + HexWidth(gZoomLevel) / 2, MapView().view.y0 + y + HexRowPitch(gZoomLevel) / 2};
  }
  bool ClickHex(u16 col, u16 row, u8 button = SDL_BUTTON_LEFT) {
    const auto [x, y] = EditHexCentre(col, row);
    return Run({Motion(x, y), Button(true, x, y, button), Button(false, x, y, button)});
  }
  static const HexRec& Hex(u16 col, u16 row) { return *GetHex(col, row); }
  static std::vector<u8> Hexes() {
    const auto* bytes = reinterpret_cast<const u8*>(gMap.hexes);
    return std::vector<u8>(bytes, bytes + sizeof(HexRec) * gMap.width * gMap.height);
  }
};

TEST_F(MapEditorTest, EnteringFromTheMainMenuGivesABlankMapAndEveryTileSet) {
  gMusicCommand = kMusicPlay;
  EnterMapEditor();
  EXPECT_EQ(gGameMode, 1u << kModeMapEditor) << "game mode 6 alone";
  EXPECT_EQ(gMusicCommand, kMusicStopAfterFade);
  EXPECT_EQ(gFullScreenMap, 1);
  EXPECT_EQ(gCurrentScreen, gMapEditScreen);
  EXPECT_EQ(gMapEditScreenCount, kMapEditElements);
  EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
  EXPECT_EQ(gHexGridOn, 1u);
  EXPECT_EQ(gZoomLevel, 4u);
  EXPECT_EQ(gMap.width, 24);
  EXPECT_EQ(gMap.height, 24);
  for (u32 i = 0; i < 24u * 24u; ++i) {
    EXPECT_EQ(gMap.hexes[i].visible[3], 0);
    EXPECT_EQ(gMap.hexes[i].highlight[0], kHighlightTransport);
    EXPECT_EQ(gMap.hexes[i].tileSet, kNoTileSet);
  }
  ASSERT_EQ(gTileFilesLoaded, gTileSetCount);
  for (u32 set = 0; set < gTileFilesLoaded; ++set) {
    EXPECT_EQ(gTileSets[set].tacticalIndex, set);
    EXPECT_NE(gTilePaletteMaps[set].hexes, nullptr);
  }
  const u32 freeAfterFirst = MemFree();
  EnterMapEditor();
  EXPECT_EQ(MemFree(), freeAfterFirst) << "a second entry takes no more of the heap";
}

TEST_F(MapEditorTest, MapClicksActByTheEditorMode) {
  gEditMapWidth = 4;
  gEditMapHeight = 4;
  EnterMapEditor();
  gEditTileSet = 1;
  gEditTileChoice[1] = TileChoiceRec{2, 3};  // tile 14
  struct Case {
    u8 mode;
    u8 button;
    bool laid;
    u8 modeAfter;
    bool properties;
  };
  constexpr Case kCases[] = {
      {kMapEditLayTiles, SDL_BUTTON_LEFT, true, kMapEditLayTiles, false},
      {kMapEditEditTiles, SDL_BUTTON_LEFT, false, kMapEditLayTiles, true},
      {kMapEditIdTiles, SDL_BUTTON_LEFT, false, kMapEditIdTiles, false},
      {7, SDL_BUTTON_LEFT, false, 7, false},
      {kMapEditMassEdit, SDL_BUTTON_RIGHT, false, kMapEditLayTiles, true},
      {kMapEditLayGeo, SDL_BUTTON_RIGHT, false, kMapEditLayTiles, true},
      {kMapEditIdTiles, SDL_BUTTON_RIGHT, false, kMapEditLayTiles, true},
  };
  u16 at = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << +c.mode << " button " << +c.button);
    const u16 col = at % 4, row = at / 4;
    gMapEditMode = c.mode;
    gWorkHexX = 99;
    gWorkHexY = 99;
    ASSERT_TRUE(ClickHex(col, row, c.button));
    EXPECT_EQ(Hex(col, row).tile == 14, c.laid);
    EXPECT_EQ(gMapEditMode, c.modeAfter);
    EXPECT_EQ(gWorkHexX == col && gWorkHexY == row, c.properties);
    EXPECT_EQ(gLeftButtonDown, 0u);
    ++at;
  }
  EXPECT_EQ(Hex(0, 0).tileSet, 1);
  EXPECT_EQ(Hex(0, 0).terrain, 14) << "the demo's terrain ids: tile t is terrain t";

  // A click beside the small map lays nothing.
  gMapEditMode = kMapEditLayTiles;
  const std::vector<u8> before = Hexes();
  ASSERT_TRUE(Run({Motion(400, 420), Button(true, 400, 420), Button(false, 400, 420)}));
  EXPECT_EQ(Hexes(), before);
}

TEST_F(MapEditorTest, EditHexTogglesOnlyBetweenLayingAndEditing) {
  EnterMapEditor();
  struct Case {
    u8 from, to;
  };
  constexpr Case kCases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  for (const Case& c : kCases) {
    gMapEditMode = c.from;
    ASSERT_TRUE(Run({Key(SDLK_e, SDL_SCANCODE_E), Typed('e')}));
    EXPECT_EQ(gMapEditMode, c.to) << "from " << +c.from;
  }
}

TEST_F(MapEditorTest, DraggingWithTheButtonHeldPaintsEveryHexItCrosses) {
  EnterMapEditor();
  gEditTileSet = 0;
  gEditTileChoice[0] = TileChoiceRec{1, 2};  // tile 9
  const auto [x0, y0] = EditHexCentre(1, 1);
  const auto [x1, y1] = EditHexCentre(2, 1);
  const auto [x2, y2] = EditHexCentre(3, 1);
  // One move at a time: the window system folds queued moves into the last, as Windows does.
  ASSERT_TRUE(Run({Motion(x0, y0), Button(true, x0, y0)}));
  ASSERT_TRUE(Run({Motion(x1, y1)}));
  ASSERT_TRUE(Run({Motion(x2, y2)}));
  for (int pass = 0; pass < 5; ++pass) ASSERT_TRUE(Run({}));
  ASSERT_TRUE(Run({Button(false, x2, y2)}));
  u32 painted = 0;
  for (u16 row = 0; row < gMap.height; ++row) {
    for (u16 col = 0; col < gMap.width; ++col) {
      const bool dragged = row == 1 && col >= 1 && col <= 3;
      EXPECT_EQ(Hex(col, row).tile == 9, dragged) << col << "," << row;
      painted += Hex(col, row).tile == 9;
    }
  }
  EXPECT_EQ(painted, 3u);
}

TEST_F(MapEditorTest, NewMapAndQuitKeys) {
  EnterMapEditor();
  gEditMapWidth = 6;
  gEditMapHeight = 5;
  ASSERT_TRUE(Run({Key(SDLK_n, SDL_SCANCODE_N), Typed('n')}));
  EXPECT_EQ(gMap.width, 6);
  EXPECT_EQ(gMap.height, 5);
  EXPECT_FALSE(Run({Key(SDLK_q, SDL_SCANCODE_Q), Typed('q')})) << "Q ends the program";
  EXPECT_EQ(exitCode_, 0);
  std::ifstream in(folder_ / "lastmap.dat", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "\n") << "no map loaded or saved since the start";
}

TEST_F(MapEditorTest, ARefusedMapIsToldAndTheEditedMapStays) {
  EnterMapEditor();
  gEditTileChoice[0] = TileChoiceRec{1, 0};
  LayTile(2, 2);
  const std::vector<u8> before = Hexes();
  { std::ofstream(folder_ / "bad.map", std::ios::binary) << "not a map"; }
  // A headless box is only logged: the log's tail shows it.
  const u8 shown = gDebugLinesShown;
  gDebugLinesShown = 1;
  gDebugMode = 1;
  std::memset(gDebugLines, 0, sizeof gDebugLines);
  ASSERT_TRUE(Run({Key(SDLK_F3, SDL_SCANCODE_F3), Key(SDLK_TAB, SDL_SCANCODE_TAB), Typed('b'), Typed('a'), Typed('d'),
                   Key(SDLK_RETURN, SDL_SCANCODE_RETURN)}));
  gDebugLinesShown = shown;
  gDebugMode = 0;
  EXPECT_EQ(Hexes(), before);
  bool told = false;
  for (const char* line : gDebugLines) told = told || std::strstr(line, TempText(kLoadFailedText)) != nullptr;
  EXPECT_TRUE(told) << "the player is told the file could not be read";
}

TEST_F(MapEditorTest, TheHexInfoLineNamesWhatTheHexHolds) {
  EnterMapEditor();
  HexRec& hex = *GetHex(2, 3);
  CopyText(gMap.names + kPlaceNameSize, kPlaceNameSize, "Harbour");
  gPlaceNameCount = 2;
  struct Case {
    u16 name;
    u8 terrain;
    u8 nation;
    const char* text;
  };
  const std::string terrain5 = gTerrainNames[5];
  const std::string nation3 = gNationNames[3];
  const std::vector<Case> cases = {
      {0x8000 | 12, 5, kNoNation, "Game Map (02, 03), Scen Name 12, No Nation."},
      {kNoPlaceName, 5, 3, nullptr},
      {kNoPlaceName, 200, kNoNation, "Game Map (02, 03), terrain id error:200, No Nation."},
      {1, 200, kNoNation, "Game Map (02, 03), Harbour(Using alternate text for terrain id error:200),  No Nation."},
      {7, 5, 250, "Game Map (02, 03), Error 7, Nation has a problem:Value:250"},
  };
  for (const Case& c : cases) {
    hex.name = c.name;
    hex.terrain = c.terrain;
    hex.nation = c.nation;
    char line[256];
    FormatHexInfoLine(true, 2, 3, line, sizeof line);
    const std::string expected =
        c.text != nullptr ? c.text : "Game Map (02, 03), " + terrain5 + ", Nation:" + nation3 + ".";
    EXPECT_EQ(line, expected);
  }
  char line[256];
  FormatHexInfoLine(false, 0, 0, line, sizeof line);
  EXPECT_STREQ(line, "Off of map---Crash City!");
  EXPECT_STREQ(MapEditModeName(2), "Mass Edit");
  EXPECT_STREQ(MapEditModeName(0), "Lay  Tiles");
  EXPECT_STREQ(MapEditModeName(9), "error");
}

TEST_F(MapEditorTest, TheInfoLinesDrawOnlyTheBottomRow) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  const std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  const auto [x, y] = EditHexCentre(2, 2);
  gMouseX = x;
  gMouseY = y;
  ShowHexInfoLine(&MapView());
  gMouseX = 500;
  gMouseY = 100;
  ShowTileInfoLine(&ElementOf(gMapEditScreen, gMapEditScreenCount, 2));
  u32 changedInStrip = 0;
  for (i32 py = 0; py < 480; ++py) {
    for (i32 px = 0; px < 640; ++px) {
      const bool changed = gScreenBitmap.pixels[py * 640 + px] != before[py * 640 + px];
      if (py < kInfoLineY) {
        EXPECT_FALSE(changed) << px << "," << py;
      }
      changedInStrip += changed;
    }
  }
  EXPECT_GT(changedInStrip, 0u);
}

}  // namespace

namespace {

// A designer's first strokes, through the window system: a tile set from the list, a tile from
// its palette, a drag across the map; the frame shows the palette's tile in the dragged hexes.
TEST_F(MapEditorTest, ScriptedRunPicksASetAndATileAndPaintsThem) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  const ElementRec& list = ElementOf(gMapEditScreen, gMapEditScreenCount, 1);
  ASSERT_TRUE(Run({Motion(list.x + 20, list.y + 12 + 6), Button(true, list.x + 20, list.y + 18),
                   Button(false, list.x + 20, list.y + 18)}));
  EXPECT_EQ(gEditTileSet, 1u);
  ElementRec& palette = ElementOf(gMapEditScreen, gMapEditScreenCount, 2);
  // The cell of tile 6: column 2, row 1 of the palette.
  gShownMap = gTilePaletteMaps[1];
  i32 px = 0, py = 0;
  HexReferencePoint(2, 1, 0, &px, &py);
  const i32 cellX = palette.view.x0 + px + HexWidth(gZoomLevel) / 2;
  const i32 cellY = palette.view.y0 + py + HexRowPitch(gZoomLevel) / 2;
  ASSERT_TRUE(Run({Motion(cellX, cellY), Button(true, cellX, cellY), Button(false, cellX, cellY)}));
  EXPECT_EQ(gEditTileChoice[1].x, 2);
  EXPECT_EQ(gEditTileChoice[1].y, 1);

  const auto [x0, y0] = EditHexCentre(1, 2);
  const auto [x1, y1] = EditHexCentre(2, 2);
  ASSERT_TRUE(Run({Motion(x0, y0), Button(true, x0, y0)}));
  ASSERT_TRUE(Run({Motion(x1, y1)}));
  ASSERT_TRUE(Run({Button(false, x1, y1)}));
  EXPECT_EQ(Hex(1, 2).tile, 6);
  EXPECT_EQ(Hex(2, 2).tile, 6);
  EXPECT_EQ(Hex(3, 2).tile, kNoTile);
  RedrawScreen(gMapEditScreen, gMapEditScreenCount);
  const u8 tilePixel = FramePixel(cellX, cellY);
  EXPECT_EQ(FramePixel(x0, y0), tilePixel);
  EXPECT_EQ(FramePixel(x1, y1), tilePixel);
  const auto [bx, by] = EditHexCentre(3, 2);
  EXPECT_NE(FramePixel(bx, by), tilePixel) << "an empty hex shows no tile";

  // F2 and a new name: the map and its place-name file; a new map; F3 on the saved one.
  const SDL_Event enter = Key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Run({Key(SDLK_F2, SDL_SCANCODE_F2), Typed('n'), Typed('e'), Typed('w'), enter}));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "new.MAP"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "snew.tst"));
  EXPECT_STREQ(gLastMapName, "C:\\new.MAP");
  ASSERT_TRUE(Run({Key(SDLK_n, SDL_SCANCODE_N), Typed('n')}));
  EXPECT_EQ(Hex(1, 2).tile, kNoTile);
  const SDL_Event tab = Key(SDLK_TAB, SDL_SCANCODE_TAB);
  // The load announces the map's type in a box of its own, which the last Enter closes.
  ASSERT_TRUE(Run({Key(SDLK_F3, SDL_SCANCODE_F3), tab, Typed('n'), Typed('e'), Typed('w'), enter, enter}));
  EXPECT_EQ(Hex(1, 2).tile, 6);
  EXPECT_EQ(Hex(2, 2).tile, 6);
  EXPECT_EQ(gCurrentScreen, gMapEditScreen);
}

}  // namespace

namespace {

// The demo folder without set 1's day strategic tiles.
class MapEditorNoStrategicTilesTest : public MapEditorTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "s_jng_LD.til"; }
};

TEST_F(MapEditorNoStrategicTilesTest, ASetWithoutStrategicTilesHoldsNoneRatherThanTheLastSets) {
  EnterMapEditor();
  // The pair held another set's tiles before, as after a game's map.
  std::memcpy(gTileBuffers[1].strategic, gTileBuffers[0].strategic, kStrategicTileBufferSize);
  EnterMapEditor();
  EXPECT_EQ(gTileSets[1].tacticalCount, 37u);
  EXPECT_EQ(gTileSets[1].strategicCount, 0u) << "set 0's strategic tiles are not shown as set 1's";
  EXPECT_EQ(gTileSets[2].strategicCount, 37u);
}

TEST_F(MapEditorTest, OnlyThirteenSetsFitTheTileBuffers) {
  char again[] = "grs";
  char missing[] = "nope";
  char* kept[2] = {gTileSetNames[12], gTileSetNames[13]};
  const u8 count = gTileSetCount;
  gTileSetNames[12] = again;
  gTileSetNames[13] = missing;  // never loaded: its files do not exist
  gTileSetCount = 14;
  EnterMapEditor();
  EXPECT_EQ(gTileFilesLoaded, 13);
  EXPECT_EQ(gTilePaletteMaps[13].hexes, nullptr);
  ElementRec& list = ElementOf(gMapEditScreen, gMapEditScreenCount, 1);
  gTileSetListTop = 12;
  gMouseY = 1 * 12 + 2;
  TileSetListClick(&list);
  EXPECT_EQ(gEditTileSet, 12u) << "the list ends at the last set loaded";
  gTileSetListTop = 0;
  gTileSetNames[12] = kept[0];
  gTileSetNames[13] = kept[1];
  gTileSetCount = count;
}

}  // namespace
