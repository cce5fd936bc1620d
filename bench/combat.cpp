// Combat preview speed: one preview of a ground attack, one of a ship on a submerged submarine,
// and a side's sweep, where every unit of one side previews every enemy within its range on a
// 72 x 72 map with 200 units a side, as the computer opponent rates its targets. Each is also
// reported as a multiple of a reference loop over the same pairs in the same run that copies
// attacker and defender into the side records and sums their attack and defence bytes (the
// "x_reference" counter; the goal is at most 10).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "battlekit.h"
#include "engine/equip.h"
#include "screens/mapview_state.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

enum BenchEquip : u16 { kInfantry, kTank, kArtillery, kFighter, kDestroyer, kSubmarine, kBenchEquipCount };

struct Pair {
  UnitRec* attacker;
  UnitRec* defender;
};

void InstallEquipment() {
  // clang-format off
  static constexpr battlekit::CombatType kTypes[kBenchEquipCount] = {
      // cls soft hard air sea sub  dG dA dAs dT dD tgt ini rng med fuel ammo str pres cont sp
      { 0,  6,  2,  1,  0,  0,  5,  6,  0,  0,  0,  0,  3,  0,  0,  0,  8, 10, 12,  0,  0},  // infantry
      { 1, 10,  8,  2,  1,  0, 10,  6,  0,  0,  0,  1,  7,  0,  0,  0,  8, 10, 12,  0,  0},  // tank
      { 4,  9,  5,  0,  2,  0,  4,  3,  0,  0,  0,  0,  2,  2,  0,  0,  8, 10, 12,  0,  0},  // artillery
      {15,  3,  1, 12,  0,  0,  6, 10,  0,  0,  0,  2,  9,  0,  1, 60,  8, 10, 12,  0,  0},  // fighter
      { 9,  4,  3,  5,  8, 10,  8,  7,  0,  6,  4,  3,  5,  1,  0,  0,  8, 10, 12,  0,  0},  // destroyer
      {14,  0,  0,  0, 14,  0,  6,  0,  0,  5,  5,  3,  6,  1,  0,  0,  8, 10, 12,  0,  0},  // submarine
  };
  // clang-format on
  battlekit::InstallCombatTypes(kTypes, kBenchEquipCount, "Bench");
}

// Experience and entrenchment vary along the line, so the preview takes its every branch.
UnitRec& Place(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
  UnitRec& u = battlekit::Place(slot, player, equip, x, y);
  u.experienceLevel = static_cast<u8>(slot % 3);
  u.entrench = static_cast<u8>(slot % 4);
  return u;
}

// A 72 x 72 map of mixed land with a sea in the south; two armies of 200 facing each other along
// column 36, with ships and submarines at sea.
struct Battlefield {
  std::vector<HexRec> hexes = std::vector<HexRec>(kMaxMapSize * kMaxMapSize);
  std::vector<Pair> sweep;
  Pair ground{};
  Pair naval{};

  Battlefield() {
    InstallEquipment();
    constexpr u8 kMixed[] = {2, 2, 5, 3, 2, 14, 2, 9};
    for (u32 y = 0; y < kMaxMapSize; ++y) {
      for (u32 x = 0; x < kMaxMapSize; ++x) {
        HexRec& hex = hexes[y * kMaxMapSize + x];
        hex.terrain = y >= 60 ? 28 : kMixed[(x * 7 + y * 3) % std::size(kMixed)];
        hex.owner = x < 36 ? 0 : 1;
      }
    }
    gMap = MapRec{};
    gMap.width = gMap.height = kMaxMapSize;
    gMap.hexes = hexes.data();
    gShownMap = gMap;  // the neighbour steps walk the shown map
    battlekit::ActivateSides(2, 80, 120);
    gSunOutYN = 1;
    gWeather = 0;
    gSupplyRuleOn = 1;
    gWeatherRuleOn = 1;
    gFogOfWarOn = 0;
    for (u32 player = 0; player < 2; ++player) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        const u16 column = static_cast<u16>(slot / 20);
        const u16 x = player == 0 ? static_cast<u16>(35 - column) : static_cast<u16>(36 + column);
        const u16 y = static_cast<u16>(slot % 20 * 3 / 2);
        const u16 kind = slot % 10 == 9 ? kFighter : (slot % 10 == 5 ? kArtillery : (slot % 2 == 0 ? kInfantry : kTank));
        Place(slot, player, kind, x, y);
      }
    }
    // A small naval fight at sea, in slots left free of the land line.
    UnitRec& destroyer = Place(199, 0, kDestroyer, 30, 64);
    UnitRec& sub = Place(199, 1, kSubmarine, 30, 65);
    sub.submerged = 1;
    RebuildUnitMap();
    ground = Pair{&gUnits[0][0], &gUnits[0][1]};
    naval = Pair{&destroyer, &sub};
    for (u32 a = 0; a < kUnitSlotCount; ++a) {
      UnitRec* attacker = &gUnits[a][0];
      const i32 reach = std::max<i32>(1, GetCurEquip(attacker)->range);
      for (u32 d = 0; d < kUnitSlotCount; ++d) {
        UnitRec* defender = &gUnits[d][1];
        const i32 dist = GetHexDistance(static_cast<i16>(attacker->x), static_cast<i16>(attacker->y),
                                        static_cast<i16>(defender->x), static_cast<i16>(defender->y));
        if (dist <= reach) sweep.push_back(Pair{attacker, defender});
      }
    }
  }
};

Battlefield& Field() {
  static Battlefield field;
  return field;
}

// The reference work for the pairs: the two copies into the side records and a sum of bytes.
u32 ReferencePass(const std::vector<Pair>& pairs) {
  u32 sum = 0;
  for (const Pair& p : pairs) {
    gCombatSides[0].unit = *p.attacker;
    gCombatSides[1].unit = *p.defender;
    const EquipRec* a = GetCurEquip(&gCombatSides[0].unit);
    const EquipRec* d = GetCurEquip(&gCombatSides[1].unit);
    sum += a->attackSoft + a->attackHard + a->attackAir + a->attackSea + a->attackSub;
    sum += d->defendGround + d->defendAir + d->defendAssault + d->defendTorpedo + d->defendDepthCharge;
    benchmark::DoNotOptimize(gCombatSides);
  }
  return sum;
}

// Nanoseconds of one reference pass over the pairs: the best of a few trials.
double ReferenceNs(const std::vector<Pair>& pairs) {
  constexpr int kTrials = 7;
  constexpr int kRounds = 2000;
  double best = 1e300;
  for (int t = 0; t < kTrials; ++t) {
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) benchmark::DoNotOptimize(ReferencePass(pairs));
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds);
  }
  return best;
}

void RunPreviews(benchmark::State& state, const std::vector<Pair>& pairs) {
  const double reference = ReferenceNs(pairs);
  i32 sum = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    for (const Pair& p : pairs) {
      ResolveCombat(p.attacker, p.defender, 0, 1);
      sum += gPredictedDefenderLoss;
    }
    benchmark::DoNotOptimize(sum);
  }
  const double perIteration =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["x_reference"] = perIteration / reference;
  state.counters["pairs"] = static_cast<double>(pairs.size());
}

void BM_PreviewGroundAttack(benchmark::State& state) { RunPreviews(state, {Field().ground}); }
void BM_PreviewNavalAttackOnSubmarine(benchmark::State& state) { RunPreviews(state, {Field().naval}); }
void BM_PreviewSideSweep(benchmark::State& state) { RunPreviews(state, Field().sweep); }

BENCHMARK(BM_PreviewGroundAttack);
BENCHMARK(BM_PreviewNavalAttackOnSubmarine);
BENCHMARK(BM_PreviewSideSweep);

}  // namespace

BENCHMARK_MAIN();
