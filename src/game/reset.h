// The wipe of the game or scenario in hand, run on every way back to the main menu and when the
// scenario editor is left, so that the next game starts clean.
#pragma once

// Puts the turn, result, selection, screen, file and network state back to a fresh start,
// empties the unit table and the player records, and returns the map's hexes and place names
// and the scenario's name and description to the heap. gScenario itself, gCurrentPlayer, the
// game options and the map's size stay as they are. Running it twice equals running it once.
void ResetAllGameData();

// The turn state of a new scenario, run by the scenario loader: turn 0, scores, lost points and
// the computer's loss points cleared, no winner, no unit in hand on any screen, the screens'
// choices and the sounds forgotten, the strategic map off. Units, players and the map stay.
void ResetGameState();
