#include <gtest/gtest.h>

#include <vector>

#include "editors/mapedit_state.h"
#include "editors/maptools.h"
#include "world/map.h"

namespace {

TEST(MapToolsTest, TerrainClassesAreExactlyTheirTypes) {
  HexRec hex{};
  for (u32 terrain = 0; terrain < kTerrainCount; ++terrain) {
    hex.terrain = static_cast<u8>(terrain);
    const bool road = terrain == 2 || terrain == 3 || terrain == 12 || terrain == 32;
    EXPECT_EQ(IsRoadHexYN(&hex), road) << "terrain " << terrain;
    EXPECT_EQ(IsCityHexYN(&hex), terrain == 0 || terrain == 1) << "terrain " << terrain;
    EXPECT_EQ(IsAirfieldHexYN(&hex), terrain == 33 || terrain == 34) << "terrain " << terrain;
  }
  EXPECT_FALSE(IsRoadHexYN(nullptr));
  EXPECT_FALSE(IsCityHexYN(nullptr));
  EXPECT_FALSE(IsAirfieldHexYN(nullptr));
}

constexpr u8 kGrass = 4;
constexpr u8 kRoad = 2;
constexpr u8 kCity = 0;

// A 10 x 10 map of grass held by the test, shown as gMap.
class MapWideToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hexes_.assign(100, HexRec{});
    for (HexRec& hex : hexes_) {
      hex.terrain = kGrass;
      hex.tileSet = 0;
      hex.owner = kNeutralOwner;
      hex.name = 5;
    }
    gMap = MapRec{};
    gMap.width = 10;
    gMap.height = 10;
    gMap.hexes = hexes_.data();
  }
  void TearDown() override { gMap = MapRec{}; }
  HexRec& At(u16 x, u16 y) { return hexes_[y * 10u + x]; }

  std::vector<HexRec> hexes_;
};

TEST_F(MapWideToolTest, AutoroadSetsBitsTowardsRoadNeighboursOnly) {
  struct Place {
    u16 x, y;
    u8 terrain;
    u8 roads;  // expected after the run
  };
  const std::vector<Place> places = {
      {2, 2, kCity, 0x09},  // roads to its north (2, 1) and south-east (3, 2): bits 0 and 3
      {2, 1, kRoad, 0x00},  // a city is no road neighbour
      {3, 2, kRoad, 0x00},
      {4, 7, kRoad, 0x08},  // (4, 7) and (5, 7): south-east and north-west
      {5, 7, kRoad, 0x82},  // ... and (5, 7) and (6, 7): north-east and south-west
      {6, 7, kRoad, 0x20},
      {0, 5, kRoad, 0x08},  // column 0: its (1, 5) lies south-east; nothing west wraps round
      {1, 5, kRoad, 0x80},
      {9, 5, kRoad, 0x00},  // the last column: no step east wraps to column 0
      {7, 0, kRoad, 0x00},  // row 0 and the last row: no step north or south wraps round
      {7, 9, kRoad, 0x00},
      {9, 9, kRoad, 0x00},
  };
  for (const Place& p : places) At(p.x, p.y).terrain = p.terrain;
  At(9, 9).roads = 0x40;  // a bit set by hand stays
  AutoRoad();
  for (const Place& p : places) {
    const u8 kept = p.x == 9 && p.y == 9 ? 0x40 : 0;
    EXPECT_EQ(+At(p.x, p.y).roads, +p.roads | kept) << p.x << "," << p.y;
  }
  const std::vector<HexRec> once = hexes_;
  AutoRoad();
  for (std::size_t i = 0; i < hexes_.size(); ++i) EXPECT_EQ(+hexes_[i].roads, +once[i].roads) << "twice is once";
  for (std::size_t i = 0; i < hexes_.size(); ++i) {
    const u8 byHand = i == 99 ? 0x40 : 0;
    EXPECT_EQ(+hexes_[i].roads & 0x44, byHand) << "directions 2 and 6 are never set";
  }
}

TEST_F(MapWideToolTest, TheCheckGivesNeutralCitiesToPlayerTwoUntilAnEmptyHex) {
  At(0, 4).terrain = kCity;
  At(5, 3).tileSet = kNoTileSet;
  At(7, 1).terrain = kCity;  // past the empty hex: not reached
  EXPECT_EQ(CheckMapBeforeSave(), 0);
  EXPECT_EQ(+At(0, 4).owner, 2);
  EXPECT_EQ(+At(7, 1).owner, kNeutralOwner);
  At(5, 3).tileSet = 0;
  EXPECT_EQ(CheckMapBeforeSave(), 1);
  EXPECT_EQ(+At(7, 1).owner, 2);
}

TEST_F(MapWideToolTest, FillGivesEveryHexTheChosenTile) {
  std::vector<HexRec> palette(8, HexRec{});
  palette[5].tile = 5;
  palette[5].terrain = 12;
  palette[5].nation = 3;
  palette[5].owner = 1;
  gTilePaletteMaps[4] = MapRec{};
  gTilePaletteMaps[4].width = kPaletteWidth;
  gTilePaletteMaps[4].height = 2;
  gTilePaletteMaps[4].hexes = palette.data();
  gEditTileSet = 4;
  gEditTileChoice[4] = TileChoiceRec{1, 1};
  At(3, 3).roads = 0x11;
  At(3, 3).victoryValue = 7;
  FillEditMap(nullptr);
  for (const HexRec& hex : hexes_) {
    EXPECT_EQ(+hex.tileSet, 4);
    EXPECT_EQ(+hex.tile, 5);
    EXPECT_EQ(+hex.terrain, 12);
    EXPECT_EQ(+hex.nation, 3);
    EXPECT_EQ(+hex.owner, 1);
    EXPECT_EQ(+hex.name, kNoPlaceName);
    EXPECT_EQ(+hex.roads, 0);
  }
  EXPECT_EQ(+At(3, 3).victoryValue, 7) << "the other bytes stay";
  gTilePaletteMaps[4] = MapRec{};
  gEditTileChoice[4] = TileChoiceRec{};
  gEditTileSet = 0;
}

}  // namespace
