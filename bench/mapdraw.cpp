// Map drawing speed: a full redraw of the game map with its panels (GameMapDraw) at zoom 4 with
// and without the side bars, by day with fog and at night, on the medium demo scenario and on a
// generated 72 x 72 map with 200 units a side; that map at the other zoom rows and as the
// strategic map; the redraw with the present (the 8-to-32-bit conversion); and the map's hover
// at rest against the hit test alone. Each is reported against a plain copy of the 640 x 480
// frame measured in the same run ("x_memcpy"; goals: drawing <= 8, with the present <= 15), the
// hover against the hit test ("x_hit_test"; goal <= 2).
#include <benchmark/benchmark.h>

#include "bench_kit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/wndproc.h"
#include "game/init.h"
#include "kit.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "world/fileflags.h"
#include "world/fog.h"
#include "world/mapfile.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

using benchkit::BestOf;
using benchkit::Clock;
using benchkit::PerIterationNs;
constexpr u16 kBigMapSize = 72;
constexpr u32 kUnitsASide = 200;

double MemcpyNs() { return benchkit::FrameMemcpyNs(); }
void StartProgram() { benchkit::StartDemoProgram("mapdraw"); }

// A demo scenario on the game screen, the view on the first own unit.
void LoadScenario(const char* path) {
  SetGameMode(kModeScenarioGame);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  if (LoadScenarioFile(path) != 1) std::abort();
  LoadMapTileSets();
  gCurrentPlayer = gViewingPlayer = 0;
  gShownMap = gMap;
  ComputeFogOfWar(0);
  HighlightVisibleHexes(0);
  gFogShown = 1;
  gFogOfWarOn = 1;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][0];
    if (!IsUnitOnMapYN(&u)) continue;
    gViewCenterX = u.x;
    gViewCenterY = u.y;
    break;
  }
}

// A 72 x 72 map of the demo scenario's tiles, half of it unseen, with 200 units a side spread
// over it; the view in its middle.
void BuildBigMap() {
  LoadScenario("C:\\SCEN\\guadcnl.scn");
  static std::vector<HexRec> hexes(static_cast<std::size_t>(kBigMapSize) * kBigMapSize);
  const HexRec* source = gMap.hexes;
  const u16 sw = gMap.width, sh = gMap.height;
  for (u16 y = 0; y < kBigMapSize; ++y) {
    for (u16 x = 0; x < kBigMapSize; ++x) {
      HexRec& h = hexes[static_cast<std::size_t>(y) * kBigMapSize + x];
      h = source[static_cast<std::size_t>(y % sh) * sw + (x % sw)];
      h.highlight[0] = ((x / 6 + y / 6) % 2 == 0) ? kHighlightLit : kHighlightNone;
      h.visible[0] = 1;
    }
  }
  gMap.hexes = hexes.data();
  gMap.width = gMap.height = kBigMapSize;
  UnitRec templates[2] = {};
  for (u32 p = 0; p < 2; ++p) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      if (gUnits[slot][p].strength > 0) {
        templates[p] = gUnits[slot][p];
        break;
      }
    }
  }
  for (u32 p = 0; p < 2; ++p) {
    gPlayers[p].coreSlots = kCoreSlotCount;
    gPlayers[p].auxSlots = kAuxSlotCount;
    for (u32 slot = 0; slot < kUnitsASide; ++slot) {
      UnitRec& u = gUnits[slot][p];
      u = templates[p];
      u.slot = static_cast<u8>(slot);
      u.owner = static_cast<u8>(p);
      u.x = static_cast<u16>((slot * 7 + p * 3) % kBigMapSize);
      u.y = static_cast<u16>((slot * 13 + p * 5) % kBigMapSize);
      u.containerSlot = kNoSlot;
      u.spotted = 1;
      RebuildUnitPointers(&u);
    }
  }
  RebuildUnitMap();
  gViewCenterX = gViewCenterY = kBigMapSize / 2;
}

enum class MapKind { Medium, Big };

// The scene of one benchmark: the map, the side bars, day or night, the zoom.
void SetUpScene(MapKind kind, bool sideBars, bool night, u32 zoom, bool strategic) {
  StartProgram();
  SetStrategicMapMode(0);
  if (kind == MapKind::Medium) {
    LoadScenario("C:\\SCEN\\guadcnl.scn");
  } else {
    BuildBigMap();
  }
  gSunOutYN = night ? 0 : 1;
  gSideBarsOn = sideBars ? 0 : 1;
  ToggleSideBars();
  switchToScreen(gMainGameScreen, sideBars ? gMainGameScreenCount : gMainGameScreenCountNoBars);
  gShownMap = gMap;
  CenterViewOnHex(GetGameMapElement());
  gMap.viewX = gShownMap.viewX;
  gMap.viewY = gShownMap.viewY;
  if (strategic) {
    SetStrategicMapMode(1);
    InitStrategicMapRect();
  } else {
    gZoomLevel = zoom;
  }
  gMouseX = 320;
  gMouseY = 300;
}

void RunRedraw(benchmark::State& state, bool present) {
  ElementRec* map = GetGameMapElement();
  const auto start = Clock::now();
  for (auto _ : state) {
    GameMapDraw(map);
    if (present) {
      OffscreenToPrimary(0, 0, 640, 480);  // as the redraw of the screen copies it
      benchkit::gBenchClockMs += 20;
      DisplayPresentIfDue();
    }
    benchmark::ClobberMemory();
  }
  state.counters["x_memcpy"] = PerIterationNs(state, Clock::now() - start) / MemcpyNs();
}

// Args: map (0 medium, 1 72 x 72), side bars, night.
void BM_GameMapDraw(benchmark::State& state) {
  SetUpScene(state.range(0) == 0 ? MapKind::Medium : MapKind::Big, state.range(1) != 0, state.range(2) != 0,
             kZoomNormal, false);
  RunRedraw(state, false);
}
BENCHMARK(BM_GameMapDraw)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->ArgNames({"big", "bars", "night"});

void BM_GameMapDrawAndPresent(benchmark::State& state) {
  SetUpScene(state.range(0) == 0 ? MapKind::Medium : MapKind::Big, true, false, kZoomNormal, false);
  RunRedraw(state, true);
}
BENCHMARK(BM_GameMapDrawAndPresent)->Arg(0)->Arg(1)->ArgName("big");

// The 72 x 72 map at zoom rows 0..3 (5: the strategic map).
void BM_GameMapDrawZoom(benchmark::State& state) {
  const u32 zoom = static_cast<u32>(state.range(0));
  SetUpScene(MapKind::Big, false, false, zoom < kZoomLevels ? zoom : kZoomNormal, zoom >= kZoomLevels);
  RunRedraw(state, false);
}
BENCHMARK(BM_GameMapDrawZoom)->DenseRange(0, 3)->Arg(5)->ArgName("zoom");

// The map's hover with the pointer at rest, against the hit test alone.
void BM_GameMapHoverAtRest(benchmark::State& state) {
  SetUpScene(MapKind::Medium, true, false, kZoomNormal, false);
  ElementRec* map = GetGameMapElement();
  GameMapHover(map);  // the first step notes the position
  const double hitNs = BestOf(
      [&] {
        u16 col = 0, row = 0;
        benchmark::DoNotOptimize(GetHexUnderMouse(&map->view, &col, &row));
      },
      20000);
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(GameMapHover(map));
  state.counters["x_hit_test"] = PerIterationNs(state, Clock::now() - start) / hitNs;
  state.counters["x_memcpy"] = PerIterationNs(state, Clock::now() - start) / MemcpyNs();
}
BENCHMARK(BM_GameMapHoverAtRest);

}  // namespace

BENCHMARK_MAIN();
