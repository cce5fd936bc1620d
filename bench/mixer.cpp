// The mixer's cost for one second of output (22,050 stereo frames) with six sample voices at
// differing rates and the music stream playing, on the capture back end; also reported as a
// multiple of a plain copy of the same source samples measured in the same run ("x_memcpy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/ail.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kFrames = kAilOutputRate;  // one second
constexpr i32 kRates[] = {22050, 11025, 44100, 16000, 8000, 32000};

struct MixSetRec {
  std::vector<i16> voice[6];
  std::vector<i16> stream[2];
  std::vector<i16> out = std::vector<i16>(kFrames * 2);
  std::size_t sourceBytes = 0;
  HSAMPLE samples[7] = {};
};

// What the mixer reads in one second, so the copy moves the same bytes.
std::size_t SourceBytes() {
  std::size_t bytes = kFrames * 4;  // the stream, stereo
  for (i32 rate : kRates) bytes += static_cast<std::size_t>(rate) * 2;
  return bytes;
}

MixSetRec& Set() {
  static MixSetRec set = [] {
    MixSetRec s;
    AilUseCaptureBackEnd(AilCaptureOptionsRec{});
    AIL_startup();
    HDIGDRIVER driver = nullptr;
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, kAilOutputRate, kAilOutputRate * 4, 4, 16};
    if (AIL_waveOutOpen(&driver, nullptr, -1, &f) != 0) std::abort();
    for (u32 i = 0; i < 6; ++i) {
      s.voice[i].resize(static_cast<std::size_t>(kRates[i]) + 1);
      for (std::size_t n = 0; n < s.voice[i].size(); ++n) s.voice[i][n] = static_cast<i16>((n * 37 + i * 1000) & 0x3FFF);
      s.samples[i] = AIL_allocate_sample_handle(driver);
    }
    for (auto& slot : s.stream) slot.assign(kFrames * 2, 1234);
    s.samples[6] = AIL_allocate_sample_handle(driver);
    s.sourceBytes = SourceBytes();
    return s;
  }();
  return set;
}

// Every voice from its start, with the stream's two slots full.
void Restart(MixSetRec& s) {
  for (u32 i = 0; i < 6; ++i) {
    AIL_init_sample(s.samples[i]);
    AIL_set_sample_type(s.samples[i], DIG_F_MONO_16, DIG_PCM_SIGN);
    AIL_set_sample_address(s.samples[i], s.voice[i].data(), static_cast<u32>(s.voice[i].size() * 2));
    AIL_set_sample_playback_rate(s.samples[i], kRates[i]);
    AIL_set_sample_volume(s.samples[i], 100);
    AIL_set_sample_pan(s.samples[i], static_cast<i32>(i * 25));
    AIL_start_sample(s.samples[i]);
  }
  AIL_init_sample(s.samples[6]);
  AIL_set_sample_type(s.samples[6], DIG_F_STEREO_16, DIG_PCM_SIGN);
  AIL_set_sample_volume(s.samples[6], 90);
  AIL_load_sample_buffer(s.samples[6], 0, s.stream[0].data(), kFrames * 4 / 2);
  AIL_load_sample_buffer(s.samples[6], 1, s.stream[1].data(), kFrames * 4 / 2);
}

double MemcpyNs() {
  static const double ns = [] {
    const std::size_t bytes = SourceBytes();
    std::vector<u8> from(bytes, 1), to(bytes + 2048, 0);
    double best = 1e300;
    for (int t = 0; t < 7; ++t) {
      const auto start = Clock::now();
      for (int i = 0; i < 50; ++i) {
        std::memcpy(to.data() + 2048, from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      }
      best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / 50);
    }
    return best;
  }();
  return ns;
}

void BM_MemcpySourceSamples(benchmark::State& state) {
  const std::size_t bytes = SourceBytes();
  std::vector<u8> from(bytes, 1), to(bytes + 2048, 0);
  const auto start = Clock::now();
  for (auto _ : state) {
    std::memcpy(to.data() + 2048, from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = ns / MemcpyNs();
}
BENCHMARK(BM_MemcpySourceSamples);

void BM_MixOneSecondSixVoicesAndStream(benchmark::State& state) {
  MixSetRec& s = Set();
  Clock::duration mixing{};
  for (auto _ : state) {
    state.PauseTiming();
    Restart(s);
    state.ResumeTiming();
    const auto start = Clock::now();
    AilRenderFrames(s.out.data(), kFrames);
    mixing += Clock::now() - start;
    benchmark::DoNotOptimize(s.out.data());
  }
  const double ns = std::chrono::duration<double, std::nano>(mixing).count() / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = ns / MemcpyNs();
}
BENCHMARK(BM_MixOneSecondSixVoicesAndStream);

}  // namespace

BENCHMARK_MAIN();
