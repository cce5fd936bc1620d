// The game's pictures drawn in code on a canvas: national emblems, unit silhouettes and hex tiles.
#pragma once

#include <array>
#include <vector>

#include "canvas.h"
#include "engine/types.h"

namespace datakit {

// uniticon.shp: the class icons and the hidden corner's rider come first; from this frame on,
// each equipment type of the demo's equipment file has its own, in the file's order.
inline constexpr u16 kFirstTypeIconFrame = 141;

// Nations 0..30 (the order of the nation names); each has its own emblem.
inline constexpr u8 kEmblemCount = 31;
// A flag filling the box, with a one-pixel black border.
void DrawFlag(Canvas& canvas, i32 x, i32 y, i32 w, i32 h, u8 nation);

enum class UnitKind {
  Tank, Infantry, Artillery, AntiAircraft, Truck, Ship, Submarine, Carrier, SeaTransport,
  Fighter, Bomber, AirTransport,
};
inline constexpr int kUnitKindCount = 12;
// A side view facing right, scaled to the box: body in the body colour, details in the dark one,
// with a black outline.
void DrawUnit(Canvas& canvas, i32 x, i32 y, i32 w, i32 h, UnitKind kind, u8 body, u8 dark);

enum class TerrainLook {
  Clear, Forest, Hills, Mountain, Swamp, Desert, Rough, City, Port, Airfield, River, Fortress,
  Sea, Shallows, Coast,
};
inline constexpr int kTerrainLookCount = 15;

struct TileLook {
  bool night = false;
  bool frozen = false;
};

// The hex outline of a zoom level (0 the strategic map .. 4 the normal map): twelve points, a start
// and an end point for each of the edges north, north-east, south-east, south, south-west,
// north-west, relative to the hex's reference point.
std::array<Point, 12> HexOutline(int zoom);
// A hex's size at a zoom level (60 x 50 at zoom 4, 11 x 8 at zoom 0).
Point HexSize(int zoom);

// The columns (first in x, last in y) a hex covers in row y of its tile; the tiles of a map laid
// out at the zoom's column pitch, row pitch and odd-column shift cover every pixel exactly once.
Point HexRowSpan(int zoom, i32 y);

// A hex tile: a canvas of the hex's size, clear outside the hex.
Canvas DrawHexTile(TerrainLook terrain, TileLook look, int zoom);

// Colour translations: day colours to their night shades, and green and brown ground to snow.
const std::array<u8, 256>& NightTable();
const std::array<u8, 256>& FrozenTable();

}  // namespace datakit
