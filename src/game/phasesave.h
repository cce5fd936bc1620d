// The saves between the phases of a game: the offer to save at the end of a scenario, and the
// hot-seat hand-over, where the game is saved for the other player.
#pragma once

// The game menu's save screen, pumped until it is left.
void SaveGameAndWait();
// The hot-seat hand-over: the save screen for "*.sve" files, which goes to the main menu either
// way. Without the disk space for a save the player is told and the next turn begins at once.
void OpenHotSeatSaveScreen();
