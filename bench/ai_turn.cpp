// One whole computer turn of player 1 (every phase from the dismounting to the orders) on a
// 72 x 72 map of two coasts with towns, ports, airfields and victory hexes and sea between,
// with 200 units a side of every class, some of player 1's landed on the western coast; fog of
// war on, no game screen and nothing shown. Reported beside a reference measured in the same
// run, one move-range computation per unit of player 1 in play: the "x_ranges" counter is the
// turn's time as a multiple of it (the goal is at most 20, and at most 50 ms a turn), and each
// "x_<phase>" counter one phase's share of the turn in the same unit. The opponent's range
// computations and combat previews per turn stand beside them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/aicounts.h"
#include "battlekit.h"
#include "engine/dice.h"
#include "engine/pump.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr u8 kClear = 2;
constexpr u8 kSea = 31;
constexpr u16 kCoastWest = 30;  // side 0 holds columns 2..30, side 1 columns 41..69
constexpr u16 kCoastEast = 41;

// One type per class 0..19: land, ships, planes, transports, each able to fight something.
void InstallEquipment() {
  std::vector<battlekit::CombatType> types;
  for (u8 c = 0; c < 20; ++c) {
    const bool plane = c >= 15 && c <= 18;
    const bool ship = (c >= 9 && c <= 14) || c == 19;
    battlekit::CombatType t{};
    t.unitClass = c;
    t.soft = 6;
    t.hard = 4;
    t.air = c == 5 || c == 6 || c == 15 ? 10 : 1;
    t.sea = ship ? 8 : 2;
    t.sub = c == 9 ? 8 : 0;
    t.defGround = 6;
    t.defAir = 6;
    t.defAssault = 5;
    t.defTorpedo = ship ? 5 : 0;
    t.defDepth = c == 14 ? 5 : 0;
    t.target = ship ? 3 : (plane ? 2 : (c == 1 ? 1 : 0));
    t.initiative = 4;
    t.range = c == 4 || c == 10 ? 2 : (c == 6 || c == 9 || c == 14 ? 1 : 0);
    t.medium = plane ? 1 : 0;
    t.maxFuel = plane ? 60 : 0;
    t.maxAmmo = 6;
    t.maxStrength = 10;
    t.prestige = static_cast<u8>(10 + c);
    types.push_back(t);
  }
  battlekit::InstallCombatTypes(types.data(), static_cast<u32>(types.size()), "Bench");
}

struct Field {
  std::vector<HexRec> hexes;
  std::vector<UnitRec> savedUnits = std::vector<UnitRec>(kUnitSlotCount * kPlayerCount);
  std::vector<HexRec> savedHexes;
  PlayerRec savedPlayers[kPlayerCount];

  Field() {
    InstallEquipment();
    battlekit::BuildOpenMap(hexes, kMaxMapSize, kMaxMapSize, kSea);
    SeedRandom(3);
    for (u16 y = 1; y + 1 < kMaxMapSize; ++y) {
      for (u16 x = 2; x + 2 < kMaxMapSize; ++x) {
        if (x > kCoastWest && x < kCoastEast) continue;
        HexRec& hex = hexes[static_cast<size_t>(y) * kMaxMapSize + x];
        const i8 side = x <= kCoastWest ? 0 : 1;
        hex.owner = side;
        hex.startOwner = side;
        hex.terrain = kClear;
        const bool coast = x == kCoastWest || x == kCoastEast;
        if (coast && y % 6 == 0) hex.terrain = kTerrainPort;
        else if (x % 7 == 3 && y % 7 == 3) hex.terrain = kTerrainCity;
        else if (x % 11 == 5 && y % 13 == 6) hex.terrain = kTerrainAirfield;
        if (hex.terrain == kTerrainCity && (x + y) % 3 == 0) hex.victoryValue = 1;
      }
    }
    battlekit::ClearUnits();
    battlekit::ActivateSides(2, 80, 120);
    for (u32 side = 0; side < 2; ++side) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) PlaceUnit(side, slot);
    }
    gPlayers[1].computer = 1;
    RebuildUnitMap();
    AiBuildDistanceMaps();
    for (u32 side = 0; side < 2; ++side) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) ResetUnitMovePoints(&gUnits[slot][side]);
    }
    std::memcpy(savedUnits.data(), gUnits, sizeof gUnits);
    savedHexes = hexes;
    std::memcpy(savedPlayers, gPlayers, sizeof gPlayers);
  }

  // Every class in turn; ships at sea off the side's coast, the rest on its land, planes in the
  // air layer, one unit per layer of a hex.
  void PlaceUnit(u32 side, u32 slot) {
    const u16 equip = static_cast<u16>(slot % 20);
    const bool plane = equip >= 15 && equip <= 18;
    const bool ship = (equip >= 9 && equip <= 14) || equip == 19;
    const u32 k = slot / 20;
    u16 x = 0;
    u16 y = static_cast<u16>(2 + (slot % 20) * 3 + k % 3);
    if (ship) {
      x = static_cast<u16>(side == 0 ? kCoastWest + 1 + k % 4 : kCoastEast - 1 - k % 4);
      y = static_cast<u16>(2 + (slot * 7) % 66);
    } else if (side == 1 && k < 3) {
      // A landing on the western coast, among side 0's towns and ports.
      x = static_cast<u16>(3 + k * 9 + slot % 3);
      y = static_cast<u16>(4 + (slot % 20) * 3);
    } else {
      x = static_cast<u16>(side == 0 ? kCoastWest - 1 - k * 2 : kCoastEast + 1 + k * 2);
    }
    const i32 layer = plane ? kLayerAir : kLayerGround;
    while (GetUnitAtHex(x, y, layer) != nullptr || (!ship && !plane && GetHexTerrain(x, y) == kSea)) {
      y = static_cast<u16>(y + 1 >= kMaxMapSize - 1 ? 1 : y + 1);
    }
    UnitRec& u = battlekit::Place(slot, side, equip, x, y);
    u.spotted = 1;
    if (equip == 14) u.submerged = 0;
    EnterUnitMapCell(&u);
  }

  void Restore() {
    std::memcpy(gUnits, savedUnits.data(), sizeof gUnits);
    hexes = savedHexes;
    gMap.hexes = hexes.data();
    gShownMap = gMap;
    std::memcpy(gPlayers, savedPlayers, sizeof gPlayers);
    RebuildUnitMap();
    gCurrentPlayer = 1;
    gViewingPlayer = 5;  // absent: nothing is shown
    gFogOfWarOn = 1;
    gShowAiMovesOn = 0;
    gGameOver = 0;
    gWinner = kWinnerRunning;
    gSupplyRuleOn = 1;
    gSunOutYN = 1;
    SeedRandom(9);
  }
};

Field& TheField() {
  static Field field;
  return field;
}

// The reference: one range computation for every unit of player 1 in play.
double RangesNs() {
  Field& field = TheField();
  double best = 1e300;
  for (int trial = 0; trial < 3; ++trial) {
    field.Restore();
    const auto start = Clock::now();
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][1];
      if (IsUnitInPlayYN(u)) ComputeMoveRange(u);
    }
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best;
}

// Each phase's time, summed over the runs: the driver reports the end of every phase.
struct PhaseClock {
  Clock::time_point last;
  double ns[kAiTurnPhaseCount] = {};
};
PhaseClock gPhaseClock;

void PhaseDone(u32 phase) {
  const auto now = Clock::now();
  gPhaseClock.ns[phase] += std::chrono::duration<double, std::nano>(now - gPhaseClock.last).count();
  gPhaseClock.last = now;
}

void BM_ComputerTurn(benchmark::State& state) {
  Field& field = TheField();
  const double reference = RangesNs();
  double total = 0;
  gAiRangeCount = 0;
  gAiPreviewCount = 0;
  gPhaseClock = PhaseClock{};
  gAiPhaseDoneHook = &PhaseDone;
  for (auto _ : state) {
    state.PauseTiming();
    field.Restore();
    state.ResumeTiming();
    const auto start = Clock::now();
    gPhaseClock.last = start;
    AiPlayTurn();
    total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  }
  gAiPhaseDoneHook = nullptr;
  const double runs = static_cast<double>(state.iterations());
  const double perTurn = total / runs;
  state.counters["ms_turn"] = perTurn / 1e6;
  state.counters["x_ranges"] = perTurn / reference;
  for (u32 i = 0; i < kAiTurnPhaseCount; ++i) {
    state.counters[std::string("x_") + kAiTurnPhases[i].name] = gPhaseClock.ns[i] / runs / reference;
  }
  state.counters["ranges_turn"] = static_cast<double>(gAiRangeCount) / static_cast<double>(state.iterations());
  state.counters["previews_turn"] = static_cast<double>(gAiPreviewCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
