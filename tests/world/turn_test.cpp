/*
 * Checks the rules that carry a game from turn to turn: the end of turns and scenarios,
 * elimination, income, upkeep of units, weather, calendar, counters and the choice of the next
 * campaign scenario. The rules work on global state, so the tests set the globals they need, call
 * one rule and read the globals back. TurnRules gives them a running scenario with empty hooks and
 * a scratch folder, and CampaignEnd adds a campaign on top. Where dice matter, ScriptDice looks
 * for a seed that yields the wanted rolls, which ties those tests to the number and order of the
 * rolls in the rules.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/dice.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "frontend/campaign_state.h"
#include "frontend/globe_state.h"
#include "frontend/transit_state.h"
#include "platform/files.h"
#include "rules_fixture.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "net/session_state.h"
#include "world/calendar.h"
#include "world/events.h"
#include "world/counters.h"
#include "world/replay.h"
#include "world/turn.h"
#include "world/turnchange.h"

namespace {

using rulesfix::kFighter;
using rulesfix::kFoot;
using rulesfix::kSub;

// Seeds the rules' dice so that the next rolls come out as listed ({sides, value}; value 0 for
// any) and returns the seed.
u32 ScriptDice(std::initializer_list<std::pair<i32, i32>> rolls) {
  // Tries seeds from 1 upwards. An empty list accepts seed 1 at once, and each further exact roll
  // makes the search longer.
  for (u32 seed = 1; seed < 20000000; ++seed) {
    SeedRandom(seed);
    bool ok = true;
    for (auto [sides, value] : rolls) {
      // GetRandom counts from 0, so 1 is added to get die faces. A roll listed as 0 is still
      // drawn, which keeps the later ones in step.
      const i32 got = GetRandom(sides) + 1;
      if (value != 0 && got != value) {
        ok = false;
        break;
      }
    }
    if (ok) {
      // Testing the seed used up its rolls; seeding again puts the first one back in front of the
      // code under test.
      SeedRandom(seed);
      return seed;
    }
  }
  // This marks the test as failed but does not stop it, so the caller goes on with dice that do
  // not follow the script.
  ADD_FAILURE() << "no seed gives those rolls";
  return 0;
}

// The usual reflected CRC-32: start with all bits set, go through the bytes low bit first and
// invert at the end.
u32 Crc32(const u8* data, std::size_t size) {
  u32 crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class TurnRules : public rulesfix::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Recorded turns write their replay files into the game folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("korvan_turns_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    SetGameFolderForTest(folder_.string());
    SetReplayFolderProbeForTest(nullptr);
    gWinner = kWinnerRunning;
    gGameOver = 0;
    gEndTurnRequest = 0;
    gScenarioEndRequest = 0;
    gViewingPlayer = 0;
    // No hooks are set to begin with; a test installs those it wants to observe.
    gTurnHooks = TurnHooksRec{};
    // Set this high so that lost points eliminate nobody unless a test lowers the limit.
    for (u32& limit : gScenario.lossLimit) limit = 100000;
    gScenario.month = 1;
    gScenario.day = 1;
    gScenario.daysPerTurn = 1;
    SetVictoryHexes({});
    gCampaignSide = kNoCampaignSide;
    gCampaignScore = 0;
    SetGameMode(kModeScenarioGame);
  }
  void TearDown() override {
    gTurnHooks = TurnHooksRec{};
    gWinner = kWinnerRunning;
    gGameOver = 0;
    gEndTurnRequest = 0;
    gScenarioEndRequest = 0;
    // The replay file lies in the scratch folder, so it is closed before the folder is removed.
    CloseReplayFile();
    RulesTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Scratch game folder of one test. The process id and the test name in its path keep runs at the
  // same time out of each other's files.
  std::filesystem::path folder_;
  // Writes the victory hex list and gives the hexes a value of 1. Hexes from an earlier call keep
  // their victoryValue, though they are no longer listed. The caller must not pass more than
  // kSpecialHexListSize entries, as n is not checked.
  void SetVictoryHexes(std::initializer_list<std::pair<u16, u16>> hexes) {
    u32 n = 0;
    for (auto [x, y] : hexes) {
      gVictoryHexes[n++] = {x, y};
      Hex(x, y).victoryValue = 1;
    }
    // The unused rest of the list is filled with the empty mark, so no entry of an earlier call
    // stays behind.
    for (; n < kSpecialHexListSize; ++n) gVictoryHexes[n] = {kNoHexEntry, kNoHexEntry};
  }
};

// The checksum covers the whole table, so a change to a single byte fails here and a deliberate
// one needs a new checksum. The indexes are climate, month counted from 0, and column.
TEST(ClimateTable, HoldsTheRowsOfTheRules) {
  EXPECT_EQ(Crc32(&gClimateTable[0][0][0], sizeof gClimateTable), 0x53980f3du);
  EXPECT_EQ(sizeof gClimateTable, 384u);
  // Climate 1 in January: snow with 95 %, precipitation with 60 %.
  EXPECT_EQ(gClimateTable[1][0][2], 95);
  EXPECT_EQ(gClimateTable[1][0][3], 60);
}

// The result depends on the ratio of the two scores: 300 to 200 is 1.5 and major, 290 to 200 is
// 1.45 and minor, 240 to 200 is 1.2 and a draw. A score of 0 is taken as 1, so 2 to 0 counts as 2
// to 1.
TEST_F(TurnRules, TheFinalEvaluationPicksTheResultByScore) {
  struct Case {
    const char* what;
    u32 score0, score1;
    u8 winnerBefore;
    u8 state2;
    u8 winner, kind;
  };
  const Case cases[] = {
      {"300 to 200: major", 300, 200, kWinnerRunning, kPlayerAbsent, 0, 2},
      {"290 to 200: minor", 290, 200, kWinnerRunning, kPlayerAbsent, 0, 1},
      {"240 to 200: draw", 240, 200, kWinnerRunning, kPlayerAbsent, kWinnerNone, 0},
      {"200 to 300: the allies", 200, 300, kWinnerRunning, kPlayerAbsent, 1, 2},
      {"no score counts as 1", 0, 0, kWinnerRunning, kPlayerAbsent, kWinnerNone, 0},
      {"2 to nothing: major", 2, 0, kWinnerRunning, kPlayerAbsent, 0, 2},
      {"an earlier winner keeps it, as a minor victory", 300, 200, 1, kPlayerAbsent, 1, 1},
      {"the last turn ended without a winner", 300, 200, kWinnerNone, kPlayerAbsent, 0, 2},
      {"a dormant third player does not count", 300, 200, kWinnerRunning, kPlayerDormant, 0, 2},
      {"an active third player does", 300, 290, kWinnerRunning, kPlayerActive, 0, 0},
  };
  for (const Case& c : cases) {
    gScore[0] = c.score0;
    gScore[1] = c.score1;
    // Close enough to 300 to spoil a victory if it counted, so the dormant row would fail if the
    // third score were looked at.
    gScore[2] = 280;
    gPlayers[2].state = c.state2;
    gWinner = c.winnerBefore;
    ASSERT_TRUE(EvaluateScenarioEnd()) << c.what;
    // For the row with an active third player the table's winner and kind are set aside: a draw of
    // kind 0 is expected instead.
    const u8 winner = c.state2 == kPlayerActive ? kWinnerNone : c.winner;
    EXPECT_EQ(gWinner, winner) << c.what;
    EXPECT_EQ(gVictoryKind, c.state2 == kPlayerActive ? 0 : c.kind) << c.what;
    EXPECT_EQ(gMajorVictoryYN, gVictoryKind == 2 ? 1 : 0) << c.what;
  }
}

TEST_F(TurnRules, HeldVictoryHexesScoreForTheirOwner) {
  SetVictoryHexes({{3, 3}, {5, 5}});
  // Must come after SetVictoryHexes, which has just set this value to 1.
  Hex(3, 3).victoryValue = 5;
  Hex(3, 3).owner = 1;
  Hex(5, 5).owner = kNeutralOwner;
  gScore[0] = 120;
  gScore[1] = 40;
  ASSERT_TRUE(EvaluateScenarioEnd());
  // A value of 5 adds 50 to the 40 points already there; the neutral hex adds nothing to either
  // side.
  EXPECT_EQ(gScore[1], 90u);
  EXPECT_EQ(gWinner, 0) << "120 to 90 is a minor victory";
  EXPECT_EQ(gVictoryKind, 1);
}

// Turns count from 0, so 9 is the last of 10. Going past it leaves the counter alone and sets
// kWinnerNone, which the final evaluation still treats as undecided.
TEST_F(TurnRules, TheLastTurnEndsTheScenario) {
  gScenario.turns = 10;
  gGameTurn = 8;
  AdvanceGameTurn();
  EXPECT_EQ(gGameTurn, 9);
  EXPECT_EQ(gWinner, kWinnerRunning);
  AdvanceGameTurn();
  EXPECT_EQ(gGameTurn, 9);
  EXPECT_EQ(gWinner, kWinnerNone);
}

// The modifier scales the income of 50: -2 gives half, -1 gives 80 %, 1 gives 125 % and 2 doubles
// it. 125 % would be 62.5 and is rounded down to 62.
TEST_F(TurnRules, IncomeFollowsThePrestigeModifier) {
  struct Case {
    i8 bonus;
    u16 income;
  };
  for (const Case c : {Case{-2, 25}, Case{-1, 40}, Case{0, 50}, Case{1, 62}, Case{2, 100}}) {
    gPrestige[0] = 10;
    gPlayers[0].prestigeBonus = c.bonus;
    gScenario.turnPrestige[0][0] = 50;
    PrestigeIncome();
    EXPECT_EQ(gPrestige[0], 10 + c.income) << int(c.bonus);
  }
  // A computer player's income is the computer opponent's.
  static u32 computerIncomes = 0;
  // The lambda captures nothing; it can reach the counter because that is static.
  gTurnHooks.computerIncome = [] { ++computerIncomes; };
  gPlayers[0].computer = 1;
  PrestigeIncome();
  EXPECT_EQ(computerIncomes, 1u);
  // Still the 110 left by the last case, so the human formula paid nothing on top of the hook.
  EXPECT_EQ(gPrestige[0], 10 + 100);
}

// With maxMove 10 a plane owes 5 points of flying a turn. After 3 it burns 2 more, from 50 to 48,
// and without sun twice that, down to 46. After 6 it owes nothing. With 4 in the tank and 5 to
// burn it ends at 0 and is lost.
TEST_F(TurnRules, IdleAircraftBurnFuelAtTheTurnEnd) {
  gSupplyRuleOn = 1;
  gEquipment[kFighter].maxMove = 10;
  struct Case {
    u32 sun;
    u8 spent, fuelBefore, fuelAfter;
  };
  for (const Case c : {Case{1, 3, 50, 48}, Case{0, 3, 50, 46}, Case{1, 6, 50, 50}, Case{1, 0, 4, 0}}) {
    // Puts a fresh plane into the same slot, so one that was lost or marked in the last case does
    // not carry over.
    UnitRec& plane = Put(0, 0, kFighter, 4, 4);
    plane.moveSpent = c.spent;
    plane.fuel = c.fuelBefore;
    plane.done = plane.attacked = plane.moved = 1;
    gSunOutYN = c.sun;
    gViewingPlayer = 1;  // no message box for the other side's loss
    AircraftTurnEnd();
    // The unary plus turns the field into a plain value, which the macro can then take by
    // reference.
    EXPECT_EQ(+plane.fuel, c.fuelAfter) << int(c.spent) << " spent, sun " << c.sun;
    EXPECT_EQ(plane.strength == 0, c.fuelAfter == 0) << "a plane without fuel is lost";
    EXPECT_EQ(plane.attacked, 0);
    EXPECT_EQ(plane.moved, 0);
  }
  UnitRec& foot = Put(1, 0, kFoot, 2, 2);
  foot.moved = 1;
  // The call deals with ground units too: it clears the mark for moving, and done comes out as 1.
  AircraftTurnEnd();
  EXPECT_EQ(foot.moved, 0);
  EXPECT_EQ(foot.done, 1) << "resupplied";
}

// Goes through the reasons for elimination one after another on the same world. The checks read
// the state left by the one before, so player state, winner and game-over flag are put back by
// hand in between.
TEST_F(TurnRules, EliminationRulesApplyAtTheirTime) {
  // Both players must hold at least one victory hex. Player 0 owns the two there are, which leaves
  // player 1 below its minimum.
  gScenario.minVictoryHexes[0] = gScenario.minVictoryHexes[1] = 1;
  SetVictoryHexes({{2, 2}, {8, 8}});
  Hex(2, 2).owner = 0;
  Hex(8, 8).owner = 0;
  Put(0, 0, kFoot, 2, 2);
  Put(0, 1, kFoot, 8, 7);
  gCurrentPlayer = 0;
  // During player 0's turn player 1, below its victory hexes, goes at once.
  EXPECT_TRUE(CheckEndConditions(false));
  EXPECT_EQ(gPlayers[1].state, kPlayerEliminated);
  EXPECT_EQ(gWinner, 0);
  EXPECT_EQ(gGameOver, 1);

  // The current player is spared during its own turn and goes at its end.
  gPlayers[1].state = kPlayerActive;
  gWinner = kWinnerRunning;
  gGameOver = 0;
  gCurrentPlayer = 1;
  EXPECT_FALSE(CheckEndConditions(false));
  EXPECT_EQ(gPlayers[1].state, kPlayerActive);
  // The argument says that the turn is ending; with it the rule that spares the player to move no
  // longer holds.
  EXPECT_TRUE(CheckEndConditions(true));
  EXPECT_EQ(gPlayers[1].state, kPlayerEliminated);
  EXPECT_EQ(gGameOver, 1) << "the current player went";

  // Too few units goes at any time; lost points only at the turn end.
  gScenario.minVictoryHexes[1] = 0;
  gPlayers[1].state = kPlayerActive;
  gWinner = kWinnerRunning;
  // Player 1 has one unit on the map, so a minimum of 2 is missed, and the minimum of 1 set
  // further down is met.
  gScenario.minUnits[1] = 2;
  gCurrentPlayer = 0;
  EXPECT_TRUE(CheckEndConditions(false));
  EXPECT_EQ(gWinner, 0);
  gScenario.minUnits[1] = 1;
  gPlayers[1].state = kPlayerActive;
  gWinner = kWinnerRunning;
  gScenario.lossLimit[1] = 300;
  // Reaching the limit is enough: 300 lost against a limit of 300 eliminates at the turn end.
  gPointsLost[1] = 300;
  EXPECT_FALSE(CheckEndConditions(false));
  EXPECT_TRUE(CheckEndConditions(true));
  EXPECT_EQ(gPlayers[1].state, kPlayerEliminated);
}

// The return value says whether the game is decided. Two computers with no human beside them play
// on, but two that are left after human player 0 has gone end the game, and the lower-numbered one
// is the winner.
TEST_F(TurnRules, DecideWinnerCountsWhoIsLeft) {
  struct Case {
    const char* what;
    u8 states[3];
    u32 computer[3];
    u8 winner;
  };
  const Case cases[] = {
      {"nobody active", {kPlayerEliminated, kPlayerEliminated, kPlayerAbsent}, {0, 0, 1}, kWinnerNone},
      {"one active", {kPlayerEliminated, kPlayerActive, kPlayerAbsent}, {0, 0, 1}, 1},
      {"two humans", {kPlayerActive, kPlayerActive, kPlayerAbsent}, {0, 0, 1}, kWinnerRunning},
      {"two computers of two", {kPlayerActive, kPlayerActive, kPlayerAbsent}, {1, 1, 1}, kWinnerRunning},
      {"computers only, of three", {kPlayerEliminated, kPlayerActive, kPlayerActive}, {0, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    for (u32 p = 0; p < 3; ++p) {
      gPlayers[p].state = c.states[p];
      gPlayers[p].computer = c.computer[p];
    }
    gWinner = kWinnerRunning;
    gGameOver = 0;
    EXPECT_EQ(DecideWinner(), c.winner != kWinnerRunning) << c.what;
    EXPECT_EQ(gWinner, c.winner) << c.what;
  }
}

// Hexes change hands whether they are on the victory list, a special terrain or plain ground, and
// the new owner is paid prestige for them, 55 for these three.
TEST_F(TurnRules, AnEliminatedComputersHexesGoToTheFirstActiveHuman) {
  gPlayers[1].computer = 1;
  SetVictoryHexes({{3, 3}});
  Hex(3, 3).owner = 1;
  Hex(3, 3).terrain = kTerrainCity;
  Hex(4, 4).owner = 1;
  Hex(4, 4).terrain = kTerrainAirfield;
  Hex(5, 5).owner = 1;
  gPrestige[0] = 0;
  EliminatePlayer(1);
  EXPECT_EQ(Hex(3, 3).owner, 0);
  EXPECT_EQ(Hex(4, 4).owner, 0);
  EXPECT_EQ(Hex(5, 5).owner, 0);
  EXPECT_EQ(gPrestige[0], 40 + 10 + 5);
  // With no active human nobody takes them.
  gPlayers[0].computer = 1;
  // Player 1 was eliminated above, so it is made active again before it is eliminated a second
  // time.
  gPlayers[1].state = kPlayerActive;
  Hex(3, 3).owner = 1;
  EliminatePlayer(1);
  EXPECT_EQ(Hex(3, 3).owner, 1);
}

TEST_F(TurnRules, PlayersTakeTurnsInOrderPastADormantOrAbsentThirdPlayer) {
  for (u8 third : {kPlayerDormant, kPlayerAbsent}) {
    gPlayers[2].state = third;
    // Slots for core units do not make the third player take part; its state decides.
    gPlayers[2].coreSlots = 5;
    // These marks record who has moved in the current game turn, so one left from the first pass
    // would upset the order in the second.
    for (PlayerRec& p : gPlayers) p.hadTurn = 0;
    gScenario.firstPlayer = 0;
    gScenario.turns = 10;
    gGameTurn = 0;
    gScenario.day = 1;
    gCurrentPlayer = 0;
    gWinner = kWinnerRunning;
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 4; ++i) {
      AdvanceTurn();
      seen.emplace_back(gGameTurn, gCurrentPlayer);
    }
    // Pairs of game turn and player. The turn number goes up when play returns to player 0, twice
    // in four steps, which also takes the day from 1 to 3.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(seen, expected) << "third player state " << int(third);
    EXPECT_EQ(gEndTurnRequest, 0) << "human turns wait for their player";
    EXPECT_EQ(gScenario.day, 3) << "the calendar moved with the turns";
  }
  // A computer player's turn ends as soon as it begins, until the opponent plays.
  gPlayers[1].computer = 1;
  AdvanceTurn();
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(gEndTurnRequest, 1);
}

// The unit's equipment allows 40 points, but both counters stop at 31.
TEST_F(TurnRules, AUnitStartsItsTurnFreshWithAtMost31Points) {
  gEquipment[kFoot].maxMove = 40;
  UnitRec& u = Put(0, 0, kFoot, 3, 3);
  // Sets the marks first, so that a field the turn start forgets to clear shows up in the sum
  // below.
  u.done = u.moved = u.attacked = u.suppression = u.moveSpent = u.cannotMove = 1;
  u.spotted = 0;
  gCurrentPlayer = 0;
  EXPECT_EQ(BeginPlayerTurn(), 1u);
  EXPECT_EQ(u.movesLeft, 31);
  EXPECT_EQ(u.movesWithFuel, 31);
  EXPECT_EQ(u.done + u.moved + u.attacked + u.suppression + u.moveSpent + u.cannotMove, 0);
  EXPECT_EQ(u.spotted, 1);
}

TEST_F(TurnRules, SubmarinesDiveAtTheirTurnEndAndSurfaceAtTheirStart) {
  Paint(5, 5, kTerrainLastWater);  // deep water
  UnitRec& sub = Put(0, 0, kSub, 5, 5);
  gCurrentPlayer = 0;
  EndPlayerTurn();
  EXPECT_EQ(sub.submerged, 1);
  EXPECT_EQ(gCurrentPlayer, 1);
  // EndPlayerTurn has passed the move to player 1. It is handed back so that the next call begins
  // the turn of the submarine's own side.
  gCurrentPlayer = 0;
  BeginPlayerTurn();
  EXPECT_EQ(sub.submerged, 0);
}

// Types of the records sent, in order; the test clears it before a turn begins.
std::vector<u32> gSentRecordTypes;
// Takes the place of the network send and notes what would have gone out. The type is read right
// behind the length field, while the record is still in the buffer, and memcpy avoids relying on
// its alignment.
void CaptureSentRecord() {
  u32 type = 0;
  std::memcpy(&type, gReplayBuffer + kReplayLengthFieldSize, sizeof type);
  gSentRecordTypes.push_back(type);
}

// The search for a diving submarine rolls each machine's own dice, so at the start of a turn
// only the machine of the side to move knows which units its fog of war found: it sends them,
// then the turn state. The peer's machine sends nothing.
TEST_F(TurnRules, InANetworkGameTheSideToMoveSendsItsUnitsAsItsTurnBegins) {
  Put(0, 0, kFoot, 3, 3);
  Put(0, 1, kFoot, 4, 3);
  struct Case {
    const char* what;
    u8 localPlayer;
    bool sends;
  };
  const Case cases[] = {{"the side to move", 0, true}, {"the peer", 1, false}};
  const auto keptSend = gNetCalls.sendReplay;
  gNetCalls.sendReplay = &CaptureSentRecord;
  gNetworkGame = 1;
  gNetHost = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two runs differ in this alone: player 0 is to move in both, first on its own machine,
    // then on the peer's.
    gLocalPlayer = c.localPlayer;
    gCurrentPlayer = 0;
    gSentRecordTypes.clear();
    BeginPlayerTurn();
    if (!c.sends) {
      EXPECT_TRUE(gSentRecordTypes.empty());
      continue;
    }
    // The units go in as many mass records as they fill, the turn state last.
    ASSERT_GE(gSentRecordTypes.size(), 2u);
    EXPECT_EQ(gSentRecordTypes.back(), kRecCommonVars);
    for (std::size_t k = 0; k + 1 < gSentRecordTypes.size(); ++k) EXPECT_EQ(gSentRecordTypes[k], kRecAllUnits);
  }
  gNetworkGame = 0;
  gNetHost = 0;
  gLocalPlayer = 0;
  // Puts the real send function back, so that later tests do not record into this list.
  gNetCalls.sendReplay = keptSend;
}

// A spell of bad weather is opened by a roll for its kind and another for whether it falls this
// turn. In January 95 or less means snow, above that rain, and 60 or less lets it fall; otherwise
// the sky is just overcast.
TEST_F(TurnRules, WeatherFollowsTheClimateAndTheDice) {
  gScenario.climate = 1;  // January: 5/5/95/60
  gWeatherRuleOn = 1;
  struct Case {
    const char* what;
    u8 weather, left;
    u8 mapType;
    i32 snowRoll, precipRoll;
    u32 kind;
    u8 weatherAfter;
  };
  const Case cases[] = {
      {"a spell of snow begins, and it snows", kWeatherClear, 1, 0, 95, 60, kWeatherSnow, kWeatherSnow},
      {"a spell of rain begins, dry this turn", kWeatherClear, 1, 0, 96, 61, kWeatherRain, kWeatherOvercast},
      {"map type 1 never has rain or snow", kWeatherClear, 1, 1, 10, 1, kWeatherSnow, kWeatherOvercast},
  };
  for (const Case& c : cases) {
    gWeather = c.weather;
    gWeatherTurnsLeft = c.left;
    gMap.mapType = c.mapType;
    gGroundWetness = 0;
    // The four rolls of 5 go into the spell's length and may come out as they like. They have to
    // be listed, or the precipitation roll would be taken from the wrong place.
    ScriptDice({{100, c.snowRoll}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {100, c.precipRoll}});
    WeatherTurn();
    EXPECT_EQ(gPrecipKind, c.kind) << c.what;
    EXPECT_EQ(gWeather, c.weatherAfter) << c.what;
    EXPECT_GE(gWeatherTurnsLeft, 2) << c.what;
    EXPECT_LE(gWeatherTurnsLeft, 8) << c.what;
    // Leans on rain and snow being numbered above clear and overcast: ground gets wet when
    // something falls.
    EXPECT_EQ(gGroundWetness, c.weatherAfter >= kWeatherRain ? 2 : 0) << c.what;
  }
  // Inside a spell each turn rolls for precipitation only.
  gMap.mapType = 0;
  gWeather = kWeatherOvercast;
  gPrecipKind = kWeatherRain;
  gWeatherTurnsLeft = 4;
  gGroundWetness = 4;
  ScriptDice({{100, 60}});
  WeatherTurn();
  EXPECT_EQ(gWeather, kWeatherRain);
  EXPECT_EQ(gWeatherTurnsLeft, 3);
  // Dry ground rose from 0 to 2 in the cases above, but from 4 it ends at 5.
  EXPECT_EQ(gGroundWetness, 5);
  EXPECT_EQ(gGroundCondition, kGroundMud);
  // A spell that has run out ends, also when its count is already 0; the ground dries.
  for (u8 left : {1, 0}) {
    gWeather = kWeatherRain;
    // A count of 0 must be taken as run out; counting it down once more would wrap the byte to
    // 255.
    gWeatherTurnsLeft = left;
    gGroundWetness = 5;
    WeatherTurn();
    EXPECT_EQ(gWeather, kWeatherClear) << int(left);
    EXPECT_GE(gWeatherTurnsLeft, 2) << int(left) << ": a clear spell of about 5 turns, not 255";
    EXPECT_LE(gWeatherTurnsLeft, 8) << int(left);
    EXPECT_EQ(gGroundWetness, 3);
  }
}

// The forecast has to reach its answer without touching the real weather and with a known number
// of rolls, since further rolls would shift the dice for whatever comes after it.
TEST_F(TurnRules, TheForecastFollowsTheSpellAndRollsItsOwnDice) {
  gScenario.climate = 1;  // January: 5/5/95/60
  struct Case {
    const char* what;
    u8 weather, left, mapType;
    u32 kind;
    std::initializer_list<std::pair<i32, i32>> rolls;
    u8 forecast;
  };
  const Case cases[] = {
      {"a clear spell ends: snow up to the snow chance, falling", kWeatherClear, 1, 0, 0, {{100, 95}, {100, 60}}, kWeatherSnow},
      {"a clear spell ends: rain above it, dry this turn", kWeatherClear, 1, 0, 0, {{100, 96}, {100, 61}}, kWeatherOvercast},
      {"a clear spell ends: rain, falling", kWeatherClear, 0, 0, 0, {{100, 100}, {100, 1}}, kWeatherRain},
      {"map type 1 forecasts no rain or snow", kWeatherClear, 1, 1, 0, {{100, 1}}, kWeatherOvercast},
      {"a bad spell ends", kWeatherRain, 1, 0, kWeatherRain, {}, kWeatherClear},
      {"clear goes on", kWeatherClear, 5, 0, 0, {}, kWeatherClear},
      {"a bad spell goes on, with snow", kWeatherOvercast, 4, 0, kWeatherSnow, {{100, 60}}, kWeatherSnow},
      {"a bad spell goes on, dry", kWeatherSnow, 4, 0, kWeatherSnow, {{100, 61}}, kWeatherOvercast},
  };
  for (const Case& c : cases) {
    gWeather = c.weather;
    gWeatherTurnsLeft = c.left;
    gMap.mapType = c.mapType;
    gPrecipKind = c.kind;
    const u32 seed = ScriptDice(c.rolls);
    // Steps over as many rolls as the case lists, and the next number is kept for comparison. The
    // 2 does not matter, because a call moves the dice on by one step whatever its range.
    for (std::size_t k = 0; k < c.rolls.size(); ++k) GetRandom(2);
    const i32 after = GetRandom(32768);
    // Back to the start of the script, so that the forecast draws the same numbers that were just
    // counted.
    SeedRandom(seed);
    EXPECT_EQ(ForecastWeather(), c.forecast) << c.what;
    EXPECT_EQ(GetRandom(32768), after) << c.what << ": exactly its own rolls";
    EXPECT_EQ(gWeather, c.weather) << c.what << ": the weather itself is left alone";
    EXPECT_EQ(gPrecipKind, c.kind) << c.what;
  }
}

TEST_F(TurnRules, HotSeatTurnsAreHandedOverOnlyBetweenHumans) {
  static u32 handOvers = 0, toolTips = 0;
  // The counters are static and outlive the test, so a repeated run has to start them from 0.
  handOvers = toolTips = 0;
  gTurnHooks.handOverHotSeat = [] { ++handOvers; };
  gTurnHooks.removeToolTip = [] { ++toolTips; };
  gHotSeatOn = 1;
  gScenario.firstPlayer = 0;
  UnitRec& waiting = Put(0, 1, kFoot, 6, 6);
  // Serves as a marker: the start of a turn clears it, so a 1 later on shows that the turn has not
  // begun.
  waiting.done = 1;
  gCurrentPlayer = 0;
  AdvanceTurn();
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(handOvers, 1u) << "player 1 is human: the game goes to the save";
  EXPECT_EQ(waiting.done, 1) << "its turn begins when the game is loaded, not now";
  EXPECT_EQ(gEndTurnRequest, 0);
  EXPECT_EQ(toolTips, 1u);
  // A computer side (a present player 2, say) takes its turn at once, as in any other game.
  gPlayers[1].computer = 1;
  gCurrentPlayer = 0;
  // Play was set back to player 0 by hand, so its mark for having moved goes too; otherwise the
  // order of the turn would not match.
  gPlayers[0].hadTurn = 0;
  AdvanceTurn();
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(handOvers, 1u);
  EXPECT_EQ(waiting.done, 0) << "the computer's turn began";
  EXPECT_EQ(gEndTurnRequest, 1);
  gHotSeatOn = 0;
}

// Mud needs a wetness of 3 or more: 2 stays dry. The same wet ground freezes if the spell is one
// of snow, and with the weather rule off even 5 is dry.
TEST_F(TurnRules, GroundTurnsToMudOrFrostAndReloadsTilesOnlyOnAChange) {
  struct Case {
    u32 rule;
    u8 wetness;
    u32 kind;
    u32 ground;
  };
  const Case cases[] = {{1, 2, kWeatherRain, kGroundDry}, {1, 3, kWeatherRain, kGroundMud},
                        {1, 5, kWeatherSnow, kGroundFrozen}, {0, 5, kWeatherRain, kGroundDry}};
  static u8 marker = 0;
  for (const Case& c : cases) {
    gWeatherRuleOn = c.rule;
    gGroundWetness = c.wetness;
    gPrecipKind = c.kind;
    // The cases run on from one another, dry to mud to frozen to dry, so whether a reload is due
    // depends on the case before.
    const u32 before = gGroundCondition;
    gGlobeShape = &marker;  // a tile reload takes the globe's buffer
    UpdateGroundState();
    EXPECT_EQ(gGroundCondition, c.ground);
    EXPECT_EQ(gGlobeShape == nullptr, before != c.ground) << "tiles reloaded only on a change";
  }
  // The marker is not a real globe buffer, so its address must not be left behind for other code
  // to find.
  gGlobeShape = nullptr;
}

// For an average n the length runs from n / 2 to 2n - n / 2: 5 gives 2 to 8. The count is held in
// a byte, so the upper end for 200 and 255 is cut to 255.
TEST_F(TurnRules, SpellLengthsStayInsideTheirBounds) {
  for (u32 n : {0u, 1u, 2u, 5u, 14u, 30u, 200u, 255u}) {
    for (u32 seed = 1; seed < 40; ++seed) {
      SeedRandom(seed);
      SetWeatherDuration(n);
      EXPECT_GE(gWeatherTurnsLeft, n / 2) << n;
      EXPECT_LE(gWeatherTurnsLeft, std::min<u32>(2 * n - n / 2, 255)) << n;
    }
  }
  gScenario.startWeather = kWeatherRain;
  gScenario.startWeatherDays = 0;
  gScenario.startGround = 1;
  gWeatherRuleOn = 1;
  InitScenarioWeather();
  EXPECT_EQ(gWeather, kWeatherOvercast);
  EXPECT_EQ(gWeatherTurnsLeft, 2) << "a starting spell lasts 2 turns at least";
  // A starting ground of 1 is turned into a wetness of 5, enough for mud from the first turn.
  EXPECT_EQ(gGroundWetness, 5);
  EXPECT_EQ(gGroundCondition, kGroundMud);
}

// 30 December plus 3 days is 2 January of the next year. 27 February plus 3 is 1 March in leap
// year 44, which has a 29th, and 2 March in 43. With turnsPerDay at 0 the step is daysPerTurn.
TEST_F(TurnRules, TheCalendarKeepsTheMonthsAndLeapYears) {
  struct Case {
    u8 day, month, year, daysPerTurn;
    u8 day2, month2, year2;
  };
  const Case cases[] = {
      {30, 12, 43, 3, 2, 1, 44}, {27, 2, 44, 3, 1, 3, 44}, {27, 2, 43, 3, 2, 3, 43}, {30, 4, 42, 1, 1, 5, 42},
  };
  for (const Case& c : cases) {
    gScenario.day = c.day;
    gScenario.month = c.month;
    gScenario.year = c.year;
    gScenario.daysPerTurn = c.daysPerTurn;
    gScenario.turnsPerDay = 0;
    AdvanceCalendar();
    EXPECT_EQ(gScenario.day, c.day2);
    EXPECT_EQ(gScenario.month, c.month2);
    EXPECT_EQ(gScenario.year, c.year2);
  }
  // Two turns a day: a new day only on every second turn.
  gScenario.day = 5;
  gScenario.turnsPerDay = 2;
  gGameTurn = 3;
  AdvanceCalendar();
  EXPECT_EQ(gScenario.day, 5);
  gGameTurn = 4;
  AdvanceCalendar();
  EXPECT_EQ(gScenario.day, 6);
}

// Both scores stop at 500000 separately: 499990 + 20 and 499995 + 20 end up equal. Taking off
// 600000 stops at 0 instead of wrapping an unsigned number, and prestige stops at 65000.
TEST_F(TurnRules, CountersKeepTheirLimitsWithTheCampaignSide) {
  gCampaignSide = 1;
  gScore[1] = 499990;
  gCampaignScore = 499995;
  ChangeScore(20, 1, 1);
  EXPECT_EQ(gScore[1], 500000u);
  EXPECT_EQ(gCampaignScore, 500000u);
  ChangeScore(600000, 1, -1);
  EXPECT_EQ(gScore[1], 0u);
  EXPECT_EQ(gCampaignScore, 0u);
  ChangeScore(10, 0, 1);
  EXPECT_EQ(gCampaignScore, 0u) << "only the campaign side's score counts";
  gPrestige[0] = 64990;
  ChangePrestige(20, 0, 1);
  EXPECT_EQ(gPrestige[0], 65000);
}

// Adds a campaign played by side 0 at scenario 3, with scores of 300 to 100, so that the
// evaluation gives a major victory unless a test changes them.
class CampaignEnd : public TurnRules {
 protected:
  void SetUp() override {
    TurnRules::SetUp();
    SetGameMode(kModeCampaign);
    gCampaignSide = 0;
    gScenarioNumber = 3;
    for (CampaignScenarioRec& s : gCampaignScenarios) s = CampaignScenarioRec{};
    // A cleared record has the result 0, which stands for a loss, so the scenarios named as
    // followers must be marked as not played or they would be dropped from the list.
    for (u32 r : {5u, 7u, 24u, 30u}) gCampaignScenarios[r].result = kResultNotPlayed;
    // Outcomes are indexed by result: 0 for a loss, 1 for a minor and 2 for a major victory.
    CampaignOutcomeRec& major = gCampaignScenarios[3].outcome[2];
    major.next[0] = 5;
    major.next[1] = -1;
    major.next[2] = 7;
    major.next[3] = -3;
    major.prestigeBonus = 100;
    gScore[0] = 300;
    gScore[1] = 100;
    menus_ = 0;
    gTurnHooks.openMainMenu = [] { ++menus_; };
  }
  // Counts the times the main menu was opened. It is static for the sake of the hook, so SetUp has
  // to reset it.
  static inline u32 menus_ = 0;
};

TEST_F(CampaignEnd, TheResultChoosesTheNextScenarios) {
  gCampaignScenarios[7].result = 1;  // played already
  gPrestige[0] = 10;
  ASSERT_TRUE(EvaluateScenarioEnd());
  EXPECT_EQ(+gCampaignScenarios[3].result, 2u);
  EXPECT_EQ(gPrestige[0], 110);
  // Of 5, -1, 7 and -3 two are left: -1 is no entry and scenario 7 has been played. The others
  // keep their order.
  ASSERT_EQ(gCampaignNextCount, 2);
  EXPECT_EQ(gCampaignNextList[0], 5);
  EXPECT_EQ(gCampaignNextList[1], -3);
  gCampaignScenarios[3].outcome[2].firstOnly = 1;
  // An open winner is needed again, as a winner kept from before would turn the result into a
  // minor victory and pick another outcome.
  gWinner = kWinnerRunning;
  ASSERT_TRUE(EvaluateScenarioEnd());
  EXPECT_EQ(gCampaignNextCount, 1);
  // A loss of the campaign side takes the first outcome.
  gScore[0] = 100;
  gScore[1] = 300;
  gCampaignScenarios[3].outcome[0].next[0] = -4;
  gWinner = kWinnerRunning;
  ASSERT_TRUE(EvaluateScenarioEnd());
  EXPECT_EQ(+gCampaignScenarios[3].result, 0u);
  // The other entries of this outcome still have their cleared value and add nothing to the list.
  ASSERT_EQ(gCampaignNextCount, 1);
  EXPECT_EQ(gCampaignNextList[0], -4);
  EXPECT_EQ(menus_, 0u);
}

// Scenario numbers are accepted up to 31, and 32 is refused, as are -5 and -9. Rows 24 and 30 are
// not the scenario being played, yet a bad entry there fails the evaluation too. A failure opens
// the main menu once.
TEST_F(CampaignEnd, EntriesOutsideTheScenarioTableAreBadData) {
  struct Case {
    u32 row;
    i16 entry;
    bool ok;
  };
  for (const Case c : {Case{3, 31, true}, Case{3, 32, false}, Case{3, -5, false}, Case{24, 40, false},
                       Case{30, -9, false}}) {
    // The old entry is put back after the case; a bad one left in the table would make the next
    // case fail for the wrong reason.
    const i16 kept = gCampaignScenarios[c.row].outcome[2].next[1];
    gCampaignScenarios[c.row].outcome[2].next[1] = c.entry;
    gWinner = kWinnerRunning;
    menus_ = 0;
    EXPECT_EQ(EvaluateScenarioEnd(), c.ok) << c.row << ": " << c.entry;
    EXPECT_EQ(menus_, c.ok ? 0u : 1u);
    gCampaignScenarios[c.row].outcome[2].next[1] = kept;
  }
}

}  // namespace
