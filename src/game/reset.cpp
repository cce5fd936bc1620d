/*
 * Puts the game's global state back to its starting values at two depths. ResetAllGameData runs
 * the whole set of small reset helpers, then zeroes the unit and player tables and frees the map
 * and scenario texts. ResetGameState shares some of those helpers but sets other fields one by
 * one, because the remaining helpers would also clear modes that a scenario being loaded still
 * needs, such as hot-seat or network play. A new global therefore has to be placed with both
 * depths in mind.
 */
#include "game/reset.h"

#include <cstring>

#include "ai/ai_state.h"
#include "ai/aicounts.h"
#include "editors/scenedit_state.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/tools.h"
#include "engine/pump.h"
#include "frontend/globe_state.h"
#include "frontend/glossary_state.h"
#include "frontend/pickscen_state.h"
#include "frontend/transit_state.h"
#include "net/netgame_state.h"
#include "net/netplay_state.h"
#include "net/session_state.h"
#include "screens/mapgeom.h"
#include "screens/carrier_state.h"
#include "screens/deploy_state.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "screens/purchase_state.h"
#include "world/combatstate.h"
#include "world/endstate.h"
#include "world/fileflags.h"
#include "world/iconfacing.h"
#include "world/map.h"
#include "world/movestate.h"
#include "world/playback.h"
#include "world/replayflag.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"
#include "world/unitsounds.h"

namespace {

constexpr const char* kModule = "reset";

constexpr u8 kFuelGaugeAfterReset = 11;

void ResetTurnAndResult() {
  gGameTurn = 0;
  // TellPeerOfTurnEnd compares against this value: with an old winner left here, the next network
  // turn end would close the scenario instead of passing the turn.
  gWinner = kWinnerRunning;
  gMajorVictoryYN = 0;
  gEndTurnRequest = 0;
  gScenarioEndRequest = 0;
}

void ResetMapDisplay() {
  gMapRevealed = 0;
  // Not every starting value is zero: this switch, like gMenuBarEnabled and gFogShown, starts
  // switched on.
  gFlipUnitIcons = 1;
  gCursorFrame = 0;
  SetStrategicMapMode(0);
}

void ResetSelectionMoveAndCombat() {
  gMovingUnit = nullptr;
  gAmbushUnit = nullptr;
  gCycleUnit = nullptr;
  gUnitButtonsShown = 0;
  gDebarkMode = 0;
  gInterceptionYN = 0;
  gPredictedAttackerLoss = 0;
  gPredictedDefenderLoss = 0;
  gUnitListCount = 0;
}

void ResetGameScreen() {
  gMenuBarEnabled = 1;
  gAnimStepRunning = 0;
  gHoverRepeatActive = 0;
  gOverlayPanelShown = 0;
  gFuelGaugeLevel = kFuelGaugeAfterReset;
  gFuelLowYN = 0;
}

// Two different "none" values are used here, and the field names do not tell which applies:
// gPurchaseSelectedEquip takes kNoPurchaseChoice, while gPurchaseTransportChoice takes
// kNoPurchaseEquip.
void ClearPurchaseState() {
  gPurchaseUpgradeMode = 0;
  gPurchaseFromGame = 0;
  gPurchaseSelectedEquip = kNoPurchaseChoice;
  gPurchaseSelectedSlot = kNoPurchaseChoice;
  gPurchaseSelectedRow = kNoPurchaseChoice;
  gPurchaseWithTransport = 0;
  gPurchaseTransportChoice = kNoPurchaseEquip;
  gPurchaseCore = 0;
  gPurchasedUnit = nullptr;
  gStatsEquip = kNoPurchaseEquip;
  gPurchaseTransportEquip = kNoPurchaseEquip;
  gStatsTransportEquip = kNoPurchaseEquip;
  gPurchaseAllowedYN = 0;
}

void ResetDeployScreen() {
  gUndeployedUnitPtr = nullptr;
  gDeploySelectedUnit = nullptr;
  gDeployHoverUnit = nullptr;
  gDeployMode = kDeployPlaceUndeployed;
  gUndeployedCount = 0;
  gUndeployedTop = 0;
}

void ResetCarrierAndGotoScreens() {
  gCarrierSelectedSlot = kNoCarrierSlot;
  gCarrierReturnUnit = nullptr;
  gCarrierFromGotoUnit = 0;
  gPlaneCarrier = nullptr;
  gGotoUnitTopRow = kNoGotoRow;
}

void ResetSounds() {
  gFireSoundId = kNoSoundId;
  gHitSoundId = kNoSoundId;
  gMoveSoundId = kNoSoundId;
}

void ResetEditorsAndAi() {
  gSetTransClass = kSetTransSea;
  gThirdPlayerEditMode = 0;
  gAiEnemyUnitCount = 0;
}

void ResetFilesAndPlayModes() {
  gSaveGame = 0;
  gLoadCustomScenario = 0;
  gPlaceNamesInFile = 0;
  gHotSeatOn = 0;
  gReplayPlaying = 0;
}

void ResetFrontEnd() {
  gGlobeFrame = 1;
  gPickScenHoverRow = kNoScenarioRow;
  gGlossaryUnitClass = 0;
  gGlossaryNation = 0;
}

void ResetNetwork() {
  // This clears state without sending anything. Whatever the peer must still hear has to go out
  // earlier, since TellPeerOfTurnEnd returns at once when gNetworkGame is 0.
  gNetworkGame = 0;
  gNetHost = 0;
  gNetLocalPlayerId = 0;
  gNetSessionCount = 0;
  gChatLineCount = 0;
  gChatFirstLine = 0;
  gNetScenarioIndex = 0;
  gNetScenarioTop = 0;
  gNetScenarioLoaded = 0;
  gNetTurnEnding = 0;
  gNetNextScreenPending = 0;
}

// Takes the pointer by reference, so the caller's global itself becomes null and does not keep the
// address of a freed block. A second reset then passes null to Freemem.
template <typename T>
void FreeHeapBlock(T*& block) {
  // The line number is taken here in the template, so the map and text blocks all report this same
  // line.
  Freemem(block, __LINE__, kModule);
  block = nullptr;
}

void FreeMapAndScenarioTexts() {
  FreeHeapBlock(gMap.hexes);
  FreeHeapBlock(gMap.names);
  FreeHeapBlock(gScenarioName);
  FreeHeapBlock(gScenarioDescription);
}

}  // namespace

void ResetAllGameData() {
  // A turn being recorded is closed with its end record before the game goes.
  EndReplayRecording();
  gCampaignOver = 0;
  gFogShown = 1;
  StopGameScreenAnimations();

  ResetTurnAndResult();
  ResetMapDisplay();
  ResetSelectionMoveAndCombat();
  ResetGameScreen();
  ClearPurchaseState();
  ResetDeployScreen();
  ResetCarrierAndGotoScreens();
  ResetSounds();
  ResetEditorsAndAi();
  ResetFilesAndPlayModes();
  ResetFrontEnd();
  ResetNetwork();

  std::memset(gUnits, 0, sizeof gUnits);
  // After the wipe each player's computer flag is 0, which HandEndToHuman reads as a human player.
  std::memset(gPlayers, 0, sizeof gPlayers);
  FreeMapAndScenarioTexts();
}

void ResetGameState() {
  gGameTurn = 0;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    gPointsLost[p] = 0;
    gScore[p] = 0;
    gAiLossPoints[p] = 0;
  }
  // Set singly because ResetTurnAndResult would also clear the major victory flag and the two end
  // requests.
  gWinner = kWinnerRunning;
  gHoverUnit = nullptr;
  ResetSelectionMoveAndCombat();
  ClearPurchaseState();
  ResetDeployScreen();
  ResetCarrierAndGotoScreens();
  ResetSounds();
  gHoverRepeatActive = 0;
  // ResetFilesAndPlayModes is not used here: it would also clear gLoadCustomScenario,
  // gPlaceNamesInFile and gHotSeatOn in the middle of a load.
  gSaveGame = 0;
  gAnimStepRunning = 0;
  gThirdPlayerEditMode = 0;
  gOverlayPanelShown = 0;
  gFuelLowYN = 0;
  gAiEnemyUnitCount = 0;
  gReplayPlaying = 0;
  gMapRevealed = 0;
  // Of the network fields this one alone is cleared, so a network game keeps its session state,
  // host flag and chat across a scenario load.
  gNetTurnEnding = 0;
  // A password box left by the last game would keep this one's turn pictures hidden.
  gHotSeatPasswordAsked = 0;
  gGlossaryUnitClass = 0;
  gGlossaryNation = 0;
  gPickScenHoverRow = kNoScenarioRow;
  gSetTransClass = kSetTransSea;
  gFlipUnitIcons = 1;
  gFuelGaugeLevel = kFuelGaugeAfterReset;
  SetStrategicMapMode(0);
}
