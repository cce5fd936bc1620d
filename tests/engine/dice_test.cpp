/*
 * Checks the two random sequences and the helpers that draw from them. Reseeding replays a
 * sequence, which is how the tests compare runs, and presentation picks must not advance the rules
 * sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/dice.h"

namespace {

TEST(Dice, SeededSequenceRepeatsAndStaysInRange) {
  SeedRandom(1234);
  std::vector<i32> first;
  for (int i = 0; i < 100; ++i) first.push_back(NextRandom());
  SeedRandom(1234);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(NextRandom(), first[i]);
  for (i32 v : first) EXPECT_LE(v, kRandomMax);
}

TEST(Dice, PresentationPicksLeaveTheRulesSequenceAlone) {
  SeedRandom(99);
  std::vector<i32> rules;
  for (int i = 0; i < 20; ++i) rules.push_back(NextRandom());
  SeedRandom(99);
  SeedPresentationRandom(99);
  // Picks and rolls alternate, so a pick that used up a rules number would shift the next
  // comparison.
  for (int i = 0; i < 20; ++i) {
    const i32 pick = GetPresentationRandom(20);
    EXPECT_GE(pick, 0);
    EXPECT_LT(pick, 20);
    EXPECT_EQ(NextRandom(), rules[i]);
  }
  EXPECT_EQ(GetPresentationRandom(0), 0);
}

TEST(Dice, GetRandomCoversItsRangeAndRollDiceSums) {
  SeedRandom(7);
  std::set<i32> seen;
  // With 2000 draws over ten values a gap is practically impossible, and the fixed seed makes the
  // outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    const i32 v = GetRandom(10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(GetRandom(0), 0);
  EXPECT_EQ(GetRandom(-3), 0);
  for (int i = 0; i < 500; ++i) {
    const i32 v = RollDice(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 18);
  }
  EXPECT_EQ(RollDice(0, 6), 0);
  EXPECT_EQ(RollDice(4, 1), 4);
}

}  // namespace
