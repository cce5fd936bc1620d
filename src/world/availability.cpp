/*
 * Works out what a unit is worth, averages the experience of each player's living units, and
 * decides which attack values are displayed in brackets. The value and bracket queries only read
 * records, so they can be called at any time. The averaging pass rewrites gAvgExperience, which
 * then keeps those figures until the next pass, whatever happens to the units meanwhile.
 */
#include "world/availability.h"

#include <algorithm>

#include "engine/equip.h"

u8 gAvgExperience[kPlayerCount];  // per player, computed when a game is set up

namespace {

constexpr u32 kMaxUnitValue = 0x7FFF;
constexpr u8 kSpecialNoAirBrackets = 17;  // ships with it show their air attack plainly
constexpr u8 kSpecialAirBrackets = 5;     // a class-16 plane with it shows its air attack bracketed
constexpr u8 kClassAntiAir = 6;
constexpr u8 kClassTacticalBomber = 16;
constexpr u32 kTargetSoft = 0;
constexpr u32 kTargetHard = 1;
constexpr u32 kTargetAir = 2;

// An id without a record adds nothing, so the caller can sum all three equipment fields unchecked.
u32 EquipValue(u16 id) {
  const EquipRec* e = GetEquip(id);
  return e != nullptr ? u32{e->prestigeMultiple} * e->maxStrength : 0;
}

u32 UnitEquipValue(const UnitRec& u) { return EquipValue(u.equip) + EquipValue(u.mountEquip) + EquipValue(u.embarkEquip); }

u8 AttackAgainst(const EquipRec* e, u32 targetType) {
  switch (targetType) {
    case kTargetSoft: return e->attackSoft;
    case kTargetHard: return e->attackHard;
    case kTargetAir: return e->attackAir;
    case 3: return e->attackSea;
    case 4: return e->attackSub;
    default: return 0;
  }
}

}  // namespace

i16 GetUnitValue(const UnitRec* unit) {
  if (unit == nullptr) return 0;
  // One equipment alone reaches 255 x 255: the sum needs 32 bits.
  u32 value = UnitEquipValue(*unit);
  for (u32 i = 0; i < kCarriedCount; ++i) {
    if (const UnitRec* plane = GetCarriedUnit(unit, i)) value += UnitEquipValue(*plane);
  }
  // Clamped before narrowing: 255 x 255 = 65,025 would otherwise turn into -511.
  return static_cast<i16>(std::min(value, kMaxUnitValue));
}

void ComputeAverageExperience() {
  for (u32 p = 0; p < kPlayerCount; ++p) {
    gAvgExperience[p] = 0;
    if (gPlayers[p].state == kPlayerAbsent) continue;
    u32 sum = 0;
    u32 count = 0;
    for (i32 group = 0; group < 2; ++group) {
      u32 first = 0;
      u32 end = 0;
      GetUnitSlotRange(group, p, &first, &end);
      for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
        const UnitRec& u = gUnits[slot][p];
        if (u.strength == 0) continue;
        sum += u.experienceLevel;
        ++count;
      }
    }
    // Half the count is added to round to the nearest level: levels 1, 2 and 2 give (1 + 5) / 3 =
    // 2, not 1. Without living units the player keeps the 0 set above.
    if (count != 0) gAvgExperience[p] = static_cast<u8>((count / 2 + sum) / count);
  }
}

bool IsBracketedAttackYN(const EquipRec* equip, u32 targetType) {
  // A zero value is never bracketed, nor are the sea and submarine types 3 and 4.
  if (equip == nullptr || targetType > kTargetAir || AttackAgainst(equip, targetType) == 0) return false;
  const u8 c = equip->unitClass;
  if (targetType != kTargetAir) return c == kClassAntiAir;
  if (c <= 4 || c == 7 || c == 8 || c == 14 || c == 17 || c == 18 || c == 19) return true;
  if (c >= kClassFirstShip && c <= 13) return !HasSpecialYN(equip, kSpecialNoAirBrackets);
  return c == kClassTacticalBomber && HasSpecialYN(equip, kSpecialAirBrackets);
}
