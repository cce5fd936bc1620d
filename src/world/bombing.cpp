// Level bombing: the hex below the bomber, and the supplies of the unit it attacks.
#include <algorithm>

#include "ai/ai_state.h"
#include "engine/dice.h"
#include "engine/equip.h"
#include "world/combat.h"
#include "world/counters.h"
#include "world/events.h"
#include "world/map.h"
#include "world/supportfire.h"
#include "world/turn_state.h"
#include "world/units.h"
#include "world/unitsounds.h"

namespace {

constexpr i32 kValueLimit = 32767;  // the result value and the computer's loss points are i16
constexpr u8 kSuppressionLimit = 255;
constexpr i32 kChancePerLevel = 10;
constexpr i32 kChancePerLevelInWeather = 5;

// Relies on the order of the weather values: those below kWeatherRain allow bombing, and with the
// weather rule off every one does.
bool BombingWeatherYN() { return gWeather < kWeatherRain || gWeatherRuleOn == 0; }

bool HasAmmoOrNoSupplyRuleYN(const UnitRec* unit) { return unit->ammo != 0 || gSupplyRuleOn == 0; }

bool OnMapWithStrengthYN(const UnitRec* unit) {
  return unit->offMap == 0 && unit->strength != 0 && unit->x < gMap.width && unit->y < gMap.height;
}

bool IsLevelBomberSideYN(const CombatSideRec& side) {
  return GetUnitClass(&side.unit) == kClassLevelBomber && OnMapWithStrengthYN(&side.unit) &&
         HasAmmoOrNoSupplyRuleYN(&side.unit);
}

// Caps only the upper end, so callers pass sums that do not fall below the i16 range.
i16 Saturated(i32 value) { return static_cast<i16>(std::min(value, kValueLimit)); }

// A victory hex is not neutralised: its active owner pays the chance in prestige instead.
void ChargeVictoryHexOwner(const HexRec* hex, i32 chance) {
  // An unowned hex has owner -1, which must not reach the player array.
  if (hex->owner < 0 || hex->owner >= static_cast<i32>(kPlayerCount)) return;
  const u8 owner = static_cast<u8>(hex->owner);
  if (gPlayers[owner].state != kPlayerActive) return;
  gDefenderCombatResult.value = Saturated(chance);
  // A computer player gathers the chance as loss points over successive raids instead of paying
  // prestige.
  if (gPlayers[owner].computer == 0)
    ChangePrestige(static_cast<u32>(chance), owner, -1);
  else
    gAiLossPoints[owner] = Saturated(i32{gAiLossPoints[owner]} + chance);
}

}  // namespace

// Ten shots with bomber size 30 give b = 30, so suppression is 3; at experience level 2 the chance
// is 30 + 20 = 50, or 40 when the weather rule is on and the sky is not clear. Both divisions
// round down, and the chance is not capped at 100.
void ComputeBombLoad(u32 side, i32* suppression, i32* chance) {
  const CombatSideRec& s = gCombatSides[side];
  const i32 bombSize = s.equip != nullptr ? s.equip->bomberSize : 0;
  const i32 b = i32{s.shots} * bombSize / 10;
  *suppression = b / 10;
  const i32 perLevel = gWeatherRuleOn != 0 && gWeather != kWeatherClear ? kChancePerLevelInWeather : kChancePerLevel;
  *chance = b + i32{s.unit.experienceLevel} * perLevel;
}

void BombHex(u32 a, u32 d, u8 surprise, u8 preview) {
  CombatSideRec& bomber = gCombatSides[a];
  if (!IsLevelBomberSideYN(bomber) || preview != 0 || !BombingWeatherYN() || surprise != 0) return;
  const u16 x = bomber.unit.x, y = bomber.unit.y;
  if (!IsBombableHexYN(x, y, bomber.unit.owner)) return;
  i32 suppression = 0, chance = 0;
  ComputeBombLoad(a, &suppression, &chance);
  // Only a raid on the bare hex costs ammunition and the attack here; with a unit as target these
  // fields stay untouched.
  if (gCombatSides[d].category == kCategoryHex) {
    if (gSupplyRuleOn != 0 && bomber.unit.ammo != 0) --bomber.unit.ammo;
    bomber.unit.attacked = 1;
    // A bomber that has not moved yet is not marked done.
    if (bomber.unit.moved != 0) bomber.unit.done = 1;
    PlayFireSound(bomber.equip);
  } else {
    chance /= 2;  // the bombs are shared with the unit on the hex
  }
  HexRec* hex = GetHex(x, y);
  if (hex->victoryValue == 0 && hex->terrain != kTerrainOwnership) {
    // The hex is recorded only when it really changes, so a failed roll leaves no event.
    if (RollDice(1, 100) <= chance) {
      hex->owner = -1;
      hex->bombed = 1;
      RecordReplaceHex(x, y);
    }
    return;
  }
  ChargeVictoryHexOwner(hex, chance);
}

// Takes supplies from ground targets only and only under the supply rule, but suppresses a target
// of any category other than a bare hex.
void BombUnitSupplies(u32 a, u32 d, u8 surprise) {
  const CombatSideRec& bomber = gCombatSides[a];
  CombatSideRec& target = gCombatSides[d];
  if (target.category == kCategoryHex || surprise != 0 || !BombingWeatherYN()) return;
  if (!IsLevelBomberSideYN(bomber) || !OnMapWithStrengthYN(&target.unit)) return;
  i32 suppression = 0, chance = 0;
  ComputeBombLoad(a, &suppression, &chance);
  const EquipRec* equip = target.equip;
  if (target.category == kCategoryGround && gSupplyRuleOn != 0 && equip != nullptr) {
    // Signed: the counts are tested after the cut, before they are stored back.
    const i32 maxMove = equip->maxMove;
    // The cut is a share of the full tank, not of what is left: with maxFuel 60 and chance 50 it
    // is 30, so 50 becomes 20, while 30 stops at maxMove. A unit already at or below maxMove is
    // skipped, since the floor would otherwise give it fuel.
    if (target.unit.fuel > maxMove) {
      const i32 fuel = target.unit.fuel - i32{equip->maxFuel} * chance / 100;
      target.unit.fuel = static_cast<u8>(std::max(fuel, maxMove));
    }
    // Ammunition follows the same pattern with a floor of 1, so bombing alone never empties a
    // unit.
    if (target.unit.ammo > 1) {
      const i32 ammo = target.unit.ammo - i32{equip->maxAmmo} * chance / 100;
      target.unit.ammo = static_cast<u8>(ammo > 1 ? ammo : 1);
    }
  }
  PlayFireSound(bomber.equip);
  // Summed in 32 bits and capped, because a wrapped byte would turn heavy suppression into light.
  target.suppressed = static_cast<u8>(std::min(i32{target.suppressed} + suppression, i32{kSuppressionLimit}));
}
