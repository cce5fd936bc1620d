// Saved-game speed: writing and reading a saved game on a 72 x 72 map with 200 units a side, each
// reported as a multiple of writing and reading the same bytes raw in the same run (the
// "x_reference" counter; the goal is at most 2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/startup.h"
#include "engine/tools.h"
#include "frontend/loadsave.h"
#include "game/init.h"
#include "engine/pump.h"
#include "kit.h"
#include "platform/files.h"
#include "world/fileflags.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr u16 kBenchMapSize = 72;
constexpr char kSavePath[] = "C:\\SAVE\\BENCH.SVG";
constexpr char kRawPath[] = "C:\\SAVE\\RAW.BIN";

// The demo program in a folder of its own, with a large saved game written once.
struct BenchGame {
  std::filesystem::path folder;
  std::vector<u8> bytes;
  bool ready = false;

  BenchGame() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = std::filesystem::temp_directory_path() / ("korvan_bench_save_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string error;
    if (!datakit::WriteFolder(datakit::BuildKit(), folder.string(), &error)) return;
    SetGameFolderForTest(folder.string());
    SetCdFolderForTest("");
    gProgramRunning = 1;
    gMoviesOn = 0;  // as "novid" does
    if (InitGame(nullptr, 1) != 1) return;
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    if (LoadScenarioFile("C:\\SCEN\\midway.scn") != 1) return;
    Enlarge();
    EnsureSaveFolder();
    gSaveGame = 1;
    gPlaceNamesInFile = 1;
    if (SaveScenarioFile(kSavePath) != 1) return;
    ready = ReadGameFile(kSavePath, bytes);
  }
  ~BenchGame() {
    ShutDownGame();
    std::filesystem::remove_all(folder);
  }

  // The demo map repeated over 72 x 72 hexes, and every slot of both sides filled with a copy of
  // the side's first unit, one to a hex.
  static void Enlarge() {
    MapData map;
    map.width = map.height = kBenchMapSize;
    map.mapType = gMap.mapType;
    for (u32 i = 0; i < sizeof map.tileSetUsed; ++i) map.tileSetUsed[i] = gMap.tileSetUsed[i];
    map.hexes.resize(static_cast<std::size_t>(kBenchMapSize) * kBenchMapSize);
    for (u16 y = 0; y < kBenchMapSize; ++y)
      for (u16 x = 0; x < kBenchMapSize; ++x) {
        HexRec hex = *GetHex(x % gMap.width, y % gMap.height);
        hex.name = kNoPlaceName;
        map.hexes[static_cast<std::size_t>(y) * kBenchMapSize + x] = hex;
      }
    CommitMapData(std::move(map), PlaceNameTable{}, "Out of memory.\n");
    for (u32 player = 0; player < 2; ++player) {
      UnitRec model{};
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot)
        if (IsUnitOnMapYN(&gUnits[slot][player]) && GetContainer(&gUnits[slot][player]) == nullptr) {
          model = gUnits[slot][player];
          break;
        }
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        UnitRec unit = model;
        unit.slot = static_cast<u8>(slot);
        unit.owner = static_cast<u8>(player);
        unit.x = static_cast<u16>((slot % 36) * 2 + player);
        unit.y = static_cast<u16>(slot / 36 + player * 20);
        for (u8& s : unit.carriedSlot) s = kNoSlot;
        for (u8& s : unit.capSlot) s = kNoSlot;
        unit.containerSlot = kNoSlot;
        unit.capOfSlot = kNoSlot;
        gUnits[slot][player] = unit;
      }
      gPlayers[player].coreSlots = kCoreSlotCount;
      gPlayers[player].auxSlots = kAuxSlotCount;
    }
    RebuildUnitMap();
  }
};

BenchGame& Game() {
  static BenchGame game;
  return game;
}

template <typename Work, typename Reference>
void RunAgainstReference(benchmark::State& state, Work work, Reference reference) {
  if (!Game().ready) {
    state.SkipWithError("the demo game could not be set up");
    return;
  }
  double workSeconds = 0, referenceSeconds = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    work();
    const auto b = Clock::now();
    reference();
    const auto c = Clock::now();
    workSeconds += std::chrono::duration<double>(b - a).count();
    referenceSeconds += std::chrono::duration<double>(c - b).count();
  }
  state.counters["x_reference"] = referenceSeconds > 0 ? workSeconds / referenceSeconds : 0;
  state.counters["bytes"] = static_cast<double>(Game().bytes.size());
}

void BM_SaveScenarioFile(benchmark::State& state) {
  RunAgainstReference(
      state,
      [] {
        gSaveGame = 1;
        gPlaceNamesInFile = 1;
        benchmark::DoNotOptimize(SaveScenarioFile(kSavePath));
      },
      [] { benchmark::DoNotOptimize(WriteGameFileAtomic(kRawPath, Game().bytes.data(), Game().bytes.size())); });
}
BENCHMARK(BM_SaveScenarioFile)->Unit(benchmark::kMillisecond);

void BM_LoadScenarioFile(benchmark::State& state) {
  RunAgainstReference(
      state,
      [] {
        gSaveGame = 1;
        gPlaceNamesInFile = 1;
        benchmark::DoNotOptimize(LoadScenarioFile(kSavePath));
      },
      [] {
        std::vector<u8> raw;
        benchmark::DoNotOptimize(ReadGameFile(kSavePath, raw));
      });
}
BENCHMARK(BM_LoadScenarioFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
