/*
 * Adapts two front-end screen openers to the function pointers in gMenuCommandHooks, so that a
 * menu command can call them without naming the front end. InstallMenuCommandHooks has to run
 * before a command uses either pointer.
 */
#include "game/menuhooks.h"

#include "engine/screens.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "screens/menucmds.h"

namespace {

void OpenLoadSave(const char* pattern, bool save, ElementRec* okScreen, u32 okCount, ElementRec* cancelScreen,
                  u32 cancelCount) {
  OpenLoadSaveScreen(pattern, save ? kSaveMode : kLoadMode, okScreen, okCount, cancelScreen, cancelCount);
}

void OpenMainMenu() { switchToScreen(gMainMenuScreen, gMainMenuScreenCount); }

}  // namespace

void InstallMenuCommandHooks() {
  gMenuCommandHooks.openLoadSaveScreen = &OpenLoadSave;
  gMenuCommandHooks.openMainMenu = &OpenMainMenu;
}
