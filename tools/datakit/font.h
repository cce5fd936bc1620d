// The demo font "tfont1.dat": DejaVu Sans rendered with FreeType, 9 pixels high, 256 glyphs.
#pragma once

#include <array>
#include <vector>

#include "engine/types.h"

namespace datakit {

// Glyph bytes: 0 letter, 1 the second shade (anti-aliased edge), 255 background.
inline constexpr u8 kGlyphLetter = 0;
inline constexpr u8 kGlyphShade = 1;
inline constexpr u8 kGlyphBackground = 255;
inline constexpr u32 kDemoFontHeight = 9;

struct Glyph {
  u32 width = 0;
  std::vector<u8> bytes;  // height rows of width bytes, top row first
};

struct Font {
  u32 height = 0;
  std::array<Glyph, 256> glyphs;
};

// The demo font, rendered once. Character codes are Windows-1252; codes without a character
// (controls, code 0 and the five unassigned ones) get width-0 glyphs.
const Font& DemoFont();

std::vector<u8> WriteFontFile(const Font& font);

}  // namespace datakit
