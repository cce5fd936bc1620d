// Placing a geo, a 12 x 12 piece of map kept in a file of its own, into a 12 x 12 block of the
// map being edited.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/mapfile.h"

struct ElementRec;

inline constexpr u16 kNoGeoBlock = 65535;          // the designer refused the block
inline constexpr std::size_t kGeoFileMinSize = 5430;  // size, hexes and tile-set flags

// "Load(G)eo": the next map click places a geo.
i32 MapEditLoadGeo(ElementRec* element);
// A map click in geo mode: the block under the pointer, confirmed, gets a chosen geo's hexes.
void PlaceGeo(u16 col, u16 row, ElementRec* mapView);
// The corner of the block under the pointer once the designer confirms it; kNoGeoBlock for
// both when refused or when no hex is under the pointer.
void ChooseGeoBlock(u16* x0, u16* y0, ElementRec* mapView);
// A geo file's bytes: 12 x 12, whole, and hexes the map loader accepts; false otherwise.
bool ParseGeoFile(const u8* data, std::size_t size, MapData* out);
// Asks for a geo file, shows it and asks whether to place it; true with its hexes in geo.
bool ReadGeoFile(MapData* geo);
