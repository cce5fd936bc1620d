// Replay speed: playing back a recorded turn on a 72 x 72 map with 200 units a side (snapshot,
// every record checked and applied, restore) reported as a multiple of copying the unit table
// and the hexes out and back ("x_copy"); and drawing the turn-change screen as a multiple of a
// plain copy of the frame ("x_memcpy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battlekit.h"
#include "engine/draw.h"
#include "headless_display.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "font.h"
#include "net/netgame_state.h"
#include "platform/display.h"
#include "platform/timers.h"
#include "screens/mapview_state.h"
#include "world/events.h"
#include "world/playback.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/turnchange.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr u16 kMapSide = 72;
constexpr u32 kUnitsPerSide = 200;
constexpr std::size_t kFrameBytes = 640 * 480;
constexpr u32 kBenchHeap = 5500000;

std::vector<HexRec> gBenchHexes;

template <typename F>
double BestNs(F fn) {
  constexpr int kTrials = 5;
  constexpr int kRounds = 200;
  double best = 1e300;
  for (int t = 0; t < kTrials; ++t) {
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) fn();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
  }
  return best;
}

void Report(benchmark::State& state, Clock::duration elapsed, double referenceNs, const char* counter) {
  const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(state.iterations());
  state.counters[counter] = ns / referenceNs;
}

u32 gBenchClockMs = 0;
u32 BenchClock() { return gBenchClockMs; }

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!headless::OpenDisplayOnHeap(kBenchHeap, BenchClock)) std::abort();
  static std::vector<u8> font = datakit::WriteFontFile(datakit::DemoFont());
  SetCurrentFont(font.data());
  static char name[] = "Rifles";
  gEquipment[0] = EquipRec{};
  gEquipment[0].maxStrength = 10;
  gEquipment[0].spotRange = 2;
  gEquipment[0].name = name;
  gEquipCount = 1;
}

// Two sides of 200 units each spread over the map, a victory hex every few rows.
void BuildBattle() {
  battlekit::BuildOpenMap(gBenchHexes, kMapSide, kMapSide, 2);
  for (std::size_t i = 0; i < gBenchHexes.size(); i += 97) gBenchHexes[i].victoryValue = 1;
  battlekit::ClearUnits();
  battlekit::ActivateSides(2, kCoreSlotCount, static_cast<u8>(kUnitsPerSide - kCoreSlotCount));
  for (u32 side = 0; side < 2; ++side) {
    for (u32 slot = 0; slot < kUnitsPerSide; ++slot) {
      battlekit::Place(slot, side, 0, static_cast<u16>((slot % 36) * 2 + side), static_cast<u16>(slot / 36 * 6 + side * 3));
    }
  }
  gScenario = ScenarioRec{};
  gScenario.turns = 10;
  gNetworkGame = 0;
  gReplayPlaying = 0;
  RebuildUnitMap();
}

// A recorded turn: the opening records, a hundred changed units, the closing records.
std::vector<u8> RecordTurn() {
  std::FILE* file = std::tmpfile();
  gReplayFile = file;
  RecordAllUnits();
  RecordMarkedHexes();
  RecordCommonVariables();
  for (u32 slot = 0; slot < 100; ++slot) RecordReplaceUnit(slot, slot % 2);
  RecordCommonVariables();
  gReplayFile = nullptr;
  std::fflush(file);
  std::vector<u8> bytes(static_cast<std::size_t>(std::ftell(file)));
  std::rewind(file);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  std::fclose(file);
  const u8 end[] = {8, 0, 0, 0, 1, 0, 0, 0};
  bytes.insert(bytes.end(), end, end + sizeof end);
  return bytes;
}

double CopyOutAndBackNs() {
  static const double ns = [] {
    static std::vector<u8> units(sizeof gUnits), hexes(gBenchHexes.size() * sizeof(HexRec));
    return BestNs([] {
      std::memcpy(units.data(), gUnits, units.size());
      std::memcpy(hexes.data(), gBenchHexes.data(), hexes.size());
      benchmark::ClobberMemory();
      std::memcpy(gUnits, units.data(), units.size());
      std::memcpy(gBenchHexes.data(), hexes.data(), hexes.size());
      benchmark::ClobberMemory();
    });
  }();
  return ns;
}

double MemcpyFrameNs() {
  static const double ns = [] {
    static std::vector<u8> from(kFrameBytes, 1), to(kFrameBytes + 2048);
    return BestNs([] {
      std::memcpy(to.data() + 2048, from.data(), kFrameBytes);
      benchmark::ClobberMemory();
    });
  }();
  return ns;
}

void BM_PlayRecordedTurn(benchmark::State& state) {
  SetUpOnce();
  BuildBattle();
  const std::vector<u8> turn = RecordTurn();
  const double reference = CopyOutAndBackNs();
  const auto start = Clock::now();
  for (auto _ : state) {
    gCurrentPlayer = 1;
    PlayReplayData(0, turn.data(), turn.size());
    benchmark::ClobberMemory();
  }
  Report(state, Clock::now() - start, reference, "x_copy");
  state.counters["records_bytes"] = static_cast<double>(turn.size());
}
BENCHMARK(BM_PlayRecordedTurn)->Unit(benchmark::kMicrosecond);

// A full-screen picture of bands, as the turn pictures are drawn.
std::vector<u8> BandedPicture() {
  std::vector<u8> file = headless::FullFrameShapeHeader();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640;) {
      const int n = std::min(127, 640 - x);
      file.push_back(static_cast<u8>(2 * n));
      file.push_back(static_cast<u8>(48 + (y / 24) % 16));
      x += n;
    }
    file.push_back(0);
  }
  return file;
}

void BM_TurnScreenDraw(benchmark::State& state) {
  SetUpOnce();
  static std::vector<u8> picture = BandedPicture();
  gTurnArtBuffer = picture.data();
  ElementRec screen{};
  screen.w = 640;
  screen.h = 480;
  gScenario.turns = 10;
  gScenario.day = 8;
  gScenario.month = 11;
  gScenario.year = 43;
  const double reference = MemcpyFrameNs();
  const auto start = Clock::now();
  for (auto _ : state) {
    TurnScreenDraw(&screen);
    benchmark::ClobberMemory();
  }
  Report(state, Clock::now() - start, reference, "x_memcpy");
  gTurnArtBuffer = nullptr;
}
BENCHMARK(BM_TurnScreenDraw);

}  // namespace

BENCHMARK_MAIN();
