/*
 * Copies the shared turn state, from player states and weather to prestige, scores and the loss
 * and kill tables, into the single record gCommonVars and back. The two functions are mirror
 * images, so a field added to one needs its partner in the other or it is lost on the round trip.
 * Neither rebuilds anything derived from these values; the replay code that calls
 * RestoreCommonVars refreshes the unit map and the fog itself afterwards.
 */
#include <cstring>

#include "ai/ai_state.h"
#include "world/availability.h"
#include "world/events.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"

void FillCommonVars() {
  CommonVarsRec& c = gCommonVars;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    c.playerState[p] = gPlayers[p].state;
    c.playerHadTurn[p] = gPlayers[p].hadTurn;
  }
  std::memcpy(c.airTransports, gScenario.airTransports, sizeof c.airTransports);
  std::memcpy(c.seaTransports, gScenario.seaTransports, sizeof c.seaTransports);
  c.precipitation = gPrecipKind;
  c.groundState = gGroundCondition;
  c.weather = gWeather;
  c.weatherCountdown = gWeatherTurnsLeft;
  c.ground = gGroundWetness;
  c.sunOut = gSunOutYN;
  c.turn = gGameTurn;
  std::memcpy(c.prestige, gPrestige, sizeof c.prestige);
  std::memcpy(c.score, gScore, sizeof c.score);
  std::memcpy(c.pointsLost, gPointsLost, sizeof c.pointsLost);
  std::memcpy(c.averageExperience, gAvgExperience, sizeof c.averageExperience);
  std::memcpy(c.losses, gLossCounts, sizeof c.losses);
  std::memcpy(c.kills, gKillCounts, sizeof c.kills);
  std::memcpy(c.aiLossPoints, gAiLossPoints, sizeof c.aiLossPoints);
}

void RestoreCommonVars() {
  const CommonVarsRec& c = gCommonVars;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // Just these two fields of a player come back; the rest of the gPlayers entry keeps its live
    // value.
    gPlayers[p].state = c.playerState[p];
    gPlayers[p].hadTurn = c.playerHadTurn[p];
  }
  std::memcpy(gScenario.airTransports, c.airTransports, sizeof c.airTransports);
  std::memcpy(gScenario.seaTransports, c.seaTransports, sizeof c.seaTransports);
  gPrecipKind = c.precipitation;
  gGroundCondition = c.groundState;
  gWeather = c.weather;
  gWeatherTurnsLeft = c.weatherCountdown;
  gGroundWetness = c.ground;
  gSunOutYN = c.sunOut;
  gGameTurn = c.turn;
  // The size is now that of the live array, the destination in this direction, so the record's
  // array must be at least as large.
  std::memcpy(gPrestige, c.prestige, sizeof gPrestige);
  std::memcpy(gScore, c.score, sizeof gScore);
  std::memcpy(gPointsLost, c.pointsLost, sizeof gPointsLost);
  std::memcpy(gAvgExperience, c.averageExperience, sizeof gAvgExperience);
  std::memcpy(gLossCounts, c.losses, sizeof gLossCounts);
  std::memcpy(gKillCounts, c.kills, sizeof gKillCounts);
  std::memcpy(gAiLossPoints, c.aiLossPoints, sizeof gAiLossPoints);
}
