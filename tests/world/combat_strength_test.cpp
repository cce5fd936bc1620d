/*
 * Checks the figures worked out before a fight: shots, attack and defence, the rugged defence
 * chance and initiative. SetUpCombatSide copies a unit into the shared gCombatSides, and the later
 * steps read and change that copy, so both sides must be set up first. A change to the unit needs
 * another set-up, while a change to gEquipment is seen at once because a side points at its
 * equipment record. Where a test needs exact inputs, it writes them into the side after the
 * set-up.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace {

class StrengthTest : public CombatTest {
 protected:
  // Sets up both sides on each call, so changes made to a and b since the last call take effect.
  bool Compute(UnitRec& a, UnitRec& b, u8 surprise) {
    EXPECT_TRUE(SetUpCombatSide(0, &a));
    EXPECT_TRUE(SetUpCombatSide(1, &b));
    return ComputeCombatStrengths(0, 1, surprise);
  }
  static void ExpectValues(u16 attA, u16 defA, u16 attB, u16 defB) {
    EXPECT_EQ(gCombatSides[0].attack, attA);
    EXPECT_EQ(gCombatSides[0].defence, defA);
    EXPECT_EQ(gCombatSides[1].attack, attB);
    EXPECT_EQ(gCombatSides[1].defence, defB);
  }
};

TEST_F(StrengthTest, SettingUpASideCopiesTheUnitAndCutsItsShots) {
  UnitRec& a = Put(0, 0, kEqTank, 3, 3);
  a.suppression = 3;
  a.experienceLevel = 2;
  a.mountEquip = kEqTruck;
  ASSERT_TRUE(SetUpCombatSide(0, &a));
  const CombatSideRec& s = gCombatSides[0];
  EXPECT_EQ(s.shots, 7);
  EXPECT_EQ(s.startStrength, 10);
  // The truck's price is added to the tank's before the factor: (24 + 4) x 3 / 2 = 42.
  EXPECT_EQ(s.value, (24 + 4) * 3 / 2);
  EXPECT_EQ(s.category, kCategoryGround);
  EXPECT_EQ(s.equip, &gEquipment[kEqTank]);
  a.fuel = 0;
  SetUpCombatSide(0, &a);
  // Suppression comes off before the halving: 10 - 3 = 7, then 7 / 2 = 3. Halving first would
  // leave 5 - 3 = 2.
  EXPECT_EQ(gCombatSides[0].shots, 3) << "no fuel halves the shots under the supply rule";
  a.suppression = 12;
  SetUpCombatSide(0, &a);
  // Suppression of 12 exceeds the strength of 10, and the shots stop at zero instead of wrapping
  // round.
  EXPECT_EQ(gCombatSides[0].shots, 0);
  EXPECT_FALSE(SetUpCombatSide(3, &a));
  EXPECT_FALSE(SetUpCombatSide(1, nullptr));
  a.offMap = 1;
  EXPECT_FALSE(SetUpCombatSide(1, &a));
  EXPECT_EQ(GetCombatCategory(nullptr), kCategoryNoEquip);
  EXPECT_EQ(GetCombatCategory(&gEquipment[kEqSubmarine]), kCategoryNaval);
  EXPECT_EQ(GetCombatCategory(&gEquipment[kEqLevelBomber]), kCategoryAir);
}

TEST_F(StrengthTest, DamageKindSevenCutsShotsByTheEnemy) {
  UnitRec& ship = Put(0, 0, kEqBattleship, 9, 3);
  ship.damage = kDamageHalfShots;
  UnitRec& bomber = Put(0, 1, kEqLevelBomber, 9, 3);
  UnitRec& destroyer = Put(1, 1, kEqDestroyer, 9, 4);
  SetUpCombatSide(0, &ship);
  SetUpCombatSide(1, &bomber);
  EXPECT_EQ(gCombatSides[0].shots, 15 * 3 / 4) << "against planes";
  // The cut depends on the enemy, so it reaches side 0 only when side 1 is set up. The ship is
  // copied afresh to start from 15 shots again: 11 against the bomber, 7 against the destroyer.
  SetUpCombatSide(0, &ship);
  SetUpCombatSide(1, &destroyer);
  EXPECT_EQ(gCombatSides[0].shots, 15 >> 1);
  destroyer.damage = kDamageHalfShots;
  SetUpCombatSide(0, &bomber);
  SetUpCombatSide(1, &destroyer);
  EXPECT_EQ(gCombatSides[1].shots, 10 * 3 / 4) << "the defender against a plane";
}

TEST_F(StrengthTest, PlainFightWithEntrenchment) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& b = Put(0, 1, kEqInfantry, 4, 3);
  b.entrench = 4;
  a.experienceLevel = 1;
  ASSERT_TRUE(Compute(a, b, 0));
  ExpectValues(6 + 1, 5 + 1, 6, 5 + 4 / 2);  // infantry counts half the entrenchment
  // Both sides share this infantry record, so both get the special, but only b is entrenched and
  // loses by it: 7 falls back to 5.
  gEquipment[kEqInfantry].specials[1] = kSpecialIgnoresEntrench;
  ASSERT_TRUE(Compute(a, b, 0));
  EXPECT_EQ(gCombatSides[1].defence, 5);
}

TEST_F(StrengthTest, CloseTerrainAndAmbushBringAssaultDefence) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& b = Put(0, 1, kEqInfantry, 4, 3);
  Hex(4, 3).terrain = kTerrainForest;
  ASSERT_TRUE(Compute(a, b, 0));
  // With the defender's hex in forest both sides use their assault defence of 4 in place of the
  // ground defence of 5.
  ExpectValues(6, 4, 6, 4);
  Hex(4, 3).terrain = kTerrainClear;
  ASSERT_TRUE(Compute(a, b, 1));
  // Ambush: a meets assault defence, b none; the ambusher gets +4 both ways.
  ExpectValues(6, 4, 6 + 4, 5 + 4);
}

TEST_F(StrengthTest, AShipFiringOnLandDefendsBetter) {
  UnitRec& a = Put(0, 0, kEqBattleship, 9, 3);
  UnitRec& b = Put(0, 1, kEqInfantry, 8, 3);
  ASSERT_TRUE(Compute(a, b, 0));
  // The battleship's ground defence of 18 gains 8, and the infantry's attack against ships is 0 in
  // the table.
  ExpectValues(15, 18 + 8, 0, 5);
}

TEST_F(StrengthTest, NightHalvesArtilleryAndRainHelpsAgainstRangedFire) {
  UnitRec& a = Put(0, 0, kEqArtillery, 3, 3);
  UnitRec& b = Put(0, 1, kEqInfantry, 5, 3);
  ASSERT_TRUE(Compute(a, b, 0));
  // The target is two hexes away, within the artillery's range of 2. The infantry has range 0 and
  // cannot answer, so its attack is 0.
  ExpectValues(9, 4, 0, 5);
  gSunOutYN = 0;
  b.experienceLevel = 2;
  ASSERT_TRUE(Compute(a, b, 0));
  ExpectValues(4, 4, 0, 5 + 2 + 2 * 2);
  gSunOutYN = 1;
  // Daylight and level 0 are put back so that the rain's 3 points stand alone: 5 + 3 = 8.
  b.experienceLevel = 0;
  gWeather = kWeatherRain;
  ASSERT_TRUE(Compute(a, b, 0));
  EXPECT_EQ(gCombatSides[1].defence, 5 + 3);
}

TEST_F(StrengthTest, AnAttackThatIsNotAllowedWritesNothing) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& b = Put(0, 1, kEqInfantry, 6, 3);
  SetUpCombatSide(0, &a);
  SetUpCombatSide(1, &b);
  // The hexes are three apart and infantry has range 0, so no attack is possible. 77 and 55 are
  // markers, written after the set-up, that any computed figure would replace.
  gCombatSides[0].attack = 77;
  gCombatSides[1].defence = 55;
  EXPECT_FALSE(ComputeCombatStrengths(0, 1, 0));
  EXPECT_EQ(gCombatSides[0].attack, 77);
  EXPECT_EQ(gCombatSides[1].defence, 55);
  EXPECT_FALSE(ComputeCombatStrengths(0, 1, 1)) << "in an ambush neither side can shoot";
  EXPECT_EQ(gCombatSides[0].attack, 77);
}

TEST_F(StrengthTest, AssaultTroopsStormInfantry) {
  UnitRec& a = Put(0, 0, kEqStormTroops, 3, 3);
  UnitRec& b = Put(0, 1, kEqInfantry, 4, 3);
  SetUpCombatSide(0, &a);
  SetUpCombatSide(1, &b);
  gCombatSides[0].attack = 8;
  gCombatSides[0].defence = 3;
  gCombatSides[1].defence = 12;
  ApplyAssaultBonus(1);
  // 8 + 4 = 12 does not pass the defence of 12, so the bonus is given and the attacker pays with
  // its own defence, 3 down to 0. The next call would need 16 <= 11.
  EXPECT_EQ(gCombatSides[0].attack, 12);
  EXPECT_EQ(gCombatSides[0].defence, 0);
  gCombatSides[1].defence = 11;
  ApplyAssaultBonus(1);
  EXPECT_EQ(gCombatSides[0].attack, 12) << "only while attack + 4 <= the defence";
}

TEST_F(StrengthTest, RuggedDefenceChance) {
  UnitRec& a = Put(0, 0, kEqTank, 3, 3);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  d.entrench = 3;  // (3 x 4 x 50 x 5) / (2 x 50) = 30
  SetUpCombatSide(0, &a);
  SetUpCombatSide(1, &d);
  EXPECT_FALSE(RuggedDefenceYN(0, 1, 1)) << "a preview rolls 50";
  // The chance itself still succeeds: with 30, a roll of 30 holds and 31 fails. A preview takes a
  // fixed 50 and needs no queued roll.
  QueueRolls({30});
  EXPECT_TRUE(RuggedDefenceYN(0, 1, 0));
  QueueRolls({31});
  EXPECT_FALSE(RuggedDefenceYN(0, 1, 0));
  // Written to the copy, since the set-up is not repeated. The chance becomes 5 x 4 x 50 x 5 / 100
  // = 50, which a preview's 50 just meets.
  gCombatSides[1].unit.entrench = 5;  // 50
  EXPECT_TRUE(RuggedDefenceYN(0, 1, 1));
  gCombatSides[1].unit.entrench = 0;
  EXPECT_FALSE(RuggedDefenceYN(0, 1, 1));
  gCombatSides[1].unit.entrench = 3;
  gEquipment[kEqInfantry].specials[1] = kSpecialRugged;  // + 20
  EXPECT_TRUE(RuggedDefenceYN(0, 1, 1));
  gEquipment[kEqTank].unitClass = 40;  // a bad class byte reads factor 0
  EXPECT_TRUE(RuggedDefenceYN(0, 1, 1));
}

TEST_F(StrengthTest, InitiativeGivesTheLeaderDefenceAndKeepsTheOrder) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& d = Put(0, 1, kEqTank, 4, 3);
  // ResolveInitiative adds to the defence in place, so the figures are laid out anew before each
  // call or the bonuses would pile up.
  auto arrange = [&] {
    SetUpCombatSide(0, &a);
    SetUpCombatSide(1, &d);
    gCombatSides[0].attack = 6;
    gCombatSides[0].defence = 5;
    gCombatSides[1].attack = 10;
    gCombatSides[1].defence = 9;
  };
  arrange();
  u8 order = 2;
  ResolveInitiative(0, 1, &order);
  EXPECT_EQ(order, 2);
  // Equipment initiative, half the level, and the enemies around the opponent (one each here).
  EXPECT_EQ(gCombatSides[0].initiative, 3 + 1);
  EXPECT_EQ(gCombatSides[1].initiative, 7 + 1);
  EXPECT_EQ(gCombatSides[0].defence, 5) << "6 + 4 > 9 but no lead";
  EXPECT_EQ(gCombatSides[1].defence, 13);
  arrange();
  // The first roll is side 0's. That makes 7 against 9, and a lead of two brings the same 4 points
  // of defence as the lead of four above.
  QueueRolls({3, 1});
  ResolveInitiative(0, 0, &order);
  EXPECT_EQ(gCombatSides[0].initiative, 4 + 3);
  EXPECT_EQ(gCombatSides[1].initiative, 8 + 1);
  EXPECT_EQ(gCombatSides[1].defence, 13);
  arrange();
  gEquipment[kEqInfantry].initiative = 6;
  ResolveInitiative(0, 1, &order);
  EXPECT_EQ(gCombatSides[1].defence, 12) << "a lead of one gives 3 in a preview";
  arrange();
  Hex(3, 3).terrain = kTerrainCity;  // cap 1 for two ground units
  ResolveInitiative(0, 1, &order);
  // The cap cuts 3 and 7 to 1 before the enemy neighbour is added, so both end at 2.
  EXPECT_EQ(gCombatSides[0].initiative, 1 + 1);
  EXPECT_EQ(gCombatSides[1].initiative, 1 + 1);
  EXPECT_EQ(gCombatSides[0].defence, 6) << "equal in a preview: both + 1";
  EXPECT_EQ(gCombatSides[1].defence, 10);
  arrange();
  ResolveInitiative(1, 1, &order);
  EXPECT_EQ(gCombatSides[0].initiative, 0 + 1) << "the ambushed attacker has none of its own";
  // An order of 1 passed in is already decided: it is kept, and side 1 gets 99 whatever its
  // equipment says.
  order = 1;
  arrange();
  ResolveInitiative(0, 1, &order);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(gCombatSides[1].initiative, 99);
}

TEST_F(StrengthTest, ASubmergedSubmarineFightsFirst) {
  UnitRec& a = Put(0, 0, kEqDestroyer, 9, 3);
  UnitRec& d = Put(0, 1, kEqSubmarine, 9, 4);
  // Set before the set-up, because the side holds a copy of the unit.
  d.submerged = 1;
  SetUpCombatSide(0, &a);
  SetUpCombatSide(1, &d);
  u8 order = 2;
  ResolveInitiative(0, 1, &order);
  EXPECT_EQ(order, 2);
  EXPECT_EQ(gCombatSides[0].initiative, 99);
  EXPECT_EQ(gCombatSides[1].initiative, 0);
}

}  // namespace
