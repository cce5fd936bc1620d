/*
 * Checks the unit table and what is derived from it: the map from hexes to units, the search for
 * free slots, the closing of gaps in the auxiliary slots, the links between carriers, planes and
 * cap units, and the drawing of unit icons. gUnits is indexed by slot and then player. Units refer
 * to one another by slot and owner instead of by pointer, so moving a record means rewriting the
 * links at both ends. gHexUnits is a copy of positions, which goes stale when a test writes a unit
 * directly, until RebuildUnitMap or UpdateUnitMapPlace runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/resources.h"
#include "engine/vfx.h"
#include "screens/deploy_state.h"
#include "world/units.h"
#include "shapefile.h"
#include "world/iconfacing.h"
#include "screens/gamescreen_state.h"
#include "world/scenario_state.h"
#include "battlekit.h"
#include "world_fixture.h"

namespace {

// A 10 x 8 map of clear ground and an empty unit table; players 0 and 1 present.
class UnitTable : public WorldFolderTest {
 protected:
  void SetUp() override {
    WorldFolderTest::SetUp();
    battlekit::BuildOpenMap(hexes_, 10, 8, 2);
    battlekit::ClearUnits();
    battlekit::ActivateSides(2, 10);
    gScenario = ScenarioRec{};
    gSelectedUnit = nullptr;
    gAirLayerShown = 0;
  }
  void TearDown() override {
    // hexes_ dies with the fixture, so the map is emptied before then.
    gMap = MapRec{};
    WorldFolderTest::TearDown();
  }
  static UnitRec& Put(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    return battlekit::Place(slot, player, equip, x, y);
  }
  std::vector<HexRec> hexes_;
};

TEST_F(UnitTable, AddressingOutsideTheTableGivesNone) {
  EXPECT_EQ(GetUnit(200, 0), nullptr);
  EXPECT_EQ(GetUnit(0, 6), nullptr);
  // The last valid pair: 200 slots, 0 to 199, by 6 players, 0 to 5.
  EXPECT_EQ(GetUnit(199, 5), &gUnits[199][5]);
  // 7 is a marker, there to show that an unknown group writes neither output.
  u32 first = 7, end = 7;
  GetUnitSlotRange(3, 0, &first, &end);
  EXPECT_EQ(first, 7u) << "another group leaves the outputs";
  gPlayers[1].auxSlots = 5;
  GetUnitSlotRange(1, 1, &first, &end);
  // Auxiliary slots start at 80 and the end is exclusive, so 5 of them are 80 to 84.
  EXPECT_EQ(first, 80u);
  EXPECT_EQ(end, 85u);
}

TEST_F(UnitTable, PredicatesAnswerFalseForNoUnitOrBadData) {
  EXPECT_FALSE(IsUnitOnMapYN(nullptr));
  EXPECT_FALSE(IsPlaneYN(nullptr));
  EXPECT_FALSE(IsShipYN(nullptr));
  UnitRec& u = Put(0, 0, kFighter, 1, 1);
  EXPECT_TRUE(IsPlaneYN(&u));
  u.equip = 5000;
  EXPECT_FALSE(IsPlaneYN(&u)) << "an equipment id past the table";
  u.equip = kSeaTransport;
  // The two ship tests are not interchangeable: the one that takes a unit accepts a sea transport,
  // the one that takes an equipment id refuses it.
  EXPECT_TRUE(IsShipYN(&u));
  EXPECT_FALSE(IsShipEquipYN(kSeaTransport)) << "sea transports are not counted as ships";
  EXPECT_TRUE(IsShipEquipYN(kBattleship));
  u.equip = kSubmarine;
  EXPECT_TRUE(IsRepairableShipYN(&u));
  u.equip = kDestroyer;
  EXPECT_FALSE(IsRepairableShipYN(&u));
  u.offMap = 1;
  EXPECT_FALSE(IsUnitOnMapYN(&u));
  EXPECT_TRUE(!IsUnitInPlayYN(&u));
  // The list is indexed by place first and player second. A nation missing from the player's list
  // gives 5.
  gScenario.nations[0][1] = 14;
  gScenario.nations[1][1] = 28;
  gScenario.nationCount[1] = 2;
  EXPECT_EQ(GetPlayerNationIndex(28, 1), 1u);
  EXPECT_EQ(GetPlayerNationIndex(23, 1), 5u);
}

TEST_F(UnitTable, UnitMapKeepsTheUnitEnteredLast) {
  // A cell holds one unit per layer, so of the three ground units put on (4, 4) just one can be
  // found there.
  Put(3, 0, kInfantry, 4, 4);
  Put(1, 1, kInfantry, 4, 4);
  Put(2, 1, kFighter, 4, 4);
  // Slot 80 is looked at only when the player's auxiliary count covers it.
  gPlayers[1].auxSlots = 1;
  Put(80, 1, kInfantry, 4, 4);
  UnitRec& aboard = Put(4, 0, kFighter, 6, 6);
  // The container link names slot 0 of player 0, where the carrier is placed below. Both stand on
  // (6, 6), so it is this link that keeps the plane off the map.
  aboard.containerSlot = 0;
  aboard.containerOwner = 0;
  Put(0, 0, kCarrier, 6, 6);
  Put(5, 2, kInfantry, 1, 1);  // player 2 is absent
  RebuildUnitMap();
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), &gUnits[80][1]);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerAir), &gUnits[2][1]);
  EXPECT_EQ(GetUnitAtHex(6, 6, kLayerAir), nullptr) << "a plane aboard a carrier is not on the map";
  EXPECT_EQ(GetUnitAtHex(1, 1, kLayerGround), nullptr);
  EXPECT_EQ(GetUnitAtHex(4, 4, -1), nullptr);
  EXPECT_EQ(GetUnitAtHex(4, 4, 3), nullptr);
}

TEST_F(UnitTable, OneUnitsChangeLeavesTheMapAsARebuildWouldMakeIt) {
  // Two ground units of player 0 share (3,3), slot 4 holding the cell; a fighter flies over it;
  // player 1's infantry stands at (6,6).
  struct Case {
    const char* what;
    u32 slot, player;
    // Writes only the unit's record, as game code would, and leaves the map stale. Taking the
    // holder away from (3, 3) is the hard case: the cell remembers one ground unit, so slot 2 has
    // to be found again from the table.
    void (*change)(UnitRec&);
  };
  const Case cases[] = {
      {"the holder moves away and uncovers the other", 4, 0, [](UnitRec& u) { u.x = 5; }},
      {"the covered one moves away", 2, 0, [](UnitRec& u) { u.x = 5; }},
      {"the covered one stays covered", 2, 0, [](UnitRec& u) { u.experience = 9; }},
      {"a unit moves under the holder's cell from before it", 0, 1, [](UnitRec& u) { u.x = 3, u.y = 3; }},
      {"the fighter becomes a ground unit", 7, 0, [](UnitRec& u) { u.equip = kInfantry; }},
      {"the holder is destroyed", 4, 0, [](UnitRec& u) { u.strength = 0; }},
      {"the holder goes off the map", 4, 0, [](UnitRec& u) { u.offMap = 1; }},
      {"a slot past the player's range is never mapped", 50, 0, [](UnitRec& u) { u.x = 1; }},
      {"an empty slot gets a unit", 9, 1, [](UnitRec& u) { u = battlekit::Place(9, 1, kInfantry, 3, 3); }},
  };
  for (const Case& c : cases) {
    battlekit::ClearUnits();
    Put(2, 0, kInfantry, 3, 3);
    Put(4, 0, kInfantry, 3, 3);
    Put(7, 0, kFighter, 3, 3);
    Put(0, 1, kInfantry, 6, 6);
    Put(50, 0, kInfantry, 8, 1);
    RebuildUnitMap();
    UnitRec& unit = gUnits[c.slot][c.player];
    // Must be taken before the change, because afterwards the record no longer tells which cell
    // and layer the unit held.
    const UnitMapPlaceRec before = UnitMapPlaceOf(&unit);
    c.change(unit);
    UpdateUnitMapPlace(&unit, before);
    static UnitMapCellRec updated[kMaxMapSize][kMaxMapSize];
    // Keeps the result of the single update, then lets a full rebuild overwrite the map. Comparing
    // the whole array also catches a wrong cell far from the unit.
    std::memcpy(updated, gHexUnits, sizeof updated);
    RebuildUnitMap();
    EXPECT_EQ(std::memcmp(updated, gHexUnits, sizeof updated), 0) << c.what;
  }
}

TEST_F(UnitTable, PreferredLayerFallsBackToTheOther) {
  // Hex (2, 2) has a unit on both layers and shows the preference. Hex (3, 3) has just a fighter
  // and shows the fallback.
  Put(0, 0, kInfantry, 2, 2);
  Put(1, 0, kFighter, 3, 3);
  Put(2, 0, kFighter, 2, 2);
  RebuildUnitMap();
  EXPECT_EQ(GetUnitAtHex(3, 3, kLayerPreferred), &gUnits[1][0]) << "ground empty: the air unit";
  EXPECT_EQ(GetUnitAtHex(2, 2, kLayerPreferred), &gUnits[0][0]);
  gAirLayerShown = 1;
  EXPECT_EQ(GetUnitAtHex(2, 2, kLayerPreferred), &gUnits[2][0]);
  gSelectedUnit = &gUnits[0][0];  // a ground unit prefers the ground, but it is itself there
  EXPECT_EQ(GetUnitAtHex(2, 2, kLayerPreferred), &gUnits[2][0]);
}

TEST_F(UnitTable, FreeSlotsCountHeavyShipsThreeTimes) {
  Put(0, 0, kBattleship, 1, 1);
  Put(1, 0, kBattleship, 2, 1);
  Put(3, 0, kInfantry, 3, 1);
  gScenario.navalCoreLimit[0] = 6;
  gScenario.coreLimit[0] = 2;
  EXPECT_EQ(FindFreeUnitSlot(0, kSlotNavalCore), kNoFreeSlot) << "2 x 3 = 6 reaches the limit";
  gScenario.navalCoreLimit[0] = 7;
  // The two battleships count as 6, which is below 7, so a slot is given although a third would
  // make 9. Slot 2 is the first gap, and the land search returns the same one, so both kinds share
  // the core slots.
  EXPECT_EQ(FindFreeUnitSlot(0, kSlotNavalCore), 2);
  EXPECT_EQ(FindFreeUnitSlot(0, kSlotLandCore), 2);
  Put(2, 0, kInfantry, 4, 1);
  EXPECT_EQ(FindFreeUnitSlot(0, kSlotLandCore), kNoFreeSlot) << "no gap left in the range";
  gPlayers[0].auxSlots = 2;
  Put(80, 0, kInfantry, 5, 1);
  EXPECT_EQ(FindFreeUnitSlot(0, kSlotAux), 81);
  Put(81, 0, kInfantry, 6, 1);
  EXPECT_EQ(FindFreeUnitSlot(0, kSlotAux), kNoFreeSlot);
}

TEST_F(UnitTable, CompactionFillsGapsFromTheEnd) {
  // Four auxiliary slots cover 80 to 83, and slot 81 is the gap.
  gPlayers[1].auxSlots = 4;
  Put(80, 1, kInfantry, 1, 1);
  Put(82, 1, kInfantry, 2, 1);
  Put(83, 1, kTruck, 3, 1);
  CompactAuxSlots(1);
  EXPECT_EQ(gPlayers[1].auxSlots, 3);
  EXPECT_EQ(+gUnits[81][1].equip, kTruck) << "the unit of 83 moves to 81";
  // The record carries its own slot number, which has to change along with its place in the table.
  EXPECT_EQ(gUnits[81][1].slot, 81);
  // A strength of 0 marks the slot left behind as empty.
  EXPECT_EQ(gUnits[83][1].strength, 0);
  EXPECT_EQ(GetUnitAtHex(3, 1, kLayerGround), &gUnits[81][1]) << "the unit map follows";
}

TEST_F(UnitTable, CompactionKeepsCarrierAndCapLinksBothWays) {
  gPlayers[0].auxSlots = 4;
  UnitRec& carrier = Put(5, 0, kCarrier, 5, 5);
  UnitRec& ship = Put(6, 0, kDestroyer, 7, 5);
  UnitRec& fighter = Put(82, 0, kFighter, 7, 4);
  UnitRec& plane = Put(83, 0, kFighter, 5, 5);
  // The carrier's link is written by hand at both ends, while AddToCap sets up the cap link.
  carrier.carriedSlot[0] = 83;
  carrier.carriedOwner[0] = 0;
  plane.containerSlot = 5;
  plane.containerOwner = 0;
  AddToCap(&ship, &fighter, 0);
  ASSERT_EQ(GetCapIndex(&fighter), 0);
  ASSERT_EQ(GetContainerSlot(&plane), 0);
  CompactAuxSlots(0);
  EXPECT_EQ(gPlayers[0].auxSlots, 2);
  // Slots 80 and 81 were empty, so the last unit, 83, goes to 80 and then 82 goes to 81. The
  // references plane and fighter still name the old slots, which is why new ones are taken here.
  const UnitRec& movedPlane = gUnits[80][0];
  const UnitRec& movedFighter = gUnits[81][0];
  EXPECT_EQ(carrier.carriedSlot[0], 80);
  EXPECT_EQ(GetCarriedUnit(&carrier, 0), &movedPlane);
  EXPECT_EQ(GetContainer(&movedPlane), &carrier);
  EXPECT_EQ(ship.capSlot[0], 81);
  EXPECT_EQ(GetCapUnit(&ship, 0), &movedFighter);
  EXPECT_EQ(GetCapOf(&movedFighter), &ship);
  EXPECT_EQ(GetCapIndex(&movedFighter), 0);
}

TEST_F(UnitTable, RemovalCutsLinksAtBothEnds) {
  UnitRec& carrier = Put(0, 1, kCarrier, 5, 5);
  UnitRec& plane = Put(1, 1, kFighter, 5, 5);
  UnitRec& fighter = Put(2, 1, kFighter, 5, 4);
  // Uses the third place instead of the first, so the links are found only if the search goes past
  // empty places.
  carrier.carriedSlot[2] = 1;
  carrier.carriedOwner[2] = 1;
  plane.containerSlot = 0;
  plane.containerOwner = 1;
  AddToCap(&carrier, &fighter, 0);
  gDeployDone[1] = 1;
  // 230 lies past the table's 200 slots, so there is no new place to link to and the links are
  // cut. The plane goes off the map with its carrier, and the player's deployment counts as
  // unfinished again.
  RelinkContainerAndCapLinks(&carrier, 230);
  EXPECT_EQ(carrier.carriedSlot[2], kNoSlot);
  EXPECT_EQ(GetContainer(&plane), nullptr);
  EXPECT_EQ(plane.offMap, 1);
  EXPECT_EQ(gDeployDone[1], 0u);
  EXPECT_EQ(GetCapUnit(&carrier, 0), nullptr);
  EXPECT_EQ(GetCapOf(&fighter), nullptr);
  RemoveFromCap(&fighter);  // nothing left to remove
  EXPECT_EQ(FindFreeCapPlace(&carrier), 0);
  EXPECT_EQ(FindFreeCarriedPlace(&carrier), 0);
  for (u8 i = 0; i < 4; ++i) carrier.carriedSlot[i] = 10 + i, carrier.carriedOwner[i] = 1;
  EXPECT_EQ(FindFreeCarriedPlace(&carrier), -1) << "the carrier holds four";
}

TEST_F(UnitTable, UnitIconsFaceByTheFlagsAndWidth) {
  std::vector<datakit::Frame> frames;
  frames.push_back({datakit::Canvas(30, 20, 5), 0, 0});
  frames.push_back({datakit::Canvas(70, 20, 5), 0, 0});
  const std::vector<u8> shapes = datakit::WriteShapeFile(frames);
  std::vector<u8> pixels(400 * 100);
  // 399 and 99 are the last column and row of the 400 x 100 pixels, not the sizes.
  BitmapRec bitmap{pixels.data(), 399, 99};
  ViewportRec view{&bitmap, 0, 0, 399, 99};
  struct Case {
    i32 frame;
    bool facing;
    u8 flip, scenarioFacing, strategic;
    i32 x;
  };
  // Expected x for a draw at 100. The narrow frame goes to 100, or to 160 when mirrored. The wide
  // one starts 60 further left, at 40, and mirrored 60 further right, at 220. Flip and scenario
  // facing cancel each other out, and the strategic map ignores the facing.
  const Case cases[] = {
      {0, true, 0, 0, 0, 100},  {0, false, 0, 0, 0, 160}, {0, true, 1, 0, 0, 160}, {0, true, 1, 1, 0, 100},
      {0, false, 0, 0, 1, 100}, {1, true, 0, 0, 0, 40},   {1, false, 0, 0, 0, 220},
  };
  for (const Case& c : cases) {
    gFlipUnitIcons = c.flip;
    gScenario.facing = c.scenarioFacing;
    gStrategicMapOn = c.strategic;
    EXPECT_EQ(DrawUnitShape(100, 10, &view, shapes.data(), c.frame, c.facing), c.x) << c.frame << c.facing << +c.flip;
  }
  gUnitIconShapes = const_cast<u8*>(shapes.data());  // narrow unit icons count as 61 wide
  gFlipUnitIcons = 0;
  gScenario.facing = 0;
  gStrategicMapOn = 0;
  EXPECT_EQ(DrawUnitShape(100, 10, &view, shapes.data(), 0, true), 40);
  // shapes is local to this test, so the global must not keep pointing into it.
  gUnitIconShapes = nullptr;
}

}  // namespace
