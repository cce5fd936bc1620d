// A stock scenario's title or description file from outside: the loader's core, then what the
// pick screen does with the text (the help line behind its longest prefix, a list line, the
// wrapped description box), drawn headless into the off-screen frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "frontend/pickscen.h"
#include "frontend/scentable.h"

namespace {

constexpr u32 kFontHeight = 9;
constexpr u32 kGlyphWidth = 5;
constexpr const char* kLongestPrefix = "Two players at one machine:";

void PutU32(std::vector<u8>& file, std::size_t at, u32 value) { std::memcpy(file.data() + at, &value, 4); }

// Every character a solid block: layout and clipping see real widths.
std::vector<u8> MakeFont() {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Screen screen;
  char title[kScenarioTitleChars + 1];
  char description[kScenarioDescriptionChars + 1];
  CopyScenarioText(data, size, kScenarioTitleChars, title);
  CopyScenarioText(data, size, kScenarioDescriptionChars, description);

  SetPickScenarioHelp(kLongestPrefix, title, ".");
  DrawTextInRect(gHotText, 335, 25, 624, 56, 1, 0);
  DrawTextInRect(title, 58, 176, 284, 203, 1, 179);  // a list line
  i32 next = 0;
  DrawWrappedText(40, 28, 284, 168, 3, description, 0, kAlignLeft, &next);
  u32 end = 0;
  MeasureWrappedText(40, 28, 284, 168, description, 0, 0, &end);
  return 0;
}
