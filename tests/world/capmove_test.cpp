/*
 * These tests move a ship together with the fighters flying cap around it, on open sea, and check
 * positions, points and links afterwards. A test first attaches fighters to the carrier in
 * gUnits[0][0], then has ComputeMoveRangeWithCap fill the reach grid, which GetReachAt reads, and
 * then calls MoveUnitWithCap, which relies on that same grid. The grid is shared state: computing
 * a range for another unit, or for the ship alone, makes it useless for the group move.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "event_fixture.h"
#include "rules_fixture.h"
#include "world/capmove.h"
#include "world/movement.h"
#include "world/unitrules.h"

namespace {

constexpr u8 kDeepWater = 31;

// Open sea with a carrier of player 0 at (5, 5); fog off, no supply rule.
class CapMove : public rulesfix::RulesTest {
 protected:
  // The base set-up runs first and the whole map is then painted as deep water, so terrain does
  // not block the ship in these tests.
  void SetUp() override {
    RulesTest::SetUp();
    for (HexRec& h : hexes_) h.terrain = kDeepWater;
    Carrier(5, 5);
  }
  // Fills slot 0 of player 0, so a second call puts the carrier somewhere else for the test, as
  // the north-west case does with (3, 5). It must come before Fighter, which reads the ship's
  // position.
  UnitRec& Carrier(u16 x, u16 y) {
    UnitRec& c = Put(0, 0, rulesfix::kCarrier, x, y);
    c.movesLeft = c.movesWithFuel = 6;
    return c;
  }
  // A fighter of the player in direction dir from the carrier, on its cap.
  UnitRec& Fighter(u32 slot, u8 dir, u8 points = 8) {
    UnitRec& ship = gUnits[0][0];
    u16 x = ship.x, y = ship.y;
    // Moves the copied coordinates one hex in direction dir; for kCapSameHex they stay on the
    // ship's hex.
    StepHex(dir, &x, &y);
    UnitRec& f = Put(slot, 0, rulesfix::kFighter, x, y);
    f.movesLeft = f.movesWithFuel = points;
    AddToCap(&ship, &f, dir);
    return f;
  }
  // The coordinates come in by value, so stepping them leaves the caller's position unchanged.
  static std::pair<u16, u16> At(u16 x, u16 y, u8 dir) {
    StepHex(dir, &x, &y);
    return {x, y};
  }
};

TEST_F(CapMove, TheGroupMovesAtTheSpeedOfItsSlowestMember) {
  UnitRec& fighter = Fighter(1, kCapSameHex, 4);
  UnitRec& ship = gUnits[0][0];
  // The smaller of the ship's 6 points and the fighter's 4 limits the whole group.
  EXPECT_EQ(GetCapGroupMovePoints(&ship), 4);
  ComputeMoveRangeWithCap(&ship);
  u8 layer = 9;
  // From (5, 5) to (5, 2) is 3 hexes, within the group's 4 points, but the grid shows what the
  // ship itself has left, 6 - 3 = 3, not 4 - 3 = 1.
  EXPECT_EQ(GetReachAt(5, 2, &layer), 3) << "the ship's own 6 less the 3 spent";
  EXPECT_EQ(GetReachAt(5, 9, &layer), kUnreachable) << "the last row is outside the interior";
  EXPECT_EQ(ship.movesLeft, 6) << "the range computation gives the points back";
  MoveUnitWithCap(nullptr, &ship, 5, 2, kMoveAlongPath, 0);
  // The unary plus makes a plain int, so EXPECT_EQ, which takes its arguments by reference, binds
  // to a copy and not to the field in the record.
  EXPECT_EQ(+ship.x, 5);
  EXPECT_EQ(+ship.y, 2);
  EXPECT_EQ(ship.movesLeft, 6 - 3 - 1);
  EXPECT_EQ(fighter.movesLeft, 0);
  EXPECT_EQ(+fighter.x, 5) << "the fighter over the ship's hex stays over it";
  EXPECT_EQ(+fighter.y, 2);
  EXPECT_EQ(ship.moveSpent, 3);
  EXPECT_EQ(GetUnitAtHex(5, 2, kLayerGround), &ship);
  EXPECT_EQ(GetUnitAtHex(5, 5, kLayerGround), nullptr);
  EXPECT_EQ(GetUnitAtHex(5, 2, kLayerAir), &fighter);
  EXPECT_EQ(GetCapOf(&fighter), &ship);
}

// A destination counts for the group only if each fighter can take its place there too. With the
// ship in column 2, this fighter would have to be in column 1, so the ship has to stay east of it.
TEST_F(CapMove, AFighterFlyingNorthWestKeepsTheShipOutOfColumnTwo) {
  UnitRec& ship = Carrier(3, 5);
  Fighter(1, kDirNorthWest);
  ComputeMoveRangeWithCap(&ship);
  u8 layer = 0;
  for (u16 y = 1; y < 9; ++y) EXPECT_EQ(GetReachAt(2, y, &layer), kUnreachable) << y;
  EXPECT_NE(GetReachAt(4, 5, &layer), kUnreachable);
  EXPECT_NE(GetReachAt(3, 3, &layer), kUnreachable);
}

TEST_F(CapMove, AFighterEndingBesideAnEnemyFighterLeavesTheCapAndStays) {
  UnitRec& fighter = Fighter(1, kDirNorthEast);
  const auto end = At(5, 3, kDirNorthEast);
  // The enemy is one step beyond the hex where the fighter will end, so the two are neighbours
  // only after the move.
  const auto enemy = At(end.first, end.second, kDirNorthEast);
  Put(0, 1, rulesfix::kFighter, enemy.first, enemy.second);
  UnitRec& ship = gUnits[0][0];
  ComputeMoveRangeWithCap(&ship);
  u8 layer = 0;
  ASSERT_NE(GetReachAt(5, 3, &layer), kUnreachable);
  MoveUnitWithCap(nullptr, &ship, 5, 3, kMoveAlongPath, 0);
  ASSERT_EQ(+ship.y, 3);
  EXPECT_EQ(GetCapOf(&fighter), nullptr);
  EXPECT_EQ(GetCapUnit(&ship, 0), nullptr);
  EXPECT_EQ(std::make_pair(u16(fighter.x), u16(fighter.y)), end);
  EXPECT_EQ(GetUnitAtHex(end.first, end.second, kLayerAir), &fighter);
  EXPECT_EQ(fighter.movesLeft, 0) << "an enemy beside it takes every point";
  // The snapshot already holds row 3, so it was taken after the move, not at the start in row 5.
  EXPECT_EQ(+gUndoTable[kUndoMovedUnit].y, 3) << "a new undo snapshot of the ship";
}

TEST_F(CapMove, AShipWithoutCapMovesAsAnyUnit) {
  UnitRec& ship = gUnits[0][0];
  const UnitRec before = ship;
  ComputeMoveRange(&ship);
  MoveUnit(nullptr, &ship, 7, 3, kMoveAlongPath, 0);
  const UnitRec single = ship;
  // Copying the record back does not touch the hex map, which still has the ship at (7, 3). The
  // map must be rebuilt before the second run, or the two runs would not start alike.
  ship = before;
  RebuildUnitMap();
  ComputeMoveRangeWithCap(&ship);
  MoveUnitWithCap(nullptr, &ship, 7, 3, kMoveAlongPath, 0);
  // Compares the whole record byte by byte, so a difference in any field between the two ways of
  // moving shows up.
  EXPECT_EQ(std::memcmp(&single, &ship, sizeof ship), 0);
}

TEST_F(CapMove, SevenFightersKeepTheirPlacesAroundTheShip) {
  const u8 dirs[] = {kDirNorth, kDirNorthEast, kDirSouthEast, kDirSouth, kDirSouthWest, kDirNorthWest, kCapSameHex};
  u32 slot = 1;
  for (u8 d : dirs) Fighter(slot++, d);
  UnitRec& ship = gUnits[0][0];
  ComputeMoveRangeWithCap(&ship);
  const auto records = eventfix::CaptureRecords([&] { MoveUnitWithCap(nullptr, &ship, 5, 3, kMoveAlongPath, 0); });
  ASSERT_EQ(+ship.y, 3);
  std::set<std::pair<u16, u16>> places;
  for (u32 s = 1; s < slot; ++s) {
    const UnitRec& f = gUnits[s][0];
    // The expected hex is worked out from the ship's new position and the direction stored in the
    // fighter.
    EXPECT_EQ(std::make_pair(u16(f.x), u16(f.y)), At(5, 3, f.capDirection)) << int(f.capDirection);
    EXPECT_EQ(GetCapOf(&f), &ship);
    EXPECT_EQ(GetUnitAtHex(f.x, f.y, kLayerAir), &f);
    places.insert({u16(f.x), u16(f.y)});
  }
  // Seven different hexes mean that no two fighters ended on the same one.
  EXPECT_EQ(places.size(), 7u);
  // Every fighter and then the ship are recorded.
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(records.back()[8], 0);
  EXPECT_EQ(records.back()[9], 0) << "the ship last";
  EXPECT_TRUE(UnitLinksAgreeYN());
}

// The grid must belong to this ship and include its cap. A refused move returns false, sets
// kPathBadTarget and leaves the ship unmoved.
TEST_F(CapMove, OnlyTheShipsOwnGroupGridMovesIt) {
  Fighter(1, kDirSouth);
  UnitRec& ship = gUnits[0][0];
  UnitRec& other = Put(9, 0, rulesfix::kDestroyer, 8, 8);
  // One entry leaves the grid of another unit behind, the other the ship's own grid without its
  // fighters. The plus turns both lambdas into function pointers of one type, which the list
  // needs.
  for (auto last : {+[](UnitRec*, UnitRec* o) { ComputeMoveRange(o); }, +[](UnitRec* s, UnitRec*) { ComputeMoveRange(s); }}) {
    last(&ship, &other);
    EXPECT_FALSE(MoveUnitWithCap(nullptr, &ship, 5, 3, kMoveAlongPath, 0));
    EXPECT_EQ(gPathResult, kPathBadTarget);
    EXPECT_EQ(+ship.y, 5);
    EXPECT_EQ(ship.moved, 0);
  }
  ComputeMoveRangeWithCap(&ship);
  MoveUnitWithCap(nullptr, &ship, 5, 3, kMoveAlongPath, 0);
  EXPECT_EQ(+ship.y, 3);
}

// Hex (5, 1) is 4 hexes away and the ship has 6 points, so it is the enemy's zone that ends the
// move at (5, 3), not a lack of points.
TEST_F(CapMove, AnEnemyShipBlocksAndHoldsTheGroup) {
  Fighter(1, kCapSameHex);
  Put(0, 1, rulesfix::kDestroyer, 5, 2);
  UnitRec& ship = gUnits[0][0];
  ComputeMoveRangeWithCap(&ship);
  u8 layer = 0;
  EXPECT_EQ(GetReachAt(5, 2, &layer), kUnreachable) << "the enemy's own hex";
  EXPECT_NE(GetReachAt(5, 3, &layer), kUnreachable) << "its zone is entered";
  EXPECT_EQ(GetReachAt(5, 1, &layer), kUnreachable);
}

}  // namespace
