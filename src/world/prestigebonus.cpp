/*
 * Scales an amount by the modifier's fraction and caps it: 40,000 doubled gives 65,535, not
 * 80,000.
 */
#include "world/prestigebonus.h"

#include <algorithm>

u32 ScaleByPrestigeBonus(u32 amount, i8 modifier) {
  u64 scaled = amount;
  switch (modifier) {
    case -2: scaled = scaled / 2; break;
    // Multiplied before dividing, in 64 bits so it cannot wrap: 7 gives 28 / 5 = 5.
    case -1: scaled = scaled * 4 / 5; break;
    case 1: scaled = scaled * 5 / 4; break;
    case 2: scaled = scaled * 2; break;
    default: break;
  }
  return static_cast<u32>(std::min<u64>(scaled, kPrestigeCeiling));
}
