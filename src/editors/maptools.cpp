#include "editors/maptools.h"

namespace {

constexpr u8 kRoadTerrains[] = {2, 3, 12, 32};

}  // namespace

bool IsRoadHexYN(const HexRec* hex) {
  if (hex == nullptr) return false;
  for (u8 terrain : kRoadTerrains)
    if (hex->terrain == terrain) return true;
  return false;
}
