// Whether the running campaign has reached its end, and the scenarios it may go on to.
#pragma once

#include "engine/types.h"

extern u8 gCampaignOver;  // 1 once the campaign has ended; the briefing then shows its ending

inline constexpr u32 kCampaignNextEntries = 4;
// The next-scenario choices found at the end of a scenario: scenario rows, or -4..-2 for the
// campaign's end.
extern i16 gCampaignNextList[kCampaignNextEntries];
extern u8 gCampaignNextCount;  // entries of gCampaignNextList in use

// While the campaign runs, the entry of gCampaignNextList chosen (0 or 1); once it has ended,
// its ending (0 lost, 1 minor, 2 major).
extern u8 gCampaignOutcome;
