#include <gtest/gtest.h>

#include "editors/maptools.h"

namespace {

TEST(MapToolsTest, RoadTerrainsAreExactlyTheFourRoadTypes) {
  HexRec hex{};
  for (u32 terrain = 0; terrain < kTerrainCount; ++terrain) {
    hex.terrain = static_cast<u8>(terrain);
    const bool road = terrain == 2 || terrain == 3 || terrain == 12 || terrain == 32;
    EXPECT_EQ(IsRoadHexYN(&hex), road) << "terrain " << terrain;
  }
  EXPECT_FALSE(IsRoadHexYN(nullptr));
}

}  // namespace
