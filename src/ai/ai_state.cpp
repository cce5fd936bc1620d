#include "ai/ai_state.h"

AiFocusRec gAiFocusList[kAiFocusEntries][kPlayerCount];  // each player's focus entries
u32 gAiArmyPlan[kUnitSlotCount][kPlayerCount];           // each player's army plan
u8 gAiPlanBuilt[kPlayerCount];                           // army plan built, per player
i16 gAiLossPoints[kPlayerCount];                         // loss points owed, per player
u8 gAiTurnRunning;                                        // a computer turn is being played
