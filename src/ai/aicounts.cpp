#include "ai/aicounts.h"

i16 gAiEnemyUnitCount = 0;  // counted by the computer's unit survey
