// What the benchmarks share: the best of several timed trials, the 640 x 480 frame copy they
// are measured against, and the program brought up headless on a demo folder of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/startup.h"
#include "engine/types.h"
#include "game/init.h"
#include "kit.h"
#include "platform/files.h"
#include "platform/timers.h"

namespace benchkit {

using Clock = std::chrono::steady_clock;
inline constexpr std::size_t kFrameBytes = 640 * 480;

// The fastest of seven trials of `rounds` calls, in nanoseconds a call.
inline double BestOf(auto body, int rounds) {
  constexpr int kTrials = 7;
  double best = 1e300;
  for (int t = 0; t < kTrials; ++t) {
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) body();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds);
  }
  return best;
}

// A plain copy of the 640 x 480 frame, the reference of every drawing benchmark.
inline double FrameMemcpyNs() {
  static const double ns = [] {
    static std::vector<u8> block(2 * kFrameBytes + 2048, 1);
    u8* source = block.data();
    u8* target = block.data() + kFrameBytes + 2048;
    return BestOf(
        [&] {
          std::memcpy(target, source, kFrameBytes);
          benchmark::DoNotOptimize(target);
          benchmark::ClobberMemory();
        },
        300);
  }();
  return ns;
}

inline double PerIterationNs(benchmark::State& state, Clock::duration elapsed) {
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(state.iterations());
}

inline u32 gBenchClockMs = 100000;
inline u32 BenchClock() { return gBenchClockMs; }

// The program brought up headless on a demo folder of its own, once per process; the folder
// stays while the benchmarks load from it.
inline void StartDemoProgram(const char* tag) {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Folder {
    std::filesystem::path path;
    ~Folder() { std::filesystem::remove_all(path); }
  };
  static Folder folder{std::filesystem::temp_directory_path() /
                       (std::string("korvan_bench_") + tag + "_" + std::to_string(::getpid()))};
  std::filesystem::remove_all(folder.path);
  std::string error;
  if (!datakit::WriteFolder(datakit::BuildKit(), folder.path.string(), &error)) std::abort();
  SetGameFolderForTest(folder.path.string());
  SetCdFolderForTest("");
  gMoviesOn = 0;  // as "novid" does: the intro is not what is measured
  if (InitGame(nullptr, 1) != 1) std::abort();
  SetTimerClock(BenchClock);
}

}  // namespace benchkit
