/*
 * Checks the hex lookup, distance, stepping and terrain rules on an 8 by 6 map held in a vector.
 * The fixture points gMap and gShownMap at that vector and clears both afterwards, so neither
 * outlives the storage. The cases lean on the offset layout, in which odd columns sit half a hex
 * lower than even ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screens/mapgeom.h"
#include "world/map.h"

namespace {

// A small map built in code; gMap and gShownMap describe it while the fixture lives.
class SmallMap : public ::testing::Test {
 protected:
  void SetUp() override { Build(8, 6); }
  void TearDown() override {
    gMap = MapRec{};
    gShownMap = MapRec{};
  }
  void Build(u16 w, u16 h) {
    hexes_.assign(static_cast<size_t>(w) * h, HexRec{});
    // Terrain follows the index, so a lookup that lands on the wrong hex also gives the wrong
    // terrain.
    for (size_t i = 0; i < hexes_.size(); ++i) hexes_[i].terrain = static_cast<u8>(i % kTerrainCount);
    gMap = MapRec{};
    gMap.width = w;
    gMap.height = h;
    gMap.hexes = hexes_.data();
    gShownMap = gMap;
  }
  std::vector<HexRec> hexes_;
};

TEST_F(SmallMap, GetHexOutsideTheMapReadsHexZeroButCannotWriteIt) {
  hexes_[0].victoryValue = 7;
  // One column too far, one row too far, and the largest u16 in both.
  for (auto [x, y] : {std::pair<u16, u16>{8, 0}, {0, 6}, {0xFFFF, 0xFFFF}}) {
    HexRec* hex = GetHex(x, y);
    EXPECT_NE(hex, &hexes_[0]);
    EXPECT_EQ(hex->victoryValue, 7);
    hex->victoryValue = 99;
    hex->owner = 3;
  }
  EXPECT_EQ(hexes_[0].victoryValue, 7);
  EXPECT_EQ(hexes_[0].owner, 0);
  // Hexes are stored row by row: row 2 of width 8 plus column 3 is index 19.
  EXPECT_EQ(GetHex(3, 2), &hexes_[2 * 8 + 3]);
  EXPECT_EQ(GetHexTerrain(3, 2), hexes_[19].terrain);
}

TEST_F(SmallMap, GetHexWithoutAMapGivesAnEmptyScratchHex) {
  gMap = MapRec{};
  EXPECT_EQ(GetHex(0, 0)->terrain, 0);
}

TEST(HexDistance, FollowsTheOffsetColumns) {
  struct Case {
    i16 x1, y1, x2, y2, d;
  };
  // Rows alone do not give the distance: (0,0) to (1,1) is 2, but (1,0) to (0,1) is 1. From (3,4)
  // to (0,0), three column steps can climb one row, to (0,3), and three more steps remain, which
  // makes 6.
  const Case cases[] = {
      {0, 0, 1, 0, 1}, {0, 0, 1, 1, 2}, {0, 0, 2, 0, 2}, {0, 0, 0, 3, 3},
      {1, 0, 2, 0, 1}, {1, 0, 0, 1, 1}, {5, 5, 5, 5, 0}, {3, 4, 0, 0, 6},
      {0, 0, 6, 0, 6}, {2, 2, 3, 2, 1}, {2, 2, 3, 1, 1}, {3, 2, 2, 3, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHexDistance(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(GetHexDistance(c.x2, c.y2, c.x1, c.y1), c.d);
  }
}

TEST_F(SmallMap, EveryNeighbourIsAtDistanceOne) {
  // The border is left out so that a step in each direction stays on the map.
  for (u16 x = 1; x + 1 < 8; ++x) {
    for (u16 y = 1; y + 1 < 6; ++y) {
      for (u8 dir = 0; dir < kDirCount; ++dir) {
        u16 c = x, r = y;
        ASSERT_TRUE(StepHex(dir, &c, &r));
        EXPECT_EQ(GetHexDistance(x, y, c, r), 1) << int(dir);
      }
    }
  }
}

TEST_F(SmallMap, StepHexTable) {
  struct Case {
    u8 dir;
    u16 c, r, c2, r2;
    bool ok;
  };
  // Failed steps are compared too, since the column and row may change separately. The results fit
  // a row change that looks at the column after its own step: from column 4 to 5 direction 1 goes
  // up a row, from 5 to 6 it does not, and a column stuck at 7 is odd, so the row goes up.
  const Case cases[] = {
      {1, 4, 5, 5, 4, true}, {1, 5, 5, 6, 5, true}, {3, 4, 5, 5, 5, true}, {3, 5, 4, 6, 5, true},
      {0, 3, 0, 3, 0, false}, {4, 3, 5, 3, 5, false}, {2, 7, 2, 7, 2, false},
      // Column 7 is the last and odd: the column fails, the row still moves up.
      {1, 7, 3, 7, 2, false}, {7, 0, 2, 0, 2, false}, {6, 3, 2, 2, 2, true}, {5, 3, 2, 2, 3, true},
      {7, 2, 2, 1, 1, true}, {5, 2, 2, 1, 2, true},
      // The hex itself, also at a corner of the map; past it nothing is a direction.
      {8, 0, 0, 0, 0, true}, {8, 7, 5, 7, 5, true}, {8, 3, 2, 3, 2, true}, {9, 3, 2, 3, 2, false},
  };
  gShownMap.height = 6;
  for (const Case& k : cases) {
    u16 c = k.c, r = k.r;
    EXPECT_EQ(StepHex(k.dir, &c, &r), k.ok) << int(k.dir) << " from " << k.c << "," << k.r;
    EXPECT_EQ(c, k.c2);
    EXPECT_EQ(r, k.r2);
  }
}

TEST_F(SmallMap, InteriorAndOwnershipHexes) {
  // On this 8 by 6 map the interior is columns 2 to 5 and rows 1 to 4: two columns are left out at
  // each side, but one row at the top and bottom.
  EXPECT_FALSE(IsHexInMapInteriorYN(1, 1));
  EXPECT_TRUE(IsHexInMapInteriorYN(2, 1));
  EXPECT_TRUE(IsHexInMapInteriorYN(5, 4));
  EXPECT_FALSE(IsHexInMapInteriorYN(6, 4));
  EXPECT_FALSE(IsHexInMapInteriorYN(5, 5));
  for (u8 t = 0; t < kTerrainCount; ++t) {
    hexes_[0].terrain = t;
    hexes_[0].victoryValue = 0;
    const bool expected = t == 0 || t == 1 || t == 26 || t == 33 || t == 34 || t == 36;
    EXPECT_EQ(IsOwnershipHexYN(0, 0), expected) << int(t);
    hexes_[0].victoryValue = 1;
    EXPECT_TRUE(IsOwnershipHexYN(0, 0));
    EXPECT_EQ(IsWaterTerrainYN(t), t >= 28 && t <= 31);
  }
}

}  // namespace
