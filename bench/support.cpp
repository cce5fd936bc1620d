// Support fire and the combat panel: the preview of an air attack on a unit guarded by two
// interceptors, air defence and artillery against the preview of the same attack with no
// supporters (goal: at most 3 times as long, the "x_reference" counter), and the drawing of
// the combat panel against a memcpy of its 396 x 120 rectangle (goal: at most 3 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "battlekit.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "screens/mapview_state.h"
#include "shapefile.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/map.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

using Clock = std::chrono::steady_clock;

enum BenchEquip : u16 { kInfantry, kArtillery, kFlak, kFighter, kBomber, kBenchEquipCount };

void InstallEquipment() {
  // clang-format off
  static constexpr battlekit::CombatType kTypes[kBenchEquipCount] = {
      // cls soft hard air sea sub  dG dA dAs dT dD tgt ini rng med fuel ammo str pres cont sp
      { 0,  6,  2,  1,  0,  0,  5,  6,  0,  0,  0,  0,  3,  0,  0,  0,  8, 10, 12,  0,  0},  // infantry
      { 4,  9,  5,  0,  0,  0,  4,  3,  0,  0,  0,  0,  2,  2,  0,  0,  8, 10, 12,  0,  0},  // artillery
      { 6,  2,  1,  3,  0,  0,  3,  6,  0,  0,  0,  0,  4,  1,  0,  0,  8, 10, 12,  0,  0},  // flak
      {15,  3,  1,  2,  0,  0,  6, 10,  0,  0,  0,  2,  9,  0,  1, 60,  8, 10, 12,  0,  0},  // fighter, light fire: the bomber attacks after it
      {16,  9,  7,  4,  0,  0,  4, 12,  0,  0,  0,  2,  6,  0,  1, 60,  8, 10, 12,  0,  0},  // bomber
  };
  // clang-format on
  battlekit::InstallCombatTypes(kTypes, kBenchEquipCount, "Bench");
}

UnitRec& Place(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
  UnitRec& u = battlekit::Place(slot, player, equip, x, y);
  u.spotted = 1;
  return u;
}

// A 20 x 20 map of open ground; a bomber over an infantry unit with or without its guard.
struct Field {
  std::vector<HexRec> hexes;
  UnitRec* bomber = nullptr;
  UnitRec* target = nullptr;

  explicit Field(bool guarded) {
    InstallEquipment();
    battlekit::BuildOpenMap(hexes, 20, 20, 2);
    for (HexRec& hex : hexes) hex.owner = 1;
    gShownMap = gMap;
    battlekit::ClearUnits();
    battlekit::ActivateSides(2, 20);
    gSunOutYN = 1;
    gWeather = 0;
    gSupplyRuleOn = 1;
    gWeatherRuleOn = 1;
    gFogOfWarOn = 0;
    gCombatInProgress = 0;
    bomber = &Place(0, 0, kBomber, 10, 10);
    target = &Place(0, 1, kInfantry, 10, 10);
    if (guarded) {
      Place(1, 1, kFighter, 10, 9);
      Place(2, 1, kFighter, 10, 11);
      Place(3, 1, kFlak, 11, 10);
      Place(4, 1, kArtillery, 9, 10);
    }
    RebuildUnitMap();
  }
};

double PreviewNs(Field& field, int rounds) {
  const auto start = Clock::now();
  i32 sum = 0;
  for (int i = 0; i < rounds; ++i) {
    ResolveCombat(field.bomber, field.target, 0, 1);
    sum += gPredictedAttackerLoss;
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

void GuardedAirAttackPreview(benchmark::State& state) {
  constexpr int kRounds = 20000;
  double reference = 1e300;
  {
    Field plain(false);
    for (int t = 0; t < 5; ++t) reference = std::min(reference, PreviewNs(plain, kRounds));
  }
  Field guarded(true);
  i32 sum = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    ResolveCombat(guarded.bomber, guarded.target, 0, 1);
    sum += gPredictedAttackerLoss;
    benchmark::DoNotOptimize(sum);
  }
  const double per = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                     static_cast<double>(state.iterations());
  state.counters["x_reference"] = per / reference;
  state.counters["defender_loss"] = gPredictedDefenderLoss;
  state.counters["attacker_loss"] = gPredictedAttackerLoss;
}
BENCHMARK(GuardedAirAttackPreview);

// The demo's panel art drawn into a frame of our own.
struct PanelFrame {
  std::vector<u8> pixels = std::vector<u8>(640 * 480, 0);
  std::vector<u8> copy = std::vector<u8>(640 * 480, 0);
  std::vector<u8> shapes;

  PanelFrame() {
    std::vector<datakit::Frame> frames;
    const i32 sizes[11][2] = {{396, 120}, {20, 20}, {20, 20}, {24, 20}, {24, 20}, {24, 20},
                              {24, 20},   {44, 14}, {20, 12}, {230, 20}, {342, 16}};
    for (u32 i = 0; i < 11; ++i) frames.push_back({datakit::Canvas(sizes[i][0], sizes[i][1], static_cast<u8>(40 + i)), 0, 0});
    shapes = datakit::WriteShapeFile(frames);
    gCombatResultShapes = shapes.data();
    gScreenBitmap = BitmapRec{pixels.data(), 639, 479};
    gScreenView = ViewportRec{&gScreenBitmap, 0, 0, 639, 479};
    CreateDrawMutexes();
    InstallEquipment();
    std::memset(gCombatSides, 0, sizeof gCombatSides);
    gCombatSides[0].unit.owner = 0;
    gCombatSides[1].unit.owner = 1;
    gAttackerCombatResult = CombatResultRec{2, 1, 0, 1, 0};
    gDefenderCombatResult = CombatResultRec{3, 0, 4, 1, 25};
    gOverlayPanelPos = 0;
  }
};

void MemcpyReference(PanelFrame& f, int rounds, double* ns) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    for (i32 y = 68; y < 68 + 120; ++y) std::memcpy(&f.copy[y * 640 + 122], &f.pixels[y * 640 + 122], 396);
    benchmark::DoNotOptimize(f.copy.data());
  }
  *ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

void CombatPanelDraw(benchmark::State& state) {
  PanelFrame frame;
  double reference = 1e300;
  for (int t = 0; t < 5; ++t) {
    double ns = 0;
    MemcpyReference(frame, 20000, &ns);
    reference = std::min(reference, ns);
  }
  const auto start = Clock::now();
  for (auto _ : state) {
    DrawUnitPairPanel();
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  const double per = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                     static_cast<double>(state.iterations());
  state.counters["x_reference"] = per / reference;
}
BENCHMARK(CombatPanelDraw);

}  // namespace

BENCHMARK_MAIN();
