// The game's only source of chance: one seedable generator with the 15-bit range the rules
// were written for, and the two dice helpers every rule rolls through.
#pragma once

#include "engine/types.h"

// Largest value the generator produces.
inline constexpr i32 kRandomMax = 0x7FFF;

// Restarts the sequence; start-up seeds it with the time, tests with a fixed value.
void SeedRandom(u32 seed);

// The next raw value 0..kRandomMax.
i32 NextRandom();

// A value 0..n-1; 0 when n < 1.
i32 GetRandom(i32 n);

// Sum of count rolls of 1..sides.
i32 RollDice(i32 count, i32 sides);

// The second generator, of the same kind: presentation picks that run on idle passes (art,
// music, ambience) draw from it, so timing never shifts the rules' dice. A value 0..n-1; 0 when
// n < 1.
i32 GetPresentationRandom(i32 n);
void SeedPresentationRandom(u32 seed);

// Tests: the next results of GetRandom, in order, before the generator is asked again. A queued
// value is taken modulo the n of the call it answers. Clear drops what is left.
void QueueRandomForTest(const i32* values, u32 count);
void ClearRandomQueueForTest();
// Tests: values still queued.
u32 QueuedRandomCountForTest();
