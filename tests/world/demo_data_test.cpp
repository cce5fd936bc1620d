// The world's demo data, read back through the program's own loaders.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/texts.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "engine/gametimers.h"
#include "engine/resources.h"
#include "engine/equip.h"
#include "engine/dice.h"
#include "screens/mapview_state.h"
#include "world/capmove.h"
#include "world/equipavail.h"
#include "world/hexgrid.h"
#include "world/mapfile.h"
#include "world/movement.h"
#include "world/turn.h"
#include "world/unitrules.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world_dialog_fixture.h"

namespace {

// Writes the built kit into the test's own folder and opens it with the program's file layer, so
// the tests see the data as the game would load it.
class WorldDemoData : public WorldDialogTest {
 protected:
  void SetUp() override {
    WorldDialogTest::SetUp();
    std::string error;
    // A failed write ends the setup here, since every later step reads from this folder.
    ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), root_.string(), &error)) << error;
    ASSERT_TRUE(InitVlx(&VlxReadFile, &VlxFreeFile));
    LoadTextResources();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the file layer is closed before the base fixture takes down what it
    // set up.
    CloseVlx();
    WorldDialogTest::TearDown();
  }
};

TEST_F(WorldDemoData, MapsLoadWithTheirNamesAndTileSetsInEveryVariant) {
  struct Expected {
    const char* path;
    u16 width, height;
  };
  for (const Expected& map : {Expected{"C:\\MAPS\\isles.map", 12, 10}, Expected{"C:\\MAPS\\straits.map", 30, 24}}) {
    // BoxesShownBy runs the load and counts the boxes it raises. A second box would mean that the
    // load had something more to report.
    ASSERT_EQ(BoxesShownBy([&] { EXPECT_EQ(LoadMapFile(map.path), 1) << map.path; }), 1u)
        << "the map type's box, and no missing names: " << map.path;
    // The box title is text 300 with the map type's name appended, so this also checks that the
    // map's type has the right entry in gMapTypeNames.
    EXPECT_EQ(std::string(gDialogTitle), std::string(gTempText[300]) + gMapTypeNames[gMap.mapType]);
    EXPECT_EQ(gMap.width, map.width);
    EXPECT_EQ(gMap.height, map.height);
    EXPECT_GT(gPlaceNameCount, 4u);
    u32 cities = 0, ports = 0, airfields = 0, sea = 0;
    // The hexes are walked as one flat array of width times height: 12 x 10 gives 120 hexes for
    // the first map, 30 x 24 gives 720 for the second.
    for (u32 i = 0; i < u32{gMap.width} * gMap.height; ++i) {
      const HexRec& hex = gMap.hexes[i];
      cities += hex.terrain == kTerrainCity ? 1 : 0;
      ports += hex.terrain == kTerrainPort ? 1 : 0;
      airfields += hex.terrain == kTerrainAirfield ? 1 : 0;
      sea += IsWaterTerrainYN(hex.terrain) ? 1 : 0;
      if (hex.terrain == kTerrainCity) {
        EXPECT_GT(hex.victoryValue, 0);
        // The null check must be fatal, because the next line passes the same pointer to strlen.
        ASSERT_NE(GetPlaceName(hex.name), nullptr);
        EXPECT_GT(std::strlen(GetPlaceName(hex.name)), 0u);
      }
    }
    EXPECT_GE(cities, 2u);
    EXPECT_GE(ports, 2u);
    EXPECT_GE(airfields, 2u);
    EXPECT_GT(sea, 20u);
  }

  std::vector<u8> bigBuffer(kBigFatBufferSize);
  // The global points into a local vector, so it has to be set before the tile buffers are
  // prepared and cleared again before the test returns.
  gBigFatBuffer = bigBuffer.data();
  InitTileShpBuffers();
  // Two light settings times three ground conditions give six loads, each replacing the tile sets
  // of the one before.
  for (u32 sun : {1u, 0u}) {
    for (u32 ground : {kGroundDry, kGroundMud, kGroundFrozen}) {
      gSunOutYN = sun;
      gGroundCondition = ground;
      LoadMapTileSets();
      // The count must be 2 after each of the six loads; a counter that went on growing from load
      // to load would fail on the second.
      ASSERT_EQ(gTileFilesLoaded, 2);
      EXPECT_EQ(gTileSets[0].tacticalIndex, 0u);
      EXPECT_EQ(gTileSets[9].tacticalIndex, 1u);
      // Tile set 9 has one tactical shape for each terrain, and the strategic shapes of buffer 1
      // must match that number.
      EXPECT_EQ(gTileSets[9].tacticalCount, u32{kTerrainCount});
      EXPECT_EQ(GetShapeCount(gTileBuffers[1].strategic), u32{kTerrainCount});
    }
  }
  // bigBuffer is freed when the test ends, and later tests must not find the global pointing at
  // it.
  gBigFatBuffer = nullptr;
}

TEST_F(WorldDemoData, WeatherAndAmmunitionArtLoadIntoTheirBuffers) {
  std::vector<u8> weather(kWeatherBufferSize), amp(kAmpBufferSize);
  gWeatherShapes = nullptr;
  LoadWeatherShapes();  // no buffer: nothing happens
  gWeatherShapes = weather.data();
  gAmpShapes = amp.data();
  for (u8 w = 0; w < 4; ++w) {
    gWeather = w;
    // Zeroed before each load, so that the 8 can only come from this load and not from the weather
    // before it.
    gWeatherAnimFrames = 0;
    LoadWeatherShapes();
    EXPECT_EQ(gWeatherAnimFrames, 8u) << int(w);
  }
  SeedRandom(5);
  // The first roll after seed 5 is kept and the generator is then seeded with 5 again. If the
  // thirty loads below drew even one number from it, the roll after them would be a later one of
  // the sequence.
  const i32 nextRoll = NextRandom();
  SeedRandom(5);
  for (int i = 0; i < 30; ++i) {
    // A stale frame number is planted before each pick, so the 0 below proves that the load starts
    // the animation again.
    gAmpAnimFrame = 4;
    LoadRandomAmpShapes();
    EXPECT_EQ(gAmpAnimFrameCount, 10u);
    EXPECT_EQ(gAmpAnimFrame, 0u);
  }
  EXPECT_EQ(NextRandom(), nextRoll) << "the idle animation's pick never takes from the rules' dice";
  // Both globals point into local vectors that end with this test.
  gWeatherShapes = nullptr;
  gAmpShapes = nullptr;
}

TEST_F(WorldDemoData, StockScenariosLoadWithTheirForcesAndTexts) {
  gUnitIconCount = 40;
  // The equipment comes before the scenarios because unit records hold indexes into gEquipment,
  // which the checks below follow.
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  for (const char* stem : {"midway", "guadcnl"}) {
    const std::string path = std::string("C:\\SCEN\\") + stem + ".scn";
    // Both scenarios load into the same globals, so all checks on one must be done before the next
    // load.
    ASSERT_EQ(LoadScenarioFile(path.c_str()), 1) << stem;
    EXPECT_GT(gPlaceNameCount, 4u);
    EXPECT_GE(gVictoryHexCount, 2);
    EXPECT_GE(gAirfieldCount, 2);
    ASSERT_NE(gScenarioName, nullptr);
    EXPECT_GT(std::strlen(gScenarioName), 4u);
    EXPECT_GT(std::strlen(gScenarioDescription), 40u);
    // The first index is the nation's place in the side's list and the second is the side: 14
    // leads side 0 and 28 leads side 1.
    EXPECT_EQ(gScenario.nations[0][0], 14);
    EXPECT_EQ(gScenario.nations[0][1], 28);
    for (u32 side = 0; side < 2; ++side) {
      // The unary plus hands the macro a promoted copy of the value instead of a reference to the
      // record's field.
      EXPECT_GE(+gScenario.lossLimit[side], 1000u);
      // Transport types are indexes into the equipment table, so they must lie below its count.
      EXPECT_LT(+gScenario.seaTransportEquip[side], gEquipCount);
      EXPECT_LT(+gScenario.airTransportEquip[side], gEquipCount);
      bool classes[20] = {};
      u32 aboard = 0, embarked = 0;
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        const UnitRec& u = gUnits[slot][side];
        // Strength 0 marks a slot without a living unit, and its other fields are not looked at.
        if (u.strength == 0) continue;
        classes[gEquipment[u.equip].unitClass] = true;
        if (const UnitRec* carrier = GetContainer(&u)) {
          ++aboard;
          // The link must hold both ways: the slot reported by the carried unit, looked up in its
          // carrier, has to lead back to the same record.
          EXPECT_EQ(GetCarriedUnit(carrier, static_cast<u32>(GetContainerSlot(&u))), &u);
          EXPECT_EQ(+carrier->x, +u.x);
        }
        if (u.mode == kModeEmbarked) ++embarked;
        if (IsUnitOnMapYN(&u)) {
          // The lookup returns a single unit for a hex and layer, so two units placed on the same
          // layer of one hex would fail here. A plane above a ground unit is fine.
          EXPECT_EQ(GetUnitAtHex(u.x, u.y, IsPlaneYN(&u) ? kLayerAir : kLayerGround), &u);
        }
      }
      // Each side must have at least one unit of each listed class, aboard or on the map.
      for (u8 c : {0, 1, 4, 9, 11, 14, 15}) EXPECT_TRUE(classes[c]) << stem << " side " << side << " class " << int(c);
      EXPECT_GE(aboard, 1u);
      EXPECT_EQ(embarked, 1u);
      EXPECT_GT(gScenario.deployHexCount[side], 0);
      EXPECT_GT(gPlayers[side].auxSlots, 0);
    }
    EXPECT_EQ(+gPlayers[1].computer, 1u);
  }
}

// The second campaign's opening: the attacker (side 1) moves first, and the defender's side has
// hexes where the first campaign's carried-over units are deployed.
TEST_F(WorldDemoData, TheIslandFortressOpensWithTheAttackerAndHasDeployHexesForBothSides) {
  gUnitIconCount = 40;
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\hawai44.scn"), 1);
  EXPECT_EQ(+gScenario.firstPlayer, 1);
  EXPECT_STREQ(gScenarioName, "The Island Fortress");
  EXPECT_GE(gVictoryHexCount, 2);
  for (u32 side = 0; side < 2; ++side) {
    EXPECT_GT(+gScenario.deployHexCount[side], 2) << side;
    for (u32 i = 0; i < gScenario.deployHexCount[side]; ++i) {
      const DeployHexRec hex = gScenario.deployHexes[i][side];
      // A side may deploy on a hex it owns or on any water hex, whoever owns it. A land hex that
      // is neutral or belongs to the other side fails.
      EXPECT_EQ(GetHex(hex.x, hex.y)->owner == static_cast<i8>(side) || IsWaterTerrainYN(GetHex(hex.x, hex.y)->terrain),
                true)
          << side << ": " << hex.x << "," << hex.y;
    }
  }
  u32 ships = 0, planes = 0;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][1];
    // Units are counted by strength and not by being on the map, so planes aboard a ship count as
    // well.
    if (u.strength == 0) continue;
    ships += IsShipYN(&u) ? 1 : 0;
    planes += IsPlaneYN(&u) ? 1 : 0;
  }
  EXPECT_GE(ships, 3u) << "the attacker's fleet";
  EXPECT_GE(planes, 3u);
}

TEST_F(WorldDemoData, CarrierScenariosOpenWithShipsUnderCapFreeToSail) {
  gUnitIconCount = 40;
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  for (const char* stem : {"midway", "guadcnl"}) {
    const std::string path = std::string("C:\\SCEN\\") + stem + ".scn";
    ASSERT_EQ(LoadScenarioFile(path.c_str()), 1) << stem;
    // Copied after each load, so that the shown map is that of the scenario whose move ranges are
    // computed below.
    gShownMap = gMap;
    for (auto& row : gUnits) {
      for (UnitRec& u : row) {
        // Move points are reset for all living units of both sides before any range is computed.
        if (u.strength > 0) ResetUnitMovePoints(&u);
      }
    }
    EXPECT_EQ(gScenario.minVictoryHexes[0], 1) << stem;
    EXPECT_EQ(gScenario.minVictoryHexes[1], 1) << stem;
    bool carrierGroup = false, cruiserGroup = false;
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec& ship = gUnits[slot][0];
      if (!HasCapGroupYN(&ship)) continue;
      // A set holds each direction once, so two planes on the same side of the ship leave a single
      // entry.
      std::set<u8> dirs;
      for (u32 i = 0; i < kCapCount; ++i) {
        const UnitRec* f = GetCapUnit(&ship, i);
        if (f == nullptr) continue;
        // The link is checked from both ends: the ship lists the plane, and the plane names the
        // ship as the one it covers.
        EXPECT_EQ(GetCapOf(f), &ship) << stem;
        u16 x = ship.x, y = ship.y;
        // StepHex changes the coordinates it is given, so it works on copies. One step from the
        // ship in the plane's direction must end on the plane's own hex.
        StepHex(f->capDirection, &x, &y);
        EXPECT_EQ(x, +f->x) << stem;
        EXPECT_EQ(y, +f->y) << stem;
        dirs.insert(f->capDirection);
      }
      // GetReachAt takes no unit and answers for the last range computed, so the hexes are counted
      // before the loop goes on to another ship.
      ComputeMoveRangeWithCap(&ship);
      u32 far = 0;
      for (u16 x = 0; x < gMap.width; ++x) {
        for (u16 y = 0; y < gMap.height; ++y) {
          u8 layer = 0;
          // Hexes next to the ship do not count: a group that can move just one hex leaves far at
          // 0.
          if (GetReachAt(x, y, &layer) != kUnreachable && GetHexDistance(ship.x, ship.y, x, y) >= 2) ++far;
        }
      }
      EXPECT_GT(far, 0u) << stem << ": the group can sail two hexes or more";
      const u8 c = gEquipment[ship.equip].unitClass;
      // The sets must be equal, so a carrier with planes at 1 and 4 matches, but one with a third
      // direction or only one of them does not.
      if (c == kClassCarrier && dirs == std::set<u8>{1, 4}) carrierGroup = true;
      if (c == kClassHeavyShip && dirs == std::set<u8>{kCapSameHex}) cruiserGroup = true;
    }
    EXPECT_TRUE(carrierGroup) << stem;
    EXPECT_TRUE(cruiserGroup) << stem;
  }
  // Midway opens inside a rain spell and keeps its night turn.
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\midway.scn"), 1);
  EXPECT_EQ(gScenario.startWeather, kWeatherRain);
  InitScenarioWeather();
  // The opening sky is overcast although the start weather is rain; the kind of precipitation is
  // kept separately in gPrecipKind.
  EXPECT_EQ(gWeather, kWeatherOvercast);
  EXPECT_EQ(gPrecipKind, kWeatherRain);
  bool night = false;
  for (u32 t = 0; t < gScenario.turns; ++t) night = night || gScenario.night[t] != 0;
  EXPECT_TRUE(night);
}

}  // namespace

namespace {

// Adds nothing to its base class; it gives the tests on the computer player a suite of their own
// with the same setup.
class WorldDemoOpponent : public WorldDemoData {};

TEST_F(WorldDemoOpponent, StockScenariosGiveTheComputerTrucksSubmarinesBombersAndItsStance) {
  gUnitIconCount = 40;
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  struct Case {
    const char* stem;
    u8 stance;
  };
  for (const Case c : {Case{"midway", 0}, Case{"guadcnl", 1}}) {
    ASSERT_EQ(LoadScenarioFile((std::string("C:\\SCEN\\") + c.stem + ".scn").c_str()), 1) << c.stem;
    EXPECT_EQ(gPlayers[1].stance, c.stance) << c.stem;
    for (u32 side = 0; side < 2; ++side) {
      u32 trucks = 0, mounted = 0, surfacedSubs = 0, bombersOnFields = 0;
      for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
        const UnitRec& u = gUnits[slot][side];
        if (!IsUnitOnMapYN(&u)) continue;
        const EquipRec& own = gEquipment[u.equip];
        // kNoEquip has to be ruled out first, since mountEquip is used as an index right after.
        if (u.mountEquip != kNoEquip && gEquipment[u.mountEquip].unitClass == kClassOrganicTransport) {
          ++trucks;
          if (u.mode == kModeMounted) ++mounted;
        }
        // Only submarines that start surfaced count, and they must be on the map.
        if (own.unitClass == kClassSubmarine && u.submerged == 0) ++surfacedSubs;
        const u8 t = GetHexTerrain(u.x, u.y);
        if (own.unitClass == 17 && (t == kTerrainAirfield || t == kTerrainAirbase)) ++bombersOnFields;
      }
      EXPECT_GE(trucks, 2u) << c.stem << " side " << side;
      EXPECT_GE(mounted, 1u) << c.stem << " side " << side;
      EXPECT_GE(surfacedSubs, 1u) << c.stem << " side " << side;
      EXPECT_GE(bombersOnFields, 1u) << c.stem << " side " << side;
    }
  }
  // Midway: an enemy infantry on Esk's island beside Esk's empty port.
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\midway.scn"), 1);
  gShownMap = gMap;
  bool landing = false;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][1];
    // Looks for a side 1 unit of class 0 that stands on a hex owned by side 0.
    if (!IsUnitOnMapYN(&u) || gEquipment[u.equip].unitClass != 0 || GetHex(u.x, u.y)->owner != 0) continue;
    // The six neighbours of a hex use six of the eight direction numbers; 2 and 6 are left out.
    for (u8 dir : {0, 1, 3, 4, 5, 7}) {
      u16 x = u.x, y = u.y;
      // The step starts from a fresh copy for each direction and is skipped when it fails, for
      // example at the map's edge.
      if (!StepHex(dir, &x, &y)) continue;
      const HexRec* hex = GetHex(x, y);
      const bool port = hex->terrain == kTerrainPort || hex->terrain == kTerrainPort2;
      // The port must belong to side 0 and have no unit on its ground layer; a plane overhead does
      // not matter.
      if (port && hex->owner == 0 && GetUnitAtHex(x, y, kLayerGround) == nullptr) landing = true;
    }
  }
  EXPECT_TRUE(landing);
}

TEST_F(WorldDemoOpponent, EachSideMayBuyWhatTheComputerPlansAndEscortsItsCarrier) {
  gUnitIconCount = 40;
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  gSaveGame = 0;
  gPlaceNamesInFile = 0;
  // What the computer buys: garrisons, guns, air defence, trucks and the planes of its army
  // plan, the planes of types it may place on an airfield; and a sea transport for its landings.
  for (const char* stem : {"midway", "guadcnl"}) {
    ASSERT_EQ(LoadScenarioFile((std::string("C:\\SCEN\\") + stem + ".scn").c_str()), 1) << stem;
    for (u32 side = 0; side < 2; ++side) {
      const u8 nation = gScenario.nations[0][side];
      for (u8 c : {0, 3, 4, 6, 8, 15, 16}) {
        bool buyable = false;
        bool fromAirfield = false;
        for (u32 e = 0; e < gEquipCount; ++e) {
          // A price of 0 means that the nation cannot buy this type now.
          if (GetEquipPurchaseCost(e, nation, c) == 0) continue;
          buyable = true;
          // One buyable type with a value of 2 or more is enough; it need not be the first one
          // found.
          fromAirfield = fromAirfield || gEquipment[e].transportable >= 2;
        }
        EXPECT_TRUE(buyable) << stem << " side " << side << " class " << int(c);
        if (c >= 15) {
          EXPECT_TRUE(fromAirfield) << stem << " side " << side << " class " << int(c);
        }
      }
      EXPECT_GT(+gScenario.seaTransports[side], 0u) << stem << " side " << side;
      // Fatal, because the next line uses this value as an index into the equipment table.
      ASSERT_LT(+gScenario.seaTransportEquip[side], gEquipCount) << stem;
      EXPECT_EQ(+gEquipment[gScenario.seaTransportEquip[side]].unitClass, 19u) << stem << " side " << side;
    }
  }
  // Guadalcanal: an escort (class 13, special 17) beside each side's carrier.
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\guadcnl.scn"), 1);
  for (u32 side = 0; side < 2; ++side) {
    bool escorted = false;
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec& carrier = gUnits[slot][side];
      if (!IsUnitOnMapYN(&carrier) || gEquipment[carrier.equip].unitClass != kClassCarrier) continue;
      for (u32 other = 0; other < kUnitSlotCount; ++other) {
        const UnitRec& u = gUnits[other][side];
        if (!IsUnitOnMapYN(&u) || gEquipment[u.equip].unitClass != 13) continue;
        // Only the first special slot is looked at, so an escort must carry 17 there.
        const bool escort = gEquipment[u.equip].specials[0] == 17;
        escorted = escorted || (escort && GetHexDistance(carrier.x, carrier.y, u.x, u.y) == 1);
      }
    }
    EXPECT_TRUE(escorted) << "side " << side;
  }
}

}  // namespace
