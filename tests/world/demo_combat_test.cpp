// The demo scenarios offer every kind of fight on their first turn.
#include <gtest/gtest.h>

#include <functional>

#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "world/attack.h"
#include "world/combat.h"
#include "world/combatstate.h"
#include "world/fileflags.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world_dialog_fixture.h"

namespace {

// Each check pairs a lambda, which picks the kind of fight by class, terrain and distance, with
// AnyAttack, which asks CanAttackYN whether such a pair may fight at once.
class DemoCombats : public DemoFolderTest {
 protected:

  static u8 ClassOf(const UnitRec& u) { return GetUnitClass(&u); }

  // Whether a unit of side 0 or 1 may attack now an enemy that the test accepts.
  static bool AnyAttack(const std::function<bool(const UnitRec&, const UnitRec&)>& accept) {
    // Each side takes a turn as attacker, so a lambda's first argument is the attacker and its
    // second a unit of side 1 - side.
    for (u32 side = 0; side < 2; ++side) {
      for (u32 s = 0; s < kUnitSlotCount; ++s) {
        UnitRec& a = gUnits[s][side];
        if (!IsUnitOnMapYN(&a)) continue;
        for (u32 t = 0; t < kUnitSlotCount; ++t) {
          UnitRec& d = gUnits[t][1 - side];
          // The lambda runs before CanAttackYN, so the rules are asked only about pairs of the
          // wanted kind.
          if (IsUnitOnMapYN(&d) && accept(a, d) && CanAttackYN(&a, &d, 1, 0)) return true;
        }
      }
    }
    return false;
  }
  static i32 Distance(const UnitRec& a, const UnitRec& b) {
    return GetHexDistance(static_cast<i16>(a.x), static_cast<i16>(a.y), static_cast<i16>(b.x), static_cast<i16>(b.y));
  }
};

TEST_F(DemoCombats, EveryDemoScenarioOffersFightsOnItsFirstTurn) {
  bool assault = false;
  for (u32 id = 0; id < gEquipCount; ++id) assault = assault || HasSpecialYN(&gEquipment[id], kSpecialAssault);
  EXPECT_TRUE(assault) << "one type assaults";
  for (const char* stem : {"midway", "guadcnl"}) {
    SCOPED_TRACE(stem);
    LoadDemoScenario(stem);
    // Set after each load, so both scenarios are judged under the same light, weather and supply
    // rule whatever the load left in these globals.
    gSunOutYN = 1;
    gWeather = kWeatherClear;
    gSupplyRuleOn = 1;
    auto ground = [](const UnitRec& u) { return !IsPlaneYN(&u) && !IsShipYN(&u); };
    EXPECT_TRUE(AnyAttack([&](const UnitRec& a, const UnitRec& d) {
      return ground(a) && ground(d) && ClassOf(a) != kClassArtillery && Distance(a, d) == 1;
    })) << "land units in contact";
    EXPECT_TRUE(AnyAttack([&](const UnitRec& a, const UnitRec& d) {
      // The distance is only a first filter; CanAttackYN still decides whether this gun reaches
      // that target.
      return ClassOf(a) == kClassArtillery && ground(d) && Distance(a, d) <= 2;
    })) << "artillery in range";
    EXPECT_TRUE(AnyAttack([&](const UnitRec&, const UnitRec& d) {
      // The attacker is left open here: a unit of any class will do, as long as CanAttackYN lets
      // it attack the fortification.
      return ClassOf(d) == kClassFortification && GetHexTerrain(d.x, d.y) == kTerrainCity;
    })) << "a fortified town under attack";
    EXPECT_TRUE(AnyAttack([&](const UnitRec& a, const UnitRec& d) {
      return IsShipYN(&a) && ClassOf(d) == kClassSubmarine;
    })) << "a ship on a submarine";
    EXPECT_TRUE(AnyAttack([&](const UnitRec& a, const UnitRec& d) {
      return ClassOf(a) == kClassFighter && IsPlaneYN(&d);
    })) << "a fighter on a plane";
    // The land fight's preview expects losses on both sides within their strength.
    for (u32 s = 0; s < kUnitSlotCount; ++s) {
      // Unlike AnyAttack, this pass takes attackers from side 0 only.
      UnitRec& a = gUnits[s][0];
      if (!IsUnitOnMapYN(&a) || !ground(a) || ClassOf(a) == kClassArtillery) continue;
      for (u32 t = 0; t < kUnitSlotCount; ++t) {
        UnitRec& d = gUnits[t][1];
        if (!IsUnitOnMapYN(&d) || !ground(d) || Distance(a, d) != 1) continue;
        // The predicted losses are globals without a unit attached, so they are read straight
        // after the call for this pair, and only when it returns nonzero.
        if (!ResolveCombat(&a, &d, 0, 1)) continue;
        EXPECT_GE(gPredictedDefenderLoss, 0);
        // A defender of strength 10, for example, may be predicted to lose 0 to 10 points.
        EXPECT_LE(gPredictedDefenderLoss, d.strength);
        EXPECT_LE(gPredictedAttackerLoss, a.strength);
      }
    }
  }
}

}  // namespace
