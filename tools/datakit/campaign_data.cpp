// DATA\campaign.bin: the demo's two campaigns, each a short chain of the demo scenarios.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "frontend/campaign_state.h"
#include "kit.h"

namespace datakit {
namespace {

// Rows in the next lists are indexes from 0 up, so these negative codes can share the same slots
// without being mistaken for a scenario.
constexpr i16 kNone = -1;
constexpr i16 kEndMajor = -2;
constexpr i16 kEndMinor = -3;
constexpr i16 kEndLoss = -4;
constexpr u16 kBonus[3] = {0, 150, 300};

// Scenario rows of the stock table.
constexpr i16 kGuadalcanal = 2;
constexpr i16 kMidway = 3;
constexpr i16 kHawaii = 7;

struct Outcome {
  bool firstOnly;
  std::initializer_list<i16> next;
};

// Copies the lists in the order loss, minor, major, which is also the order of kBonus. Slots past
// a list's end are left alone, so CampaignFile must fill them with kNone beforehand, and a list
// may hold at most four entries.
void SetOutcomes(CampaignScenarioRec& rec, Outcome loss, Outcome minor, Outcome major) {
  const Outcome* outcomes[3] = {&loss, &minor, &major};
  for (u32 r = 0; r < 3; ++r) {
    CampaignOutcomeRec& out = rec.outcome[r];
    out.firstOnly = outcomes[r]->firstOnly ? 1 : 0;
    u32 k = 0;
    for (i16 next : outcomes[r]->next) out.next[k++] = next;
    out.prestigeBonus = kBonus[r];
  }
}

std::vector<u8> CampaignFile() {
  CampaignRec campaigns[kCampaignCount];
  CampaignScenarioRec scenarios[kCampaignScenarioCount];
  // The records are written out as raw bytes, so padding and fields not set below must be zeroed
  // first.
  std::memset(campaigns, 0, sizeof campaigns);
  std::memset(scenarios, 0, sizeof scenarios);
  for (CampaignRec& c : campaigns) c.firstScenario = kNone;
  for (CampaignScenarioRec& s : scenarios) {
    s.result = 3;
    for (CampaignOutcomeRec& o : s.outcome) {
      for (u32 k = 0; k < 4; ++k) o.next[k] = kNone;
    }
    for (u32 r = 0; r < 3; ++r) s.outcome[r].prestigeBonus = kBonus[r];
  }
  campaigns[0].humanSide = 0;  // the right half
  campaigns[0].firstScenario = kMidway;
  campaigns[1].humanSide = 1;  // the left half
  campaigns[1].firstScenario = kHawaii;
  // A major win here lists rows 2 and 7 with a bonus of 300, a minor one row 2 with 150, and a
  // loss leads to -4.
  SetOutcomes(scenarios[kMidway], {false, {kEndLoss}}, {true, {kGuadalcanal}}, {false, {kGuadalcanal, kHawaii}});
  SetOutcomes(scenarios[kHawaii], {false, {kEndLoss}}, {true, {kMidway, kGuadalcanal}}, {false, {kEndMajor}});
  SetOutcomes(scenarios[kGuadalcanal], {false, {kEndLoss}}, {false, {kEndMinor}}, {false, {kEndMajor}});
  std::vector<u8> bytes(sizeof campaigns + sizeof scenarios);
  // The campaigns come first and the scenarios follow directly, with no header or count between
  // them.
  std::memcpy(bytes.data(), campaigns, sizeof campaigns);
  std::memcpy(bytes.data() + sizeof campaigns, scenarios, sizeof scenarios);
  return bytes;
}

void Produce(Kit& kit) {
  kit.Add("DATA\\campaign.bin", CampaignFile(), Placement::Loose, "InitCampaign (ReadCampaignFile): the campaign table");
}

const Registrar kRegistrar("campaign_data", &Produce);

}  // namespace
}  // namespace datakit
