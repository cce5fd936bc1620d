// The turn sequencer: the end of a player turn, the next player, the beginning of a game turn
// with day and night and the weather, and the beginning of a player turn with its income.
#include "world/turn.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "net/netgame_state.h"
#include "net/netplay_state.h"
#include "world/events.h"
#include "world/netturn.h"
#include "engine/dlgout.h"
#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "net/netgame_state.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "screens/gamescreen_state.h"
#include "world/combat.h"
#include "world/calendar.h"
#include "world/counters.h"
#include "world/fog.h"
#include "world/mapfile.h"
#include "world/orderflags.h"
#include "world/playback.h"
#include "world/replay.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turnchange.h"
#include "world/unitrules.h"

TurnHooksRec gTurnHooks;  // set by start-up

namespace {

constexpr u32 kThirdPlayer = 2;
constexpr u32 kFuelOutText = 202;
constexpr u32 kWaitCursorFrame = 7;
constexpr u32 kNormalCursorFrame = 0;
constexpr const char kDayPalette[] = "day.pal";
constexpr u32 kTurnScreenWaitMs = 8000;  // the turn picture goes on by itself after this

// Pictures, palettes and the cursor only where there is a display: the rules also run without
// one.
bool HasDisplayYN() { return gGraphicsReady != 0; }

bool IsActiveYN(u32 p) { return gPlayers[p].state == kPlayerActive; }
bool IsComputerYN(u32 p) { return gPlayers[p].computer != 0; }

template <typename Fn>
void ForEachUnitOf(u32 player, Fn fn) {
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, player, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) fn(&gUnits[slot][player]);
  }
}

u8 ClassOf(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  return equip != nullptr ? equip->unitClass : 0xFF;
}

bool MayDiveYN(const UnitRec* unit) {
  return ClassOf(unit) == kClassSubmarine && unit->submerged == 0 && CanSetSubmergedYN(unit, 1);
}

void UpdateUnitsAtTurnEnd(u32 player) {
  DebugPrint("Starting to update my units\n");
  ForEachUnitOf(player, [](UnitRec* u) {
    if (!IsUnitOnMapYN(u)) return;
    if (u->done == 0 && u->moved == 0 && MayDiveYN(u)) u->submerged = 1;
    u->spotted = 0;
    u->done = 0;
  });
  DebugPrint("Starting to entrench my units\n");
  if (gTurnHooks.growEntrenchment != nullptr) gTurnHooks.growEntrenchment(player);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* u = &gUnits[slot][player];
    if (u->strength > 0) RepairShip(u);
  }
  AircraftTurnEnd();
}

// Players 0, 1 and a present player 2 in turn: the first that is active and has not moved
// takes the turn; the others without their turn are passed over for this game turn.
void PickNextPlayer() {
  static constexpr const char* kNewPlayerLines[] = {"New player is axis.\n", "New player is allied.\n",
                                                    "New player is neutral.\n"};
  DebugPrint("Check new player.\n");
  for (u32 p = 0; p <= kThirdPlayer; ++p) {
    PlayerRec& player = gPlayers[p];
    if (player.hadTurn != 0 || (p == kThirdPlayer && player.state == kPlayerAbsent)) continue;
    if (IsActiveYN(p)) {
      gCurrentPlayer = static_cast<u8>(p);
      DebugPrint("%s", kNewPlayerLines[p]);
      return;
    }
    player.hadTurn = 1;
    // A skipped player's replay shows nothing rather than an older turn.
    WriteEmptyReplayFile(p);
  }
}

// The turn picture is a screen: only with a display and once the screens are defined.
bool ShowsTurnScreenYN() { return HasDisplayYN() && gTurnArtScreen != nullptr; }

void ShowTurnScreen() {
  LoadTurnArt();
  SetMouseCursor(kWaitCursorFrame);
  // Rolled once as the screen opens; its redraws show the kept value.
  gTurnForecast = ForecastWeather();
  switchToScreen(gTurnArtScreen, gTurnArtScreenCount);
}

// Until the player clicks the turn picture away; outside network games the picture goes on by
// itself after a while, as if clicked.
void WaitForTurnScreenClick() {
  gTurnScreenClicked = 0;
  const u32 start = timeGetTime();
  // A network session that ends meanwhile ends the wait too.
  while (gTurnScreenClicked == 0 && gProgramRunning != 0 && gNetSessionEnded == kNetEndedNot) {
    // On the peer's turn its Next Screen goes on here, as if its player had clicked here.
    if (gNetworkGame != 0 && !IsLocalSideToMoveYN() && gNetNextScreenPending != 0) {
      gNetNextScreenPending = 0;
      TurnScreenClick(nullptr);
      break;
    }
    PumpAndAct();
    if (gTurnScreenClicked != 0) break;
    if (gNetworkGame == 0 && timeGetTime() - start >= kTurnScreenWaitMs) {
      TurnScreenClick(nullptr);
      break;
    }
    WaitForMessageOrTimer(kMaxIdleWaitMs);
  }
}

template <typename Hook>
void RunHook(Hook hook) {
  if (hook != nullptr) hook();
}

void ResetUnitForTurn(UnitRec* u) {
  u->cannotMove = 0;
  u->moved = 0;
  u->done = 0;
  u->attacked = 0;
  u->suppression = 0;
  u->interceptorUsed = 0;
  u->halveVsNaval = 0;
  u->moveSpent = 0;
  u->spotted = 1;
  if (u->mode == kModeMounted && CanSetTransportModeYN(u, kModeOwn)) u->mode = kModeOwn;  // no event
  if (u->submerged != 0 && CanSetSubmergedYN(u, 0)) u->submerged = 0;
  const EquipRec* equip = GetCurEquip(u);
  // The movement grid keeps points in five bits: a larger maxMove would wrap.
  const u8 points = equip != nullptr ? std::min(equip->maxMove, kMaxMovePoints) : 0;
  u->movesWithFuel = points;
  u->movesLeft = points;
}

// Human players keep their own side-bar choice; computer turns show the full-width map.
void ApplySideBarChoice(u32 player) {
  if (gTurnHooks.toggleSideBars != nullptr) {
    if (!IsComputerYN(player)) {
      const u32 stored = gSideBarsOnByPlayer[player];
      if (stored != gSideBarsOn) {
        gSideBarsOn = stored != 0 ? 0 : 1;
        gTurnHooks.toggleSideBars();
      }
    } else {
      gSideBarsOn = 1;
      gTurnHooks.toggleSideBars();
    }
  }
  gFullScreenMap = gSideBarsOn != 0 ? 0 : 1;
}

u32 ScaleByBonus(u32 amount, i8 bonus) {
  switch (bonus) {
    case -2: return amount / 2;
    case -1: return amount * 4 / 5;
    case 1: return amount * 5 / 4;
    case 2: return amount * 2;
    default: return amount;
  }
}

bool BothSidesComputerYN() { return IsComputerYN(0) && IsComputerYN(1); }

void BurnIdleFuel(UnitRec* u, const EquipRec* equip) {
  const u32 idleLimit = equip->maxMove / 2u;
  if (gSupplyRuleOn == 0 || u->moveSpent >= idleLimit) return;
  u32 burn = idleLimit - u->moveSpent;
  if (gSunOutYN == 0) burn *= 2;
  u->fuel = static_cast<u8>(u->fuel > burn ? u->fuel - burn : 0);
}

}  // namespace

void AdvanceTurn() {
  gEndTurnRequest = 0;
  gGameOver = 0;
  RunHook(gTurnHooks.removeToolTip);
  if (gWinner != kWinnerRunning) {
    gScenarioEndRequest = 1;
    return;
  }
  EndPlayerTurn();
  if (gWinner == kWinnerRunning && AllPlayersHadTurnYN()) {
    AdvanceGameTurn();
    if (gWinner == kWinnerRunning) BeginGameTurn();
  }
  if (gWinner != kWinnerRunning) {
    gScenarioEndRequest = 1;
    return;
  }
  // Between two human sides on one machine the game is handed over through a save; a computer
  // side's turn runs here as in any other game, or nobody would ever end it.
  if (gHotSeatOn != 0 && !IsComputerYN(gCurrentPlayer) && gTurnHooks.handOverHotSeat != nullptr) {
    gTurnHooks.handOverHotSeat();
    return;
  }
  BeginPlayerTurn();
  // The computer never ends its own turn: the main loop ends it once the opponent returns. In a
  // network game only one machine plays it; the other waits for its End Turn.
  if (IsComputerYN(gCurrentPlayer) && IsLocalSideToMoveYN()) {
    if (gTurnHooks.computerTurn != nullptr) gTurnHooks.computerTurn();
    gEndTurnRequest = 1;
  }
  gRedrawNeeded = 1;
}

void EndPlayerTurn() {
  DebugPrint("Entering End Player Turn\n");
  StopGameScreenAnimations();
  if (CheckEndConditions(true)) return;
  gGameOver = 0;
  const u32 player = gCurrentPlayer;
  const bool moverHere = IsLocalSideToMoveYN();
  if (gNetworkGame != 0) gNetTurnEnding = 1;
  if (player < kPlayerCount && moverHere) UpdateUnitsAtTurnEnd(player);
  RunNetworkTurnEndBarriers(moverHere);
  if (player < kPlayerCount) {
    EndReplayRecording();
    ComputeFogOfWar(player);
    HighlightVisibleHexes(player);
    gPlayers[player].hadTurn = 1;
  }
  PickNextPlayer();
  gSelectedUnit = nullptr;
}

bool AllPlayersHadTurnYN() {
  bool all = true;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    const PlayerRec& player = gPlayers[p];
    DebugPrint("Turn: %d - Player #%u. Active: %d, hadturn:%d\n", gGameTurn, p, player.state, player.hadTurn);
    if (IsActiveYN(p) && player.hadTurn == 0) all = false;
  }
  if (!all) return false;
  for (PlayerRec& player : gPlayers) player.hadTurn = 0;
  return true;
}

void AdvanceGameTurn() {
  if (gGameTurn + 1u >= gScenario.turns) {
    gWinner = kWinnerNone;  // the final evaluation decides by score
    return;
  }
  ++gGameTurn;
  AdvanceCalendar();
}

void BeginGameTurn() {
  DebugPrint("Game Turn %d Begin. \n", gGameTurn);
  gCurrentPlayer = gScenario.firstPlayer;
  const u32 sunBefore = gSunOutYN;
  if (gGameTurn == 0) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      if (gPlayers[p].state == kPlayerAbsent) continue;
      ForEachUnitOf(p, [](UnitRec* u) {
        if (IsUnitOnMapYN(u) && MayDiveYN(u)) u->submerged = 1;
      });
      ComputeFogOfWar(p);
      HighlightVisibleHexes(p);
    }
    gViewingPlayer = gCurrentPlayer;
    const u32 other = gCurrentPlayer == 0 ? 1 : 0;
    if (gCurrentPlayer <= 1 && IsComputerYN(gCurrentPlayer) && !IsComputerYN(other)) gViewingPlayer = static_cast<u8>(other);
    ViewFromLocalSideInNetworkGame();
  }
  DebugPrint("Setting gSunOutYN\n");
  gSunOutYN = gGameTurn < kMaxTurns && gScenario.night[gGameTurn] != 0 ? 0 : 1;
  if (gGameTurn > 0) WeatherTurn();
  if (gTurnHooks.updateAmbience != nullptr) gTurnHooks.updateAmbience();
  if (gSunOutYN != sunBefore) {
    DebugPrint("should be changing the day/night here...\n");
    LoadMapTileSets();
    if (gSunOutYN != 0 && HasDisplayYN()) LoadPalette(kDayPalette);
  }
  DebugPrint("Leaving Game Turn Begin\n");
}

u32 BeginPlayerTurn() {
  const u32 player = gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0;
  gCycleUnit = nullptr;
  const bool turnScreen = ShowsTurnScreenYN();
  if (turnScreen) ShowTurnScreen();
  if (HasDisplayYN()) {
    LoadCommandCenterShapes();
    LoadWeatherShapes();
    LoadRandomAmpShapes();
  }
  RebuildUnitMap();
  PrestigeIncome();
  ClearAllSpotted();
  ComputeFogOfWar(player);
  if (!IsComputerYN(player) || IsComputerYN(gViewingPlayer)) gViewingPlayer = static_cast<u8>(player);
  ViewFromLocalSideInNetworkGame();
  BuildCarrierList(player);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* u = &gUnits[slot][player];
    if (u->strength > 0) ResetUnitForTurn(u);
  }
  RunHook(gTurnHooks.showFirstUnit);
  HighlightVisibleHexes(gViewingPlayer);
  UpdateUnitActionFlags(gSelectedUnit);
  RunHook(gTurnHooks.updateMenuButtonEnables);
  StartReplayRecording();
  if (HasDisplayYN()) SetMouseCursor(kNormalCursorFrame);
  if (turnScreen) WaitForTurnScreenClick();
  if (gTurnScreenQuit != 0) {
    if (HasDisplayYN()) {
      ClearScreen();
      LoadPalette(kDayPalette);
    }
    gTurnScreenQuit = 0;
    RunHook(gTurnHooks.openMainMenu);
    return 0;
  }
  if (gAnimationsOn != 0) {
    gWeatherBoxAnimOn = 1;
    gFuelBoxAnimOn = 1;
  }
  ApplySideBarChoice(player);
  // The fog of war above rolls the dice to find a diving submarine or a unit in hard cover, so
  // the peer's machine may have found other units: the side to move sends its units as it found
  // them, and both machines play the turn with the same.
  if (gNetworkGame != 0 && IsLocalSideToMoveYN()) {
    RecordAllUnits();
    RecordCommonVariables();
  }
  return 1;
}

void AircraftTurnEnd() {
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return;
  ForEachUnitOf(player, [player](UnitRec* u) {
    if (!IsUnitInPlayYN(u)) return;
    if (!IsPlaneYN(u)) {
      ResupplyUnit(u);
      u->moved = 0;
      return;
    }
    const EquipRec* equip = GetCurEquip(u);
    if (equip == nullptr || equip->maxFuel == 0) return;
    BurnIdleFuel(u, equip);
    u->done = 0;
    u->attacked = 0;
    u->moved = 0;
    ResupplyUnit(u);
    if (gSupplyRuleOn == 0 || u->fuel != 0) return;
    if (gWinner == kWinnerRunning && player == gViewingPlayer && !BothSidesComputerYN()) {
      DlgOut(u->name, kDlgOutCentre, TempText(kFuelOutText));
    }
    DestroyUnitAndCheckEnd(u);
  });
}

void PrestigeIncome() {
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return;
  if (IsComputerYN(player)) {
    if (gTurnHooks.computerIncome != nullptr) gTurnHooks.computerIncome();
    return;
  }
  if (gGameTurn >= kMaxTurns) return;
  const u32 income = ScaleByBonus(gScenario.turnPrestige[gGameTurn][player], gPlayers[player].prestigeBonus);
  ChangePrestige(income, player, 1);
}
