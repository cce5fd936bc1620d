#include "world/combat.h"

LossCountRec gLossCounts[kPlayerCount][kLossClassCount];  // losses per player and class
LossCountRec gKillCounts[kPlayerCount][kLossClassCount];  // kills per player and class

u8 gHexDirectionMask;  // the straight line found by the last GetHexDirection

namespace {

constexpr u8 kRowMaskWest = 0xA0;   // directions 5 and 7
constexpr u8 kRowMaskEast = 0x0A;   // directions 1 and 3
constexpr u8 kDiagMaskSouthEast = 0x18;
constexpr u8 kDiagMaskSouthWest = 0x30;
constexpr u8 kDiagMaskNorthEast = 0x03;
constexpr u8 kDiagMaskNorthWest = 0x81;

// The direction of one quadrant: east or west by dx, south or north by dy.
u8 QuadrantDirection(i32 dx, i32 dy) {
  if (dx >= 0) return dy >= 0 ? 3 : 1;
  return dy >= 0 ? 5 : 7;
}

u8 QuadrantDiagonalMask(i32 dx, i32 dy) {
  if (dx >= 0) return dy >= 0 ? kDiagMaskSouthEast : kDiagMaskNorthEast;
  return dy >= 0 ? kDiagMaskSouthWest : kDiagMaskNorthWest;
}

}  // namespace

u8 GetHexDirection(i32 x1, i32 y1, i32 x2, i32 y2) {
  gHexDirectionMask = 0;
  if (x1 == x2 && y1 == y2) return 0;
  // Columns count double and rows in half hexes (odd columns lie half a hex lower), so a step to
  // a side neighbour is (±2, ±1) and one straight down is (0, 2).
  const i32 dx = 2 * (x2 - x1);
  const i32 dy = ((x2 & 1) + 2 * y2) - ((x1 & 1) + 2 * y1);
  const i32 ady = dy < 0 ? -dy : dy;
  const i32 adx = dx < 0 ? -dx : dx;
  if (dy == 0 && ((x2 - x1) & 1) == 0) {
    gHexDirectionMask = dx <= 0 ? kRowMaskWest : kRowMaskEast;
    return dx <= 0 ? 6 : 2;
  }
  if (2 * ady == 3 * adx) {
    gHexDirectionMask = QuadrantDiagonalMask(dx, dy);
    return QuadrantDirection(dx, dy);
  }
  if (2 * ady < 3 * adx) return QuadrantDirection(dx, dy);
  return dy > 0 ? 4 : 0;
}
