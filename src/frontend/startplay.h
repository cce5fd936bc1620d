// The two steps every road into a game ends in: preparing a freshly loaded scenario for play,
// and beginning play on the main game screen.
#pragma once

#include "engine/types.h"

inline constexpr i8 kMinSideModifier = -2;
inline constexpr i8 kMaxSideModifier = 2;

extern u8 gHotSeatSideMark[2];  // hot seat: 1 for the side that moves second

// Turn 0, the first player on turn, unit names, starting prestige, the victory and airfield
// lists, the unit map, day or night, tile sets, empty replays and who plays which side.
void SetUpLoadedScenario();
// Begins the first turn on the main game screen; a computer side moving first has its turn
// ended by the main loop.
void StartScenarioPlay();
// Gives each present computer side a score of a twentieth of its forces' value (in 32 bits).
void AddComputerStartScore();
// The gameplay music of the side on turn, and the ambience back where the switches allow.
void StartGameplayMusic();

// A side's starting prestige from the scenario's value and its prestige modifier, held at 65,535.
u16 StartingPrestige(u16 base, i8 modifier);
// The score AddComputerStartScore gives a player: the value of its units in play / 20.
u32 ComputerStartScore(u32 player);
