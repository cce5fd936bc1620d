// The end of a game: victory hexes, the elimination of players, the winner, and the final
// evaluation of a finished scenario with the campaign result and the next choices.
#include <algorithm>

#include "engine/debuglog.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "frontend/campaign_state.h"
#include "frontend/transit_state.h"
#include "world/counters.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn.h"

namespace {

// Entries from -4 to -2 go into the choice list without a row lookup; -1 is dropped and 0 or more
// is used as a row index.
constexpr i16 kFirstCampaignEnd = -4;        // -4..-2 end the campaign with their outcome
constexpr i16 kSkippedNext = -1;
constexpr i16 kLastScenarioRow = 31;         // the stock scenario table has rows 0..31
constexpr u32 kCheckedScenarioRows[] = {24, 30};  // their next entries must be sound too
constexpr u8 kNoPlayer = 0xFF;
// Values of gWinner up to this one name a player and can overrule the points result in
// EvaluateScenarioEnd.
constexpr u8 kMaxNamedWinner = 127;

bool IsActiveYN(u32 p) { return gPlayers[p].state == kPlayerActive; }
bool IsHumanYN(u32 p) { return gPlayers[p].computer == 0; }

u32 UnitsInPlay(u32 player) {
  u32 n = 0;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) n += IsUnitInPlayYN(&gUnits[slot][player]) ? 1 : 0;
  return n;
}

// The two parts add up, so a city that is also a victory hex pays both the victory and the town
// amount.
u32 TakeOverPrestige(const HexRec& hex) {
  u32 prestige = hex.victoryValue != 0 ? kTakeOverVictoryPrestige : 0;
  switch (hex.terrain) {
    case kTerrainCity:
    case kTerrainPort: prestige += kTakeOverTownPrestige; break;
    case kTerrainPort2:
    case kTerrainAirfield:
    case kTerrainAirbase: prestige += kTakeOverPortPrestige; break;
    default: break;
  }
  return prestige;
}

// The lowest-numbered active human is taken, or kNoPlayer when there is none; EliminatePlayer then
// leaves the hexes as they are.
u8 FirstActiveHuman() {
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (IsActiveYN(p) && IsHumanYN(p)) return static_cast<u8>(p);
  }
  return kNoPlayer;
}

bool IsNextEntryOkYN(i16 next) { return next >= kFirstCampaignEnd && next <= kLastScenarioRow; }

// The campaign result of the scenario just played and the choices that follow it; false for
// campaign data that names no row.
bool EvaluateCampaign(u8 kind, u8 winner) {
  const u32 row = gScenarioNumber < kCampaignScenarioCount ? gScenarioNumber : 0;
  // A draw and a win by another side both select outcome 0; 1 and 2 stand for a minor and a major
  // victory of the campaign side.
  const u32 result = winner == gCampaignSide ? kind : 0;
  CampaignScenarioRec& scenario = gCampaignScenarios[row];
  // Stored before the choices are gathered, because the second loop passes over rows that already
  // have a result.
  scenario.result = result;
  const CampaignOutcomeRec& outcome = scenario.outcome[result];
  if (gCampaignSide < kPlayerCount) ChangePrestige(outcome.prestigeBonus, gCampaignSide, 1);
  gCampaignNextCount = 0;
  // Every entry is checked before one is listed, since the second loop uses entries from 0 up as
  // indexes into gCampaignScenarios.
  for (u32 k = 0; k < kCampaignNextEntries; ++k) {
    bool ok = IsNextEntryOkYN(outcome.next[k]);
    for (u32 checked : kCheckedScenarioRows) ok = ok && IsNextEntryOkYN(gCampaignScenarios[checked].outcome[result].next[k]);
    if (!ok) {
      DebugPrint("Bad campaign entry %d.\n", outcome.next[k]);
      if (gTurnHooks.openMainMenu != nullptr) gTurnHooks.openMainMenu();
      return false;
    }
  }
  for (u32 k = 0; k < kCampaignNextEntries; ++k) {
    const i16 next = outcome.next[k];
    if (next == kSkippedNext) continue;
    if (next >= 0 && gCampaignScenarios[next].result != kResultNotPlayed) continue;
    gCampaignNextList[gCampaignNextCount++] = next;
    // Reached only by an entry that was listed: with 5 and 7 in that order and 5 already played, 7
    // is still offered.
    if (outcome.firstOnly != 0) break;
  }
  return true;
}

}  // namespace

u32 CountVictoryHexes(u32 player) {
  u32 n = 0;
  for (const HexPosRec& pos : gVictoryHexes) {
    if (pos.x == kNoHexEntry) break;
    n += GetHex(pos.x, pos.y)->owner == static_cast<i8>(player) ? 1 : 0;
  }
  return n;
}

// Nothing marks a hex as scored, so a second call would score the same hexes again. Hexes with a
// negative owner are passed over before the cast to unsigned.
void ScoreVictoryHexes() {
  for (const HexPosRec& pos : gVictoryHexes) {
    if (pos.x == kNoHexEntry) break;
    const HexRec* hex = GetHex(pos.x, pos.y);
    if (hex->owner < 0 || hex->owner >= static_cast<i8>(kPlayerCount)) continue;
    ChangeScore(kVictoryValueScore * hex->victoryValue, static_cast<u32>(hex->owner), 1);
  }
}

// Leaves gWinner alone while the game goes on, so a winner set elsewhere also ends it. Three
// computer players without an active human end the game at once for the first active one, while
// two play on.
bool DecideWinner() {
  u32 present = 0;
  u32 active = 0;
  u32 humans = 0;
  u8 first = kNoPlayer;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (gPlayers[p].state != kPlayerAbsent) ++present;
    if (!IsActiveYN(p)) continue;
    if (active++ == 0) first = static_cast<u8>(p);
    if (IsHumanYN(p)) ++humans;
  }
  if (active == 0) {
    gWinner = kWinnerNone;
  } else if (active == 1 || (humans == 0 && present > 2)) {
    gWinner = first;
  }
  if (gWinner == kWinnerRunning) return false;
  gGameOver = 1;
  return true;
}

// A human's hexes keep their owner; those of a computer player pass to the first active human, who
// earns prestige for each. When the current player falls, the game is over whatever DecideWinner
// finds.
void EliminatePlayer(u32 player) {
  if (player >= kPlayerCount) return;
  if (player == gCurrentPlayer) gGameOver = 1;
  gPlayers[player].state = kPlayerEliminated;
  if (IsHumanYN(player)) return;
  RebuildUnitMap();
  // With no human left in the game nobody takes the hexes over.
  const u8 heir = FirstActiveHuman();
  if (heir == kNoPlayer) return;
  for (u16 y = 0; y < gMap.height; ++y) {
    for (u16 x = 0; x < gMap.width; ++x) {
      HexRec* hex = GetHex(x, y);
      if (hex->owner != static_cast<i8>(player)) continue;
      hex->owner = static_cast<i8>(heir);
      ChangePrestige(TakeOverPrestige(*hex), heir, 1);
    }
  }
}

// Runs in stages, hexes, then units, then losses, and stops as soon as one stage decides the game,
// so later limits remove nobody from a finished game. Away from the turn's end the current player
// is spared the hex check but not the unit check.
bool CheckEndConditions(bool atTurnEnd) {
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (!IsActiveYN(p) || (!atTurnEnd && p == gCurrentPlayer)) continue;
    // Holding exactly the minimum is enough. A fallen computer player's hexes change hands at
    // once, so a human checked later in this loop is counted with them.
    if (CountVictoryHexes(p) < gScenario.minVictoryHexes[p]) EliminatePlayer(p);
  }
  if (DecideWinner()) return true;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (IsActiveYN(p) && UnitsInPlay(p) < gScenario.minUnits[p]) EliminatePlayer(p);
  }
  if (DecideWinner()) return true;
  if (!atTurnEnd) return false;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // Reaching the limit is already too much: 10 points lost against a limit of 10 eliminates.
    if (IsActiveYN(p) && gScenario.lossLimit[p] <= gPointsLost[p]) EliminatePlayer(p);
  }
  return DecideWinner();
}

bool EvaluateScenarioEnd() {
  gMajorVictoryYN = 0;
  DebugPrint("VicPoints :%d %d\n", gScore[0], gScore[1]);
  ScoreVictoryHexes();
  DebugPrint("VicPoints :%d %d\n", gScore[0], gScore[1]);
  u8 best = kNoPlayer;
  u32 bestScore = 0;
  u32 secondScore = 0;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    const u8 state = gPlayers[p].state;
    if (state == kPlayerAbsent || state == kPlayerDormant) continue;
    // The floor of 1 makes 0 against 0 a draw; with plain zeros the test for a major victory, 0 >=
    // 0, would pass.
    const u32 score = std::max<u32>(gScore[p], 1);
    // The old best becomes the second when it is beaten. On a tie the lower-numbered player stays
    // best and the other score becomes the second.
    if (best == kNoPlayer || score > bestScore) {
      secondScore = best == kNoPlayer ? secondScore : bestScore;
      best = static_cast<u8>(p);
      bestScore = score;
    } else if (score > secondScore) {
      secondScore = score;
    }
  }
  u8 kind = 0;
  u8 winner = kWinnerNone;
  // 64-bit: scores reach 500,000 and are multiplied by up to 5.
  const u64 b = bestScore;
  const u64 s = secondScore;
  // Major from 1.5 times the second score, minor from 1.25 times: against 100, 150 is major, 125
  // to 149 minor and 124 a draw.
  if (best != kNoPlayer && b * 2 >= s * 3) {
    DebugPrint("Major.\n");
    gMajorVictoryYN = 1;
    kind = 2;
    winner = best;
  } else if (best == kNoPlayer || b * 4 < s * 5) {
    DebugPrint("Draw.\n");
  } else {
    DebugPrint("Minor.\n");
    kind = 1;
    winner = best;
  }
  DebugPrint("gWinner winner: %d  %d\n", gWinner, winner);
  // A winner already decided by elimination beats the points, but gets a minor victory when the
  // points favour someone else or nobody.
  if (gWinner <= kMaxNamedWinner && gWinner != winner) {
    winner = gWinner;
    kind = 1;
    gMajorVictoryYN = 0;
  }
  gWinner = winner;
  gVictoryKind = kind;
  if (IsGameModeYN(kModeCampaign) && !EvaluateCampaign(kind, winner)) return false;
  return true;
}
