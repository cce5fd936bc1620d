// Where a unit may go this turn and how a move is carried out: the two-layer movement grid
// flooded best-first with the terrain costs, the path back through it with the ambush rules,
// the move itself with its points, fuel and spotting, the conquest of the hex it stops on and
// the landing of carrier planes.
#pragma once

#include "engine/types.h"
#include "world/movestate.h"
#include "world/units.h"

struct ElementRec;

inline constexpr u8 kUnreachable = 255;  // GetReachAt: not reachable in either layer

// Modes of MoveUnit.
inline constexpr u8 kMoveAlongPath = 0;  // along the path of the last range computation
inline constexpr u8 kMoveDirectStep = 1; // one step, no points or fuel used (retreat)
inline constexpr u8 kMoveLunge = 2;      // a step there and back (attack), entrenchment kept

// Terrains and prestige of conquest.
inline constexpr u8 kTerrainFirstStepOnly = 22;  // cost 254 for most classes
inline constexpr u8 kTerrainCoastHill = 32;       // a road into it carries only foot and towed units
inline constexpr u32 kVictoryHexPrestige = 40;
inline constexpr u32 kTownPrestige = 10;          // terrain 0 and 1
inline constexpr u32 kPortAirfieldPrestige = 5;   // terrain 26, 33 and 34
inline constexpr u32 kOwnershipHexPrestige = 1;   // terrain 36
inline constexpr u32 kLossPerVictoryValue = 10;
inline constexpr u8 kLastConqueringClass = 3;     // classes above it take no hexes

void BuildMoveGrid(UnitRec* unit);
void FloodMoveGrid(UnitRec* unit);
void ComputeMoveRange(UnitRec* unit);
// False (with a log line) when the queue is full.
bool QueueInsertSorted(u8 x, u8 y, u8 points);
bool QueuePopBest(u8* x, u8* y, u8* points);

// Points left at (x, y) after the last range computation and the layer that reaches it (0
// preferred); kUnreachable when neither does.
u8 GetReachAt(u16 x, u16 y, u8* layer);

// Fills gMovePath towards (x, y) for the unit and answers gPathResult; kPathBadTarget changes
// nothing, also when the last range was not this unit's.
u8 BuildPath(u16 x, u16 y, UnitRec* unit);

// Moves the unit; true when it spotted a unit on the way.
bool MoveUnit(ElementRec* mapElement, UnitRec* unit, u16 x, u16 y, u8 mode, u8 animate);

bool ConquerHex(UnitRec* unit, u16 x, u16 y);
bool AfterMoveConquest(UnitRec* unit);
UnitRec* FindCarrierForPlane(const UnitRec* plane, u16 x, u16 y);
// Lands the plane in the carrier's first free place; a full carrier takes nothing.
void LandPlaneOnCarrier(UnitRec* plane, UnitRec* carrier);
