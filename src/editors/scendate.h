// The create-scenario screen's start date: the month, day-tens, day-units and year wheels, the
// rules by which they step the date and the boxes that show it.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kMonthsInYear = 12;
// Days of January..December, by month number 1..12 (entry 0 unused).
inline constexpr u32 gDaysInMonth[kMonthsInYear + 1] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

inline constexpr u8 kFirstScenarioYear = 37;  // 1937
inline constexpr u8 kLastScenarioYear = 46;   // 1946

// The days of the month in the stored year (year - 1900; every fourth is a leap year).
u32 DaysInScenarioMonth(u32 month, u32 year);
// The steps of the wheels as pure rules: the new day, month or year.
u32 StepDayTensRule(u32 day, u32 length, bool down);
u32 StepDayUnitsRule(u32 day, u32 length, bool down);
u32 StepMonthRule(u32 month, bool down);
u32 StepYearRule(u32 year, bool down);

i32 CreateScenarioScreenNextMonth(ElementRec* element);
i32 CreateScenarioScreenPreviousMonth(ElementRec* element);
i32 CreateScenarioScreenStepDayTens(ElementRec* element);
i32 CreateScenarioScreenStepDayUnits(ElementRec* element);
i32 CreateScenarioScreenStepYear(ElementRec* element);
i32 CreateScenarioScreenTurnWheel(ElementRec* element);
i32 CreateScenarioScreenDrawWheel(ElementRec* element);
i32 CreateScenarioScreenDrawMonth(ElementRec* element);
i32 CreateScenarioScreenDrawDayTens(ElementRec* element);
i32 CreateScenarioScreenDrawDayUnits(ElementRec* element);
i32 CreateScenarioScreenDrawYear(ElementRec* element);
