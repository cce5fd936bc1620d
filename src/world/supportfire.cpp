#include "world/supportfire.h"

#include "world/map.h"

namespace {

constexpr u8 kBombableTerrain[] = {kTerrainCity, kTerrainPort, kTerrainPort2,
                                   kTerrainAirfield, kTerrainAirbase, kTerrainOwnership};

bool IsBombableTerrainYN(u8 terrain) {
  for (u8 t : kBombableTerrain) {
    if (t == terrain) return true;
  }
  return false;
}

}  // namespace

i32 GetHexOwner(u16 x, u16 y) { return GetHex(x, y)->owner; }

bool IsBombableHexYN(u16 x, u16 y, i32 player) {
  const HexRec* hex = GetHex(x, y);
  return IsBombableTerrainYN(hex->terrain) && hex->owner != player && hex->bombed == 0;
}
