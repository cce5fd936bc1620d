// The hex map's lookups and tests over gMap.
#pragma once

#include "world/map_state.h"

// The hex at (x, y) of gMap. Never null: outside the map it hands out a scratch copy of hex
// (0,0), so a read sees hex (0,0)'s values and a write through it changes no hex. A map without
// hexes gives a scratch hex of zeroes.
HexRec* GetHex(u16 x, u16 y);
u8 GetHexTerrain(u16 x, u16 y);
bool IsWaterTerrainYN(u8 terrain);
bool IsHexInMapInteriorYN(u16 x, u16 y);
bool IsOwnershipHexYN(u16 x, u16 y);
i16 GetHexDistance(i16 x1, i16 y1, i16 x2, i16 y2);
bool IsDebarkHexYN(u16 x, u16 y);

// The place name of entry index, or null when the map has no such entry.
const char* GetPlaceName(u32 index);
