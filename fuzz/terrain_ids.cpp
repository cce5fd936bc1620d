// Terrain-id files from outside: the whole input is the file, and its last byte picks the set's
// tile count (a demo file's zero gives its 37 tiles); the palette filled must hold only values
// the drawing and laying steps can index with.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editors/tilepalette.h"
#include "engine/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 1 << 16) return 0;
  gTerrainNameCount = kTerrainCount;
  gNationNameCount = 30;
  constexpr u32 kDemoTiles = 37;
  const u32 tiles = (data[size - 1] + kDemoTiles) % 64;
  const u8 set = data[0];
  std::vector<HexRec> cells(tiles);
  const u32 taken = ApplyTerrainIds(data, size, tiles, set, "fuzz", cells.data());
  if (taken > tiles) __builtin_trap();
  for (const HexRec& cell : cells) {
    const bool bad = cell.terrain >= kTerrainCount || (cell.nation != kNoNation && cell.nation >= 30) ||
                     cell.owner < kTrueNeutralOwner || cell.owner > 5;
    if (bad) __builtin_trap();
  }
  return 0;
}
