/*
 * Sets how many unit slots each player may use and scans the unit and nation tables for the
 * current player. A slot with strength 0 is empty, and offMap separates waiting units from placed
 * ones.
 */
#include "screens/deploy.h"

#include <algorithm>

#include "engine/prefs.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units_state.h"

void InitPlayerUnitLimits() {
  for (u32 player = 0; player < kPlayerCount; ++player) {
    PlayerRec& p = gPlayers[player];
    // Limits past the table's parts would make a range read past gUnits or count units twice.
    const u32 core = u32{gScenario.coreLimit[player]} + gScenario.navalCoreLimit[player];
    p.coreSlots = static_cast<u8>(std::min(core, kCoreSlotCount));
    if (IsGameModeYN(kModeScenarioEditor)) continue;
    // Adds to the present auxSlots, so a second call would add the reinforcements again. The sum
    // stays in u32 until clamped: cast too early, 300 would become 44.
    const u32 aux = u32{p.auxSlots} + gScenario.reinforcements[player];
    p.auxSlots = static_cast<u8>(std::min(aux, kAuxSlotCount));
  }
}

bool AllUnitsPlacedYN(u32 player) {
  if (player >= kPlayerCount) return true;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& unit = gUnits[slot][player];
    if (unit.strength != 0 && unit.offMap != 0) return false;
  }
  return true;
}

i16 FindNationIndex(u8 nation) {
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return -1;
  const u32 count = std::min<u32>(gScenario.nationCount[player], kMaxNationsPerPlayer);
  for (u32 k = 0; k < count; ++k) {
    if (gScenario.nations[k][player] == nation) return static_cast<i16>(k);
  }
  return -1;
}

UnitRec* GetNthPlacedUnit(u32 n) {
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return nullptr;
  u32 seen = 0;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec& unit = gUnits[slot][player];
    if (unit.strength == 0 || unit.offMap != 0) continue;
    // With placed units in slots 2 and 5 only, n = 1 passes slot 2 and returns slot 5.
    if (seen == n) return &unit;
    ++seen;
  }
  return nullptr;
}
