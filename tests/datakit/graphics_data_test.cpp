// The palettes, the font and the shape files of the demo folder, read by the program's own loaders
// and drawn by its own drawing calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "demo_kit.h"
#include "kit.h"
#include "platform/files.h"

namespace {

using demokit::DemoKit;
bool EndsWith(const std::string& s, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

TEST(GraphicsDataTest, EveryShapeFilePassesTheLoadCheck) {
  int shapes = 0;
  for (const datakit::FileEntry& file : DemoKit().Files()) {
    if (!EndsWith(file.path, ".shp")) continue;
    ++shapes;
    EXPECT_TRUE(IsShapeFileValidYN(file.bytes.data(), static_cast<u32>(file.bytes.size()))) << file.path;
  }
  EXPECT_GT(shapes, 0);
}

TEST(GraphicsDataTest, TheFontIsNinePixelsHighWithAnEmptyGlyphZero) {
  const datakit::FileEntry* file = DemoKit().Find("tfont1.dat");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(IsFontFileValidYN(file->bytes.data(), static_cast<u32>(file->bytes.size())));
  std::vector<u8> font = file->bytes;
  SetCurrentFont(font.data());
  EXPECT_EQ(GetFontHeight(font.data()), 9u);  // the layouts assume it (centring, 10-pixel boxes)
  EXPECT_EQ(GetGlyphWidth(font.data(), 0), 0u);
  EXPECT_GT(GetGlyphWidth(font.data(), 'm'), 0u);
  EXPECT_GT(GetTextWidth("Korvan"), GetTextWidth("Korva"));
  EXPECT_GT(GetTextWidth("\xe9"), 0);  // Latin-1 letters have their glyphs
  // The wrapping of a sentence in a narrow box: more than one line, every line inside the box.
  u32 end = 0;
  const char text[] = "The quick brown fox jumps over the lazy dog";
  const u8 lines = MeasureWrappedText(0, 0, 79, 400, text, 0, 0, &end);
  EXPECT_GT(lines, 1);
  EXPECT_LT(lines, kMeasureMoreText);
  EXPECT_EQ(end, sizeof text - 1);
  SetCurrentFont(nullptr);
}

TEST(GraphicsDataTest, TheCursorShapesFitASaveUnderAndTheHotTextPanelExists) {
  const datakit::FileEntry* mouse = DemoKit().Find("mouseshp.shp");
  ASSERT_NE(mouse, nullptr);
  EXPECT_GE(GetShapeCount(mouse->bytes.data()), 8u);  // frame 7 is the wait cursor
  EXPECT_GE(GetCursorSaveBufferSize(mouse->bytes.data()), kMouseSaveBufferSize);
  const datakit::FileEntry* buttons = DemoKit().Find("buttons.shp");
  ASSERT_NE(buttons, nullptr);
  EXPECT_GT(GetShapeCount(buttons->bytes.data()), 17u);
  EXPECT_GT(GetShapeWidth(buttons->bytes.data(), 17), 0);
}

TEST(GraphicsDataTest, BothPalettesLoadThroughLoadPalette) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvan_graphics_data_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(datakit::WriteFolder(DemoKit(), dir.string(), &error)) << error;
  SetGameFolderForTest(dir.string());
  ASSERT_TRUE(InitHeap(2000000));
  for (const char* name : {"main.pal", "main.Pal", "day.pal"}) {
    ASSERT_TRUE(LoadPalette(name)) << name;
    const datakit::FileEntry* file = DemoKit().Find(name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(gPaletteEntries[3].red, file->bytes[4 * 3 + 2]) << name;
    EXPECT_EQ(gPaletteEntries[3].blue, file->bytes[4 * 3]) << name;
  }
  // The program's own text colours stand apart from black.
  const PaletteEntryRec& text = gPaletteEntries[kTextColourBright];
  EXPECT_GT(text.red + text.green + text.blue, 3 * 128);
  std::filesystem::remove_all(dir);
}

}  // namespace
