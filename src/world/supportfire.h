// Support fire and the special engagements around a combat: what a level bomber may bomb.
#pragma once

#include "engine/types.h"

// Terrain 0, 1, 26, 33, 34 or 36, owned by someone other than the player, and not yet bombed.
bool IsBombableHexYN(u16 x, u16 y, i32 player);
// The hex's owner: 0..5, -1 neutral, -2 true neutral.
i32 GetHexOwner(u16 x, u16 y);
