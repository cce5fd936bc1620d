// Fog of war and the spotting of enemy units, the per-player highlight layer the map view
// draws, and where new units may be placed.
#pragma once

#include "engine/types.h"
#include "world/map.h"
#include "world/units.h"

// Special abilities and damage kinds the spotting and placement rules read.
inline constexpr u8 kSpecialSeesFar = 7;
inline constexpr u8 kSpecialSeesFarOverWater = 8;
inline constexpr u8 kSpecialSubHunter = 15;
inline constexpr u8 kSpecialPlacementSource = 19;
inline constexpr u8 kDamageShortSight = 13;
inline constexpr u8 kDamageSubSurfaced = 17;

u32 GetUnitSpotRange(const UnitRec* unit);
bool SpotAroundUnit(const UnitRec* unit, u32 range, u16 cx, u16 cy, bool force);
bool SpotUnitsAtHex(u16 x, u16 y, const UnitRec* spotter, bool beyond, bool water);
void ComputeFogOfWar(u32 player);
void ClearAllSpotted();

// Highlight layer, written on every hex of the map.
void HighlightVisibleHexes(u32 player);
// Lights every hex for every player (the whole map shown, nothing shaded).
void HighlightAllHexes();
void HighlightDebarkHexes();
// 2 where the last range computation reaches the hex in the unit's own layer, 1 where only its
// transport layer does; nothing lit when the selected unit cannot move.
void HighlightReachableHexes(u32 player);
// Lights the hexes around every placement source of the unit.
void HighlightPlacementHexes(const UnitRec* unit);
void LightPlacementAround(u16 x, u16 y, const UnitRec* unit);

// Placement of bought units.
bool IsPlacementSourceYN(u16 x, u16 y, const UnitRec* unit);
bool CanPlaceNewUnitAtYN(u16 x, u16 y, u32 equip);
