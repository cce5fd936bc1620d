/*
 * Exercises the supporting actions of a combat one by one: interception, air defence, artillery
 * support, ships and submarines slipping away, and the bombing of hexes and units. The tests place
 * units, load a pair into gCombatSides with Engage, call one function and look at what it returned
 * and changed. Some effects land on the real units and the map, others on the copies held by the
 * sides, so a check has to look in the right place. After a change of attacker or target the sides
 * must be engaged again, since they keep describing the earlier pair. Queued rolls fix the
 * outcomes that depend on dice.
 */
#include "world/supportfire.h"

#include <gtest/gtest.h>

#include "ai/ai_state.h"
#include "combat_fixture.h"
#include "world/combatpanel.h"
#include "world/counters.h"
#include "world/unitrules.h"

namespace {

class SupportFireTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // With no callbacks in gCombatView and the panel marked as not shown, the rules run without
    // anything to draw on.
    gOverlayPanelShown = 0;
    gCombatView = {};
  }
  // Sets up the two sides of an attack of a on d, as the combat does before its support fire.
  static void Engage(const UnitRec& a, const UnitRec& d) {
    // A failed ASSERT in this helper returns from the helper alone; the test that called it
    // carries on with half-filled sides.
    ASSERT_TRUE(SetUpCombatSide(kSideAttacker, &a));
    ASSERT_TRUE(SetUpCombatSide(kSideDefender, &d));
    // The same unit on both sides means that the hex below it is the target. The check compares
    // addresses, so callers must pass the very reference Put returned, not a copy of the unit.
    if (&a == &d) gCombatSides[kSideDefender].category = kCategoryHex;
  }
};

// Follows one turn in which two fighters could protect the same target. The use mark sits on the
// real unit and outlives an engagement, which is how the second attack comes to meet the other
// fighter.
TEST_F(SupportFireTest, OnlyTheFirstFighterFoundInterceptsAndOnlyOnceATurn) {
  // Defender at (4, 4); fighters of its owner north (0) and south-east (3) of it, both within
  // an interceptor's reach of 2 of the bomber south of the defender.
  UnitRec& bomber = Put(0, 0, kEqTacBomber, 4, 5);
  UnitRec& target = Put(0, 1, kEqInfantry, 4, 4);
  UnitRec& north = Put(1, 1, kEqFighter, 4, 3);
  u16 x = 4, y = 4;
  // StepHex moves x and y in place, so they have to start on the defender's hex.
  ASSERT_TRUE(StepHex(kDirSouthEast, &x, &y));
  UnitRec& southEast = Put(2, 1, kEqFighter, x, y);
  Engage(bomber, target);
  EXPECT_EQ(FindInterceptorAt(1, 4, 3, 0), &north);
  EXPECT_EQ(FindInterceptorAt(0, 4, 3, 0), nullptr) << "not the protected player's";
  EXPECT_TRUE(FlyInterceptors(kSideAttacker, kSideDefender, 0));
  EXPECT_EQ(north.interceptorUsed, 1);
  // The search goes by direction and stops at its first find: north (0) comes before south-east
  // (3), so the second fighter keeps its sortie.
  EXPECT_EQ(southEast.interceptorUsed, 0);
  EXPECT_EQ(north.ammo, gEquipment[kEqFighter].maxAmmo - 1) << "the supply rule is on";
  EXPECT_EQ(u16{north.x}, 4);
  EXPECT_EQ(u16{north.y}, 3) << "the fighter keeps its hex";
  EXPECT_EQ(gInterceptionYN, 0);
  // The next attack meets the second fighter; then none is left.
  Engage(bomber, target);
  // Engage does not clear interceptorUsed, so the north fighter is passed over this time.
  EXPECT_TRUE(FlyInterceptors(kSideAttacker, kSideDefender, 0));
  EXPECT_EQ(southEast.interceptorUsed, 1);
  Engage(bomber, target);
  EXPECT_FALSE(FlyInterceptors(kSideAttacker, kSideDefender, 0));
}

// Keeps one fighter in place and varies the attacker and the light, so that a refusal can be put
// down to the one thing that changed.
TEST_F(SupportFireTest, InterceptorsMeetOnlyPlanesAndAtNightOnlyWithSpecial7) {
  UnitRec& tank = Put(0, 0, kEqTank, 4, 2);
  UnitRec& target = Put(0, 1, kEqInfantry, 4, 4);
  Put(1, 1, kEqFighter, 4, 3);
  Engage(tank, target);
  EXPECT_FALSE(FlyInterceptors(kSideAttacker, kSideDefender, 1)) << "a ground attacker";
  UnitRec& bomber = Put(1, 0, kEqTacBomber, 4, 2);
  Engage(bomber, target);
  gSunOutYN = 0;
  EXPECT_FALSE(FlyInterceptors(kSideAttacker, kSideDefender, 1)) << "a fighter without special 7 at night";
  // The special goes into entry 1, so a lookup that read no further than entry 0 would fail here.
  gEquipment[kEqFighter].specials[1] = kSpecialNight;
  EXPECT_TRUE(FlyInterceptors(kSideAttacker, kSideDefender, 1));
}

// Compares three kinds of support under fog: for fighters and guns the preview must not give away
// what the player has not spotted, while air defence is counted regardless.
TEST_F(SupportFireTest, APreviewUnderFogCountsOnlyTheSpottedFightersAndArtillery) {
  gFogOfWarOn = 1;
  UnitRec& bomber = Put(0, 0, kEqTacBomber, 4, 2);
  UnitRec& target = Put(0, 1, kEqInfantry, 4, 4);
  UnitRec& fighter = Put(1, 1, kEqFighter, 4, 3);
  fighter.spotted = 0;
  Engage(bomber, target);
  EXPECT_FALSE(FlyInterceptors(kSideAttacker, kSideDefender, 1));
  // No new Engage is needed here: the spotted mark is read from the real fighter during the
  // search, not from the side copies.
  fighter.spotted = 1;
  EXPECT_TRUE(FlyInterceptors(kSideAttacker, kSideDefender, 1));
  // Artillery beside the defender of a land attack.
  UnitRec& tank = Put(2, 0, kEqTank, 4, 5);
  UnitRec& gun = Put(2, 1, kEqArtillery, 5, 4);
  gun.spotted = 0;
  Engage(tank, target);
  EXPECT_FALSE(FireSupportArtillery(kSideAttacker, kSideDefender, 1, 0));
  gun.spotted = 1;
  Engage(tank, target);
  EXPECT_TRUE(FireSupportArtillery(kSideAttacker, kSideDefender, 1, 0));
  // Air defence is counted whether seen or not.
  UnitRec& flak = Put(3, 1, kEqFlak, 5, 2);
  flak.spotted = 0;
  // The sides still hold the tank's attack, so the bomber is engaged again. The flak at (5, 2) is
  // next to the bomber at (4, 2), which is what counts, not its distance to the target.
  Engage(bomber, target);
  EXPECT_TRUE(FireAirDefence(kSideAttacker, kSideDefender, 1));
  EXPECT_EQ(flak.ammo, gEquipment[kEqFlak].maxAmmo) << "a preview spends nothing";
}

// Tries the flak at distances 0, 1 and 2 from the attacker; it fires at distance 1 and at neither
// of the others. Sharing the attacker's hex does not count as being next to it.
TEST_F(SupportFireTest, AirDefenceFiresOnlyFromNextToTheAttacker) {
  UnitRec& bomber = Put(0, 0, kEqTacBomber, 4, 2);
  UnitRec& target = Put(0, 1, kEqInfantry, 4, 4);
  UnitRec& flak = Put(1, 1, kEqFlak, 4, 2);  // on the attacker's own hex
  Engage(bomber, target);
  EXPECT_FALSE(FireAirDefence(kSideAttacker, kSideDefender, 0));
  flak.x = 3;
  // The position was written straight into the unit, so the unit map must be rebuilt before a
  // lookup by hex can find the flak in its new place.
  RebuildUnitMap();
  Engage(bomber, target);
  EXPECT_TRUE(FireAirDefence(kSideAttacker, kSideDefender, 0));
  EXPECT_EQ(flak.ammo, gEquipment[kEqFlak].maxAmmo - 1);
  flak.x = 2;  // two hexes away
  RebuildUnitMap();
  Engage(bomber, target);
  EXPECT_FALSE(FireAirDefence(kSideAttacker, kSideDefender, 0));
}

// Night halves the shots, and overcast weather on top of it leaves none. Air defence without shots
// is reported as not having fired.
TEST_F(SupportFireTest, AirDefenceAtNightInOvercastWeatherHasNoShots) {
  UnitRec& bomber = Put(0, 0, kEqTacBomber, 4, 2);
  UnitRec& target = Put(0, 1, kEqInfantry, 4, 4);
  Put(1, 1, kEqFlak, 3, 2);
  gSunOutYN = 0;
  gWeather = kWeatherOvercast;
  Engage(bomber, target);
  EXPECT_FALSE(FireAirDefence(kSideAttacker, kSideDefender, 1));
  gWeather = kWeatherClear;
  Engage(bomber, target);
  EXPECT_TRUE(FireAirDefence(kSideAttacker, kSideDefender, 1)) << "night alone halves the shots";
}

// The attacking guns stand two hexes from the target, so the supporting gun beside it stays
// silent. The same sides are used for both calls; setting the last argument, the ambush flag, is
// what brings the support in.
TEST_F(SupportFireTest, ArtilleryDoesNotSupportAgainstARangedAttackUnlessAmbushed) {
  UnitRec& guns = Put(0, 0, kEqArtillery, 4, 6);
  UnitRec& target = Put(0, 1, kEqInfantry, 4, 4);
  Put(1, 1, kEqArtillery, 5, 4);
  Engage(guns, target);
  EXPECT_FALSE(FireSupportArtillery(kSideAttacker, kSideDefender, 1, 0));
  EXPECT_TRUE(FireSupportArtillery(kSideAttacker, kSideDefender, 1, 1));
}

// Takes a ship through the three results: moved out to sea, sunk because the sea hexes beside it
// are taken, and not treated as in port because of who attacks.
TEST_F(SupportFireTest, AShipInPortEscapesToOpenWaterOrIsSunk) {
  // Port at (8, 4) on the coast; the sea starts at column 9.
  Hex(8, 4).terrain = kTerrainPort;
  UnitRec& infantry = Put(0, 0, kEqInfantry, 7, 4);
  UnitRec& ship = Put(0, 1, kEqDestroyer, 8, 4);
  Engage(infantry, ship);
  EXPECT_EQ(ResolveShipInPort(kSideAttacker, kSideDefender), kShipEscaped);
  // Packed fields are compared by value.
  EXPECT_GE(u16{ship.x}, 9) << "the real ship is on the water";
  // The escape moves both the real ship and the copy in the side. Were they to differ, the rest of
  // the combat would work with a ship in the wrong hex.
  EXPECT_EQ(u16{gCombatSides[kSideDefender].unit.x}, u16{ship.x});
  EXPECT_EQ(u16{gCombatSides[kSideDefender].unit.y}, u16{ship.y});
  // Boxed in: every water hex around the port holds a ship.
  ship.x = 8;
  ship.y = 4;
  // Slot 0 of player 1 is the ship itself, so the blockers start at slot 1.
  u32 slot = 1;
  for (u8 dir : {kDirNorth, kDirNorthEast, kDirSouthEast, kDirSouth, kDirSouthWest, kDirNorthWest}) {
    u16 x = 8, y = 4;
    // Keeps the neighbours from column 9 on, which are sea; x and y start from the port again for
    // the next direction.
    if (StepHex(dir, &x, &y) && x >= 9) Put(slot++, 1, kEqDestroyer, x, y);
  }
  // The ship was set back into port by hand, so the map has to learn of it before the search for a
  // free hex.
  RebuildUnitMap();
  Engage(infantry, ship);
  EXPECT_EQ(ResolveShipInPort(kSideAttacker, kSideDefender), kShipSunk);
  EXPECT_EQ(gCombatSides[kSideDefender].unit.strength, 0);
  // The first index is the player and the second the class: the attacker, 0, gains a kill in class
  // 9 and the ship's owner, 1, a loss in the same class.
  EXPECT_EQ(gKillCounts[0][9].scenario, 1) << "counted as the attacker's kill";
  EXPECT_EQ(gLossCounts[1][9].scenario, 1);
  // A ship out of port, or a tank attacker (class 1 is a land class too), a recon (3) yes, artillery (4) no.
  UnitRec& guns = Put(5, 0, kEqArtillery, 7, 4);
  ship.x = 8;
  ship.y = 4;
  ship.strength = 10;
  // Undoes the sinking by hand, so that the next result comes from the attacker's class and not
  // from a ship that is gone.
  ship.offMap = 0;
  Engage(guns, ship);
  // The ship does stand in port here; artillery as the attacker is what gives this result.
  EXPECT_EQ(ResolveShipInPort(kSideAttacker, kSideDefender), kShipNotInPort);
}

// The dive roll succeeds in the three cases, so what differs is whether the attacker can follow:
// that takes both a hunting ship and a distance of one hex.
TEST_F(SupportFireTest, ASurfacedSubmarineDivesButAHuntingShipNextToItFollows) {
  struct Case {
    const char* name;
    u16 attackerEquip;
    u16 ax, ay;
    bool escaped;
  };
  const Case cases[] = {
      {"a destroyer next to it", kEqDestroyer, 10, 3, false},
      {"a destroyer two hexes off", kEqDestroyer, 10, 2, true},
      {"a battleship next to it", kEqBattleship, 10, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    UnitRec& a = Put(0, 0, c.attackerEquip, c.ax, c.ay);
    UnitRec& sub = Put(0, 1, kEqSubmarine, 10, 4);
    Engage(a, sub);
    QueueRolls({1});  // the d20 dive roll succeeds
    EXPECT_EQ(SubmarineEvadesYN(kSideAttacker, kSideDefender, 0), c.escaped);
    // Diving and escaping are separate: the submarine is under water even where the destroyer
    // keeps hold of it.
    EXPECT_EQ(gCombatSides[kSideDefender].unit.submerged, 1);
    EXPECT_EQ(sub.submerged, 0) << "the copy dives; the unit is written back by the combat";
  }
}

// Pins both limits from each side. Surfaced at level 2 the limit is 2 + 10 = 12, so 12 escapes and
// 13 does not. Submerged against level 3 it is 2 + 6 - 3 = 5, so 5 escapes and 6 does not.
TEST_F(SupportFireTest, SubmarineEscapesByRollAndDamage) {
  struct Case {
    const char* name;
    u8 submerged, damage, level, attackerLevel;
    i32 roll;
    bool escaped;
    // Tells two refusals apart: damage 15 on the surface rules the dive out before a die is
    // thrown, while damage 17 under water still uses its roll and fails even with a 1.
    u32 rolls;  // dice used
  };
  const Case cases[] = {
      {"surfaced, rolls its level + 10", 0, 0, 2, 0, 12, true, 1},
      {"surfaced, one too high", 0, 0, 2, 0, 13, false, 1},
      {"surfaced with damage 15 cannot dive", 0, 15, 2, 0, 1, false, 0},
      {"submerged, level + 6 - attacker's", 1, 0, 2, 3, 5, true, 1},
      {"submerged, one too high", 1, 0, 2, 3, 6, false, 1},
      {"submerged with damage 17 cannot slip away", 1, 17, 2, 0, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    UnitRec& a = Put(0, 0, kEqBattleship, 10, 1);
    a.experienceLevel = c.attackerLevel;
    UnitRec& sub = Put(0, 1, kEqSubmarine, 10, 4);
    sub.submerged = c.submerged;
    sub.damage = c.damage;
    sub.experienceLevel = c.level;
    Engage(a, sub);
    QueueRolls({c.roll});
    EXPECT_EQ(SubmarineEvadesYN(kSideAttacker, kSideDefender, 0), c.escaped);
    // One roll is queued per case, so what is left in the queue is 1 less the dice used.
    EXPECT_EQ(QueuedRandomCountForTest(), 1u - c.rolls);
    EXPECT_FALSE(SubmarineEvadesYN(kSideAttacker, kSideDefender, 1)) << "never in an ambush";
  }
}

// Suppression is shots x size / 100 and the chance is shots x size / 10 plus 10 a level. Bad
// weather halves the level's part if the weather rule is on: 50 + 20 = 70 becomes 50 + 10 = 60.
// Divisions round down: 7 x 33 gives 2 and 23, and level 1 makes the chance 33.
TEST_F(SupportFireTest, BombLoadFromShotsBombSizeAndLevel) {
  struct Case {
    u8 shots, level;
    u16 bombSize;
    u32 weatherRule;
    u8 weather;
    i32 suppression, chance;
  };
  const Case cases[] = {
      {10, 0, 50, 1, kWeatherClear, 5, 50},    {10, 2, 50, 1, kWeatherClear, 5, 70},
      {10, 2, 50, 1, kWeatherOvercast, 5, 60}, {10, 2, 50, 0, kWeatherOvercast, 5, 70},
      {7, 1, 33, 1, kWeatherClear, 2, 33},     {0, 3, 50, 1, kWeatherRain, 0, 15},
      {15, 5, 60000, 0, kWeatherClear, 9000, 90050},  // no wrap in 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.shots) << " " << int(c.level) << " " << c.bombSize);
    gEquipment[kEqLevelBomber].bomberSize = c.bombSize;
    gWeatherRuleOn = c.weatherRule;
    gWeather = c.weather;
    UnitRec& bomber = Put(0, 0, kEqLevelBomber, 3, 3);
    bomber.experienceLevel = c.level;
    ASSERT_TRUE(SetUpCombatSide(kSideAttacker, &bomber));
    // Set after the side is set up, because the setup works out shots of its own.
    gCombatSides[kSideAttacker].shots = c.shots;
    // Start at -1 because 0 is a valid suppression; a result that was not written would show.
    i32 suppression = -1, chance = -1;
    ComputeBombLoad(kSideAttacker, &suppression, &chance);
    EXPECT_EQ(suppression, c.suppression);
    EXPECT_EQ(chance, c.chance);
  }
}

// Rolls just above and just at the chance show that a roll equal to the chance hits.
TEST_F(SupportFireTest, ABomberOverItsTargetHexNeutralisesItByChance) {
  gEquipment[kEqLevelBomber].bomberSize = 50;  // 10 shots: chance 50
  Hex(3, 3).terrain = kTerrainCity;
  Hex(3, 3).owner = 1;
  UnitRec& bomber = Put(0, 0, kEqLevelBomber, 3, 3);
  bomber.moved = 1;
  Engage(bomber, bomber);
  QueueRolls({51});
  BombHex(kSideAttacker, kSideDefender, 0, 0);
  EXPECT_EQ(Hex(3, 3).owner, 1) << "51 misses a 50 chance";
  EXPECT_EQ(gCombatSides[kSideAttacker].unit.attacked, 1);
  // The bomber had moved before it attacked, and it comes out with its turn done as well as the
  // attack used.
  EXPECT_EQ(gCombatSides[kSideAttacker].unit.done, 1);
  EXPECT_EQ(gCombatSides[kSideAttacker].unit.ammo, gEquipment[kEqLevelBomber].maxAmmo - 1);
  Engage(bomber, bomber);
  QueueRolls({50});
  BombHex(kSideAttacker, kSideDefender, 0, 0);
  EXPECT_EQ(Hex(3, 3).owner, kNeutralOwner);
  EXPECT_EQ(Hex(3, 3).bombed, 1);
  // A unit on the hex shares the bombs: the chance is halved.
  Hex(3, 3).owner = 1;
  // BombHex writes to the map itself, so the hex is restored by hand before the next run.
  Hex(3, 3).bombed = 0;
  UnitRec& below = Put(0, 1, kEqInfantry, 3, 3);
  Engage(bomber, below);
  QueueRolls({26});
  BombHex(kSideAttacker, kSideDefender, 0, 0);
  EXPECT_EQ(Hex(3, 3).owner, 1) << "26 misses 25";
  Engage(bomber, below);
  // A 1 would hit, so an unchanged owner and a roll still in the queue show that the preview
  // stopped before the dice.
  QueueRolls({1});
  BombHex(kSideAttacker, kSideDefender, 0, 1);
  EXPECT_EQ(Hex(3, 3).owner, 1) << "a preview bombs nothing";
  EXPECT_EQ(QueuedRandomCountForTest(), 1u);
}

// On a victory hex the chance of 50 turns into a price: the owner pays 50 of its 500 prestige and
// keeps the hex, without a roll.
TEST_F(SupportFireTest, AVictoryHexIsNeverNeutralisedButCostsItsOwnerPrestige) {
  gEquipment[kEqLevelBomber].bomberSize = 50;
  Hex(3, 3).terrain = kTerrainCity;
  Hex(3, 3).owner = 1;
  Hex(3, 3).victoryValue = 1;
  gPrestige[1] = 500;
  UnitRec& bomber = Put(0, 0, kEqLevelBomber, 3, 3);
  Engage(bomber, bomber);
  BombHex(kSideAttacker, kSideDefender, 0, 0);
  EXPECT_EQ(Hex(3, 3).owner, 1);
  EXPECT_EQ(Hex(3, 3).bombed, 0);
  EXPECT_EQ(gPrestige[1], 450);
  EXPECT_EQ(gDefenderCombatResult.value, 50);
  EXPECT_EQ(QueuedRandomCountForTest(), 0u);
}

TEST_F(SupportFireTest, AHugeBombLoadSaturatesTheValueAndTheComputersLossPoints) {
  gEquipment[kEqLevelBomber].bomberSize = 60000;  // chance 90,000
  Hex(3, 3).terrain = kTerrainOwnership;
  Hex(3, 3).owner = 1;
  gPlayers[1].computer = 1;
  gAiLossPoints[1] = 30000;
  UnitRec& bomber = Put(0, 0, kEqLevelBomber, 3, 3);
  Engage(bomber, bomber);
  BombHex(kSideAttacker, kSideDefender, 0, 0);
  EXPECT_EQ(gDefenderCombatResult.value, 32767);
  // 30000 plus the capped value of 32767 would be 62767, so the sum stops at the highest signed
  // 16-bit number as well.
  EXPECT_EQ(gAiLossPoints[1], 32767);
  // The loss points are a global, cleared here so that later tests do not start from them.
  gAiLossPoints[1] = 0;
}

TEST_F(SupportFireTest, BombedSuppliesNeverWrapAndSuppressionStopsAt255) {
  gEquipment[kEqLevelBomber].bomberSize = 500;  // 10 shots: b 500, suppression 50, chance 500
  UnitRec& bomber = Put(0, 0, kEqLevelBomber, 3, 3);
  UnitRec& tank = Put(0, 1, kEqTank, 3, 3);
  tank.fuel = 40;  // maxMove 5, maxFuel 50: 40 - 250 stays at 5
  tank.ammo = 6;   // maxAmmo 8: 6 - 40 stays at 1
  Engage(bomber, tank);
  // Set after Engage, which clears it. The bombs add 50, and 230 + 50 = 280 would come out as 24
  // in a byte that wrapped.
  gCombatSides[kSideDefender].suppressed = 230;
  BombUnitSupplies(kSideAttacker, kSideDefender, 0);
  EXPECT_EQ(gCombatSides[kSideDefender].unit.fuel, 5);
  EXPECT_EQ(gCombatSides[kSideDefender].unit.ammo, 1);
  EXPECT_EQ(gCombatSides[kSideDefender].suppressed, 255);
  // A light load takes its share.
  gEquipment[kEqLevelBomber].bomberSize = 20;  // b 20, chance 20
  Engage(bomber, tank);
  BombUnitSupplies(kSideAttacker, kSideDefender, 0);
  EXPECT_EQ(gCombatSides[kSideDefender].unit.fuel, 40 - 50 * 20 / 100);
  EXPECT_EQ(gCombatSides[kSideDefender].unit.ammo, 6 - 8 * 20 / 100);
  // 10 shots of size 20 give 200 / 100 = 2; the 255 from before went with the new Engage.
  EXPECT_EQ(gCombatSides[kSideDefender].suppressed, 2);
}

}  // namespace
