// Whether the running campaign has reached its end.
#pragma once

#include "engine/types.h"

extern u8 gCampaignOver;  // 1 once the campaign has ended; the briefing then shows its ending
