/*
 * Adds to or subtracts from a player's counters, with every result passing through the one clamp
 * in Adjusted before it is stored. A score change for the campaign side moves the campaign score
 * as well.
 */
#include "world/counters.h"

#include "frontend/campaign_state.h"
#include "world/map.h"
#include "world/turn_state.h"

namespace {

// value +/- amount within [0, limit], in 64 bits so no sum wraps.
u32 Adjusted(u32 value, u32 amount, i32 sign, u32 limit) {
  // The amount is unsigned, so the direction comes from sign alone: 300 less 500 gives -200 and
  // ends as 0.
  const i64 next = sign >= 0 ? static_cast<i64>(value) + amount : static_cast<i64>(value) - amount;
  if (next < 0) return 0;
  return next > limit ? limit : static_cast<u32>(next);
}

}  // namespace

void ChangePrestige(u32 amount, u32 player, i32 sign) {
  if (player >= kPlayerCount) return;
  // The narrowing loses nothing, because the limit of 65000 fits in 16 bits.
  gPrestige[player] = static_cast<u16>(Adjusted(gPrestige[player], amount, sign, kMaxPrestige));
}

void ChangeScore(u32 amount, u32 player, i32 sign) {
  if (player >= kPlayerCount) return;
  gScore[player] = Adjusted(gScore[player], amount, sign, kMaxScore);
  // The campaign total is clamped separately, so it can stop at its limit while the scenario score
  // still grows.
  if (player == gCampaignSide) gCampaignScore = Adjusted(gCampaignScore, amount, sign, kMaxScore);
}

void ChangePointsLost(u32 amount, u32 player, i32 sign) {
  if (player >= kPlayerCount) return;
  gPointsLost[player] = Adjusted(gPointsLost[player], amount, sign, kMaxPointsLost);
}
