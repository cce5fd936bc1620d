// The static movement-cost table: points to enter each terrain, by movement class and ground
// condition, and the one lookup every rule reads it through.
#pragma once

#include "engine/types.h"
#include "world/map.h"
#include "world/scenario_state.h"

inline constexpr u8 kMoveClassCount = 11;      // movement classes 0..10
inline constexpr u8 kMoveClassNone = 11;       // a layer that is not available
inline constexpr u8 kMoveClassFoot = 0;        // the class engineers help
inline constexpr u8 kMoveClassFootTowed = 3;   // the only class a road carries into terrain 32
inline constexpr u8 kMoveClassSubmerged = 10;  // a submerged submarine
inline constexpr u8 kMoveCostFirstStep = 254;  // enterable only as a move's first step, using all points
inline constexpr u8 kMoveCostNever = 255;      // never enterable
inline constexpr u8 kTerrainRoad = 3;          // its cost is the cost along a road
inline constexpr u8 kTerrainRoadInto = 2;      // its cost is a road's into terrains 2 and 32

extern const u8 gMoveCostTable[kMoveClassCount][kTerrainCount][kGroundConditions];

// The cost to enter terrain under ground condition for moveClass; 255 for a class, terrain or
// ground out of the table (class 11 means no movement at all).
u8 GetMoveCost(u32 moveClass, u32 terrain, u32 ground);

// True when the cost lets a unit in at all (below 255).
inline bool IsEnterableCostYN(u8 cost) { return cost < kMoveCostNever; }
