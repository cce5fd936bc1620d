// The order phase of a computer turn: six passes over the units, the dispatcher that hands one
// unit to its land, air, naval or embarked orders, the land orders with their advance toward the
// focus, and the orders of units carried by sea.
#pragma once

#include "engine/types.h"

struct UnitRec;

inline constexpr u8 kAiOrderPasses = 6;
inline constexpr u8 kAiDoublePass = 2;  // classes 5 and 6 are ordered twice in it

// Whether the pass table orders a unit of this class in this pass.
bool AiPassOrdersClassYN(u8 pass, u8 cls);
// The class the pass table reads: the own equipment's when mounted, else the current one's.
u8 AiPassClass(const UnitRec* unit);
void AiOrderAllUnits();
// flag 1: a garrison moved onward by the purchases or the conquest.
void AiOrderUnit(UnitRec* unit, u8 flag);
void AiOrderLandUnit(UnitRec* unit, u8 flag);
void AiOrderEmbarkedUnit(UnitRec* unit, u8 flag);
void AiGrabEmptyObjective(UnitRec* unit);
void AiAdvance(UnitRec* unit);
void AiHeadForOwnObjective(UnitRec* unit, u16* x, u16* y);
bool AiBestDefensiveHex(u16 tx, u16 ty, UnitRec* unit, u16* x, u16* y);
