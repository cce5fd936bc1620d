#include "world/endstate.h"

u8 gMapRevealed = 0;  // 1 after "view map" on the end-of-scenario screen
