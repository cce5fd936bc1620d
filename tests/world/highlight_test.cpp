/*
 * Checks how the highlight functions mark hexes for the selected unit's moves and for placing a
 * unit that is off the map. The reach test follows a fixed order: reset the move points, set
 * gSelectedUnit, compute the range, then highlight. The placement tests need no range, only an
 * offMap unit. Results are read from the highlight byte that a hex holds per player.
 */
#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "world/fog.h"
#include "world/movement.h"
#include "world/unitrules.h"

namespace {

using namespace rulesfix;

class Highlights : public RulesTest {};

TEST_F(Highlights, ReachableHexesByLayer) {
  // With one foot point, (4,4) is in walking range while (4,3), two steps away, needs the truck,
  // so the two highlight values can be told apart.
  gEquipment[kFoot].maxMove = 1;
  UnitRec& unit = Put(0, 0, kFoot, 4, 5);
  unit.mountEquip = kTruck;
  ResetUnitMovePoints(&unit);
  gSelectedUnit = &unit;
  ComputeMoveRange(&unit);
  HighlightReachableHexes(0);
  EXPECT_EQ(Hex(4, 4).highlight[0], kHighlightLit) << "reached on foot";
  EXPECT_EQ(Hex(4, 3).highlight[0], kHighlightTransport) << "reached only by the truck";
  EXPECT_EQ(Hex(4, 5).highlight[0], kHighlightLit) << "the start hex";
  EXPECT_EQ(Hex(0, 0).highlight[0], kHighlightNone) << "outside the interior";
  EXPECT_EQ(Hex(4, 4).highlight[1], kHighlightNone) << "another player's layer is untouched";
  // The range is not computed again, so the flag alone has to empty the layer, including the hexes
  // lit by the first call.
  unit.cannotMove = 1;
  HighlightReachableHexes(0);
  for (const HexRec& h : hexes_) EXPECT_EQ(h.highlight[0], kHighlightNone);
}

TEST_F(Highlights, PlacementAroundASourceSkipsImpassableAndTakenHexes) {
  Paint(4, 4, kTerrainCity);
  Hex(4, 4).owner = 0;
  Hex(4, 4).startOwner = 0;
  Hex(4, 4).nation = 0;
  Paint(4, 3, kTerrainFirstWater);  // the foot unit cannot stand there
  Put(5, 0, kFoot, 5, 4);           // taken
  Paint(9, 8, kTerrainCity);        // a source whose neighbours leave the interior
  Hex(9, 8).owner = 0;
  Hex(9, 8).startOwner = 0;
  Hex(9, 8).nation = 0;
  // Filled by hand instead of through Put, because the unit must be off the map and hold no hex.
  UnitRec& bought = gUnits[0][0];
  bought = UnitRec{};
  RulesTest::ClearLinks(&bought);
  bought.equip = kFoot;
  bought.mountEquip = kNoEquip;
  bought.embarkEquip = kNoEquip;
  bought.nation = 0;
  bought.strength = 10;
  bought.offMap = 1;
  Hex(2, 2).highlight[0] = kHighlightLit;
  HighlightPlacementHexes(&bought);
  EXPECT_EQ(Hex(2, 2).highlight[0], kHighlightNone) << "cleared first";
  EXPECT_EQ(Hex(4, 4).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(4, 3).highlight[0], kHighlightNone);
  EXPECT_EQ(Hex(5, 4).highlight[0], kHighlightNone);
  EXPECT_EQ(Hex(4, 5).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(3, 4).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(9, 8).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(10, 8).highlight[0], kHighlightNone) << "outside the interior";
  EXPECT_EQ(Hex(9, 9).highlight[0], kHighlightNone);
}

TEST_F(Highlights, ImmobileEquipmentLightsOnlyItsSource) {
  gEquipment[kTowed].moveMode = 11;  // immobile: no row of costs
  UnitRec& gun = Put(0, 0, kTowed, 4, 4);
  gun.offMap = 1;
  RebuildUnitMap();
  LightPlacementAround(4, 4, &gun);
  u32 lit = 0;
  // Counting over the whole map also catches a hex lit by mistake far from the source.
  for (const HexRec& h : hexes_) lit += h.highlight[0] == kHighlightLit ? 1 : 0;
  EXPECT_EQ(lit, 1u);
}

}  // namespace
