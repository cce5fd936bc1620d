#include "engine/dice.h"

namespace {

// Linear congruential generator; the rules only rely on the 15-bit range and a fixed
// sequence for a given seed.
constexpr u32 kMultiplier = 214013;
constexpr u32 kIncrement = 2531011;

u32 gRandomState = 1;        // the rules' generator; 1 until seeded
u32 gPresentationState = 1;  // the presentation generator; 1 until seeded

constexpr u32 kQueueCapacity = 256;
i32 gQueued[kQueueCapacity];  // results handed out by GetRandom before the generator
u32 gQueuedCount = 0;
u32 gQueuedNext = 0;

i32 Step(u32* state) {
  *state = *state * kMultiplier + kIncrement;
  return static_cast<i32>((*state >> 16) & kRandomMax);
}

}  // namespace

void SeedRandom(u32 seed) { gRandomState = seed; }

i32 NextRandom() { return Step(&gRandomState); }

i32 GetRandom(i32 n) {
  if (n < 1) return 0;
  if (gQueuedNext < gQueuedCount) return gQueued[gQueuedNext++] % n;
  return NextRandom() % n;
}

void QueueRandomForTest(const i32* values, u32 count) {
  ClearRandomQueueForTest();
  for (u32 i = 0; i < count && i < kQueueCapacity; ++i) gQueued[gQueuedCount++] = values[i] < 0 ? 0 : values[i];
}

void ClearRandomQueueForTest() { gQueuedCount = gQueuedNext = 0; }

u32 QueuedRandomCountForTest() { return gQueuedCount - gQueuedNext; }

i32 RollDice(i32 count, i32 sides) {
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum += GetRandom(sides) + 1;
  return sum;
}

void SeedPresentationRandom(u32 seed) { gPresentationState = seed; }

i32 GetPresentationRandom(i32 n) {
  if (n < 1) return 0;
  return Step(&gPresentationState) % n;
}
