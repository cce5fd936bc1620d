/*
 * Checks the two resets of the game's global state by filling globals with a junk byte, calling
 * the reset and comparing memory with tables of expected values. ResetAllGameData is run on a
 * fresh test heap, because it also has to give back the map and scenario text blocks, and it must
 * clear the units and players. ResetGameState is run without that heap and must keep units,
 * players and the play mode. Both parts share the ResetField record and HoldsExpected, and each
 * builds its own table. The checks work on raw bytes, so a table row must name the global itself
 * and a value that fits its width.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/ai_state.h"
#include "ai/aicounts.h"
#include "game/reset.h"
#include "editors/scenedit_state.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "frontend/globe_state.h"
#include "frontend/glossary_state.h"
#include "frontend/pickscen_state.h"
#include "frontend/transit_state.h"
#include "net/netgame_state.h"
#include "net/netplay_state.h"
#include "net/session_state.h"
#include "screens/carrier_state.h"
#include "screens/deploy_state.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "screens/purchase_state.h"
#include "world/unitsounds.h"
#include "world/combatstate.h"
#include "world/endstate.h"
#include "world/fileflags.h"
#include "world/iconfacing.h"
#include "world/map.h"
#include "world/movestate.h"
#include "world/replayflag.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "reset_test";
constexpr u32 kTestHeapSize = 200000;
// The filler has to differ from the expected values in both tables, such as 0, 1, 3, 11, 19, 254
// and 0xFFFF. A global that the reset skips then still reads 0xA5 in its bytes and fails its
// check.
constexpr u8 kDirtyByte = 0xA5;

// One global of the reset and the bytes it must hold afterwards (a value of the global's own
// width, so -1 of an i16 is 0xFFFF).
struct ResetField {
  const char* name;
  void* address;
  u32 size;
  // Holds up to eight bytes; a wider global would make the comparison read past this field.
  u64 expected;
};

// The stringised global becomes the name printed when a check fails, and sizeof takes the width
// from the global itself. If a global with the expected value 0xFFFF grows from two to four bytes,
// its row must change to 0xFFFFFFFF.
#define FIELD(global, value) ResetField{#global, &(global), sizeof(global), static_cast<u64>(value)}

// Expected state after ResetAllGameData. The table is built on the first call and the same vector
// is returned afterwards, so a row keeps its index between calls; the run-twice test relies on
// that.
const std::vector<ResetField>& ResetTable() {
  static const std::vector<ResetField> table = {
      FIELD(gCampaignOver, 0), FIELD(gFogShown, 1),
      FIELD(gGameTurn, 0), FIELD(gWinner, 254), FIELD(gMajorVictoryYN, 0), FIELD(gEndTurnRequest, 0),
      FIELD(gScenarioEndRequest, 0),
      FIELD(gMapRevealed, 0), FIELD(gFlipUnitIcons, 1), FIELD(gCursorFrame, 0),
      FIELD(gMovingUnit, 0), FIELD(gAmbushUnit, 0), FIELD(gCycleUnit, 0), FIELD(gUnitButtonsShown, 0),
      FIELD(gDebarkMode, 0), FIELD(gInterceptionYN, 0), FIELD(gPredictedAttackerLoss, 0),
      FIELD(gPredictedDefenderLoss, 0), FIELD(gUnitListCount, 0),
      FIELD(gMenuBarEnabled, 1), FIELD(gHoverRepeatActive, 0),
      FIELD(gAnimStepRunning, 0), FIELD(gOverlayPanelShown, 0), FIELD(gFuelGaugeLevel, 11), FIELD(gFuelLowYN, 0),
      FIELD(gPurchaseUpgradeMode, 0), FIELD(gPurchaseFromGame, 0), FIELD(gPurchaseSelectedEquip, 0xFFFFFFFFu),
      FIELD(gPurchaseSelectedSlot, 0xFFFFFFFFu), FIELD(gPurchaseSelectedRow, 0xFFFFFFFFu),
      FIELD(gPurchaseWithTransport, 0), FIELD(gPurchaseTransportChoice, 0xFFFF), FIELD(gPurchaseCore, 0),
      FIELD(gPurchasedUnit, 0), FIELD(gStatsEquip, 0xFFFF), FIELD(gPurchaseTransportEquip, 0xFFFF),
      FIELD(gStatsTransportEquip, 0xFFFF), FIELD(gPurchaseAllowedYN, 0),
      FIELD(gUndeployedUnitPtr, 0), FIELD(gDeploySelectedUnit, 0), FIELD(gDeployHoverUnit, 0),
      FIELD(gDeployMode, 3), FIELD(gUndeployedCount, 0), FIELD(gUndeployedTop, 0),
      FIELD(gCarrierSelectedSlot, 255), FIELD(gCarrierReturnUnit, 0), FIELD(gCarrierFromGotoUnit, 0),
      FIELD(gPlaneCarrier, 0), FIELD(gGotoUnitTopRow, 0xFFFF),
      FIELD(gFireSoundId, 0xFFFF), FIELD(gHitSoundId, 0xFFFF), FIELD(gMoveSoundId, 0xFFFF),
      FIELD(gSetTransClass, 19), FIELD(gThirdPlayerEditMode, 0), FIELD(gAiEnemyUnitCount, 0),
      FIELD(gSaveGame, 0), FIELD(gLoadCustomScenario, 0), FIELD(gPlaceNamesInFile, 0), FIELD(gHotSeatOn, 0),
      FIELD(gReplayPlaying, 0),
      FIELD(gGlobeFrame, 1), FIELD(gPickScenHoverRow, 255), FIELD(gGlossaryUnitClass, 0), FIELD(gGlossaryNation, 0),
      FIELD(gNetworkGame, 0), FIELD(gNetHost, 0), FIELD(gNetLocalPlayerId, 0), FIELD(gNetSessionCount, 0),
      FIELD(gChatLineCount, 0), FIELD(gChatFirstLine, 0), FIELD(gNetScenarioIndex, 0), FIELD(gNetScenarioTop, 0),
      FIELD(gNetScenarioLoaded, 0), FIELD(gNetTurnEnding, 0),
  };
  return table;
}

#undef FIELD

bool HoldsExpected(const ResetField& field) {
  // Compares the first field.size bytes of the 64-bit value, which are its low bytes on a
  // little-endian machine. For a two-byte global expecting 0xFFFF, the bytes FF FF are compared
  // and the six zero bytes above them are ignored.
  return std::memcmp(field.address, &field.expected, field.size) == 0;
}

bool AllZero(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const u8*>(data);
  for (std::size_t k = 0; k < size; ++k)
    if (bytes[k] != 0) return false;
  return true;
}

class ResetAllGameDataTest : public ::testing::Test {
 protected:
  // Starts on an empty heap of known size, whatever ran before. The map and text pointers are
  // cleared as well, since a pointer left from an earlier heap would be handed to the reset as a
  // block to free.
  void SetUp() override {
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kTestHeapSize));
    gMap = MapRec{};
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
  }
  // Drops the pointers together with the heap that owns their blocks, so that nothing later
  // follows them into memory that is gone. This also covers a test that stopped before its reset.
  void TearDown() override {
    gMap.hexes = nullptr;
    gMap.names = nullptr;
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    ShutDownHeap();
  }

  // A game in full swing: every global of the reset dirty, units and players filled, a map and
  // the scenario texts on the heap.
  static void DirtyEverything() {
    // Pointer globals such as gMovingUnit receive the junk byte too, so between this helper and
    // the reset nothing may follow them.
    for (const ResetField& field : ResetTable()) std::memset(field.address, kDirtyByte, field.size);
    std::memset(gUnits, kDirtyByte, sizeof gUnits);
    std::memset(gPlayers, kDirtyByte, sizeof gPlayers);
    // The map gets real values instead of the filler, because the reset frees its two blocks and
    // needs genuine heap pointers. The size matches the allocation: 10 by 12 gives 120 hex
    // records.
    gMap.width = 10;
    gMap.height = 12;
    gMap.hexes = static_cast<HexRec*>(MemAlloc(10 * 12 * sizeof(HexRec), __LINE__, kModule));
    gMap.names = static_cast<char*>(MemAlloc(kMaxPlaceNames * kPlaceNameSize, __LINE__, kModule));
    gScenarioName = static_cast<char*>(MemAlloc(256, __LINE__, kModule));
    gScenarioDescription = static_cast<char*>(MemCalloc(128, 1, __LINE__, kModule));
    // A failing ASSERT returns only from this helper, not from the test that called it.
    ASSERT_NE(gMap.hexes, nullptr);
    ASSERT_NE(gMap.names, nullptr);
    ASSERT_NE(gScenarioName, nullptr);
  }
};

TEST_F(ResetAllGameDataTest, EveryGlobalOfTheTableGetsItsFreshStartValue) {
  DirtyEverything();
  ResetAllGameData();
  for (const ResetField& field : ResetTable()) EXPECT_TRUE(HoldsExpected(field)) << field.name;
  // Units and players are whole arrays, too wide for a table row, so they are checked byte by
  // byte.
  EXPECT_TRUE(AllZero(gUnits, sizeof gUnits));
  EXPECT_TRUE(AllZero(gPlayers, sizeof gPlayers));
}

TEST_F(ResetAllGameDataTest, ReturnsTheMapAndScenarioBlocksToTheHeap) {
  const u32 usedBefore = MemUsed();
  DirtyEverything();
  // Proves that the blocks really took heap space; otherwise the equality after the reset would
  // hold even if nothing had been freed.
  ASSERT_GT(MemUsed(), usedBefore);
  ResetAllGameData();
  EXPECT_EQ(MemUsed(), usedBefore);
  EXPECT_EQ(gMap.hexes, nullptr);
  EXPECT_EQ(gMap.names, nullptr);
  EXPECT_EQ(gScenarioName, nullptr);
  EXPECT_EQ(gScenarioDescription, nullptr);
}

// The second reset meets null map and text pointers and must neither free anything again nor
// change a value. The state after the first call is copied and serves as the reference, so this
// test does not depend on the expected values in the table.
TEST_F(ResetAllGameDataTest, TwiceEqualsOnce) {
  DirtyEverything();
  ResetAllGameData();
  std::vector<std::vector<u8>> once;
  for (const ResetField& field : ResetTable()) {
    const auto* bytes = static_cast<const u8*>(field.address);
    // Copies the bytes out of the global, since the second reset writes to the same address.
    once.emplace_back(bytes, bytes + field.size);
  }
  const MapRec mapOnce = gMap;
  const u32 usedOnce = MemUsed();

  ResetAllGameData();

  const auto& table = ResetTable();
  for (std::size_t k = 0; k < table.size(); ++k)
    EXPECT_EQ(std::memcmp(table[k].address, once[k].data(), table[k].size), 0) << table[k].name;
  EXPECT_EQ(std::memcmp(&gMap, &mapOnce, sizeof gMap), 0);
  EXPECT_EQ(gScenarioName, nullptr);
  EXPECT_EQ(gScenarioDescription, nullptr);
  EXPECT_EQ(MemUsed(), usedOnce);
  EXPECT_TRUE(AllZero(gUnits, sizeof gUnits));
  EXPECT_TRUE(AllZero(gPlayers, sizeof gPlayers));
}

TEST_F(ResetAllGameDataTest, LeavesTheScenarioBlockTheCurrentPlayerAndTheMapSize) {
  DirtyEverything();
  // Set after the dirtying and to values that are neither zero nor the filler, so both a cleared
  // and an overwritten field would show.
  gScenario.turns = 17;
  gScenario.startPrestige[1] = 777;
  gCurrentPlayer = 1;
  gFogOfWarOn = 0;
  ResetAllGameData();
  // The unary plus hands gtest a promoted copy: no reference is bound to the record's field, and a
  // byte-sized value prints as a number.
  EXPECT_EQ(+gScenario.turns, 17);
  EXPECT_EQ(+gScenario.startPrestige[1], 777);
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(gFogOfWarOn, 0u);
  EXPECT_EQ(gMap.width, 10);
  EXPECT_EQ(gMap.height, 12);
}

// Runs on the bare state from SetUp, so it also exercises the reset with no map or scenario texts
// allocated.
TEST_F(ResetAllGameDataTest, StopsTheGameScreensIdleAnimations) {
  gFuelBoxAnimOn = 1;
  gWeatherBoxAnimOn = 1;
  ResetAllGameData();
  EXPECT_EQ(gFuelBoxAnimOn, 0);
  EXPECT_EQ(gWeatherBoxAnimOn, 0);
}

}  // namespace

// ---- The new-game reset of a loaded scenario ----

namespace {

#define FIELD(global, value) ResetField{#global, &(global), sizeof(global), static_cast<u64>(value)}

// Expected state after ResetGameState. It shares many rows with the first table but adds
// gHoverUnit, gHotSeatPasswordAsked and gStrategicMapOn, and it leaves out globals such as
// gNetworkGame and gHotSeatOn, which describe the kind of game being played.
const std::vector<ResetField>& NewGameTable() {
  static const std::vector<ResetField> table = {
      FIELD(gGameTurn, 0), FIELD(gWinner, 254), FIELD(gHoverUnit, 0), FIELD(gMovingUnit, 0), FIELD(gAmbushUnit, 0),
      FIELD(gPurchasedUnit, 0), FIELD(gUndeployedUnitPtr, 0), FIELD(gDeploySelectedUnit, 0),
      FIELD(gDeployHoverUnit, 0), FIELD(gCarrierReturnUnit, 0), FIELD(gPlaneCarrier, 0),
      FIELD(gHoverRepeatActive, 0), FIELD(gPurchaseWithTransport, 0), FIELD(gPurchaseCore, 0), FIELD(gSaveGame, 0),
      FIELD(gAnimStepRunning, 0), FIELD(gThirdPlayerEditMode, 0), FIELD(gUnitButtonsShown, 0),
      FIELD(gUnitListCount, 0), FIELD(gUndeployedCount, 0), FIELD(gPurchaseUpgradeMode, 0),
      FIELD(gPurchaseFromGame, 0), FIELD(gOverlayPanelShown, 0), FIELD(gFuelLowYN, 0), FIELD(gAiEnemyUnitCount, 0),
      FIELD(gReplayPlaying, 0), FIELD(gDebarkMode, 0), FIELD(gCycleUnit, 0), FIELD(gPurchaseAllowedYN, 0),
      FIELD(gCarrierFromGotoUnit, 0), FIELD(gGlossaryNation, 0), FIELD(gGlossaryUnitClass, 0), FIELD(gMapRevealed, 0),
      FIELD(gInterceptionYN, 0), FIELD(gUndeployedTop, 0), FIELD(gNetTurnEnding, 0),
      FIELD(gPredictedAttackerLoss, 0), FIELD(gPredictedDefenderLoss, 0),
      FIELD(gPurchaseSelectedEquip, 0xFFFFFFFFu), FIELD(gPurchaseSelectedSlot, 0xFFFFFFFFu),
      FIELD(gPurchaseSelectedRow, 0xFFFFFFFFu), FIELD(gPurchaseTransportChoice, 0xFFFF), FIELD(gStatsEquip, 0xFFFF),
      FIELD(gPurchaseTransportEquip, 0xFFFF), FIELD(gStatsTransportEquip, 0xFFFF), FIELD(gFireSoundId, 0xFFFF),
      FIELD(gHitSoundId, 0xFFFF), FIELD(gMoveSoundId, 0xFFFF), FIELD(gGotoUnitTopRow, 0xFFFF),
      FIELD(gCarrierSelectedSlot, 255), FIELD(gPickScenHoverRow, 255), FIELD(gSetTransClass, 19),
      FIELD(gDeployMode, 3), FIELD(gFlipUnitIcons, 1), FIELD(gFuelGaugeLevel, 11),
      FIELD(gHotSeatPasswordAsked, 0), FIELD(gStrategicMapOn, 0),
  };
  return table;
}

#undef FIELD

// Needs no fixture, as no heap block is involved. The per-player totals are arrays and are
// therefore filled and checked in loops beside the table.
TEST(ResetGameStateTest, ANewScenarioStartsWithAFreshTurnStateAndKeepsItsUnits) {
  for (const ResetField& field : NewGameTable()) std::memset(field.address, kDirtyByte, field.size);
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // Gives each player a different nonzero score, 100 for player 0 and 101 for player 1, so
    // clearing only one entry is noticed.
    gScore[p] = 100 + p;
    gPointsLost[p] = 7;
    gAiLossPoints[p] = -3;
  }
  // Slot 3 of player 1 stands for the units a loaded scenario has already placed; a reset that
  // cleared the array would lose them.
  gUnits[3][1].strength = 9;
  gPlayers[1].state = kPlayerActive;
  gHotSeatOn = 1;
  ResetGameState();
  for (const ResetField& field : NewGameTable()) EXPECT_TRUE(HoldsExpected(field)) << field.name;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    EXPECT_EQ(gScore[p], 0u);
    EXPECT_EQ(gPointsLost[p], 0u);
    EXPECT_EQ(gAiLossPoints[p], 0);
  }
  EXPECT_EQ(+gUnits[3][1].strength, 9);
  EXPECT_EQ(+gPlayers[1].state, +kPlayerActive);
  EXPECT_EQ(gHotSeatOn, 1) << "the play mode is the loader's caller's";
  // No TearDown follows here, so the values that the reset is meant to keep are put back by hand
  // for later tests in the process.
  gUnits[3][1].strength = 0;
  gPlayers[1].state = 0;
  gHotSeatOn = 0;
}

}  // namespace
