#include "world/attack.h"

#include "engine/equip.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/supportfire.h"
#include "world/turn_state.h"

namespace {

constexpr u8 kShortNightRange = 3;
constexpr u8 kNightRange = 2;
constexpr u8 kInterceptionRange = 2;
constexpr u8 kMoveClassShallow = 7;  // where a plane with special 6 may strike ships

bool IsNight() { return gSunOutYN == 0; }

bool IsNavalClassYN(u8 c) { return c >= kClassFirstShip && c <= kClassLastShip; }
bool IsPlaneClassYN(u8 c) { return c >= kClassFirstPlane && c <= kClassLastPlane; }
bool IsShipClassYN(u8 c) { return IsNavalClassYN(c) || c == kClassSeaTransport; }

// What the rules read of the firing unit u and its target t, looked up once (the computer
// opponent asks this for every pair it rates).
struct Fight {
  const UnitRec* u;
  const UnitRec* t;
  const EquipRec* e;
  const EquipRec* et;
  u8 uc, tc;
  bool uPlane, tPlane, uShip, tShip;
  u8 initiating, surprise;
  bool Special(u8 n) const { return HasSpecialYN(e, n); }
  bool TargetSubmergedYN() const { return tc == kClassSubmarine && t->submerged != 0; }
};

bool IsBadWeatherForPlanesYN() {
  return gWeatherRuleOn != 0 && (gWeather == kWeatherRain || gWeather == kWeatherSnow);
}

// Rule 4: planes and weather, own-hex bombing, and who may start a fight at night.
// Answers 1 allowed, 0 refused, -1 undecided.
i32 PlaneRules(const Fight& f) {
  if (!f.uPlane && !f.tPlane) return -1;
  if (IsBadWeatherForPlanesYN()) return 0;
  if (gWeatherRuleOn != 0 && gWeather == kWeatherOvercast && IsNight() && !f.Special(kSpecialNight)) return 0;
  if (f.uc == kClassLevelBomber && f.u->owner == f.t->owner && f.u->slot == f.t->slot &&
      IsBombableHexYN(f.u->x, f.u->y, f.u->owner)) {
    return 1;
  }
  if (f.initiating != 0 && IsNight()) {
    if (f.tc == kClassFighter) return 0;
    if (f.tPlane && !(f.uc == kClassFighter && f.Special(kSpecialNight))) return 0;
    if (!f.tPlane && f.uPlane && f.uc != kClassLevelBomber) return 0;
  }
  return -1;
}

bool InRangeYN(const Fight& f, i32 dist) {
  // 32 bits: a large island modifier times the range overflows 8 and 16 bits.
  u32 r = f.e->range;
  if (IsNight() && !f.Special(kSpecialNight)) {
    if (r > kShortNightRange) r = kShortNightRange;
    if (r > kNightRange && !f.Special(kSpecialNightRange)) r = kNightRange;
  }
  if (r != 0 && f.uShip && gMap.islandRangeModifier != 0) r = gMap.islandRangeModifier * r;
  if (r == 0) r = 1;
  if (f.uPlane && !f.tPlane && !(f.Special(kSpecialNavalStrike) && f.tShip)) r = 0;
  if (f.TargetSubmergedYN()) r = 1;
  if (gInterceptionYN != 0) r = kInterceptionRange;
  return static_cast<i64>(r) >= dist;
}

// Rule 10: without an attack value of the target's kind only a land unit's strike on a ship in
// a port is left.
bool HasAttackValueYN(const Fight& f) {
  const u32 kind = f.TargetSubmergedYN() ? kAttackSub : f.et->targetType;
  if (GetAttackValue(f.e, kind) != 0 || (f.initiating != 0 && f.surprise != 0)) return true;
  if (!IsNavalClassYN(f.tc)) return false;
  if (GetHexTerrain(f.t->x, f.t->y) != kTerrainPort || f.initiating == 0) return false;
  return f.uc <= kClassLastAssault;
}

// Rule 12, by the target's class.
bool TargetClassAllowsYN(const Fight& f, i32 dist) {
  const u8 uc = f.uc;
  const u8 initiating = f.initiating;
  const u8 surprise = f.surprise;
  switch (f.tc) {
    case kClassArtillery:
    case kClassAirDefence:
      return initiating != 0 || surprise != 0;
    case kClassFortification:
      return initiating != 0 || f.et->range == 0;
    case 9: case 10: case 11: case 12: case 13: case kClassSeaTransport:
      return initiating != 0 || IsNavalClassYN(uc);
    case kClassSubmarine:
      return !(f.t->submerged != 0 && initiating != 0 && surprise == 0 && uc != kClassEscort);
    case kClassFighter:
    case kClassTacBomber:
      if (initiating == 0 || uc == kClassAirDefence || uc == kClassFighter) return true;
      if (uc == kClassTacBomber && !f.Special(kSpecialNoAirToAir)) return true;
      return uc == kClassAntiAir && dist == 0;
    case kClassLevelBomber:
    case kClassAirTransport:
      if (uc == kClassAirDefence || uc == kClassFighter) return true;
      if (uc != kClassTacBomber) return false;
      return !(f.Special(kSpecialNoAirToAir) && initiating != 0);
    default:
      return true;
  }
}

// Rule 8: a plane that strikes ships does so only where movement class 7 may go, at both ends.
bool NavalStrikeBlockedYN(const Fight& f) {
  if (!f.tShip || !f.Special(kSpecialNavalStrike)) return false;
  return !IsEnterableCostYN(GetMoveCost(kMoveClassShallow, GetHexTerrain(f.u->x, f.u->y), gGroundCondition)) ||
         !IsEnterableCostYN(GetMoveCost(kMoveClassShallow, GetHexTerrain(f.t->x, f.t->y), gGroundCondition));
}

}  // namespace

bool CanAttackYN(const UnitRec* u, const UnitRec* t, u8 initiating, u8 surprise) {
  if (u == nullptr || t == nullptr) return false;
  const EquipRec* e = GetCurEquip(u);
  const EquipRec* et = GetCurEquip(t);
  // A unit whose equipment id is bad has nothing to fire with and nothing to be fired on by.
  if (e == nullptr || et == nullptr) return false;
  const Fight f{u, t, e, et, e->unitClass, et->unitClass,
                IsPlaneClassYN(e->unitClass), IsPlaneClassYN(et->unitClass),
                IsShipClassYN(e->unitClass), IsShipClassYN(et->unitClass), initiating, surprise};
  if (gSupplyRuleOn != 0 && u->ammo == 0) return false;
  if (initiating != 0 && surprise == 0) {
    if (u->done != 0 || u->attacked != 0) return false;
    if ((f.uc == kClassArtillery || f.uc == kClassAirDefence) && u->moved != 0) return false;
  }
  const i32 planes = PlaneRules(f);
  if (planes >= 0) return planes == 1;
  if (initiating == 0 && f.uc == kClassSubmarine && surprise == 0 && u->submerged != 0) return false;
  if (u->damage == kDamageNoAttack) return false;
  if (u->owner == t->owner) return false;
  if (NavalStrikeBlockedYN(f)) return false;
  const i32 dist = GetHexDistance(static_cast<i16>(u->x), static_cast<i16>(u->y), static_cast<i16>(t->x),
                                  static_cast<i16>(t->y));
  if (!InRangeYN(f, dist)) return false;
  if (!HasAttackValueYN(f)) return false;
  if (initiating != 0 && f.uc == kClassAirDefence &&
      !(f.tc == kClassFighter || f.tc == kClassTacBomber || f.tc == kClassLevelBomber)) {
    return false;
  }
  return TargetClassAllowsYN(f, dist);
}

bool CanBombOwnHexYN(const UnitRec* unit) {
  return unit != nullptr && GetUnitClass(unit) == kClassLevelBomber && CanAttackYN(unit, unit, 1, 0);
}

void MarkPlayersAtWar(const UnitRec* attacker, const UnitRec* defender, u8 preview) {
  if (preview != 0 || attacker == nullptr || defender == nullptr) return;
  const u32 a = attacker->owner;
  const i32 q = defender == attacker ? GetHexOwner(attacker->x, attacker->y) : defender->owner;
  if (q < 0 || q > 2 || a >= kPlayerCount) return;
  gPlayers[a].hostile[q] = 1;
  gPlayers[q].hostile[a] = 1;
}
