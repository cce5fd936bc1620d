// The scenario pick screen: a turning globe with the stock scenarios marked on it, a ring list of
// their titles, the chosen one's description and a help line; from it a scenario is started
// against the computer or for two players at one machine.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kPickScenElementCount = 22;
inline constexpr u32 kPickScenListLines = 8;
inline constexpr u32 kGlobePeriodMs = 75;

// Element ids (they are not the elements' indexes).
inline constexpr i16 kPickScenStartId = 1;
inline constexpr i16 kPickScenBackId = 2;
inline constexpr i16 kPickScenFirstLineId = 3;   // list lines 3..10
inline constexpr i16 kPickScenLastLineId = 10;
inline constexpr i16 kPickScenGlobeId = 20;
inline constexpr i16 kPickScenTurnBackId = 21;
inline constexpr i16 kPickScenTurnOnId = 22;
inline constexpr i16 kPickScenLineBackId = 23;
inline constexpr i16 kPickScenLineOnId = 24;
inline constexpr i16 kPickScenDescriptionId = 25;
inline constexpr i16 kPickScenHelpId = 26;
inline constexpr i16 kPickScenCustomId = 27;
inline constexpr i16 kPickScenHotSeatId = 29;
inline constexpr i16 kPickScenPageBackId = 30;
inline constexpr i16 kPickScenPageOnId = 31;

// The list arrows' values: one line on or back, eight lines on or back.
inline constexpr u32 kScrollLineOn = 0;
inline constexpr u32 kScrollLineBack = 1;
inline constexpr u32 kScrollPageOn = 1434;
inline constexpr u32 kScrollPageBack = 1435;

// The help line: prefix, a blank, the title and end, cut to gHotText.
void SetPickScenarioHelp(const char* prefix, const char* title, const char* end);

// Builds the screen the first time (globe.shp must be loaded: the globe takes its size).
void DefinePickScenarioScreen();

// The list: the row on line k (0..7) below top, and the new top after a list arrow's value.
u8 ListLineRow(i32 top, u32 line);
i8 ScrolledListTop(i32 top, u32 value);
// Background frame of a list line: 2 the chosen row, 1 the row before it, 3 the row after it,
// 4 any other (the rows form a ring of 23).
i32 RowBackgroundFrame(u32 row, u32 chosen);
// The first row 0..22 whose marker window on the picture shown holds the mouse, or 255.
u8 FindScenarioMarkerAtMouse(const ElementRec* globe);
// The hover marker over the hovered row, with the screen under it saved; and its removal.
void ShowGlobeHoverMarker(const ElementRec* globe);
void RemoveGlobeHoverMarker();
// Frees the hover marker's save-under without putting it back (the screen is being left).
void DropGlobeHoverMarker();

// Starts the chosen scenario (the start and hot-seat buttons, the L key).
i32 PickScenarioScreenStart(ElementRec* element);

i32 PickScenarioScreenDrawBackground(ElementRec* element);
i32 PickScenarioScreenDrawRow(ElementRec* element);
i32 PickScenarioScreenRowClick(ElementRec* element);
i32 PickScenarioScreenDrawGlobe(ElementRec* element);
i32 PickScenarioScreenGlobeClick(ElementRec* element);
i32 PickScenarioScreenGlobeMove(ElementRec* element);
i32 PickScenarioScreenTurnGlobe(ElementRec* element);
i32 PickScenarioScreenDrawGlobeArrow(ElementRec* element);
i32 PickScenarioScreenArrowEnter(ElementRec* element);
i32 PickScenarioScreenArrowLeave(ElementRec* element);
i32 PickScenarioScreenScrollClick(ElementRec* element);
i32 PickScenarioScreenDrawDescription(ElementRec* element);
i32 PickScenarioScreenDrawHotText(ElementRec* element);
i32 PickScenarioScreenHover(ElementRec* element);
i32 PickScenarioScreenLeave(ElementRec* element);
i32 PickScenarioScreenStartClick(ElementRec* element);
i32 PickScenarioScreenHotSeatClick(ElementRec* element);
i32 PickScenarioScreenCustomClick(ElementRec* element);
i32 PickScenarioScreenBackClick(ElementRec* element);
