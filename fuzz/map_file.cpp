// Map files and place-name files from outside: parsed, checked, and the names read both ways.
#include <cstddef>
#include <cstdint>

#include "world/mapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  PlaceNameTable names;
  const bool namesRead = ParsePlaceNameText(data, size, true, &names);
  ParsePlaceNameText(data, size, false, &names);
  MapData map;
  if (ParseMapFile(data, size, &map)) CheckMapData(map, names.count, namesRead);
  return 0;
}
