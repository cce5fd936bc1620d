// The quick unit menu: a pop-up over the map with the twelve orders of the selected unit in two
// rows of icons and a title box naming the order under the pointer.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u32 kQuickMenuElements = 15;
inline constexpr u32 kQuickMenuOrders = 12;
inline constexpr i16 kQuickMenuFirstButtonId = 2;  // buttons of values 0..11 have ids 2..13
inline constexpr u8 kQuickTipEnabled = 3;
inline constexpr u8 kQuickTipDisabled = 50;

extern ElementRec* gQuickMenuScreen;  // built once at start-up
extern u32 gQuickMenuScreenCount;
extern u8 gQuickMenuTipColour;        // colour of the title: 3 enabled order, 50 disabled

void DefineQuickUnitMenuScreen();

// Leaves the menu: back to the carrier screen when it was opened from there, else to the game
// screen, deselecting a unit that has acted or is gone. The orders call it after acting.
i32 QuickMenuClose(ElementRec* element = nullptr);

// The title an order's button shows for the unit, or null when it has none (and does nothing).
const char* QuickMenuTitle(const UnitRec* unit, u32 order);
// The button is drawn and can act for the unit (button 10 only for some units, 6 and 10 not for
// a fighter aboard a carrier).
bool QuickMenuButtonShownYN(const UnitRec* unit, u32 order);
bool QuickMenuButtonActsYN(const UnitRec* unit, u32 order);

// Element callbacks.
i32 QuickMenuPanelDraw(ElementRec* element);
i32 QuickMenuTitleDraw(ElementRec* element);
i32 QuickMenuButtonDraw(ElementRec* element);
i32 QuickMenuButtonClick(ElementRec* element);
i32 QuickMenuButtonEnter(ElementRec* element);
i32 QuickMenuButtonLeave(ElementRec* element);
