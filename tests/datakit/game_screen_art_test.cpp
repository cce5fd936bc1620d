// The demo art of the game screen measured with the program's own shape calls: sizes the
// screen's layout relies on, and the marks drawn over a hex inside it and clear of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vfx.h"
#include "demo_kit.h"
#include "kit.h"

namespace {

using demokit::DemoKit;
using demokit::File;

// The rectangle for a frame placed at (0, 0). The checks in these tests treat right as one past
// the last column but bottom as the last row itself.
RectRec Drawn(const std::vector<u8>& shapes, i32 frame) {
  RectRec r{};
  GetShapeRect(shapes.data(), frame, 0, 0, 0, &r);
  return r;
}

// Inside the zoom-4 hex drawn from its reference point (60 x 50, corners cut at 15 pixels).
bool InsideHexYN(const RectRec& r) {
  // The inset is how far the slanted side cuts into row y, rounded up in both halves: 15 at rows 0
  // and 49, 0 at rows 24 and 25, and 8 at row 12, where x may run from 8 to 51.
  auto inside = [](i32 x, i32 y) {
    if (x < 0 || x > 59 || y < 0 || y > 49) return false;
    const i32 inset = y <= 24 ? 15 - (15 * y) / 24 : (15 * (y - 25) + 23) / 24;
    return x >= inset && x <= 59 - inset;
  };
  // Four corners are enough because the hex is convex: when they lie inside, so does the rest of
  // the rectangle.
  return inside(r.left, r.top) && inside(r.right - 1, r.top) && inside(r.left, r.bottom) && inside(r.right - 1, r.bottom);
}

// The comparisons differ by axis to suit the rectangles: a.right equal to b.left means side by
// side, while a.bottom equal to b.top means a shared row and counts as overlap.
bool OverlapYN(const RectRec& a, const RectRec& b) {
  return a.left < b.right && b.left < a.right && a.top <= b.bottom && b.top <= a.bottom;
}

TEST(GameScreenArtTest, CommandCentrePanelsHaveTheLayoutsSizes) {
  // The first five frames form one strip across the screen, 62 + 237 + 42 + 237 + 62 = 640, and
  // the sixth is a bar of the full width.
  const i32 sizes[6][2] = {{62, 56}, {237, 56}, {42, 56}, {237, 56}, {62, 56}, {640, 12}};
  for (const char* light : {"L", "D"}) {
    for (const char* stage : {"C", "B", "W"}) {
      for (const char* side : {"J", "U"}) {
        const std::string name = std::string("BORD_") + light + stage + side + ".shp";
        const std::vector<u8>& shapes = File(name.c_str());
        ASSERT_LT(shapes.size(), 42000u) << name << " must fit the command-centre buffer";
        ASSERT_GE(GetShapeCount(shapes.data()), 6u) << name;
        for (i32 f = 0; f < 6; ++f) {
          const u32 size = GetShapeFrameSize(shapes.data(), f);
          EXPECT_EQ(static_cast<i32>(size >> 16), sizes[f][0]) << name << " frame " << f;
          EXPECT_EQ(static_cast<i32>(size & 0xFFFF), sizes[f][1]) << name << " frame " << f;
        }
      }
    }
  }
}

TEST(GameScreenArtTest, UnitIconsAreFullWidthAndTheRiderFitsItsStrip) {
  const std::vector<u8>& icons = File("uniticon.shp");
  // The class icons, the rider, then one icon for each equipment type.
  const std::vector<u8>& equipment = File("DATA\\korequip.eqp");
  ASSERT_GE(equipment.size(), 2u);
  // The equipment file opens with its type count in two bytes, low byte first; bytes 5 and 1 would
  // mean 261 types.
  const u32 types = equipment[0] | equipment[1] << 8;
  ASSERT_EQ(GetShapeCount(icons.data()), 141u + types);
  for (i32 f = 0; f < static_cast<i32>(141 + types); ++f) {
    // Frame 140 is the rider, which is measured below against its own larger box of 81 by 60.
    if (f == 140) continue;
    EXPECT_EQ(GetShapeFrameSize(icons.data(), f) >> 16, 60u) << f;
    const RectRec r = Drawn(icons, f);
    EXPECT_GE(r.left, 0) << f;
    EXPECT_LE(r.right, 60) << f;
    EXPECT_GE(r.top, 0) << f;
    // Since bottom is the last row drawn, 49 allows the full 50 rows of the hex.
    EXPECT_LE(r.bottom, 49) << f;
  }
  // Icons 40 to 139 repeat the origins of the first 40, so icon 45 must sit exactly where icon 5
  // does and icon 139 where icon 19 does.
  for (i32 f = 40; f < 140; ++f) EXPECT_EQ(GetShapeOrigin(icons.data(), f), GetShapeOrigin(icons.data(), f % 40)) << f;
  const RectRec rider = Drawn(icons, 140);
  EXPECT_GE(rider.left, 0);
  EXPECT_GE(rider.top, 0);
  EXPECT_LE(rider.right, 81);
  EXPECT_LE(rider.bottom, 59);
  const std::vector<u8>& film = File("film.shp");
  ASSERT_EQ(GetShapeCount(film.data()), 13u);
  for (i32 f : {11, 12}) {
    const RectRec r = Drawn(film, f);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 81);
    EXPECT_LE(r.bottom, 59);
  }
}

TEST(GameScreenArtTest, MarksOverAUnitStayInsideTheHexAndApart) {
  const std::vector<u8>& buttons = File("buttons.shp");
  const std::vector<u8>& stacking = File("stacking.shp");
  const std::vector<u8>& dots = File("redblue.shp");
  ASSERT_EQ(GetShapeCount(stacking.data()), 88u);
  const RectRec noAction = Drawn(buttons, 71);
  const RectRec damaged = Drawn(dots, 0);
  const RectRec covering = Drawn(dots, 1);
  // Order matters in this list: the first three marks must be clear of everything after them,
  // index 3 is the stacking marker, and the digits follow from index 4.
  std::vector<RectRec> apart = {noAction, damaged, covering, Drawn(stacking, 0)};
  for (const char* digits : {"str_jl.shp", "str_jd.shp", "str_ul.shp", "str_ud.shp", "str_nl.shp", "str_nd.shp",
                             "str_jl2.shp", "str_jd2.shp", "str_ul2.shp", "str_ud2.shp"}) {
    const std::vector<u8>& shapes = File(digits);
    ASSERT_GE(GetShapeCount(shapes.data()), 20u) << digits;
    // Samples the first frame, the tenth and the twentieth of each digit file, which the count
    // check above guarantees to exist.
    for (i32 f : {0, 9, 19}) apart.push_back(Drawn(shapes, f));
  }
  for (i32 f = 0; f < 88; ++f) EXPECT_TRUE(InsideHexYN(Drawn(stacking, f))) << "stacking " << f;
  for (std::size_t i = 0; i < apart.size(); ++i) {
    EXPECT_TRUE(InsideHexYN(apart[i])) << i;
    // Stopping at j < 3 leaves digits uncompared with one another, since frames from different
    // digit files may occupy the same place.
    for (std::size_t j = 0; j < 3 && j < i; ++j) EXPECT_FALSE(OverlapYN(apart[i], apart[j])) << i << " and " << j;
  }
  for (std::size_t i = 4; i < apart.size(); ++i) EXPECT_FALSE(OverlapYN(apart[i], apart[3])) << "digits and marker";
  EXPECT_TRUE(InsideHexYN(Drawn(buttons, 67)));
  // A flag at (23, 35) and the owner markers at (21, 6) / (24, 6) stay inside.
  const std::vector<u8>& flags = File("flagssm.shp");
  for (i32 nation = 0; nation < 31; ++nation) {
    // The size limits hold for the frame box, while the hex check below uses the rectangle at the
    // flag's real position.
    const u32 size = GetShapeFrameSize(flags.data(), nation);
    EXPECT_LE(size >> 16, 14u);
    EXPECT_LE(size & 0xFFFF, 12u);
    RectRec r{};
    GetShapeRect(flags.data(), nation, 23, 35, 0, &r);
    EXPECT_TRUE(InsideHexYN(r)) << nation;
  }
  for (i32 marker = 62; marker <= 66; ++marker) {
    for (i32 dx : {21, 24}) {
      RectRec r{};
      GetShapeRect(buttons.data(), marker, dx, 6, 0, &r);
      EXPECT_TRUE(InsideHexYN(r)) << marker;
    }
  }
}

TEST(GameScreenArtTest, StarsAndTheFuelGaugeFitTheirPanels) {
  const std::vector<u8>& stars = File("expstars.shp");
  for (i32 f = 0; f <= 5; ++f) {
    const RectRec r = Drawn(stars, f);
    EXPECT_LE(r.right - r.left, 9) << f;
    // Height needs the + 1 because bottom is inclusive; the width above does not, because right is
    // exclusive.
    EXPECT_LE(r.bottom - r.top + 1, 9) << f;
  }
  const std::vector<u8>& pump = File("fuelpump.shp");
  ASSERT_GE(GetShapeCount(pump.data()), 23u);
  for (i32 f = 0; f <= 22; ++f) {
    const RectRec r = Drawn(pump, f);
    EXPECT_GE(r.left, 0) << f;
    EXPECT_GE(r.top, 0) << f;
    // Together with the bottom limit of 55 this is a box 62 wide and 56 high, the size of the
    // first command-centre panel.
    EXPECT_LE(r.right, 62) << f;
    EXPECT_LE(r.bottom, 55) << f;
  }
}

}  // namespace
