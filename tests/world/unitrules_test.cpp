/*
 * Checks the rules that govern a unit's turn: move points and fuel, resupply, replacements, ship
 * repair, embarking and debarking, and counting neighbours. Most tests put a unit at (4, 4), write
 * its fields and the global settings directly, call the rule and compare the unit's record with
 * globals such as gPrestige and the transport pools. The longer ones run a table of cases, and
 * where a row leaves other units, terrain or equipment behind, the loop calls SetUp again first.
 * Where a test needs the unit map after writing fields by hand, it calls RebuildUnitMap before the
 * rule.
 */
#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/unitrules.h"

namespace {

using namespace rulesfix;

class UnitRules : public RulesTest {};

TEST_F(UnitRules, PointsAndFuelLimits) {
  // movesLeft is what ResetUnitMovePoints stores in the unit. points is what GetUnitMovePoints
  // then returns, which can be lower because fuel limits it.
  struct Case {
    const char* what;
    u16 equip;
    u16 mount;
    u8 mode, damage, fuel;
    u32 sun, ground;
    u8 supply;
    u8 movesLeft, points;
  };
  // The undamaged tank has 6 points, and damage does not simply take more as it grows: damage 2
  // leaves 4, damage 5 leaves 1, but damage 19 leaves 3. Fuel limits the truck's 6 points to 4
  // with 4 fuel. At night on frozen ground the tank's 8 fuel gives 2 points, a quarter, while the
  // fighter's 10 gives 5, a half.
  const Case cases[] = {
      {"foot, no fuel", kFoot, kNoEquip, kModeOwn, 0, 0, 1, kGroundDry, 1, 3, 3},
      {"a truck limits a mounted unit", kFoot, kTruck, kModeMounted, 0, 4, 1, kGroundDry, 1, 6, 4},
      {"and the same unit on foot", kFoot, kTruck, kModeOwn, 0, 2, 1, kGroundDry, 1, 3, 2},
      {"no limit without the supply rule", kFoot, kTruck, kModeMounted, 0, 4, 1, kGroundDry, 0, 6, 6},
      {"damage 2 takes two", kTank, kNoEquip, kModeOwn, 2, 30, 1, kGroundDry, 1, 4, 4},
      {"damage 4 takes two", kTank, kNoEquip, kModeOwn, 4, 30, 1, kGroundDry, 1, 4, 4},
      {"damage 5 leaves one", kTank, kNoEquip, kModeOwn, 5, 30, 1, kGroundDry, 1, 1, 1},
      {"damage 19 halves", kTank, kNoEquip, kModeOwn, 19, 30, 1, kGroundDry, 1, 3, 3},
      {"8 fuel at night on frozen ground", kTank, kNoEquip, kModeOwn, 0, 8, 0, kGroundFrozen, 1, 6, 2},
      {"an aircraft at night on frozen ground", kFighter, kNoEquip, kModeOwn, 0, 10, 0, kGroundFrozen, 1, 8, 5},
  };
  for (const Case& c : cases) {
    gSunOutYN = c.sun;
    gGroundCondition = c.ground;
    gSupplyRuleOn = c.supply;
    UnitRec& u = Put(0, 0, c.equip, 4, 4);
    u.mountEquip = c.mount;
    u.mode = c.mode;
    u.damage = c.damage;
    u.fuel = c.fuel;
    // The equipment, mode and damage have to be in place before this call, because it works out
    // the stored allowance from them.
    ResetUnitMovePoints(&u);
    EXPECT_EQ(u.movesLeft, c.movesLeft) << c.what;
    EXPECT_EQ(GetUnitMovePoints(&u), c.points) << c.what;
  }
}

TEST_F(UnitRules, AnEmbarkedUnitIsNeverFuelLimited) {
  gSupplyRuleOn = 1;
  Paint(4, 4, kTerrainFirstWater);
  UnitRec& u = Put(0, 0, kTank, 4, 4);
  u.embarkEquip = kSeaLift;
  u.mode = kModeEmbarked;
  // An empty tank makes the test strict: with the supply rule on, a fuel limit would push the
  // result below 4.
  u.fuel = 0;
  ResetUnitMovePoints(&u);
  EXPECT_FALSE(UnitUsesFuelYN(&u));
  EXPECT_EQ(GetUnitMovePoints(&u), 4) << "the sea transport's allowance";
}

TEST_F(UnitRules, ResupplyByTerrainEnemiesWeatherAndBases) {
  // In an own town the tank's 15 fuel falls by a third for each enemy: 15, 10, 5, 0. The ammo
  // follows, rounded down: 4, then 2 (from 2.67), then 1 (from 1.33), then 0. In the open a single
  // enemy already stops supply, and rain leaves two thirds.
  struct Case {
    const char* what;
    u16 equip;
    u8 terrain;
    bool ownHex;
    u32 enemies;
    u8 weather;
    u8 fuel, ammo;  // amounts given
  };
  // A tank (fuel 30, ammo 8) from empty gets half of each; a fighter needs an air base.
  const Case cases[] = {
      {"own town", kTank, kTerrainCity, true, 0, kWeatherClear, 15, 4},
      {"own town, one enemy near", kTank, kTerrainCity, true, 1, kWeatherClear, 10, 2},
      {"own town, two enemies near", kTank, kTerrainCity, true, 2, kWeatherClear, 5, 1},
      {"own town, three enemies near", kTank, kTerrainCity, true, 3, kWeatherClear, 0, 0},
      {"open ground", kTank, kClear, false, 0, kWeatherClear, 15, 4},
      {"open ground with an enemy near", kTank, kClear, false, 1, kWeatherClear, 0, 0},
      {"open ground in the rain", kTank, kClear, false, 0, kWeatherRain, 10, 2},
      {"rough ground", kTank, kTerrainRough, false, 0, kWeatherClear, 3, 1},
      {"fighter away from a base", kFighter, kClear, false, 0, kWeatherClear, 0, 0},
      {"fighter on an own airfield", kFighter, kTerrainAirfield, true, 0, kWeatherClear, 50, 6},
      {"ship at sea", kDestroyer, kTerrainFirstWater, false, 0, kWeatherClear, 70, 8},
  };
  for (const Case& c : cases) {
    // Starts each row afresh. Otherwise the three enemies of one row would still stand near the
    // tank in the next, which expects full open-ground supply.
    SetUp();
    gWeather = c.weather;
    Paint(4, 4, c.terrain);
    if (c.ownHex) Hex(4, 4).owner = 0;
    UnitRec& u = Put(0, 0, c.equip, 4, 4);
    // Starting from empty keeps the maximum from cutting the amount, so the row sees the whole
    // share.
    u.fuel = 0;
    u.ammo = 0;
    // Three hexes next to (4, 4). A row can ask for three enemies at most, because the count
    // indexes this table.
    const u16 around[][2] = {{4, 3}, {4, 5}, {3, 4}};
    for (u32 i = 0; i < c.enemies; ++i) Put(i, 1, kFoot, around[i][0], around[i][1]);
    u8 fuel = 0;
    u8 ammo = 0;
    // The call answers true when it gives fuel or ammo, even if one of the two is 0.
    EXPECT_EQ(ComputeResupply(&u, &fuel, &ammo), c.fuel != 0 || c.ammo != 0) << c.what;
    EXPECT_EQ(fuel, c.fuel) << c.what;
    EXPECT_EQ(ammo, c.ammo) << c.what;
  }
}

TEST_F(UnitRules, ResupplyNeverFillsPastTheMaximumAndEndsTheTurn) {
  Hex(4, 4).owner = 0;
  Paint(4, 4, kTerrainCity);
  UnitRec& u = Put(0, 0, kTank, 4, 4);
  // Half of the tank's 30 would be 15, but only 5 fits, so the fuel ends at 30 and not at 40. The
  // ammo is full already.
  u.fuel = 25;
  u.ammo = 8;
  ResupplyUnit(&u);
  EXPECT_EQ(u.fuel, 30);
  EXPECT_EQ(u.ammo, 8);
  EXPECT_EQ(u.done, 1);
  u8 fuel = 0;
  u8 ammo = 0;
  EXPECT_FALSE(ComputeResupply(&u, &fuel, &ammo)) << "a unit that is done gets nothing more";
}

TEST_F(UnitRules, Replacements) {
  // Four points at 6 each are 24. Elite replacements pay all of it, normal ones a quarter (6), and
  // newer equipment doubles that to 12. With 3 prestige the normal price buys 2 points, since 2 x
  // 6 / 4 = 3. With 13, elite buys 2 for 12 and leaves 1. The computer still gets its 4 points
  // with nothing to pay with, and its prestige stays at 0 instead of going below.
  struct Case {
    const char* what;
    u8 strength, level;
    bool elite;
    u32 enemies;
    u16 prestige;
    bool newer, computer;
    u8 points;
    u32 cost;
    u16 prestigeAfter;
  };
  // kFoot costs 6 per point; 6 of 10 with no enemies wants 4.
  const Case cases[] = {
      {"normal", 6, 0, false, 0, 100, false, false, 4, 6, 94},
      {"two enemies around", 6, 0, false, 2, 100, false, false, 1, 1, 99},
      {"newer equipment costs double", 6, 0, false, 0, 100, true, false, 4, 12, 88},
      {"little prestige buys fewer", 6, 0, false, 0, 3, false, false, 2, 3, 0},
      {"no prestige, no points", 6, 0, false, 0, 0, false, false, 0, 0, 0},
      {"computer pays at least one", 6, 0, false, 0, 0, false, true, 4, 1, 0},
      {"elite at full strength", 10, 2, true, 0, 100, false, false, 1, 6, 94},
      {"elite past its level", 12, 2, true, 0, 100, false, false, 0, 0, 100},
      {"elite pays the whole price", 6, 0, true, 0, 100, false, false, 4, 24, 76},
      {"elite with too little prestige", 6, 0, true, 0, 13, false, false, 2, 12, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    // The year and month are what make the equipment count as newer. Both are written in each row.
    gEquipment[kFoot].year = c.newer ? 40 : 30;
    gEquipment[kFoot].month = c.newer ? 7 : 1;
    gPrestige[0] = c.prestige;
    gPlayers[0].computer = c.computer ? 1 : 0;
    UnitRec& u = Put(0, 0, kFoot, 4, 4);
    u.strength = c.strength;
    // For elite replacements the level raises the ceiling above 10: at level 2 a unit of strength
    // 10 still gets a point, and one of 12 gets none.
    u.experienceLevel = c.level;
    u.experience = 40;
    const u16 around[][2] = {{4, 3}, {4, 5}};
    for (u32 i = 0; i < c.enemies; ++i) Put(i, 1, kFoot, around[i][0], around[i][1]);
    u32 experience = 0;
    u32 cost = 0;
    EXPECT_EQ(ComputeReplacements(&u, &experience, &cost, c.elite), c.points) << c.what;
    // With no points to buy, the cost is not pinned down by the test.
    if (c.points != 0) {
      EXPECT_EQ(cost, c.cost) << c.what;
    }
    // Works out the points again from the unit and the prestige, so the ComputeReplacements call
    // before it must not have changed either. Had it charged anything, prestigeAfter would be too
    // low.
    ApplyReplacements(&u, c.elite);
    EXPECT_EQ(u.strength, c.strength + c.points) << c.what;
    EXPECT_EQ(gPrestige[0], c.prestigeAfter) << c.what;
    // A unit that gets no points keeps its turn.
    EXPECT_EQ(u.done, c.points != 0 ? 1 : 0) << c.what;
  }
}

TEST_F(UnitRules, NormalReplacementsDiluteExperience) {
  // Enough prestige for all 4 missing points, so that the price does not limit them and only the
  // loss of experience shows.
  gPrestige[0] = 500;
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  u.strength = 6;
  u.experienceLevel = 2;
  // A level stands for 100 points. The 6 old strength points keep their share and the 4 new ones
  // bring none, so the total of 150 is written back as level 1 with 50 left over.
  u.experience = 50;  // total 250
  ApplyReplacements(&u, false);
  EXPECT_EQ(u.strength, 10);
  EXPECT_EQ(u.experienceLevel, 1) << "(10 - 4) x 250 / 10 = 150";
  EXPECT_EQ(u.experience, 50);
}

TEST_F(UnitRules, NoReplacementsForEquipmentWithoutStrength) {
  gPrestige[0] = 500;
  // The strength of 6 now lies above a maximum of 0. The missing points must come out as none, not
  // as a negative number or a huge unsigned one, and the 500 prestige rules out lack of money as
  // the cause.
  gEquipment[kFoot].maxStrength = 0;
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  u.strength = 6;
  u32 experience = 0;
  u32 cost = 0;
  EXPECT_EQ(ComputeReplacements(&u, &experience, &cost, false), 0);
  EXPECT_EQ(ComputeReplacements(&u, &experience, &cost, true), 0);
  ApplyReplacements(&u, false);
  EXPECT_EQ(u.strength, 6);
  EXPECT_EQ(gPrestige[0], 500);
}

// The d12 rolls the generator will give after SeedRandom(seed).
std::vector<i32> RollsAfterSeed(u32 seed, u32 n) {
  SeedRandom(seed);
  std::vector<i32> rolls;
  for (u32 i = 0; i < n; ++i) rolls.push_back(RollDice(1, 12));
  // Seeding again rewinds the generator, so the code under test draws the very rolls just
  // recorded. Nothing else may roll between this and the tested call.
  SeedRandom(seed);
  return rolls;
}

TEST_F(UnitRules, RepairRollsUntilTheFirstFailure) {
  for (u32 seed = 1; seed <= 12; ++seed) {
    Paint(4, 4, kTerrainFirstWater);
    UnitRec& ship = Put(0, 0, kCarrier, 4, 4);
    ship.strength = 5;
    ship.permanentLoss = 1;
    ship.experienceLevel = 1;
    ship.moved = 1;  // target 1 + 5 - 1 = 5
    // Three rolls are enough because a repair is expected to give at most 3 points. That takes the
    // ship from 5 to 8, still under its ceiling of 10 - 1 = 9.
    const std::vector<i32> rolls = RollsAfterSeed(seed, 3);
    u8 expected = 5;
    for (i32 roll : rolls) {
      // The first roll above the target ends the repair. Rolls of 3, 5, 8 would give two points
      // and a strength of 7.
      if (roll > 5) break;
      ++expected;
    }
    RepairShip(&ship);
    EXPECT_EQ(ship.strength, expected) << "seed " << seed;
    EXPECT_EQ(ship.done, 1);
  }
}

TEST_F(UnitRules, RepairStopsAtThePermanentLossAndCountsDamageDown) {
  Paint(4, 4, kTerrainFirstWater);
  UnitRec& ship = Put(0, 0, kCarrier, 4, 4);
  // With a permanent loss of 1 the ceiling is 9, so the ship is already as whole as it can be. The
  // damage still counts down, and the turn is not used up.
  ship.strength = 9;
  ship.permanentLoss = 1;
  ship.damage = 8;
  ship.damageTurns = 1;
  ship.experienceLevel = 7;  // target 12: every roll succeeds
  RepairShip(&ship);
  EXPECT_EQ(ship.strength, 9) << "nothing repairable";
  EXPECT_EQ(ship.damage, 0) << "the damage ends with its last turn";
  EXPECT_EQ(ship.done, 0);
  ship.strength = 8;
  // Lifting the loss raises the ceiling to 10. From 8 only two points fit, although every roll
  // succeeds.
  ship.permanentLoss = 0;
  RepairShip(&ship);
  EXPECT_EQ(ship.strength, 10) << "never past the maximum";
}

TEST_F(UnitRules, DebarkingFromASeaTransportOntoTheCoast) {
  Paint(4, 4, kTerrainFirstWater);
  Paint(4, 3, kTerrainFirstWater);
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  u.embarkEquip = kSeaLift;
  u.mode = kModeEmbarked;
  // The embarked mode was written straight into the record, so the unit map has to be built again
  // to match it.
  RebuildUnitMap();
  ASSERT_TRUE(FindDebarkHexes(&u));
  // Land hexes around in the rules' order 0, 1, 3, 4, 5, 7 (north is sea), never the sea hex.
  const u16 expected[][2] = {{5, 3}, {5, 4}, {4, 5}, {3, 4}, {3, 3}};
  for (u32 i = 0; i < 5; ++i) {
    // The unary plus hands the macro a plain value instead of a reference to the field.
    EXPECT_EQ(+gLandingHexes[i].x, expected[i][0]) << i;
    EXPECT_EQ(+gLandingHexes[i].y, expected[i][1]) << i;
  }
  // Five of the six neighbours are land, so the entry after them marks the end of the list.
  EXPECT_EQ(+gLandingHexes[5].x, kNoHexEntry);
  // Landing gives the transport back to the player's pool, which takes the count from 254 to 255.
  gScenario.seaTransports[0] = 254;
  DebarkUnit(&u, 5, 4);
  EXPECT_EQ(gScenario.seaTransports[0], 255);
  EXPECT_EQ(u.mode, kModeOwn);
  EXPECT_EQ(+u.embarkEquip, kNoEquip);
  EXPECT_EQ(u.done, 1);
  // DebarkUnit keeps the unit map in step by itself: the new hex holds the unit and the old one is
  // empty, without a rebuild here.
  EXPECT_EQ(GetUnitAtHex(5, 4, kLayerGround), &u);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), nullptr);
}

TEST_F(UnitRules, ATransportPoolAt255StaysThere) {
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  u.embarkEquip = kAirLift;
  u.mode = kModeEmbarked;
  Paint(4, 4, kTerrainAirfield);
  RebuildUnitMap();
  // The returned transport must not push the count past 255.
  gScenario.airTransports[0] = 255;
  DebarkUnit(&u, 4, 4);
  EXPECT_EQ(gScenario.airTransports[0], 255);
  // The unit lands on the hex it was flying over, so it changes from the air layer to the ground
  // layer of the same cell.
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), &u);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerAir), nullptr);
}

TEST_F(UnitRules, DebarkingFromTheAir) {
  // landings is the number of filled entries in gLandingHexes. Seven means the unit's own hex and
  // the six around it.
  struct Case {
    const char* what;
    bool dropTransport;  // the air transport has special 2
    bool dropUnit;       // the unit's own equipment has special 2
    u8 terrain;
    u32 landings;
  };
  const Case cases[] = {
      {"an air drop lands on its own passable hex", true, false, kClear, 1},
      {"an air drop cannot land in the sea", true, false, kTerrainFirstWater, 0},
      {"plain air transport needs an airfield", false, false, kTerrainAirfield, 1},
      {"and lands nowhere else", false, false, kClear, 0},
      {"a unit with air drop lands around its hex", false, true, kClear, 7},
  };
  for (const Case& c : cases) {
    SetUp();
    gEquipment[kAirLift].specials[0] = c.dropTransport ? kSpecialAirDrop : 0;
    gEquipment[kFoot].specials[0] = c.dropUnit ? kSpecialAirDrop : 0;
    Paint(4, 4, c.terrain);
    UnitRec& u = Put(0, 0, kFoot, 4, 4);
    u.embarkEquip = kAirLift;
    u.mode = kModeEmbarked;
    RebuildUnitMap();
    EXPECT_EQ(FindDebarkHexes(&u), c.landings != 0) << c.what;
    u32 found = 0;
    // Looks through the whole array instead of stopping at the first empty entry, so the unused
    // ones must hold kNoHexEntry.
    for (const HexPosRec& pos : gLandingHexes) found += pos.x != kNoHexEntry ? 1 : 0;
    EXPECT_EQ(found, c.landings) << c.what;
    // Read before the landing, which may change the pool.
    const u8 pool = gScenario.airTransports[0];
    if (c.landings != 0) {
      DebarkUnit(&u, gLandingHexes[0].x, gLandingHexes[0].y);
      // A transport that drops its unit is not returned to the pool. A plain one is, even when the
      // unit itself has air drop.
      EXPECT_EQ(gScenario.airTransports[0], c.dropTransport ? pool : pool + 1) << c.what;
    }
  }
}

TEST_F(UnitRules, EmbarkingNeedsATransportLeft) {
  Paint(4, 4, kTerrainPort);
  Hex(4, 4).owner = 0;
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  gScenario.seaTransports[0] = 0;
  EXPECT_FALSE(CanSetTransportModeYN(&u, kModeEmbarked));
  gScenario.seaTransports[0] = 1;
  EXPECT_TRUE(CanSetTransportModeYN(&u, kModeEmbarked));
  // A sea transport is still free and the port is still owned, so the refusal comes from the
  // bombing alone.
  Hex(4, 4).bombed = 1;
  EXPECT_FALSE(CanSetTransportModeYN(&u, kModeEmbarked));
}

TEST_F(UnitRules, CountingUnitsAround) {
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  Put(1, 0, kFoot, 4, 3);
  Put(2, 0, kFighter, 4, 4);
  Put(0, 1, kFoot, 5, 4);
  Put(1, 1, kFighter, 3, 4);
  Put(2, 1, kFoot, 6, 4);  // two hexes away
  // The first flag adds aircraft, taking the count from 1 to 2 for either value of the second. The
  // own fighter counts although it shares the unit's hex, while the unit itself and the foot at
  // (6, 4) do not.
  EXPECT_EQ(CountUnitsAround(&u, false, true), 1u);
  EXPECT_EQ(CountUnitsAround(&u, true, true), 2u);
  EXPECT_EQ(CountUnitsAround(&u, false, false), 1u);
  EXPECT_EQ(CountUnitsAround(&u, true, false), 2u);
}

}  // namespace
