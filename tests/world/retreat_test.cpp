/*
 * Fights battles against a defender whose suppression of 10 equals its strength. Where the random
 * numbers are queued, the ten shots miss, so a change in position, strength or score comes from
 * the retreat rules alone. The units stand next to each other in row 4, except for the artillery,
 * which fires from two hexes away. The last case asks FindRetreatHex directly, without a battle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat_fixture.h"

namespace {

class RetreatTest : public CombatTest {
 protected:
  // A suppressed defender has no shots: the attacker's ten shots all miss, then the coin toss.
  static void QueueQuietFight(i32 coin) {
    // A raw value is one less than the roll it stands for, so a coin of 1 is queued as 0. The list
    // holds 2 + 10 + 1 = 13 numbers, in the order the fight draws them.
    std::vector<i32> raw = {0, 0};                 // initiative d3s
    for (int i = 0; i < 10; ++i) raw.push_back(0);  // the attacker's misses
    raw.push_back(coin - 1);
    QueueRandomForTest(raw.data(), static_cast<u32>(raw.size()));
  }
  static i32 Distance(u16 x1, u16 y1, u16 x2, u16 y2) {
    return GetHexDistance(static_cast<i16>(x1), static_cast<i16>(y1), static_cast<i16>(x2), static_cast<i16>(y2));
  }
};

TEST_F(RetreatTest, ADefenderOutOfShotsFallsBackAwayFromItsAttacker) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 4);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 4);
  d.suppression = 10;
  d.entrench = 0;
  QueueQuietFight(1);
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(QueuedRandomCountForTest(), 0u);
  EXPECT_EQ(d.strength, 10);
  EXPECT_EQ(Distance(d.x, d.y, 4, 4), 1) << "one hex";
  EXPECT_EQ(Distance(d.x, d.y, a.x, a.y), 2) << "away from the attacker";
  EXPECT_EQ(GetUnitAtHex(d.x, d.y, kLayerGround), &d);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), nullptr);
  EXPECT_EQ(d.entrench, 0);
  EXPECT_EQ(u16{a.x}, 3) << "the attacker keeps its hex";
  EXPECT_EQ(GetUnitAtHex(3, 4, kLayerGround), &a);
}

TEST_F(RetreatTest, WithNoHexToFallBackToTheDefenderIsLost) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 4);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 4);
  d.suppression = 10;
  // Five of the six neighbours of (4, 4) become sea; the attacker's hex (3, 4) keeps its terrain
  // but is occupied.
  for (u8 dir : {0, 1, 3, 4, 5, 7}) {
    u16 x = 4, y = 4;
    ASSERT_TRUE(StepHex(dir, &x, &y));
    if (x != 3 || y != 4) Hex(x, y).terrain = kTerrainSea;
  }
  QueueQuietFight(2);
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(d.strength, 0);
  EXPECT_EQ(d.offMap, 1);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), nullptr);
  EXPECT_EQ(gKillCounts[0][kClassInfantry].scenario, 1);
  EXPECT_EQ(u16{a.killCount}, 1);
  // The full strength of 10 counts as lost although no shot hit: 120 / 10 = 12 prestige for the
  // attacker and 120 / 2 = 60 points against the defender.
  EXPECT_EQ(gPrestige[0], 10 * 12 / 10);
  EXPECT_EQ(gPointsLost[1], 10 * 12 / 2u);
}

TEST_F(RetreatTest, AFortificationIsDestroyedInsteadOfRetreating) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 4);
  UnitRec& d = Put(0, 1, kEqFort, 4, 4);
  d.suppression = 10;
  std::vector<i32> raw = {0, 0};
  for (int i = 0; i < 10; ++i) raw.push_back(0);
  QueueRandomForTest(raw.data(), static_cast<u32>(raw.size()));
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(QueuedRandomCountForTest(), 0u) << "no coin toss: it does not look for a hex";
  EXPECT_EQ(d.strength, 0);
  EXPECT_EQ(gLossCounts[1][kClassFortification].scenario, 1);
}

TEST_F(RetreatTest, AHoldingDefenderStaysAndLosesOneMore) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 4);
  UnitRec& d = Put(0, 1, kEqGuards, 4, 4);
  d.suppression = 10;
  // Twelve numbers and no coin. The ten shots miss, so the drop from 10 to 9 is the price of
  // holding.
  std::vector<i32> raw = {0, 0};
  for (int i = 0; i < 10; ++i) raw.push_back(0);
  QueueRandomForTest(raw.data(), static_cast<u32>(raw.size()));
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(u16{d.x}, 4);
  EXPECT_EQ(d.strength, 9);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), &d);
}

TEST_F(RetreatTest, OnlyLandAttacksOfTheAssaultClassesForceARetreat) {
  UnitRec& a = Put(0, 0, kEqArtillery, 2, 4);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 4);
  d.suppression = 10;
  // Nothing is queued here, so shots may hit; the defender just has to survive in its column.
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(u16{d.x}, 4) << "artillery does not drive it off";
  EXPECT_GT(d.strength, 0);
}

TEST_F(RetreatTest, ABadMovementClassFindsNoRetreatHex) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 4);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 4);
  u16 x = 0, y = 0;
  QueueRolls({1});
  EXPECT_TRUE(FindRetreatHex(&d, &a, &x, &y));
  // The first call shows that a hex can be found; this changes nothing but the movement class
  // before asking again.
  gEquipment[kEqInfantry].moveMode = 40;
  QueueRolls({1});
  EXPECT_FALSE(FindRetreatHex(&d, &a, &x, &y));
}

}  // namespace
