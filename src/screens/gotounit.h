// The go-to-unit screen: the current player's units on the map, four rows at a time by class,
// with the chosen unit's full figures; go selects it on the game screen (or opens its carrier's
// deck), back returns with the earlier selection.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u32 kGotoUnitElements = 11;
inline constexpr u32 kGotoRows = 4;
inline constexpr i16 kGotoBackId = 1;
inline constexpr i16 kGotoFirstRowId = 2;
inline constexpr i16 kGotoLaterId = 7;
inline constexpr i16 kGotoEarlierId = 8;
inline constexpr i16 kGotoGoId = 9;

extern ElementRec* gGotoUnitScreen;  // built once at start-up
extern u32 gGotoUnitScreenCount;

void DefineGotoUnitScreen();
// Lists the current player's units on the map, chooses the selected one and opens the screen.
void OpenGotoUnitScreen();
// The unit at a list position, or null past the list.
UnitRec* GetGotoListUnit(i32 position);

// The strength digits of a unit: its side's core or auxiliary set, dark once it is done. Only the
// three sides with digit sets and strengths the set holds are drawn.
void DrawUnitStrengthDigits(const UnitRec* unit, i32 x, i32 y);

// One line of the information panel.
struct GotoInfoLineRec {
  i32 x;
  i32 dy;  // below the panel's top
  std::string text;
};
std::vector<GotoInfoLineRec> FormGotoInfoLines(const UnitRec* unit);

// Element callbacks.
i32 GotoUnitDrawBackground(ElementRec* element);
i32 GotoUnitDrawRow(ElementRec* element);
i32 GotoUnitDrawInfoPanel(ElementRec* element);
i32 GotoUnitDrawHotText(ElementRec* element);
i32 GotoUnitButtonEnter(ElementRec* element);
i32 GotoUnitButtonLeave(ElementRec* element);
i32 GotoUnitRowClick(ElementRec* element);
i32 GotoUnitScroll(ElementRec* element);
i32 GotoUnitBack(ElementRec* element);
i32 GotoUnitGo(ElementRec* element);
