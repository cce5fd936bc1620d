// The drawing kit: an 8-bit canvas in the demo palette on which all demo art is drawn in code.
// A canvas pixel is either a palette index or clear; clear pixels are the transparent parts of a
// shape frame made from the canvas. Every drawing call clips to the canvas.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "palette.h"

namespace datakit {

struct Point {
  i32 x, y;
};

enum class ButtonState { Up, Pressed };

class Canvas {
 public:
  Canvas(i32 width, i32 height);           // every pixel clear
  Canvas(i32 width, i32 height, u8 fill);  // every pixel the fill colour

  i32 Width() const { return width_; }
  i32 Height() const { return height_; }
  bool IsOpaque(i32 x, i32 y) const;
  u8 At(i32 x, i32 y) const;  // the colour of an opaque pixel, 0 for a clear one or outside

  // Pixels and plain shapes. Rectangles are (x, y, width, height); outlines are one pixel wide.
  void Plot(i32 x, i32 y, u8 colour);
  void Erase(i32 x, i32 y);
  void Fill(u8 colour);
  void FillRect(i32 x, i32 y, i32 w, i32 h, u8 colour);
  void EraseRect(i32 x, i32 y, i32 w, i32 h);
  void Rect(i32 x, i32 y, i32 w, i32 h, u8 colour);
  void Line(i32 x0, i32 y0, i32 x1, i32 y1, u8 colour);
  void FillCircle(i32 cx, i32 cy, i32 r, u8 colour);
  void Circle(i32 cx, i32 cy, i32 r, u8 colour);
  void FillEllipse(i32 x, i32 y, i32 w, i32 h, u8 colour);
  void FillPolygon(std::span<const Point> points, u8 colour);  // even-odd, pixel centres
  void Polygon(std::span<const Point> points, u8 colour);      // closed outline

  // Interface pieces in the demo's look.
  void Bevel(i32 x, i32 y, i32 w, i32 h, bool raised);  // light and dark edges, two pixels
  void Panel(i32 x, i32 y, i32 w, i32 h);               // raised steel panel with a gold line
  void Frame(i32 x, i32 y, i32 w, i32 h);               // two-pixel gold frame, inside clear
  void Button(i32 x, i32 y, i32 w, i32 h, std::string_view label, ButtonState state);

  // Text in the demo font (bytes are character codes 0..255). shade is the colour of the font's
  // anti-aliased edge pixels; pal::kKey leaves them out. Returns the text's width.
  i32 Text(i32 x, i32 y, std::string_view text, u8 colour, u8 shade = pal::kKey);
  // Centred in the box, with a one-pixel black shadow down and right when shadow is set.
  void TextCentred(i32 x, i32 y, i32 w, i32 h, std::string_view text, u8 colour, bool shadow = true);

  // Copies the opaque pixels of source with its top-left corner at (x, y).
  void Blit(const Canvas& source, i32 x, i32 y);
  // Replaces the colour of every opaque pixel through the table.
  void Remap(const std::array<u8, 256>& table);
  Canvas Crop(i32 x, i32 y, i32 w, i32 h) const;

 private:
  bool Inside(i32 x, i32 y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Span(i32 y, i32 xa, i32 xb, u8 colour);  // inclusive, clipped

  i32 width_;
  i32 height_;
  std::vector<u8> pixels_;
  std::vector<u8> opaque_;
};

// Width of a text in the demo font.
i32 TextWidth(std::string_view text);

}  // namespace datakit
