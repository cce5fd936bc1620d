// The map editor's resize with sizes and placement answers from the input: every copy must stay
// inside both hex arrays, and the view inside the new map. The answers are typed into the
// number prompt; a closing "0" (always a valid offset) ends every question the input leaves open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "editors/mapedit_state.h"
#include "editors/mapsize.h"
#include "editors/mapsize_state.h"
#include "engine/heap.h"
#include "platform/window.h"
#include "screens/mapgeom.h"
#include "world/map_state.h"

namespace {

constexpr u32 kHeapBytes = 4u << 20;

i32 QuietWindow(u32, u32, i32) { return 0; }

u16 Side(std::uint8_t byte) { return static_cast<u16>(byte % kMaxMapSide + 1); }

void Type(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = data[i];
    const bool key = (c >= '0' && c <= '9') || c == '\r' || c == 0x1b || c == 8;
    if (key) PostMessage(WM_CHAR, c, 0);
  }
  for (int i = 0; i < 2; ++i) {
    PostMessage(WM_CHAR, 0x1b, 0);  // the prompt may hold typed digits: start afresh
    PostMessage(WM_CHAR, '0', 0);
    PostMessage(WM_CHAR, '\r', 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ResetWindowForTest();
  if (!CreateMainWindow(QuietWindow)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 256) return 0;
  ShutDownHeap();
  if (!InitHeap(kHeapBytes)) return 0;
  gMap = MapRec{};
  gMapEditScreen = nullptr;
  gViewColumns = 1 + data[0] % 12;  // what the editor's map view last measured
  gViewRows = 1 + data[1] % 10;
  gMap.width = Side(data[0]);
  gMap.height = Side(data[1]);
  gMap.viewX = static_cast<u16>(data[2] % gMap.width);  // the editor keeps its view inside the map
  gMap.viewY = static_cast<u16>(data[3] % gMap.height);
  gMap.hexes = static_cast<HexRec*>(MemCalloc(u32{gMap.width} * gMap.height, sizeof(HexRec), __LINE__, "fuzz"));
  gEditMapWidth = Side(data[2]);
  gEditMapHeight = Side(data[3]);
  Type(data + 4, size - 4);
  ResizeEditMap();
  MSG msg{};
  while (PeekMessage(&msg)) GetMessage(&msg);
  if (gMap.width != gEditMapWidth || gMap.height != gEditMapHeight) __builtin_trap();
  if (gMap.viewX >= gMap.width || gMap.viewY >= gMap.height) __builtin_trap();
  gMap = MapRec{};
  ShutDownHeap();
  return 0;
}
