/*
 * Fills the turn sequence's function pointers with steps of the computer opponent, the screens and
 * the main menu. The calls go through gTurnHooks and gMapTablesHook, so a step is replaced here
 * without touching the code that calls it.
 */
#include "game/turnhooks.h"

#include "ai/ai.h"
#include "ai/aicounts.h"
#include "engine/screens.h"
#include "frontend/mainmenu.h"
#include "game/phasesave.h"
#include "screens/entrench.h"
#include "screens/gamescr.h"
#include "screens/menubar.h"
#include "screens/unitorders.h"
#include "world/scenfile.h"
#include "sound/ambience.h"
#include "world/turn.h"

namespace {

// These wrappers supply the fixed arguments, such as the main menu's screen and count, that a hook
// called without any cannot pass.
void ToggleGameScreenSideBars() { ToggleSideBars(); }
void OpenMainMenu() { switchToScreen(gMainMenuScreen, gMainMenuScreenCount); }
void RemoveToolTip() { MenuRemoveHotText(nullptr); }

}  // namespace

void InstallTurnHooks() {
  gTurnHooks.growEntrenchment = &GrowEntrenchment;
  gTurnHooks.computerIncome = &AiAddTurnPrestige;
  gTurnHooks.computerTurn = &AiPlayTurn;
  gMapTablesHook = &AiBuildDistanceMaps;
  gTurnHooks.toggleSideBars = &ToggleGameScreenSideBars;
  gTurnHooks.openMainMenu = &OpenMainMenu;
  gTurnHooks.showFirstUnit = &ShowFirstUnit;
  gTurnHooks.updateMenuButtonEnables = &UpdateMenuButtonEnables;
  gTurnHooks.removeToolTip = &RemoveToolTip;
  gTurnHooks.handOverHotSeat = &OpenHotSeatSaveScreen;
  gTurnHooks.updateAmbience = &UpdateAmbi;
}
