// Combat state that outlives one combat: the per-class loss and kill counters.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/map.h"

inline constexpr u32 kLossClassCount = 32;

#pragma pack(push, 1)
struct LossCountRec {
  u16 scenario;  // count in this scenario; the scenario loader clears it
  u16 total;     // count over the campaign
};
#pragma pack(pop)
static_assert(sizeof(LossCountRec) == 4);

extern LossCountRec gLossCounts[kPlayerCount][kLossClassCount];  // own units lost, by class
extern LossCountRec gKillCounts[kPlayerCount][kLossClassCount];  // enemy units destroyed, by class

inline constexpr u32 kRuggedClassCount = 20;
// How fast each equipment class digs in and fights in rugged terrain; 0 for ships and aircraft.
inline constexpr u8 gRuggedClassFactor[kRuggedClassCount] = {3, 1, 2, 2, 2, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Directions of a straight line from one hex to another (bits = StepHex directions): set when
// the target lies exactly along a row (two directions) or along a diagonal; 0 otherwise.
extern u8 gHexDirectionMask;

// The StepHex direction 0..7 from (x1, y1) towards (x2, y2); 0 for the same hex. Also sets
// gHexDirectionMask.
u8 GetHexDirection(i32 x1, i32 y1, i32 x2, i32 y2);
