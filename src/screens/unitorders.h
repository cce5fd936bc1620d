// The selected unit on the game screen: bringing it into view with its move range lit, moving it
// by a map click and landing an embarked unit.
#pragma once

#include "engine/types.h"

struct ElementRec;

// Takes the undo snapshot of gSelectedUnit, shows its layer, brings it into view, computes and
// lights its move range.
void ShowSelectedUnit();
// At a turn start: the view goes to the unit the next-unit cycle picks first, shown for a
// moment as selected; afterwards no unit is selected and the cycle starts from the beginning.
void ShowFirstUnit();
// A click on (x, y) with a unit selected that cannot attack there: moves it when the hex is in
// its range.
void MoveSelectedUnitTo(ElementRec* mapElement, u16 x, u16 y);
// The click of debark mode: lands the selected unit on (x, y) when it is a landing hex.
void DebarkSelectedUnitAt(u16 x, u16 y);
