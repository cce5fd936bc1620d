// Archive indexes from outside: the check must refuse what the lookups cannot walk, and the
// lookups must stay inside the index bytes even over an unchecked pair.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/vlxsys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::size_t extSize = (static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8) % (size - 1);
  // Copies of exactly the input's bytes, so a read past either index is caught.
  const std::vector<u8> ext(data + 2, data + 2 + extSize);
  const std::vector<u8> files(data + 2 + extSize, data + size);
  const VlxIndexView view{ext.data(), static_cast<u32>(ext.size()), files.data(), static_cast<u32>(files.size())};
  char why[128];
  const bool sound = CheckVlxIndexes(view, why, sizeof why);
  // A name made of the last bytes of the input, plus a few fixed forms.
  std::string tail(reinterpret_cast<const char*>(data + size - (size < 14 ? size : 14)), size < 14 ? size : 14);
  tail.erase(std::find(tail.begin(), tail.end(), '\0'), tail.end());
  const std::string names[] = {tail, "main.pal", "BUTTONS.SHP", "nodot", "long.extensionname", ""};
  for (const std::string& name : names) {
    VlxIndexRec rec;
    if (FindVlxEntry(view, name.c_str(), &rec) && sound && (rec.size > 0x7FFFFFFFu || rec.offset > 0x7FFFFFFFu))
      __builtin_trap();
  }
  return 0;
}
