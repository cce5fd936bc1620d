/*
 * Checks the shape file writer by letting the program's own blitter draw what was written and
 * comparing the result with the source canvases. Cases supplies pictures chosen to strain the row
 * encoding, DrawThroughEngine turns a written frame back into a canvas, and SamePixels compares
 * the two, clear pixels included. Further tests walk the encoded rows code by code and read the
 * frame table directly, to see that equal frames share their image data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"
#include "engine/vfx.h"
#include "shapefile.h"

namespace {

using datakit::Canvas;
using datakit::Frame;

// The memcpy allows any alignment; the four bytes at this offset must exist, as nothing here
// checks the length.
u32 ReadU32(const std::vector<u8>& file, std::size_t at) {
  u32 v = 0;
  std::memcpy(&v, file.data() + at, 4);
  return v;
}

// The picture the program's blitter draws for a frame, at the frame's origin so that its box starts
// at (0, 0): drawn twice, over two backgrounds, a pixel is opaque where both drawings agree.
Canvas DrawThroughEngine(const std::vector<u8>& file, i32 frame, i32 w, i32 h, i32 originX, i32 originY) {
  Canvas out(w, h);
  // An empty frame has nothing to blit, and its bitmap limits of w - 1 and h - 1 would be
  // negative.
  if (w == 0 || h == 0) return out;
  std::vector<u8> a(static_cast<std::size_t>(w) * h, 0);
  // Filled with 1 where the other buffer holds 0: a clear pixel stays 0 in one and 1 in the other,
  // while a drawn pixel has the same colour in both, whatever that colour is.
  std::vector<u8> b(a.size(), 1);
  BitmapRec bitmapA{a.data(), w - 1, h - 1};
  BitmapRec bitmapB{b.data(), w - 1, h - 1};
  ViewportRec viewA{&bitmapA, 0, 0, w - 1, h - 1};
  ViewportRec viewB{&bitmapB, 0, 0, w - 1, h - 1};
  EXPECT_EQ(BlitShape(&viewA, file.data(), frame, originX, originY), kVfxDone);
  EXPECT_EQ(BlitShape(&viewB, file.data(), frame, originX, originY), kVfxDone);
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x)
      if (a[y * w + x] == b[y * w + x]) out.Plot(x, y, a[y * w + x]);
  return out;
}

// Opacity is compared as well as colour, because a clear pixel and a drawn one may report the same
// colour value.
bool SamePixels(const Canvas& a, const Canvas& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (i32 y = 0; y < a.Height(); ++y)
    for (i32 x = 0; x < a.Width(); ++x)
      if (a.IsOpaque(x, y) != b.IsOpaque(x, y) || a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// A linear congruential generator, so a given seed yields the same picture in every run; the
// unsigned arithmetic wraps by design. With clearEvery at 3, pixels whose r divides by 3 stay
// clear, about a third of them; 0 leaves none clear.
Canvas Noise(i32 w, i32 h, u32 seed, int clearEvery) {
  Canvas c(w, h);
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      // The high half is used because the low bits of such a generator repeat after very few
      // steps.
      const u32 r = seed >> 16;
      if (clearEvery > 0 && r % clearEvery == 0) continue;
      c.Plot(x, y, static_cast<u8>(r % 4 == 0 ? r >> 3 : 7));  // mixes runs and literals
    }
  return c;
}

struct ShapeCase {
  const char* name;
  Canvas image;
  i32 originX, originY;
};

std::vector<ShapeCase> Cases() {
  std::vector<ShapeCase> cases;
  cases.push_back({"empty", Canvas(0, 0), 0, 0});
  cases.push_back({"all clear", Canvas(20, 3), 0, 0});
  Canvas dot(5, 4);
  dot.Plot(3, 2, 255);  // colour 255 is opaque too
  cases.push_back({"one pixel", dot, 2, 2});
  // A run holds at most 127 pixels, so a row of 300 needs at least three, such as 127 + 127 + 46.
  cases.push_back({"solid wider than a run", Canvas(300, 2, 0), -5, -7});
  Canvas gap(600, 1);
  gap.Plot(0, 0, 9);
  // Leaves 598 clear pixels between the two dots, more than two skips of 255 can cover, so a third
  // is needed.
  gap.Plot(599, 0, 10);
  cases.push_back({"skip longer than 255", gap, 0, 0});
  cases.push_back({"noise", Noise(211, 17, 1, 0), 30, 40});
  cases.push_back({"noise with holes", Noise(260, 13, 2, 3), 0, 0});
  Canvas pairs(8, 1);
  // Gives 0 0 1 1 2 2 3 3, the shortest repeats there are, where the encoder must choose between
  // runs and literals.
  for (i32 x = 0; x < 8; ++x) pairs.Plot(x, 0, static_cast<u8>(x / 2));
  cases.push_back({"pairs", pairs, 0, 0});
  return cases;
}

TEST(ShapeFileTest, EveryFrameDrawsItsPictureThroughTheProgramsBlitter) {
  std::vector<Frame> frames;
  const std::vector<ShapeCase> cases = Cases();
  for (const ShapeCase& c : cases) frames.push_back({c.image, c.originX, c.originY});
  const std::vector<u8> file = datakit::WriteShapeFile(frames);
  ASSERT_TRUE(IsShapeFileValidYN(file.data(), static_cast<u32>(file.size())));
  ASSERT_EQ(GetShapeCount(file.data()), cases.size());
  for (u32 i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Canvas& image = cases[i].image;
    const i32 frame = static_cast<i32>(i);
    const u32 size = static_cast<u32>(image.Width()) << 16 | static_cast<u32>(image.Height());
    EXPECT_EQ(GetShapeFrameSize(file.data(), frame), size);
    EXPECT_EQ(GetShapeSize(file.data(), frame), size);
    // The file stores the origin negated, x in the high half and y in the low. The mask keeps a
    // negative y out of the x half: origin (30, 40) gives 0xFFE2 and 0xFFD8.
    EXPECT_EQ(GetShapeOrigin(file.data(), frame),
              static_cast<u32>(-cases[i].originX) << 16 | (static_cast<u32>(-cases[i].originY) & 0xFFFF));
    const Canvas drawn = DrawThroughEngine(file, frame, image.Width(), image.Height(), cases[i].originX, cases[i].originY);
    EXPECT_TRUE(SamePixels(drawn, image));
  }
}

TEST(ShapeFileTest, RowsUseOnlyCodesWithinTheirLimits) {
  // Runs and literals hold 1..127 pixels, skips 1..255: no zero-length or overlong codes.
  const std::vector<u8> rows = datakit::EncodeShapeRows(Noise(400, 5, 3, 5));
  // Each branch moves p by the full length of its code, so a wrong length would make the walk read
  // pixel data as codes.
  for (std::size_t p = 0; p < rows.size();) {
    const u8 code = rows[p];
    if (code == 0) {
      ++p;
    } else if (code == 1) {
      // Only the skip needs a check, since its count is a separate byte. The other codes carry
      // their length as code / 2, which for 2 to 255 is already 1 to 127.
      EXPECT_GT(rows[p + 1], 0);
      p += 2;
    } else if (code % 2 == 0) {
      p += 2;
    } else {
      // An odd code is followed by its pixels: code 7 has three of them and takes four bytes in
      // all.
      p += 1 + code / 2;
    }
  }
}

TEST(ShapeFileTest, IdenticalFramesShareOneImage) {
  Canvas a(4, 4, 3);
  Canvas b(4, 4, 5);
  const std::vector<u8> file = datakit::WriteShapeFile({{a}, {b}, {a}});
  // Table entries start at byte 8 and are 8 bytes apart, so offsets 8, 16 and 24 belong to frames
  // a, b and the repeated a.
  EXPECT_EQ(ReadU32(file, 8), ReadU32(file, 24));
  EXPECT_NE(ReadU32(file, 8), ReadU32(file, 16));
}

TEST(ShapeFileTest, AnEmptyTableHasOnlyItsHeader) {
  EXPECT_EQ(datakit::WriteShapeFile({}), std::vector<u8>(8, 0));
}

}  // namespace
