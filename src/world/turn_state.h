// The turn state and the rule switches that every rule reads and saved games carry.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

inline constexpr u8 kWinnerRunning = 254;   // gWinner while the scenario runs
inline constexpr u8 kWinnerNone = 255;      // ended without a winner
inline constexpr u8 kWeatherClear = 0;
inline constexpr u8 kWeatherOvercast = 1;   // inside a bad-weather spell, no precipitation
inline constexpr u8 kWeatherRain = 2;
inline constexpr u8 kWeatherSnow = 3;
inline constexpr u8 kWeatherCount = 4;
inline constexpr u8 kMaxGroundWetness = 5;
inline constexpr u32 kGroundDry = 0;
inline constexpr u32 kGroundMud = 1;
inline constexpr u32 kGroundFrozen = 2;

extern u8 gCurrentPlayer;               // the player whose turn it is
extern u8 gViewingPlayer;               // the player whose fog of war is shown
extern u8 gGameTurn;                    // game turn, from 0
extern u8 gWinner;                      // kWinnerRunning, kWinnerNone or the winner
extern u32 gSunOutYN;                   // 1 day, 0 night
extern u8 gWeather;                     // kWeatherClear .. kWeatherSnow
extern u32 gPrecipKind;                 // 2 rain or 3 snow: the kind of the current spell
extern u8 gWeatherTurnsLeft;            // turns left in the current spell
extern u8 gGroundWetness;               // 0..5
extern u32 gGroundCondition;            // kGroundDry / Mud / Frozen
extern u16 gPrestige[kPlayerCount];     // 0..65,000
extern u32 gScore[kPlayerCount];        // 0..500,000
extern u32 gPointsLost[kPlayerCount];   // 0..500,000
extern u32 gCampaignScore;              // the campaign side's running score
extern u8 gMajorVictoryYN;
extern u8 gVictoryKind;                 // the finished scenario: 0 draw or loss, 1 minor, 2 major victory

// The network turn-end barriers.
extern u32 gCodeStopNumber;             // the next barrier, raised by each turn end
extern u32 gCodeStopSent;               // the last barrier confirmed to the peer
extern u32 gCodeStopReceived;           // the last barrier the peer reached

// The turn-change screen's answer to the turn start waiting on it.
extern u8 gTurnScreenClicked;           // the player clicked through
extern u8 gTurnScreenQuit;              // a wrong hot-seat password ended the game

// Rule and display switches set before a game and kept in saved games.
extern u32 gFogOfWarOn;    // fog of war
extern u8 gSupplyRuleOn;   // fuel limits movement
extern u32 gWeatherRuleOn; // weather shortens spotting and movement
extern u8 gShowAiMovesOn;  // each computer move is shown
