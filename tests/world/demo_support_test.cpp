// The Straits offer every kind of support fire and special engagement on both sides.
#include <gtest/gtest.h>

#include <functional>

#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "world/attack.h"
#include "world/combat.h"
#include "world/fileflags.h"
#include "world/map.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world_dialog_fixture.h"

namespace {

// All checks are built from Any, which can be nested: an outer call picks a unit and the inner
// calls look for the friends or enemies that must stand near it.
class DemoSupport : public DemoFolderTest {
 protected:
  void SetUp() override {
    DemoFolderTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here, or the scenario would be loaded without its folder.
    if (HasFatalFailure()) return;
    LoadDemoScenario("guadcnl");
    // Fixed after the load, so that the CanAttackYN calls below are judged by day, in clear
    // weather and with the supply rule on.
    gSunOutYN = 1;
    gWeather = kWeatherClear;
    gSupplyRuleOn = 1;
  }
  static u8 ClassOf(const UnitRec& u) { return GetUnitClass(&u); }
  static i32 Distance(const UnitRec& a, const UnitRec& b) {
    return GetHexDistance(static_cast<i16>(a.x), static_cast<i16>(a.y), static_cast<i16>(b.x), static_cast<i16>(b.y));
  }
  static bool Ground(const UnitRec& u) { return !IsPlaneYN(&u) && !IsShipYN(&u); }
  // Whether some unit of player p and some pair around it pass the test.
  static bool Any(u32 p, const std::function<bool(const UnitRec&)>& test) {
    for (u32 s = 0; s < kUnitSlotCount; ++s) {
      const UnitRec& u = gUnits[s][p];
      // Units off the map are skipped before the test sees them, so the lambdas may use a unit's
      // coordinates freely.
      if (IsUnitOnMapYN(&u) && test(u)) return true;
    }
    return false;
  }
};

TEST_F(DemoSupport, EachSupportAndEngagementIsThereForBothSides) {
  bool bombSize = false;
  bool ownSound = false;
  bool nightFighter = false;
  for (u32 id = 0; id < gEquipCount; ++id) {
    const EquipRec& e = gEquipment[id];
    // The three flags are independent: each may be met by a different type, and once true they
    // stay true.
    bombSize = bombSize || (e.unitClass == 17 && e.bomberSize == 50);
    ownSound = ownSound || e.attackSound != 0;
    nightFighter = nightFighter || (e.unitClass == 15 && HasSpecialYN(&e, kSpecialNight));
  }
  EXPECT_TRUE(bombSize && ownSound && nightFighter);
  for (u32 p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const u32 enemy = 1 - p;
    // Reach is taken as the straight hex distance against the bomber's maximum move: with a
    // maxMove of 8, a target 8 hexes away counts and one 9 away does not. Enemy planes of class 16
    // or 17 are considered.
    auto reachedByBomber = [&](const UnitRec& target) {
      return Any(enemy, [&](const UnitRec& b) {
        const u8 c = ClassOf(b);
        return (c == 16 || c == 17) && Distance(b, target) <= GetCurEquip(&b)->maxMove;
      });
    };
    EXPECT_TRUE(Any(p, [&](const UnitRec& d) {
      if (!Ground(d)) return false;
      const bool guns = Any(p, [&](const UnitRec& g) {
        // A distance below 2 without the same hex leaves just the neighbours. Comparing the
        // coordinates also keeps a gun from counting as its own support.
        return ClassOf(g) == kClassArtillery && !(g.x == d.x && g.y == d.y) && Distance(g, d) < 2;
      });
      const bool attacker = Any(enemy, [&](const UnitRec& a) {
        // Only attackers with range 0 count, so the fight is one at close quarters and not a
        // bombardment.
        return Ground(a) && GetCurEquip(&a)->range == 0 && CanAttackYN(&a, &d, 1, 0);
      });
      // Both must hold for the same defender; guns beside one unit and an attacker beside another
      // prove nothing.
      return guns && attacker;
    })) << "artillery beside a defended unit";
    EXPECT_TRUE(Any(p, [&](const UnitRec& d) {
      // The bomber's reach and the unit beside the target are tied to one target in the same way;
      // the next check repeats this with a fighter.
      return Ground(d) && reachedByBomber(d) &&
             Any(p, [&](const UnitRec& f) { return ClassOf(f) == 6 && Distance(f, d) == 1; });
    })) << "air defence beside a unit a bomber can reach";
    EXPECT_TRUE(Any(p, [&](const UnitRec& d) {
      return Ground(d) && reachedByBomber(d) &&
             Any(p, [&](const UnitRec& f) { return ClassOf(f) == kClassFighter && Distance(f, d) == 1; });
    })) << "a fighter beside a bomber's target";
    EXPECT_TRUE(Any(p, [&](const UnitRec& ship) {
      const u8 terrain = GetHexTerrain(ship.x, ship.y);
      // The ship must lie in a port hex of either kind, with an enemy of class 0 on a neighbouring
      // hex.
      return IsShipYN(&ship) && (terrain == kTerrainPort || terrain == kTerrainPort2) &&
             Any(enemy, [&](const UnitRec& a) { return ClassOf(a) == 0 && Distance(a, ship) == 1; });
    })) << "a ship in port beside enemy infantry";
    EXPECT_TRUE(Any(p, [&](const UnitRec& sub) {
      return ClassOf(sub) == kClassSubmarine &&
             Any(enemy, [&](const UnitRec& d) { return ClassOf(d) == 9 && Distance(d, sub) <= 2; });
    })) << "a submarine near a destroyer";
    EXPECT_TRUE(Any(p, [&](const UnitRec& b) {
      if (ClassOf(b) != 17) return false;
      // A town is a hex and not a unit, so Any cannot look for it and the whole map is walked for
      // each bomber.
      for (u16 y = 0; y < gMap.height; ++y) {
        for (u16 x = 0; x < gMap.width; ++x) {
          const HexRec* hex = GetHex(x, y);
          // The owner is compared as a signed value, and the town must belong to the other player,
          // not merely be outside this one's hands.
          if (hex->terrain != kTerrainCity || hex->owner != static_cast<i8>(enemy)) continue;
          if (GetHexDistance(static_cast<i16>(b.x), static_cast<i16>(b.y), static_cast<i16>(x), static_cast<i16>(y)) == 1)
            return true;
        }
      }
      return false;
    })) << "a level bomber beside an enemy town";
  }
}

}  // namespace
