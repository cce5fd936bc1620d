// What the rest of the program uses of the computer opponent: its prestige income and the
// tables that saved games store whole.
#pragma once

#include "ai/ai_state.h"

// Sets the computer-controlled current player's prestige at the start of its turn.
void AiAddTurnPrestige();
