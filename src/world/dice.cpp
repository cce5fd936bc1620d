#include "world/dice.h"

namespace {

// Linear congruential generator; the rules only rely on the 15-bit range and a fixed
// sequence for a given seed.
constexpr u32 kMultiplier = 214013;
constexpr u32 kIncrement = 2531011;

u32 gRandomState = 1;  // the generator's state; 1 until seeded

}  // namespace

void SeedRandom(u32 seed) { gRandomState = seed; }

i32 NextRandom() {
  gRandomState = gRandomState * kMultiplier + kIncrement;
  return static_cast<i32>((gRandomState >> 16) & kRandomMax);
}

i32 GetRandom(i32 n) {
  if (n < 1) return 0;
  return NextRandom() % n;
}

i32 RollDice(i32 count, i32 sides) {
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum += GetRandom(sides) + 1;
  return sum;
}
