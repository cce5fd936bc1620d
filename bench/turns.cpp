// Turn speed on a 72 x 72 sea: the range of a carrier with six fighters on its cap, reported as a
// multiple of the same carrier's range without them ("x_plain", goal at most 2); and the mass
// record of every unit of six players written, checked and applied back, reported as a multiple
// of a memcpy of the whole unit table ("x_memcpy", goal at most 5). Both references run in the
// same process, just before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battlekit.h"
#include "engine/equip.h"
#include "engine/heap.h"
#include "net/netgame_state.h"
#include "world/capmove.h"
#include "world/events.h"
#include "world/hexgrid.h"
#include "world/movement.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

enum BenchEquip : u16 { kInfantry, kFighter, kCarrier, kBenchEquipCount };
constexpr u8 kDeepWater = 31;
constexpr u16 kShipX = 36, kShipY = 36;
constexpr u8 kCapDirections[] = {0, 1, 3, 4, 5, 7};

void InstallEquipment() {
  constexpr battlekit::MoveType kTypes[kBenchEquipCount] = {
      {0, 0, 3, 0, 0, 0}, {15, 5, 10, 80, 1, 0}, {11, 6, 8, 90, 0, 4}};
  battlekit::InstallMoveTypes(kTypes, kBenchEquipCount);
}

// Open sea; a carrier in the middle, with or without six fighters on its cap, and six full sides
// of infantry on the unit table for the mass record.
struct Sea {
  std::vector<HexRec> hexes;
  UnitRec* carrier = nullptr;
  UnitRec* plainCarrier = nullptr;

  Sea() {
    InstallEquipment();
    battlekit::BuildOpenMap(hexes, kMaxMapSize, kMaxMapSize, kDeepWater);
    battlekit::ActivateSides(kPlayerCount, 80, 120);
    battlekit::ClearUnits();
    gNetworkGame = 0;
    gSunOutYN = 1;
    gGroundCondition = kGroundDry;
    gSupplyRuleOn = 1;
    gFogOfWarOn = 0;
    for (u32 player = 0; player < kPlayerCount; ++player) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        UnitRec& u = battlekit::Place(slot, player, kInfantry, 0, 0);
        u.offMap = 1;  // the table is full, the sea stays open
        std::snprintf(u.name, sizeof u.name, "Unit %u/%u", slot, player);
      }
    }
    carrier = &Ready(0, 0, kCarrier, kShipX, kShipY);
    for (u32 k = 0; k < std::size(kCapDirections); ++k) {
      u16 x = kShipX, y = kShipY;
      StepHex(kCapDirections[k], &x, &y);
      UnitRec& fighter = Ready(1 + k, 0, kFighter, x, y);
      AddToCap(carrier, &fighter, kCapDirections[k]);
    }
    plainCarrier = &Ready(0, 1, kCarrier, kShipX + 10, kShipY);
    RebuildUnitMap();
  }
  static UnitRec& Ready(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = battlekit::Place(slot, player, equip, x, y);
    u.movesLeft = u.movesWithFuel = gEquipment[equip].maxMove;
    return u;
  }
};

Sea& TheSea() {
  static Sea sea;
  return sea;
}

template <typename Fn>
double BestNs(Fn fn, int rounds) {
  constexpr int kTrials = 5;
  double best = 1e300;
  for (int t = 0; t < kTrials; ++t) {
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) fn();
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds);
  }
  return best;
}

template <typename Fn>
double MeasureNs(benchmark::State& state, Fn fn) {
  const auto start = Clock::now();
  for (auto _ : state) fn();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
         static_cast<double>(state.iterations());
}

void BM_RangeOfACarrierUnderSixFighters(benchmark::State& state) {
  Sea& sea = TheSea();
  const double reference = BestNs(
      [&] {
        ComputeMoveRange(sea.plainCarrier);
        benchmark::DoNotOptimize(gMoveRangeFound);
      },
      20);
  const double perRange = MeasureNs(state, [&] {
    ComputeMoveRangeWithCap(sea.carrier);
    benchmark::DoNotOptimize(gMoveRangeFound);
  });
  state.counters["x_plain"] = perRange / reference;
}

// The mass record written into memory, then each of its records checked and applied.
class MassRecord {
 public:
  MassRecord() : buffer_(8u << 20) {}
  void RecordAndApply() {
    std::FILE* file = fmemopen(buffer_.data(), buffer_.size(), "wb");
    gReplayFile = file;
    RecordAllUnits();
    const long size = std::ftell(file);
    CloseReplayFile();
    for (long at = 0; at + 8 <= size;) {
      u32 length = 0;
      std::memcpy(&length, buffer_.data() + at, sizeof length);
      if (length < 8 || at + static_cast<long>(length) > size) break;
      ApplyReplayRecord(buffer_.data() + at + 4, length - 4);
      at += length;
    }
  }

 private:
  std::vector<u8> buffer_;
};

void BM_MassRecordOfSixSidesWrittenCheckedAndApplied(benchmark::State& state) {
  TheSea();
  static std::vector<u8> copy(sizeof gUnits);
  const double reference = BestNs(
      [&] {
        std::memcpy(copy.data(), gUnits, sizeof gUnits);
        benchmark::DoNotOptimize(copy.data());
      },
      200);
  MassRecord mass;
  const double perRecord = MeasureNs(state, [&] { mass.RecordAndApply(); });
  state.counters["x_memcpy"] = perRecord / reference;
}

BENCHMARK(BM_RangeOfACarrierUnderSixFighters);
BENCHMARK(BM_MassRecordOfSixSidesWrittenCheckedAndApplied);

}  // namespace

BENCHMARK_MAIN();
