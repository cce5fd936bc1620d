// Hands the menu commands of the game screen the front end's screens they open.
#pragma once

// Points gMenuCommandHooks at the load and save screen and the main menu.
void InstallMenuCommandHooks();
