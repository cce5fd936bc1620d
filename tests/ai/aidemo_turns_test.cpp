// Whole games turn by turn on the demo scenarios with the computer on both sides: the tables
// stay consistent after every turn and the same seed plays the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "engine/dice.h"
#include "engine/pump.h"
#include "frontend/startplay.h"
#include "game/reset.h"
#include "game/turnhooks.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/units.h"
#include "../world/world_fixture.h"
#include "../world/world_dialog_fixture.h"

namespace {

constexpr u32 kPlayerTurns = 8;

class AiDemoTurns : public DemoFolderTest {
 protected:
  void SetUp() override {
    DemoFolderTest::SetUp();
    InstallTurnHooks();
    gResetGameStateHook = &ResetGameState;
    ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  }
  void TearDown() override {
    gTurnHooks = TurnHooksRec{};
    gMapTablesHook = nullptr;
    gResetGameStateHook = nullptr;
    DemoFolderTest::TearDown();
  }

  // Every unit on the map stands in its own cell and every cell names a unit that stands there.
  static void ExpectConsistentUnitMap(const std::string& where) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        const UnitRec& u = gUnits[slot][p];
        if (!IsUnitOnMapYN(&u)) continue;
        ASSERT_LT(+u.x, +gMap.width) << where;
        ASSERT_LT(+u.y, +gMap.height) << where;
        EXPECT_EQ(GetUnitAtHex(u.x, u.y, IsPlaneYN(&u) ? kLayerAir : kLayerGround), &u) << where;
      }
    }
    for (u16 x = 0; x < kMaxMapSize; ++x) {
      for (u16 y = 0; y < kMaxMapSize; ++y) {
        for (const UnitRec* u : {gHexUnits[x][y].ground, gHexUnits[x][y].air}) {
          if (u == nullptr) continue;
          EXPECT_TRUE(IsUnitOnMapYN(u)) << where;
          EXPECT_EQ(+u->x, x) << where;
          EXPECT_EQ(+u->y, y) << where;
        }
      }
    }
  }

  // Plays the scenario with the computer on both sides and answers the saved game's bytes.
  std::vector<u8> Play(const char* stem, u32 seed) {
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    ResetGameState();  // as the program does at every load
    SeedRandom(seed);  // the load rolls the opening weather spell
    const std::string path = std::string("C:\\SCEN\\") + stem + ".scn";
    EXPECT_EQ(LoadScenarioFile(path.c_str()), 1) << stem;
    SetUpLoadedScenario();
    gPlayers[0].computer = 1;
    gPlayers[1].computer = 1;
    gShowAiMovesOn = 0;
    BeginGameTurn();
    BeginPlayerTurn();
    AiPlayTurn();
    gEndTurnRequest = 1;
    for (u32 t = 0; t < kPlayerTurns && gEndTurnRequest != 0; ++t) {
      const std::string where = std::string(stem) + " turn " + std::to_string(t);
      ExpectConsistentUnitMap(where);
      for (u32 p = 0; p < 2; ++p) EXPECT_LT(gPrestige[p], 60000) << where;
      EXPECT_EQ(gAiTurnRunning, 0) << where;
      AdvanceTurn();
    }
    ExpectConsistentUnitMap(std::string(stem) + " at the end");
    gSaveGame = 1;
    std::vector<u8> bytes = BuildScenarioFile();
    gSaveGame = 0;
    return bytes;
  }
};

// What the last game's weather left behind never reaches the next game's start.
TEST_F(AiDemoTurns, AScenarioLoadStartsItsOwnWeatherSpell) {
  struct Left {
    u8 weather, turnsLeft, wetness;
    u32 kind;
  };
  const Left leftovers[] = {{kWeatherClear, 0, 0, 0}, {kWeatherSnow, 200, 5, kWeatherSnow}, {kWeatherOvercast, 255, 3, kWeatherRain}};
  for (const char* stem : {"midway", "guadcnl"}) {
    std::vector<u8> spells;
    for (const Left& l : leftovers) {
      ResetGameState();
      gWeather = l.weather;
      gWeatherTurnsLeft = l.turnsLeft;
      gGroundWetness = l.wetness;
      gPrecipKind = l.kind;
      SeedRandom(5);
      LoadDemoScenario(stem);
      SetUpLoadedScenario();
      const u32 days = gScenario.startWeatherDays;
      EXPECT_GE(gWeatherTurnsLeft, std::max<u32>(days / 2, 2)) << stem;
      EXPECT_LE(gWeatherTurnsLeft, std::max<u32>(2 * days - days / 2, 2)) << stem;
      EXPECT_EQ(gPrecipKind, gScenario.startWeather) << stem;
      EXPECT_EQ(gWeather, gScenario.startWeather != 0 ? kWeatherOvercast : kWeatherClear) << stem;
      EXPECT_EQ(gGroundWetness, gScenario.startGround != 0 ? 5 : 0) << stem;
      spells.push_back(gWeatherTurnsLeft);
    }
    EXPECT_EQ(std::count(spells.begin(), spells.end(), spells[0]), 3) << stem << ": the same dice give the same spell";
  }
}

TEST_F(AiDemoTurns, BothDemoScenariosPlayConsistentlyAndTheSameSeedPlaysTheSameGame) {
  for (const char* stem : {"midway", "guadcnl"}) {
    const std::vector<u8> first = Play(stem, 21);
    if (HasFailure()) return;
    const std::vector<u8> second = Play(stem, 21);
    ASSERT_EQ(first.size(), second.size()) << stem;
    const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_EQ(diff.first, first.end()) << stem << ": the games part at byte " << (diff.first - first.begin());
    EXPECT_GT(first.size(), 10000u);
  }
}

}  // namespace
