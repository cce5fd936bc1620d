// The prestige, score and lost-points counters of each player, changed only through these three
// so their limits hold everywhere.
#pragma once

#include "engine/types.h"

inline constexpr u32 kMaxPrestige = 65000;
inline constexpr u32 kMaxScore = 500000;       // also the campaign score's limit
inline constexpr u32 kMaxPointsLost = 500000;

// sign >= 0 adds amount, a negative sign subtracts it; the result stays within 0 and the limit.
// A player outside 0..5 changes nothing.
void ChangePrestige(u32 amount, u32 player, i32 sign);
// The campaign score follows the campaign side's score.
void ChangeScore(u32 amount, u32 player, i32 sign);
void ChangePointsLost(u32 amount, u32 player, i32 sign);
