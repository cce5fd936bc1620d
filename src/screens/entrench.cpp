/*
 * Digs in the units of one active player that stand on the map. GrowEntrenchment walks the
 * player's slots and passes those units to GrowUnit, which first lifts a unit to its terrain's
 * base level and on later calls turns gathered progress into levels above it.
 */
#include "screens/entrench.h"

#include "engine/equip.h"
#include "world/combat.h"
#include "world/units.h"

namespace {

constexpr u8 kClassInfantryLimited = 1;  // class 1 never digs in above level 2
constexpr u8 kClass1EntrenchLimit = 2;
constexpr u8 kGrowthLevels = 5;        // levels a unit can gain above the terrain's base
constexpr u32 kStepCostPerLevel = 9;   // each level above the base costs 9k + 4
constexpr u32 kStepCostBase = 4;

u8 RuggedRate(u8 unitClass) { return unitClass < kRuggedClassCount ? gRuggedClassFactor[unitClass] : 0; }

bool AtClassLimitYN(u8 unitClass, u8 entrench) {
  return unitClass == kClassInfantryLimited && entrench >= kClass1EntrenchLimit;
}

void GrowUnit(UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  if (equip == nullptr) return;
  const u8 unitClass = equip->unitClass;
  const u8 rate = RuggedRate(unitClass);
  if (rate == 0 || AtClassLimitYN(unitClass, unit->entrench)) return;
  const u8 terrain = GetHexTerrain(unit->x, unit->y);
  const u8 base = terrain < kTerrainCount ? gTerrainEntrenchment[terrain] : 0;
  if (unit->entrench < base) {
    // Reaching the base does not depend on having stayed put, and it ends the call, so growth
    // above the base starts from zero progress on a later call.
    unit->entrench = unitClass == kClassInfantryLimited && base > kClass1EntrenchLimit ? kClass1EntrenchLimit : base;
    unit->entrenchProgress = 0;
    return;
  }
  if (unit->entrench >= base + kGrowthLevels || unit->moved != 0) return;
  // Cannot wrap below zero, because a level under the base has already returned.
  u32 k = unit->entrench - base;
  // With rate 4, base 3, level 3 and no stored progress, 16 points come in. The first level costs
  // 4 and the next 13, so the unit ends at level 4 with 12 points kept.
  u32 progress = unit->entrenchProgress + u32{rate} * (base + 1u);
  while (progress >= kStepCostPerLevel * k + kStepCostBase && unit->entrench < base + kGrowthLevels &&
         !AtClassLimitYN(unitClass, unit->entrench)) {
    progress -= kStepCostPerLevel * k + kStepCostBase;
    ++unit->entrench;
    ++k;
  }
  unit->entrenchProgress = static_cast<u8>(progress);
}

}  // namespace

void GrowEntrenchment(u32 player) {
  if (player >= kPlayerCount || gPlayers[player].state != kPlayerActive) return;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* unit = &gUnits[slot][player];
    if (IsUnitOnMapYN(unit)) GrowUnit(unit);
  }
}
