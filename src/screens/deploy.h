// The deploy screen's counts of the slots each player may use, and the lookups of placed units
// and nations the purchase rules share.
#pragma once

#include "engine/types.h"

struct UnitRec;

// For each player: the core slots the scenario allows (its land and naval core limits), and,
// outside the scenario editor, the auxiliary slots grown by its reinforcements; each held to its
// part of the unit table.
void InitPlayerUnitLimits();

// True when no live unit of the player still waits off the map to be placed.
bool AllUnitsPlacedYN(u32 player);
// Position of the nation in the current player's nation list; -1 when it is not one of them.
i16 FindNationIndex(u8 nation);
// The n-th (from 0, in slot order) live unit of the current player that stands on the map; null
// when there are fewer.
UnitRec* GetNthPlacedUnit(u32 n);
