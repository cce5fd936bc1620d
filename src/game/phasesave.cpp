/*
 * Offers two ways to save: one holds its caller in a Pump loop until the save screen is left, the
 * other opens the screen and returns at once.
 */
#include "game/phasesave.h"

#include "engine/dlgout.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "screens/menucmds.h"
#include "world/turn.h"

namespace {

constexpr u32 kNoDiskSpaceTitle = 59, kNoDiskSpaceText = 208;

}  // namespace

void SaveGameAndWait() {
  // If this leaves some other screen current, the loop below ends without a single Pump.
  handlesavegame();
  while (gProgramRunning != 0 && gLoadSaveScreen != nullptr && gCurrentScreen == gLoadSaveScreen) Pump();
}

void OpenHotSeatSaveScreen() {
  if (!HasEnoughDiskSpaceYN()) {
    DlgOut(TempText(kNoDiskSpaceTitle), kDlgOutCentre, TempText(kNoDiskSpaceText));
    // Unsaved, the game goes on here: the next side's turn begins, with its password.
    BeginPlayerTurn();
    // Without this return the save screen would open over the turn just begun.
    return;
  }
  OpenLoadSaveScreen("*.sve", kSaveMode, gMainMenuScreen, gMainMenuScreenCount, gMainMenuScreen, gMainMenuScreenCount);
}
