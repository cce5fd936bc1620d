// Unit counts the computer opponent rebuilds every turn.
#pragma once

#include "engine/types.h"

extern i16 gAiEnemyUnitCount;  // units of every player but the current one
