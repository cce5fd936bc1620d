// Feeds arbitrary bytes to the sound library's message-file reader, as "toverror.txt" would hold
// them, asking for the caption and a few error texts.
#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "tov.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  if (size == 0) return 0;
  for (i32 number : {0, 5, 21, 41}) {
    std::FILE* f = fmemopen(const_cast<u8*>(data), size, "rb");
    if (f == nullptr) return 0;
    char caption[128], text[600];
    TovFormatErrorMessageFrom(f, number, caption, sizeof caption, text, sizeof text);
    std::fclose(f);
  }
  return 0;
}
