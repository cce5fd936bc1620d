// The steps of the game screen, the computer opponent and the main menu that the turn sequence
// runs, handed to it at start-up.
#pragma once

// Points gTurnHooks at the higher floors' steps.
void InstallTurnHooks();
