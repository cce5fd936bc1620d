/*
 * Moves the scenario's date on by one turn, carrying days over month and year ends.
 */
#include "world/calendar.h"

#include "world/scenario_state.h"
#include "world/turn_state.h"

namespace {

constexpr u32 kMonthsPerYear = 12;
constexpr u32 kFebruary = 2;
constexpr u32 kLeapYearEvery = 4;
constexpr u8 kMonthDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

u32 DaysInMonth(u32 month, u32 year) {
  if (month < 1 || month > kMonthsPerYear) return kMonthDays[0];
  if (month == kFebruary && year % kLeapYearEvery == 0) return kMonthDays[kFebruary - 1] + 1u;
  return kMonthDays[month - 1];
}

void AdvanceCalendar() {
  ScenarioRec& s = gScenario;
  u32 days = s.daysPerTurn;
  // With 4 turns a day, turns 4, 8 and 12 add a day and those between add none.
  if (s.turnsPerDay != 0) days = gGameTurn % s.turnsPerDay == 0 ? 1 : 0;
  u32 day = s.day + days;
  u32 month = s.month >= 1 && s.month <= kMonthsPerYear ? s.month : 1;
  u32 year = s.year;
  // One turn may cross several months: January 31 plus 30 days is 61, and taking off 31 and 28
  // leaves March 2.
  while (day > DaysInMonth(month, year)) {
    day -= DaysInMonth(month, year);
    if (++month > kMonthsPerYear) {
      month = 1;
      ++year;
    }
  }
  s.day = static_cast<u8>(day);
  s.month = static_cast<u8>(month);
  s.year = static_cast<u8>(year);
}
