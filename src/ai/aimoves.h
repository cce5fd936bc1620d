// Every computer move and fight, and the hex searches its orders choose from: the search box
// around a unit, the reachable hex nearest a goal, the one that advances farthest toward it, a
// safe hex to refit, and the tests for exposed hexes and enemies around.
#pragma once

#include "engine/types.h"

struct UnitRec;

inline constexpr u16 kAiNoHex = 0xFFFF;  // a search found no hex

// A corner of a search box.
struct AiBoxCornerRec {
  i32 x;
  i32 y;
};

// Layers of AiCountEnemiesAround.
inline constexpr u8 kAiCountGround = 0;
inline constexpr u8 kAiCountAir = 1;
inline constexpr u8 kAiCountBoth = 2;

// Moves the unit to a hex of its last range computation and keeps that range current.
void AiMoveUnit(UnitRec* unit, u16 x, u16 y);
// One combat; surprise 1 for the fight an ambush forces on the mover.
void AiFight(UnitRec* attacker, UnitRec* defender, u8 surprise);
void AiWithdrawToRefit(UnitRec* unit);
void AiFindRefitHex(UnitRec* unit, u16* x, u16* y);
// The reachable hex nearest (tx, ty) and that distance; 255 (x kAiNoHex) when none.
u8 AiApproachHex(u16 tx, u16 ty, UnitRec* unit, u16* x, u16* y);
// The reachable hex that gets farthest while closing on (tx, ty) and its distance from the
// unit; 0 (x kAiNoHex) when none.
u8 AiAdvanceHex(u16 tx, u16 ty, UnitRec* unit, u16* x, u16* y);
void AiMoveToward(UnitRec* unit, u16 x, u16 y);
// The search radius: the move points, or for an unmoved unit that may mount or dismount the
// points it would have in the other state. The unit is left exactly as it was.
u8 AiOtherModeMovePoints(UnitRec* unit);
void AiRangeBox(i32 x, i32 y, i32 r, AiBoxCornerRec* lo, AiBoxCornerRec* hi);
// The hex is reached only mounted or transported and an enemy land unit stands within 2 hexes.
bool AiIsHexExposedYN(u16 x, u16 y);
u8 AiCountEnemiesAround(u16 x, u16 y, u8 layers);
