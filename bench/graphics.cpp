// Drawing speed: a full-screen shape blit, a full redraw copied and presented, and text; each also
// reported as a multiple of a plain copy of the 307,200-byte frame measured in the same run
// (the "x_memcpy" counter).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "headless_display.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "font.h"
#include "platform/display.h"
#include "platform/timers.h"

namespace {

constexpr std::size_t kFrameBytes = 640 * 480;

using Clock = std::chrono::steady_clock;

// The frame copy's source and target: one block, the target half a page further on than a plain
// second allocation would put it, so the copy is not slowed by 4 KiB aliasing of the two.
struct CopyBuffers {
  std::vector<u8> block = std::vector<u8>(2 * kFrameBytes + 2048, 1);
  u8* source = block.data();
  u8* target = block.data() + kFrameBytes + 2048;
};

CopyBuffers& Buffers() {
  static CopyBuffers buffers;
  return buffers;
}

// Nanoseconds of one plain copy of the frame, measured once: the best of a few trials.
double MemcpyNs() {
  static const double ns = [] {
    CopyBuffers& copy = Buffers();
    constexpr int kTrials = 7;
    constexpr int kRounds = 300;
    double best = 1e300;
    for (int t = 0; t < kTrials; ++t) {
      const auto start = Clock::now();
      for (int i = 0; i < kRounds; ++i) {
        std::memcpy(copy.target, copy.source, kFrameBytes);
        benchmark::DoNotOptimize(copy.target);
        benchmark::ClobberMemory();
      }
      best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
    }
    return best;
  }();
  return ns;
}

void ReportAgainstMemcpy(benchmark::State& state, Clock::duration elapsed) {
  const double perIteration = std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = perIteration / MemcpyNs();
}

// A 640 x 480 frame of mixed art: stretches of one colour, stretches of changing pixels and holes.
std::vector<u8> FullScreenShape() {
  std::vector<u8> file = headless::FullFrameShapeHeader();
  for (int y = 0; y < 480; ++y) {
    int x = 0;
    while (x < 640) {
      const int kind = (x / 40 + y / 30) % 3;
      const int n = std::min(40, 640 - x);
      if (kind == 0) {  // a run
        for (int done = 0; done < n;) {
          const int part = std::min(127, n - done);
          file.push_back(static_cast<u8>(2 * part));
          file.push_back(static_cast<u8>(16 + y % 64));
          done += part;
        }
      } else if (kind == 1) {  // literals
        file.push_back(static_cast<u8>(2 * n + 1));
        for (int i = 0; i < n; ++i) file.push_back(static_cast<u8>(x + i + y));
      } else {  // transparent
        file.push_back(1);
        file.push_back(static_cast<u8>(n));
      }
      x += n;
    }
    file.push_back(0);
  }
  return file;
}

u32 gBenchClockMs = 0;
u32 BenchClock() { return gBenchClockMs; }

// The headless display with the views, the locks and the demo font, set up once.
void SetUpDisplay() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!headless::OpenDisplayOnHeap(kHeapSize, BenchClock)) std::abort();
  PaletteEntryRec palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = {static_cast<u8>(i), static_cast<u8>(255 - i), static_cast<u8>(i * 3), 0};
  SetDisplayPalette(palette);
  static std::vector<u8> font = datakit::WriteFontFile(datakit::DemoFont());
  SetCurrentFont(font.data());
}

void BM_MemcpyFrame(benchmark::State& state) {
  CopyBuffers& copy = Buffers();
  const auto start = Clock::now();
  for (auto _ : state) {
    std::memcpy(copy.target, copy.source, kFrameBytes);
    benchmark::DoNotOptimize(copy.target);
    benchmark::ClobberMemory();
  }
  ReportAgainstMemcpy(state, Clock::now() - start);
  state.SetBytesProcessed(static_cast<i64>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

void BM_FullScreenShapeBlit(benchmark::State& state) {
  const std::vector<u8> shapes = FullScreenShape();
  std::vector<u8> pixels(kFrameBytes, 0);
  BitmapRec bitmap{pixels.data(), 639, 479};
  ViewportRec view{&bitmap, 0, 0, 639, 479};
  // Arg 1: drawn one pixel off each corner, so every row takes the clipping path.
  const i32 shift = static_cast<i32>(state.range(0));
  const auto start = Clock::now();
  for (auto _ : state) {
    BlitShape(&view, shapes.data(), 0, -shift, -shift);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  ReportAgainstMemcpy(state, Clock::now() - start);
}
BENCHMARK(BM_FullScreenShapeBlit)->Arg(0)->Arg(1);

void BM_RedrawAndPresent(benchmark::State& state) {
  SetUpDisplay();
  const std::vector<u8> shapes = FullScreenShape();
  const auto start = Clock::now();
  for (auto _ : state) {
    FillViewport(&gScreenView, 0);
    DrawShape(&gScreenView, shapes.data(), 0, 0, 0, __LINE__, "bench");
    OffscreenToPrimary(0, 0, 640, 480);
    gBenchClockMs += 20;  // a present is due
    DisplayPresentIfDue();
  }
  ReportAgainstMemcpy(state, Clock::now() - start);
}
BENCHMARK(BM_RedrawAndPresent);

void BM_DrawText(benchmark::State& state) {
  SetUpDisplay();
  const char line[] = "The armoured column advances on the bridge at dawn.";
  const auto start = Clock::now();
  for (auto _ : state) {
    for (i32 y = 0; y < 470; y += 10) DrawTextInRect(line, 4, y, 636, y + 9, 0, 3);
    benchmark::ClobberMemory();
  }
  ReportAgainstMemcpy(state, Clock::now() - start);
}
BENCHMARK(BM_DrawText);

void BM_WrappedText(benchmark::State& state) {
  SetUpDisplay();
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Supply lines through the marsh are thin and the weather turns. ";
  const auto start = Clock::now();
  for (auto _ : state) {
    u32 end = 0;
    benchmark::DoNotOptimize(MeasureWrappedText(20, 20, 300, 460, text.c_str(), 0, 0, &end));
  }
  ReportAgainstMemcpy(state, Clock::now() - start);
}
BENCHMARK(BM_WrappedText);

}  // namespace

BENCHMARK_MAIN();
