/*
 * Checks how a computer player's unit picks the hex it moves to, and what those choices may leave
 * changed. Many of the tests write gMoveGrid by hand through CraftGrid, so that a choice rests on
 * a few listed hexes; others fill it with ComputeMoveRange and look at where the unit ends up. The
 * searches read reach from that shared grid and from gMoveGridUnit, so the grid has to be set up
 * for the same unit before a search is called. Pins in gAiPinned are global and outlast a test,
 * which is why the fixture clears them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/aicounts.h"
#include "ai/aimoves.h"
#include "engine/pump.h"
#include "world/movement.h"
#include "world/unitrules.h"
#include "../world/rules_fixture.h"

namespace {

using namespace rulesfix;

class AiMoveTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    gGameOver = 0;
    gWinner = kWinnerRunning;
    std::memset(gAiPinned, 0, sizeof gAiPinned);
  }
  void TearDown() override {
    gMoveGridUnit = nullptr;
    RulesTest::TearDown();
  }
  // A move grid of the test's own: only the hexes given are reached, in the layer given.
  void CraftGrid(const UnitRec* unit, std::initializer_list<std::array<u16, 3>> reached) {
    // Cells on every layer are blocked first, so reach left by an earlier grid cannot leak into
    // the next case.
    for (auto& column : gMoveGrid) {
      for (MoveCellRec& cell : column) {
        for (MoveLayerRec& l : cell.layer) l = MoveLayerRec{kMoveBlocked, kMoveStartDir};
      }
    }
    // Each entry is x, y, layer. The listed hexes get the same word, so a choice between them
    // cannot come from it.
    for (const auto& r : reached) gMoveGrid[r[0]][r[1]].layer[r[2]].word = 1;
    gMoveGridUnit = unit;
  }
  UnitRec& Walker(u32 slot, u16 x, u16 y, u8 points) {
    UnitRec& u = Put(slot, 0, kFoot, x, y);
    u.movesLeft = points;
    u.movesWithFuel = points;
    return u;
  }
};

// The box is the centre plus and minus r, cut to begin at 1 and end at (11, 9). Radius 3 around
// (11, 9) would span 8..14 by 6..12 and becomes (8..11, 6..9). With centre and radius 0 the low
// corner rises to 1 while the high one stays 0, so the box is empty and a loop from lo to hi does
// not run.
TEST_F(AiMoveTest, TheSearchBoxStopsAtColumnOneAndTheLastColumn) {
  struct Case {
    i32 x, y, r;
    AiBoxCornerRec lo, hi;
  };
  const Case cases[] = {
      {1, 1, 3, {1, 1}, {4, 4}},    {2, 5, 1, {1, 4}, {3, 6}},     {5, 5, 2, {3, 3}, {7, 7}},
      {11, 9, 3, {8, 6}, {11, 9}},  {10, 8, 1, {9, 7}, {11, 9}},   {9, 7, 1, {8, 6}, {10, 8}},
      {0, 0, 0, {1, 1}, {0, 0}},    {4, 4, 40, {1, 1}, {11, 9}},
  };
  for (const Case& c : cases) {
    AiBoxCornerRec lo{};
    AiBoxCornerRec hi{};
    AiRangeBox(c.x, c.y, c.r, &lo, &hi);
    // The unary plus passes an integer value, not a reference to the record's field, and a u8 then
    // prints as a number.
    EXPECT_EQ(+lo.x, c.lo.x) << c.x << "," << c.y << " r " << c.r;
    EXPECT_EQ(+lo.y, c.lo.y) << c.x << "," << c.y << " r " << c.r;
    EXPECT_EQ(+hi.x, c.hi.x) << c.x << "," << c.y << " r " << c.r;
    EXPECT_EQ(+hi.y, c.hi.y) << c.x << "," << c.y << " r " << c.r;
  }
}

// The value returned is the distance from the unit to the chosen hex, not to the goal. From (2,
// 5), hex (7, 5) lies 5 away and beats (5, 5) at 3, although the goal (5, 9) is nearer to the
// latter.
TEST_F(AiMoveTest, AdvanceTakesFiveHexesOverThreeAndOfFourAndFiveTheOneNearerTheGoal) {
  struct Case {
    const char* what;
    std::array<u16, 2> a, b, goal, want;
    u8 far;
  };
  const Case cases[] = {
      {"5 over a nearer 3", {5, 5}, {7, 5}, {5, 9}, {7, 5}, 5},
      {"4 nearer than 5", {6, 5}, {7, 2}, {6, 9}, {6, 5}, 4},
      {"5 nearer than 4", {6, 5}, {7, 2}, {7, 1}, {7, 2}, 5},
  };
  for (const Case& c : cases) {
    UnitRec& u = Walker(0, 2, 5, 6);
    // The unit's own hex is reachable too, at distance 0, and must lose to both candidates.
    CraftGrid(&u, {{c.a[0], c.a[1], 0}, {c.b[0], c.b[1], 0}, {2, 5, 0}});
    u16 x = 0;
    u16 y = 0;
    EXPECT_EQ(AiAdvanceHex(c.goal[0], c.goal[1], &u, &x, &y), +c.far) << c.what;
    EXPECT_EQ(x, c.want[0]) << c.what;
    EXPECT_EQ(y, c.want[1]) << c.what;
  }
}

TEST_F(AiMoveTest, ApproachTakesTheFirstNearestHexAndNoSearchGivesNone) {
  UnitRec& u = Walker(0, 2, 5, 4);
  // Both hexes lie one step from the goal. The lower row wins though it is listed second, because
  // the listing order is lost once the hexes are in the grid.
  CraftGrid(&u, {{3, 6, 0}, {3, 4, 0}});
  u16 x = 0;
  u16 y = 0;
  EXPECT_EQ(AiApproachHex(3, 5, &u, &x, &y), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // With nothing reached the two functions fail with different values, 255 for the approach and 0
  // for the advance. The common sign of failure is kAiNoHex in x.
  CraftGrid(&u, {});
  EXPECT_EQ(AiApproachHex(3, 5, &u, &x, &y), 255);
  EXPECT_EQ(x, kAiNoHex);
  EXPECT_EQ(AiAdvanceHex(3, 5, &u, &x, &y), 0);
  EXPECT_EQ(x, kAiNoHex);
}

TEST_F(AiMoveTest, NoAircraftEndsASearchAboveItsOwnCarrier) {
  Paint(4, 5, 31);
  Put(1, 0, kCarrier, 4, 5);
  UnitRec& plane = Put(0, 0, kFighter, 2, 5);
  ResetUnitMovePoints(&plane);
  // The goal is the carrier's own hex, which at distance 0 would win the approach outright if it
  // were not passed over.
  CraftGrid(&plane, {{4, 5, 0}, {3, 5, 0}, {6, 5, 0}});
  u16 x = 0;
  u16 y = 0;
  AiApproachHex(4, 5, &plane, &x, &y);
  EXPECT_FALSE(x == 4 && y == 5);
  AiAdvanceHex(4, 5, &plane, &x, &y);
  EXPECT_FALSE(x == 4 && y == 5);
  EXPECT_EQ(x, 6);  // the farthest other hex
}

// Enemies in columns 6, 7 and 8 are 1, 2 and 3 hexes from (5, 5). Layer 1 means reached by
// transport. The spotted mark matters only under fog.
TEST_F(AiMoveTest, AHexReachedOnlyTransportedIsExposedToSpottedEnemyLandUnitsWithinTwoHexes) {
  struct Case {
    const char* what;
    u8 layer;
    u16 equip;
    u16 ex;
    u8 spotted;
    u32 fog;
    bool exposed;
  };
  const Case cases[] = {
      {"spotted next to it", 1, kFoot, 6, 1, 1, true},  {"unspotted under fog", 1, kFoot, 6, 0, 1, false},
      {"unspotted, no fog", 1, kFoot, 6, 0, 0, true},   {"two away", 1, kTank, 7, 1, 1, true},
      {"three away", 1, kFoot, 8, 1, 1, false},          {"reached on foot", 0, kFoot, 6, 1, 1, false},
      {"a plane", 1, kFighter, 6, 1, 1, false},
  };
  for (const Case& c : cases) {
    std::memset(gUnits, 0, sizeof gUnits);
    UnitRec& u = Walker(0, 2, 5, 3);
    UnitRec& e = Put(0, 1, c.equip, c.ex, 5);
    e.spotted = c.spotted;
    gFogOfWarOn = c.fog;
    CraftGrid(&u, {{5, 5, c.layer}});
    EXPECT_EQ(AiIsHexExposedYN(5, 5), +c.exposed) << c.what;
  }
}

// The centre hex counts as well as its neighbours: the walker on (5, 5) is the one ground enemy
// and the fighter on (5, 4) the one in the air, 2 together.
TEST_F(AiMoveTest, EnemiesAroundCountByLayer) {
  Put(0, 1, kFoot, 5, 5);
  Put(1, 1, kFighter, 5, 4);
  Put(2, 1, kFoot, 5, 3);  // two hexes away
  Put(0, 0, kFoot, 6, 5);  // own
  EXPECT_EQ(AiCountEnemiesAround(5, 5, kAiCountGround), 1);
  EXPECT_EQ(AiCountEnemiesAround(5, 5, kAiCountAir), 1);
  EXPECT_EQ(AiCountEnemiesAround(5, 5, kAiCountBoth), 2);
  EXPECT_EQ(AiCountEnemiesAround(0, 0, kAiCountBoth), 0);
}

TEST_F(AiMoveTest, TheRadiusOfAnUnmovedWalkerWithATruckIsItsMountedPointsAndLeavesItAsItWas) {
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  u.mountEquip = kTruck;
  ResetUnitMovePoints(&u);
  // A byte copy takes any padding along, so the memcmp below compares like with like.
  UnitRec before;
  std::memcpy(&before, &u, sizeof before);
  EXPECT_EQ(AiOtherModeMovePoints(&u), 6);
  EXPECT_EQ(std::memcmp(&before, &u, sizeof before), 0);
  u.moved = 1;
  EXPECT_EQ(AiOtherModeMovePoints(&u), 3);
  u.moved = 0;
  u.mode = kModeMounted;
  ResetUnitMovePoints(&u);
  EXPECT_EQ(AiOtherModeMovePoints(&u), 3);
}

TEST_F(AiMoveTest, SearchesLeaveTheUnitAndTheUnitMapAsTheyWere) {
  UnitRec& u = Put(0, 0, kFoot, 4, 4);
  u.mountEquip = kTruck;
  u.strength = 5;
  Put(0, 1, kFoot, 7, 4);
  Put(1, 1, kFighter, 4, 7);
  ComputeMoveRange(&u);
  UnitRec before;
  std::memcpy(&before, &u, sizeof before);
  // The whole unit map is copied, so a unit left behind on any trial hex would show.
  std::vector<UnitMapCellRec> cells(&gHexUnits[0][0], &gHexUnits[0][0] + kMaxMapSize * kMaxMapSize);
  u16 x = 0;
  u16 y = 0;
  AiFindRefitHex(&u, &x, &y);
  EXPECT_NE(x, kAiNoHex);
  AiApproachHex(8, 4, &u, &x, &y);
  AiAdvanceHex(8, 4, &u, &x, &y);
  AiOtherModeMovePoints(&u);
  AiIsHexExposedYN(6, 4);
  EXPECT_EQ(std::memcmp(&before, &u, sizeof before), 0);
  EXPECT_EQ(std::memcmp(cells.data(), gHexUnits, sizeof gHexUnits), 0);
}

TEST_F(AiMoveTest, TheRefitHexHasNoEnemyAroundAndPrefersOneReachedOnFoot) {
  UnitRec& u = Walker(0, 4, 4, 3);
  Put(0, 1, kFoot, 4, 2);  // next to (4, 3)
  // (4, 3) has an enemy beside it, (2, 4) is reached by transport and (6, 6) on foot. Each later
  // grid takes away the former winner, down to no hex at all.
  CraftGrid(&u, {{4, 3, 0}, {2, 4, 1}, {6, 6, 0}});
  u16 x = 0;
  u16 y = 0;
  AiFindRefitHex(&u, &x, &y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 6);
  CraftGrid(&u, {{4, 3, 0}, {2, 4, 1}});
  AiFindRefitHex(&u, &x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 4);
  CraftGrid(&u, {{4, 3, 0}});
  AiFindRefitHex(&u, &x, &y);
  EXPECT_EQ(x, kAiNoHex);
}

TEST_F(AiMoveTest, AMountedUnitSentWhereItWalksDismountsFirstAndOneSentFartherRides) {
  UnitRec& u = Put(0, 0, kFoot, 3, 4);
  u.mountEquip = kTruck;
  u.mode = kModeMounted;
  ResetUnitMovePoints(&u);
  ComputeMoveRange(&u);
  AiMoveUnit(&u, 4, 4);
  EXPECT_EQ(+u.mode, kModeOwn);
  EXPECT_EQ(+u.x, 4);

  UnitRec& v = Put(1, 0, kFoot, 3, 7);
  v.mountEquip = kTruck;
  v.mode = kModeMounted;
  ResetUnitMovePoints(&v);
  ComputeMoveRange(&v);
  // Five hexes are beyond the 3 points this unit has on foot but within the 6 its truck gives.
  AiMoveUnit(&v, 8, 7);
  EXPECT_EQ(+v.mode, kModeMounted);
  EXPECT_EQ(+v.x, 8);
}

TEST_F(AiMoveTest, MovingTowardAGoalPinsTheUnitAndAWithdrawnUnitIsPinned) {
  UnitRec& u = Walker(0, 2, 5, 3);
  ComputeMoveRange(&u);
  AiMoveToward(&u, 10, 5);
  // Three points carry the unit from column 2 to column 5, well short of the goal, and it is
  // pinned all the same.
  EXPECT_EQ(+u.x, 5);
  EXPECT_EQ(gAiPinned[0], 1);

  UnitRec& hurt = Walker(1, 6, 8, 3);
  hurt.strength = 4;
  Put(0, 1, kFoot, 6, 7);
  AiWithdrawToRefit(&hurt);
  EXPECT_EQ(gAiPinned[1], 1);
  EXPECT_GE(GetHexDistance(hurt.x, hurt.y, 6, 7), 2);
  const u16 where = hurt.x;
  AiWithdrawToRefit(&hurt);  // pinned: stays
  EXPECT_EQ(+hurt.x, where);
}

}  // namespace
