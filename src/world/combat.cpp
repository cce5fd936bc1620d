#include "world/combat.h"

LossCountRec gLossCounts[kPlayerCount][kLossClassCount];  // losses per player and class
LossCountRec gKillCounts[kPlayerCount][kLossClassCount];  // kills per player and class
