/*
 * Draws simple shapes, buttons, text and copies on small canvases and checks which pixels become
 * opaque and in what colour. Most cases compare a count from CountOpaque with a number worked out
 * by hand, then probe single pixels at the edges, where rounding errors would show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "font.h"

namespace {

using datakit::Canvas;
using datakit::Point;

int CountOpaque(const Canvas& c) {
  int n = 0;
  for (i32 y = 0; y < c.Height(); ++y)
    for (i32 x = 0; x < c.Width(); ++x) n += c.IsOpaque(x, y);
  return n;
}

TEST(CanvasTest, PolygonsCoverThePixelCentresInside) {
  Canvas c(10, 10);
  // A pixel is filled when its centre lies inside. Edges at 2 and 6 take columns 2 to 5, and edges
  // at 2 and 5 take rows 2 to 4, so 12 pixels in all.
  const std::vector<Point> square = {{2, 2}, {6, 2}, {6, 5}, {2, 5}};
  c.FillPolygon(square, 7);
  EXPECT_EQ(CountOpaque(c), 4 * 3);
  EXPECT_EQ(c.At(2, 2), 7);
  EXPECT_EQ(c.At(5, 4), 7);
  EXPECT_FALSE(c.IsOpaque(6, 4));
  EXPECT_FALSE(c.IsOpaque(5, 5));
  Canvas t(20, 20);
  const std::vector<Point> triangle = {{0, 0}, {19, 0}, {0, 19}};
  t.FillPolygon(triangle, 1);
  // The slanted side is x + y = 19 and centres lie half a pixel in, so x + y + 1 must be below 19.
  // Pixel (9, 9) has its centre exactly on the line and stays clear.
  for (i32 y = 0; y < 20; ++y)
    for (i32 x = 0; x < 20; ++x) EXPECT_EQ(t.IsOpaque(x, y), x + y < 18) << x << "," << y;
}

TEST(CanvasTest, DrawingClipsToTheCanvas) {
  Canvas c(8, 8);
  // Every shape reaches beyond the canvas. The first already fills all 64 pixels, so the later
  // ones can only recolour them.
  c.FillRect(-100, -100, 1000, 1000, 3);
  c.FillCircle(4, 4, 50, 4);
  c.Line(-20, 3, 30, 3, 5);
  const std::vector<Point> big = {{-50, -50}, {60, -40}, {20, 90}};
  c.FillPolygon(big, 6);
  EXPECT_EQ(CountOpaque(c), 64);
  c.EraseRect(0, 0, 8, 8);
  EXPECT_EQ(CountOpaque(c), 0);
}

TEST(CanvasTest, CirclesAreSymmetric) {
  Canvas c(21, 21);
  c.FillCircle(10, 10, 7, 2);
  for (i32 y = 0; y < 21; ++y)
    for (i32 x = 0; x < 21; ++x) {
      // Mirroring left to right and swapping the axes together also imply the top to bottom
      // mirror, so two checks cover all eight octants.
      EXPECT_EQ(c.IsOpaque(x, y), c.IsOpaque(20 - x, y));
      EXPECT_EQ(c.IsOpaque(x, y), c.IsOpaque(y, x));
    }
  // With radius 7 around row 10, row 3 is the last one filled.
  EXPECT_TRUE(c.IsOpaque(10, 3));
  EXPECT_FALSE(c.IsOpaque(10, 2));
}

TEST(CanvasTest, ButtonsFillTheirBoxAndShowTheirState) {
  Canvas up(60, 20);
  Canvas pressed(60, 20);
  up.Button(0, 0, 60, 20, "OK", datakit::ButtonState::Up);
  pressed.Button(0, 0, 60, 20, "OK", datakit::ButtonState::Pressed);
  EXPECT_EQ(CountOpaque(up), 60 * 20);
  EXPECT_EQ(CountOpaque(pressed), 60 * 20);
  EXPECT_NE(up.At(2, 2), pressed.At(2, 2)) << "the bevel turns over when pressed";
  int differing = 0;
  for (i32 y = 0; y < 20; ++y)
    for (i32 x = 0; x < 60; ++x) differing += up.At(x, y) != pressed.At(x, y);
  EXPECT_GT(differing, 100);
}

TEST(CanvasTest, TextDrawsTheFontsLetterPixels) {
  Canvas c(100, 12);
  const i32 width = c.Text(1, 1, "Hi", 3);
  EXPECT_EQ(width, datakit::TextWidth("Hi"));
  const datakit::Font& font = datakit::DemoFont();
  EXPECT_EQ(width, static_cast<i32>(font.glyphs['H'].width + font.glyphs['i'].width));
  int letters = 0;
  // Only letter bytes are expected on the canvas; the glyph's other bytes must leave it clear.
  for (u8 b : font.glyphs['H'].bytes) letters += b == datakit::kGlyphLetter;
  for (u8 b : font.glyphs['i'].bytes) letters += b == datakit::kGlyphLetter;
  EXPECT_EQ(CountOpaque(c), letters);
}

TEST(CanvasTest, CropAndBlitKeepClearPixelsClear) {
  Canvas c(6, 6);
  c.Plot(1, 1, 9);
  // The dot moves to (0, 0) of the crop, and blitting at (1, 1) puts it back at (1, 1). Pixel (2,
  // 2) comes from a clear one and keeps the target's 2.
  const Canvas part = c.Crop(1, 1, 3, 3);
  EXPECT_EQ(CountOpaque(part), 1);
  Canvas target(4, 4, 2);
  target.Blit(part, 1, 1);
  EXPECT_EQ(target.At(1, 1), 9);
  EXPECT_EQ(target.At(2, 2), 2);
}

}  // namespace
