// Playing a clip: one frame decoded into the primary, advanced and presented through the palette,
// reported as a multiple of a plain copy of the 307,200-byte frame measured in the same run (the
// "x_memcpy" counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/movieplay.h"
#include "headless_display.h"
#include "movie_clips.h"
#include "platform/display.h"

namespace {

constexpr std::size_t kFrameBytes = 640 * 480;
constexpr u32 kHeapSize = 1000000;
constexpr u32 kPresentStepMs = 17;  // every clock read passes a present's interval

using Clock = std::chrono::steady_clock;

u32 gNow = 0;
u32 BenchClock() { return gNow += kPresentStepMs; }

const std::vector<u8>& ClipBytes() {
  static const std::vector<u8> bytes = datakit::WriteClip(datakit::DemoClip("Korvan", 0, 3, 0));
  return bytes;
}

void SetUpOnce() {
  static const bool ready = [] {
    if (!headless::OpenDisplayOnHeap(kHeapSize, BenchClock)) std::abort();
    return !ClipBytes().empty();
  }();
  if (!ready) std::abort();
}

// From the first frame again.
void Rewind() {
  if (gMovie != nullptr) MovieClose(gMovie);
  gMovie = MovieOpenMemory(ClipBytes().data(), ClipBytes().size());
  if (gMovie == nullptr) std::abort();
}

// Nanoseconds of one plain copy of the frame: the best of a few trials.
double MemcpyNs() {
  static const double ns = [] {
    std::vector<u8> block(2 * kFrameBytes + 2048, 1);
    u8* source = block.data();
    u8* target = block.data() + kFrameBytes + 2048;
    double best = 1e300;
    for (int t = 0; t < 7; ++t) {
      constexpr int kRounds = 300;
      const auto start = Clock::now();
      for (int i = 0; i < kRounds; ++i) {
        std::memcpy(target, source, kFrameBytes);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
      }
      best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
    }
    return best;
  }();
  return ns;
}

void BM_MovieFrameShown(benchmark::State& state) {
  SetUpOnce();
  Rewind();
  Clock::duration spent{};
  for (auto _ : state) {
    if (gMovie->frameNum + 1 >= gMovie->frames) {
      Rewind();  // outside the measured time
    }
    const auto start = Clock::now();
    PlayMovieFrame();
    DisplayPresentIfDue();
    spent += Clock::now() - start;
  }
  const double perFrame = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = perFrame / MemcpyNs();
  MovieClose(gMovie);
  gMovie = nullptr;
}
BENCHMARK(BM_MovieFrameShown);

}  // namespace

BENCHMARK_MAIN();
