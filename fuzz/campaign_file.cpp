// DATA\campaign.bin from outside: the tables read from the bytes, every campaign they hold
// started, and its chain of scenarios walked by result (major, minor, lost in turn) through the
// end-of-scenario evaluation, which reads the next-scenario entries and the bonuses; the
// briefing's and the clip's names are formed for every page the walk reaches.
#include <cstddef>
#include <cstdint>

#include "engine/prefs.h"
#include "frontend/campaign_state.h"
#include "frontend/pickcamp.h"
#include "frontend/transit.h"
#include "frontend/transit_state.h"
#include "world/map_state.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/units_state.h"

namespace {

constexpr u32 kMaxSteps = 12;

// Scores that give side 0 a major victory, a minor one or a loss.
void SetScores(u32 step) {
  constexpr u32 kScores[3][2] = {{300, 100}, {110, 100}, {100, 300}};
  gScore[0] = kScores[step % 3][0];
  gScore[1] = kScores[step % 3][1];
}

void WalkCampaign(u32 campaign) {
  if (StartCampaign(campaign) == 0) return;
  for (u32 step = 0; step < kMaxSteps; ++step) {
    gWinner = kWinnerRunning;
    SetScores(step);
    if (!EvaluateScenarioEnd()) return;
    if (gCampaignNextCount == 0 || gCampaignNextList[0] < 0) {
      const u8 ending = CampaignEndingOf(gCampaignNextList[0]);
      ChooseBriefingNames(gScenarioNumber, gCampaignNextCount, 1, ending, gCampaignSide);
      ChooseCampaignMovie(gScenarioNumber, 1, ending, gCampaignSide);
      return;
    }
    gScenarioNumber = static_cast<u16>(gCampaignNextList[0]);
    ChooseBriefingNames(gScenarioNumber, gCampaignNextCount, 0, 0, gCampaignSide);
    ChooseCampaignMovie(gScenarioNumber, 0, 0, gCampaignSide);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseCampaignBytes(data, size);
  SetGameMode(kModeCampaign);
  gVictoryHexes[0].x = kNoHexEntry;
  for (u32 p = 0; p < kPlayerCount; ++p) gPlayers[p].state = p < 2 ? kPlayerActive : kPlayerAbsent;
  for (u32 c = 0; c < kCampaignCount; ++c) WalkCampaign(c);
  return 0;
}
