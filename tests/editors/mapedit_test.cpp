/*
 * Runs the map editor through the game's own event loop: fixture helpers turn hexes into screen
 * pixels, Run feeds mouse and key events, and the tests then read the global map, mode and view,
 * the drawn frame or the files in the test folder. State lives in globals such as gMap,
 * gMapEditMode and gEditTileChoice, so a test sets them directly to reach a case. The map size
 * must be set before EnterMapEditor or the N key, which build the map from it. Answers to message
 * boxes must be queued before the events that open the boxes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../frontend/program_fixture.h"
#include "editors/editview.h"
#include "editors/hexprops.h"
#include "editors/mapedit.h"
#include "editors/mapedit_state.h"
#include "editors/mapops.h"
#include "editors/mapsize_state.h"
#include "engine/debuglog.h"
#include "editors/tileids.h"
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

// Element 0 of the editor's screen is the map view. The tests give the other elements by number: 1
// is the tile-set list, 2 the palette, 20 the status box and 21 the map-type button.
constexpr i16 kMapViewId = 0;

class MapEditorTest : public programfix::ProgramTest {
 protected:
  // The map size and the tile chosen for a set are globals that outlive a test, and several tests
  // count on a 24 x 24 map without asking for it, so both are put back here.
  void TearDown() override {
    gEditMapWidth = 24;
    gEditMapHeight = 24;
    for (TileChoiceRec& choice : gEditTileChoice) choice = TileChoiceRec{};
    ProgramTest::TearDown();
  }
  static ElementRec& MapView() { return ElementOf(gMapEditScreen, gMapEditScreenCount, kMapViewId); }
  // The centre of a hex in the editor's map view, which starts at the screen's corner.
  static std::pair<i32, i32> EditHexCentre(u16 col, u16 row) {
    // HexReferencePoint is passed no map, so the shown map must be the edited one first; a palette
    // may have been the last one shown.
    gShownMap = gMap;
    i32 x = 0, y = 0;
    HexReferencePoint(col, row, 0, &x, &y);
    // Half a hex across and half a row pitch down from the reference point lies inside the hex.
    // The result holds for the present zoom and view origin only, so it must be worked out again
    // after either changes.
    return {MapView().view.x0 + x + HexWidth(gZoomLevel) / 2, MapView().view.y0 + y + HexRowPitch(gZoomLevel) / 2};
  }
  // The motion comes first so that the press happens over the hex. The result is Run's: false
  // means that the program has ended.
  bool ClickHex(u16 col, u16 row, u8 button = SDL_BUTTON_LEFT) {
    const auto [x, y] = EditHexCentre(col, row);
    return Run({Motion(x, y), Button(true, x, y, button), Button(false, x, y, button)});
  }
  // The pointer is used unchecked, so callers must pass a hex that is on the map.
  static const HexRec& Hex(u16 col, u16 row) { return *GetHex(col, row); }
  // A byte copy of the whole map. Comparing two of them catches a change in any field of any hex,
  // the reserved bytes included.
  static std::vector<u8> Hexes() {
    const auto* bytes = reinterpret_cast<const u8*>(gMap.hexes);
    return std::vector<u8>(bytes, bytes + sizeof(HexRec) * gMap.width * gMap.height);
  }
};

TEST_F(MapEditorTest, EnteringFromTheMainMenuGivesABlankMapAndEveryTileSet) {
  // Music is set playing first, so the stop command found below must come from the entry.
  gMusicCommand = kMusicPlay;
  EnterMapEditor();
  // Compares the whole mask, so a bit left over from another mode fails too.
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
    // The unary plus makes an int of the field, so the check binds to a temporary rather than to
    // the record's own field, and a failure prints a number.
    EXPECT_EQ(+gMap.hexes[i].tileSet, kNoTileSet);
  }
  ASSERT_EQ(gTileFilesLoaded, gTileSetCount);
  for (u32 set = 0; set < gTileFilesLoaded; ++set) {
    EXPECT_EQ(gTileSets[set].tacticalIndex, set);
    EXPECT_NE(gTilePaletteMaps[set].hexes, nullptr);
  }
  // Measured after the first entry, which has its own blocks to take. If the second entry kept the
  // old map or palettes and took new ones, less would be free.
  const u32 freeAfterFirst = MemFree();
  EnterMapEditor();
  EXPECT_EQ(MemFree(), freeAfterFirst) << "a second entry takes no more of the heap";
}

TEST_F(MapEditorTest, MapClicksActByTheEditorMode) {
  // Sixteen hexes are enough for the seven cases below, and the size has to be in place before the
  // entry.
  gEditMapWidth = 4;
  gEditMapHeight = 4;
  EnterMapEditor();
  gEditTileSet = 1;
  // The palette has four cells to a row, so column 2 of row 3 is tile 3 * 4 + 2 = 14.
  gEditTileChoice[1] = TileChoiceRec{2, 3};  // tile 14
  // What a click should do in a given mode: lay the chosen tile, open the hex properties, or
  // neither, and which mode is left afterwards.
  struct Case {
    u8 mode;
    u8 button;
    bool laid;
    u8 modeAfter;
    bool properties;
  };
  // A right click opens the properties from the modes tried and falls back to laying tiles. Mode 7
  // shows that an unlisted value does nothing and stays. Left clicks for mass edit and geo have
  // tests of their own.
  constexpr Case kCases[] = {
      {kMapEditLayTiles, SDL_BUTTON_LEFT, true, kMapEditLayTiles, false},
      {kMapEditEditTiles, SDL_BUTTON_LEFT, false, kMapEditLayTiles, true},
      {kMapEditIdTiles, SDL_BUTTON_LEFT, false, kMapEditIdTiles, false},
      {7, SDL_BUTTON_LEFT, false, 7, false},
      {kMapEditMassEdit, SDL_BUTTON_RIGHT, false, kMapEditLayTiles, true},
      {kMapEditLayGeo, SDL_BUTTON_RIGHT, false, kMapEditLayTiles, true},
      {kMapEditIdTiles, SDL_BUTTON_RIGHT, false, kMapEditLayTiles, true},
  };
  // Counts the cases so that each one clicks a fresh hex: case 5 gets column 1, row 1. A tile laid
  // by an earlier case can't be taken for a later one's.
  u16 at = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << +c.mode << " button " << +c.button);
    const u16 col = at % 4, row = at / 4;
    gMapEditMode = c.mode;
    // 99 is off the 4 x 4 map, so the two can equal the clicked hex only if the click stored it.
    gWorkHexX = 99;
    gWorkHexY = 99;
    if (c.properties) {
      // The dialog opens on the press and reads the same queue of events, so the Escape has to
      // come before the release.
      const SDL_Event escape = Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);  // closes the properties dialog
      const auto [x, y] = EditHexCentre(col, row);
      const u8 b = c.button;
      ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, b), escape, Button(false, x, y, b)}));
    } else {
      ASSERT_TRUE(ClickHex(col, row, c.button));
    }
    EXPECT_EQ(+Hex(col, row).tile == 14, c.laid);
    EXPECT_EQ(gMapEditMode, c.modeAfter);
    EXPECT_EQ(gWorkHexX == col && gWorkHexY == row, c.properties);
    // Holds for the dialog cases too, where the press is followed by Escape before the button
    // comes up.
    EXPECT_EQ(gLeftButtonDown, 0u);
    ++at;
  }
  EXPECT_EQ(+Hex(0, 0).tileSet, 1);
  EXPECT_EQ(+Hex(0, 0).terrain, 14) << "the demo's terrain ids: tile t is terrain t";

  // A click beside the small map lays nothing.
  gMapEditMode = kMapEditLayTiles;
  // Taken after the cases, since one of them has laid a tile; the click below must leave even that
  // as it is.
  const std::vector<u8> before = Hexes();
  ASSERT_TRUE(Run({Motion(400, 420), Button(true, 400, 420), Button(false, 400, 420)}));
  EXPECT_EQ(Hexes(), before);
}

TEST_F(MapEditorTest, EditHexTogglesOnlyBetweenLayingAndEditing) {
  EnterMapEditor();
  struct Case {
    u8 from, to;
  };
  // Mode 0 goes to 1; mode 1 and the three after it go to 0, so E is also a way out of mass edit,
  // geo and tile IDs.
  constexpr Case kCases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  for (const Case& c : kCases) {
    gMapEditMode = c.from;
    // A real key press gives both a key event and a character, so both are sent. The editor must
    // act on one of them: if both toggled, mode 0 would go to 1 and straight back to 0.
    ASSERT_TRUE(Run({Key(SDLK_e, SDL_SCANCODE_E), Typed('e')}));
    EXPECT_EQ(gMapEditMode, c.to) << "from " << +c.from;
  }
}

TEST_F(MapEditorTest, DraggingWithTheButtonHeldPaintsEveryHexItCrosses) {
  EnterMapEditor();
  gEditTileSet = 0;
  // Row 2, column 1 of the four-wide palette: 2 * 4 + 1 = 9.
  gEditTileChoice[0] = TileChoiceRec{1, 2};  // tile 9
  const auto [x0, y0] = EditHexCentre(1, 1);
  const auto [x1, y1] = EditHexCentre(2, 1);
  const auto [x2, y2] = EditHexCentre(3, 1);
  // One move at a time: the window system folds queued moves into the last, as Windows does.
  ASSERT_TRUE(Run({Motion(x0, y0), Button(true, x0, y0)}));
  ASSERT_TRUE(Run({Motion(x1, y1)}));
  ASSERT_TRUE(Run({Motion(x2, y2)}));
  // The button is still down while nothing moves. These idle passes must not paint any hex beyond
  // the one under the mouse.
  for (int pass = 0; pass < 5; ++pass) ASSERT_TRUE(Run({}));
  ASSERT_TRUE(Run({Button(false, x2, y2)}));
  u32 painted = 0;
  for (u16 row = 0; row < gMap.height; ++row) {
    for (u16 col = 0; col < gMap.width; ++col) {
      // The three hexes visited, columns 1 to 3 of row 1; every other hex is checked to be without
      // the tile.
      const bool dragged = row == 1 && col >= 1 && col <= 3;
      EXPECT_EQ(+Hex(col, row).tile == 9, dragged) << col << "," << row;
      painted += Hex(col, row).tile == 9;
    }
  }
  EXPECT_EQ(painted, 3u);
}

TEST_F(MapEditorTest, NewMapAndQuitKeys) {
  EnterMapEditor();
  // Changed after the entry on purpose: the open map stays 24 x 24 until N builds a new one from
  // these values.
  gEditMapWidth = 6;
  gEditMapHeight = 5;
  ASSERT_TRUE(Run({Key(SDLK_n, SDL_SCANCODE_N), Typed('n')}));
  EXPECT_EQ(gMap.width, 6);
  EXPECT_EQ(gMap.height, 5);
  // Here false is the wanted result, as it reports the end of the program; the other tests assert
  // true to show that it is still running.
  EXPECT_FALSE(Run({Key(SDLK_q, SDL_SCANCODE_Q), Typed('q')})) << "Q ends the program";
  EXPECT_EQ(exitCode_, 0);
  // Quitting writes this file. It is opened in binary so that the line end is compared as the byte
  // written.
  std::ifstream in(folder_ / "lastmap.dat", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "\n") << "no map loaded or saved since the start";
}

TEST_F(MapEditorTest, ARefusedMapIsToldAndTheEditedMapStays) {
  EnterMapEditor();
  gEditTileChoice[0] = TileChoiceRec{1, 0};
  // One laid tile makes the map differ from a blank one, so a failed load that left a new map
  // behind would be noticed.
  LayTile(2, 2);
  const std::vector<u8> before = Hexes();
  { std::ofstream(folder_ / "bad.map", std::ios::binary) << "not a map"; }
  // A headless box is only logged: the log's tail shows it.
  const u8 shown = gDebugLinesShown;
  gDebugLinesShown = 1;
  gDebugMode = 1;
  // Cleared first, so that a match found below can only come from this load.
  std::memset(gDebugLines, 0, sizeof gDebugLines);
  // F3 opens the load dialog, where a Tab is needed before typing reaches the file name; the name
  // goes in without its extension.
  ASSERT_TRUE(Run({Key(SDLK_F3, SDL_SCANCODE_F3), Key(SDLK_TAB, SDL_SCANCODE_TAB), Typed('b'), Typed('a'), Typed('d'),
                   Key(SDLK_RETURN, SDL_SCANCODE_RETURN)}));
  gDebugLinesShown = shown;
  gDebugMode = 0;
  EXPECT_EQ(Hexes(), before);
  bool told = false;
  // The box's line may stand anywhere in the log and may hold more than the message, so each line
  // is searched for the text.
  for (const char* line : gDebugLines) told = told || std::strstr(line, TempText(kLoadFailedText)) != nullptr;
  EXPECT_TRUE(told) << "the player is told the file could not be read";
}

TEST_F(MapEditorTest, TheHexInfoLineNamesWhatTheHexHolds) {
  EnterMapEditor();
  HexRec& hex = *GetHex(2, 3);
  // Writes the second name slot, which is name 1. With a count of 2, names 0 and 1 exist and 7
  // does not.
  CopyText(gMap.names + kPlaceNameSize, kPlaceNameSize, "Harbour");
  gPlaceNameCount = 2;
  // A null text stands for the plain case, whose line is put together from the game's own terrain
  // and nation names.
  struct Case {
    u16 name;
    u8 terrain;
    u8 nation;
    const char* text;
  };
  const std::string terrain5 = gTerrainNames[5];
  const std::string nation3 = gNationNames[3];
  // Shows what wins. The top bit of a name marks a scenario name, numbered by the rest: 0x8000 |
  // 12 reads as 12. Such a name, or a map name, replaces the terrain; no name falls back to it.
  // Terrain 200, name 7 and nation 250 are out of range and must give an error text rather than a
  // read past a table.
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
  // Hex (0, 0) is on the map, so it is the false flag alone that gives the text for a place off
  // it.
  FormatHexInfoLine(false, 0, 0, line, sizeof line);
  EXPECT_STREQ(line, "Off of map---Crash City!");
  EXPECT_STREQ(MapEditModeName(2), "Mass Edit");
  EXPECT_STREQ(MapEditModeName(0), "Lay  Tiles");
  EXPECT_STREQ(MapEditModeName(9), "error");
}

TEST_F(MapEditorTest, TheInfoLinesDrawOnlyTheBottomRow) {
  EnterMapEditor();
  // One pass draws the whole screen, so the copy below already holds everything but the two lines
  // under test.
  ASSERT_TRUE(Run({}));
  const std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  const auto [x, y] = EditHexCentre(2, 2);
  // The mouse globals are set by hand instead of by an event. No pass of the loop runs after the
  // copy, so only the two line functions can have changed pixels.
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
      // Adds one for each changed pixel. Those above the strip have already failed, so in a good
      // run the sum counts the strip alone.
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
  // List rows are 12 pixels high, so 12 + 6 down is the middle of the second row, which is set 1
  // while the list stands at its top.
  ASSERT_TRUE(Run({Motion(list.x + 20, list.y + 12 + 6), Button(true, list.x + 20, list.y + 18),
                   Button(false, list.x + 20, list.y + 18)}));
  EXPECT_EQ(gEditTileSet, 1u);
  ElementRec& palette = ElementOf(gMapEditScreen, gMapEditScreenCount, 2);
  // The cell of tile 6: column 2, row 1 of the palette.
  gShownMap = gTilePaletteMaps[1];
  i32 px = 0, py = 0;
  // A palette is laid out as a hex map, so with it as the shown map the same geometry finds a
  // cell. The next EditHexCentre puts the edited map back.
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
  EXPECT_EQ(+Hex(1, 2).tile, 6);
  EXPECT_EQ(+Hex(2, 2).tile, 6);
  // The next hex along the row, which the drag stopped short of.
  EXPECT_EQ(+Hex(3, 2).tile, kNoTile);
  RedrawScreen(gMapEditScreen, gMapEditScreenCount);
  // Palette cell and map hexes are sampled at the same offset and zoom, so the same tile must give
  // the same pixel in all three places.
  const u8 tilePixel = FramePixel(cellX, cellY);
  EXPECT_EQ(FramePixel(x0, y0), tilePixel);
  EXPECT_EQ(FramePixel(x1, y1), tilePixel);
  const auto [bx, by] = EditHexCentre(3, 2);
  EXPECT_NE(FramePixel(bx, by), tilePixel) << "an empty hex shows no tile";

  // Every hex must have a tile before a save: fill the rest with another tile first.
  gEditTileChoice[1] = TileChoiceRec{3, 0};
  // Turns a running index into a column and a row: on 24 columns, index 50 is column 2, row 2.
  // Hexes that already hold tile 6 are passed over, so they still stand out from the tile 3 filled
  // in around them.
  for (u32 i = 0; i < u32{gMap.width} * gMap.height; ++i) {
    if (gMap.hexes[i].tile == kNoTile) LayTile(static_cast<u16>(i % gMap.width), static_cast<u16>(i / gMap.width));
  }
  // F2 and a new name: the map and its place-name file; a new map; F3 on the saved one.
  const SDL_Event enter = Key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Run({Key(SDLK_F2, SDL_SCANCODE_F2), Typed('n'), Typed('e'), Typed('w'), enter}));
  // The program adds the extension, in capitals, to the typed name. The place names go beside the
  // map in a file with an s before the name.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "new.MAP"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "snew.tst"));
  // The game keeps its own C: path for the file, and the test folder stands in for that drive's
  // root.
  EXPECT_STREQ(gLastMapName, "C:\\new.MAP");
  // The blank map between save and load proves that the tiles found afterwards were read from the
  // file.
  ASSERT_TRUE(Run({Key(SDLK_n, SDL_SCANCODE_N), Typed('n')}));
  EXPECT_EQ(+Hex(1, 2).tile, kNoTile);
  const SDL_Event tab = Key(SDLK_TAB, SDL_SCANCODE_TAB);
  // The load announces the map's type in a box of its own, which the last Enter closes.
  ASSERT_TRUE(Run({Key(SDLK_F3, SDL_SCANCODE_F3), tab, Typed('n'), Typed('e'), Typed('w'), enter, enter}));
  EXPECT_EQ(+Hex(1, 2).tile, 6);
  EXPECT_EQ(+Hex(2, 2).tile, 6);
  EXPECT_EQ(gCurrentScreen, gMapEditScreen);
}

}  // namespace

namespace {

// The demo folder without set 1's day strategic tiles.
class MapEditorNoStrategicTilesTest : public MapEditorTest {
 protected:
  // False leaves the file out of the test folder; set 1 still has its tactical tiles.
  bool KeepFile(const std::string& path) const override { return path != "s_jng_LD.til"; }
};

TEST_F(MapEditorNoStrategicTilesTest, ASetWithoutStrategicTilesHoldsNoneRatherThanTheLastSets) {
  // The first entry is there to give the sets their buffers, so that the copy below has somewhere
  // to write. The second entry is the one being tested.
  EnterMapEditor();
  // The pair held another set's tiles before, as after a game's map.
  std::memcpy(gTileBuffers[1].strategic, gTileBuffers[0].strategic, kStrategicTileBufferSize);
  EnterMapEditor();
  EXPECT_EQ(gTileSets[1].tacticalCount, 37u);
  EXPECT_EQ(gTileSets[1].strategicCount, 0u) << "set 0's strategic tiles are not shown as set 1's";
  // A neighbouring set keeps its full count, so the missing file affects set 1 alone.
  EXPECT_EQ(gTileSets[2].strategicCount, 37u);
}

TEST_F(MapEditorTest, OnlyThirteenSetsFitTheTileBuffers) {
  // Writable arrays, since the name table holds plain char pointers. They live on this test's
  // stack.
  char again[] = "grs";
  char missing[] = "nope";
  char* kept[2] = {gTileSetNames[12], gTileSetNames[13]};
  const u8 count = gTileSetCount;
  // The name of set 0, whose files exist, so the thirteenth set does load. It takes the last place
  // in the buffers, and the fourteenth finds none.
  gTileSetNames[12] = again;
  gTileSetNames[13] = missing;  // never loaded: its files do not exist
  gTileSetCount = 14;
  EnterMapEditor();
  EXPECT_EQ(gTileFilesLoaded, 13);
  EXPECT_EQ(gTilePaletteMaps[13].hexes, nullptr);
  ElementRec& list = ElementOf(gMapEditScreen, gMapEditScreenCount, 1);
  // Top 12 plus row 1 (14 / 12) points at set 13, which was not loaded, so the click must settle
  // on 12.
  gTileSetListTop = 12;
  gMouseY = 1 * 12 + 2;
  TileSetListClick(&list);
  EXPECT_EQ(gEditTileSet, 12u) << "the list ends at the last set loaded";
  gTileSetListTop = 0;
  // The table must not go on pointing at arrays that end with this test.
  gTileSetNames[12] = kept[0];
  gTileSetNames[13] = kept[1];
  gTileSetCount = count;
}

}  // namespace

namespace {

TEST_F(MapEditorTest, TheViewControlsAndMapSettings) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  // The whole-map view and back keeps the tactical origin.
  gMap.viewX = 3;
  gMap.viewY = 5;
  ASSERT_TRUE(Run({Typed('t')}));
  EXPECT_EQ(gZoomLevel, 0u);
  EXPECT_EQ(gStrategicTiles, 1u);
  // The view of the whole map starts at column 0, so the 3 found after the second T must have been
  // kept aside.
  EXPECT_EQ(gMap.viewX, 0);
  ASSERT_TRUE(Run({Typed('t')}));
  EXPECT_EQ(gZoomLevel, 4u);
  EXPECT_EQ(gStrategicTiles, 0u);
  EXPECT_EQ(gMap.viewX, 3);
  EXPECT_EQ(gMap.viewY, 5);

  // The map arrows stop at the edge the view leaves inside the map.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Run({Key(SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NUM)}));
  const u16 rightmost = gMap.viewX;
  EXPECT_GT(rightmost, 3);
  // The last origin that still fills the view, since columns 24 - gViewColumns to 23 are exactly
  // gViewColumns. Forty presses outnumber the 24 columns, so the stop is reached with presses to
  // spare.
  EXPECT_EQ(rightmost, 24 - gViewColumns);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Run({Key(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM)}));
  EXPECT_EQ(gMap.viewX, 0);

  // Twelve sets: End moves the list up to 7 and no further; Home back to 0.
  ASSERT_EQ(gTileFilesLoaded, 12);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Run({Key(SDLK_END, SDL_SCANCODE_END)}));
  // The list shows five rows, so with twelve sets 12 - 5 = 7 is the last top that leaves none of
  // them empty.
  EXPECT_EQ(gTileSetListTop, 7);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Run({Key(SDLK_HOME, SDL_SCANCODE_HOME)}));
  EXPECT_EQ(gTileSetListTop, 0);
  gTileFilesLoaded = 5;
  ASSERT_TRUE(Run({Key(SDLK_END, SDL_SCANCODE_END)}));
  EXPECT_EQ(gTileSetListTop, 0) << "five sets fit the list";
  gTileFilesLoaded = 12;

  // The map type cycles on the button's left click; its right button asks for the modifier.
  ElementRec& settings = ElementOf(gMapEditScreen, gMapEditScreenCount, 21);
  gMap.mapType = 0;
  // Four clicks go once round the three types and begin again: 0 to 1, 2, 0 and 1.
  for (u8 expected : {1, 2, 0, 1}) {
    ASSERT_TRUE(Click(settings));
    EXPECT_EQ(gMap.mapType, expected);
  }
  struct Case {
    const char* typed;
    u16 stored;
  };
  // The cases build on each other. Escape leaves the 0 stored before it; then 7 is stored, and
  // both 65535 and a number too long for the field are turned down, so 7 stays.
  constexpr Case kCases[] = {{"0\r", 0}, {"\x1b", 0}, {"7\r", 7}, {"65535\r", 7}, {"99999999999\r", 7}};
  for (const Case& c : kCases) {
    // The question returns only once it is closed, so its answer is posted beforehand. Each string
    // ends in Return or Escape to close it.
    for (const char* p = c.typed; *p != '\0'; ++p) PostMessage(WM_CHAR, static_cast<u8>(*p), 0);
    AskIslandRangeModifier(&settings);
    EXPECT_EQ(gMap.islandRangeModifier, c.stored) << c.typed;
  }

  // Hex outlines switch.
  ASSERT_TRUE(Run({Typed('h')}));
  EXPECT_EQ(gHexGridOn, 0u);
  ASSERT_TRUE(Run({Typed('h')}));
  EXPECT_EQ(gHexGridOn, 1u);
}

TEST_F(MapEditorTest, TheStatusBoxNamesTheFileSizeModeAndType) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  const ElementRec& status = ElementOf(gMapEditScreen, gMapEditScreenCount, 20);
  // Counts the pixels of value 170 in the lower part of the box, cut off at the screen's right
  // edge. More text gives a higher count, so the test needs no exact picture.
  auto inked = [&] {
    u32 n = 0;
    for (i32 y = 440; y < 480; ++y)
      for (i32 x = 500; x < status.x + status.w && x < 640; ++x) n += FramePixel(x, y) == 170;
    return n;
  };
  RedrawScreen(gMapEditScreen, gMapEditScreenCount);
  const u32 before = inked();
  EXPECT_GT(before, 0u) << "the lines are drawn even before any file";
  // Given with a folder, as a save would store it, though the box shows the file's name alone.
  CopyText(gLastMapName, sizeof gLastMapName, "C:\\MAPS\\a-long-file-name.map");
  RedrawScreen(gMapEditScreen, gMapEditScreenCount);
  EXPECT_GT(inked(), before) << "the file's name without its folder";
  gMapEditMode = 9;
  RedrawScreen(gMapEditScreen, gMapEditScreenCount);  // a mode past the names reads "error"
  // Emptied again, as the test of the quit key expects that no map has been named.
  gLastMapName[0] = '\0';
}

TEST_F(MapEditorTest, BackToTheMainMenuFreesTheMapAndHidesTheSystemCursor) {
  // ShowCursor returns the display count after its change. Hiding and adding 1 therefore gives the
  // count from before: a count of 0 returns -1, and -1 + 1 = 0. The call with true then undoes the
  // hiding.
  const i32 cursorBefore = ShowCursor(false) + 1;
  ShowCursor(true);
  EnterMapEditor();
  ASSERT_TRUE(Run({Typed('u')}));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gGameMode, 1u << kModeMainMenu);
  EXPECT_EQ(gMap.hexes, nullptr) << "the main menu's reset frees the map";
  const i32 cursorAfter = ShowCursor(false) + 1;
  ShowCursor(true);
  EXPECT_EQ(cursorAfter, cursorBefore) << "the system cursor the entry showed is hidden again";
}

}  // namespace

namespace {

// The editor on a 36 x 24 map, with the demo's geo also at the game folder's root.
class GeoPlacementTest : public MapEditorTest {
 protected:
  void SetUp() override {
    MapEditorTest::SetUp();
    std::filesystem::copy_file(folder_ / "MAPS" / "islet.geo", folder_ / "piece.geo");
    // Three blocks of twelve across and two down, so a block can have neighbours that must stay
    // untouched.
    gEditMapWidth = 36;
    gEditMapHeight = 24;
    EnterMapEditor();
    ASSERT_TRUE(Run({}));
    // Done after the entry, which builds a new map. A placed geo overwrites all bytes of a hex, so
    // the mark survives only outside its block.
    for (u32 i = 0; i < 36u * 24u; ++i) gMap.hexes[i].reserved[0] = 0x5A;  // marks the hexes left alone
  }
  // A file that can't be opened gives an empty vector, so callers that depend on the contents
  // check the size.
  static std::vector<u8> GeoBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), {});
  }
  // Geo mode, then a click on the hex, the answers queued and the file typed into the dialog.
  bool PlaceAt(u16 col, u16 row, std::initializer_list<i32> answers, const char* file) {
    // The first answer is for the block, the second for the geo once it is shown. A null file
    // means that no file dialog is expected. All events are queued before the single Run, because
    // the boxes and the dialog take theirs from the queue while the click is still being handled.
    gMapEditMode = kMapEditLayGeo;
    for (i32 answer : answers) QueueMessageBoxAnswerForTest(answer);
    const auto [x, y] = EditHexCentre(col, row);
    std::vector<SDL_Event> events = {Motion(x, y), Button(true, x, y), Button(false, x, y)};
    if (file != nullptr) {
      events.push_back(Key(SDLK_TAB, SDL_SCANCODE_TAB));
      for (const char* p = file; *p != '\0'; ++p) events.push_back(Typed(*p));
      events.push_back(Key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    }
    // Copied one by one, since SDL_PushEvent takes a pointer to an event that isn't const; 1 means
    // that the event was queued.
    for (SDL_Event ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    return Run({});
  }
};

TEST_F(GeoPlacementTest, TheClickedBlockTakesEveryByteOfTheGeo) {
  const std::vector<u8> file = GeoBytes(folder_ / "piece.geo");
  // A head of 4 bytes and 144 hexes of 37 bytes make 5332 bytes, so another 101 follow the hexes.
  ASSERT_EQ(file.size(), 5433u);
  gMap.viewX = 10;  // hex (17, 5) in the view
  ASSERT_TRUE(PlaceAt(17, 5, {IDYES, IDYES}, "piece"));
  EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
  for (u16 y = 0; y < 24; ++y) {
    for (u16 x = 0; x < 36; ++x) {
      const HexRec& hex = Hex(x, y);
      // Hex (17, 5) falls in the second block across and the first down, since 17 / 12 = 1 and 5 /
      // 12 = 0: columns 12 to 23, rows 0 to 11.
      if (x >= 12 && x < 24 && y < 12) {
        // The geo has its own rows of twelve after the 4-byte head. Map hex (13, 2) is its hex (1,
        // 2), at 4 + 25 * 37 = 929.
        const u8* from = file.data() + 4 + (u32{y} * 12 + (x - 12)) * sizeof(HexRec);
        ASSERT_EQ(std::memcmp(&hex, from, sizeof(HexRec)), 0) << x << "," << y;
      } else {
        ASSERT_EQ(hex.reserved[0], 0x5A) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(gMap.viewX, 12) << "the view shows the block";
  EXPECT_EQ(gMap.viewY, 0);
}

TEST_F(GeoPlacementTest, RefusalsAndBadFilesPlaceNothingAndEndTheMode) {
  const std::vector<u8> before = Hexes();
  // No to the block: no file is asked for, the view moves to the block.
  gMap.viewX = 10;
  gMap.viewY = 10;
  // The block around (17, 15) starts at (12, 12), so both origins move from 10 to 12 although the
  // answer is no.
  ASSERT_TRUE(PlaceAt(17, 15, {IDNO}, nullptr));
  EXPECT_EQ(gMap.viewX, 12);
  EXPECT_EQ(Hexes(), before);
  EXPECT_EQ(gMap.viewY, 12);
  EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
  // No to the geo once shown.
  gMap.viewX = 0;
  // PlaceAt clicks on a pixel, so the hex has to be in view; the call before left the view at (12,
  // 12).
  gMap.viewY = 0;
  ASSERT_TRUE(PlaceAt(2, 2, {IDYES, IDNO}, "piece"));
  EXPECT_EQ(Hexes(), before);

  // Files that are no geo: 12 x 13, short, a bad terrain.
  std::vector<u8> file = GeoBytes(folder_ / "piece.geo");
  std::vector<u8> tall = file;
  // Byte 2 is the low byte of the height, after the two bytes of the width.
  tall[2] = 13;
  // 5000 bytes end inside the hexes, which run up to byte 5332.
  std::vector<u8> shortFile(file.begin(), file.begin() + 5000);
  std::vector<u8> badTerrain = file;
  // Byte 15 of a hex record is its terrain, so this gives the first hex an id that no terrain has.
  badTerrain[4 + 15] = 200;
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<u8>>>{
           {"tall", tall}, {"short", shortFile}, {"bad", badTerrain}}) {
    std::ofstream(folder_ / (name + ".geo"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    gMap.viewX = 0;
    gMap.viewY = 0;
    ASSERT_TRUE(PlaceAt(2, 2, {IDYES, IDYES}, name.c_str()));
    EXPECT_EQ(Hexes(), before) << name;
    EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
  }
}

TEST_F(GeoPlacementTest, PlaceNamesTheMapLacksAreDropped) {
  std::vector<u8> file = GeoBytes(folder_ / "piece.geo");
  // A hex record starts with its name number, two bytes with the low one first.
  file[4 + 0] = 3;  // hex (0, 0) names place 3
  file[4 + 1] = 0;
  file[4 + 37] = 0;  // hex (1, 0) names place 0, which the map has
  file[4 + 38] = 0;
  std::ofstream(folder_ / "named.geo", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // With one name on the map, number 3 is past the end and is dropped, while 0 is kept.
  gPlaceNameCount = 1;
  ASSERT_TRUE(PlaceAt(0, 0, {IDYES, IDYES}, "named"));
  EXPECT_EQ(+Hex(0, 0).name, kNoPlaceName);
  EXPECT_EQ(+Hex(1, 0).name, 0);
}

TEST_F(GeoPlacementTest, AMapNotMadeOfTwelvesTakesNoGeo) {
  // 30 is two blocks and a half. The height does divide by twelve, so one wrong side is enough for
  // a refusal.
  gEditMapWidth = 30;
  gEditMapHeight = 24;
  EnterMapEditor();
  const std::vector<u8> before = Hexes();
  // No file name is typed, because the refusal comes before the file dialog.
  ASSERT_TRUE(PlaceAt(2, 2, {IDYES, IDYES}, nullptr));
  EXPECT_EQ(Hexes(), before);
  EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
}

}  // namespace

namespace {

// The demo folder without set 1's archived terrain ids, so a written jng.tnm is what loads.
class TileIdTest : public MapEditorTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "jng.TNM"; }
  bool IdTiles(const std::string& keys, const std::vector<i32>& answers) {
    for (i32 answer : answers) QueueMessageBoxAnswerForTest(answer);
    std::vector<SDL_Event> events = {Typed('i')};
    for (char c : keys) {
      if (c == '\t') events.push_back(Key(SDLK_TAB, SDL_SCANCODE_TAB));
      else if (c == '\r') events.push_back(Key(SDLK_RETURN, SDL_SCANCODE_RETURN));
      else if (c == '\x1b') events.push_back(Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
      else if (c == 'v') events.push_back(Key(SDLK_DOWN, SDL_SCANCODE_DOWN));
      else events.push_back(Typed(' '));
    }
    for (SDL_Event ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1);
    return Run({});
  }
  bool Written(const char* name) const { return std::filesystem::exists(folder_ / name); }
};

TEST_F(TileIdTest, TheDialogsWaysOut) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  struct Case {
    const char* what;
    std::string keys;
    std::vector<i32> answers;
    u8 mode;
    bool written;
  };
  // Focus starts on OK; Tab goes on to Cancel, the list, "Stop IDing Tiles" and "Apply to all".
  const std::vector<Case> cases = {
      {"OK: ID mode", "\r", {}, kMapEditIdTiles, false},
      {"Cancel", "\x1b", {}, kMapEditLayTiles, false},
      {"Stop, and no to the save", "\t\t\t ", {IDNO}, kMapEditLayTiles, false},
      {"Apply to all, and yes", "\t\t\t\t \r", {IDYES}, kMapEditLayTiles, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gMapEditMode = kMapEditLayTiles;
    // Removed before each case, so a file found afterwards was written by that case.
    std::filesystem::remove(folder_ / "grs.tnm");
    ASSERT_TRUE(IdTiles(c.keys, c.answers));
    EXPECT_EQ(gMapEditMode, c.mode);
    EXPECT_EQ(Written("grs.tnm"), c.written);
  }
  // Two bytes, then a 37-byte hex record for each of 37 tiles: 1371 bytes.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "grs.tnm"), 2u + 37u * 37u);
}

TEST_F(TileIdTest, AWrittenFileIsWhatTheNextEntryLoads) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  gEditTileSet = 1;
  EXPECT_EQ(+gTilePaletteMaps[1].hexes[5].terrain, kDefaultTileTerrain) << "no archived ids for this set";
  // One press of Down makes this 10, a value that can't be mistaken for the starting one.
  gIdTerrain = 9;
  // Down in the list takes the next terrain; "Apply to all" IDs every cell of set 1.
  ASSERT_TRUE(IdTiles("\t\tv\t\t \r", {IDYES}));
  EXPECT_EQ(gIdTerrain, 10);
  // Copied out, because the next entry loads into the palette again.
  const std::vector<HexRec> ided(gTilePaletteMaps[1].hexes, gTilePaletteMaps[1].hexes + 37);
  EXPECT_EQ(+ided[5].terrain, 10);
  ASSERT_TRUE(Written("jng.tnm"));
  EnterMapEditor();
  ASSERT_EQ(std::memcmp(gTilePaletteMaps[1].hexes, ided.data(), sizeof(HexRec) * 37), 0);
}

TEST_F(TileIdTest, ASetWhoseNameIsNoFileNameIsNamedAndSkipped) {
  EnterMapEditor();
  char* kept = gTileSetNames[2];
  char bad[] = "..\\up";
  gTileSetNames[2] = bad;
  QueueMessageBoxAnswerForTest(IDYES);
  // One bad name makes the whole result false, yet the files of sets with good names are written.
  EXPECT_FALSE(SaveTerrainIdFiles());
  gTileSetNames[2] = kept;
  EXPECT_TRUE(Written("grs.tnm"));
  EXPECT_TRUE(Written("isl.tnm") == false);
  QueueMessageBoxAnswerForTest(IDNO);
  std::filesystem::remove(folder_ / "grs.tnm");
  // False also stands for a no, so the result alone doesn't tell a refusal from a skipped set.
  EXPECT_FALSE(SaveTerrainIdFiles());
  EXPECT_FALSE(Written("grs.tnm")) << "no writes nothing";
}

}  // namespace

namespace {

TEST_F(MapEditorTest, AGeoSavedWithSaveF2PlacesBackTheSameHexes) {
  // On a map of exactly 12 x 12 F2 saves a geo, with the extension GEO, in place of a map.
  gEditMapWidth = 12;
  gEditMapHeight = 12;
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  gEditTileChoice[0] = TileChoiceRec{2, 0};
  ASSERT_TRUE(Run({Typed('f')}));  // every hex needs a tile before a save
  gEditTileChoice[0] = TileChoiceRec{3, 1};
  // A single odd tile off the diagonal, so a block put back shifted or with rows and columns
  // swapped would not match.
  LayTile(4, 5);
  const SDL_Event enter = Key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Run({Key(SDLK_F2, SDL_SCANCODE_F2), Typed('p'), Typed('c'), enter}));
  ASSERT_TRUE(std::filesystem::exists(folder_ / "pc.GEO"));
  const std::vector<u8> saved = Hexes();

  gEditMapWidth = 24;
  gEditMapHeight = 24;
  ASSERT_TRUE(Run({Typed('n')}));
  gMapEditMode = kMapEditLayGeo;
  QueueMessageBoxAnswerForTest(IDYES);
  QueueMessageBoxAnswerForTest(IDYES);
  const auto [x, y] = EditHexCentre(3, 3);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y), Key(SDLK_TAB, SDL_SCANCODE_TAB),
                   Typed('p'), Typed('c'), enter}));
  for (u16 row = 0; row < 12; ++row) {
    // Compared row by row, because the new map has 24 hexes to a row and the saved one 12.
    ASSERT_EQ(std::memcmp(&Hex(0, row), saved.data() + row * 12 * sizeof(HexRec), 12 * sizeof(HexRec)), 0) << row;
  }
  EXPECT_EQ(+Hex(12, 0).tile, kNoTile) << "outside the block the new map stays blank";
}

TEST_F(MapEditorTest, MassEditPaintsItsValuesOverADrag) {
  EnterMapEditor();
  ASSERT_TRUE(Run({}));
  // Name 0 has to exist before mass edit can give it to a hex.
  CopyText(gMap.names, kPlaceNameSize, "Harbour");
  gPlaceNameCount = 1;
  gMassEditName = 0;
  gMassEditNation = 5;
  gMassEditOwner = 1;
  gMassEditVictoryValue = 0x103;  // its low byte is written
  // The mode and its values are set directly, so that the drag is tested without the dialog.
  gMapEditMode = kMapEditMassEdit;
  const auto [x0, y0] = EditHexCentre(1, 3);
  const auto [x1, y1] = EditHexCentre(2, 3);
  ASSERT_TRUE(Run({Motion(x0, y0), Button(true, x0, y0)}));
  ASSERT_TRUE(Run({Motion(x1, y1)}));
  ASSERT_TRUE(Run({Button(false, x1, y1)}));
  for (u16 col : {1, 2}) {
    EXPECT_EQ(+Hex(col, 3).nation, 5);
    EXPECT_EQ(+Hex(col, 3).owner, 1);
    EXPECT_EQ(+Hex(col, 3).victoryValue, 3);
    EXPECT_EQ(+Hex(col, 3).name, 0);
  }
  EXPECT_EQ(+Hex(3, 3).nation, kNoNation);
  EXPECT_EQ(gMapEditMode, kMapEditMassEdit) << "mass edit goes on painting";
}

}  // namespace
