#include "game/screenswitch.h"

#include <cstdlib>

#include "editors/scenedit_state.h"
#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/tools.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "frontend/pickcamp.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "game/reset.h"
#include "net/multip.h"
#include "net/session.h"
#include "screens/gamescreen_state.h"
#include "screens/menubar.h"
#include "screens/purchasescr.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "world/turn_state.h"

namespace {

// Every way back to the main menu wipes the game in hand and brings back the title music.
void EnterMainMenu() {
  // No road to the menu leaves a session open behind it (this also gives back the music switch).
  CloseNetworkSession();
  DebugPrint("Should be turning music back on...\n");
  gMusicTheme = kMusicThemeTitle;
  if (gSoundOn != 0 && gMusicOn != 0) gMusicCommand = kMusicPlay;
  AmbiHalt();
  ResetAllGameData();
  SetGameMode(kModeMainMenu);
  ClearScreen();
  LoadPalette("main.Pal");
  gFogOfWarOn = 1;
  std::free(gBattleGenShapes);
  gBattleGenShapes = nullptr;
}

}  // namespace

void OnScreenSwitch(ElementRec* leaving, ElementRec* entering) {
  // A tool tip's saved pixels belong to the screen it was shown on.
  if (leaving != nullptr && (leaving == gMainGameScreen || leaving == gLeftMenuScreen || leaving == gRightMenuScreen))
    MenuRemoveHotText(nullptr);
  if (entering == gLoadSaveScreen) ResetLoadSaveList();
  if (entering != nullptr && entering == gPurchaseScreen) EnterPurchaseScreen();
  // The globe has no leave callback: a marker still up would leave its save-under behind for the
  // next pop-up to paste over another screen.
  if (leaving != nullptr && leaving == gPickScenScreen && entering != leaving) DropGlobeHoverMarker();
  if (entering != nullptr && entering == gPickScenScreen) SetGameMode(kModeScenarioGame);
  if (entering != nullptr && entering == gMultiplayerStartScreen) gMusicCommand = 0;
  if (entering != nullptr && entering == gPickCampScreen) SetGameMode(kModeCampaign);
  if (entering != nullptr && entering == gCreateScenScreen) SetGameMode(kModeScenarioEditor);
  if (entering == gMainMenuScreen) {
    EnterMainMenu();
  } else if (leaving != nullptr && leaving == gMainMenuScreen) {
    ClearScreen();
    LoadPalette("day.pal");
  }
}
