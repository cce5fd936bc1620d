#include "game/scenarioend.h"

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "engine/yesno.h"
#include "frontend/campaign_state.h"
#include "frontend/mainmenu.h"
#include "frontend/transit.h"
#include "frontend/transit_state.h"
#include "game/phasesave.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/menubar.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov.h"
#include "world/endstate.h"
#include "world/fog.h"
#include "world/playback.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "scenarioend";
constexpr u8 kLineColour = 3;
constexpr i32 kLineHeight = 10;
constexpr i32 kCentred = 1;
constexpr i32 kFirstLineY = 180, kSecondLineY = 198;
constexpr i32 kEndScreenWidth = 639, kEndScreenHeight = 479;
constexpr u32 kNormalCursor = 0;
constexpr u8 kNoHuman = 0xFF;

constexpr u32 kMajorVictoryText = 5, kMinorVictoryText = 6, kCampaignDefeatText = 7, kDrawText = 8;
constexpr u32 kLookAtMapQuestion = 131, kSaveQuestion = 233;
constexpr u8 kMinorVictory = 1, kMajorVictory = 2;
// The campaign's next entries: a scenario row, or -4..-2 for the campaign's end.
constexpr i16 kFirstCampaignNext = -4, kLastCampaignNext = 31;

void DrawLine(const ElementRec* e, i32 y, const char* text) {
  DrawOutlinedText(text, e->x, y, e->x + e->w, y + kLineHeight, kCentred, kLineColour);
}

const char* WinnerSideName() { return gWinner < kSideNameCount ? gSideNames[gWinner] : ""; }

// The music and the ambience stop for the result; the player's ambience preference is kept.
void StopGameplayMusic() {
  if (TovIsStreamPlayingYN() != 0) TovStopStream();
  AmbiHalt();
  gMusicCommand = kMusicStopAtOnce;
}

void DrawScenarioResult(const ElementRec* e) {
  // A scenario that ended without a winner (254 or 255) is a draw.
  if (static_cast<i8>(gWinner) < 0) gVictoryKind = 0;
  StopGameplayMusic();
  if (gVictoryKind == kMinorVictory || gVictoryKind == kMajorVictory) {
    DrawLine(e, kFirstLineY, WinnerSideName());
    DrawLine(e, kSecondLineY, TempText(gVictoryKind == kMajorVictory ? kMajorVictoryText : kMinorVictoryText));
    return;
  }
  DrawLine(e, kFirstLineY, TempText(kDrawText));
}

void DrawCampaignResult(const ElementRec* e) {
  const u32 result = gScenarioNumber < kCampaignScenarioCount ? gCampaignScenarios[gScenarioNumber].result : 0;
  const u32 text = result == kMinorVictory   ? kMinorVictoryText
                   : result == kMajorVictory ? kMajorVictoryText
                                             : kCampaignDefeatText;
  DrawLine(e, kFirstLineY, TempText(text));
}

void EnterMainMenu() { switchToScreen(gMainMenuScreen, gMainMenuScreenCount); }

// The whole map without fog until the player leaves it; the fog option's value is kept.
void RevealMap() {
  gSavedFogOfWar = gFogOfWarOn;
  DeselectUnit();
  gMapRevealed = 1;
  gFogOfWarOn = 0;
  HighlightAllHexes();
  UpdateMenuButtonEnables();
  SetMouseCursor(kNormalCursor);
  FreeEndGameArt();
  switchToScreen(gMainGameScreen, MainGameScreenCount());
}

// The player watching the end: the viewing player, or the first human when the viewer is a human
// who is not that one. Whoever it is takes the keyboard from now on.
void HandEndToHuman() {
  const u8 human = FindFirstHumanPlayer();
  gCurrentPlayer = gViewingPlayer;
  if (gCurrentPlayer >= kPlayerCount) gCurrentPlayer = 0;
  if (human != kNoHuman && human != gCurrentPlayer && gPlayers[gCurrentPlayer].computer == 0) gCurrentPlayer = human;
  LoadCommandCenterShapes();
  gPlayers[gCurrentPlayer].computer = 0;
}

}  // namespace

AfterScenarioRoute RouteAfterScenario(bool campaign, i16 firstNext, u32 nextCount) {
  if (!campaign || firstNext < kFirstCampaignNext || firstNext > kLastCampaignNext) return AfterScenarioRoute::MainMenu;
  if (firstNext < 0 || nextCount == 0) return AfterScenarioRoute::CampaignEnded;
  return AfterScenarioRoute::NextScenario;
}

void DefineEndGameScreen() {
  ElementRec* e = AllocateScreenBlock(kEndGameScreenElements, 1, __LINE__, kModule);
  e[0].id = 0;
  e[0].w = kEndScreenWidth;
  e[0].h = kEndScreenHeight;
  e[0].placeMode = kPlaceAbsolute;
  e[0].noShape = 'Y';
  e[0].onDraw = &EndGameScreenDraw;
  e[0].onLeftUp = &EndGameScreenClick;
  gEndGameScreen = e;
  gEndGameScreenCount = 1;
}

i32 EndGameScreenDraw(ElementRec* e) {
  if (e == nullptr) return 0;
  if (gEndGameArt != nullptr) DrawShape(&gScreenView, gEndGameArt, 0, 0, 0, __LINE__, kModule);
  if (IsGameModeYN(kModeCampaign))
    DrawCampaignResult(e);
  else
    DrawScenarioResult(e);
  return 0;
}

i32 EndGameScreenClick(ElementRec* /*element*/) {
  if (YesNo(TempText(kSaveQuestion)) == kAnswerYes) SaveGameAndWait();
  if (YesNo(TempText(kLookAtMapQuestion)) == kAnswerYes) {
    RevealMap();
    return 0;
  }
  gMapRevealed = 0;
  ProceedAfterScenario();
  return 0;
}

void FinishScenario() {
  // A game decided at a turn's end leaves gGameOver set, which would raise the turn end and this
  // step again on the next pass: the scores and the campaign's prestige would count twice.
  gGameOver = 0;
  gEndTurnRequest = 0;
  if (gNetworkGame == 0) {
    SetMouseCursor(kNormalCursor);
    EndReplayRecording();
  } else {
    // Tells the peer and closes the session; a turn end that decided the game may have done so.
    EndNetworkScenario();
  }
  StopGameScreenAnimations();
  HandEndToHuman();
  if (!EvaluateScenarioEnd()) return;
  StopGameplayMusic();
  LoadEndGameArt();
  switchToScreen(gEndGameScreen, gEndGameScreenCount);
}

void ProceedAfterScenario() {
  gMapRevealed = 0;
  StopGameScreenAnimations();
  // The end picture is not needed once the end screen is left, whichever way.
  FreeEndGameArt();
  const i16 first = gCampaignNextList[0];
  switch (RouteAfterScenario(IsGameModeYN(kModeCampaign), first, gCampaignNextCount)) {
    case AfterScenarioRoute::MainMenu: EnterMainMenu(); return;
    case AfterScenarioRoute::CampaignEnded: EndCampaign(first); break;
    case AfterScenarioRoute::NextScenario:
      gScenarioNumber = static_cast<u16>(first);
      gCampaignOutcome = 0;
      break;
  }
  StopMusicAndAmbience();
  PrepareTransitionScreen();
  switchToScreen(gTransitionScreen, gTransitionScreenCount);
}
