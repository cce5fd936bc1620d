// Combat state the screens read: the loss preview, the interception flag and the result panel.
#pragma once

#include "engine/types.h"

inline constexpr u32 kQuickMessageSize = 128;

extern i16 gPredictedAttackerLoss;  // strength the attacker would lose (preview)
extern i16 gPredictedDefenderLoss;  // strength the defender would lose (preview)
extern u8 gInterceptionYN;          // the current attack is met by interceptors
extern u8 gCombatInProgress;         // a combat is being resolved: the map ignores the pointer
extern u8 gOverlayPanelShown;       // the combat-result panel is up
extern char gQuickMessage[kQuickMessageSize];  // the combat message shown in the panel; empty none
