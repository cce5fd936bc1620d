// Map editor speed: one painting step with the button held (the press repeated on the map view:
// the click, the tile laid, the information line, the editor's full redraw) on a 72 x 72 map,
// and the hex information line alone, each against a plain copy of the 640 x 480 frame
// measured in the same run ("x_memcpy"; goals: the step <= 10, the line <= 1).
#include <benchmark/benchmark.h>

#include "bench_kit.h"
#include "editors/mapedit.h"
#include "editors/mapedit_state.h"
#include "editors/mapsize_state.h"
#include "engine/screens.h"
#include "engine/wndproc.h"
#include "screens/mapgeom.h"

namespace {

constexpr i32 kBigMap = 72;
constexpr i16 kMapViewId = 0;

ElementRec* EnterOnBigMap() {
  benchkit::StartDemoProgram("mapedit");
  gEditMapWidth = kBigMap;
  gEditMapHeight = kBigMap;
  EnterMapEditor();
  gEditTileSet = 0;
  gEditTileChoice[0] = TileChoiceRec{1, 1};
  gMouseX = 200;
  gMouseY = 200;
  return &gMapEditScreen[FindElementById(kMapViewId, gMapEditScreen, gMapEditScreenCount)];
}

void BM_PaintingStep(benchmark::State& state) {
  ElementRec* map = EnterOnBigMap();
  const auto start = benchkit::Clock::now();
  for (auto _ : state) {
    EditMapClick(map);
    ShowHexInfoLine(map);
    RedrawScreen(gMapEditScreen, gMapEditScreenCount);
    benchmark::ClobberMemory();
  }
  state.counters["x_memcpy"] =
      benchkit::PerIterationNs(state, benchkit::Clock::now() - start) / benchkit::FrameMemcpyNs();
}
BENCHMARK(BM_PaintingStep);

void BM_HexInfoLine(benchmark::State& state) {
  ElementRec* map = EnterOnBigMap();
  const auto start = benchkit::Clock::now();
  for (auto _ : state) {
    ShowHexInfoLine(map);
    benchmark::ClobberMemory();
  }
  state.counters["x_memcpy"] =
      benchkit::PerIterationNs(state, benchkit::Clock::now() - start) / benchkit::FrameMemcpyNs();
}
BENCHMARK(BM_HexInfoLine);

}  // namespace

BENCHMARK_MAIN();
