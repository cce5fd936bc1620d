// The campaign tables, kept in memory in the layout of DATA\campaign.bin and stored whole in
// saved games, and the campaign state saved with them.
#pragma once

#include <cstddef>

#include "engine/types.h"

inline constexpr u32 kCampaignCount = 10;
inline constexpr u32 kCampaignScenarioCount = 50;
inline constexpr u8 kNoCampaignSide = 255;  // gCampaignSide outside campaigns

#pragma pack(push, 1)
struct CampaignRec {
  u8 unused[62];
  u8 humanSide;        // 0 or 1
  i16 firstScenario;   // -1 = no campaign in this record
};

struct CampaignOutcomeRec {
  u8 unused[2];
  i8 firstOnly;
  i16 next[4];
  u16 prestigeBonus;
};

struct CampaignScenarioRec {
  u8 unused[2];
  u32 result;                      // 0 lost, 1 minor, 2 major victory, 3 not played
  CampaignOutcomeRec outcome[3];
};
#pragma pack(pop)
static_assert(sizeof(CampaignRec) == 65);
static_assert(offsetof(CampaignRec, firstScenario) == 63);
static_assert(sizeof(CampaignOutcomeRec) == 13);
static_assert(sizeof(CampaignScenarioRec) == 45);
static_assert(offsetof(CampaignScenarioRec, outcome) == 6);

extern CampaignRec gCampaigns[kCampaignCount];
extern CampaignScenarioRec gCampaignScenarios[kCampaignScenarioCount];
extern u16 gCampaignIndex;      // the campaign chosen
extern u8 gCampaignSide;        // the human's side; kNoCampaignSide outside campaigns
extern u16 gCampaignStartWord;  // set to 0xFFFF when a campaign starts; only saved games read it
