#include "frontend/transit_state.h"

u8 gCampaignOver = 0;  // set by the end of a campaign's last scenario
i16 gCampaignNextList[kCampaignNextEntries];  // the choices after the scenario just finished
u8 gCampaignNextCount;                        // 0 or 1 a plain page, 2 or more a choice
u8 gCampaignOutcome = 0;                      // the chosen entry, or the campaign's ending
