#include "world/combatstate.h"

i16 gPredictedAttackerLoss = 0;  // written by a preview combat
i16 gPredictedDefenderLoss = 0;  // written by a preview combat
u8 gInterceptionYN = 0;          // 1 while fighters intercept the attacker
u8 gCombatInProgress = 0;         // set by combat for its duration
u8 gOverlayPanelShown = 0;       // 1 while the combat-result panel covers the map
char gQuickMessage[kQuickMessageSize] = {};  // cleared by the quick-message timer
