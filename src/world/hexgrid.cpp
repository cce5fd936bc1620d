/*
 * Computes one step on a hex grid stored as columns and rows, moving the column first and then
 * correcting the row by the new column's parity.
 */
#include "world/hexgrid.h"

#include "screens/mapview_state.h"

bool StepHex(u8 dir, u16* col, u16* row) { return StepHexWithin(dir, col, row, gShownMap.width, gShownMap.height); }

bool StepHexWithin(u8 dir, u16* col, u16* row, i32 width, i32 height) {
  if (dir == kDirSameHex) return true;
  i32 c = *col;
  i32 r = *row;
  bool ok = true;
  i32 dc = 0;
  if (dir == kDirNorthEast || dir == kDirEast || dir == kDirSouthEast) dc = 1;
  if (dir == kDirSouthWest || dir == kDirWest || dir == kDirNorthWest) dc = -1;
  if (dc != 0) {
    const i32 moved = c + dc;
    if (moved < 0 || moved >= width) {
      ok = false;  // the row correction then tests the old column
    } else {
      c = moved;
    }
  }
  // The diagonal row correction depends on the parity of the column after the change.
  const bool odd = (c & 1) != 0;
  // From (4,4) north-east enters odd column 5 and row 3, while south-east enters column 5 and
  // keeps row 4.
  i32 dr = 0;
  switch (dir) {
    case kDirNorth: dr = -1; break;
    case kDirSouth: dr = 1; break;
    case kDirNorthEast:
    case kDirNorthWest: dr = odd ? -1 : 0; break;
    case kDirSouthEast:
    case kDirSouthWest: dr = odd ? 0 : 1; break;
    default: break;
  }
  // Direction 8 has already returned, so this rejects 9 and above, which moved nothing.
  if (dir >= kDirCount) ok = false;
  if (dr != 0) {
    const i32 moved = r + dr;
    if (moved < 0 || moved >= height) {
      ok = false;
    } else {
      r = moved;
    }
  }
  *col = static_cast<u16>(c);
  *row = static_cast<u16>(r);
  return ok;
}
