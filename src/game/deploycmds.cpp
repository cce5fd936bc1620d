/*
 * Puts click handlers into the buttons of the two placement screens, which must be defined by
 * then. The save and load handlers set the global flags that describe the file first and then open
 * the shared file screen in the matching mode. Quitting resets the game before the main menu
 * appears, and ending deployment starts play once the player has confirmed.
 */
#include "game/deploycmds.h"

#include "engine/dlgout.h"
#include "engine/prefs.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "frontend/pickscen_state.h"
#include "frontend/startplay.h"
#include "game/reset.h"
#include "screens/deploy_state.h"
#include "screens/deploybuttons.h"
#include "screens/deployphase.h"
#include "screens/tipsave.h"
#include "world/fileflags.h"

namespace {

constexpr u32 kUnavailableTitle = 59, kNoDiskSpaceText = 208;
constexpr u32 kSaveButton = 0, kLoadButton = 1, kQuitButton = 21;
constexpr char kScenarioPattern[] = "*.scn";

// An unknown number or a text not loaded gives an empty string, so the dialog never gets a null
// pointer.
const char* Text(u32 n) { return n < kTempTextCapacity && gTempText[n] != nullptr ? gTempText[n] : ""; }

void OpenScenarioFiles(u8 mode) {
  // The tip's pixels belong to the deploy screen.
  RestoreUnderTip(false);
  EnsureSaveFolder();
  OpenLoadSaveScreen(kScenarioPattern, mode, gDeployScreen, gDeployScreenCount, gDeployScreen, gDeployScreenCount);
}

// Click and key run the same handler; a button the screen lacks is skipped.
void Wire(u32 button, ElementCallback action) {
  ElementRec* e = GetDeployButton(button);
  if (e == nullptr) return;
  e->onLeftUp = action;
  e->onKey = action;
}

}  // namespace

i32 DeployScreenSaveScenarioClick(ElementRec* /*element*/) {
  gSaveGame = 0;
  // Checked before the tip is removed or the file screen opened, so a refusal leaves the deploy
  // screen in place.
  if (!HasEnoughDiskSpaceYN()) {
    DlgOut(Text(kUnavailableTitle), kDlgOutCentre, Text(kNoDiskSpaceText));
    return 0;
  }
  OpenScenarioFiles(kSaveMode);
  return 0;
}

i32 DeployScreenLoadScenarioClick(ElementRec* /*element*/) {
  gSaveGame = 0;
  gLoadCustomScenario = 1;
  OpenScenarioFiles(kLoadMode);
  return 0;
}

i32 DeployQuitClick(ElementRec* /*element*/) {
  RestoreUnderTip(false);
  ResetAllGameData();
  switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  return 0;
}

i32 DeployPhaseDoneClick(ElementRec* /*element*/) {
  // A refusal returns before the game mode changes, and deployment goes on.
  if (!ConfirmEndOfDeploymentYN()) return 0;
  SetGameMode(kModeCampaign);
  StartScenarioPlay();
  return 0;
}

void WireDeployCommands() {
  Wire(kSaveButton, &DeployScreenSaveScenarioClick);
  Wire(kLoadButton, &DeployScreenLoadScenarioClick);
  Wire(kQuitButton, &DeployQuitClick);
  if (gDeployPhaseScreen != nullptr) gDeployPhaseScreen[kDeployPhaseDoneElement].onLeftUp = &DeployPhaseDoneClick;
}
