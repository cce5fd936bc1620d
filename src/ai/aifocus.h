// What the computer player aims at: this turn's focus candidates, the kept focus list with the
// target of each entry, where one unit should head, and the army plan that fixes the class each
// empty unit slot is bought for.
#pragma once

#include "ai/ai_state.h"

struct UnitRec;

inline constexpr u16 kAiNoFocus = 0xFFFF;  // an empty focus entry, or no target
inline constexpr u8 kAiNoPlanSlot = 255;

extern AiFocusRec gAiFocusCandidates[kAiFocusEntries][kPlayerCount];  // this turn's candidates
extern u16 gAiFocusCount;                                             // entries in use, at most 21

// A focus record's unit field: (player + 1) * 256 + slot, 0 for none.
u32 AiFocusUnitRef(const UnitRec* unit);
// The unit a focus record follows; null for none and for a reference that names no unit slot.
UnitRec* AiFocusUnit(u32 ref);
// Checks the kept list of a loaded game: an entry whose hex lies off the map becomes empty (a
// reference to no unit slot already reads as a unit no longer on the map).
void AiCheckLoadedFocusList();
// A planned class that would index past the class tables counts as skipped.
bool AiIsPlannedClassYN(u32 planned);

u16 AiScoreObjective(u32 index);
void AiChooseFocus();
// The target a unit heads for; x = kAiNoFocus when the list is empty.
void AiPickFocusTarget(const UnitRec* unit, u16* x, u16* y);
void AiBuildArmyPlan();
// The slot to buy for after the given one (255: the first free slot); 255 when none.
u8 AiNextPlanSlot(u8 slot);
// The slot for the next purchase, 255 when none.
u8 AiFindFreeSlot();
