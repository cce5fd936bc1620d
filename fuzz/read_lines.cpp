// Text from outside through both line readers: lines are walked the way the text tables walk
// them, including a last line with no line end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/debuglog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the input's bytes: no terminator after them.
  std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  std::size_t at = 0;
  while (at < text.size()) {
    const u32 step = ReadMemLine(text.data() + at, static_cast<u32>(text.size() - at));
    if (std::strlen(gScratchText) >= kScratchTextSize) __builtin_trap();
    if (step == 0) break;
    at += step;
  }
  if (size == 0) return 0;
  std::FILE* file = fmemopen(text.data(), text.size(), "rb");
  if (file == nullptr) return 0;
  std::size_t lines = 0;
  while (ReadTextLine(file)) {
    if (std::strlen(gScratchText) >= kScratchTextSize || std::strchr(gScratchText, '\r') != nullptr) __builtin_trap();
    if (++lines > size) __builtin_trap();
  }
  std::fclose(file);
  return 0;
}
