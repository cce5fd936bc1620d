// The turn sequence: the end and the beginning of a player turn and of a game turn, day and
// night, the weather, prestige income, the end-of-game checks and the final evaluation of a
// finished scenario. Its state is world/turn_state.
#pragma once

#include "engine/types.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

// The climate table: for each climate and month {clear-spell length, bad-spell length, snow
// chance %, precipitation chance % per turn of a bad spell}.
inline constexpr u32 kClimateMonths = 12;
inline constexpr u32 kClimateEntry = 4;
extern const u8 gClimateTable[kClimateCount][kClimateMonths][kClimateEntry];

// Prestige a computer player's hexes give the human who takes them over on its elimination.
inline constexpr u32 kTakeOverVictoryPrestige = 40;
inline constexpr u32 kTakeOverTownPrestige = 10;
inline constexpr u32 kTakeOverPortPrestige = 5;
inline constexpr u32 kVictoryValueScore = 10;  // score per victory value of a held victory hex
inline constexpr u8 kResultNotPlayed = 3;      // CampaignScenarioRec.result of a scenario still to play

// Steps of higher floors inside the turn sequence; start-up sets them (game/turnhooks). One that
// is not set is skipped.
struct TurnHooksRec {
  void (*growEntrenchment)(u32 player);  // the game screen's entrenchment growth
  void (*computerIncome)();              // the computer opponent's prestige income
  void (*computerTurn)();                // the computer opponent plays the current player's turn
  void (*toggleSideBars)();              // the game screen's switch between its two forms
  void (*openMainMenu)();                // leaves the game for the main menu
  void (*showFirstUnit)();               // brings the first unit of the cycle into view
  void (*updateMenuButtonEnables)();     // the command buttons for the turn's state
  void (*removeToolTip)();               // takes a command button's tool tip off the screen
  void (*handOverHotSeat)();             // the hot-seat save between two human players' turns
  void (*updateAmbience)();              // the ambient sound of the scenario and the weather
};
extern TurnHooksRec gTurnHooks;

// The sequencer the main loop runs on gEndTurnRequest.
void AdvanceTurn();
void EndPlayerTurn();
bool AllPlayersHadTurnYN();
void AdvanceGameTurn();
void BeginGameTurn();
// 0 when the player quit to the main menu, else 1.
u32 BeginPlayerTurn();

void AircraftTurnEnd();
void PrestigeIncome();

// Weather.
void WeatherTurn();
void SetWeatherDuration(u32 n);
void UpdateGroundState();
// After a scenario or saved game has been loaded.
void InitScenarioWeather();
// The climate table entry of the scenario's climate and month (a bad month counts as January).
const u8* GetClimateEntry();
// The weather 0..3 expected next turn, on dice of its own: the real weather is rolled apart.
u8 ForecastWeather();

// End of the game.
bool CheckEndConditions(bool atTurnEnd);
void EliminatePlayer(u32 player);
bool DecideWinner();
u32 CountVictoryHexes(u32 player);
void ScoreVictoryHexes();
// False when the campaign data is bad (the main menu was opened), else true.
bool EvaluateScenarioEnd();
