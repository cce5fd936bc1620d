/*
 * Tests movement from the allowance to the final position. ResetUnitMovePoints fills a unit's
 * points, ComputeMoveRange floods gMoveGrid from its hex, GetReachAt reads the points left on a
 * hex, and MoveUnit walks the path and charges the unit. The steps must come in that order, and
 * the grid belongs to the unit it was last computed for. The tests shape the terrain so that a
 * single route is open, which makes the expected points easy to count. The last tests exercise the
 * queue that orders the flood.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules_fixture.h"
#include "world/counters.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/unitrules.h"

namespace {

using rulesfix::RulesTest;
using namespace rulesfix;

constexpr u8 kSea = 28;

class Movement : public RulesTest {
 protected:
  // Leaves only row y passable for land units: everything else becomes sea.
  void Corridor(u16 y) {
    // Row y keeps the terrain it had. Pockets and special hexes have to be painted after this
    // call, or the sea would cover them.
    for (u16 x = 0; x < kWidth; ++x) {
      for (u16 r = 0; r < kHeight; ++r) {
        if (r != y) Paint(x, r, kSea);
      }
    }
  }
  u8 ReachAt(u16 x, u16 y) {
    u8 layer = 0;
    // Drops the layer, for tests in which it makes no difference whether the unit goes in its own
    // mode or mounted.
    return GetReachAt(x, y, &layer);
  }
  UnitRec& Ready(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = Put(slot, player, equip, x, y);
    // Points are taken from the equipment and fuel as they are now, so a test that changes either
    // afterwards must reset again.
    ResetUnitMovePoints(&u);
    return u;
  }
};

TEST_F(Movement, PointsLeftAfterAPartialAndAFullMove) {
  UnitRec& tank = Ready(0, 0, kTank, 3, 5);
  ComputeMoveRange(&tank);
  // Two clear hexes from the start: 6 - 2 = 4. The hex at (9,5) is six columns away and uses up
  // all 6.
  EXPECT_EQ(ReachAt(3, 3), 4);
  EXPECT_EQ(ReachAt(9, 5), 0);
  EXPECT_EQ(ReachAt(3, 5), 6) << "the start hex keeps every point";
  EXPECT_FALSE(MoveUnit(nullptr, &tank, 3, 3, kMoveAlongPath, 0));
  EXPECT_EQ(gPathResult, kPathReached);
  EXPECT_EQ(+tank.x, 3);
  EXPECT_EQ(+tank.y, 3);
  // A move costs one point beyond its path, so a unit cannot split its allowance into several
  // moves for free.
  EXPECT_EQ(tank.movesLeft, 3) << "6 - 2 spent - 1";
  EXPECT_EQ(tank.moved, 1);
  EXPECT_EQ(tank.moveSpent, 2);
  EXPECT_EQ(GetUnitAtHex(3, 3, kLayerGround), &tank);
  EXPECT_EQ(GetUnitAtHex(3, 5, kLayerGround), nullptr);

  UnitRec& other = Ready(1, 0, kTank, 3, 7);
  ComputeMoveRange(&other);
  MoveUnit(nullptr, &other, 9, 7, kMoveAlongPath, 0);
  EXPECT_EQ(+other.x, 9);
  // Six hexes use all 6 points, and the extra point must not take the counter below 0.
  EXPECT_EQ(other.movesLeft, 0);
  EXPECT_EQ(other.movesWithFuel, 0);
}

TEST_F(Movement, FuelFollowsTheStepsUnderTheSupplyRule) {
  gSupplyRuleOn = 1;
  struct Case {
    u32 sun, ground;
    u8 fuel;
  };
  // Two hexes cost 2 (1 each; frozen ground costs class 1 two on clear terrain), doubled at
  // night and doubled again on frozen ground for a land unit.
  const Case cases[] = {{1, kGroundDry, 28}, {0, kGroundDry, 26}, {1, kGroundFrozen, 22}, {0, kGroundFrozen, 14}};
  for (const Case& c : cases) {
    gSunOutYN = c.sun;
    gGroundCondition = c.ground;
    UnitRec& tank = Ready(0, 0, kTank, 3, 5);
    tank.fuel = 30;
    // The fuel was changed after Ready, so the points are worked out again for the new amount.
    ResetUnitMovePoints(&tank);
    ComputeMoveRange(&tank);
    MoveUnit(nullptr, &tank, 3, 4, kMoveAlongPath, 0);
    ASSERT_EQ(+tank.y, 4);
    const u8 cost = GetMoveCost(1, kClear, c.ground);
    // The tank moves one clear hex. By day on dry ground that is 30 - 1 = 29; at night on frozen
    // ground the table cost of 2 is doubled twice, so 30 - 8 = 22.
    const u8 expected = static_cast<u8>(30 - cost * (c.sun ? 1 : 2) * (c.ground == kGroundFrozen ? 2 : 1));
    EXPECT_EQ(tank.fuel, expected) << "sun " << c.sun << " ground " << c.ground;
    (void)c.fuel;
  }
}

TEST_F(Movement, FirstStepOnlyTerrainClosesOnceMoved) {
  Paint(4, 3, kTerrainFirstStepOnly);
  Paint(6, 4, kTerrainFirstStepOnly);
  UnitRec& foot = Ready(0, 0, kFoot, 4, 4);
  ComputeMoveRange(&foot);
  EXPECT_EQ(ReachAt(4, 3), 0) << "entered as the first step, using every point";
  EXPECT_EQ(ReachAt(6, 4), kUnreachable) << "not a first step";
  MoveUnit(nullptr, &foot, 4, 5, kMoveAlongPath, 0);
  ASSERT_EQ(+foot.y, 5);
  // One hex walked and one point for moving, out of 3, leaves 1.
  EXPECT_EQ(foot.movesLeft, 1);
  // Right below the unit and so a single step away, yet closed, because the unit has already
  // moved.
  Paint(4, 6, kTerrainFirstStepOnly);
  ComputeMoveRange(&foot);
  EXPECT_EQ(ReachAt(4, 6), kUnreachable);
  EXPECT_EQ(gMoveGrid[4][6].layer[0].word, kMoveBlocked);

  UnitRec& second = Ready(1, 0, kFoot, 8, 4);
  Paint(8, 3, kTerrainFirstStepOnly);
  ComputeMoveRange(&second);
  MoveUnit(nullptr, &second, 8, 3, kMoveAlongPath, 0);
  EXPECT_EQ(+second.y, 3);
  EXPECT_EQ(second.movesLeft, 0);
}

TEST_F(Movement, ZonesOfControlLetAUnitLeaveAndHoldOneThatEnters) {
  Put(0, 1, kFoot, 6, 5);  // a spotted enemy
  UnitRec& leaving = Ready(1, 0, kTank, 5, 5);
  ComputeMoveRange(&leaving);
  // One step out of the zone costs the usual single point: 6 - 1 = 5.
  EXPECT_EQ(ReachAt(4, 5), 5) << "a unit that starts in a zone may leave it";
  EXPECT_EQ(ReachAt(6, 5), kUnreachable) << "a spotted enemy's hex is closed";

  gUnits[1][0] = UnitRec{};
  RulesTest::ClearLinks(&gUnits[1][0]);
  Corridor(5);
  // Column 6 is even, so of the corridor's hexes (6,4) touches just (6,5), and the zone covers
  // that one hex.
  Paint(6, 4, kClear);  // a pocket: the enemy's hex, whose zone covers (6,5) of the corridor
  Put(0, 1, kFoot, 6, 4);
  UnitRec& entering = Ready(2, 0, kTank, 3, 5);
  ComputeMoveRange(&entering);
  EXPECT_NE(gMoveGrid[6][5].layer[0].word & kMoveSpottedZoc, 0);
  // Three steps from (3,5) leave 6 - 3 = 3. The way leads over the first tank, which still stands
  // on (5,5); an own unit's hex may be passed.
  EXPECT_EQ(ReachAt(6, 5), 3);
  EXPECT_EQ(ReachAt(7, 5), kUnreachable) << "the flood does not go on from a zone hex";
  MoveUnit(nullptr, &entering, 6, 5, kMoveAlongPath, 0);
  EXPECT_EQ(+entering.x, 6);
  EXPECT_EQ(entering.movesLeft, 0) << "ending in a zone spends everything";
}

TEST_F(Movement, AHiddenEnemyAmbushesFromTheHexBeyond) {
  gFogOfWarOn = 1;
  Corridor(5);
  UnitRec& enemy = Put(0, 1, kFoot, 7, 5);
  // Cleared after Put, so that under fog the range computation has no spotted enemy to avoid.
  enemy.spotted = 0;
  UnitRec& tank = Ready(0, 0, kTank, 3, 5);
  ComputeMoveRange(&tank);
  EXPECT_EQ(ReachAt(9, 5), 0) << "under fog the hidden enemy's hex looks open";
  // The target lies beyond the enemy, so the walk has to run into it on the way and not at the
  // end.
  MoveUnit(nullptr, &tank, 9, 5, kMoveAlongPath, 0);
  EXPECT_EQ(gPathResult, kPathAmbushed);
  EXPECT_EQ(gAmbushUnit, &enemy);
  EXPECT_EQ(enemy.spotted, 1);
  EXPECT_EQ(+tank.x, 6) << "stopped on the hex before the enemy";
  // The work hex names the hex the move could not enter, here the enemy's own.
  EXPECT_EQ(gWorkHexX, 7);
  EXPECT_EQ(gWorkHexY, 5);
  EXPECT_EQ(tank.movesLeft, 0);
}

TEST_F(Movement, ADormantOwnerDoesNotAmbush) {
  gFogOfWarOn = 1;
  Corridor(5);
  // The layout is the same as in the ambush test. The tank still halts on (6,5), since the hex
  // ahead is taken, but the result is a plain stop and no ambush unit is reported.
  gPlayers[1].state = kPlayerDormant;
  UnitRec& enemy = Put(0, 1, kFoot, 7, 5);
  enemy.spotted = 0;
  UnitRec& tank = Ready(0, 0, kTank, 3, 5);
  ComputeMoveRange(&tank);
  MoveUnit(nullptr, &tank, 9, 5, kMoveAlongPath, 0);
  EXPECT_EQ(gPathResult, kPathZoneStop);
  EXPECT_EQ(gAmbushUnit, nullptr);
  EXPECT_EQ(+tank.x, 6);
}

TEST_F(Movement, AHiddenZoneStopsTheMoveInsideIt) {
  gFogOfWarOn = 1;
  Corridor(5);
  Paint(7, 6, kClear);  // a pocket below the corridor whose only neighbour on it is (7,5)
  UnitRec& enemy = Put(0, 1, kFoot, 7, 6);
  enemy.spotted = 0;
  UnitRec& tank = Ready(0, 0, kTank, 3, 5);
  ComputeMoveRange(&tank);
  MoveUnit(nullptr, &tank, 9, 5, kMoveAlongPath, 0);
  EXPECT_EQ(gPathResult, kPathZoneStop);
  EXPECT_EQ(+tank.x, 7) << "the first hex of the hidden zone";
  EXPECT_EQ(tank.movesLeft, 0);
  // After a stop inside a zone the work hex is the next one on the path, (8,5), which the tank did
  // not get to.
  EXPECT_EQ(gWorkHexX, 8);
  EXPECT_EQ(gWorkHexY, 5);
  EXPECT_EQ(enemy.spotted, 1) << "spotted from the stop hex";
}

TEST_F(Movement, AMountedUnitDismountsForAHexOnlyItsFeetReach) {
  // Six foot points pay for the rough hex at 4 and leave 2, then 1 on the clear hex behind it. The
  // truck could enter (5,5) as its first step but go no further.
  gEquipment[kFoot].maxMove = 6;
  Corridor(5);
  Paint(5, 5, 14);  // foot 4, truck first step only
  UnitRec& unit = Put(0, 0, kFoot, 4, 5);
  unit.mountEquip = kTruck;
  unit.mode = kModeMounted;
  ResetUnitMovePoints(&unit);
  ComputeMoveRange(&unit);
  EXPECT_EQ(unit.mode, kModeMounted) << "the range computation restores the mode";
  // A value that is no layer, so an output left unwritten would show.
  u8 layer = 9;
  // Layer 0 is the unit's own feet and layer 1 its truck. The hex is open to both, and the answer
  // is the foot layer, where 2 points remain.
  EXPECT_EQ(GetReachAt(5, 5, &layer), 2);
  EXPECT_EQ(layer, 0);
  EXPECT_EQ(GetReachAt(6, 5, &layer), 1);
  EXPECT_EQ(layer, 0);
  EXPECT_EQ(gMoveGrid[6][5].layer[1].word & kMoveUnreached, kMoveUnreached) << "the truck cannot pass";
  MoveUnit(nullptr, &unit, 6, 5, kMoveAlongPath, 0);
  EXPECT_EQ(+unit.x, 6);
  EXPECT_EQ(unit.mode, kModeOwn);
  EXPECT_EQ(unit.movesLeft, 0) << "charged from the foot allowance: 6 - 5 - 1";
}

TEST_F(Movement, AMountedUnitStaysMountedWhereBothReach) {
  UnitRec& unit = Put(0, 0, kFoot, 4, 5);
  unit.mountEquip = kTruck;
  unit.mode = kModeMounted;
  ResetUnitMovePoints(&unit);
  ComputeMoveRange(&unit);
  MoveUnit(nullptr, &unit, 4, 3, kMoveAlongPath, 0);
  EXPECT_EQ(unit.mode, kModeMounted);
  EXPECT_EQ(+unit.y, 3);
  EXPECT_EQ(unit.movesLeft, 3) << "truck: 6 - 2 - 1";
}

TEST_F(Movement, EngineersEaseRoughTerrainForFootUnits) {
  Corridor(5);
  Paint(5, 5, 7);  // foot cost 4
  UnitRec& foot = Ready(0, 0, kFoot, 4, 5);
  ComputeMoveRange(&foot);
  // The hex costs 4 and the unit has 3 points. In the corridor there is no way round it.
  EXPECT_EQ(ReachAt(5, 5), kUnreachable);
  Paint(3, 5, kClear);
  // The engineer stands next to the moving unit, not next to the rough hex: (3,5) touches (4,5)
  // but lies two hexes from (5,5).
  Put(1, 0, kEngineer, 3, 5);
  ComputeMoveRange(&foot);
  EXPECT_EQ(ReachAt(5, 5), 2) << "an engineer beside it makes the hex cost 1";
  EXPECT_EQ(ReachAt(6, 5), 1);
}

TEST_F(Movement, RoadsIntoTerrain32CarryOnlyFootAndTowedClass) {
  Corridor(5);
  Paint(5, 5, kTerrainCoastHill);
  Road(4, 5, 3);  // (4,5) south-east to (5,5)
  UnitRec& foot = Ready(0, 0, kFoot, 4, 5);
  ComputeMoveRange(&foot);
  EXPECT_EQ(ReachAt(5, 5), kUnreachable) << "class 0 pays 4 despite the road";
  // The foot unit must go, because the towed unit is put on the same hex.
  gUnits[0][0] = UnitRec{};
  RulesTest::ClearLinks(&gUnits[0][0]);
  UnitRec& towed = Ready(1, 0, kTowed, 4, 5);
  ComputeMoveRange(&towed);
  // Of 2 points the road takes 1. Without it the terrain costs this class 2, and the check further
  // down finds 0 left.
  EXPECT_EQ(ReachAt(5, 5), 1) << "class 3 takes the road at the terrain-2 cost";
  Hex(4, 5).roads = 0;
  ComputeMoveRange(&towed);
  EXPECT_EQ(ReachAt(5, 5), 0);
}

TEST_F(Movement, ARoadMakesHeavyTerrainCheap) {
  Corridor(5);
  Paint(5, 5, 7);
  Paint(6, 5, 7);
  // Direction 3 leads from (4,5) to (5,5) and direction 1 on to (6,5), so both steps run along the
  // road. Off the road the terrain would cost 4 a hex, more than the 3 points at hand.
  Road(4, 5, 3);
  Road(5, 5, 1);
  UnitRec& foot = Ready(0, 0, kFoot, 4, 5);
  ComputeMoveRange(&foot);
  EXPECT_EQ(ReachAt(5, 5), 2);
  EXPECT_EQ(ReachAt(6, 5), 1);
}

TEST_F(Movement, ABridgingUnitCarriesFriendsAcrossTerrain24) {
  Corridor(5);
  Paint(5, 5, kTerrainBridgeable);
  UnitRec& foot = Ready(0, 0, kFoot, 4, 5);
  ComputeMoveRange(&foot);
  // Without the bridging unit, entering takes every point, so nothing behind the hex can be
  // reached.
  EXPECT_EQ(ReachAt(5, 5), 0);
  EXPECT_EQ(ReachAt(6, 5), kUnreachable);
  Put(1, 0, kBridge, 5, 5);
  ComputeMoveRange(&foot);
  EXPECT_EQ(ReachAt(5, 5), kUnreachable) << "an own unit's hex may be passed, not entered";
  // Two steps at 1 point each: 3 - 2 = 1.
  EXPECT_EQ(ReachAt(6, 5), 1);
  MoveUnit(nullptr, &foot, 6, 5, kMoveAlongPath, 0);
  EXPECT_EQ(+foot.x, 6);
  EXPECT_EQ(GetUnitAtHex(5, 5, kLayerGround), &gUnits[1][0]);
}

TEST_F(Movement, TheSamePathEveryRunOnASymmetricMap) {
  UnitRec& tank = Ready(0, 0, kTank, 5, 2);
  std::vector<std::pair<u16, u16>> first;
  for (int run = 0; run < 3; ++run) {
    // Position and moved flag are put back by hand, so the unit map has to be rebuilt before the
    // range is computed.
    tank.x = 5;
    tank.y = 2;
    tank.moved = 0;
    RebuildUnitMap();
    ResetUnitMovePoints(&tank);
    ComputeMoveRange(&tank);
    ASSERT_EQ(BuildPath(5, 7, &tank), kPathReached);
    std::vector<std::pair<u16, u16>> path;
    // The path is stored backwards, from the target at index 0 to the start at index
    // gMovePathLength. It therefore holds one entry more than there are steps, hence the <=.
    for (u32 i = 0; i <= gMovePathLength; ++i) path.emplace_back(gMovePath[i].x, gMovePath[i].y);
    if (run == 0) {
      first = path;
      ASSERT_EQ(gMovePathLength, 5u);
      EXPECT_EQ(path.front(), std::make_pair(u16{5}, u16{7}));
      EXPECT_EQ(path.back(), std::make_pair(u16{5}, u16{2}));
      for (u32 i = 0; i + 1 < path.size(); ++i) {
        EXPECT_EQ(GetHexDistance(path[i].first, path[i].second, path[i + 1].first, path[i + 1].second), 1);
      }
    } else {
      EXPECT_EQ(path, first);
    }
  }
}

TEST_F(Movement, AllowanceAboveTheGridsFiveBitsIsCapped) {
  gEquipment[kFighter].maxMove = 40;
  UnitRec& plane = Put(0, 0, kFighter, 5, 5);
  ResetUnitMovePoints(&plane);
  EXPECT_EQ(plane.movesLeft, kMaxMovePoints);
  // Set past the reset on purpose, to show that ComputeMoveRange applies the limit by itself.
  plane.movesLeft = 40;  // a stored game may still carry more
  plane.movesWithFuel = 40;
  ComputeMoveRange(&plane);
  EXPECT_EQ(gMoveStartPoints, kMaxMovePoints);
  // The points share the word with the flags and have five bits, so 31 is the most they hold. An
  // uncapped 40 would set bit 5, which is not part of the points.
  EXPECT_EQ(gMoveGrid[5][5].layer[0].word, kMaxMovePoints) << "no point spills into the flags";
  EXPECT_EQ(ReachAt(5, 4), 30);
}

TEST_F(Movement, AMoveOnAnotherUnitsGridChangesNothing) {
  UnitRec& a = Ready(0, 0, kTank, 3, 3);
  UnitRec& b = Ready(1, 0, kTank, 8, 7);
  ComputeMoveRange(&a);
  const UnitRec before = b;
  // (4,4) is within reach of the first tank, so the refusal comes from the unit not matching the
  // grid, not from the target.
  EXPECT_FALSE(MoveUnit(nullptr, &b, 4, 4, kMoveAlongPath, 0));
  EXPECT_EQ(gPathResult, kPathBadTarget);
  EXPECT_EQ(+b.x, +before.x);
  EXPECT_EQ(+b.y, +before.y);
  EXPECT_EQ(b.moved, 0);
  EXPECT_EQ(b.movesLeft, before.movesLeft);
  EXPECT_EQ(GetUnitAtHex(8, 7, kLayerGround), &b);
}

TEST_F(Movement, BadTargetsAndUnitsOffTheMapAreRefused) {
  UnitRec& tank = Ready(0, 0, kTank, 3, 3);
  ComputeMoveRange(&tank);
  // Column 0, a row far past the map and the last column are turned down before a path is looked
  // for.
  EXPECT_EQ(BuildPath(0, 3, &tank), kPathBadTarget);
  EXPECT_EQ(BuildPath(3, 71, &tank), kPathBadTarget);
  EXPECT_EQ(BuildPath(11, 3, &tank), kPathBadTarget) << "the last column is never reachable";
  // Set after the range was computed, so a valid grid and an open target do not help a unit that
  // is off the map.
  tank.offMap = 1;
  EXPECT_FALSE(MoveUnit(nullptr, &tank, 3, 4, kMoveAlongPath, 0));
  EXPECT_EQ(+tank.y, 3);
}

TEST_F(Movement, DirectStepAndLungeUseNoPoints) {
  UnitRec& tank = Ready(0, 0, kTank, 4, 4);
  tank.entrench = 3;
  // No range has been computed: the lunge and the direct step do without the grid and leave the
  // points and the moved flag alone.
  MoveUnit(nullptr, &tank, 4, 3, kMoveLunge, 0);
  EXPECT_EQ(+tank.y, 4) << "the lunge ends where it started";
  EXPECT_EQ(tank.entrench, 3);
  EXPECT_EQ(tank.movesLeft, 6);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), &tank);
  MoveUnit(nullptr, &tank, 4, 5, kMoveDirectStep, 0);
  EXPECT_EQ(+tank.y, 5);
  // Really changing hex gives up the entrenchment, which the lunge kept.
  EXPECT_EQ(tank.entrench, 0);
  EXPECT_EQ(tank.movesLeft, 6);
  EXPECT_EQ(tank.moved, 0);
  EXPECT_EQ(GetUnitAtHex(4, 5, kLayerGround), &tank);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), nullptr);
}

TEST(HexQueue, TakesTheMostPointsAndTheEarliestAmongEquals) {
  MapRec saved = gMap;
  // The queue's limit depends on the map size, so a map size must be set before anything is
  // inserted.
  gMap.width = 10;
  gMap.height = 10;
  gHexQueueCount = 0;
  ASSERT_TRUE(QueueInsertSorted(1, 1, 5));
  ASSERT_TRUE(QueueInsertSorted(2, 2, 7));
  ASSERT_TRUE(QueueInsertSorted(3, 3, 5));
  ASSERT_TRUE(QueueInsertSorted(4, 4, 2));
  ASSERT_TRUE(QueueInsertSorted(5, 5, 5));
  // The pairs are column and points. The three entries with 5 points come out in the order they
  // went in, 1, 3, 5, which keeps the flood and its paths repeatable.
  const u8 expected[][2] = {{2, 7}, {1, 5}, {3, 5}, {5, 5}, {4, 2}};
  for (const auto& e : expected) {
    u8 x = 0, y = 0, p = 0;
    ASSERT_TRUE(QueuePopBest(&x, &y, &p));
    EXPECT_EQ(x, e[0]);
    EXPECT_EQ(p, e[1]);
  }
  u8 x = 0, y = 0, p = 0;
  EXPECT_FALSE(QueuePopBest(&x, &y, &p));
  gMap = saved;
}

TEST(HexQueue, RefusesAnEntryPastFourPerCell) {
  MapRec saved = gMap;
  gMap.width = 3;
  gMap.height = 2;
  gHexQueueCount = 0;
  // 3 by 2 hexes with four entries each make 24. Inserting one hex repeatedly shows that the limit
  // is on the total.
  for (u32 i = 0; i < 24; ++i) ASSERT_TRUE(QueueInsertSorted(1, 1, static_cast<u8>(i % 31)));
  EXPECT_FALSE(QueueInsertSorted(1, 1, 3));
  EXPECT_EQ(gHexQueueCount, 24u);
  gMap = saved;
  // Emptied by hand, since the 24 entries were not popped and would stay for the next user of the
  // queue.
  gHexQueueCount = 0;
}

TEST(HexQueue, TheWidestFloodOnTheLargestMapFits) {
  // An aircraft with 31 points over 72 x 72 hexes of mixed terrain and roads.
  std::vector<HexRec> hexes(kMaxMapSize * kMaxMapSize);
  for (u32 i = 0; i < hexes.size(); ++i) {
    // The remainder keeps the terrain at 0 to 27, below the water terrains.
    hexes[i].terrain = static_cast<u8>(i * 7 % 28);
    // 0xBB sets bits 0, 1, 3, 4, 5 and 7, a road towards each of the six neighbours.
    hexes[i].roads = static_cast<u8>(i % 3 == 0 ? 0xBB : 0);
    hexes[i].owner = -1;
  }
  const MapRec saved = gMap;
  gMap = MapRec{};
  gMap.width = kMaxMapSize;
  gMap.height = kMaxMapSize;
  gMap.hexes = hexes.data();
  gShownMap = gMap;
  rulesfix::InstallRulesEquipment();
  std::memset(gUnits, 0, sizeof gUnits);
  for (PlayerRec& p : gPlayers) p = PlayerRec{};
  gPlayers[0].state = kPlayerActive;
  gPlayers[0].coreSlots = 1;
  gEquipment[kFighter].maxMove = 31;
  gSupplyRuleOn = 0;
  UnitRec& plane = gUnits[0][0];
  plane.equip = kFighter;
  plane.mountEquip = kNoEquip;
  plane.embarkEquip = kNoEquip;
  plane.strength = 10;
  plane.x = 36;
  plane.y = 36;
  plane.containerSlot = kNoSlot;
  plane.capOfSlot = kNoSlot;
  RebuildUnitMap();
  ComputeMoveRange(&plane);
  u8 layer = 0;
  // Both targets are 30 hexes from the centre, one by rows and one by columns. The aircraft pays 1
  // a hex whatever the terrain, so 31 - 30 = 1.
  EXPECT_EQ(GetReachAt(36, 6, &layer), 1);
  EXPECT_EQ(GetReachAt(66, 36, &layer), 1);
  EXPECT_EQ(plane.cannotMove, 0);
  // gMap and gShownMap point into the local vector, so both are replaced before it is destroyed.
  gMap = saved;
  gShownMap = MapRec{};
  gEquipCount = 0;
  std::memset(gHexUnits, 0, sizeof gHexUnits);
}

}  // namespace
