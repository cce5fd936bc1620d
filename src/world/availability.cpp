#include "world/availability.h"

u8 gAvgExperience[kPlayerCount];  // per player, computed when a game is set up
