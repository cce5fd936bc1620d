// The scenario editor's hex editing on the deploy screen, for the side being edited: victory
// hexes and their values, deployment hexes, the nations laid on hexes and the hex owners.
#pragma once

#include "engine/types.h"

void ToggleVictoryHex(u16 x, u16 y);
// Asks for the hex's victory value; a number outside 0..255 changes nothing.
void EditVictoryValue(u16 x, u16 y);
void ToggleDeployHex(u16 x, u16 y);
void LayNationOnHex(u16 x, u16 y);
void ToggleHexOwner(u16 x, u16 y);
// Whether the victory value typed may be stored as it stands.
bool IsVictoryValueInRangeYN(i32 value);
