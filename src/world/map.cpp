/*
 * Gives bounds-checked access to the hexes of gMap and answers questions about terrain, distance,
 * landing hexes and place names. Hexes lie row by row, and GetHex always returns a usable pointer.
 */
#include "world/map.h"

#include <cstdlib>

#include "engine/debuglog.h"


namespace {

// What GetHex hands out for a position off the map.
HexRec gOffMapHex;

bool IsOnMapYN(u16 x, u16 y) {
  return gMap.hexes != nullptr && x < gMap.width && y < gMap.height;
}

}  // namespace

HexRec* GetHex(u16 x, u16 y) {
  if (IsOnMapYN(x, y)) return &gMap.hexes[static_cast<u32>(y) * gMap.width + x];
  // Writes through an off-map lookup must not reach hex (0,0) itself.
  DebugPrint("GetHex out of range: %u,%u\n", x, y);
  if (gMap.hexes != nullptr && gMap.width > 0 && gMap.height > 0) {
    // Refreshed on each off-map lookup, so reads see a copy of hex (0,0) and earlier stray writes
    // are dropped.
    gOffMapHex = gMap.hexes[0];
  } else {
    gOffMapHex = HexRec{};
  }
  return &gOffMapHex;
}

u8 GetHexTerrain(u16 x, u16 y) { return GetHex(x, y)->terrain; }

bool IsWaterTerrainYN(u8 terrain) {
  return terrain >= kTerrainFirstWater && terrain <= kTerrainLastWater;
}

// A 10 by 8 map has its interior at columns 2 to 7 and rows 1 to 6.
bool IsHexInMapInteriorYN(u16 x, u16 y) {
  return x >= 2 && x + 2 < gMap.width && y >= 1 && y + 1 < gMap.height;
}

bool IsOwnershipHexYN(u16 x, u16 y) {
  const HexRec* hex = GetHex(x, y);
  if (hex->victoryValue != 0) return true;
  switch (hex->terrain) {
    case kTerrainCity:
    case kTerrainPort:
    case kTerrainPort2:
    case kTerrainAirfield:
    case kTerrainAirbase:
    case kTerrainOwnership:
      return true;
    default:
      return false;
  }
}

i16 GetHexDistance(i16 x1, i16 y1, i16 x2, i16 y2) {
  // Odd columns lie half a hex lower, so rows are compared in half-hex units.
  const i16 dx = static_cast<i16>(std::abs(x2 - x1));
  // From (4,4) to (6,7) dx is 2 and dr is 14 - 8 = 6: two diagonal steps cover 2 half-hexes, the
  // remaining 4 take two straight steps, total 4.
  const i16 dr = static_cast<i16>(std::abs((2 * y2 + (x2 & 1)) - (2 * y1 + (x1 & 1))));
  if (dr < dx) return dx;
  return static_cast<i16>(dx + (dr - dx) / 2);
}

bool IsDebarkHexYN(u16 x, u16 y) {
  for (const HexPosRec& pos : gLandingHexes) {
    if (pos.x == x && pos.y == y) return true;
  }
  return false;
}

const char* GetPlaceName(u32 index) {
  if (gMap.names == nullptr || index >= gPlaceNameCount || index >= kMaxPlaceNames) return nullptr;
  return gMap.names + index * kPlaceNameSize;
}
