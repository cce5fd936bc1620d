#include "world/movestate.h"

MoveCellRec gMoveGrid[kMaxMapSize][kMaxMapSize];  // the last range computation's grid
HexQueueEntryRec gHexQueue[kHexQueueCapacity];    // the flood's best-first queue
u32 gHexQueueCount;                               // entries queued
MovePathEntryRec gMovePath[kMovePathCapacity];    // the last move's path, stop hex first
u32 gMovePathLength;                              // steps of the path
u8 gPathResult;                                   // how the last path ended
u16 gWorkHexX;                                    // where the last path was blocked
u16 gWorkHexY;
u8 gMoveRangeFound;                               // the last flood found a hex
u8 gMoveStartPoints;                              // the last flood's start points
u8 gMoveAnimRunning;                              // a move animation runs
u8 gMoveAnimAbort;                                // the animation is to end now

const UnitRec* gMoveGridUnit = nullptr;  // whose range the grid holds
u8 gMoveGridIsGroup = 0;                // a group grid of a ship and its cap
UnitRec* gMovingUnit = nullptr;  // the map's unit layer does not draw it in place
UnitRec* gAmbushUnit = nullptr;  // set when a path ends in an ambush

bool (*gAnimateMoveHook)(UnitRec* unit, u8 mode) = nullptr;  // the game screen's AnimateMove
void (*gMapHoverRefreshHook)() = nullptr;                     // the game screen's RefreshMapHover
