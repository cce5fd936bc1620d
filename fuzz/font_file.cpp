// Font files from outside: the check at load, then every glyph drawn, plain and translated.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/vfx.h"

// Rejected fonts return early, so the drawing calls see only bytes the check accepted; the drawn
// pixels are not compared with anything.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  std::vector<u8> font(data, data + size);
  if (!IsFontFileValidYN(font.data(), static_cast<u32>(font.size()))) return 0;
  constexpr i32 kWidth = 80, kHeight = 40;
  std::vector<u8> pixels(kWidth * kHeight);
  // The last two values are the highest x and y, 79 and 39, not the sizes.
  BitmapRec bitmap{pixels.data(), kWidth - 1, kHeight - 1};
  ViewportRec view{&bitmap, 4, 4, 70, 30};
  u8 colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = static_cast<u8>(i);
  for (int code = 0; code < 256; ++code) {
    // Starts left of the view, so the glyph's first columns need clipping.
    DrawGlyph(&view, -2, 3, font.data(), static_cast<u8>(code), nullptr);
    DrawGlyph(&view, 60, -5, font.data(), static_cast<u8>(code), colours);
  }
  char text[256];
  // Codes run from 1 to 255: a 0 would end the string, so only the loop above draws glyph 0.
  for (int i = 0; i < 255; ++i) text[i] = static_cast<char>(i + 1);
  text[255] = '\0';
  DrawString(&view, -40, 10, font.data(), text, colours);
  return 0;
}
