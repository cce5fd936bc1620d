#include "ai/ai.h"

#include <algorithm>

#include "ai/aiconquer.h"
#include "ai/aibuy.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "ai/aiorders.h"
#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "screens/gamescreen_state.h"
#include "screens/mapdraw.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/moveanim.h"
#include "world/counters.h"
#include "world/events.h"
#include "world/map.h"
#include "world/movement.h"
#include "world/prestigebonus.h"
#include "sound/music.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"

u8 gAiOrderPass;  // the order pass being run
u8 gAiMoveShown;  // this computer turn has shown its first move
u32 gAiRangeCount;    // range computations the opponent asked for
u32 gAiPreviewCount;  // combat previews the opponent asked for


namespace {

constexpr u32 kPrestigeMax = 0xFFFF;

u32 Saturate(u32 value) { return std::min(value, kPrestigeMax); }

// Victory hexes the player holds now and held at the scenario start.
void CountVictoryHexes(u8 player, u32* held, u32* atStart) {
  *held = 0;
  *atStart = 0;
  for (const HexPosRec& pos : gVictoryHexes) {
    if (pos.x == kNoHexEntry) break;
    const HexRec* hex = GetHex(pos.x, pos.y);
    if (hex->owner == static_cast<i8>(player)) ++*held;
    if (hex->startOwner == static_cast<i8>(player)) ++*atStart;
  }
}

constexpr i16 kMapElementId = 1;
constexpr i32 kScreenRight = 639;
constexpr i32 kScreenBottom = 479;

// Clears the running mark on every way out of the driver.
struct TurnRunningMark {
  TurnRunningMark() { gAiTurnRunning = 1; }
  ~TurnRunningMark() { gAiTurnRunning = 0; }
  TurnRunningMark(const TurnRunningMark&) = delete;
  TurnRunningMark& operator=(const TurnRunningMark&) = delete;
};

template <typename Fn>
void ForEachOwnUnit(u32 player, Fn fn) {
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, player, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) fn(&gUnits[slot][player]);
  }
}

void DismountOrDive(UnitRec* u) {
  if (!IsUnitOnMapYN(u)) return;
  if (u->mode == kModeMounted) {
    if (!CanSetTransportModeYN(u, kModeOwn)) return;
    DismountUnit(u);
    ResetUnitMovePoints(u);
    return;
  }
  if (AiCurClass(u) != kClassSubmarine || u->submerged != 0 || !CanSetSubmergedYN(u, 1)) return;
  u->submerged = 1;
  ResetUnitMovePoints(u);
  RecordUpdateUnit(u->slot, u->owner);
}

// Repaints the map and its units and copies the whole frame to the display.
void RedrawMapNow(ElementRec* map) {
  gShownMap = gMap;
  CalcVisibleHexes(&map->view);
  DrawMapLayer(&map->view);
  DrawUnitLayer(map);
  DebugPrint("***\n\ntorv-fix rect values for offscreentoprimary.\n\n***\n");
  OffscreenToPrimary(0, 0, kScreenRight, kScreenBottom);
}

}  // namespace

void AiComputeMoveRange(UnitRec* unit) {
  ++gAiRangeCount;
  ComputeMoveRange(unit);
}

ElementRec* AiMapElement() {
  if (gMainGameScreen == nullptr) return nullptr;
  const i16 at = FindElementById(kMapElementId, gMainGameScreen, gMainGameScreenCountNoBars);
  return at < 0 ? nullptr : &gMainGameScreen[at];
}

const AiTurnPhaseRec kAiTurnPhases[kAiTurnPhaseCount] = {
    {&AiDismount, "did dismount.\n", "dismount", false},
    {&AiAddUpObjectives, "did addupobjectives.\n", "objectives", false},
    {&AiFillContinents, "did fillcontinent.\n", "continents", false},
    {&AiAddUpUnits, "did addupunits.\n", "units", false},
    {&AiChooseFocus, "did choose focus.\n", "focus", false},
    {&AiChooseBuyTypes, "did buy types\n", "buy_types", false},
    {&AiSpendPrestige, "did spend prestige.\n", "spend", false},
    {&AiPinSupport, "did pin support.\n", "pin_support", true},
    {&AiConquer, "did conquer.\n", "conquer", true},
    {&AiOrderAllUnits, "did order all units.\n", "orders", true},
};

void (*gAiPhaseDoneHook)(u32 phase);

void AiPlayTurn() {
  if (gAiTurnRunning != 0 || gCurrentPlayer >= kPlayerCount) return;
  const TurnRunningMark running;
  gAiOrderPass = 0;
  gAiMoveShown = 0;
  // The main loop's idle work does not run during the turn: the music is pumped between phases.
  UpdateMusic();
  for (u32 i = 0; i < kAiTurnPhaseCount; ++i) {
    const AiTurnPhaseRec& phase = kAiTurnPhases[i];
    const bool last = i + 1 == kAiTurnPhaseCount;
    if (!phase.untilDecided) {
      phase.run();
      UpdateMusic();
      DebugPrint("%s", phase.line);
    } else {
      // Once the game is decided, the phases that move and fight are passed over.
      if (gGameOver == 0) {
        phase.run();
        DebugPrint("%s", phase.line);
      }
      if (!last) UpdateMusic();
    }
    if (gAiPhaseDoneHook != nullptr) gAiPhaseDoneHook(i);
  }
  gAiOrderPass = 0;
}

void AiDismount() {
  if (gCurrentPlayer < kPlayerCount) ForEachOwnUnit(gCurrentPlayer, DismountOrDive);
}

void ShowAiMove(UnitRec* unit, u8 redrawMap) {
  ElementRec* map = AiMapElement();
  // Rule runs and the benchmark have no game screen: nothing to show.
  if (unit == nullptr || map == nullptr) return;
  gAirLayerShown = IsPlaneYN(unit) ? 1 : 0;
  if (GetViewOutcode(unit->x, unit->y) != 0) {
    gShownMap = gMap;
    gViewCenterX = unit->x;
    gViewCenterY = unit->y;
    CenterViewOnHex(map);
    gMap = gShownMap;
  }
  if (gAiMoveShown == 0) {
    if (gCurrentScreen != nullptr) RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    gAiMoveShown = 1;
  } else if (redrawMap != 0) {
    RedrawMapNow(map);
  }
}

void AiAddTurnPrestige() {
  const u8 p = gCurrentPlayer;
  const u8 t = gGameTurn;
  if (p >= kPlayerCount || t >= kMaxTurns) return;
  u32 a = gScenario.aiPrestige[t][p];
  if (a != 0) {
    a = ScaleByPrestigeBonus(a, gPlayers[p].prestigeBonus);
    u32 held = 0;
    u32 atStart = 0;
    CountVictoryHexes(p, &held, &atStart);
    if (held < atStart) a = Saturate(held * a / atStart);
    gPrestige[p] = static_cast<u16>(a);
  }
  gPrestige[p] = static_cast<u16>(Saturate(u32{gPrestige[p]} + gScenario.turnPrestige[t][p]));
  // Only a debt is paid; a negative one is dropped rather than turned into income.
  if (gAiLossPoints[p] > 0) ChangePrestige(static_cast<u32>(gAiLossPoints[p]), p, -1);
  gAiLossPoints[p] = 0;
}
