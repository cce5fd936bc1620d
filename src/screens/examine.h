// The examine-unit window: a pop-up over the map listing one unit's characteristics, own or
// enemy; a right click anywhere closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u32 kExamineUnitElements = 2;

extern UnitRec* gExaminedUnit;  // the unit the window shows
extern ElementRec* gExamineUnitScreen;
extern u32 gExamineUnitScreenCount;

void DefineExamineUnitScreen();
// Shows the window for the unit over the current screen.
void OpenExamineUnit(UnitRec* unit);

// The name of a special ability; "" for a number past the names.
std::string SpecialAbilityName(u8 special);
// Specials 0, 1 and 14 (none, standard, scenario only) are never listed.
bool IsListedSpecialYN(u8 special);

// One line of the details: its start and text.
struct DetailLineRec {
  i32 x;
  i32 y;
  std::string text;
};
// The lines DrawUnitDetails draws, before the block's limits are applied.
std::vector<DetailLineRec> FormUnitDetailLines(const UnitRec* unit);
// Draws the lines inside the block (215, 100)-(430, 342): a line is cut at the right edge, and
// one that would run below the bottom is not drawn.
void DrawUnitDetails(const UnitRec* unit);

i32 ExamineUnitWindowDraw(ElementRec* element);
i32 ExamineUnitClose(ElementRec* element);
