// Whether the running campaign has reached its end, and the scenarios it may go on to.
#pragma once

#include "engine/types.h"

extern u8 gCampaignOver;  // 1 once the campaign has ended; the briefing then shows its ending

inline constexpr u32 kCampaignNextEntries = 4;
// The next-scenario choices found at the end of a scenario: scenario rows, or -4..-2 for the
// campaign's end.
extern i16 gCampaignNextList[kCampaignNextEntries];
extern u8 gCampaignNextCount;  // entries of gCampaignNextList in use
