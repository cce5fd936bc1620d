// Whole games turn by turn on the demo scenarios with the computer on both sides: the tables
// stay consistent after every turn and the same seed plays the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_state.h"
#include "ai/aibuy.h"
#include "ai/aifocus.h"
#include "ai/aicounts.h"
#include "engine/dice.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "frontend/startplay.h"
#include "game/reset.h"
#include "game/turnhooks.h"
#include "world/fog.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/units.h"
#include "../world/world_fixture.h"
#include "../world/world_dialog_fixture.h"

namespace {

constexpr u32 kPlayerTurns = 8;

// What the purchases of each computer turn did: the slots filled between the choice of the
// buy types and the end of the spending, checked as the spending ends.
struct PurchaseWatch {
  bool filled[kUnitSlotCount] = {};
  u32 bought = 0;
  u32 planes = 0;
  std::vector<std::string> faults;
};
PurchaseWatch gWatch;

constexpr u32 kWrappedPrestige = 60000;  // far above what a demo side can earn

bool InPlayerRangesYN(u32 slot, u32 p) {
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, p, &first, &end);
    if (slot >= first && slot < end) return true;
  }
  return false;
}

// A bought unit stands on a hex where a new unit of its type may be placed, or beside one: the
// defenders and planned units take the best-covered hex around such a centre.
bool PlacedBesideAnAllowedCentreYN(const UnitRec& u) {
  if (CanPlaceNewUnitAtYN(u.x, u.y, u.equip)) return true;
  for (u8 dir : kAiNeighbourDirs) {
    u16 x = 0;
    u16 y = 0;
    if (AiNeighbourHex(dir, u.x, u.y, &x, &y) && CanPlaceNewUnitAtYN(x, y, u.equip)) return true;
  }
  return false;
}

void WatchPurchases(u32 phase) {
  const u32 p = gCurrentPlayer;
  if (kAiTurnPhases[phase].run == &AiChooseBuyTypes) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) gWatch.filled[slot] = gUnits[slot][p].strength > 0;
    return;
  }
  if (kAiTurnPhases[phase].run != &AiSpendPrestige) return;
  const std::string who = "player " + std::to_string(p) + " turn " + std::to_string(gGameTurn);
  // Taking a town on the way may add prestige; paying must never wrap it round.
  if (gPrestige[p] >= kWrappedPrestige) gWatch.faults.push_back(who + ": prestige wrapped while buying");
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][p];
    if (gWatch.filled[slot] || u.strength == 0) continue;
    ++gWatch.bought;
    const std::string what = who + " slot " + std::to_string(slot);
    if (!InPlayerRangesYN(slot, p)) gWatch.faults.push_back(what + ": outside the player's slot ranges");
    if (IsPlaneYN(&u)) ++gWatch.planes;
    if (!IsUnitOnMapYN(&u)) continue;  // lost in a fight the relief of a holder started
    if (!PlacedBesideAnAllowedCentreYN(u)) gWatch.faults.push_back(what + ": bought where no new unit may stand");
  }
}

class AiDemoTurns : public DemoFolderTest {
 protected:
  void SetUp() override {
    DemoFolderTest::SetUp();
    InstallTurnHooks();
    gResetGameStateHook = &ResetGameState;
    ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
    gWatch = PurchaseWatch{};
    gAiPhaseDoneHook = &WatchPurchases;
  }
  void TearDown() override {
    gAiPhaseDoneHook = nullptr;
    // The turn start loaded the command centre into the heap the fixture is about to free.
    FreeCommandCenterShapes();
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
      for (u32 p = 0; p < 2; ++p) EXPECT_LT(gPrestige[p], kWrappedPrestige) << where;
      EXPECT_EQ(gAiTurnRunning, 0) << where;
      AdvanceTurn();
    }
    ExpectConsistentUnitMap(std::string(stem) + " at the end");
    for (const std::string& fault : gWatch.faults) ADD_FAILURE() << stem << " " << fault;
    gWatch.faults.clear();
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
  EXPECT_GT(gWatch.bought, 10u) << "the computer buys in both demos";
  EXPECT_GT(gWatch.planes, 0u) << "and places the planes of its army plan on airfields";
}

// After computer turns the saved game carries the opponent's focus list, army plans and their
// flags; reading it back and saving again gives the same bytes.
TEST_F(AiDemoTurns, TheOpponentsAimsAndPlansSurviveASaveAndALoadByteForByte) {
  Play("guadcnl", 33);
  if (HasFailure()) return;
  u32 used = 0;
  bool planned = false;
  for (u32 p = 0; p < 2; ++p) {
    for (u32 i = 0; i < kAiFocusEntries; ++i) used += gAiFocusList[i][p].x != kAiNoFocus ? 1 : 0;
    planned = planned || gAiPlanBuilt[p] != 0;
  }
  ASSERT_GT(used, 2u);
  ASSERT_TRUE(planned);
  // An entry that follows an enemy unit, as a later turn may make one.
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    if (!IsUnitOnMapYN(&gUnits[slot][0])) continue;
    gAiFocusList[kAiFocusEntries - 1][1] = AiFocusRec{gUnits[slot][0].x, gUnits[slot][0].y, AiFocusUnitRef(&gUnits[slot][0]), 7, 0, 0, 1};
    break;
  }
  ASSERT_NE(+gAiFocusList[kAiFocusEntries - 1][1].unitRef, 0u);
  gSaveGame = 1;
  ASSERT_EQ(SaveScenarioFile("C:\\SAVE\\aiplan.svg"), 1);
  const std::vector<u8> first = ReadFile("SAVE/aiplan.svg");
  AiFocusRec focus[kAiFocusEntries][kPlayerCount];
  std::memcpy(focus, gAiFocusList, sizeof focus);
  ResetGameState();
  std::memset(gAiFocusList, 0, sizeof gAiFocusList);
  std::memset(gAiArmyPlan, 0, sizeof gAiArmyPlan);
  gSaveGame = 1;
  ASSERT_EQ(LoadScenarioFile("C:\\SAVE\\aiplan.svg"), 1);
  EXPECT_EQ(std::memcmp(focus, gAiFocusList, sizeof focus), 0);
  ASSERT_EQ(SaveScenarioFile("C:\\SAVE\\aiplan2.svg"), 1);
  const std::vector<u8> second = ReadFile("SAVE/aiplan2.svg");
  gSaveGame = 0;
  ASSERT_EQ(first.size(), second.size());
  const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
  EXPECT_EQ(diff.first, first.end()) << "the files part at byte " << (diff.first - first.begin());
}

}  // namespace
