// Moves of a ship with its cap: a class-10 ship or a carrier with fighters flying cover over it
// moves as one group, at the speed of its slowest member, and every fighter stays in its
// direction from the ship.
#pragma once

#include "engine/types.h"
#include "world/units.h"

struct ElementRec;

// The range of the unit, or of its group when it is a ship with fighters on cap.
void ComputeMoveRangeWithCap(UnitRec* unit);
// The movement grid of a group: only layer 0 is used.
void BuildCapGroupGrid(UnitRec* ship);
// The lowest movement points of the ship and its cap fighters.
u8 GetCapGroupMovePoints(const UnitRec* ship);
// Moves the unit, with its cap when it has one; same arguments and modes as MoveUnit. True
// when a unit was newly spotted. A group moves only on the group grid of the same ship.
bool MoveUnitWithCap(ElementRec* mapElement, UnitRec* unit, u16 x, u16 y, u8 mode, u8 animate);

// A ship of class 10 or 11 with at least one fighter on cap.
bool HasCapGroupYN(const UnitRec* unit);

// Set by the game screen at start-up (null before and in rule tests): the animation of a group
// move along gMovePath, true when it redrew the map.
extern bool (*gAnimateCapGroupMoveHook)(UnitRec* ship);
