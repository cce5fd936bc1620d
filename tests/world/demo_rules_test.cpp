// What the demo data holds for the unit and movement rules, read back through the loaders.
#include <gtest/gtest.h>

#include <set>

#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "screens/mapview_state.h"
#include "world/equipavail.h"
#include "world/fileflags.h"
#include "world/fog.h"
#include "world/hexgrid.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world_dialog_fixture.h"

namespace {

// Load puts a scenario in a fixed state, with player 0 to move on dry ground by day, and the
// helpers below answer questions about roads and neighbours.
class DemoRules : public DemoFolderTest {
 protected:
  void Load(const char* stem) {
    LoadDemoScenario(stem);
    // Set after the load, so the scenario's own opening state does not change which moves are
    // possible.
    gCurrentPlayer = 0;
    gGroundCondition = kGroundDry;
    gSunOutYN = 1;
  }
  static bool NeighbourYN(u16 x, u16 y, u8 dir, u16* nx, u16* ny) {
    *nx = x;
    *ny = y;
    // The start is copied into the output first because StepHex moves the coordinates in place.
    // The result is its success, and the output may be used as a hex only when that is true.
    return StepHex(dir, nx, ny);
  }
  // The roads field holds one bit for each direction, so 0 means that no road leaves this hex.
  static bool HasRoadYN(u16 x, u16 y) { return GetHex(x, y)->roads != 0; }
  static bool BesideRoadYN(u16 x, u16 y) {
    for (u8 dir = 0; dir < kDirCount; ++dir) {
      u16 nx = 0, ny = 0;
      // The order of the tests matters: the road is looked up only after the direction is a real
      // one and the step has succeeded.
      if (IsNeighbourDirYN(dir) && NeighbourYN(x, y, dir, &nx, &ny) && HasRoadYN(nx, ny)) return true;
    }
    return false;
  }
};

TEST_F(DemoRules, EquipmentKeepsTheRulesLimitsAndItsTransportClasses) {
  std::set<u8> footAndTowed;
  u32 transportsByBuyer[2] = {};
  u32 carrierOrField[2] = {};
  for (u32 id = 0; id < gEquipCount; ++id) {
    const EquipRec& e = gEquipment[id];
    EXPECT_LE(e.maxMove, 31) << id;
    EXPECT_LE(e.moveMode, kMoveClassNone) << id;
    // A type without a movement class must also have a maximum move of 0.
    if (e.moveMode == kMoveClassNone) {
      EXPECT_EQ(e.maxMove, 0) << "only immobile types lack a movement class: " << id;
    }
    EXPECT_LE(e.containerMax, kCarriedCount) << id;
    // Collects the classes that use movement classes 3 and 4, for the exact comparison after the
    // loop: one extra or missing class fails the test.
    if (e.moveMode == 3 || e.moveMode == 4) footAndTowed.insert(e.unitClass);
    if (e.unitClass == kClassOrganicTransport) {
      EXPECT_EQ(e.moveMode, 8);
      EXPECT_EQ(e.maxMove, 6);
      EXPECT_EQ(e.maxFuel, 40);
      EXPECT_EQ(e.prestigeMultiple, 8);
      const bool by1942 = e.year <= 42;
      // Nations are a bit mask, so a type open to both buyers is counted once for each of them.
      if (by1942 && IsBitSetYN(e.nations, 14)) ++transportsByBuyer[0];
      if (by1942 && IsBitSetYN(e.nations, 28)) ++transportsByBuyer[1];
    }
    if (e.unitClass == 15 || e.unitClass == 16) {
      // Carrier planes, and a few that fly only from airfields (2: placed on an airfield).
      constexpr u8 kFieldOnly = 2;
      EXPECT_TRUE(e.transportable == kTransportableCarrier || e.transportable == kFieldOnly) << id;
      // Index 0 counts the types that may fly from carriers, index 1 those bound to airfields.
      // Both kinds must exist, and the first must be the larger.
      ++carrierOrField[e.transportable == kTransportableCarrier ? 0 : 1];
    }
    if (e.unitClass == 0) {
      EXPECT_EQ(e.transportable, kTransportableByAir) << id;
    }
  }
  EXPECT_EQ(footAndTowed, (std::set<u8>{0, 3, 4})) << "infantry, anti-tank guns and field artillery";
  EXPECT_GT(carrierOrField[0], carrierOrField[1]);
  EXPECT_GT(carrierOrField[1], 0u);
  EXPECT_EQ(transportsByBuyer[0], 2u);
  EXPECT_EQ(transportsByBuyer[1], 2u);
  EXPECT_STREQ(gClassNames[kClassOrganicTransport], "Transport");
}

TEST_F(DemoRules, EachSideHasAFullPurchaseGridAndASecondTypeOfEveryClass) {
  constexpr u8 kSides[] = {14, 28};
  for (u8 nation : kSides) {
    u32 most = 0;
    for (u8 unitClass = 0; unitClass < 20; ++unitClass) {
      u32 types = 0;
      for (u32 id = 0; id < gEquipCount; ++id) {
        const EquipRec& e = gEquipment[id];
        // Only types of 1941 or earlier count.
        if (e.unitClass == unitClass && IsBitSetYN(e.nations, nation) && e.year <= 41) ++types;
      }
      most = types > most ? types : most;
      // Transports are free of the two-type minimum here.
      if (unitClass != kClassOrganicTransport) {
        EXPECT_GE(types, 2u) << "class " << +unitClass << " of " << +nation;
      }
    }
    // With six tiles in the grid, a seventh type is the first that makes a list scroll.
    EXPECT_GE(most, 7u) << "a class whose list scrolls past the grid's six tiles: " << +nation;
  }
}

TEST_F(DemoRules, MidwayHoldsACaseOfEachMovementRule) {
  Load("midway");
  // Roads join the towns, each step marked on both its hexes.
  u32 roadSteps = 0;
  bool brokenBesideRoad = false;
  for (u16 x = 0; x < gMap.width; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      const HexRec* hex = GetHex(x, y);
      if (hex->terrain == kTerrainFirstStepOnly && BesideRoadYN(x, y)) brokenBesideRoad = true;
      for (u8 dir = 0; dir < kDirCount; ++dir) {
        if ((hex->roads >> dir & 1) == 0) continue;
        u16 nx = 0, ny = 0;
        ASSERT_TRUE(NeighbourYN(x, y, dir, &nx, &ny)) << x << "," << y;
        // The opposite of a direction is four further on, modulo 8: a road leaving by 1 must enter
        // the next hex by 5, and one leaving by 5 enters by (5 + 4) % 8 = 1.
        EXPECT_NE(GetHex(nx, ny)->roads >> ((dir + 4) % 8) & 1, 0) << x << "," << y << " dir " << int{dir};
        // Each joined pair of hexes is met from both ends, so the 8 expected below stand for four
        // road links.
        ++roadSteps;
      }
    }
  }
  EXPECT_GE(roadSteps, 8u);
  EXPECT_TRUE(brokenBesideRoad);

  bool truckNearRoad = false, embarkedCanLand = false, enemyCityInReach = false;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec& u = gUnits[slot][0];
    if (!IsUnitOnMapYN(&u)) continue;
    if (u.mountEquip != kNoEquip && gEquipment[u.mountEquip].unitClass == kClassOrganicTransport &&
        (HasRoadYN(u.x, u.y) || BesideRoadYN(u.x, u.y))) {
      truckNearRoad = true;
      EXPECT_TRUE(CanToggleMountYN(&u));
    }
    // Each side starts with one embarked unit, as the demo data test expects, so plain assignment
    // keeps that unit's answer.
    if (u.mode == kModeEmbarked) embarkedCanLand = FindDebarkHexes(&u);
    if (IsPlaneYN(&u) || IsShipYN(&u) || u.mode == kModeEmbarked) continue;
    ResetUnitMovePoints(&u);
    // The range is computed for this unit from its reset move points, and GetReachAt below reads
    // that result before the next unit replaces it.
    ComputeMoveRange(&u);
    for (const HexPosRec& pos : gVictoryHexes) {
      // The victory hexes fill the list from the front, and the first kNoHexEntry ends it.
      if (pos.x == kNoHexEntry) break;
      u8 layer = 0;
      if (GetHex(pos.x, pos.y)->owner == 1 && GetReachAt(pos.x, pos.y, &layer) != kUnreachable) enemyCityInReach = true;
    }
  }
  EXPECT_TRUE(truckNearRoad);
  EXPECT_TRUE(embarkedCanLand);
  EXPECT_TRUE(enemyCityInReach);
}

TEST_F(DemoRules, TheStraitsHideAnAmbushBesideARoadAndAnAirliftOnAField) {
  Load("guadcnl");
  gFogOfWarOn = 1;
  // Old sightings are wiped before the fog is computed for side 0, so a spotted value of 0 below
  // means that side 0 does not see the unit now.
  ClearAllSpotted();
  ComputeFogOfWar(0);
  bool hiddenBesideRoad = false;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& enemy = gUnits[slot][1];
    if (IsUnitOnMapYN(&enemy) && !IsPlaneYN(&enemy) && enemy.spotted == 0 && BesideRoadYN(enemy.x, enemy.y)) {
      hiddenBesideRoad = true;
    }
  }
  EXPECT_TRUE(hiddenBesideRoad);
  // Asked first, so that a missing air transport is told apart from a unit that is badly placed
  // for an airlift.
  ASSERT_GT(gScenario.airTransports[0], 0);
  bool airlift = false;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec& u = gUnits[slot][0];
    if (IsUnitOnMapYN(&u) && GetHexTerrain(u.x, u.y) == kTerrainAirfield && !IsPlaneYN(&u)) {
      // The unit must be a non-plane on an airfield, and the rules themselves must allow it to
      // embark.
      airlift = airlift || CanSetTransportModeYN(&u, kModeEmbarked);
    }
  }
  EXPECT_TRUE(airlift);
}

}  // namespace
