/*
 * Rasterises a system TrueType face with FreeType into a small three-level bitmap font and packs
 * it into the game's font file. Each of the 256 character codes is mapped to Unicode, then
 * rendered into a cell as wide as its rounded advance. DemoFont does this once and keeps the
 * result, which the registered producer passes to WriteFontFile. Failing to open or size the face
 * aborts the run, while a code without a character just keeps a default Glyph.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

#include "kit.h"

namespace datakit {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr u32 kPixelSize = 9;  // FreeType's em size; with the baseline below, caps are 7 rows
constexpr i32 kBaselineRow = 7;  // rows 0..6 above the baseline, 7..8 for descenders
constexpr u8 kLetterCoverage = 128;  // coverage (0..255) from which a pixel is a letter pixel
constexpr u8 kShadeCoverage = 48;    // ... and from which it is an edge pixel in the second shade
constexpr u32 kHeaderSize = 16;

// Windows-1252 code points of 128..159; 0 where the code page has no character.
constexpr u16 kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Returns 0 for "no character", which RenderGlyph turns into a default glyph. Codes 160..255 pass
// straight through because Windows-1252 matches Unicode there; 128 goes through the table and
// gives 0x20AC.
u32 CodePoint(int code) {
  if (code < 32 || code == 127) return 0;
  if (code >= 128 && code < 160) return kCp1252High[code - 128];
  return static_cast<u32>(code);
}

[[noreturn]] void FontFailure(const char* what) {
  std::fprintf(stderr, "datakit: %s (%s; install fonts-dejavu-core)\n", what, kFontPath);
  std::abort();
}

Glyph RenderGlyph(FT_Face face, u32 codePoint) {
  Glyph glyph;
  if (codePoint == 0) return glyph;
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  // The advance is in 1/64 pixel, so adding 32 before the shift rounds to nearest: 350 becomes 382
  // >> 6 = 5.
  const i32 advance = static_cast<i32>((slot->advance.x + 32) >> 6);
  if (advance <= 0) return glyph;
  glyph.width = static_cast<u32>(advance);
  glyph.bytes.assign(glyph.width * kDemoFontHeight, kGlyphBackground);
  const FT_Bitmap& bitmap = slot->bitmap;
  for (u32 r = 0; r < bitmap.rows; ++r) {
    // bitmap_top counts rows up from the baseline, so a glyph with top 7 starts at row 0 and one
    // with top 5 at row 2. Pixels outside the cell are dropped; an x past the advance would
    // otherwise land in the next row.
    const i32 y = kBaselineRow - slot->bitmap_top + static_cast<i32>(r);
    if (y < 0 || y >= static_cast<i32>(kDemoFontHeight)) continue;
    for (u32 c = 0; c < bitmap.width; ++c) {
      const i32 x = slot->bitmap_left + static_cast<i32>(c);
      if (x < 0 || x >= advance) continue;
      const u8 coverage = bitmap.buffer[r * bitmap.pitch + c];
      u8& out = glyph.bytes[y * glyph.width + x];
      if (coverage >= kLetterCoverage) out = kGlyphLetter;
      else if (coverage >= kShadeCoverage) out = kGlyphShade;
    }
  }
  return glyph;
}

Font RenderDemoFont() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) FontFailure("cannot start FreeType");
  FT_Face face = nullptr;
  if (FT_New_Face(library, kFontPath, 0, &face) != 0) FontFailure("cannot open the font");
  if (FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) FontFailure("cannot size the font");
  Font font;
  font.height = kDemoFontHeight;
  for (int code = 0; code < 256; ++code) font.glyphs[code] = RenderGlyph(face, CodePoint(code));
  // The face goes first, since closing the library also destroys the faces it still owns.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return font;
}

// Stores the value low byte first; the four bytes at the offset must already exist.
void PutU32(std::vector<u8>& out, std::size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<u8>(value >> (8 * i));
}

void ProduceFont(Kit& kit) {
  kit.Add("tfont1.dat", WriteFontFile(DemoFont()), Placement::Both, "LoadFont at start-up: the current font");
}

const Registrar kFont("font", &ProduceFont);

}  // namespace

const Font& DemoFont() {
  static const Font font = RenderDemoFont();
  return font;
}

std::vector<u8> WriteFontFile(const Font& font) {
  // Header and offset table are reserved up front, so with 256 glyphs the first record starts at
  // 16 + 4 * 256 = 1040.
  std::vector<u8> file(kHeaderSize + 4 * font.glyphs.size(), 0);
  PutU32(file, 8, font.height);
  for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
    const Glyph& glyph = font.glyphs[code];
    // Taken before the file grows, so the entry is the offset from the file's start to this
    // glyph's width field, with its pixels right after.
    PutU32(file, kHeaderSize + 4 * code, static_cast<u32>(file.size()));
    const std::size_t at = file.size();
    file.resize(at + 4);
    PutU32(file, at, glyph.width);
    file.insert(file.end(), glyph.bytes.begin(), glyph.bytes.end());
  }
  return file;
}

}  // namespace datakit
