// The turn-change screen between two players' turns (the turn picture with its panel of turn
// facts and, in hot-seat games, the side's password), the pictures of the end-of-scenario
// screen, and the hot-seat state that saved games keep.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kHotSeatPasswordSize = 20;
inline constexpr u32 kHotSeatPasswordCount = 2;  // players 0 and 1
inline constexpr u32 kTurnScreenElements = 5;    // room allocated; one is used
inline constexpr u32 kNetWaitCursorFrame = 7;

extern u8 gHotSeatOn;  // two people play on one machine
// Player 0's then player 1's password entry (see world/hotseat.h), empty until set.
extern char gHotSeatPasswords[kHotSeatPasswordCount][kHotSeatPasswordSize];

extern ElementRec* gTurnArtScreen;    // the turn-change screen
extern u32 gTurnArtScreenCount;       // 1
extern ElementRec* gEndGameScreen;    // the end-of-scenario screen
extern u32 gEndGameScreenCount;       // 1
extern u8* gTurnArtBuffer;            // the turn picture (a shape file), or null
extern u8* gEndGameArt;               // the end picture (a shape file), or null
extern u8 gHotSeatPasswordAsked;      // the password box is up: no turn picture is drawn
extern u8 gTurnForecast;              // the forecast drawn on the turn screen, rolled once per turn
extern u32 gSavedFogOfWar;            // the fog setting kept while the finished map is shown

// Screen definitions, run once by the start-up.
void DefineTurnScreen();

// The turn-change screen's callbacks. TurnScreenClick also runs with no element when the wait
// for a click runs out.
i32 TurnScreenDraw(ElementRec* element);
i32 TurnScreenClick(ElementRec* element);

// The turn picture "turn%02d_j.shp" (player 0) or "turn%02d_u.shp" with its palette, the number
// a d6 roll. A missing, empty or malformed file leaves no picture (logged).
void LoadTurnArt();
// Frees the picture, blacks out the screen and goes back to "day.pal".
void FreeTurnArt();
// "scenendj.shp" when player 0 won, else "scenendu.shp"; a bad file leaves no picture.
void LoadEndGameArt();
void FreeEndGameArt();

// The first active human player; else the last present human; else 0xFF.
u8 FindFirstHumanPlayer();

// The wait cursor while the peer is awaited.
void ShowNetWaitCursor();
void HideNetWaitCursor();
