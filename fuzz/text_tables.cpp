// Feeds arbitrary bytes to every text-table parsing core.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/texts.h"

// Hands one input to each parser in turn as pointer and length, with no terminator added, so the
// length alone marks the end, even at zero.
extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  const u32 length = static_cast<u32>(size);
  ParseMiscText(data, length);
  i32 count = 0;
  // Slots and lists each run under both overflow rules, kRefuse and kStop.
  ParseNameSlots(data, length, gClassNames, kClassNameCapacity, &count, TextOverflow::kRefuse);
  ParseNameSlots(data, length, gTerrainNames, kTerrainNameCapacity, &count, TextOverflow::kStop);
  std::vector<std::string> list;
  ParseStringList(data, length, kTempTextCapacity, TextOverflow::kRefuse, &list);
  ParseStringList(data, length, kStanceNameKept, TextOverflow::kStop, &list);
  ParseHotKeys(data, length);
  return 0;
}
