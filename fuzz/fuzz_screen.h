// The headless screen the text fuzz targets draw on: a 640 x 480 off-screen frame and a font in
// which every character is a solid block, so layout and clipping see real widths.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/vfx.h"

namespace fuzzscreen {

inline constexpr u32 kFontHeight = 9;
inline constexpr u32 kGlyphWidth = 5;

inline void PutU32(std::vector<u8>& file, std::size_t at, u32 value) { std::memcpy(file.data() + at, &value, 4); }

inline std::vector<u8> MakeFont() {
  std::vector<u8> file(sizeof(FontHeaderRec), 0);
  PutU32(file, offsetof(FontHeaderRec, height), kFontHeight);
  const u32 glyph = static_cast<u32>(file.size());
  file.resize(file.size() + 4 + kGlyphWidth * kFontHeight, 1);
  PutU32(file, glyph, kGlyphWidth);
  for (u32 code = 0; code < kFontGlyphCount; ++code)
    PutU32(file, offsetof(FontHeaderRec, glyphOffsets) + 4 * code, glyph);
  return file;
}

struct Screen {
  std::vector<u8> pixels = std::vector<u8>(640 * 480);
  std::vector<u8> font = MakeFont();
  Screen() {
    gScreenBitmap = {pixels.data(), 639, 479};
    gScreenView = {&gScreenBitmap, 0, 0, 639, 479};
    SetCurrentFont(font.data());
  }
};

}  // namespace fuzzscreen
