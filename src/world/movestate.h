// The movement state: the grid and queue of the last range computation, the path of the last
// move, and the units a move leaves behind for the map view and the combat that may follow.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"
#include "world/units_state.h"

// Bits of a movement-grid word.
inline constexpr u16 kMovePointsMask = 0x1F;     // points left on arrival, 0..31
inline constexpr u16 kMoveUnreached = 0x20;      // passable and still unreached
inline constexpr u16 kMoveHiddenZoc = 0x40;      // zone of control of an enemy not spotted
inline constexpr u16 kMoveHiddenEnemy = 0x80;    // an enemy not spotted stands here
inline constexpr u16 kMoveOwnUnit = 0x100;       // another own unit: passed, never stopped on
inline constexpr u16 kMoveSpottedZoc = 0x200;    // zone of control of a spotted enemy: entered, never left
inline constexpr u16 kMoveFlagsKept = 0xFFC0;    // bits 6..15, kept when a flood reaches the cell
inline constexpr u16 kMoveBlocked = 0xFFFF;      // impassable, or a spotted enemy stands here
inline constexpr u8 kMoveStartDir = 8;           // back-direction of the start hex
inline constexpr u32 kMoveLayerCount = 2;        // 0 the unit's own state, 1 mounted or surfaced

// One layer of one grid cell.
struct MoveLayerRec {
  u16 word;     // points and the bits above
  u8 backDir;   // StepHex direction back towards the hex it was reached from
};

struct MoveCellRec {
  MoveLayerRec layer[kMoveLayerCount];
};

// One queued hex of the flood.
struct HexQueueEntryRec {
  u8 x;
  u8 y;
  u8 points;
};

// A flood queues a cell again only when its points rise; pops never rise and a step costs 1
// to 4, so no cell is queued more than 4 times.
inline constexpr u32 kHexQueueCellVisits = 4;
inline constexpr u32 kHexQueueCapacity = kHexQueueCellVisits * kMaxMapSize * kMaxMapSize;

struct MovePathEntryRec {
  u16 x;
  u16 y;
};

inline constexpr u32 kMovePathCapacity = 84;

// Results of BuildPath (gPathResult).
inline constexpr u8 kPathReached = 0;
inline constexpr u8 kPathZoneStop = 1;
inline constexpr u8 kPathAmbushed = 2;
inline constexpr u8 kPathBadTarget = 3;

extern MoveCellRec gMoveGrid[kMaxMapSize][kMaxMapSize];  // [x][y]
extern HexQueueEntryRec gHexQueue[kHexQueueCapacity];    // sorted ascending by points
extern u32 gHexQueueCount;
extern MovePathEntryRec gMovePath[kMovePathCapacity];    // entry 0 the stop hex, entry gMovePathLength the start
extern u32 gMovePathLength;
extern u8 gPathResult;
extern u16 gWorkHexX;  // the blocking enemy's hex, or the next blocked step
extern u16 gWorkHexY;
extern u8 gMoveRangeFound;    // the last flood reached at least one hex
extern u8 gMoveStartPoints;   // the points the last flood started with
extern u8 gMoveAnimRunning;   // a move is being animated: input waits
extern u8 gMoveAnimAbort;     // a click asked the animation to finish at once

extern const UnitRec* gMoveGridUnit;  // the unit the movement grid was last built for, or null
extern u8 gMoveGridIsGroup;          // 1: that grid is the one of a ship moving with its cap
extern UnitRec* gMovingUnit;  // the unit being animated along its path, or null
extern UnitRec* gAmbushUnit;  // the hidden enemy that ambushed the last move, or null

// Set by the game screen at start-up (null before and in rule tests): the animation of a move
// along gMovePath, true when it redrew the map, and the refresh of the map's hover state.
extern bool (*gAnimateMoveHook)(UnitRec* unit, u8 mode);
extern void (*gMapHoverRefreshHook)();
