// Range computation speed: one aircraft with 31 points (the widest flood), one land unit that
// may mount its truck (two floods), and one side's sweep, where every unit of one side has its
// range computed in turn, on a 72 x 72 map of mixed terrain and roads with 200 units a side.
// Each is also reported as a multiple of a plain breadth-first pass over the same grid with an
// array queue (every hex the unit's class may enter, from its hex), measured in the same run (the "x_bfs" counter; the goal is at most 4; the sweep
// against as many passes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "battlekit.h"
#include "engine/equip.h"
#include "screens/mapview_state.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

enum BenchEquip : u16 { kFoot, kTank, kTruck, kFighter, kBenchEquipCount };

constexpr u8 kNeighbourDirs[] = {0, 1, 3, 4, 5, 7};

void InstallEquipment() {
  constexpr battlekit::MoveType kTypes[kBenchEquipCount] = {
      {0, 3, 3, 0, 0, 0}, {1, 1, 6, 50, 0, 0}, {8, 8, 6, 40, 0, 0}, {15, 5, 31, 80, 1, 0}};
  battlekit::InstallMoveTypes(kTypes, kBenchEquipCount);
}

// Foot soldiers may mount their trucks, so their range takes two floods.
UnitRec& Place(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
  UnitRec& u = battlekit::Place(slot, player, equip, x, y);
  if (equip == kFoot) u.mountEquip = kTruck;
  return u;
}

// Mixed land with roads along every third row, two armies of 200 facing each other across
// column 36 and a fighter over the middle.
struct Field {
  std::vector<HexRec> hexes = std::vector<HexRec>(kMaxMapSize * kMaxMapSize);
  UnitRec* fighter = nullptr;
  UnitRec* mounting = nullptr;

  Field() {
    InstallEquipment();
    constexpr u8 kMixed[] = {2, 2, 5, 3, 2, 14, 2, 9, 11, 2, 7, 2};
    for (u32 y = 0; y < kMaxMapSize; ++y) {
      for (u32 x = 0; x < kMaxMapSize; ++x) {
        HexRec& hex = hexes[y * kMaxMapSize + x];
        hex.terrain = kMixed[(x * 7 + y * 3) % std::size(kMixed)];
        hex.owner = x < 36 ? 0 : 1;
        if (y % 3 == 0) hex.roads = 0x0A | 0xA0;  // along the row both ways
      }
    }
    gMap = MapRec{};
    gMap.width = gMap.height = kMaxMapSize;
    gMap.hexes = hexes.data();
    gShownMap = gMap;
    battlekit::ActivateSides(2, 80, 120);
    gSunOutYN = 1;
    gGroundCondition = kGroundDry;
    gSupplyRuleOn = 1;
    gFogOfWarOn = 1;
    for (u32 player = 0; player < 2; ++player) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        const u16 column = static_cast<u16>(slot / 20);
        const u16 x = player == 0 ? static_cast<u16>(30 - 2 * column) : static_cast<u16>(42 + 2 * column);
        const u16 y = static_cast<u16>(4 + slot % 20 * 3);
        Place(slot, player, slot % 2 == 0 ? kFoot : kTank, x, y);
        gUnits[slot][player].spotted = static_cast<u8>(slot % 3 != 0);
      }
    }
    fighter = &Place(199, 0, kFighter, 36, 36);
    mounting = &gUnits[0][0];
    RebuildUnitMap();
  }
};

Field& TheField() {
  static Field field;
  return field;
}

// The reference: a breadth-first pass from the unit's hex over the hexes its class may enter,
// with an array queue.
u32 BfsPass(const UnitRec* unit) {
  static u8 seen[kMaxMapSize][kMaxMapSize];
  static HexQueueEntryRec queue[kMaxMapSize * kMaxMapSize];
  std::memset(seen, 0, sizeof seen);
  const u8 moveClass = GetCurEquip(unit)->moveMode;
  u32 head = 0;
  u32 tail = 0;
  queue[tail++] = HexQueueEntryRec{static_cast<u8>(unit->x), static_cast<u8>(unit->y), 0};
  seen[unit->x][unit->y] = 1;
  while (head < tail) {
    const HexQueueEntryRec e = queue[head++];
    for (u8 dir : kNeighbourDirs) {
      u16 x = e.x;
      u16 y = e.y;
      if (!StepHex(dir, &x, &y) || seen[x][y] != 0) continue;
      if (!IsEnterableCostYN(GetMoveCost(moveClass, GetHexTerrain(x, y), gGroundCondition))) continue;
      seen[x][y] = 1;
      queue[tail++] = HexQueueEntryRec{static_cast<u8>(x), static_cast<u8>(y), 0};
    }
  }
  return tail;
}

u32 ReferenceFor(const std::vector<UnitRec*>& units) {
  u32 sum = 0;
  for (UnitRec* u : units) sum += BfsPass(u);
  return sum;
}

// Nanoseconds of the reference for the units: the best of a few trials.
double ReferenceNs(const std::vector<UnitRec*>& units) {
  constexpr int kTrials = 5;
  constexpr int kRounds = 20;
  double best = 1e300;
  for (int t = 0; t < kTrials; ++t) {
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(ReferenceFor(units));
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
  }
  return best;
}

void RunRanges(benchmark::State& state, const std::vector<UnitRec*>& units) {
  const double reference = ReferenceNs(units);
  u32 found = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    for (UnitRec* u : units) {
      ComputeMoveRange(u);
      found += gMoveRangeFound;
    }
    benchmark::DoNotOptimize(found);
  }
  const double perIteration =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["x_bfs"] = perIteration / reference;
  state.counters["units"] = static_cast<double>(units.size());
}

void BM_RangeOfAFighterWith31Points(benchmark::State& state) { RunRanges(state, {TheField().fighter}); }

void BM_RangeOfAUnitThatMayMount(benchmark::State& state) { RunRanges(state, {TheField().mounting}); }

void BM_RangeOfEveryUnitOfASide(benchmark::State& state) {
  std::vector<UnitRec*> units;
  TheField();
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    if (IsUnitOnMapYN(&gUnits[slot][0])) units.push_back(&gUnits[slot][0]);
  }
  RunRanges(state, units);
}

BENCHMARK(BM_RangeOfAFighterWith31Points);
BENCHMARK(BM_RangeOfAUnitThatMayMount);
BENCHMARK(BM_RangeOfEveryUnitOfASide);

}  // namespace

BENCHMARK_MAIN();
