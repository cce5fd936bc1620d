// What the game screen's map shares with the placement screens: a bought unit placed on a lit
// hex, and the choice of the ship a fighter will cover.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/equip.h"
#include "screens/deploy_state.h"
#include "screens/game_screen_fixture.h"
#include "screens/placement.h"
#include "screens/purchase_state.h"
#include "world/orderflags.h"
#include "world/units.h"

namespace {

// Drives the placement side of the game screen's map with real clicks. The helpers find a unit of
// a given class and turn a hex into a full press and release. The tests set up the purchase, the
// deploy mode or the covering candidates directly in the globals, click, and read the outcome back
// from the same globals. That shared state outlives a test, so TearDown clears it.
class GameMapPlacementTest : public gamescreenfix::GameScreenTest {
 protected:
  // The grid keeps pointers into the unit table; tests that follow in this process start clean.
  void TearDown() override {
    GameScreenTest::TearDown();
    std::memset(gHexUnits, 0, sizeof gHexUnits);
    gDeployMode = kDeployPlaceUndeployed;
    gPurchasedUnit = nullptr;
  }
  static UnitRec* FirstOfClass(u32 player, u8 unitClass) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      // An empty slot has strength 0, so its equipment is not looked up.
      const EquipRec* e = u->strength != 0 ? GetCurEquip(u) : nullptr;
      if (e != nullptr && e->unitClass == unitClass && IsUnitOnMapYN(u)) return u;
    }
    return nullptr;
  }
  bool ClickHex(u16 col, u16 row, u8 button = SDL_BUTTON_LEFT) {
    const auto [x, y] = HexCentre(col, row);
    // The motion comes first so that the pointer is already over the hex when the button goes
    // down.
    return Run({Motion(x, y), Button(true, x, y, button), Button(false, x, y, button)});
  }
};

TEST_F(GameMapPlacementTest, ABoughtUnitIsPlacedOnlyOnAHexLitForIt) {
  UnitRec* u = FirstUnitOf(0);
  ASSERT_NE(u, nullptr);
  // The position is kept before the unit leaves the map, since the clicks and the last checks
  // still need its old hex.
  const u16 x = u->x, y = u->y;
  RelinkContainerAndCapLinks(u, kNoSlot);
  TakeUnitOffMap(u);
  gPurchasedUnit = u;
  // The highlight is written by hand, so the two clicks differ in nothing but the state of the
  // hex.
  GetHex(x, y)->highlight[0] = kHighlightNone;
  ASSERT_TRUE(ClickHex(x, y));
  EXPECT_EQ(gPurchasedUnit, u) << "an unlit hex takes nothing";
  EXPECT_EQ(+u->offMap, 1);
  GetHex(x, y)->highlight[0] = kHighlightLit;
  ASSERT_TRUE(ClickHex(x, y));
  EXPECT_EQ(gPurchasedUnit, nullptr);
  EXPECT_EQ(+u->offMap, 0);
  EXPECT_EQ(+u->x, x);
  EXPECT_EQ(+u->y, y);
  EXPECT_EQ(gSelectedUnit, nullptr);
}

TEST_F(GameMapPlacementTest, TheShipChoiceEndsWithAClickOnAShipOrARightClick) {
  UnitRec* fighter = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && fighter == nullptr; ++slot) {
    UnitRec* u = &gUnits[slot][0];
    const EquipRec* e = u->strength != 0 ? GetCurEquip(u) : nullptr;
    // A fighter that already covers a ship is passed over, or the later check of its cover would
    // prove nothing.
    if (e != nullptr && e->unitClass == kClassFighter && IsUnitOnMapYN(u) && GetCapOf(u) == nullptr) fighter = u;
  }
  UnitRec* ship = FirstOfClass(0, kClassCarrier);
  ASSERT_NE(fighter, nullptr);
  ASSERT_NE(ship, nullptr);
  gSelectedUnit = fighter;
  // With the other entries emptied, the carrier is the one candidate on offer.
  for (UnitRec*& c : gCapCandidates) c = nullptr;
  gCapCandidates[0] = ship;
  gCapCandidateSlots[0] = kCapSameHex;
  BeginCapShipChoice();
  EXPECT_EQ(gDeployMode, kDeployCapShipChoice);
  EXPECT_EQ(+GetHex(ship->x, ship->y)->highlight[1], kHighlightLit) << "marked for every player";
  CentreOn(ship);
  gAirLayerShown = 0;
  ASSERT_TRUE(ClickHex(ship->x, ship->y));
  EXPECT_EQ(GetCapOf(fighter), ship);
  EXPECT_EQ(gDeployMode, kDeploySelectMove);
  EXPECT_EQ(gSelectedUnit, nullptr);
  // The left click has already ended the choice, so the mode is set again to try the right click
  // by itself.
  gDeployMode = kDeployCapShipChoice;
  ASSERT_TRUE(ClickHex(ship->x, ship->y, SDL_BUTTON_RIGHT));
  EXPECT_EQ(gDeployMode, kDeploySelectMove);
}

}  // namespace
