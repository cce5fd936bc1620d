// The placement rules the deploy screen, the deployment phase and the purchase screen share:
// where a unit may stand, how it boards a transport, what placing and taking back do to pools,
// entrenchment and air patrols, the waiting list and its carousel, and the deployment hexes.
#include "screens/placement.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "engine/prefs.h"
#include "engine/screens.h"
#include "screens/deploy.h"
#include "screens/deploy_state.h"
#include "screens/deployphase.h"
#include "screens/entrench.h"
#include "screens/mapview_state.h"
#include "world/rules_fixture.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

using rulesfix::kAirLift;
using rulesfix::kCarrier;
using rulesfix::kDestroyer;
using rulesfix::kFighter;
using rulesfix::kFoot;
using rulesfix::kSeaLift;
using rulesfix::kTank;

// This id is the first one past the fixture's own equipment table. SetUp fills the record and
// raises gEquipCount by one so that the id counts as valid.
constexpr u16 kParatroops = rulesfix::kRulesEquipCount;  // foot soldiers who drop from the air
constexpr u8 kWater = 31;                                // deep sea, where the sea transport sails
constexpr u8 kCity = 0;

// Adds to the rules fixture what placing needs: a paratroop type, transports for both sides and an
// empty waiting list. Tests make a unit with Waiting, open hexes with Lists and put the unit down
// with PlaceAt or by the same calls.
class PlacementTest : public rulesfix::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // The base SetUp has to come first, because the foot record copied here is its work. The copy
    // differs in one special, so a different result comes from the air drop.
    gEquipment[kParatroops] = gEquipment[kFoot];
    gEquipment[kParatroops].specials[0] = kSpecialAirDrop;
    gEquipCount = kParatroops + 1;
    for (u32 p = 0; p < 2; ++p) {
      gScenario.airTransportEquip[p] = kAirLift;
      gScenario.seaTransportEquip[p] = kSeaLift;
      gScenario.airTransports[p] = 3;
      gScenario.seaTransports[p] = 3;
    }
    // The list, its top and the chosen units are globals, so a test must not find what an earlier
    // one left there.
    gUndeployedCount = 0;
    gUndeployedTop = 0;
    gUndeployedUnitPtr = nullptr;
    gDeploySelectedUnit = nullptr;
    gDeployMode = kDeployPlaceUndeployed;
    InstallPlacementHooks();
  }
  // Undoes the mode, the hook and the unit pointers before the base class takes its world down, so
  // that nothing still points at its units.
  void TearDown() override {
    SetGameMode(kModeScenarioGame);
    gUnitsSentOffMapHook = nullptr;
    gUndeployedUnitPtr = nullptr;
    gDeploySelectedUnit = nullptr;
    gUndeployedCount = 0;
    gUndeployedTop = 0;
    RulesTest::TearDown();
  }

  // A unit of the player waiting off the map.
  UnitRec& Waiting(u32 slot, u32 player, u16 equip) {
    UnitRec& u = Put(slot, player, equip, kUnplacedPos, kUnplacedPos);
    // The map is rebuilt after the flag is set, so that it is made from the unit's waiting state.
    u.offMap = 1;
    RebuildUnitMap();
    return u;
  }
  // A refused hex fails the test, but the assertion returns from this helper alone and the test's
  // body goes on.
  static void Lists(u32 player, u16 x, u16 y) { ASSERT_TRUE(AddDeployHex(player, x, y)); }
  // Places the unit where the test allows it and answers the transport it boarded.
  static u16 PlaceAt(UnitRec& u, u16 x, u16 y) {
    u16 transport = kNoEquip;
    EXPECT_TRUE(CanPlaceUnitYN(&u, x, y, &transport));
    // PlaceUndeployedUnit takes no unit; it places the one this pointer names. The transport it is
    // given is the one CanPlaceUnitYN has just chosen.
    gUndeployedUnitPtr = &u;
    PlaceUndeployedUnit(x, y, transport);
    return transport;
  }
};

struct BorderCase {
  u16 x, y;
};
class PlacementBorderTest : public PlacementTest, public ::testing::WithParamInterface<std::tuple<BorderCase, u32>> {};

TEST_P(PlacementBorderTest, BorderHexesAndTrueNeutralsAreRefusedInEveryMode) {
  const auto [hex, mode] = GetParam();
  SetGameMode(mode);
  // The hex is made one of the side's own deployment hexes, so outside the editor the refusal
  // cannot come from a missing entry in the list.
  Lists(0, hex.x, hex.y);
  UnitRec& u = Waiting(0, 0, kFoot);
  u16 transport = 0;
  EXPECT_FALSE(CanPlaceUnitYN(&u, hex.x, hex.y, &transport));
  EXPECT_EQ(transport, kNoEquip);
  // An interior hex of nobody's may be held by true neutrals, who take no units either.
  Lists(0, 5, 5);
  Hex(5, 5).owner = kTrueNeutralOwner;
  EXPECT_FALSE(CanPlaceUnitYN(&u, 5, 5, &transport));
}

// Six hexes in three modes make 18 runs. The hexes show the border's shape: two columns deep at
// the left and right, one row at the top and bottom.
INSTANTIATE_TEST_SUITE_P(
    Edges, PlacementBorderTest,
    ::testing::Combine(::testing::Values(BorderCase{0, 4}, BorderCase{1, 4},
                                         BorderCase{rulesfix::RulesTest::kWidth - 2, 4},
                                         BorderCase{rulesfix::RulesTest::kWidth - 1, 4}, BorderCase{5, 0},
                                         BorderCase{5, rulesfix::RulesTest::kHeight - 1}),
                       ::testing::Values(kModeScenarioEditor, kModeCampaignTransit, kModeScenarioGame)));

TEST_F(PlacementTest, OutsideTheEditorOnlyTheSidesOwnDeploymentHexesTakeUnits) {
  SetGameMode(kModeCampaignTransit);
  UnitRec& u = Waiting(0, 0, kFoot);
  Lists(1, 4, 4);
  Lists(0, 6, 4);
  u16 t = 0;
  EXPECT_FALSE(CanPlaceUnitYN(&u, 4, 4, &t)) << "another side's hex";
  EXPECT_FALSE(CanPlaceUnitYN(&u, 5, 4, &t)) << "nobody's hex";
  EXPECT_TRUE(CanPlaceUnitYN(&u, 6, 4, &t));
  // Hex 5, 4 was refused a moment ago as nobody's; only the mode has changed.
  SetGameMode(kModeScenarioEditor);
  EXPECT_TRUE(CanPlaceUnitYN(&u, 5, 4, &t)) << "the editor places anywhere";
}

TEST_F(PlacementTest, APlaneNeedsAFreeAirCellAndAGroundUnitAFreeGroundCell) {
  SetGameMode(kModeScenarioEditor);
  // The plane and the foot soldiers leave one layer free in their hexes, so the same hex must
  // refuse one kind of unit and take the other.
  Put(0, 1, kFighter, 5, 5);
  Put(1, 1, kFoot, 6, 5);
  UnitRec& plane = Waiting(2, 0, kFighter);
  UnitRec& foot = Waiting(3, 0, kFoot);
  u16 t = 0;
  EXPECT_FALSE(CanPlaceUnitYN(&plane, 5, 5, &t));
  EXPECT_TRUE(CanPlaceUnitYN(&plane, 6, 5, &t));
  EXPECT_TRUE(CanPlaceUnitYN(&foot, 5, 5, &t));
  EXPECT_FALSE(CanPlaceUnitYN(&foot, 6, 5, &t));
}

// For a case that is refused, poolAfter is not looked at.
struct AirDropCase {
  u32 mode;
  u8 poolBefore;
  bool placedByAir;
  u8 poolAfter;
};
class AirDropTest : public PlacementTest, public ::testing::WithParamInterface<AirDropCase> {};

TEST_P(AirDropTest, ParatroopsBoardTheSidesAirTransport) {
  const AirDropCase c = GetParam();
  SetGameMode(c.mode);
  gScenario.airTransports[0] = c.poolBefore;
  Lists(0, 5, 5);
  // A ground unit holds the hex, so only the drop can place them.
  Put(9, 1, kFoot, 5, 5);
  UnitRec& u = Waiting(0, 0, kParatroops);
  u16 t = 0;
  // An assertion, because the steps below would otherwise place a unit that was not allowed there.
  ASSERT_EQ(CanPlaceUnitYN(&u, 5, 5, &t), c.placedByAir);
  if (!c.placedByAir) return;
  EXPECT_EQ(t, kAirLift);
  gUndeployedUnitPtr = &u;
  PlaceUndeployedUnit(5, 5, t);
  EXPECT_EQ(+u.mode, kModeEmbarked);
  EXPECT_EQ(+u.embarkEquip, kAirLift);
  // Boarding changes how the unit counts: while carried by air it is a plane and takes the air
  // cell, although foot soldiers hold the ground below.
  EXPECT_TRUE(IsPlaneYN(&u));
  EXPECT_EQ(GetUnitAtHex(5, 5, kLayerAir), &u);
  EXPECT_EQ(+gAirLayerShown, 1);
  EXPECT_EQ(+gScenario.airTransports[0], c.poolAfter);
}

// In the editor the pool is neither needed nor spent: 0 still places the unit and 3 stays 3.
// Elsewhere a drop takes one, 2 to 1, and an empty pool means refusal.
INSTANTIATE_TEST_SUITE_P(Pools, AirDropTest,
                         ::testing::Values(AirDropCase{kModeScenarioEditor, 0, true, 0},
                                           AirDropCase{kModeScenarioEditor, 3, true, 3},
                                           AirDropCase{kModeCampaignTransit, 2, true, 1},
                                           AirDropCase{kModeCampaignTransit, 0, false, 0}));

TEST_F(PlacementTest, ALandUnitOnWaterBoardsTheSeaTransport) {
  Paint(5, 5, kWater);
  Lists(0, 5, 5);
  // The second pass uses slot 0 again, which works because the first ends by taking the unit off
  // the map.
  for (u32 mode : {kModeScenarioEditor, kModeCampaignTransit}) {
    SetGameMode(mode);
    gScenario.seaTransports[0] = 2;
    UnitRec& u = Waiting(0, 0, kFoot);
    EXPECT_EQ(PlaceAt(u, 5, 5), kSeaLift);
    EXPECT_EQ(+u.mode, kModeEmbarked);
    EXPECT_EQ(+u.embarkEquip, kSeaLift);
    EXPECT_EQ(GetUnitAtHex(5, 5, kLayerGround), &u);
    // In transit the pool goes from 2 to 1 on placing and back to 2 on taking off; in the editor
    // it is 2 throughout.
    EXPECT_EQ(+gScenario.seaTransports[0], mode == kModeScenarioEditor ? 2 : 1);
    TakeUnitOffMap(&u);
    EXPECT_EQ(+u.mode, kModeOwn);
    EXPECT_EQ(+u.embarkEquip, kNoEquip);
    EXPECT_EQ(+gScenario.seaTransports[0], 2) << "given back outside the editor, untouched in it";
  }
  SetGameMode(kModeCampaignTransit);
  gScenario.seaTransports[0] = 0;
  UnitRec& u = Waiting(0, 0, kFoot);
  u16 t = 0;
  EXPECT_FALSE(CanPlaceUnitYN(&u, 5, 5, &t)) << "no sea transport left";
}

TEST_F(PlacementTest, ATransportGivenBackToAFullPoolKeepsIt) {
  SetGameMode(kModeCampaignTransit);
  Paint(5, 5, kWater);
  Lists(0, 5, 5);
  UnitRec& u = Waiting(0, 0, kFoot);
  PlaceAt(u, 5, 5);
  // Filled by hand after the unit has boarded, so that the return meets a full pool. One more than
  // 255 in a byte would wrap to 0 and lose the whole pool.
  gScenario.seaTransports[0] = 255;
  TakeUnitOffMap(&u);
  EXPECT_EQ(+gScenario.seaTransports[0], 255);
}

TEST_F(PlacementTest, PlacedLandUnitsTakeTheTerrainsEntrenchmentArmourAtMostTwo) {
  SetGameMode(kModeScenarioEditor);
  Paint(4, 4, kCity);
  Paint(6, 4, kCity);
  // The limit of 2 for the tank would prove nothing on terrain that gives no more than 2, so that
  // is ruled out first.
  ASSERT_GT(gTerrainEntrenchment[kCity], 2);
  UnitRec& foot = Waiting(0, 0, kFoot);
  UnitRec& tank = Waiting(1, 0, kTank);
  PlaceAt(foot, 4, 4);
  PlaceAt(tank, 6, 4);
  EXPECT_EQ(+foot.entrench, gTerrainEntrenchment[kCity]);
  EXPECT_EQ(+tank.entrench, 2);
}

TEST_F(PlacementTest, AShipMovedInTheEditorTakesItsAirPatrolAlong) {
  SetGameMode(kModeScenarioEditor);
  // With water everywhere the ship may go to whichever hex the test picks.
  for (u16 x = 0; x < kWidth; ++x) {
    for (u16 y = 0; y < kHeight; ++y) Paint(x, y, kWater);
  }
  UnitRec& ship = Put(0, 0, kDestroyer, 5, 5);
  // Over the ship, north-east of it, north of it and south of it.
  UnitRec& over = Put(1, 0, kFighter, 5, 5);
  UnitRec& beside = Put(2, 0, kFighter, 6, 4);
  UnitRec& north = Put(3, 0, kFighter, 5, 4);
  UnitRec& south = Put(4, 0, kFighter, 5, 6);
  // The last argument is the plane's place as seen from the ship. The move uses it to find the
  // matching hex around the new position.
  AddToCap(&ship, &over, kCapSameHex);
  AddToCap(&ship, &beside, kDirNorthEast);
  AddToCap(&ship, &north, kDirNorth);
  AddToCap(&ship, &south, kDirSouth);
  // The ship goes to the top interior row, where north leads onto the border, and a plane of
  // the enemy holds the air south of it.
  Put(5, 1, kFighter, 7, 2);
  RebuildUnitMap();
  u16 sx = 7, sy = 1;
  u16 southX = sx, southY = sy;
  // Confirms the layout the test relies on: the hex south of 7, 1 is 7, 2, where the enemy plane
  // stands.
  ASSERT_TRUE(StepHex(kDirSouth, &southX, &southY));
  ASSERT_EQ(southX, 7);
  ASSERT_EQ(southY, 2);
  // Moving in the editor is a taking off followed by a placing, and the patrol links have to last
  // through both. A ship needs no transport, hence kNoEquip.
  TakeUnitOffMap(&ship);
  gUndeployedUnitPtr = &ship;
  PlaceUndeployedUnit(sx, sy, kNoEquip);
  u16 bx = sx, by = sy;
  // The expected hex is worked out from the ship's new place, because in a hex grid a diagonal
  // step can change the row or not, depending on the column.
  ASSERT_TRUE(StepHex(kDirNorthEast, &bx, &by));
  EXPECT_EQ(GetCapOf(&over), &ship);
  EXPECT_EQ(+over.x, sx);
  EXPECT_EQ(+over.y, sy);
  EXPECT_EQ(GetCapOf(&beside), &ship);
  EXPECT_EQ(+beside.x, bx);
  EXPECT_EQ(+beside.y, by);
  EXPECT_EQ(GetUnitAtHex(bx, by, kLayerAir), &beside);
  EXPECT_EQ(GetCapOf(&north), nullptr) << "north of the top row is the border";
  EXPECT_EQ(GetCapOf(&south), nullptr) << "the air south of it is taken";
  // The two planes that lose their patrol stay where they were; they are not moved with the ship
  // or taken off the map.
  EXPECT_EQ(+north.x, 5);
  EXPECT_EQ(+south.y, 6);
}

TEST_F(PlacementTest, ACarrierTakenOutOfPlaySendsItsPlanesIntoTheWaitingList) {
  SetGameMode(kModeScenarioEditor);
  for (u16 x = 0; x < kWidth; ++x) Paint(x, 5, kWater);
  UnitRec& carrier = Put(0, 0, kCarrier, 5, 5);
  UnitRec& a = Put(1, 0, kFighter, 5, 5);
  UnitRec& b = Put(2, 0, kFighter, 5, 5);
  for (UnitRec* plane : {&a, &b}) {
    // A carried plane is linked from both ends: the carrier notes the plane's slot and owner in a
    // free place, and the plane notes the carrier's. A negative place would mean that the carrier
    // is full.
    const i32 place = FindFreeCarriedPlace(&carrier);
    ASSERT_GE(place, 0);
    carrier.carriedSlot[place] = plane->slot;
    carrier.carriedOwner[place] = 0;
    plane->containerSlot = carrier.slot;
    plane->containerOwner = 0;
  }
  // Set to 1 because units coming back into the waiting list must reopen the side's deployment,
  // which the 0 expected below shows.
  gDeployDone[0] = 1;
  RebuildUnitMap();
  RebuildUndeployedList();
  ASSERT_EQ(gUndeployedCount, 0);
  // The links are dealt with while the carrier is still on the map. After both calls and the
  // rebuild the list holds three units, the carrier and its two planes, and the planes have no
  // container.
  RelinkContainerAndCapLinks(&carrier, kNoSlot);
  TakeUnitOffMap(&carrier);
  RebuildUndeployedList();
  EXPECT_EQ(gUndeployedCount, 3);
  EXPECT_EQ(gDeployDone[0], 0u);
  EXPECT_EQ(GetContainer(&a), nullptr);
  EXPECT_EQ(+a.offMap, 1);
}

// The carousel: which waiting unit each of the three places shows.
struct CarouselCase {
  // Top is the index in the waiting list of the unit in the middle place.
  u16 count, top;
  std::array<i32, 3> slots;  // -1: the place is empty
};
class CarouselTest : public PlacementTest, public ::testing::WithParamInterface<CarouselCase> {};

TEST_P(CarouselTest, ThePlacesShowTheWaitingUnitsAroundTheTop) {
  const CarouselCase c = GetParam();
  SetGameMode(kModeScenarioEditor);
  // All units are of one kind, so the list keeps them in slot order and an index in it equals the
  // slot number.
  for (u16 i = 0; i < c.count; ++i) Waiting(i, 0, kFoot);
  // Set before the rebuild on purpose, since the rebuild is what corrects a stale top.
  gUndeployedTop = c.top;
  UnitRec* middle = RebuildUndeployedList();
  ASSERT_EQ(gUndeployedCount, c.count);
  EXPECT_LT(gUndeployedTop, c.count == 0 ? 1 : c.count) << "a stale top is brought inside the list";
  for (u32 row = 0; row < 3; ++row) {
    const UnitRec* u = GetUndeployedListUnit(row);
    if (c.slots[row] < 0) {
      EXPECT_EQ(u, nullptr) << "row " << row;
    } else {
      ASSERT_NE(u, nullptr) << "row " << row;
      EXPECT_EQ(u->slot, c.slots[row]) << "row " << row;
    }
  }
  EXPECT_EQ(middle, GetUndeployedListUnit(1));
}

// The middle row shows the top, the rows beside it the units before and after, wrapping: 5 units
// with top 0 give 4, 0, 1. One unit shows in the middle alone, and two leave the first row empty
// so that neither appears twice. A top of 10 with 3 units becomes the last index, 2, not the
// remainder 1.
INSTANTIATE_TEST_SUITE_P(Lists, CarouselTest,
                         ::testing::Values(CarouselCase{0, 0, {-1, -1, -1}}, CarouselCase{1, 0, {-1, 0, -1}},
                                           CarouselCase{2, 0, {-1, 0, 1}}, CarouselCase{2, 1, {-1, 1, 0}},
                                           CarouselCase{5, 0, {4, 0, 1}}, CarouselCase{5, 4, {3, 4, 0}},
                                           CarouselCase{5, 2, {1, 2, 3}}, CarouselCase{3, 10, {1, 2, 0}}));

TEST_F(PlacementTest, TheWaitingListRunsByClassThenSlot) {
  SetGameMode(kModeScenarioEditor);
  Waiting(0, 0, kFighter);
  Waiting(1, 0, kTank);
  Waiting(2, 0, kFoot);
  Waiting(3, 0, kTank);
  Waiting(4, 1, kFoot);  // the other side's
  RebuildUndeployedList();
  ASSERT_EQ(gUndeployedCount, 4);
  // The list holds slot numbers: the foot soldiers in 2, the tanks in 1 and 3, then the fighter in
  // 0. Slot 4 belongs to the other side and is left out.
  EXPECT_EQ(std::vector<u16>(gUndeployedList, gUndeployedList + 4), (std::vector<u16>{2, 1, 3, 0}));
}

TEST_F(PlacementTest, FindDeployHexTellsTheCurrentSidesIndexAnotherSidesAndNobodys) {
  Lists(1, 3, 3);
  Lists(0, 4, 4);
  Lists(0, 6, 6);
  i32 lister = 9;
  // The answer is the index in the side's own list, where 4, 4 is 0 and 6, 6 is 1; the other
  // side's entry, added earlier, does not shift it.
  EXPECT_EQ(FindDeployHex(6, 6, &lister), 1);
  EXPECT_EQ(lister, 0);
  EXPECT_EQ(FindDeployHex(3, 3, &lister), kOtherPlayersDeployHex);
  EXPECT_EQ(lister, 1);
  EXPECT_EQ(FindDeployHex(5, 5, &lister), kNotADeployHex);
  EXPECT_EQ(lister, -1);
}

TEST_F(PlacementTest, DeploymentHexesOffTheMapLightNothing) {
  gScenario.deployHexCount[0] = 2;
  // Column 500 lies beyond the map, so it must be passed over without a write. The good entry
  // comes second, which shows that the loop goes on after a bad one.
  gScenario.deployHexes[0][0] = DeployHexRec{500, 3};
  gScenario.deployHexes[1][0] = DeployHexRec{4, 4};
  ClearHexHighlights();
  HighlightDeployHexes(0);
  u32 lit = 0;
  // The whole map is counted, so a highlight that landed on a wrong hex would be noticed too.
  for (const HexRec& hex : hexes_) lit += hex.highlight[0] == kHighlightLit ? 1 : 0;
  EXPECT_EQ(lit, 1u);
  EXPECT_EQ(+Hex(4, 4).highlight[0], kHighlightLit);
}

TEST_F(PlacementTest, TheNationLaidFallsBackToTheFirstPastTheSidesList) {
  gScenario.nationCount[0] = 2;
  gScenario.nations[0][0] = 14;
  gScenario.nations[1][0] = 6;
  gLayNationIndex[0] = 1;
  EXPECT_EQ(GetLayNation(0), 6);
  // The side has two nations, so index 4 is past its list and the first, 14, is used.
  gLayNationIndex[0] = 4;  // chosen in a scenario whose side had five
  EXPECT_EQ(GetLayNation(0), 14);
  gLayNationIndex[0] = 0;
}

// The last two fields are the answers: mode 2 for boarding and 0 for coming down, and air 1 for
// the air transport and 0 otherwise. For a case that is not allowed they are just filler.
struct SwitchCase {
  const char* name;
  u8 terrain;
  u16 equip;
  u8 mode;
  u16 embark;
  bool allowed;
  u8 answerMode, answerAir;
};
class TransportSwitchTest : public PlacementTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TransportSwitchTest, TheSwitchOffersTheOtherTransportWhereTheUnitStands) {
  const SwitchCase c = GetParam();
  SetGameMode(kModeCampaignTransit);
  Paint(5, 5, c.terrain);
  UnitRec& u = Put(0, 0, c.equip, 5, 5);
  u.mode = c.mode;
  u.embarkEquip = c.embark;
  RebuildUnitMap();
  // Both start at 9, which no case expects, so an answer that was never written fails the test.
  u8 mode = 9, air = 9;
  EXPECT_EQ(CanSwitchTransportHereYN(&u, &mode, &air), c.allowed) << c.name;
  if (!c.allowed) return;
  EXPECT_EQ(mode, c.answerMode) << c.name;
  EXPECT_EQ(air, c.answerAir) << c.name;
}

// The terrain decides where an airborne unit goes: over land it comes down on foot, over water it
// changes to a ship. A unit at sea may take to the air.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransportSwitchTest,
    ::testing::Values(SwitchCase{"on foot on land boards the air transport", 2, kFoot, kModeOwn, kNoEquip, true, 2, 1},
                      SwitchCase{"a tank cannot fly nor sail on land", 2, kTank, kModeOwn, kNoEquip, false, 0, 0},
                      SwitchCase{"airborne over land comes down", 2, kFoot, kModeEmbarked, kAirLift, true, 0, 0},
                      SwitchCase{"airborne over water takes a ship", kWater, kFoot, kModeEmbarked, kAirLift, true, 2,
                                 0},
                      SwitchCase{"at sea takes off", kWater, kFoot, kModeEmbarked, kSeaLift, true, 2, 1},
                      SwitchCase{"ships never switch", kWater, kDestroyer, kModeOwn, kNoEquip, false, 0, 0}));

}  // namespace

namespace {

struct CountCase {
  u8 coreSlots, auxSlots, reinforcements;
  u32 mode;
  std::vector<u16> slots;  // units with strength
  u32 forPurchase, auxWithReserve, core;
};
class SlotCountTest : public PlacementTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SlotCountTest, TheCountsStayInsideTheirPartsOfTheTable) {
  const CountCase& c = GetParam();
  SetGameMode(c.mode);
  gPlayers[0].coreSlots = c.coreSlots;
  gPlayers[0].auxSlots = c.auxSlots;
  gScenario.reinforcements[0] = c.reinforcements;
  // The units share one hex, which does no harm because the counts go by slot and strength.
  for (u16 slot : c.slots) Put(slot, 0, kFoot, 3, 3);
  // Slots 0 to 79 count with their gaps and whatever coreSlots says; from 80 on the count ends at
  // the first empty slot. In the first case 0, 2 and 80 make 3, and the empty 81 keeps 82 and 84
  // out.
  EXPECT_EQ(CountUnitsForPurchase(0), c.forPurchase);
  // The range starts at 80 and includes its far end: with auxSlots 2, slots 80 and 82 count and 84
  // does not. Reinforcements are added on top, so 80, 81 and a reserve of 4 make 6.
  EXPECT_EQ(CountAuxUnitsWithReserve(0), c.auxWithReserve);
  // This count does follow coreSlots: with 0 the unit in slot 5 is left out. A limit of 120 still
  // finds the unit in 79 but does not run on into the auxiliary part.
  EXPECT_EQ(CountCoreUnits(0), c.core);
}

INSTANTIATE_TEST_SUITE_P(Tables, SlotCountTest,
                         ::testing::Values(
                             // Both ends of the auxiliary range count; the purchase count stops at the first gap.
                             CountCase{3, 2, 0, kModeScenarioEditor, {0, 2, 80, 82, 84}, 3, 2, 2},
                             CountCase{3, 2, 4, kModeCampaignTransit, {0, 80, 81}, 3, 6, 1},
                             // A full auxiliary part reaches slot 199 and no further; core limits past 79 stop there.
                             CountCase{120, 120, 0, kModeScenarioEditor, {79, 199}, 1, 1, 1},
                             CountCase{0, 0, 0, kModeScenarioEditor, {5}, 1, 0, 0}));

}  // namespace

namespace {

struct ArrowCase {
  u16 count, top;
  u32 arrow;  // 0 back, 2 forward
  u16 topAfter;
};
class CarouselArrowTest : public PlacementTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(CarouselArrowTest, TheArrowsWrapAtBothEndsAndDoNothingForOneUnit) {
  const ArrowCase c = GetParam();
  SetGameMode(kModeScenarioEditor);
  for (u16 i = 0; i < c.count; ++i) Waiting(i, 0, kFoot);
  RebuildUndeployedList();
  // Set after the rebuild, so the click starts from exactly this top.
  gUndeployedTop = c.top;
  ElementRec arrow{};
  arrow.value = c.arrow;
  DeployPhaseListScrollClick(&arrow);
  EXPECT_EQ(gUndeployedTop, c.topAfter);
  // The arrow also changes the unit to be placed: it is the one in the middle, and thus the list
  // entry at the new top.
  EXPECT_EQ(gUndeployedUnitPtr, GetUndeployedListUnit(1));
  if (c.count > 0) {
    EXPECT_EQ(gUndeployedUnitPtr->slot, gUndeployedList[c.topAfter]);
  }
}

// Back from 0 goes to 4 and forward from 4 to 0 in a list of five. With two units, forward from 1
// gives 0, and a single unit stays at 0 both ways.
INSTANTIATE_TEST_SUITE_P(Ends, CarouselArrowTest,
                         ::testing::Values(ArrowCase{1, 0, 0, 0}, ArrowCase{1, 0, 2, 0}, ArrowCase{5, 0, 0, 4},
                                           ArrowCase{5, 4, 2, 0}, ArrowCase{5, 2, 2, 3}, ArrowCase{5, 2, 0, 1},
                                           ArrowCase{2, 1, 2, 0}));

}  // namespace
