// The undo snapshot of the selected unit and its cap fighters, taken on selection and restored
// by the undo order, with the hex a move conquered and what the conquest paid.
#pragma once

#include "engine/types.h"
#include "world/map.h"
#include "world/units.h"

inline constexpr u32 kUndoEntryCount = 8;
inline constexpr u32 kUndoMovedUnit = 7;  // entry of the moved unit; 0..6 its cap fighters

// One undo entry; memory only.
struct UndoRec {
  u16 x;
  u16 y;
  u8 fuel;
  u8 entrench;
  u8 entrenchProgress;
  u8 movesWithFuel;
  u8 movesLeft;
  u8 done;
  u8 moved;
  u8 moveSpent;
  u8 mode;
  u8 conquered;        // 1 = the move took the hex below
  u16 hexX;
  u16 hexY;
  HexRec hexBefore;    // the hex before the conquest
  u32 lossAdded;       // lost points added to the hex's old owner
  u32 lossRemoved;     // lost points taken off the start owner who retook its hex
  u16 prestigeGained;
  u8 prestigePlayer;
  u8 cannotMove;
};

extern UndoRec gUndoTable[kUndoEntryCount];

void SaveUndoSnapshot(const UnitRec* unit);
void UndoMove(UnitRec* unit);
bool HasMovedSinceUndoYN(const UnitRec* unit);
