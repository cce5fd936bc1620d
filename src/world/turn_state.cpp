#include "world/turn_state.h"

u8 gCurrentPlayer;              // the player on turn
u8 gViewingPlayer;              // whose view of the map is shown
u8 gGameTurn;                   // game turn, 0-based
u8 gWinner;                     // the outcome so far
u32 gSunOutYN;                  // day or night
u8 gWeather;                    // the weather of this turn
u32 gPrecipKind;                // precipitation of the current spell
u8 gWeatherTurnsLeft;           // length left of the current spell
u8 gGroundWetness;              // how wet the ground is
u32 gGroundCondition;           // dry, mud or frozen
u16 gPrestige[kPlayerCount];    // prestige per player
u32 gScore[kPlayerCount];       // score per player
u32 gPointsLost[kPlayerCount];  // lost points per player
u32 gCampaignScore;             // campaign side's running score
u8 gMajorVictoryYN;             // the last scenario ended in a major victory
u8 gVictoryKind;                // how the last scenario was won
u32 gCodeStopNumber;            // next network turn-end barrier
u32 gCodeStopSent;              // barrier confirmed to the peer
u32 gCodeStopReceived;          // barrier reached by the peer
u8 gTurnScreenClicked;          // the turn-change screen was clicked through
u8 gTurnScreenQuit;             // the turn-change screen ended the game
u32 gFogOfWarOn;                // fog of war switch
u8 gSupplyRuleOn;               // supply rule switch
u32 gWeatherRuleOn;             // weather rule switch
u8 gShowAiMovesOn;              // show computer moves
