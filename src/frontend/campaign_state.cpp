#include "frontend/campaign_state.h"

CampaignRec gCampaigns[kCampaignCount];                         // campaign records
CampaignScenarioRec gCampaignScenarios[kCampaignScenarioCount];  // per-scenario results and outcomes
u16 gCampaignIndex;                                             // chosen campaign, 0 at start
u8 gCampaignSide = kNoCampaignSide;                             // human side in a campaign
u16 gCampaignStartWord;                                         // campaign word of saved games
