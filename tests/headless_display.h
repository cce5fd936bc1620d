// The headless display the benchmarks and fuzz targets draw on: the heap, the drawing locks, a
// fixed or stepping clock, the three surfaces and the views, with the program marked as running.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/vfx.h"
#include "engine/wndproc.h"
#include "platform/display.h"
#include "platform/timers.h"

namespace headless {

// The table and frame header of a shape file with one 640 x 480 frame; its coded rows follow.
inline std::vector<u8> FullFrameShapeHeader() {
  std::vector<u8> file(8 + 8 + 24, 0);
  const u32 count = 1, offset = 16;
  std::memcpy(file.data() + 4, &count, 4);
  std::memcpy(file.data() + 8, &offset, 4);
  const i32 box[4] = {0, 0, 639, 479};
  const u32 size = 640u << 16 | 480u;
  std::memcpy(file.data() + 16, &size, 4);
  std::memcpy(file.data() + 24, box, sizeof box);
  return file;
}

// False when the heap or the display cannot be had; a caller with no way to go on aborts.
inline bool OpenDisplayOnHeap(u32 heapBytes, u32 (*clock)()) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!InitHeap(heapBytes)) return false;
  CreateDrawMutexes();
  SetTimerClock(clock);
  if (!OpenDisplay()) return false;
  for (auto s : {DisplaySurface::Offscreen, DisplaySurface::Primary, DisplaySurface::Mouse}) {
    if (!CreateDisplaySurface(s)) return false;
  }
  SetupVfx();
  gAppActive = 1;
  gProgramRunning = 1;
  gGraphicsReady = 1;
  return true;
}

}  // namespace headless
