/*
 * Draws shapes, text and interface pieces into an 8-bit pixel buffer that has a separate opaque
 * flag per pixel, so a drawn colour 0 still differs from a clear pixel. The shapes end in Plot,
 * directly or through Span, and Plot drops coordinates outside the canvas, so callers may draw
 * partly or wholly off it. Later drawing overwrites earlier drawing, which is why the composite
 * pieces lay down their face first and their edges and label after it.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdlib>

#include "font.h"

namespace datakit {
namespace {

// The bevel's edge colours: light above and left, dark below and right when raised.
constexpr u8 kBevelLight = pal::kSteel + 14;
constexpr u8 kBevelMid = pal::kSteel + 11;
constexpr u8 kBevelDark = pal::kSteel + 3;
constexpr u8 kBevelDeep = pal::kSteel + 0;
constexpr u8 kPanelFace = pal::kSteel + 7;
constexpr u8 kButtonFace = pal::kSteel + 8;
constexpr u8 kButtonFacePressed = pal::kSteel + 6;
constexpr u8 kGoldBright = pal::kGolds + 8;  // palette index 40
constexpr u8 kGoldDark = pal::kGolds + 3;

// Rounds up where plain division would cut towards zero: 7 / 2 gives 4, and -7 / 2 gives -3, which
// the cut already rounded up. b must not be 0.
constexpr i64 CeilDiv(i64 a, i64 b) { return a / b + ((a % b != 0 && (a < 0) == (b < 0)) ? 1 : 0); }

}  // namespace

// Negative sizes become 0 and give an empty canvas. The members are initialised in the order of
// their declaration, and each buffer's size depends on the ones before it.
Canvas::Canvas(i32 width, i32 height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0),
      opaque_(pixels_.size(), 0) {}

Canvas::Canvas(i32 width, i32 height, u8 fill) : Canvas(width, height) { Fill(fill); }

bool Canvas::IsOpaque(i32 x, i32 y) const { return Inside(x, y) && opaque_[y * width_ + x] != 0; }

// Returns 0 for a clear pixel and also for an opaque one of colour 0; IsOpaque tells them apart.
u8 Canvas::At(i32 x, i32 y) const { return IsOpaque(x, y) ? pixels_[y * width_ + x] : 0; }

void Canvas::Plot(i32 x, i32 y, u8 colour) {
  if (!Inside(x, y)) return;
  pixels_[y * width_ + x] = colour;
  opaque_[y * width_ + x] = 1;
}

void Canvas::Erase(i32 x, i32 y) {
  if (!Inside(x, y)) return;
  pixels_[y * width_ + x] = 0;
  opaque_[y * width_ + x] = 0;
}

void Canvas::Fill(u8 colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  std::fill(opaque_.begin(), opaque_.end(), 1);
}

void Canvas::Span(i32 y, i32 xa, i32 xb, u8 colour) {
  if (y < 0 || y >= height_) return;
  for (i32 x = std::max(xa, 0); x <= std::min(xb, width_ - 1); ++x) Plot(x, y, colour);
}

void Canvas::FillRect(i32 x, i32 y, i32 w, i32 h, u8 colour) {
  for (i32 row = y; row < y + h; ++row) Span(row, x, x + w - 1, colour);
}

void Canvas::EraseRect(i32 x, i32 y, i32 w, i32 h) {
  for (i32 row = y; row < y + h; ++row)
    for (i32 col = x; col < x + w; ++col) Erase(col, row);
}

void Canvas::Rect(i32 x, i32 y, i32 w, i32 h, u8 colour) {
  if (w <= 0 || h <= 0) return;
  Span(y, x, x + w - 1, colour);
  Span(y + h - 1, x, x + w - 1, colour);
  for (i32 row = y; row < y + h; ++row) {
    Plot(x, row, colour);
    Plot(x + w - 1, row, colour);
  }
}

// Bresenham's line, both ends included. Both tests use the same e2, so one step can move in x and
// y together: (0,0) to (2,1) plots (0,0), (1,1), (2,1). The whole length is walked even where it
// lies off the canvas.
void Canvas::Line(i32 x0, i32 y0, i32 x1, i32 y1, u8 colour) {
  const i32 dx = std::abs(x1 - x0);
  const i32 dy = -std::abs(y1 - y0);
  const i32 sx = x0 < x1 ? 1 : -1;
  const i32 sy = y0 < y1 ? 1 : -1;
  i32 err = dx + dy;
  for (;;) {
    Plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const i32 e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Each row reaches as far as dx * dx + dy * dy <= r * r + r, the extra r rounding the rim
// outwards. With r = 2 the limit is 6 and the rows are 3, 5, 5, 5 and 3 pixels wide; r = 0 gives
// one pixel.
void Canvas::FillCircle(i32 cx, i32 cy, i32 r, u8 colour) {
  for (i32 dy = -r; dy <= r; ++dy) {
    i32 dx = 0;
    while ((dx + 1) * (dx + 1) + dy * dy <= r * r + r) ++dx;
    Span(cy + dy, cx - dx, cx + dx, colour);
  }
}

void Canvas::Circle(i32 cx, i32 cy, i32 r, u8 colour) {
  // Midpoint circle, all eight octants.
  i32 x = r;
  i32 y = 0;
  i32 err = 1 - r;
  while (x >= y) {
    const Point octants[8] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const Point& p : octants) Plot(cx + p.x, cy + p.y, colour);
    ++y;
    // A negative err means the midpoint between the two candidate pixels is inside the circle, so
    // x stays; otherwise x moves in by one.
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Canvas::FillEllipse(i32 x, i32 y, i32 w, i32 h, u8 colour) {
  if (w <= 0 || h <= 0) return;
  // Pixel centres inside the ellipse inscribed in the box, in doubled coordinates to stay exact.
  const i64 a = w;
  const i64 b = h;
  for (i32 row = 0; row < h; ++row) {
    const i64 py = 2 * row + 1 - b;
    for (i32 col = 0; col < w; ++col) {
      const i64 px = 2 * col + 1 - a;
      // The ellipse equation multiplied through by a * a * b * b, so there is no division. In a 4
      // x 4 box a corner has px = py = -3 and gives 288 > 256, so just the four corners stay
      // empty.
      if (px * px * b * b + py * py * a * a <= a * a * b * b) Plot(x + col, y + row, colour);
    }
  }
}

void Canvas::FillPolygon(std::span<const Point> points, u8 colour) {
  if (points.size() < 3) return;
  i32 top = points[0].y;
  i32 bottom = points[0].y;
  for (const Point& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<i32> crossings;
  for (i32 y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
    // Scan along the pixel centres' row (y + 0.5), in doubled coordinates.
    const i64 sy = 2 * static_cast<i64>(y) + 1;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % points.size()];
      const i64 ay = 2 * static_cast<i64>(a.y);
      const i64 by = 2 * static_cast<i64>(b.y);
      // Skips edges with both ends on the same side of the scan line. Horizontal edges fall out
      // here too, so den is never 0.
      if ((ay <= sy) == (by <= sy)) continue;
      // The first pixel whose centre lies at or right of the crossing x = a.x + num / den.
      i64 num = (sy - ay) * (b.x - a.x);
      i64 den = by - ay;
      if (den < 0) {
        num = -num;
        den = -den;
      }
      const i32 cross = static_cast<i32>(CeilDiv(2 * a.x * den + 2 * num - den, 2 * den));
      crossings.push_back(cross);
    }
    std::sort(crossings.begin(), crossings.end());
    // A closed outline crosses a line an even number of times, so sorted crossings pair up. The
    // right one is excluded, which lets shapes sharing an edge meet without overlap: a square from
    // 0 to 4 fills pixels 0 to 3.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) Span(y, crossings[i], crossings[i + 1] - 1, colour);
  }
}

void Canvas::Polygon(std::span<const Point> points, u8 colour) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i];
    const Point b = points[(i + 1) % points.size()];
    Line(a.x, a.y, b.x, b.y, colour);
  }
}

// Draws two nested rings; a sunken bevel is the raised one with its light and dark colours
// exchanged. It stops once a ring has no room left, so tiny boxes are allowed.
void Canvas::Bevel(i32 x, i32 y, i32 w, i32 h, bool raised) {
  const u8 outerLight = raised ? kBevelLight : kBevelDeep;
  const u8 innerLight = raised ? kBevelMid : kBevelDark;
  const u8 outerDark = raised ? kBevelDeep : kBevelLight;
  const u8 innerDark = raised ? kBevelDark : kBevelMid;
  for (i32 i = 0; i < 2; ++i) {
    const u8 light = i == 0 ? outerLight : innerLight;
    const u8 dark = i == 0 ? outerDark : innerDark;
    const i32 l = x + i, t = y + i, r = x + w - 1 - i, b = y + h - 1 - i;
    if (r < l || b < t) return;
    Span(t, l, r, light);
    for (i32 row = t; row <= b; ++row) Plot(l, row, light);
    // Drawn after the left edge, so the bottom-left corner ends up dark; the right edge starts one
    // row down and leaves the top-right corner light.
    Span(b, l, r, dark);
    for (i32 row = t + 1; row <= b; ++row) Plot(r, row, dark);
  }
}

// From the outside in: one black pixel, two of bevel, one of face, then the gold line. The face
// must come first because it covers the whole box.
void Canvas::Panel(i32 x, i32 y, i32 w, i32 h) {
  FillRect(x, y, w, h, kPanelFace);
  Rect(x, y, w, h, pal::kBlack);
  Bevel(x + 1, y + 1, w - 2, h - 2, true);
  Rect(x + 4, y + 4, w - 8, h - 8, kGoldDark);
}

void Canvas::Frame(i32 x, i32 y, i32 w, i32 h) {
  Rect(x, y, w, h, kGoldBright);
  Rect(x + 1, y + 1, w - 2, h - 2, kGoldDark);
}

void Canvas::Button(i32 x, i32 y, i32 w, i32 h, std::string_view label, ButtonState state) {
  const bool pressed = state == ButtonState::Pressed;
  FillRect(x, y, w, h, pressed ? kButtonFacePressed : kButtonFace);
  Rect(x, y, w, h, pal::kBlack);
  Bevel(x + 1, y + 1, w - 2, h - 2, !pressed);
  const i32 shift = pressed ? 1 : 0;
  TextCentred(x + shift, y + shift, w, h, label, pressed ? static_cast<u8>(kGoldBright) : pal::kText);
}

i32 Canvas::Text(i32 x, i32 y, std::string_view text, u8 colour, u8 shade) {
  const Font& font = DemoFont();
  i32 left = x;
  for (char c : text) {
    // The cast keeps character codes above 127 from becoming negative indexes where char is
    // signed.
    const Glyph& glyph = font.glyphs[static_cast<unsigned char>(c)];
    for (u32 row = 0; row < font.height && glyph.width > 0; ++row)
      for (u32 col = 0; col < glyph.width; ++col) {
        const u8 b = glyph.bytes[row * glyph.width + col];
        if (b == kGlyphLetter) Plot(left + static_cast<i32>(col), y + static_cast<i32>(row), colour);
        if (b == kGlyphShade && shade != pal::kKey) Plot(left + static_cast<i32>(col), y + static_cast<i32>(row), shade);
      }
    left += static_cast<i32>(glyph.width);
  }
  // The full advance, counting letters that were clipped away.
  return left - x;
}

// Text wider than the box sticks out on both sides, since the offset turns negative. The shadow
// goes first so that the letters cover it.
void Canvas::TextCentred(i32 x, i32 y, i32 w, i32 h, std::string_view text, u8 colour, bool shadow) {
  const i32 tx = x + (w - TextWidth(text)) / 2;
  const i32 ty = y + (h - static_cast<i32>(kDemoFontHeight)) / 2;
  if (shadow) Text(tx + 1, ty + 1, text, pal::kBlack);
  Text(tx, ty, text, colour);
}

void Canvas::Blit(const Canvas& source, i32 x, i32 y) {
  for (i32 row = 0; row < source.height_; ++row)
    for (i32 col = 0; col < source.width_; ++col)
      if (source.IsOpaque(col, row)) Plot(x + col, y + row, source.At(col, row));
}

void Canvas::Remap(const std::array<u8, 256>& table) {
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    if (opaque_[i] != 0) pixels_[i] = table[pixels_[i]];
}

// Parts of the box off this canvas stay clear in the result. The loops use the new canvas's own
// size, which is already clamped to 0.
Canvas Canvas::Crop(i32 x, i32 y, i32 w, i32 h) const {
  Canvas out(w, h);
  for (i32 row = 0; row < out.height_; ++row)
    for (i32 col = 0; col < out.width_; ++col)
      if (IsOpaque(x + col, y + row)) out.Plot(col, row, At(x + col, y + row));
  return out;
}

i32 TextWidth(std::string_view text) {
  const Font& font = DemoFont();
  i32 width = 0;
  for (char c : text) width += static_cast<i32>(font.glyphs[static_cast<unsigned char>(c)].width);
  return width;
}

}  // namespace datakit
