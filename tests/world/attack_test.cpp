/*
 * These tests place an attacker and a target on a small map, change one condition and compare the
 * verdict of CanAttackYN with the expected one. Much of what decides a case sits in globals such
 * as gEquipment, gWeather, gSunOutYN and the map hexes, so a case is made by writing to them
 * between placing the units and asking. A table of cases covers the rules for a pair of units. The
 * tests after it take absent or invalid units, the range arithmetic, bombing of the hex a unit
 * flies over, and the hostility flags that a fight sets between two owners.
 */
#include <gtest/gtest.h>

#include <functional>

#include "combat_fixture.h"
#include "world/attack.h"
#include "world/supportfire.h"

namespace {

class AttackRules : public CombatTest {};

// Each case places an attacker u (player 0, slot 0) and a target t (player 1, slot 0), changes
// what the rule needs and names the rule that decides.
struct AttackCase {
  // Begins with the number of the rule that decides; it goes only into the failure trace and has
  // no influence on the call.
  const char* rule;
  u16 uEquip;
  u16 ux, uy;
  u16 tEquip;
  u16 tx, ty;
  // 1 when u opens the fight, 0 when it only fires back. The same pair can get opposite answers:
  // at night a fighter may not start on a fighter but may return its fire.
  u8 initiating;
  // 1 for an ambush, which lifts some refusals: artillery that has moved may fire, and infantry
  // may fire back at artillery.
  u8 surprise;
  // Gets both units by reference after they are placed, so it can change the units themselves as
  // well as the equipment table, the weather or a hex.
  std::function<void(UnitRec& u, UnitRec& t)> tweak;
  bool expected;
};

// A row proves its rule only if no other rule would give a different answer first, so the rows set
// up everything else to allow the attack and differ from a neighbouring row in one point.
TEST_F(AttackRules, TheFirstRuleThatDecidesWins) {
  auto none = [](UnitRec&, UnitRec&) {};
  // Needs no capture because the daylight flag is a global; the rows that change a hex capture
  // this to reach the fixture's Hex.
  auto night = [](UnitRec&, UnitRec&) { gSunOutYN = 0; };
  // Many rows come in pairs on either side of a limit. The battleship at (9, 3) and the destroyer
  // at (9, 6) are 3 hexes apart: the night cut to range 2 refuses the attack, and the same pair
  // with special 8 keeps range 3 and may fight. Likewise artillery reaches from (3, 3) to (5, 3),
  // 2 hexes, but not to (6, 3).
  const AttackCase cases[] = {
      {"13 plain infantry fight", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, none, true},
      {"2 out of ammunition", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, [](UnitRec& u, UnitRec&) { u.ammo = 0; }, false},
      {"2 no ammunition needed without supply", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0,
       [](UnitRec& u, UnitRec&) { u.ammo = 0; gSupplyRuleOn = 0; }, true},
      {"3 done", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, [](UnitRec& u, UnitRec&) { u.done = 1; }, false},
      {"3 attacked", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, [](UnitRec& u, UnitRec&) { u.attacked = 1; }, false},
      {"3 artillery that moved", kEqArtillery, 3, 3, kEqInfantry, 5, 3, 1, 0, [](UnitRec& u, UnitRec&) { u.moved = 1; }, false},
      {"3 skipped in an ambush", kEqArtillery, 3, 3, kEqInfantry, 5, 3, 1, 1, [](UnitRec& u, UnitRec&) { u.moved = 1; }, true},
      {"3 infantry may move and attack", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, [](UnitRec& u, UnitRec&) { u.moved = 1; }, true},
      {"4.1 planes stay down in rain", kEqFighter, 3, 3, kEqLevelBomber, 4, 3, 1, 0, [](UnitRec&, UnitRec&) { gWeather = kWeatherRain; }, false},
      {"4.1 no weather rule", kEqFighter, 3, 3, kEqLevelBomber, 4, 3, 1, 0,
       [](UnitRec&, UnitRec&) { gWeather = kWeatherRain; gWeatherRuleOn = 0; }, true},
      {"4.2 overcast night", kEqFighter, 3, 3, kEqLevelBomber, 4, 3, 0, 0,
       [](UnitRec&, UnitRec&) { gWeather = kWeatherOvercast; gSunOutYN = 0; }, false},
      {"4.4 nobody starts on a fighter at night", kEqFighter, 3, 3, kEqFighter, 4, 3, 1, 0, night, false},
      {"4.4 return fire at night is allowed", kEqFighter, 3, 3, kEqFighter, 4, 3, 0, 0, night, true},
      {"4.4 only night fighters start on planes", kEqFighter, 3, 3, kEqLevelBomber, 4, 3, 1, 0, night, false},
      {"4.4 a night fighter may", kEqFighter, 3, 3, kEqLevelBomber, 4, 3, 1, 0,
       [](UnitRec&, UnitRec&) { gSunOutYN = 0; gEquipment[kEqFighter].specials[1] = kSpecialNight; }, true},
      {"4.4 a tactical bomber stays home at night", kEqTacBomber, 3, 3, kEqInfantry, 3, 3, 1, 0, night, false},
      {"4.4 a level bomber flies at night", kEqLevelBomber, 3, 3, kEqInfantry, 3, 3, 1, 0, night, true},
      {"5 a submerged submarine does not fire back", kEqSubmarine, 10, 3, kEqDestroyer, 10, 4, 0, 0,
       [](UnitRec& u, UnitRec&) { u.submerged = 1; }, false},
      {"6 damage kind 14", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, [](UnitRec& u, UnitRec&) { u.damage = kDamageNoAttack; }, false},
      {"7 same owner", kEqInfantry, 3, 3, kEqInfantry, 4, 3, 1, 0, [](UnitRec&, UnitRec& t) { t.owner = 0; }, false},
      {"9 artillery reaches 2", kEqArtillery, 3, 3, kEqInfantry, 5, 3, 1, 0, none, true},
      {"9 but not 3", kEqArtillery, 3, 3, kEqInfantry, 6, 3, 1, 0, none, false},
      {"9 at night range 2 stays", kEqArtillery, 3, 3, kEqInfantry, 5, 3, 1, 0, night, true},
      {"9 a night cut to 2", kEqBattleship, 9, 3, kEqDestroyer, 9, 6, 1, 0, night, false},
      {"9 special 8 keeps 3 at night", kEqBattleship, 9, 3, kEqDestroyer, 9, 6, 1, 0,
       [](UnitRec&, UnitRec&) { gSunOutYN = 0; gEquipment[kEqBattleship].specials[1] = kSpecialNightRange; }, true},
      {"9 a plane reaches only its own hex", kEqTacBomber, 3, 3, kEqInfantry, 4, 3, 1, 0, none, false},
      {"9 on its own hex", kEqTacBomber, 3, 3, kEqInfantry, 3, 3, 1, 0, none, true},
      {"9 special 6 reaches a ship next to it", kEqTacBomber, 9, 3, kEqDestroyer, 10, 3, 1, 0,
       [](UnitRec&, UnitRec&) { gEquipment[kEqTacBomber].specials[1] = kSpecialNavalStrike; }, true},
      {"8 but not where class 7 cannot go", kEqTacBomber, 9, 3, kEqDestroyer, 10, 3, 1, 0,
       [this](UnitRec&, UnitRec&) { gEquipment[kEqTacBomber].specials[1] = kSpecialNavalStrike; Hex(10, 3).terrain = 28; }, false},
      {"9 interception range is 2", kEqFighter, 3, 3, kEqLevelBomber, 5, 3, 1, 0,
       [](UnitRec&, UnitRec&) { gInterceptionYN = 1; }, true},
      {"9 a submerged submarine is reached from next door only", kEqDestroyer, 9, 3, kEqSubmarine, 9, 5, 1, 0,
       [](UnitRec&, UnitRec& t) { t.submerged = 1; gEquipment[kEqDestroyer].range = 3; }, false},
      {"10 no naval attack on a ship at sea", kEqInfantry, 8, 3, kEqDestroyer, 9, 3, 1, 0, none, false},
      {"10 a land unit strikes a ship in port", kEqInfantry, 3, 3, kEqDestroyer, 4, 3, 1, 0,
       [this](UnitRec&, UnitRec&) { Hex(4, 3).terrain = kTerrainPort; }, true},
      {"10 but does not fire back at it", kEqInfantry, 3, 3, kEqDestroyer, 4, 3, 0, 0,
       [this](UnitRec&, UnitRec&) { Hex(4, 3).terrain = kTerrainPort; }, false},
      {"10 no attack value against soft targets", kEqSubmarine, 9, 3, kEqInfantry, 8, 3, 1, 0, none, false},
      {"11 air defence fires only on planes", kEqFlak, 3, 3, kEqInfantry, 4, 3, 1, 0, none, false},
      {"11 air defence on a bomber", kEqFlak, 3, 3, kEqLevelBomber, 4, 3, 1, 0, none, true},
      {"12 no return fire on artillery", kEqInfantry, 4, 3, kEqArtillery, 3, 3, 0, 0, none, false},
      {"12 except in an ambush", kEqInfantry, 4, 3, kEqArtillery, 3, 3, 0, 1, none, true},
      {"12 no land return fire on ships", kEqArtillery, 8, 3, kEqDestroyer, 9, 3, 0, 0, none, false},
      {"12 only class 9 hunts a submerged submarine", kEqTorpedoBoat, 9, 3, kEqSubmarine, 9, 4, 1, 0,
       [](UnitRec&, UnitRec& t) { t.submerged = 1; gEquipment[kEqTorpedoBoat].attackSub = 6; }, false},
      {"12 class 9 does", kEqDestroyer, 9, 3, kEqSubmarine, 9, 4, 1, 0, [](UnitRec&, UnitRec& t) { t.submerged = 1; }, true},
      {"12 tanks do not start on fighters", kEqTank, 3, 3, kEqFighter, 4, 3, 1, 0, none, false},
      {"12 a tactical bomber does", kEqTacBomber, 3, 3, kEqFighter, 3, 3, 1, 0, none, true},
      {"12 unless it has special 5", kEqTacBomber, 3, 3, kEqFighter, 3, 3, 1, 0,
       [](UnitRec&, UnitRec&) { gEquipment[kEqTacBomber].specials[1] = kSpecialNoAirToAir; }, false},
      {"12 class 5 on its own hex", kEqInfantry, 3, 3, kEqFighter, 3, 3, 1, 0,
       [](UnitRec&, UnitRec&) { gEquipment[kEqInfantry].unitClass = kClassAntiAir; }, true},
      {"12 fighters meet bombers", kEqFighter, 3, 3, kEqLevelBomber, 4, 3, 1, 0, none, true},
      {"12 infantry does not fire on bombers", kEqInfantry, 3, 3, kEqLevelBomber, 3, 3, 0, 0, none, false},
  };
  for (const AttackCase& c : cases) {
    // EXPECT_EQ lets the loop run on after a mismatch, so the trace is what tells which row
    // failed.
    SCOPED_TRACE(c.rule);
    // Tweaks write to globals, for instance rain or a special in gEquipment. Without a reset
    // before each row, a later row would be judged under the conditions of an earlier one.
    ResetWorld();
    // Put takes the slot first and the player second, so both units have slot 0 and differ in
    // their owner.
    UnitRec& u = Put(0, 0, c.uEquip, c.ux, c.uy);
    UnitRec& t = Put(0, 1, c.tEquip, c.tx, c.ty);
    // Has to come after both Put calls, since it changes the records they return, and before the
    // question is asked.
    c.tweak(u, t);
    EXPECT_EQ(CanAttackYN(&u, &t, c.initiating, c.surprise), c.expected);
  }
}

// The equipment index is tested from both sides, because the unit with the bad index can be the
// target or the one that fires.
TEST_F(AttackRules, MissingUnitsOrEquipmentCannotFight) {
  UnitRec& u = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& t = Put(0, 1, kEqInfantry, 4, 3);
  EXPECT_FALSE(CanAttackYN(nullptr, &t, 1, 0));
  EXPECT_FALSE(CanAttackYN(&u, nullptr, 1, 0));
  t.equip = 1400;  // past the table
  EXPECT_FALSE(CanAttackYN(&u, &t, 1, 0));
  // Here t, with the index past the table, is the firing unit, and it is asked about return fire.
  EXPECT_FALSE(CanAttackYN(&t, &u, 0, 0));
}

// The attack value is looked up by the target's type. A type that matches no attack kind gives 0,
// and a value of 0 refuses the attack although the two units stand side by side.
TEST_F(AttackRules, ABadTargetTypeReadsAsNoAttackValue) {
  UnitRec& u = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& t = Put(0, 1, kEqBadTarget, 4, 3);
  EXPECT_EQ(GetAttackValue(&gEquipment[kEqInfantry], 7), 0);
  EXPECT_FALSE(CanAttackYN(&u, &t, 1, 0)) << "target type 7 is no attack kind";
}

TEST_F(AttackRules, ALargeIslandModifierDoesNotWrapTheRange) {
  // 21,846 x 3 is 65,538: in 16 bits the range would wrap to 2.
  gMap.islandRangeModifier = 21846;
  // The ships are 5 hexes apart in column 9. A range wrapped to 2 would refuse the attack, while
  // the full 65,538 allows it.
  UnitRec& u = Put(0, 0, kEqBattleship, 9, 0);
  UnitRec& t = Put(0, 1, kEqDestroyer, 9, 5);
  EXPECT_TRUE(CanAttackYN(&u, &t, 1, 0));
  // With modifier 1 the range is 3 x 1 = 3, short of the 5 hexes, which shows that the large
  // modifier alone made the first answer true.
  gMap.islandRangeModifier = 1;
  EXPECT_FALSE(CanAttackYN(&u, &t, 1, 0));
}

// Each step changes one property of the hex and puts it back before the next, so that one
// condition at a time decides: enemy owner, not yet bombed, bombable terrain.
TEST_F(AttackRules, ALevelBomberMayBombAnEnemyTownBelowIt) {
  UnitRec& bomber = Put(0, 0, kEqLevelBomber, 3, 3);
  Hex(3, 3).terrain = kTerrainCity;
  Hex(3, 3).owner = 1;
  // The last argument is the player who would bomb. The hex belongs to player 1, so player 0 may
  // bomb it.
  EXPECT_TRUE(IsBombableHexYN(3, 3, 0));
  EXPECT_TRUE(CanBombOwnHexYN(&bomber));
  Hex(3, 3).owner = 0;
  EXPECT_FALSE(IsBombableHexYN(3, 3, 0));
  EXPECT_FALSE(CanBombOwnHexYN(&bomber)) << "its own town: same owner";
  // The enemy owner is restored first; otherwise the owner would still refuse and the bombed flag
  // would prove nothing.
  Hex(3, 3).owner = 1;
  Hex(3, 3).bombed = 1;
  EXPECT_FALSE(CanBombOwnHexYN(&bomber)) << "already bombed";
  Hex(3, 3).bombed = 0;
  Hex(3, 3).terrain = kTerrainClear;
  EXPECT_FALSE(CanBombOwnHexYN(&bomber)) << "open ground is not bombable";
  // The hex is enemy-owned and not bombed at this point, so the terrain code alone decides in the
  // loop.
  for (u8 terrain : {0, 1, 26, 33, 34, 36}) {
    Hex(3, 3).terrain = terrain;
    EXPECT_TRUE(IsBombableHexYN(3, 3, 0)) << int(terrain);
  }
  EXPECT_EQ(GetHexOwner(3, 3), 1);
  UnitRec& fighter = Put(1, 0, kEqFighter, 4, 4);
  EXPECT_FALSE(CanBombOwnHexYN(&fighter)) << "only level bombers";
}

// Hostility is kept as one flag per direction, and a real fight has to set both. The third
// argument of MarkPlayersAtWar is 1 for a preview, which must leave the flags alone.
TEST_F(AttackRules, FightingPutsBothOwnersAtWar) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& d = Put(0, 2, kEqInfantry, 4, 3);
  MarkPlayersAtWar(&a, &d, 1);
  EXPECT_EQ(gPlayers[0].hostile[2], 0) << "a preview changes nothing";
  MarkPlayersAtWar(&a, &d, 0);
  EXPECT_EQ(gPlayers[0].hostile[2], 1);
  EXPECT_EQ(gPlayers[2].hostile[0], 1);
  // Own-hex bombing: the hex's owner is the other party.
  UnitRec& bomber = Put(1, 0, kEqLevelBomber, 5, 5);
  Hex(5, 5).owner = 1;
  // Passing the same unit as both parties stands for bombing the hex below it, so the opponent is
  // taken from the hex owner, here player 1.
  MarkPlayersAtWar(&bomber, &bomber, 0);
  EXPECT_EQ(gPlayers[0].hostile[1], 1);
  EXPECT_EQ(gPlayers[1].hostile[0], 1);
  // A neutral hex or an owner above 2 starts no war.
  std::memset(gPlayers[0].hostile, 0, sizeof gPlayers[0].hostile);
  // The flags of player 0 were cleared just before, because the earlier wars with players 1 and 2
  // would hide whether this call sets anything.
  Hex(5, 5).owner = kNeutralOwner;
  MarkPlayersAtWar(&bomber, &bomber, 0);
  // Player 4 is above the limit of 2, so this fight must leave the flags of both sides at 0.
  UnitRec& far = Put(0, 4, kEqInfantry, 6, 6);
  MarkPlayersAtWar(&a, &far, 0);
  for (u8 h : gPlayers[0].hostile) EXPECT_EQ(h, 0);
  EXPECT_EQ(gPlayers[4].hostile[0], 0);
}

}  // namespace
