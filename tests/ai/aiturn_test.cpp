/*
 * Runs AiPlayTurn for computer player 1 on small maps built in code and checks what the turn
 * leaves behind: unit modes and positions, hex owners, the game-over flag and the phase lines in
 * debug.txt. Each case puts down its units and terrain first, calls the turn and reads the same
 * globals back. Cases about the phases also set gDebugMode and open the log anew before the call,
 * since PhaseLines reads that file from the fixture's own game folder. The fixture resets the
 * shared flags around every case, so a decided game or a raised running flag does not reach the
 * next one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ai/ai.h"
#include "ai/aicounts.h"
#include "engine/debuglog.h"
#include "engine/pump.h"
#include "world/events.h"
#include "world/scenfile.h"
#include "world/movement.h"
#include "world/unitrules.h"
#include "../game_folder.h"
#include "../world/rules_fixture.h"

namespace {

using namespace rulesfix;

class AiTurnTest : public RulesTest {
 protected:
  // The base set-up goes first because the values below are laid over it. Player 1 has to be both
  // a computer player and the current one, as the turn is played for gCurrentPlayer.
  void SetUp() override {
    RulesTest::SetUp();
    root_ = UseFreshGameFolder("aiturn");
    savedDebug_ = gDebugMode;
    gGameOver = 0;
    gWinner = kWinnerRunning;
    gAiTurnRunning = 0;
    gPlayers[1].computer = 1;
    gCurrentPlayer = 1;
  }
  void TearDown() override {
    gDebugMode = savedDebug_;
    gGameOver = 0;
    gAiTurnRunning = 0;
    std::filesystem::remove_all(root_);
    RulesTest::TearDown();
  }
  // The "did ..." lines of the developer log, one string.
  std::string PhaseLines() const {
    // Lines with any other beginning are dropped, so other log output cannot upset a comparison. A
    // missing or empty file gives an empty string, which is what the case with debug mode off
    // expects.
    std::ifstream in(root_ / "debug.txt");
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
      if (line.rfind("did ", 0) == 0) out += line + "|";
    }
    return out;
  }
  std::filesystem::path root_;
  u8 savedDebug_ = 0;
};

TEST_F(AiTurnTest, ThePhasesLogTheirLinesInOrderAndADecidedGameSkipsTheLastThree) {
  Put(0, 1, kFoot, 3, 3);
  struct Case {
    u8 debug;
    u8 gameOver;
    const char* lines;
  };
  // With the game already over, the lines stop after "did spend prestige."; pin support, conquer
  // and order all units are the three left out.
  const Case cases[] = {
      {1, 0, "did dismount.|did addupobjectives.|did fillcontinent.|did addupunits.|did choose focus.|did buy types|"
             "did spend prestige.|did pin support.|"
             "did conquer.|did order all units.|"},
      {1, 1, "did dismount.|did addupobjectives.|did fillcontinent.|did addupunits.|did choose focus.|did buy types|"
             "did spend prestige.|"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    gDebugMode = c.debug;
    // The old log is deleted before opening a new one, otherwise the lines of the previous case
    // would be counted again.
    std::filesystem::remove(root_ / "debug.txt");
    ASSERT_TRUE(OpenDebugLog());
    gGameOver = c.gameOver;
    AiPlayTurn();
    EXPECT_EQ(PhaseLines(), +c.lines) << "debug " << int(c.debug) << " over " << int(c.gameOver);
    // The running flag must be down again after a full turn and after one cut short, or the next
    // call would return at once.
    EXPECT_EQ(gAiTurnRunning, 0);
  }
}

// The holder of an own town is sent onward by the purchases to make room for a garrison; on its
// way it takes the enemy's last victory hex, and the game is decided before the turn goes on.
TEST_F(AiTurnTest, AGameDecidedDuringThePurchasesLogsOnlyTheFirstSevenLines) {
  Hex(5, 2).terrain = kTerrainCity;
  Hex(5, 2).owner = 1;
  Hex(5, 2).startOwner = 1;
  Hex(5, 2).nation = 1;
  Hex(5, 2).victoryValue = 1;  // a weak holder of a victory hex is relieved by a garrison
  Hex(7, 2).terrain = kTerrainCity;
  Hex(7, 2).owner = 0;
  Hex(7, 2).startOwner = 0;
  Hex(7, 2).victoryValue = 1;
  BuildVictoryHexList();
  gScenario.minVictoryHexes[0] = 1;
  gScenario.nationCount[1] = 1;
  gScenario.nations[0][1] = 1;
  gScenario.coreLimit[1] = 20;  // room for the garrison
  gPrestige[1] = 500;
  UnitRec& holder = Put(0, 1, kTank, 5, 2);
  // The tank starts two columns from the enemy town at (7, 2) and needs its move points filled to
  // get there during the purchases.
  ResetUnitMovePoints(&holder);
  gDebugMode = 1;
  std::filesystem::remove(root_ / "debug.txt");
  ASSERT_TRUE(OpenDebugLog());
  AiPlayTurn();
  EXPECT_EQ(gGameOver, 1);
  EXPECT_EQ(+holder.x, 7);
  EXPECT_EQ(+Hex(7, 2).owner, 1);
  EXPECT_EQ(PhaseLines(),
            "did dismount.|did addupobjectives.|did fillcontinent.|did addupunits.|did choose focus.|did buy types|"
            "did spend prestige.|");
  // The hex is empty because the holder left it and the game ended before a replacement was
  // bought, although prestige and core room were there for one.
  EXPECT_EQ(GetUnitAtHex(5, 2, kLayerGround), nullptr) << "no garrison is bought once the game is decided";
}

TEST_F(AiTurnTest, TheTurnStartsWithUnitsOffTheirTrucksAndSubmarinesDived) {
  Paint(8, 8, 31);
  UnitRec& rider = Put(0, 1, kFoot, 3, 3);
  rider.mountEquip = kTruck;
  rider.mode = kModeMounted;
  UnitRec& sub = Put(1, 1, kSub, 8, 8);
  UnitRec& enemyRider = Put(0, 0, kFoot, 6, 6);
  enemyRider.mountEquip = kTruck;
  enemyRider.mode = kModeMounted;
  AiPlayTurn();
  EXPECT_EQ(+rider.mode, kModeOwn);
  EXPECT_EQ(+rider.movesLeft, 3);
  EXPECT_EQ(+sub.submerged, 1);
  // The enemy's mounted unit is the control: only the player whose turn it is gets its riders off
  // their trucks.
  EXPECT_EQ(+enemyRider.mode, kModeMounted);
}

TEST_F(AiTurnTest, ANestedCallOrOneForAPlayerOutsideTheTableReturnsAtOnce) {
  UnitRec& rider = Put(0, 1, kFoot, 3, 3);
  rider.mountEquip = kTruck;
  rider.mode = kModeMounted;
  // Raising the flag by hand imitates a call from inside a running turn. The inner call must leave
  // the flag at 1, since the outer turn still owns it.
  gAiTurnRunning = 1;
  AiPlayTurn();
  EXPECT_EQ(+rider.mode, kModeMounted);
  EXPECT_EQ(gAiTurnRunning, 1);
  gAiTurnRunning = 0;
  // kPlayerCount is the first index past the player table. The rider still being mounted shows
  // that the call returned before the dismount phase.
  gCurrentPlayer = kPlayerCount;
  AiPlayTurn();
  EXPECT_EQ(+rider.mode, kModeMounted);
}

TEST_F(AiTurnTest, AComputerTurnTakesAnEmptyEnemyTownAndKeepsItsGarrisons) {
  Hex(2, 2).terrain = kTerrainCity;
  Hex(2, 2).owner = 1;
  Hex(2, 2).victoryValue = 1;
  Hex(5, 2).terrain = kTerrainCity;
  Hex(5, 2).owner = 0;
  UnitRec& garrison = Put(0, 1, kFoot, 2, 2);
  UnitRec& raider = Put(1, 1, kFoot, 3, 2);
  ResetUnitMovePoints(&garrison);
  ResetUnitMovePoints(&raider);
  Put(0, 0, kFoot, 9, 8);
  AiPlayTurn();
  EXPECT_EQ(+garrison.x, 2);  // pinned on its victory hex
  EXPECT_EQ(+raider.x, 5);
  EXPECT_EQ(+Hex(5, 2).owner, 1);
}

}  // namespace
