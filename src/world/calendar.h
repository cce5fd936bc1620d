// The scenario's calendar: the date moves on with each game turn.
#pragma once

#include "engine/types.h"

// Days in the month of the stored year (year - 1900; every fourth one is a leap year).
u32 DaysInMonth(u32 month, u32 year);

// Moves the scenario's date on by one turn: a day when the turn starts a new day of several
// turns a day, none within such a day, else the scenario's days per turn.
void AdvanceCalendar();
