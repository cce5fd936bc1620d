#include "frontend/transit_state.h"

u8 gCampaignOver = 0;  // set by the end of a campaign's last scenario
