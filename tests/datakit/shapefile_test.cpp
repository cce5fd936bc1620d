#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "canvas.h"
#include "shapefile.h"

namespace {

using datakit::Canvas;
using datakit::Frame;

u32 ReadU32(const std::vector<u8>& file, std::size_t at) {
  u32 v = 0;
  std::memcpy(&v, file.data() + at, 4);
  return v;
}

i32 ReadI32(const std::vector<u8>& file, std::size_t at) { return static_cast<i32>(ReadU32(file, at)); }

struct Decoded {
  u32 size;
  i32 x0, y0, x1, y1;
  Canvas image;
};

// An independent reader of the run-length rows: every code must stay inside its row and the file.
std::optional<Decoded> DecodeFrame(const std::vector<u8>& file, u32 frame) {
  if (file.size() < 8 + 8 * (frame + 1)) return std::nullopt;
  const u32 at = ReadU32(file, 8 + 8 * frame);
  if (at + 24 > file.size()) return std::nullopt;
  Decoded d{ReadU32(file, at), ReadI32(file, at + 8), ReadI32(file, at + 12), ReadI32(file, at + 16),
            ReadI32(file, at + 20), Canvas(0, 0)};
  const i32 w = d.x1 - d.x0 + 1;
  const i32 h = d.y1 - d.y0 + 1;
  if (w < 0 || h < 0) return std::nullopt;
  d.image = Canvas(w, h);
  std::size_t p = at + 24;
  auto next = [&]() -> std::optional<u8> {
    if (p >= file.size()) return std::nullopt;
    return file[p++];
  };
  for (i32 y = 0; y < h; ++y) {
    i32 x = 0;
    for (;;) {
      const auto code = next();
      if (!code) return std::nullopt;
      if (*code == 0) break;
      const i32 n = *code / 2;
      if (n == 0) {  // skip
        const auto count = next();
        if (!count) return std::nullopt;
        x += *count;
      } else if (*code % 2 == 0) {  // run
        const auto colour = next();
        if (!colour) return std::nullopt;
        for (i32 i = 0; i < n; ++i) d.image.Plot(x++, y, *colour);
      } else {  // literal
        for (i32 i = 0; i < n; ++i) {
          const auto colour = next();
          if (!colour) return std::nullopt;
          d.image.Plot(x++, y, *colour);
        }
      }
      if (x > w) return std::nullopt;
    }
  }
  return d;
}

bool SamePixels(const Canvas& a, const Canvas& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (i32 y = 0; y < a.Height(); ++y)
    for (i32 x = 0; x < a.Width(); ++x)
      if (a.IsOpaque(x, y) != b.IsOpaque(x, y) || a.At(x, y) != b.At(x, y)) return false;
  return true;
}

Canvas Noise(i32 w, i32 h, u32 seed, int clearEvery) {
  Canvas c(w, h);
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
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
  cases.push_back({"solid wider than a run", Canvas(300, 2, 0), -5, -7});
  Canvas gap(600, 1);
  gap.Plot(0, 0, 9);
  gap.Plot(599, 0, 10);
  cases.push_back({"skip longer than 255", gap, 0, 0});
  cases.push_back({"noise", Noise(211, 17, 1, 0), 30, 40});
  cases.push_back({"noise with holes", Noise(260, 13, 2, 3), 0, 0});
  Canvas pairs(8, 1);
  for (i32 x = 0; x < 8; ++x) pairs.Plot(x, 0, static_cast<u8>(x / 2));
  cases.push_back({"pairs", pairs, 0, 0});
  return cases;
}

TEST(ShapeFileTest, EveryFrameDecodesToItsPicture) {
  std::vector<Frame> frames;
  const std::vector<ShapeCase> cases = Cases();
  for (const ShapeCase& c : cases) frames.push_back({c.image, c.originX, c.originY});
  const std::vector<u8> file = datakit::WriteShapeFile(frames);
  ASSERT_EQ(ReadU32(file, 4), cases.size());
  for (u32 i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto d = DecodeFrame(file, i);
    ASSERT_TRUE(d.has_value());
    const Canvas& image = cases[i].image;
    EXPECT_EQ(d->size, static_cast<u32>(image.Width()) << 16 | static_cast<u32>(image.Height()));
    EXPECT_EQ(d->x0, -cases[i].originX);
    EXPECT_EQ(d->y0, -cases[i].originY);
    EXPECT_TRUE(SamePixels(d->image, image));
  }
}

TEST(ShapeFileTest, RowsUseOnlyCodesWithinTheirLimits) {
  // Runs and literals hold 1..127 pixels, skips 1..255: no zero-length or overlong codes.
  const std::vector<u8> rows = datakit::EncodeShapeRows(Noise(400, 5, 3, 5));
  for (std::size_t p = 0; p < rows.size();) {
    const u8 code = rows[p];
    if (code == 0) {
      ++p;
    } else if (code == 1) {
      EXPECT_GT(rows[p + 1], 0);
      p += 2;
    } else if (code % 2 == 0) {
      p += 2;
    } else {
      p += 1 + code / 2;
    }
  }
}

TEST(ShapeFileTest, IdenticalFramesShareOneImage) {
  Canvas a(4, 4, 3);
  Canvas b(4, 4, 5);
  const std::vector<u8> file = datakit::WriteShapeFile({{a}, {b}, {a}});
  EXPECT_EQ(ReadU32(file, 8), ReadU32(file, 24));
  EXPECT_NE(ReadU32(file, 8), ReadU32(file, 16));
}

TEST(ShapeFileTest, AnEmptyTableHasOnlyItsHeader) {
  EXPECT_EQ(datakit::WriteShapeFile({}), std::vector<u8>(8, 0));
}

}  // namespace
