#include "frontend/startplay.h"

#include "ai/ai.h"
#include "ai/ai_state.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/pump.h"
#include "engine/prefs.h"
#include "engine/tools.h"
#include "net/netgame_state.h"
#include "screens/deploy.h"
#include "screens/deploy_state.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/menubar.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "world/availability.h"
#include "world/counters.h"
#include "world/mapfile.h"
#include "world/prestigebonus.h"
#include "world/replay.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"

u8 gHotSeatSideMark[2] = {0, 0};  // shown by the pre-game options

namespace {

constexpr u32 kStartScoreDivisor = 20;
constexpr u16 kNoEquipId = 9999;
constexpr u8 kMainNationAxis = 14;
constexpr u8 kMainNationAllied = 28;

bool IsSideModifierYN(i8 modifier) { return modifier >= kMinSideModifier && modifier <= kMaxSideModifier; }

void NameUnnamedUnits(u32 player) {
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& unit = gUnits[slot][player];
    if (unit.strength != 0 && unit.ownName == 0) SetDefaultUnitName(slot, player);
  }
}

// The file's controllers give way: the side that moves first is the human's.
void SetDefaultControllers() {
  if (gNetworkGame != 0 || gHotSeatOn != 0) return;
  const bool secondMovesFirst = gScenario.firstPlayer == 1;
  gPlayers[0].computer = secondMovesFirst ? 1 : 0;
  gPlayers[1].computer = secondMovesFirst ? 0 : 1;
}

// Both marks are cleared first, so a second hot-seat game marks only its own second side.
void SetHotSeatMarks() {
  gHotSeatSideMark[0] = 0;
  gHotSeatSideMark[1] = 0;
  if (gHotSeatOn == 0) return;
  gHotSeatSideMark[gScenario.firstPlayer == 0 ? 1 : 0] = 1;
}

u32 EquipmentValue(u16 id) {
  if (id == kNoEquipId || id >= gEquipCount) return 0;
  return u32{gEquipment[id].maxStrength} * gEquipment[id].prestigeMultiple;
}

// The side-bar switch is what lays the map element out for its form, so both forms go through it.
void EnterMainGameScreen() {
  const bool sideBars = gSideBarsOn != 0;
  gSideBarsOn = sideBars ? 0 : 1;
  gFullScreenMap = sideBars ? 1 : 0;
  ToggleSideBars();
  switchToScreen(gMainGameScreen, sideBars ? gMainGameScreenCount : gMainGameScreenCountNoBars);
}

}  // namespace

u16 StartingPrestige(u16 base, i8 modifier) { return static_cast<u16>(ScaleByPrestigeBonus(base, modifier)); }

void SetUpLoadedScenario() {
  gSelectedUnit = nullptr;
  gPurchasedUnit = nullptr;
  gDeploySelectedUnit = nullptr;
  gGameTurn = 0;
  gWinner = kWinnerRunning;
  InitPlayerUnitLimits();
  for (u8& built : gAiPlanBuilt) built = 0;
  // A new game starts without the aims of the last one.
  for (auto& row : gAiFocusList) {
    for (AiFocusRec& e : row) e = AiFocusRec{0xFFFF, 0, 0, 0, 0, 0, 0};
  }
  gCurrentPlayer = gScenario.firstPlayer;
  for (u32 player = 0; player < kPlayerCount; ++player) {
    // A modifier outside the range has no prestige frame to show and no rule; it counts as 0.
    if (!IsSideModifierYN(gPlayers[player].prestigeBonus)) gPlayers[player].prestigeBonus = 0;
    if (!IsPlayerInGameYN(player)) continue;
    NameUnnamedUnits(player);
    gPrestige[player] = StartingPrestige(gScenario.startPrestige[player], gPlayers[player].prestigeBonus);
  }
  for (PlayerRec& player : gPlayers) player.hadTurn = 0;
  BuildVictoryHexList();
  BuildAirfieldList();
  InitScenarioWeather();
  RebuildUnitMap();
  gCurrentPlayer = gScenario.firstPlayer;
  gGameOver = 0;
  ComputeAverageExperience();
  gSunOutYN = gScenario.night[0] == 0 ? 1 : 0;
  LoadMapTileSets();
  ClearPurchaseSelection();
  CreateEmptyReplayFiles();
  SetDefaultControllers();
  for (u32 player = 0; player < 2; ++player) {
    gPlayers[player].experienceBonus = 0;
    gPlayers[player].hadTurn = 0;
  }
  SetHotSeatMarks();
}

void StartScenarioPlay() {
  // A deployment phase can end in the strategic map, where the side-bar switch does nothing and
  // the command buttons have their strategic set.
  SetStrategicMapMode(0);
  BeginGameTurn();
  BeginPlayerTurn();
  UpdateMenuButtonEnables();
  StartGameplayMusic();
  EnterMainGameScreen();
  AddComputerStartScore();
  // A computer moving first plays its whole turn here; the main loop then ends it.
  if (gCurrentPlayer < kPlayerCount && gPlayers[gCurrentPlayer].computer != 0) {
    AiPlayTurn();
    gEndTurnRequest = 1;
  }
}

u32 ComputerStartScore(u32 player) {
  u32 total = 0;
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0, end = 0;
    GetUnitSlotRange(group, player, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
      const UnitRec& unit = gUnits[slot][player];
      if (!IsUnitInPlayYN(&unit)) continue;
      total += EquipmentValue(unit.equip) + EquipmentValue(unit.mountEquip) + EquipmentValue(unit.embarkEquip);
    }
  }
  return total / kStartScoreDivisor;
}

void AddComputerStartScore() {
  for (u32 player = 0; player < 2; ++player) {
    if (gPlayers[player].state == kPlayerAbsent || gPlayers[player].computer == 0) continue;
    ChangeScore(ComputerStartScore(player), player, 1);
  }
}

// The theme and side are set whatever the switches say, so music switched on later plays the
// game's music and not the title; a game loaded from the main menu, which stopped the music,
// gets it back here.
void StartGameplayMusic() {
  if (gSoundOn != 0 && gAmbienceOn != 0) AmbiResume();
  if (gSoundOn != 0 && gMusicOn != 0) gMusicCommand = kMusicPlay;
  const u8 nation = gCurrentPlayer < kPlayerCount ? gScenario.nations[0][gCurrentPlayer] : 0;
  if (nation == kMainNationAxis)
    gMusicVariant = kMusicVariantAxis;
  else if (nation == kMainNationAllied)
    gMusicVariant = kMusicVariantAllied;
  else
    gMusicVariant = gScenario.firstPlayer;
  gMusicTheme = kMusicThemeGameplay;
}
