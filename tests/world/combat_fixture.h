// A small battlefield for the combat tests: a 12 x 10 map of open ground with a strip of sea,
// an equipment table with an attack and defence profile per role, and helpers that place units
// and queue the dice.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/equip.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "engine/dice.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/hexgrid.h"
#include "world/units.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "battlekit.h"
#include "world_fixture.h"

// Equipment ids of the combat table.
enum CombatEquip : u16 {
  kEqInfantry = 0,
  kEqTank,
  kEqArtillery,
  kEqFort,
  kEqFighter,
  kEqLevelBomber,
  kEqDestroyer,
  kEqBattleship,
  kEqCarrier,
  kEqSubmarine,
  kEqTruck,
  kEqStormTroops,  // special 9
  kEqGuards,       // special 13
  kEqFlak,         // class 6
  kEqTacBomber,    // class 16
  kEqRecon,        // class 3
  kEqBadClass,     // class 40
  kEqBadTarget,    // target type 7
  kEqTorpedoBoat,  // class 12
  kCombatEquipCount,
};

inline void InstallCombatEquipment() {
  using Type = battlekit::CombatType;
  // clang-format off
  const Type types[kCombatEquipCount] = {
      // cls soft hard air sea sub  dG dA dAs dT dD tgt ini rng med fuel ammo str pres cont sp
      {0,    6,   2,   1,  0,  0,   5,  6,  4,  0, 0, 0,  3,  0,  0,  0,  6,  10, 12, 0, 0},   // infantry
      {1,   10,   8,   2,  1,  0,  10,  6,  8,  0, 0, 1,  7,  0,  0, 50,  8,  10, 24, 0, 0},   // tank
      {4,    9,   5,   0,  2,  0,   4,  3,  2,  0, 0, 0,  2,  2,  0,  0,  5,  10, 18, 0, 0},   // artillery
      {7,    8,   6,   0,  4,  0,  14,  8, 12,  0, 0, 1,  1,  0,  0,  0,  9,  10, 20, 0, 0},   // fort
      {15,   3,   1,  12,  0,  0,   6, 10,  6,  0, 0, 2,  9,  0,  1, 60,  8,  10, 30, 0, 0},   // fighter
      {17,  10,   8,   0,  6,  0,   5,  6,  5,  0, 0, 2,  2,  0,  1, 60,  6,  10, 32, 0, 0},   // level bomber
      {9,    4,   3,   5,  8, 10,   8,  7,  8,  6, 4, 3,  5,  1,  0, 80,  9,  10, 20, 0, 0},   // destroyer
      {10,  15,  14,   6, 15,  0,  18, 12, 18, 10, 8, 3,  4,  3,  0, 90,  7,  15, 40, 0, 0},   // battleship
      {11,   2,   2,   6,  4,  0,  10, 12, 10,  8, 6, 3,  2,  0,  0, 90,  4,  10, 45, 4, 0},   // carrier
      {14,   0,   0,   0, 14,  0,   6,  0,  6,  5, 5, 3,  6,  1,  0, 70,  8,  10, 28, 0, 0},   // submarine
      {0,    1,   0,   0,  0,  0,   2,  2,  1,  0, 0, 0,  1,  0,  0, 40,  0,  10,  4, 0, 0},   // truck
      {0,    8,   4,   1,  0,  0,   6,  6,  6,  0, 0, 0,  5,  0,  0,  0,  6,  10, 16, 0, 9},   // storm troops
      {0,    5,   2,   1,  0,  0,   6,  6,  5,  0, 0, 0,  3,  0,  0,  0,  6,  10, 14, 0, 13},  // guards
      {6,    2,   1,  10,  0,  0,   3,  6,  2,  0, 0, 1,  4,  1,  0,  0,  6,  10, 14, 0, 0},   // flak
      {16,   9,   7,   4,  5,  0,   4,  7,  4,  0, 0, 2,  6,  0,  1, 50,  6,  10, 30, 0, 0},   // tactical bomber
      {3,    5,   3,   1,  0,  0,   4,  4,  3,  0, 0, 1,  8,  0,  0, 40,  6,  10, 14, 0, 0},   // recon
      {40,   6,   2,   1,  0,  0,   5,  6,  4,  0, 0, 0,  3,  0,  0,  0,  6,  10, 12, 0, 0},   // bad class
      {0,    6,   2,   1,  0,  0,   5,  6,  4,  0, 0, 7,  3,  0,  0,  0,  6,  10, 12, 0, 0},   // bad target
      {12,   4,   3,   2,  9,  0,   9,  6,  9,  6, 5, 3,  5,  1,  0, 80,  8,  10, 22, 0, 0},   // torpedo boat
  };
  // clang-format on
  battlekit::InstallCombatTypes(types, kCombatEquipCount, "Combat");
}

inline constexpr u8 kTerrainClear = 2;
inline constexpr u8 kTerrainSea = 31;  // open ocean
inline constexpr u8 kTerrainForest = 5;  // close terrain

class CombatTest : public WorldFolderTest {
 protected:
  static constexpr u16 kWidth = 12;
  static constexpr u16 kHeight = 10;

  void SetUp() override {
    WorldFolderTest::SetUp();
    ResetWorld();
  }

  // The battlefield as it starts: equipment, map, units, players, rules and dice.
  void ResetWorld() {
    InstallCombatEquipment();
    hexes_.assign(kWidth * kHeight, HexRec{});
    for (HexRec& hex : hexes_) {
      hex.terrain = kTerrainClear;
      hex.owner = kNeutralOwner;
    }
    // Columns 9..11 are sea.
    for (u16 y = 0; y < kHeight; ++y) {
      for (u16 x = 9; x < kWidth; ++x) Hex(x, y).terrain = kTerrainSea;
    }
    gMap.width = kWidth;
    gMap.height = kHeight;
    gMap.hexes = hexes_.data();
    gMap.islandRangeModifier = 0;
    gShownMap = gMap;
    battlekit::ClearUnits();
    battlekit::ActivateSides(3, 20);
    gScenario = ScenarioRec{};
    std::memset(gLossCounts, 0, sizeof gLossCounts);
    std::memset(gKillCounts, 0, sizeof gKillCounts);
    std::memset(gCombatSides, 0, sizeof gCombatSides);
    gAttackerCombatResult = CombatResultRec{};
    gDefenderCombatResult = CombatResultRec{};
    for (UnitRec*& c : gCarrierList) c = nullptr;
    gSelectedUnit = nullptr;
    gCurrentPlayer = 0;
    gSunOutYN = 1;
    gWeather = kWeatherClear;
    gWeatherRuleOn = 1;
    gSupplyRuleOn = 1;
    gGroundCondition = kGroundDry;
    gFogOfWarOn = 0;
    gInterceptionYN = 0;
    gCombatInProgress = 0;
    for (u32 p = 0; p < kPlayerCount; ++p) {
      gPrestige[p] = 0;
      gScore[p] = 0;
      gPointsLost[p] = 0;
    }
    SeedRandom(1234);
    ClearRandomQueueForTest();
  }
  void TearDown() override {
    ClearRandomQueueForTest();
    gMap = MapRec{};
    WorldFolderTest::TearDown();
  }

  HexRec& Hex(u16 x, u16 y) { return hexes_[static_cast<size_t>(y) * kWidth + x]; }

  // A unit at full strength, supplied and on the map.
  UnitRec& Put(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = battlekit::Place(slot, player, equip, x, y);
    u.mode = kModeOwn;
    u.strength = gEquipment[equip].maxStrength;
    u.spotted = 1;
    RebuildUnitMap();
    return u;
  }

  // Puts a plane aboard a carrier (both ways, at the carrier's hex, out of the unit map).
  static void Board(UnitRec& carrier, UnitRec& plane, u32 place) {
    carrier.carriedSlot[place] = plane.slot;
    carrier.carriedOwner[place] = plane.owner;
    plane.containerSlot = carrier.slot;
    plane.containerOwner = carrier.owner;
    plane.x = carrier.x;
    plane.y = carrier.y;
    RebuildUnitMap();
  }

  // Queues d-rolls: each value is what the die shows (1..sides).
  static void QueueRolls(std::initializer_list<i32> rolls) {
    std::vector<i32> raw;
    for (i32 r : rolls) raw.push_back(r - 1);
    QueueRandomForTest(raw.data(), static_cast<u32>(raw.size()));
  }

  std::vector<HexRec> hexes_;
};
