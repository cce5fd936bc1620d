#include "frontend/mainmenu.h"

#include <cstring>

#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/texts.h"
#include "screens/deploy.h"
#include "world/equipavail.h"
#include "world/map.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "mainmenu";

// The new scenario's date and length: 8 November 1943, eight turns of five a day.
constexpr u8 kNewScenarioDay = 8;
constexpr u8 kNewScenarioMonth = 11;
constexpr u8 kNewScenarioYear = 43;
constexpr u8 kNewScenarioTurns = 8;
constexpr u8 kNewScenarioTurnsPerDay = 5;

// Main nations of the three players a new scenario names.
constexpr u8 kDefaultMainNations[] = {14, 28, 23};
constexpr u32 kNamedPlayers = sizeof kDefaultMainNations;

constexpr u8 kNewReinforcements = 10;
constexpr u32 kNewLossLimit = 1000;
constexpr u16 kNewMinUnits = 1;
constexpr u16 kNewStartPrestige = 1000;

constexpr u32 kDefaultNameText = 46;
constexpr u32 kDefaultDescriptionText = 47;

constexpr u16 kNoEquipment = 0xFFFF;

void SetDateAndLength() {
  gScenario.facing = 0;
  gScenario.startWeather = 0;
  gScenario.climate = 0;
  gScenario.month = kNewScenarioMonth;
  gScenario.day = kNewScenarioDay;
  gScenario.year = kNewScenarioYear;
  gScenario.turnsPerDay = kNewScenarioTurnsPerDay;
  gScenario.daysPerTurn = 0;
  gScenario.turns = kNewScenarioTurns;
  gScenario.startGround = 0;
}

// A player without a buyable transport of a class gets 0xFFFF (the lookup's -1).
void SetNamedPlayers() {
  for (u32 player = 0; player < kNamedPlayers; ++player) {
    gScenario.nations[0][player] = kDefaultMainNations[player];
    gScenario.nationCount[player] = 1;
    gScenario.seaTransportEquip[player] = static_cast<u16>(FindFirstBuyableEquip(player, kClassSeaTransport));
    gScenario.airTransportEquip[player] = static_cast<u16>(FindFirstBuyableEquip(player, kClassAirTransport));
  }
}

// A new heap block of size bytes holding the temp text, cut to fit.
char* NewTextBlock(u32 size, u32 text) {
  auto* block = static_cast<char*>(MemCalloc(size, 1, __LINE__, kModule));
  CopyText(block, size, gTempText[text]);
  return block;
}

void SetDefaultTexts() {
  if (gScenarioName == nullptr) gScenarioName = NewTextBlock(kScenarioNameBufferSize, kDefaultNameText);
  if (gScenarioDescription == nullptr)
    gScenarioDescription = NewTextBlock(kScenarioDescriptionBufferSize, kDefaultDescriptionText);
}

void SetPlayerDefaults(u32 player) {
  gPlayers[player].state = kPlayerAbsent;
  gPlayers[player].stance = 0;
  gPlayers[player].side = static_cast<u8>(player);
  gScenario.airTransports[player] = 0;
  gScenario.seaTransports[player] = 0;
  gScenario.reinforcements[player] = kNewReinforcements;
  gScenario.deployHexCount[player] = 0;
  gScenario.lossLimit[player] = kNewLossLimit;
  gScenario.minVictoryHexes[player] = 0;
  gScenario.minUnits[player] = kNewMinUnits;
  gScenario.startPrestige[player] = kNewStartPrestige;
  for (u32 turn = 0; turn < kMaxTurns; ++turn) {
    gScenario.turnPrestige[turn][player] = 0;
    gScenario.aiPrestige[turn][player] = 0;
  }
  gDeployDone[player] = 0;
}

void ClearUnitTable() {
  std::memset(gUnits, 0, sizeof gUnits);
  for (auto& row : gUnits)
    for (UnitRec& unit : row) unit.equip = kNoEquipment;
}

}  // namespace

void SetNewScenarioDefaults() {
  std::memset(&gScenario, 0, sizeof gScenario);
  std::memset(gPlayers, 0, sizeof gPlayers);
  SetDateAndLength();
  SetNamedPlayers();
  DebugPrint("For player 0, default sea trans equip # is %d\n", gScenario.seaTransportEquip[0]);
  SetDefaultTexts();
  for (u32 player = 0; player < kPlayerCount; ++player) SetPlayerDefaults(player);
  gPlayers[0].state = kPlayerActive;
  gPlayers[1].state = kPlayerActive;
  gPlayers[0].stance = 1;
  ClearUnitTable();
  gDeployHoverUnit = nullptr;
}
