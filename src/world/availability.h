// Equipment availability state kept in saved games, with the value of a unit and what its
// equipment's attack values show.
#pragma once

#include "engine/types.h"
#include "world/map.h"
#include "world/units.h"

struct EquipRec;

extern u8 gAvgExperience[kPlayerCount];  // average experience level of each player's units

// Sum of price x maximum strength over the unit's equipment and that of the planes aboard it,
// saturated at 32,767.
i16 GetUnitValue(const UnitRec* unit);
// Fills gAvgExperience for every present player.
void ComputeAverageExperience();
// Whether the equipment's attack value against target type 0..4 is shown in brackets.
bool IsBracketedAttackYN(const EquipRec* equip, u32 targetType);
