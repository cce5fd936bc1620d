// Playing a clip: one frame decoded into the primary, advanced and presented through the palette,
// reported as a multiple of a plain copy of the 307,200-byte frame measured in the same run (the
// "x_memcpy" counter).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench_kit.h"
#include "engine/movieplay.h"
#include "headless_display.h"
#include "movie_clips.h"
#include "platform/display.h"

namespace {

constexpr u32 kHeapSize = 1000000;
constexpr u32 kPresentStepMs = 17;  // every clock read passes a present's interval

u32 gNow = 0;
u32 SteppingClock() { return gNow += kPresentStepMs; }

const std::vector<u8>& ClipBytes() {
  static const std::vector<u8> bytes = datakit::WriteClip(datakit::DemoClip("Korvan", 0, 3, 0));
  return bytes;
}

void SetUpOnce() {
  static const bool ready = headless::OpenDisplayOnHeap(kHeapSize, SteppingClock) && !ClipBytes().empty();
  if (!ready) std::abort();
}

// From the first frame again.
void Rewind() {
  if (gMovie != nullptr) MovieClose(gMovie);
  gMovie = MovieOpenMemory(ClipBytes().data(), ClipBytes().size());
  if (gMovie == nullptr) std::abort();
}

void BM_MovieFrameShown(benchmark::State& state) {
  SetUpOnce();
  Rewind();
  benchkit::Clock::duration spent{};
  for (auto _ : state) {
    if (gMovie->frameNum + 1 >= gMovie->frames) Rewind();  // outside the measured time
    const auto start = benchkit::Clock::now();
    PlayMovieFrame();
    DisplayPresentIfDue();
    spent += benchkit::Clock::now() - start;
  }
  state.counters["x_memcpy"] = benchkit::PerIterationNs(state, spent) / benchkit::FrameMemcpyNs();
  MovieClose(gMovie);
  gMovie = nullptr;
}
BENCHMARK(BM_MovieFrameShown);

}  // namespace

BENCHMARK_MAIN();
