// Which objectives need a unit, the pinned mark that keeps a unit where it is for the rest of
// the turn, sending the best-suited unit onto a hex, and the two phases built on them: holding
// the garrisons and moving onto enemy objectives.
#pragma once

#include "ai/aicounts.h"

// Unit kinds of AiSendUnitToHex, by the class of the unit's own equipment.
inline constexpr u8 kAiKindFootOnly = 0;  // class 0, reaching the hex on its own equipment
inline constexpr u8 kAiKindFoot = 1;      // classes 0 and 3
inline constexpr u8 kAiKindArmour = 2;    // classes 1 and 2
inline constexpr u8 kAiKindOther = 3;     // classes 4 and up
inline constexpr u8 kAiKindCount = 4;

bool AiIsObjectiveContestedYN(u16 x, u16 y);
// Writes the player's distance threshold for a needed garrison.
bool AiObjectiveNeedsUnitYN(const AiObjectiveRec* objective, u8 kind, u8* threshold);
bool AiNeedsRefitYN(const UnitRec* unit);
// With move clear only asks whether a unit of that kind could reach the hex now.
bool AiSendUnitToHex(u16 x, u16 y, u8 kind, bool move);
void AiPinSupport();
void AiConquer();
