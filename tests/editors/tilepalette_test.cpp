/*
 * Checks how the map editor builds its tile palettes and how tiles and sets are picked from them.
 * The first tests feed hand-made terrain-id bytes to ApplyTerrainIds and inspect the cells it
 * fills, with the name counts fixed so that the limits are known. The later ones load the demo
 * folder's tile sets into buffers owned by the fixture, then check the palettes, their release on
 * a second load, clicks in the set list and giving one terrain to a whole set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../world/world_dialog_fixture.h"
#include "editors/mapedit_state.h"
#include "editors/tilepalette.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "engine/screens.h"
#include "frontend/globe_state.h"
#include "world/mapfile.h"

namespace {

// The tile set here is 7 while Apply asks for set 5, so a record copied whole can be told from a
// cell filled with defaults.
HexRec Record(u16 tile, u8 terrain, u8 nation, i8 owner) {
  HexRec hex{};
  hex.name = 3;
  hex.tile = tile;
  hex.tileSet = 7;
  hex.terrain = terrain;
  hex.nation = nation;
  hex.owner = owner;
  hex.victoryValue = 2;
  return hex;
}

std::vector<u8> TerrainIdBytes(u16 promised, const std::vector<HexRec>& records) {
  // Builds a file image: a 16-bit count, low byte first, then the raw records. The count is passed
  // separately so that a test can promise more records than it supplies.
  std::vector<u8> out{static_cast<u8>(promised & 0xFF), static_cast<u8>(promised >> 8)};
  for (const HexRec& hex : records) {
    const auto* bytes = reinterpret_cast<const u8*>(&hex);
    out.insert(out.end(), bytes, bytes + sizeof hex);
  }
  return out;
}

class TerrainIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    terrains_ = gTerrainNameCount;
    nations_ = gNationNameCount;
    // With these counts the highest valid terrain is 36 and the highest valid nation is 29, which
    // the range cases below rely on.
    gTerrainNameCount = 37;
    gNationNameCount = 30;
  }
  void TearDown() override {
    gTerrainNameCount = terrains_;
    gNationNameCount = nations_;
  }
  // Fills `tiles` cells of a fresh palette from the bytes (none: a missing file).
  std::vector<HexRec> Apply(const std::vector<u8>* file, u32 tiles, u32* taken = nullptr) {
    // Cells start zeroed, so any field the call does not write reads as 0.
    std::vector<HexRec> cells(tiles + 4);
    const u32 n = ApplyTerrainIds(file != nullptr ? file->data() : nullptr, file != nullptr ? file->size() : 0, tiles,
                                  5, "tst", cells.data());
    if (taken != nullptr) *taken = n;
    return cells;
  }

 private:
  i32 terrains_ = 0;
  i32 nations_ = 0;
};

TEST(PaletteHeightTest, FourCellsARowAndOneRowForAnEmptySet) {
  struct Case {
    u32 tiles;
    u16 rows;
  };
  // Tiles are divided by 4 and rounded up, so 5 tiles take 2 rows and 37 take 10; zero tiles still
  // take one.
  constexpr Case kCases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {37, 10}};
  for (const Case& c : kCases) EXPECT_EQ(PaletteHeight(c.tiles), c.rows) << c.tiles;
}

TEST_F(TerrainIdTest, AMissingFileGivesEveryTileTerrainFourAndNothingElse) {
  const std::vector<HexRec> cells = Apply(nullptr, 3);
  for (u16 i = 0; i < 3; ++i) {
    EXPECT_EQ(+cells[i].tile, i);
    EXPECT_EQ(+cells[i].tileSet, 5);
    EXPECT_EQ(+cells[i].terrain, kDefaultTileTerrain);
    EXPECT_EQ(+cells[i].nation, kNoNation);
    EXPECT_EQ(+cells[i].name, 0) << "the place-name word is left zero, as every other field";
  }
}

TEST_F(TerrainIdTest, ShortAndLongFilesFillTheTilesTheyCoverAndDefaultTheRest) {
  std::vector<HexRec> five;
  for (u16 i = 0; i < 5; ++i) five.push_back(Record(i, static_cast<u8>(10 + i), 3, 1));
  const std::vector<u8> file = TerrainIdBytes(5, five);
  u32 taken = 0;
  std::vector<HexRec> cells = Apply(&file, 8, &taken);
  EXPECT_EQ(taken, 5u);
  for (u16 i = 0; i < 5; ++i) {
    EXPECT_EQ(std::memcmp(&cells[i], &five[i], sizeof(HexRec)), 0) << "record " << i << " copied whole";
  }
  for (u16 i = 5; i < 8; ++i) {
    EXPECT_EQ(+cells[i].terrain, kDefaultTileTerrain);
    EXPECT_EQ(+cells[i].tile, i);
    // A file that is too short gives its uncovered tiles kNoPlaceName, whereas a missing file
    // leaves the name at 0.
    EXPECT_EQ(+cells[i].name, kNoPlaceName);
    EXPECT_EQ(+cells[i].nation, kNoNation);
    EXPECT_EQ(+cells[i].tileSet, 5);
  }
  cells = Apply(&file, 2, &taken);
  EXPECT_EQ(taken, 2u) << "extra records are ignored";
  EXPECT_EQ(+cells[1].terrain, 11);
}

TEST_F(TerrainIdTest, ACountPastTheBytesTakesOnlyTheRecordsHeld) {
  // The number taken is limited by the promised count, the tiles asked for and the whole records
  // present. Here 500 are promised for 4 tiles, but only one record is complete, so 1 is taken and
  // the cut one gets defaults.
  std::vector<u8> file = TerrainIdBytes(500, {Record(0, 12, 3, 0), Record(1, 13, 3, 0)});
  file.resize(file.size() - 10);  // the second record is cut short
  u32 taken = 0;
  const std::vector<HexRec> cells = Apply(&file, 4, &taken);
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(+cells[0].terrain, 12);
  EXPECT_EQ(+cells[1].terrain, kDefaultTileTerrain);
  EXPECT_EQ(+cells[3].tile, 3);
  // A single byte cannot even hold the count, so every tile gets the default.
  const std::vector<u8> oneByte{7};
  EXPECT_EQ(+Apply(&oneByte, 2)[1].terrain, kDefaultTileTerrain);
}

TEST_F(TerrainIdTest, FieldsTheGameCannotIndexGetSafeValues) {
  struct Case {
    HexRec in;
    u8 terrain;
    u8 nation;
    i8 owner;
  };
  // Each bad field is replaced on its own and the rest of the record stands: terrain 40 is past 36
  // and becomes the default, yet nation 3 and owner 1 stay. Owners -3 and 6 become neutral, while
  // -2 is kept apart as true neutral.
  const Case kCases[] = {
      {Record(0, 40, 3, 1), kDefaultTileTerrain, 3, 1},
      {Record(0, 36, 30, 1), 36, kNoNation, 1},
      {Record(0, 2, kNoNation, 1), 2, kNoNation, 1},
      {Record(0, 2, 29, -3), 2, 29, kNeutralOwner},
      {Record(0, 2, 29, 6), 2, 29, kNeutralOwner},
      {Record(0, 2, 29, -2), 2, 29, kTrueNeutralOwner},
  };
  for (const Case& c : kCases) {
    const std::vector<u8> file = TerrainIdBytes(1, {c.in});
    const HexRec cell = Apply(&file, 1)[0];
    EXPECT_EQ(+cell.terrain, +c.terrain);
    EXPECT_EQ(+cell.nation, +c.nation);
    EXPECT_EQ(+cell.owner, +c.owner);
  }
}

// The demo folder's tile sets, with the tile buffers start-up would make.
class EditorTileSetTest : public DemoFolderTest {
 protected:
  void SetUp() override {
    DemoFolderTest::SetUp();
    for (u32 i = 0; i < kTileBufferCount; ++i) {
      tactical_[i].assign(kTacticalTileBufferSize, 0xEE);
      strategic_[i].assign(kStrategicTileBufferSize, 0xEE);
      // gTileBuffers only borrows the vectors' storage, so the vectors must not be resized while
      // the pointers are in use.
      gTileBuffers[i] = TileBufferRec{tactical_[i].data(), strategic_[i].data()};
    }
  }
  void TearDown() override {
    // Palettes are freed and the borrowed pointers cleared before the base class takes its folder
    // down and the vectors are destroyed.
    FreeEditorTileSets();
    for (TileBufferRec& pair : gTileBuffers) pair = TileBufferRec{};
    DemoFolderTest::TearDown();
  }

  std::vector<u8> tactical_[kTileBufferCount];
  std::vector<u8> strategic_[kTileBufferCount];
};

TEST_F(EditorTileSetTest, EverySetGoesIntoItsOwnPairWithAPaletteOfItsTerrainIds) {
  // Both globals get leftover values first, so the checks below show that loading resets them.
  gGlobeShape = tactical_[3].data();
  gEditTileSet = 4;
  LoadEditorTileSets();
  ASSERT_GE(gTileSetCount, 2);
  EXPECT_EQ(gTileFilesLoaded, gTileSetCount);
  EXPECT_EQ(gGlobeShape, nullptr) << "the tiles overwrite the globe's buffer";
  EXPECT_EQ(gEditTileSet, 0u);
  for (u32 set = 0; set < gTileFilesLoaded; ++set) {
    EXPECT_EQ(gTileSets[set].tacticalIndex, set);
    EXPECT_EQ(gTileSets[set].strategicIndex, set);
    EXPECT_EQ(gTileSets[set].tacticalCount, 37u);
    EXPECT_EQ(gTileSets[set].strategicCount, 37u);
    const MapRec& palette = gTilePaletteMaps[set];
    ASSERT_NE(palette.hexes, nullptr);
    EXPECT_EQ(palette.width, 4);
    EXPECT_EQ(palette.height, 10);
    EXPECT_EQ(+palette.hexes[12].terrain, 12) << "tile t is terrain t in the demo's .TNM files";
    EXPECT_EQ(+palette.hexes[12].tileSet, set);
    // A palette of 4 by 10 has 40 cells for 37 tiles, which leaves cells 37 to 39 without a tile.
    EXPECT_EQ(+palette.hexes[37].tile, kNoTile) << "cells past the last tile stay empty";
    EXPECT_EQ(+palette.hexes[39].nation, kNoNation);
  }
}

TEST_F(EditorTileSetTest, ASecondEntryGivesTheFirstPalettesBack) {
  LoadEditorTileSets();
  // Measured after the first load, so equal free memory after the second means the old palettes
  // were released before or while new ones were made.
  const u32 freeAfterFirst = MemFree();
  LoadEditorTileSets();
  EXPECT_EQ(MemFree(), freeAfterFirst);
}

TEST_F(EditorTileSetTest, ChoosingListingAndIdingTiles) {
  LoadEditorTileSets();
  gMapEditMode = kMapEditLayTiles;
  ChooseTile(3, 9);
  EXPECT_EQ(gEditTileChoice[0].x, 3);
  EXPECT_EQ(gEditTileChoice[0].y, 9);

  ElementRec list{};
  gTileSetListTop = 0;
  // Rows are 12 pixels high: 17 / 12 is row 1, which with the list at its top is set 1.
  gMouseY = 12 + 5;
  TileSetListClick(&list);
  EXPECT_EQ(gEditTileSet, 1u);
  gMouseY = 12 * 40;
  TileSetListClick(&list);
  EXPECT_EQ(gEditTileSet, 1u) << "a row past the sets does nothing";
  gTileSetListTop = static_cast<i32>(gTileFilesLoaded) - 1;
  // Row 1 below a top entry that is already the last set points one past the end, and the choice
  // is held to the last set.
  gMouseY = 12 * 1 + 1;
  TileSetListClick(&list);
  EXPECT_EQ(gEditTileSet, gTileFilesLoaded - 1) << "a set past the last becomes the last";

  gEditTileSet = 0;
  gIdTerrain = 22;
  IdAllTiles();
  const MapRec& palette = gTilePaletteMaps[0];
  for (u32 i = 0; i < 40u; ++i) {
    EXPECT_EQ(+palette.hexes[i].terrain, 22) << "every cell, the empty ones included: " << i;
    EXPECT_EQ(+palette.hexes[i].nation, kNoNation);
  }
  EXPECT_EQ(+gTilePaletteMaps[1].hexes[0].terrain, 0) << "only the shown set";
  // TearDown does not reset the list's scroll position, so it is put back here for later tests.
  gTileSetListTop = 0;
}

}  // namespace
