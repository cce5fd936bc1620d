// The computer opponent's tables that saved games store whole, and the flag that tells the rest
// of the program a computer turn is being played.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/units_state.h"

inline constexpr u32 kAiFocusEntries = 21;

#pragma pack(push, 1)
// One entry of the focus list; the same in memory and in saved games.
struct AiFocusRec {
  u16 x;             // focus hex; 0xFFFF = empty entry
  u16 y;
  u32 unitRef;       // the unit this entry follows; 0 = an objective hex
  u16 score;
  u16 targetX;
  u16 targetY;
  u16 targetWeight;
};
#pragma pack(pop)
static_assert(sizeof(AiFocusRec) == 16);

extern AiFocusRec gAiFocusList[kAiFocusEntries][kPlayerCount];  // kept from turn to turn
extern u32 gAiArmyPlan[kUnitSlotCount][kPlayerCount];           // planned class per slot
extern u8 gAiPlanBuilt[kPlayerCount];                           // the army plan is built
extern i16 gAiLossPoints[kPlayerCount];                         // paid off at the next turn start

static_assert(sizeof(gAiFocusList) == 2016);
static_assert(sizeof(gAiArmyPlan) == 4800);

// 1 while a computer turn runs. Input that reaches the game screen from a pump inside the turn
// (the computer-only demo lets keys through) then changes only the display, so nothing can
// load, quit or end the turn under the opponent.
extern u8 gAiTurnRunning;
