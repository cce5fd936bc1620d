#include "screens/deploy.h"

#include <algorithm>

#include "engine/prefs.h"
#include "world/scenario_state.h"
#include "world/units_state.h"

void InitPlayerUnitLimits() {
  for (u32 player = 0; player < kPlayerCount; ++player) {
    PlayerRec& p = gPlayers[player];
    // Limits past the table's parts would make a range read past gUnits or count units twice.
    const u32 core = u32{gScenario.coreLimit[player]} + gScenario.navalCoreLimit[player];
    p.coreSlots = static_cast<u8>(std::min(core, kCoreSlotCount));
    if (IsGameModeYN(kModeScenarioEditor)) continue;
    const u32 aux = u32{p.auxSlots} + gScenario.reinforcements[player];
    p.auxSlots = static_cast<u8>(std::min(aux, kAuxSlotCount));
  }
}
