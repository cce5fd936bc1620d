// The pick-nation panel of the scenario editor: up to five of the 31 nations for one player,
// in the order they are picked, the first being the main nation.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kPickNationElements = 33;
inline constexpr i16 kPickNationOkId = 1;
inline constexpr i16 kPickNationFirstFlagId = 2;  // nation n is id 2 + n

extern ElementRec* gPickNationScreen;
extern u32 gPickNationScreenCount;

// Builds the panel on its first call (after batlscrn.shp is loaded); later calls return at once.
void DefinePickNationScreen();
// Removes entry k of the player's nations; the later ones move up and the count drops by one.
void RemoveScenarioNation(u32 k, u32 player);

i32 PickNationScreenDrawPanel(ElementRec* element);
i32 PickNationScreenDrawFlag(ElementRec* element);
i32 PickNationScreenFlagClick(ElementRec* element);
i32 PickNationScreenOkClick(ElementRec* element);
i32 PickNationScreenHover(ElementRec* element);
i32 PickNationScreenLeaveFlag(ElementRec* element);
i32 PickNationScreenLeaveOk(ElementRec* element);
