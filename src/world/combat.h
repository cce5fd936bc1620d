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
