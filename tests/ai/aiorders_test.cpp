/*
 * Follows the computer player's orders from the table of passes down to single moves, judging them
 * by where units end up, whether they attacked and whether they are pinned. Single steps such as
 * AiEscortCarrier read the unit's reach, so a range is computed for that unit just before they are
 * called. Whole orders through AiOrderUnit need Survey to have run on the units as placed, and
 * some also need a Focus to head for. A pin keeps a unit in place for later orders, so loops that
 * reuse a slot clear gAiPinned before each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "ai/ai.h"
#include "ai/aiairnaval.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "ai/aimoves.h"
#include "ai/aiorders.h"
#include "ai/aitargets.h"
#include "engine/pump.h"
#include "world/map.h"
#include "world/map_state.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/units.h"
#include "world/movement.h"
#include "world/unitrules.h"
#include "ai_fixture.h"

namespace {

using namespace rulesfix;

using AiOrderTest = aifix::AiRulesTest;

// Position n of the string stands for pass n. Class 5, "011111", is left out of pass 0 alone, and
// class 11, "010000", is ordered in pass 1 alone. Classes 20 and 255 have no pass and must give
// false in each one.
TEST(AiPassTable, EachClassIsOrderedInItsPasses) {
  struct Case {
    u8 cls;
    const char* passes;  // '1' where the pass orders the class
  };
  const Case cases[] = {
      {0, "000011"},  {1, "000011"},  {2, "111111"},  {3, "000011"},  {4, "000100"},  {5, "011111"},
      {6, "011111"},  {7, "000111"},  {8, "000011"},  {9, "000011"},  {10, "000100"}, {11, "010000"},
      {12, "000100"}, {13, "111111"}, {14, "000100"}, {15, "001000"}, {16, "000100"}, {17, "000100"},
      {18, "000001"}, {19, "000001"}, {20, "000000"}, {255, "000000"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (u8 pass = 0; pass < kAiOrderPasses; ++pass) got += AiPassOrdersClassYN(pass, c.cls) ? '1' : '0';
    EXPECT_EQ(got, c.passes) << "class " << int(c.cls);
  }
  // A pass one beyond the last gives false even for class 2, which is ordered in every valid pass.
  EXPECT_FALSE(AiPassOrdersClassYN(kAiOrderPasses, 2));
}

// The class comes from the unit's own equipment even while it rides, so a mounted walker keeps the
// passes of class 0 and does not take those of its truck.
TEST_F(AiOrderTest, AMountedUnitIsOrderedByItsOwnClass) {
  UnitRec& rider = Ready(0, 0, kFoot, 2, 2);
  rider.mountEquip = kTruck;
  rider.mode = kModeMounted;
  EXPECT_EQ(AiPassClass(&rider), 0);
  rider.mode = kModeOwn;
  EXPECT_EQ(AiPassClass(&Ready(1, 0, kCarrier, 9, 9)), 11);
}

TEST_F(AiOrderTest, ALandUnitTakesAnEmptyEnemyObjectiveWithinReach) {
  UnitRec& foot = Ready(0, 0, kFoot, 2, 2);
  // The second index is the owner: both entries stand in player 1's list, which is searched for a
  // unit of player 0. They are written by hand to fix their order, with the hex two steps away
  // ahead of the one beside the unit.
  gAiObjectives[0][1] = AiObjectiveRec{4, 2, 0, 0, 0, 255, 0, 0};
  gAiObjectives[1][1] = AiObjectiveRec{3, 2, 0, 0, 0, 255, 0, 0};
  gAiObjectiveCount[1] = 2;
  ComputeMoveRange(&foot);
  AiGrabEmptyObjective(&foot);
  EXPECT_EQ(+foot.x, 4);  // the first in list order, not the nearest
  EXPECT_EQ(+foot.y, 2);

  // A pinned unit keeps its place; a held objective is not empty.
  UnitRec& other = Ready(1, 0, kFoot, 6, 6);
  // The objective set next lies right beside this unit and in easy reach, so the pin alone holds
  // it back.
  AiPin(&other);
  gAiObjectives[0][1] = AiObjectiveRec{7, 6, 0, 0, 0, 255, 0, 0};
  gAiObjectiveCount[1] = 1;
  ComputeMoveRange(&other);
  AiGrabEmptyObjective(&other);
  EXPECT_EQ(+other.x, 6);
}

// The function returns false, with kAiNoHex in x, when staying is best. The same unit is tried
// with strong entrenchment and then with none, so what changes the answer is the cover of its own
// hex against that of the hexes around.
TEST_F(AiOrderTest, AUnitNearItsTargetOnItsBestCoveredHexStays) {
  UnitRec& foot = Ready(0, 0, kFoot, 3, 3);
  foot.entrench = 9;  // no open hex around gives that cover
  ComputeMoveRange(&foot);
  u16 x = 0;
  u16 y = 0;
  EXPECT_FALSE(AiBestDefensiveHex(6, 3, &foot, &x, &y));
  EXPECT_EQ(x, kAiNoHex);

  foot.entrench = 0;
  Paint(4, 3, 5);  // a covered hex in reach
  ComputeMoveRange(&foot);
  u8 layer = 0;
  // If the painted hex were out of reach, the choice checked below would prove nothing, so the
  // test stops here.
  ASSERT_NE(GetReachAt(4, 3, &layer), kUnreachable);
  EXPECT_TRUE(AiBestDefensiveHex(6, 3, &foot, &x, &y));
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 3);
}

TEST_F(AiOrderTest, AFighterCoversTheUncoveredCarrierFromItsFarthestNeighbour) {
  Sea(5, 3, 11, 9);
  const UnitRec& carrier = Ready(0, 0, kCarrier, 8, 6);
  UnitRec& fighter = Ready(1, 0, kFighter, 3, 6);
  ComputeMoveRange(&fighter);
  i32 best = -1;
  u16 bx = 0;
  u16 by = 0;
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (!AiNeighbourHex(dir, carrier.x, carrier.y, &nx, &ny)) continue;
    const i32 d = GetHexDistance(static_cast<i16>(nx), static_cast<i16>(ny), 3, 6);
    // The strict comparison keeps the first of equally far neighbours in the order of
    // kAiNeighbourDirs. The expected hex depends on this tie rule, so it has to agree with the one
    // in AiFighterCoverCarrier. Distances are taken from the fighter's starting hex (3, 6), before
    // it moves.
    if (d > best) {
      best = d;
      bx = nx;
      by = ny;
    }
  }
  AiFighterCoverCarrier(&fighter);
  EXPECT_EQ(+fighter.x, bx);
  EXPECT_EQ(+fighter.y, by);
  EXPECT_TRUE(AiIsPinnedYN(&fighter));

  // A second fighter finds the carrier covered and stays.
  UnitRec& second = Ready(2, 0, kFighter, 2, 2);
  ComputeMoveRange(&second);
  AiFighterCoverCarrier(&second);
  EXPECT_EQ(+second.x, 2);
  // Finding nothing to cover leaves the unit unpinned, so it stays free for another order.
  EXPECT_FALSE(AiIsPinnedYN(&second));
}

TEST_F(AiOrderTest, TheStandOffBoxLiesAwayFromTheEnemy) {
  // Radius 4 around (10, 10): the plain box is (6..14, 6..14); h = 2.
  struct Case {
    u8 dir;
    i32 lox, loy, hix, hiy;
  };
  // Each box keeps the centre and is 4 wide and 4 high, half the plain box in both directions.
  // Direction 0 takes the low rows, 6..10, and columns 10 - 2 to 10 + 2. Direction 1 takes the
  // corner of 10..14 by 6..10. The odd directions give corners, the even ones the middle of a
  // side.
  const Case cases[] = {
      {0, 8, 6, 12, 10}, {1, 10, 6, 14, 10}, {2, 10, 8, 14, 12}, {3, 10, 10, 14, 14},
      {4, 8, 10, 12, 14}, {5, 6, 10, 10, 14}, {6, 6, 8, 10, 12}, {7, 6, 6, 10, 10},
  };
  // On a smaller map the plain box would be cut at the edge and the halves would no longer fit the
  // table. The two assertions below confirm that it is whole.
  gMap.width = 40;
  gMap.height = 40;
  AiBoxCornerRec plainLo{};
  AiBoxCornerRec plainHi{};
  AiRangeBox(10, 10, 4, &plainLo, &plainHi);
  ASSERT_EQ(plainLo.x, 6);
  ASSERT_EQ(plainHi.x, 14);
  for (const Case& c : cases) {
    AiBoxCornerRec lo{};
    AiBoxCornerRec hi{};
    AiStandOffBox(10, 10, 4, c.dir, &lo, &hi);
    EXPECT_EQ(lo.x, c.lox) << "dir " << int(c.dir);
    EXPECT_EQ(lo.y, c.loy) << "dir " << int(c.dir);
    EXPECT_EQ(hi.x, c.hix) << "dir " << int(c.dir);
    EXPECT_EQ(hi.y, c.hiy) << "dir " << int(c.dir);
  }
}

TEST_F(AiOrderTest, TheBombardReachIsTheRangeTimesTheModifierAtMost255) {
  UnitRec& ship = Ready(0, 0, kDestroyer, 9, 9);
  struct Case {
    u8 range;
    u16 modifier;
    u8 reach;
  };
  // A modifier of 0 counts as 1, so range 3 stays 3. The product is capped before it is narrowed
  // to a byte: 20 * 13 = 260 gives 255, where plain narrowing would give 4.
  const Case cases[] = {{3, 0, 3}, {3, 1, 3}, {3, 4, 12}, {20, 12, 240}, {20, 13, 255}, {200, 300, 255}};
  for (const Case& c : cases) {
    gEquipment[kDestroyer].range = c.range;
    gMap.islandRangeModifier = c.modifier;
    EXPECT_EQ(AiBombardReach(&ship), c.reach) << int(c.range) << " x " << c.modifier;
  }
}

TEST_F(AiOrderTest, AClassNineShipDoesNotJoinACarrierWithTwoEscortsBeside) {
  Sea(2, 2, 11, 9);
  const UnitRec& carrier = Ready(0, 0, kCarrier, 7, 5);
  UnitRec& ship = Ready(3, 0, kDestroyer, 4, 5);
  u16 placed = 0;
  u16 free[6][2];
  u32 freeCount = 0;
  for (u8 dir : kAiNeighbourDirs) {
    u16 nx = 0;
    u16 ny = 0;
    if (!AiNeighbourHex(dir, carrier.x, carrier.y, &nx, &ny)) continue;
    free[freeCount][0] = nx;
    free[freeCount][1] = ny;
    ++freeCount;
  }
  // Four neighbours leave at least two free after the escorts are placed, so the ship does not
  // stay away for want of room.
  ASSERT_GE(freeCount, 4u);
  for (u16 i = 0; i < 2; ++i) {
    Ready(1 + i, 0, kDestroyer, free[i][0], free[i][1]);
    ++placed;
  }
  ComputeMoveRange(&ship);
  AiEscortCarrier(&ship);
  EXPECT_EQ(+ship.x, 4);
  EXPECT_FALSE(AiIsPinnedYN(&ship));

  // With one escort beside, the ship joins.
  gUnits[2][0].strength = 0;
  // The strength was set directly, so the unit map has to be rebuilt before the sunk escort's hex
  // counts as empty.
  RebuildUnitMap();
  ComputeMoveRange(&ship);
  AiEscortCarrier(&ship);
  EXPECT_EQ(GetHexDistance(static_cast<i16>(ship.x), static_cast<i16>(ship.y), 7, 5), 1);
  EXPECT_TRUE(AiIsPinnedYN(&ship));
  (void)placed;
}

// The enemy starts right beside the carrier, where an attack would need no move. Both the attack
// mark and the enemy's strength are checked, so an exchange of fire would show on either side.
TEST_F(AiOrderTest, ACarrierNeverAttacks) {
  Sea(2, 2, 11, 9);
  UnitRec& carrier = Ready(0, 0, kCarrier, 6, 5);
  UnitRec& enemy = Ready(0, 1, kDestroyer, 7, 5);
  const u8 before = enemy.strength;
  Survey();
  AiOrderUnit(&carrier, 0);
  EXPECT_EQ(+carrier.attacked, 0);
  EXPECT_EQ(+enemy.strength, +before);
  // With the enemy beside it, it draws off to a hex with no enemy around.
  EXPECT_GT(GetHexDistance(static_cast<i16>(carrier.x), static_cast<i16>(carrier.y), 7, 5), 1);
}

// An order in the order phase resupplies a unit short of ammunition where it stands; a garrison
// sent onward (flag set) advances instead and is not resupplied.
TEST_F(AiOrderTest, ASentOnGarrisonAdvancesAndIsNotResupplied) {
  struct Case {
    u8 flag;
    bool advances;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    battlekit::ClearUnits();
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    UnitRec& foot = Ready(0, 0, kFoot, 2, 5);
    // One round is low enough for the order to resupply the unit. The enemy stands nine columns
    // off, beyond its reach, so the flag alone decides between resupply and advance.
    foot.ammo = 1;
    Ready(0, 1, kFoot, 11, 9);
    Focus(0, 11, 9, 11, 9);
    Survey();
    AiOrderUnit(&foot, c.flag);
    EXPECT_EQ(foot.x != 2, c.advances) << "flag " << int(c.flag);
    EXPECT_EQ(foot.ammo > 1, !c.advances) << "flag " << int(c.flag);
  }
}

// The spare fuel is what remains after the flight to the nearest base, reported while it is at
// least 0 and below two turns of movement. From (6, 5) to (2, 5) is 4 hexes: by day fuel 4 leaves
// 0, by night the same flight takes 8. Too little fuel to arrive, two full turns to spare, or the
// supply rule switched off all give kAiNoSpareFuel.
TEST_F(AiOrderTest, APlaneIsShortOfFuelWhileItReachesABaseWithLessThanTwoTurnsToSpare) {
  constexpr u16 kFieldX = 2;
  constexpr u16 kFieldY = 5;
  Paint(kFieldX, kFieldY, kTerrainAirfield);
  Hex(kFieldX, kFieldY).owner = 0;
  // Painting the hex does not enter it in the list of airfields, so the list is rebuilt after the
  // terrain and owner are set.
  BuildAirfieldList();
  UnitRec& plane = Ready(0, 0, kFighter, 6, 5);
  const i32 d = GetHexDistance(6, 5, kFieldX, kFieldY);
  const i32 twoTurns = 2 * gEquipment[kFighter].maxMove;
  struct Case {
    i32 fuel;
    u8 sunOut;
    u32 supply;
    i32 spare;
  };
  // By night every hex flown costs two. A plane with less fuel than its allowance has spent
  // nothing on its own hex: with fuel d it is short, not stranded.
  const Case cases[] = {
      {d - 1, 1, 1, kAiNoSpareFuel}, {d, 1, 1, 0},     {d + twoTurns - 1, 1, 1, twoTurns - 1},
      {d + twoTurns, 1, 1, kAiNoSpareFuel},             {d, 0, 1, kAiNoSpareFuel},
      {2 * d, 0, 1, 0},             {2 * d + twoTurns - 1, 0, 1, twoTurns - 1},
      {2 * d + twoTurns, 0, 1, kAiNoSpareFuel},         {d, 1, 0, kAiNoSpareFuel},
  };
  for (const Case& c : cases) {
    gSunOutYN = c.sunOut;
    gSupplyRuleOn = c.supply;
    plane.fuel = static_cast<u8>(c.fuel);
    // The points depend on fuel and the range depends on the points, so the order is fuel, points,
    // range.
    ResetUnitMovePoints(&plane);
    ComputeMoveRange(&plane);
    EXPECT_EQ(AiPlaneSpareFuel(&plane), c.spare) << "fuel " << c.fuel << " sun " << int(c.sunOut) << " supply " << c.supply;
  }
}

TEST_F(AiOrderTest, AFighterAboardACarrierStaysAboardAtNightAndTakesOffByDay) {
  Sea(5, 2, 11, 9);
  for (u8 sun : {0, 1}) {
    battlekit::ClearUnits();
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    UnitRec& carrier = Ready(0, 0, kCarrier, 8, 5);
    UnitRec& fighter = Ready(1, 0, kFighter, 8, 5);
    Board(carrier, fighter, 0);
    gSunOutYN = sun;
    Survey();
    AiOrderUnit(&fighter, 0);
    if (sun == 0) {
      // Being aboard is recorded on both sides, in the fighter's container and in the carrier's
      // slot list, and the two must still agree after the order.
      EXPECT_EQ(GetContainer(&fighter), &carrier);
      EXPECT_EQ(+carrier.carriedSlot[0], +fighter.slot);
      EXPECT_FALSE(IsUnitOnMapYN(&fighter));
    } else {
      EXPECT_EQ(GetContainer(&fighter), nullptr);
      ASSERT_TRUE(IsUnitOnMapYN(&fighter));
      EXPECT_EQ(GetUnitAtHex(fighter.x, fighter.y, kLayerAir), &fighter);
      // With no enemy about it covers its own carrier from a neighbouring hex.
      EXPECT_EQ(GetHexDistance(static_cast<i16>(fighter.x), static_cast<i16>(fighter.y), 8, 5), 1);
    }
  }
}

// The goal is rolled around the nearest unseen enemy, at (6, 5), so each flight ends within two
// columns and two rows of it. Sixteen seeds must give at least three different ends, which a fixed
// goal would not.
TEST_F(AiOrderTest, WithNoEnemySpottedAPatrolHeadsNearTheNearestUnseenEnemy) {
  UnitRec& near = Ready(0, 1, kFoot, 6, 5);
  UnitRec& far = Ready(1, 1, kFoot, 11, 9);
  std::set<std::pair<u16, u16>> ends;
  for (u32 seed = 1; seed <= 16; ++seed) {
    near.spotted = 0;  // the last flight saw it
    far.spotted = 0;
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    UnitRec& plane = Ready(2, 0, kFighter, 3, 3);
    SeedRandom(seed);
    ComputeMoveRange(&plane);
    AiAirPatrol(&plane);
    EXPECT_LE(std::abs(plane.x - 6), 2) << "seed " << seed;
    EXPECT_LE(std::abs(plane.y - 5), 2) << "seed " << seed;
    EXPECT_TRUE(AiIsPinnedYN(&plane));
    const u16 px = plane.x;
    const u16 py = plane.y;
    ends.insert({px, py});
  }
  EXPECT_GT(ends.size(), 2u) << "the point is rolled";

  // A spotted enemy is the goal itself, however far.
  near.spotted = 0;
  far.spotted = 1;
  std::memset(gAiPinned, 0, sizeof gAiPinned);
  UnitRec& plane = Ready(2, 0, kFighter, 3, 3);
  ComputeMoveRange(&plane);
  const i32 before = GetHexDistance(3, 3, 11, 9);
  AiAirPatrol(&plane);
  EXPECT_LT(GetHexDistance(static_cast<i16>(plane.x), static_cast<i16>(plane.y), 11, 9), before);
  // Passing column 6 shows that the plane did not settle for the nearer enemy, which is unseen
  // this time.
  EXPECT_GT(+plane.x, 6);
}

// West of the strait (columns 0..3) the own coast, east of it (8..11) the enemy's.
class AiSeaLegTest : public AiOrderTest {
 protected:
  void SetUp() override {
    AiOrderTest::SetUp();
    // The strait runs through every row, so no land joins the two coasts and a unit can cross only
    // by sea.
    Sea(4, 0, 7, kHeight - 1);
    gScenario.seaTransports[0] = 2;
    gScenario.seaTransportEquip[0] = kSeaLift;
    // A town on each coast makes each coast a continent of its own.
    Town(1, 2, 0);
    Town(10, 2, 1);
  }
  void Town(u16 x, u16 y, i8 owner) {
    Paint(x, y, kTerrainCity);
    Hex(x, y).owner = owner;
    // With the starting owner equal to the present one, the town does not look captured.
    Hex(x, y).startOwner = owner;
  }
  // The mode and the transport are set before the unit map and the points are worked out, since
  // both are derived from the unit as it then is.
  UnitRec& Embarked(u32 slot, u16 x, u16 y) {
    UnitRec& u = Put(slot, 0, kFoot, x, y);
    u.mode = kModeEmbarked;
    u.embarkEquip = kSeaLift;
    RebuildUnitMap();
    ResetUnitMovePoints(&u);
    return u;
  }
};

TEST_F(AiSeaLegTest, AnEmbarkedUnitLandsOnlyWhereTheEnemyIsAndOtherwiseSailsOn) {
  struct Case {
    u16 x;
    bool lands;
  };
  // Beside the own coast, which no enemy holds, it stays aboard; beside the enemy's it lands.
  for (const Case c : {Case{4, false}, Case{7, true}}) {
    // Column 4 is the water beside the own coast and column 7 the water beside the enemy's. The
    // first unit must end the order still afloat, in columns 5 to 7; the second steps onto column
    // 8.
    battlekit::ClearUnits();
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    Ready(0, 1, kFoot, 10, 5);
    UnitRec& u = Embarked(0, c.x, 5);
    Focus(0, 10, 5, 10, 5);
    Survey();
    AiOrderUnit(&u, 0);
    if (c.lands) {
      EXPECT_NE(+u.mode, +kModeEmbarked);
      EXPECT_EQ(+u.x, 8);
    } else {
      EXPECT_EQ(+u.mode, +kModeEmbarked);
      EXPECT_GT(+u.x, c.x) << "sails toward its target";
      EXPECT_LE(+u.x, 7);
    }
  }
}

TEST_F(AiSeaLegTest, ACautiousUnitOnAContinentTheEnemyHasLeftEmbarksAtAPortAndSails) {
  struct Case {
    u8 stance;
    bool enemyAtHome;
    bool embarks;
  };
  // Stance 1 with no enemy on the home continent is the one combination that embarks. The last row
  // keeps stance 1 and adds an enemy at (0, 9), on the same coast, and that is enough to keep the
  // unit ashore.
  const Case cases[] = {{1, false, true}, {2, false, false}, {0, false, false}, {1, true, false}};
  Paint(3, 5, kTerrainPort);
  Hex(3, 5).owner = 0;
  for (const Case& c : cases) {
    battlekit::ClearUnits();
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    gPlayers[0].stance = c.stance;
    Ready(0, 1, kFoot, 10, 5);
    if (c.enemyAtHome) Ready(1, 1, kFoot, 0, 9);
    UnitRec& u = Ready(0, 0, kFoot, 3, 5);
    Focus(0, 10, 5, 10, 5);
    Survey();
    AiComputeMoveRange(&u);
    AiAdvance(&u);
    const std::string what = "stance " + std::to_string(c.stance) + (c.enemyAtHome ? ", enemy at home" : "");
    EXPECT_EQ(u.mode == kModeEmbarked, c.embarks) << what;
    if (c.embarks) {
      EXPECT_EQ(+u.embarkEquip, +kSeaLift) << what;
      EXPECT_GT(+u.x, 3) << what << ": it sails at once";
      EXPECT_TRUE(AiIsPinnedYN(&u)) << what;
    } else {
      // The unit may still walk about, but columns 0 to 3 are the land on its side.
      EXPECT_LT(+u.x, 4) << what;
    }
  }
}

// A full phase leaves the pass at the last one, kAiOrderPasses - 1, and not one beyond it. Once
// the game is over the phase leaves the pass alone: it is set to 0 first so that a phase running
// through to the end would show.
TEST_F(AiOrderTest, TheOrderPhaseLeavesGameOverAndPassAsItFoundThem) {
  Ready(0, 0, kFoot, 2, 2);
  Ready(0, 1, kFoot, 9, 8);
  Survey();
  AiChooseFocus();
  AiOrderAllUnits();
  EXPECT_EQ(gAiOrderPass, kAiOrderPasses - 1);
  gGameOver = 1;
  gAiOrderPass = 0;
  AiOrderAllUnits();
  EXPECT_EQ(gAiOrderPass, 0);
}

}  // namespace
