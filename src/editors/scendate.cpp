/*
 * Steps the scenario's start date and draws its parts. A click handler passes the stored value
 * through a pure step rule, writes the result to gScenario and turns a wheel picture by one frame.
 * Month and year steps also call PickDefaultTransports once the new date is stored. The boxes
 * format the date from gScenario when drawn, so a change shows with the next redraw.
 */
#include "editors/scendate.h"

#include <cstdio>

#include "editors/scenedit_state.h"
#include "editors/scenfields.h"
#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "world/equipavail.h"
#include "world/scenario_state.h"

namespace {

constexpr const char* kModule = "scendate";
constexpr u32 kFebruary = 2;
constexpr u32 kLeapEvery = 4;
constexpr u32 kDayTensStep = 10;
constexpr u32 kDayTensDownWrap = 20;
constexpr u8 kFirstWheelFrame = 45;
constexpr u8 kLastWheelFrame = 49;
constexpr i16 kDayTensWheelId = 66;
constexpr i16 kDayUnitsWheelId = 67;
constexpr i32 kTextColour = 3;

// On the day and year wheels the value gives the direction: zero steps up, anything else steps
// down.
bool IsDownYN(const ElementRec* element) { return element->value != 0; }

u32 CurrentMonthLength() { return DaysInScenarioMonth(gScenario.month, gScenario.year); }

// The day wheels' right-click halves are invisible: the picture that turns is the left-click one.
void TurnWheelById(i16 id) {
  const i16 at = FindElementById(id, gCreateScenScreen, gCreateScenScreenCount);
  if (at < 0) {
    DebugPrint("Error.\n");
    return;
  }
  CreateScenarioScreenTurnWheel(&gCreateScenScreen[at]);
}

void StepMonth(ElementRec* element, bool down) {
  gScenario.month = static_cast<u8>(StepMonthRule(gScenario.month, down));
  // The length is taken after the month has changed, so the day is cut to fit the new month:
  // stepping from 31 March back to February gives 29 in year 44 and 28 in year 43.
  const u32 length = CurrentMonthLength();
  if (gScenario.day > length) gScenario.day = static_cast<u8>(length);
  PickDefaultTransports();
  CreateScenarioScreenTurnWheel(element);
}

void DrawDateBox(const ElementRec* element, const char* text) {
  DrawShape(&gScreenView, gBattleGenShapes, element->state, element->x, element->y, __LINE__, kModule);
  DrawTextInRect(text, element->x, element->y, element->x + element->w, element->y + element->h, 1, kTextColour);
}

}  // namespace

u32 DaysInScenarioMonth(u32 month, u32 year) {
  // A month outside 1 to 12 counts as 31 days, which keeps the table index in range.
  if (month < 1 || month > kMonthsInYear) return gDaysInMonth[1];
  // Testing every fourth year is enough for the years 37 to 46, where it picks 40 and 44.
  if (month == kFebruary && year % kLeapEvery == 0) return gDaysInMonth[kFebruary] + 1;
  return gDaysInMonth[month];
}

u32 StepDayTensRule(u32 day, u32 length, bool down) {
  // Down from 25 gives 15. From 10 or less it wraps to 20, a day that exists in every month.
  if (down) return day > kDayTensStep ? day - kDayTensStep : kDayTensDownWrap;
  // Up stops at the month's end before it wraps: with 31 days, 15 gives 25, 25 gives 31, and 31
  // gives 10.
  if (day + kDayTensStep > length) return day != length ? length : kDayTensStep;
  return day + kDayTensStep;
}

u32 StepDayUnitsRule(u32 day, u32 length, bool down) {
  // Wraps within the month: down from 1 gives its last day, and up from the last day gives 1.
  if (down) return day <= 1 ? length : day - 1;
  return day + 1 > length ? 1 : day + 1;
}

u32 StepMonthRule(u32 month, bool down) {
  // Besides the wrap from 1 to 12, this catches 0 and numbers above 13; 13 itself reaches 12 by
  // the plain subtraction.
  if (down) return month <= 1 || month > kMonthsInYear + 1 ? kMonthsInYear : month - 1;
  return month + 1 > kMonthsInYear ? 1 : month + 1;
}

// A year read from a file may lie outside the range: a step brings it in at the near end.
u32 StepYearRule(u32 year, bool down) {
  // Within the range the two ends join: down from 37 gives 46, and up from 46 gives 37.
  if (down) return year <= kFirstScenarioYear || year > kLastScenarioYear + 1 ? kLastScenarioYear : year - 1;
  return year + 1 > kLastScenarioYear || year + 1 < kFirstScenarioYear ? kFirstScenarioYear : year + 1;
}

i32 CreateScenarioScreenNextMonth(ElementRec* element) {
  StepMonth(element, false);
  return 0;
}

i32 CreateScenarioScreenPreviousMonth(ElementRec* element) {
  StepMonth(element, true);
  return 0;
}

i32 CreateScenarioScreenStepDayTens(ElementRec* element) {
  gScenario.day = static_cast<u8>(StepDayTensRule(gScenario.day, CurrentMonthLength(), IsDownYN(element)));
  // The clicked element may be the invisible half, so the visible wheel is found by its id.
  TurnWheelById(kDayTensWheelId);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenStepDayUnits(ElementRec* element) {
  gScenario.day = static_cast<u8>(StepDayUnitsRule(gScenario.day, CurrentMonthLength(), IsDownYN(element)));
  TurnWheelById(kDayUnitsWheelId);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenStepYear(ElementRec* element) {
  gScenario.year = static_cast<u8>(StepYearRule(gScenario.year, IsDownYN(element)));
  CreateScenarioScreenTurnWheel(element);
  PickDefaultTransports();
  return 0;
}

i32 CreateScenarioScreenTurnWheel(ElementRec* element) {
  // Frames run 45 to 49 and start over. A state outside them, such as a fresh 0, also starts at
  // 45.
  element->state = element->state >= kLastWheelFrame || element->state < kFirstWheelFrame
                       ? kFirstWheelFrame
                       : static_cast<u8>(element->state + 1);
  gRedrawNeeded = 1;
  return 0;
}

i32 CreateScenarioScreenDrawWheel(ElementRec* element) {
  DrawShape(&gScreenView, gBattleGenShapes, element->state, element->x, element->y, __LINE__, kModule);
  return 0;
}

i32 CreateScenarioScreenDrawMonth(ElementRec* element) {
  DrawDateBox(element, NameOrEmpty(gMonthNames, kMonthNameCapacity, gScenario.month));
  return 0;
}

i32 CreateScenarioScreenDrawDayTens(ElementRec* element) {
  char text[8];
  // Day 7 shows 0 here and 7 in the units box; day 31 shows 3 and 1.
  if (gScenario.day < kDayTensStep)
    std::snprintf(text, sizeof text, "0");
  else
    std::snprintf(text, sizeof text, "%d", gScenario.day / kDayTensStep);
  DrawDateBox(element, text);
  return 0;
}

i32 CreateScenarioScreenDrawDayUnits(ElementRec* element) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", gScenario.day % kDayTensStep);
  DrawDateBox(element, text);
  return 0;
}

i32 CreateScenarioScreenDrawYear(ElementRec* element) {
  char text[8];
  // The stored year counts from 1900, so 44 reads 1944.
  std::snprintf(text, sizeof text, "19%d", gScenario.year);
  DrawDateBox(element, text);
  return 0;
}
