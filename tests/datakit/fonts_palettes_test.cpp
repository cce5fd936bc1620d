/*
 * Checks the font, palette and text table writers by reading their output back byte by byte and,
 * for the font, through the program's own text drawing. The font tests first walk the raw file,
 * then compare DrawString with Canvas::Text pixel by pixel, so the two renderers have to agree on
 * one font. The palette tests cover both the byte order in the file and the contrast between the
 * demo colours. The text table tests pin the line endings and the lines the writer refuses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/vfx.h"
#include "font.h"
#include "palette.h"
#include "texttable.h"

namespace {

// Copies rather than casts, since a glyph offset need not be a multiple of four. The value is
// taken in the host's byte order and nothing is bounds-checked, so callers must first know that at
// + 4 lies within the file.
u32 ReadU32(const std::vector<u8>& file, std::size_t at) {
  u32 v = 0;
  std::memcpy(&v, file.data() + at, 4);
  return v;
}

// The walk follows the file's layout: the height at byte 8, 256 glyph offsets from byte 16, and at
// each offset a width followed by width * height pixel bytes.
TEST(FontFileTest, HoldsTwoHundredFiftySixGlyphsOfNineRows) {
  const std::vector<u8> file = datakit::WriteFontFile(datakit::DemoFont());
  // Covers the header and the whole offset table, 16 + 1024 = 1040 bytes, before either is read.
  ASSERT_GE(file.size(), 16u + 4 * 256);
  const u32 height = ReadU32(file, 8);
  EXPECT_EQ(height, 9u);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const u32 at = ReadU32(file, 16 + 4 * code);
    // Must come before the width is read, just as the next size check must come before the pixel
    // loop; each bound protects the read after it.
    ASSERT_LE(at + 4, file.size());
    const u32 width = ReadU32(file, at);
    ASSERT_LE(at + 4 + width * height, file.size());
    for (u32 i = 0; i < width * height; ++i) {
      const u8 b = file[at + 4 + i];
      EXPECT_TRUE(b == 0 || b == 1 || b == 255) << int(b);
    }
  }
  EXPECT_EQ(ReadU32(file, ReadU32(file, 16)), 0u) << "glyph 0 draws nothing";
}

TEST(FontFileTest, TheProgramsTextDrawingMatchesTheCanvas) {
  const std::vector<u8> file = datakit::WriteFontFile(datakit::DemoFont());
  ASSERT_TRUE(IsFontFileValidYN(file.data(), static_cast<u32>(file.size())));
  EXPECT_EQ(GetFontHeight(file.data()), 9u);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(GetGlyphWidth(file.data(), static_cast<u8>(code)), datakit::DemoFont().glyphs[code].width) << code;
  constexpr i32 kW = 120, kH = 9;
  // Both pictures start filled with 200, so pixels that neither renderer touches compare equal and
  // a stray write by one of them shows up.
  std::vector<u8> pixels(kW * kH, 200);
  BitmapRec bitmap{pixels.data(), kW - 1, kH - 1};
  ViewportRec view{&bitmap, 0, 0, kW - 1, kH - 1};
  u8 colours[256] = {};
  // Glyph bytes index this table: 0 becomes colour 3 and 1 becomes colour 5, the same two colours
  // given to canvas.Text below.
  colours[0] = 3;
  colours[1] = 5;
  colours[255] = 255;
  // A hex escape takes in every hex digit after it; t and the space end these two, but a letter
  // from a to f there would be swallowed.
  const char* text = "Korvan \xe9t\xe9 42";
  DrawString(&view, 0, 0, file.data(), text, colours);
  datakit::Canvas canvas(kW, kH, 200);
  canvas.Text(0, 0, text, 3, 5);
  for (i32 y = 0; y < kH; ++y)
    for (i32 x = 0; x < kW; ++x) EXPECT_EQ(pixels[y * kW + x], canvas.At(x, y)) << x << "," << y;
}

TEST(FontFileTest, LettersHaveInkAndAntiAliasedEdges) {
  const datakit::Font& font = datakit::DemoFont();
  for (unsigned char c : std::string("AMWgy0?\xe9\xc4")) {
    const datakit::Glyph& g = font.glyphs[c];
    SCOPED_TRACE(int(c));
    ASSERT_GT(g.width, 1u);
    const std::multiset<u8> bytes(g.bytes.begin(), g.bytes.end());
    EXPECT_GT(bytes.count(datakit::kGlyphLetter), 3u);
    EXPECT_GT(bytes.count(datakit::kGlyphBackground), 3u);
  }
  std::size_t shaded = 0;
  for (const datakit::Glyph& g : font.glyphs)
    for (u8 b : g.bytes) shaded += b == datakit::kGlyphShade;
  // Shading is counted over the whole font, because a single letter with only straight strokes may
  // have none.
  EXPECT_GT(shaded, 100u);
  const datakit::Glyph& space = font.glyphs[' '];
  EXPECT_GT(space.width, 0u);
  for (u8 b : space.bytes) EXPECT_EQ(b, datakit::kGlyphBackground);
  EXPECT_EQ(font.glyphs['\n'].width, 0u);
}

TEST(PaletteFileTest, WritesBlueGreenRedAndAZeroPerEntry) {
  datakit::Palette p{};
  p[0] = {1, 2, 3};
  p[255] = {200, 100, 50};
  const std::vector<u8> file = datakit::WritePaletteFile(p);
  ASSERT_EQ(file.size(), 1024u);
  EXPECT_EQ((std::vector<u8>(file.begin(), file.begin() + 4)), (std::vector<u8>{3, 2, 1, 0}));
  EXPECT_EQ((std::vector<u8>(file.end() - 4, file.end())), (std::vector<u8>{50, 100, 200, 0}));
}

// Weights red, green and blue 3:6:1, so the scale runs from 0 to 2550 and a gap of 600 equals 60
// steps of plain grey.
int Brightness(u8 index) {
  const datakit::Rgb c = datakit::DemoPalette()[index];
  return c.r * 3 + c.g * 6 + c.b;
}

TEST(PaletteFileTest, TheColoursTheProgramNamesStandApart) {
  namespace pal = datakit::pal;
  EXPECT_EQ(Brightness(pal::kBlack), 0);
  // Text, frame gold and dim text must each read on the dark panels and on black.
  for (u8 index : {pal::kText, u8(40), u8(50), u8(127), u8(151), u8(179)})
    EXPECT_GT(Brightness(index), Brightness(pal::kShadow) + 600) << int(index);
  EXPECT_GT(Brightness(pal::kText), Brightness(50) + 600);
  EXPECT_LT(Brightness(194), Brightness(179) - 600);
  // Every ramp runs dark to light.
  for (u8 base : {pal::kGreys, pal::kGolds, pal::kGrass, pal::kForest, pal::kEarth, pal::kSand, pal::kSea, pal::kIce})
    for (u8 i = 1; i < pal::kRampSize; ++i) EXPECT_GE(Brightness(base + i), Brightness(base + i - 1)) << int(base + i);
}

TEST(TextTableTest, EndsEveryLineWithCarriageReturnLineFeed) {
  const std::vector<u8> file = datakit::WriteTextTable({"# comment", "Alpha", "B"});
  EXPECT_EQ(std::string(file.begin(), file.end()), "# comment\r\nAlpha\r\nB\r\n");
  EXPECT_TRUE(datakit::WriteTextTable({}).empty());
}

TEST(TextTableDeathTest, RefusesLinesTheReaderWouldStopAt) {
  // The explicit length 5 keeps the embedded zero; without it the string would end at "nul" and be
  // an ordinary line.
  for (const std::string& bad : {std::string(), std::string("two\nlines"), std::string("nul\0x", 5), std::string(2048, 'x')})
    EXPECT_DEATH(datakit::WriteTextTable({"first", bad}), "cannot be read back");
}

}  // namespace
