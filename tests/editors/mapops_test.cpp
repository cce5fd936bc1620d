/*
 * Tests the map editor's operations by calling them directly: making a blank map, laying tiles,
 * opening the hex properties and saving. The fixture supplies a small made-up palette, and results
 * are read from gMap or from files under the test root. Dialog input and message box answers must
 * be queued before the call that asks for them, since that call returns only after it has its
 * answer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../world/world_dialog_fixture.h"
#include "editors/mapedit_state.h"
#include "editors/mapops.h"
#include "editors/mapsize_state.h"
#include "engine/heap.h"
#include "engine/wndproc.h"
#include "platform/window.h"
#include "world/mapfile.h"
#include "world/movestate.h"

namespace {

// A blank editor map in the world folder, with one palette of eight tiles for set 2.
class EditMapTest : public WorldDialogTest {
 protected:
  void SetUp() override {
    WorldDialogTest::SetUp();
    gEditMapWidth = 5;
    gEditMapHeight = 4;
    gMap.mapType = 2;
    palette_.assign(8, HexRec{});
    for (u16 i = 0; i < 8; ++i) {
      // Cells 6 and 7 hold no tile but do have a terrain, which tells an empty cell that was
      // copied from one that was ignored.
      palette_[i].tile = i < 6 ? i : kNoTile;
      palette_[i].terrain = static_cast<u8>(20 + i);
      palette_[i].nation = 4;
    }
    gTilePaletteMaps[2] = MapRec{};
    gTilePaletteMaps[2].width = kPaletteWidth;
    gTilePaletteMaps[2].height = 2;
    // Borrowed from the fixture's vector, so the vector must not grow while the map is in use.
    gTilePaletteMaps[2].hexes = palette_.data();
    gEditTileSet = 2;
    gEditTileChoice[2] = TileChoiceRec{1, 1};
    gLastMapName[0] = '\0';
  }
  void TearDown() override {
    // Cleared so that the global doesn't keep a pointer into palette_ once the fixture is gone.
    gTilePaletteMaps[2] = MapRec{};
    gEditTileChoice[2] = TileChoiceRec{};
    gEditTileSet = 0;
    gEditMapWidth = 24;
    gEditMapHeight = 24;
    WorldDialogTest::TearDown();
  }
  static HexRec& Hex(u16 x, u16 y) { return gMap.hexes[u32{y} * gMap.width + x]; }

  std::vector<HexRec> palette_;
};

TEST_F(EditMapTest, ANewMapIsBlankKeepsItsTypeAndRepeatsItsBytesOnADirtyHeap) {
  // Dirty the heap where the map's blocks will go.
  void* junk = MemAlloc(64 * 1024, __LINE__, "test");
  // A field the new map failed to set would then show 0xA5 instead of its blank value.
  std::memset(junk, 0xA5, 64 * 1024);
  Freemem(junk, __LINE__, "test");
  CreateEditMap();
  EXPECT_EQ(gMap.width, 5);
  EXPECT_EQ(gMap.height, 4);
  EXPECT_EQ(gMap.mapType, 2) << "the map type stays";
  EXPECT_EQ(gMap.islandRangeModifier, 1);
  EXPECT_EQ(gPlaceNameCount, 0u);
  for (u32 i = 0; i < 20; ++i) {
    const HexRec& hex = gMap.hexes[i];
    EXPECT_EQ(+hex.name, kNoPlaceName);
    EXPECT_EQ(+hex.tile, kNoTile);
    EXPECT_EQ(+hex.tileSet, kNoTileSet);
    EXPECT_EQ(+hex.owner, kNeutralOwner);
    EXPECT_EQ(+hex.nation, kNoNation);
    EXPECT_EQ(+hex.terrain, 0);
    EXPECT_EQ(hex.reserved[6], 0) << "no heap garbage";
    EXPECT_EQ(hex.highlight[0], kHighlightTransport) << "drawn plainly";
  }
  const std::vector<u8> dirty = BuildMapFile();
  CreateEditMap();
  // The second map is built over other heap contents, so equal file bytes show that nothing from
  // the heap gets in.
  EXPECT_EQ(BuildMapFile(), dirty);
}

TEST_F(EditMapTest, LayingATileClearsNamesNationRoadsAndVictoryButKeepsTheOwner) {
  CreateEditMap();
  HexRec& hex = Hex(3, 2);
  hex.roads = 0x11;
  hex.nation = 7;
  hex.name = 2;
  hex.victoryValue = 5;
  hex.owner = 1;
  hex.bombed = 1;
  LayTile(3, 2);
  EXPECT_EQ(+hex.tile, 5) << "cell (1, 1) is tile 5";
  EXPECT_EQ(+hex.tileSet, 2);
  EXPECT_EQ(+hex.terrain, 25);
  EXPECT_EQ(+hex.roads, 0);
  EXPECT_EQ(+hex.nation, kNoNation);
  EXPECT_EQ(+hex.name, kNoPlaceName);
  EXPECT_EQ(+hex.victoryValue, 0);
  EXPECT_EQ(+hex.bombed, 0);
  EXPECT_EQ(+hex.owner, 1);

  // Cell (3, 1) is number 1 * 4 + 3 = 7, so the hex takes terrain 20 + 7 = 27 and the set, but no
  // tile.
  gEditTileChoice[2] = TileChoiceRec{3, 1};  // an empty cell past the last tile
  LayTile(0, 0);
  EXPECT_EQ(+Hex(0, 0).tile, kNoTile);
  EXPECT_EQ(+Hex(0, 0).tileSet, 2);
  EXPECT_EQ(+Hex(0, 0).terrain, 27);
  const std::vector<u8> before = BuildMapFile();
  // The first column past the width of 5; the next call tries the first row past the height of 4.
  LayTile(5, 0);
  LayTile(0, 4);
  EXPECT_EQ(BuildMapFile(), before) << "off the map: nothing";
}

TEST_F(EditMapTest, TheHexPropertiesClickEndsEveryModeAndTheHeldButton) {
  gMapEditMode = kMapEditMassEdit;
  gLeftButtonDown = 1;
  PostMessage(WM_CHAR, 0x1b, 0);  // the dialog is cancelled
  OpenHexProperties(4, 3);
  EXPECT_EQ(gWorkHexX, 4);
  EXPECT_EQ(gWorkHexY, 3);
  EXPECT_EQ(gMapEditMode, kMapEditLayTiles);
  EXPECT_EQ(gLeftButtonDown, 0u);
}

TEST_F(EditMapTest, AGeoWithPlaceNamesIsSavedOnlyWhenThePlayerDropsThem) {
  gEditMapWidth = 12;
  gEditMapHeight = 12;
  CreateEditMap();
  EXPECT_TRUE(IsGeoSizedYN());
  // Geos can't carry place names, so saving one has to ask first; the names go only on a yes.
  gPlaceNameCount = 2;
  QueueMessageBoxAnswerForTest(IDNO);
  EXPECT_FALSE(ReadyEditMapForSaveYN());
  EXPECT_EQ(gPlaceNameCount, 2u);
  QueueMessageBoxAnswerForTest(IDYES);
  EXPECT_TRUE(ReadyEditMapForSaveYN());
  EXPECT_EQ(gPlaceNameCount, 0u);
  ASSERT_TRUE(SaveEditMapTo("C:\\MAPS\\piece.geo"));
  EXPECT_EQ(ReadFile("MAPS/piece.geo").size(), 5433u);
  EXPECT_TRUE(std::filesystem::exists(root_ / "spiece.tst"));
  EXPECT_TRUE(ReadFile("spiece.tst").empty());

  gEditMapWidth = 12;
  gEditMapHeight = 13;
  CreateEditMap();
  gPlaceNameCount = 2;
  EXPECT_FALSE(IsGeoSizedYN());
  // No answer is queued here: at 12 x 13 this is a map, and there is nothing to ask.
  EXPECT_TRUE(ReadyEditMapForSaveYN()) << "a map keeps its names without asking";
}

TEST_F(EditMapTest, AnExistingFileIsWrittenOverOnlyOnYes) {
  CreateEditMap();
  ASSERT_TRUE(SaveEditMapTo("C:\\MAPS\\mine.map"));
  const std::vector<u8> first = ReadFile("MAPS/mine.map");
  // Changes the map, so that an unwanted write would alter the file.
  LayTile(1, 1);
  for (i32 answer : {IDNO, IDCANCEL}) {
    QueueMessageBoxAnswerForTest(answer);
    EXPECT_FALSE(SaveEditMapTo("C:\\MAPS\\mine.map"));
    EXPECT_EQ(ReadFile("MAPS/mine.map"), first);
  }
  QueueMessageBoxAnswerForTest(IDYES);
  EXPECT_TRUE(SaveEditMapTo("C:\\MAPS\\mine.map"));
  EXPECT_NE(ReadFile("MAPS/mine.map"), first);
  EXPECT_STREQ(gLastMapName, "C:\\MAPS\\mine.map");
}

TEST_F(EditMapTest, AnUnsafeFileNameOrAFailedWriteKeepsTheOldFile) {
  CreateEditMap();
  EXPECT_FALSE(SaveEditMapTo("C:\\MAPS\\.."));
  EXPECT_FALSE(SaveEditMapTo(""));
  ASSERT_TRUE(SaveEditMapTo("C:\\MAPS\\kept.map"));
  const std::vector<u8> kept = ReadFile("MAPS/kept.map");
  LayTile(2, 2);
  // A folder already has the temporary file's name, so the write fails before the old file is
  // touched.
  std::filesystem::create_directories(root_ / "MAPS" / "kept.map.tmp");  // the temporary cannot be made
  QueueMessageBoxAnswerForTest(IDYES);
  EXPECT_FALSE(SaveEditMapTo("C:\\MAPS\\kept.map"));
  EXPECT_EQ(ReadFile("MAPS/kept.map"), kept);
}

TEST_F(EditMapTest, LastMapHoldsTheLastMapOrAnEmptyLine) {
  // No map has been named yet, since the fixture empties gLastMapName.
  ASSERT_TRUE(WriteLastMapFile());
  EXPECT_EQ(ReadFile("lastmap.dat"), std::vector<u8>({'\n'}));
  CreateEditMap();
  ASSERT_TRUE(SaveEditMapTo("C:\\MAPS\\last.map"));
  ASSERT_TRUE(WriteLastMapFile());
  const std::string expected = "C:\\MAPS\\last.map\n";
  EXPECT_EQ(ReadFile("lastmap.dat"), std::vector<u8>(expected.begin(), expected.end()));
}

}  // namespace
