/*
 * Applies changes and one check to the whole of gMap. FillEditMap copies the chosen palette hex
 * over the map, while AutoRoad derives road bits from the terrain of neighbouring hexes.
 * CheckMapBeforeSave goes through the hexes once more and decides whether the map may be written.
 * The terrain tests serve both the road tool and the save check.
 */
#include "editors/maptools.h"

#include <cstdio>

#include "editors/mapedit_state.h"
#include "engine/debuglog.h"
#include "engine/pump.h"
#include "world/hexgrid.h"

namespace {

constexpr u8 kRoadTerrains[] = {2, 3, 12, 32};
constexpr u8 kCityTerrains[] = {0, 1};
constexpr u8 kAirfieldTerrains[] = {33, 34};
constexpr u8 kRoadDirections[] = {kDirNorth, kDirNorthEast, kDirSouthEast, kDirSouth, kDirSouthWest, kDirNorthWest};
constexpr i8 kCityOwnerAtSave = 2;

template <std::size_t N>
bool TerrainInYN(const HexRec* hex, const u8 (&terrains)[N]) {
  if (hex == nullptr) return false;
  for (u8 terrain : terrains)
    if (hex->terrain == terrain) return true;
  return false;
}

// Hexes lie row by row: on a map 10 wide, column 3 of row 2 is index 23. There is no bounds or
// null test here, so callers check first.
HexRec* MapHex(u16 col, u16 row) { return &gMap.hexes[u32{row} * gMap.width + col]; }

// The default hex of the chosen palette cell, or null when the shown set has no palette.
const HexRec* ChosenTileRecord() {
  if (gEditTileSet >= kTileSetCount) return nullptr;
  const MapRec& palette = gTilePaletteMaps[gEditTileSet];
  const TileChoiceRec choice = gEditTileChoice[gEditTileSet];
  // A remembered choice can lie outside a smaller palette, so both coordinates are tested before
  // they index it.
  if (palette.hexes == nullptr || choice.x >= palette.width || choice.y >= palette.height) return nullptr;
  return &palette.hexes[u32{choice.y} * palette.width + choice.x];
}

}  // namespace

bool IsRoadHexYN(const HexRec* hex) { return TerrainInYN(hex, kRoadTerrains); }
bool IsCityHexYN(const HexRec* hex) { return TerrainInYN(hex, kCityTerrains); }
bool IsAirfieldHexYN(const HexRec* hex) { return TerrainInYN(hex, kAirfieldTerrains); }

i32 FillEditMap(ElementRec* /*element*/) {
  const HexRec* tile = ChosenTileRecord();
  if (tile != nullptr && gMap.hexes != nullptr) {
    const u32 count = u32{gMap.width} * gMap.height;
    for (u32 i = 0; i < count; ++i) {
      HexRec& hex = gMap.hexes[i];
      hex.tileSet = static_cast<u8>(gEditTileSet);
      hex.tile = tile->tile;
      hex.name = kNoPlaceName;
      hex.owner = tile->owner;
      hex.terrain = tile->terrain;
      hex.nation = tile->nation;
      hex.roads = 0;
    }
  }
  gRedrawNeeded = 1;
  return 0;
}

void AutoRoad() {
  if (gMap.hexes == nullptr) return;
  for (u16 col = 0; col < gMap.width; ++col) {
    for (u16 row = 0; row < gMap.height; ++row) {
      HexRec* hex = MapHex(col, row);
      if (!IsRoadHexYN(hex) && !IsCityHexYN(hex) && !IsAirfieldHexYN(hex)) continue;
      for (u8 dir : kRoadDirections) {
        // StepHexWithin moves the coordinates it is given, so each direction starts again from
        // fresh copies.
        u16 x = col, y = row;
        if (StepHexWithin(dir, &x, &y, gMap.width, gMap.height) && IsRoadHexYN(MapHex(x, y))) {
          hex->roads = static_cast<u8>(hex->roads | 1u << dir);
        }
      }
    }
  }
}

i32 MapEditAutoroad(ElementRec* /*element*/) {
  AutoRoad();
  gRedrawNeeded = 1;
  return 0;
}

i32 CheckMapBeforeSave() {
  for (u16 col = 0; col < gMap.width; ++col) {
    for (u16 row = 0; row < gMap.height; ++row) {
      HexRec* hex = GetHex(col, row);
      // Ownership is changed while the scan runs, so cities passed before an empty tile turns up
      // keep the new owner although the answer is 0.
      if (hex->owner == kNeutralOwner && IsCityHexYN(hex)) hex->owner = kCityOwnerAtSave;
      if (hex->tileSet == kNoTileSet) {
        std::snprintf(gMessageText, sizeof gMessageText, "Map has empty tiles. I found one at %d, %d\n", col, row);
        ShowMessageBox(gMessageText);
        return 0;
      }
    }
  }
  return 1;
}
