// Geo files from outside: what the parse accepts is a 12 x 12 piece whose hexes every later
// step may index with.
#include <cstddef>
#include <cstdint>

#include "editors/geoplace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  MapData geo;
  if (!ParseGeoFile(data, size, &geo)) return 0;
  if (geo.width != 12 || geo.height != 12 || geo.hexes.size() != 144) __builtin_trap();
  if (!CheckMapData(geo, 0, false)) __builtin_trap();
  return 0;
}
