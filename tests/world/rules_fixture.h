// A small map built in code with its own equipment table, for the unit and movement rules:
// every hex clear (terrain 2) unless a test paints it, two active players and an empty unit
// table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battlekit.h"
#include "engine/dice.h"
#include "engine/equip.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movestate.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/undo.h"
#include "world/units.h"

namespace rulesfix {

// Equipment ids of the rules table.
enum RulesEquip : u16 {
  kFoot = 0,        // class 0, movement 0, 3 points, no fuel
  kTank = 1,        // class 1, movement 1, 6 points, fuel 30
  kTruck = 2,       // class 8, movement 8, 6 points, fuel 40: organic transport
  kFighter = 3,     // class 15, movement 5, 8 points, fuel 50, lands on carriers
  kCarrier = 4,     // class 11, movement 6, 5 points, holds 2 planes
  kSeaLift = 5,     // class 19, movement 6
  kAirLift = 6,     // class 18, movement 5
  kSub = 7,         // class 14, movement 6, 4 points
  kEngineer = 8,    // class 0, movement 0, special 10
  kTowed = 9,       // class 4, movement 3, 2 points
  kBridge = 10,     // class 0, movement 0, special 3
  kDestroyer = 11,  // class 9, movement 6
  kRulesEquipCount = 12,
};

struct EquipSpec {
  u8 unitClass, moveMode, maxMove, maxFuel, maxAmmo, maxStrength, price, transportable, containerMax, special;
};

inline constexpr EquipSpec kRulesEquip[kRulesEquipCount] = {
    {0, 0, 3, 0, 6, 10, 6, 2, 0, 0},    {1, 1, 6, 30, 8, 10, 10, 1, 0, 0}, {8, 8, 6, 40, 0, 10, 8, 1, 0, 0},
    {15, 5, 8, 50, 6, 10, 20, 1, 0, 0}, {11, 6, 5, 90, 4, 10, 40, 0, 2, 0}, {19, 6, 4, 0, 0, 10, 0, 0, 0, 0},
    {18, 5, 10, 0, 0, 10, 0, 0, 0, 0},  {14, 6, 4, 60, 8, 10, 30, 0, 0, 0}, {0, 0, 3, 0, 6, 10, 8, 2, 0, 10},
    {4, 3, 2, 0, 4, 10, 9, 1, 0, 0},    {0, 0, 3, 0, 6, 10, 8, 2, 0, 3},   {9, 6, 6, 70, 8, 10, 25, 0, 0, 0},
};

inline void InstallRulesEquipment() {
  static char names[kRulesEquipCount][12];
  for (u32 i = 0; i < kRulesEquipCount; ++i) {
    const EquipSpec& s = kRulesEquip[i];
    EquipRec& e = gEquipment[i];
    e = EquipRec{};
    e.unitClass = s.unitClass;
    e.moveMode = s.moveMode;
    e.maxMove = s.maxMove;
    e.maxFuel = s.maxFuel;
    e.maxAmmo = s.maxAmmo;
    e.maxStrength = s.maxStrength;
    e.prestigeMultiple = s.price;
    e.transportable = s.transportable;
    e.containerMax = s.containerMax;
    e.specials[0] = s.special;
    e.medium = s.unitClass >= 15 && s.unitClass <= 18 ? 1 : 0;
    e.spotRange = 1;
    e.nations = 0x7FFFFFFF;
    e.year = 30;
    e.month = 1;
    e.endYear = 99;
    std::snprintf(names[i], sizeof names[i], "Kind %u", i);
    e.name = names[i];
  }
  gEquipCount = kRulesEquipCount;
}

class RulesTest : public ::testing::Test {
 public:
  static constexpr u16 kWidth = 12;
  static constexpr u16 kHeight = 10;
  static constexpr u8 kClear = 2;

  void SetUp() override {
    InstallRulesEquipment();
    battlekit::BuildOpenMap(hexes_, kWidth, kHeight, kClear);
    battlekit::ClearUnits();
    battlekit::ActivateSides(2, 20);
    gScenario = ScenarioRec{};
    gScenario.year = 40;
    gScenario.month = 6;
    gScenario.turns = 20;
    for (u16& p : gPrestige) p = 0;
    for (u32& s : gPointsLost) s = 0;
    for (u32& s : gScore) s = 0;
    for (auto*& c : gCarrierList) c = nullptr;
    gSunOutYN = 1;
    gGroundCondition = kGroundDry;
    gWeather = kWeatherClear;
    gWeatherRuleOn = 0;
    gSupplyRuleOn = 0;
    gFogOfWarOn = 0;
    gSpottingSuspended = 0;
    gCurrentPlayer = 0;
    gGameTurn = 0;
    gSelectedUnit = nullptr;
    gAmbushUnit = nullptr;
    gUndoTable[kUndoMovedUnit] = UndoRec{};
    RebuildUnitMap();
    SeedRandom(7);
  }
  void TearDown() override {
    gMap = MapRec{};
    gShownMap = MapRec{};
    gEquipCount = 0;
    std::memset(gHexUnits, 0, sizeof gHexUnits);
  }

  static void ClearLinks(UnitRec* u) { battlekit::ClearLinks(*u); }

  // A unit of the player at (x, y), on the map, fuelled and with its points reset by the caller.
  UnitRec& Put(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = battlekit::Place(slot, player, equip, x, y);
    u.nation = static_cast<u8>(player);
    u.spotted = 1;
    RebuildUnitMap();
    return u;
  }

  HexRec& Hex(u16 x, u16 y) { return hexes_[static_cast<u32>(y) * kWidth + x]; }
  void Paint(u16 x, u16 y, u8 terrain) { Hex(x, y).terrain = terrain; }
  // A road on both hexes of the step from (x, y) in direction dir.
  void Road(u16 x, u16 y, u8 dir) {
    u16 c = x;
    u16 r = y;
    ASSERT_TRUE(StepHex(dir, &c, &r));
    Hex(x, y).roads |= static_cast<u8>(1u << dir);
    Hex(c, r).roads |= static_cast<u8>(1u << ((dir + 4) % 8));
  }

  std::vector<HexRec> hexes_;
};

}  // namespace rulesfix
