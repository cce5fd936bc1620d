#include "world/combat.h"

#include "engine/equip.h"
#include "world/turn_state.h"

LossCountRec gLossCounts[kPlayerCount][kLossClassCount];  // losses per player and class
LossCountRec gKillCounts[kPlayerCount][kLossClassCount];  // kills per player and class

CombatSideRec gCombatSides[kCombatSideCount];  // scratch of the combat or preview being resolved
CombatResultRec gAttackerCombatResult;         // the attacker's last applied losses
CombatResultRec gDefenderCombatResult;         // the defender's last applied losses
u8 gHexDirectionMask;  // the straight line found by the last GetHexDirection

namespace {

constexpr u8 kRowMaskWest = 0xA0;   // directions 5 and 7
constexpr u8 kRowMaskEast = 0x0A;   // directions 1 and 3
constexpr u8 kDiagMaskSouthEast = 0x18;
constexpr u8 kDiagMaskSouthWest = 0x30;
constexpr u8 kDiagMaskNorthEast = 0x03;
constexpr u8 kDiagMaskNorthWest = 0x81;

// The direction of one quadrant: east or west by dx, south or north by dy.
u8 QuadrantDirection(i32 dx, i32 dy) {
  if (dx >= 0) return dy >= 0 ? 3 : 1;
  return dy >= 0 ? 5 : 7;
}

u8 QuadrantDiagonalMask(i32 dx, i32 dy) {
  if (dx >= 0) return dy >= 0 ? kDiagMaskSouthEast : kDiagMaskNorthEast;
  return dy >= 0 ? kDiagMaskSouthWest : kDiagMaskNorthWest;
}

}  // namespace

u8 GetHexDirection(i32 x1, i32 y1, i32 x2, i32 y2) {
  gHexDirectionMask = 0;
  if (x1 == x2 && y1 == y2) return 0;
  // Columns count double and rows in half hexes (odd columns lie half a hex lower), so a step to
  // a side neighbour is (±2, ±1) and one straight down is (0, 2).
  const i32 dx = 2 * (x2 - x1);
  const i32 dy = ((x2 & 1) + 2 * y2) - ((x1 & 1) + 2 * y1);
  const i32 ady = dy < 0 ? -dy : dy;
  const i32 adx = dx < 0 ? -dx : dx;
  if (dy == 0 && ((x2 - x1) & 1) == 0) {
    gHexDirectionMask = dx <= 0 ? kRowMaskWest : kRowMaskEast;
    return dx <= 0 ? 6 : 2;
  }
  if (2 * ady == 3 * adx) {
    gHexDirectionMask = QuadrantDiagonalMask(dx, dy);
    return QuadrantDirection(dx, dy);
  }
  if (2 * ady < 3 * adx) return QuadrantDirection(dx, dy);
  return dy > 0 ? 4 : 0;
}

namespace {

constexpr u16 kNoPrestigeEquip = 0;  // id 0 adds nothing to a unit's value
constexpr u8 kFirstAirClass = 15;
constexpr u8 kLastAirClass = 17;
constexpr u8 kDamageShotsNumerator = 3;  // a damaged unit keeps 3/4 of its shots against planes
constexpr u8 kDamageShotsDenominator = 4;

u16 EquipPrestige(u16 id) {
  if (id == kNoPrestigeEquip) return 0;
  const EquipRec* equip = GetEquip(id);
  return equip != nullptr ? equip->prestigeMultiple : 0;
}

// Damage kind 7 cuts the shots of a side: to 3/4 against planes, else to half.
void CutDamagedShots(CombatSideRec& side, const CombatSideRec& enemy) {
  if (side.unit.damage != kDamageHalfShots) return;
  if (enemy.category == kCategoryAir) {
    side.shots = static_cast<u8>(side.shots * kDamageShotsNumerator / kDamageShotsDenominator);
  } else {
    side.shots = static_cast<u8>(side.shots >> 1);
  }
}

}  // namespace

u8 GetAttackValue(const EquipRec* equip, u32 kind) {
  if (equip == nullptr) return 0;
  switch (kind) {
    case 0: return equip->attackSoft;
    case 1: return equip->attackHard;
    case 2: return equip->attackAir;
    case 3: return equip->attackSea;
    case kAttackSub: return equip->attackSub;
    default: return 0;
  }
}

u8 GetDefenceValue(const EquipRec* equip, u32 kind) {
  if (equip == nullptr) return 0;
  switch (kind) {
    case kDefendGround: return equip->defendGround;
    case kDefendAir: return equip->defendAir;
    case kDefendAssault: return equip->defendAssault;
    case kDefendTorpedo: return equip->defendTorpedo;
    case kDefendDepthCharge: return equip->defendDepthCharge;
    default: return 0;
  }
}

u8 GetUnitClass(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  return equip != nullptr ? equip->unitClass : 0xFF;
}

u8 GetCombatCategory(const EquipRec* equip) {
  if (equip == nullptr) return kCategoryNoEquip;
  if (equip->unitClass >= kClassFirstShip && equip->unitClass <= kClassLastShip) return kCategoryNaval;
  if (equip->unitClass >= kFirstAirClass && equip->unitClass <= kLastAirClass) return kCategoryAir;
  return kCategoryGround;
}

u16 SumEquipPrestige(const UnitRec* unit) {
  if (unit == nullptr) return 0;
  return static_cast<u16>(EquipPrestige(unit->equip) + EquipPrestige(unit->mountEquip) +
                          EquipPrestige(unit->embarkEquip));
}

bool SetUpCombatSide(u32 side, const UnitRec* unit) {
  if (unit == nullptr || side >= kCombatSideCount || unit->offMap != 0) return false;
  CombatSideRec& s = gCombatSides[side];
  s.equip = GetCurEquip(unit);
  s.unit = *unit;
  s.attack = s.defence = s.initiative = 0;
  s.value = static_cast<u16>(SumEquipPrestige(unit) * (unit->experienceLevel + 1) / 2);
  s.suppressed = s.kills = s.permanentKills = s.criticalHit = 0;
  s.shots = s.startStrength = unit->strength;
  s.category = GetCombatCategory(s.equip);
  s.shots = unit->suppression < s.shots ? static_cast<u8>(s.shots - unit->suppression) : 0;
  if (gSupplyRuleOn != 0 && unit->fuel == 0 && s.equip != nullptr && s.equip->maxFuel != 0) {
    s.shots = static_cast<u8>(s.shots >> 1);
  }
  if (side == kSideDefender) {
    CutDamagedShots(gCombatSides[kSideAttacker], s);
    CutDamagedShots(s, gCombatSides[kSideAttacker]);
  }
  return true;
}

bool CannotFireYN(u32 side) {
  if (side >= kCombatSideCount) return true;
  return gCombatSides[side].shots == 0 && !SideHasSpecialYN(gCombatSides[kSideAttacker], kSpecialSuicide);
}

bool IsSideWipedOutYN(u32 side) { return side >= kCombatSideCount || gCombatSides[side].startStrength == 0; }
