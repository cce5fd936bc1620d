/*
 * Draws the demo hex tiles, units and flags onto canvases and checks their geometry and that no
 * two pictures of a kind are alike. Pixels turns a canvas into a plain byte list, which a set
 * compares to find duplicates, and MeanBrightness reduces one to a single number for comparing day
 * with night. The tile test lays a whole patch of map from the outline points, as gaps and
 * overlaps show only between neighbours.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "art.h"
#include "palette.h"

namespace {

using datakit::Canvas;
using datakit::Point;
using datakit::TerrainLook;

// Clear pixels are written as 0, so a clear pixel and an opaque one of colour 0 count as equal.
std::vector<u8> Pixels(const Canvas& c) {
  std::vector<u8> out;
  for (i32 y = 0; y < c.Height(); ++y)
    for (i32 x = 0; x < c.Width(); ++x) out.push_back(c.IsOpaque(x, y) ? c.At(x, y) : 0);
  return out;
}

double MeanBrightness(const Canvas& c) {
  const datakit::Palette& p = datakit::DemoPalette();
  double sum = 0;
  int n = 0;
  for (i32 y = 0; y < c.Height(); ++y)
    for (i32 x = 0; x < c.Width(); ++x)
      if (c.IsOpaque(x, y)) {
        const datakit::Rgb q = p[c.At(x, y)];
        // The weights add up to 1, which keeps the result on the scale of the colour channels.
        // Clear pixels are left out, and a fully clear canvas gives 0 rather than a division by
        // zero.
        sum += q.r * 0.3 + q.g * 0.6 + q.b * 0.1;
        ++n;
      }
  return n == 0 ? 0 : sum / n;
}

TEST(HexTileTest, TilesOfAMapCoverEveryPixelOnce) {
  for (int zoom = 0; zoom <= 4; ++zoom) {
    SCOPED_TRACE(zoom);
    const std::array<Point, 12> o = datakit::HexOutline(zoom);
    // The map steps come from the outline itself: pitch is the distance between columns, shift the
    // drop of every odd column, and rowPitch the distance between rows. The 1 is added because the
    // points are inclusive pixel positions.
    const i32 pitch = o[1].x + 1, shift = o[3].y + 1, rowPitch = o[5].y + 1;
    const Canvas tile = datakit::DrawHexTile(TerrainLook::Clear, {}, zoom);
    ASSERT_EQ(tile.Width(), datakit::HexSize(zoom).x);
    ASSERT_EQ(tile.Height(), datakit::HexSize(zoom).y);
    const i32 w = 8 * pitch, h = 8 * rowPitch;
    std::vector<int> cover(static_cast<std::size_t>(w) * h, 0);
    // Columns and rows start at -1 and run past the patch, so hexes cut by its edge are laid too.
    // For column -1, c & 1 is 1, so it drops like any odd column.
    for (i32 c = -1; c < 10; ++c)
      for (i32 r = -1; r < 10; ++r)
        for (i32 y = 0; y < tile.Height(); ++y)
          for (i32 x = 0; x < tile.Width(); ++x) {
            const i32 px = pitch * c + x, py = rowPitch * r + (c & 1) * shift + y;
            if (tile.IsOpaque(x, y) && px >= 0 && py >= 0 && px < w && py < h) ++cover[py * w + px];
          }
    // A count of 0 would be a gap and 2 an overlap. The outer band of one pitch or row is not
    // checked.
    for (i32 y = rowPitch; y < h - rowPitch; ++y)
      for (i32 x = pitch; x < w - pitch; ++x) ASSERT_EQ(cover[y * w + x], 1) << x << "," << y;
  }
}

TEST(HexTileTest, TheHexTouchesItsOutlinePoints) {
  const Canvas tile = datakit::DrawHexTile(TerrainLook::Sea, {}, 4);
  for (const Point& p : datakit::HexOutline(4)) EXPECT_TRUE(tile.IsOpaque(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_FALSE(tile.IsOpaque(0, 0));
  EXPECT_FALSE(tile.IsOpaque(59, 49));
}

TEST(HexTileTest, EveryTerrainAndVariantLooksItsOwn) {
  std::set<std::vector<u8>> seen;
  for (int t = 0; t < datakit::kTerrainLookCount; ++t) {
    const TerrainLook terrain = static_cast<TerrainLook>(t);
    const Canvas day = datakit::DrawHexTile(terrain, {}, 4);
    const Canvas night = datakit::DrawHexTile(terrain, {true, false}, 4);
    const Canvas frozen = datakit::DrawHexTile(terrain, {false, true}, 4);
    // Insertion fails when an earlier terrain gave the same pixels. Only day tiles go into the
    // set; night and frozen ones are compared with their own day tile.
    EXPECT_TRUE(seen.insert(Pixels(day)).second) << "terrain " << t;
    EXPECT_LT(MeanBrightness(night), MeanBrightness(day) * 0.8) << "terrain " << t;
    const bool water = terrain == TerrainLook::Sea || terrain == TerrainLook::Shallows;
    // This works both ways: frozen water must equal its day tile, and frozen land must differ from
    // it.
    EXPECT_EQ(Pixels(frozen) == Pixels(day), water) << "terrain " << t << ": snow lies on land only";
  }
}

TEST(UnitArtTest, EverySilhouetteIsItsOwnAndStaysInItsBox) {
  std::set<std::vector<u8>> seen;
  for (int k = 0; k < datakit::kUnitKindCount; ++k) {
    SCOPED_TRACE(k);
    Canvas c(60, 40);
    datakit::DrawUnit(c, 10, 8, 40, 24, static_cast<datakit::UnitKind>(k), datakit::pal::SideColour(0, 3),
                      datakit::pal::SideColour(0, 1));
    int inside = 0;
    for (i32 y = 0; y < c.Height(); ++y)
      for (i32 x = 0; x < c.Width(); ++x) {
        if (!c.IsOpaque(x, y)) continue;
        // The limits are inclusive, so a silhouette may touch column 50 and row 32, one past the
        // 40 x 24 box that starts at (10, 8).
        EXPECT_TRUE(x >= 10 && x <= 50 && y >= 8 && y <= 32) << x << "," << y;
        ++inside;
      }
    // At least a sixth of the box must be filled, more than 160 of 960 pixels, so an almost empty
    // drawing fails.
    EXPECT_GT(inside, 40 * 24 / 6);
    EXPECT_TRUE(seen.insert(Pixels(c)).second);
  }
}

TEST(FlagArtTest, EveryNationHasItsOwnBorderedEmblem) {
  std::set<std::vector<u8>> seen;
  for (u8 n = 0; n < datakit::kEmblemCount; ++n) {
    Canvas c(20, 13);
    datakit::DrawFlag(c, 0, 0, 20, 13, n);
    EXPECT_TRUE(seen.insert(Pixels(c)).second) << int(n);
    for (i32 x = 0; x < 20; ++x) EXPECT_EQ(c.At(x, 0), datakit::pal::kBlack);
    // The flag must fill its rectangle without holes, whatever the emblem.
    for (i32 y = 0; y < 13; ++y)
      for (i32 x = 0; x < 20; ++x) ASSERT_TRUE(c.IsOpaque(x, y));
  }
}

}  // namespace
