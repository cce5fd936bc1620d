// The special engagements that end a combat early: a ship in port attacked from land, and a
// submarine that dives or slips away.
#include "engine/dice.h"
#include "engine/equip.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/supportfire.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr u8 kLastLandAttackerClass = 3;  // classes 0..3 storm a port
constexpr u8 kClassEscortShip = 9;        // hunts a diving submarine next to it
constexpr u8 kSpecialQuietSub = 18;       // its dives and escapes have their own messages
// Damage kinds that keep a surfaced submarine from diving.
constexpr u8 kNoDiveDamage[] = {12, 15, 16};
constexpr u8 kNoEscapeDamage = 17;
constexpr i32 kDiveBonus = 10;            // on the d20 against the submarine's level
constexpr i32 kDiveBonusAgainstPlane = 6;
constexpr i32 kEscapeBonus = 6;
constexpr u8 kNoPath = 255;

bool InPortYN(u16 x, u16 y) {
  const u8 terrain = GetHexTerrain(x, y);
  return terrain == kTerrainPort || terrain == kTerrainPort2;
}

bool DiveForbiddenYN(u8 damage) {
  for (u8 kind : kNoDiveDamage) {
    if (kind == damage) return true;
  }
  return false;
}

bool CanDiveHereYN(const UnitRec* sub) {
  const u8 terrain = GetHexTerrain(sub->x, sub->y);
  // Both table indexes are checked first; a value outside the table counts as a place where diving
  // is impossible.
  if (terrain >= kTerrainCount || gGroundCondition >= kGroundConditions) return false;
  return gMoveCostTable[kMoveClassSubmerged][terrain][gGroundCondition] != kNoPath;
}

u32 SubMessage(const UnitRec* sub, u32 message) {
  // The quiet submarine's text directly follows the ordinary one, so the message numbers must stay
  // in such pairs.
  return UnitHasSpecialYN(sub, kSpecialQuietSub) ? message + 1 : message;
}

}  // namespace

// Returns kShipNotInPort with nothing changed unless an attacker of class 0..3 with shots left
// meets a naval unit in a port hex. Otherwise the ship moves to a retreat hex if one is found, and
// is destroyed if not.
i32 ResolveShipInPort(u32 a, u32 d) {
  CombatSideRec& attacker = gCombatSides[a];
  CombatSideRec& defender = gCombatSides[d];
  if (attacker.shots == 0 || defender.category != kCategoryNaval) return kShipNotInPort;
  if (GetUnitClass(&attacker.unit) > kLastLandAttackerClass || !InPortYN(defender.unit.x, defender.unit.y))
    return kShipNotInPort;
  u16 x = 0, y = 0;
  if (FindRetreatHex(&defender.unit, &attacker.unit, &x, &y)) {
    // The combat side holds its own copy of the unit, so the move acts on the live one and the new
    // position is then copied back.
    UnitRec* ship = GetUnit(defender.unit.slot, defender.unit.owner);
    MoveUnit(CombatMapElement(), ship, x, y, kMoveDirectStep, CombatAnimate());
    defender.unit.x = ship->x;
    defender.unit.y = ship->y;
    defender.unit.entrench = 0;
    defender.unit.entrenchProgress = 0;
    ShowCombatMessage(kMsgShipEscaped);
    return kShipEscaped;
  }
  CountUnitLoss(&attacker.unit, &defender.unit);
  DestroyUnit(&defender.unit);
  ShowCombatMessage(kMsgShipSunkInPort);
  return kShipSunk;
}

// True means the submarine got away. Surprise rules out both ways of evading; otherwise a surfaced
// submarine tries to dive and a submerged one tries to slip off, with one d20 roll at most.
bool SubmarineEvadesYN(u32 a, u32 d, u8 surprise) {
  const CombatSideRec& attacker = gCombatSides[a];
  UnitRec& sub = gCombatSides[d].unit;
  if (GetUnitClass(&sub) != kClassSubmarine || surprise != 0) return false;
  const i32 level = sub.experienceLevel;
  if (sub.submerged == 0) {
    if (!CanDiveHereYN(&sub) || DiveForbiddenYN(sub.damage)) return false;
    const i32 bonus = attacker.category == kCategoryAir ? kDiveBonusAgainstPlane : kDiveBonus;
    // A level 3 submarine dives on 13 or less, but on 9 or less against a plane. From level 10 it
    // cannot fail against anything but a plane.
    if (RollDice(1, 20) > level + bonus) return false;
    ShowCombatMessage(SubMessage(&sub, kMsgSubDived));
    // Set before the distance test, so a submarine that is followed down stays submerged although
    // the function returns false.
    sub.submerged = 1;
    // A hunting ship next to it follows the submarine down.
    const i32 distance = GetHexDistance(static_cast<i16>(attacker.unit.x), static_cast<i16>(attacker.unit.y),
                                        static_cast<i16>(sub.x), static_cast<i16>(sub.y));
    return !(GetUnitClass(&attacker.unit) == kClassEscortShip && distance < 2);
  }
  // The roll comes first in the condition, so a random number is drawn even when the damage
  // forbids escape; swapping the tests would shift the later random sequence. Level 4 against an
  // attacker of level 3 needs 7 or less, and an attacker six levels higher leaves no chance.
  if (RollDice(1, 20) <= level + kEscapeBonus - attacker.unit.experienceLevel && sub.damage != kNoEscapeDamage) {
    ShowCombatMessage(SubMessage(&sub, kMsgSubEvaded));
    return true;
  }
  return false;
}
