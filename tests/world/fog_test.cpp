/*
 * Checks what units see and where new units may be placed, on a small map with land to the west
 * and ocean to the east. Tests put units straight into the global table, set daylight, weather and
 * equipment specials, and call the spotting functions. Results are read from the spotted flag of
 * units and the per-player visible and highlight layers of hexes. Finding a submerged submarine is
 * random, so those tests seed the dice and count finds over many sweeps. The placement tests share
 * the map but ask about owner, nation, terrain and nearby enemies.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "screens/gamescreen_state.h"
#include "engine/dice.h"
#include "world/fog.h"
#include "world/turn_state.h"
#include "battlekit.h"
#include "world_fixture.h"

namespace {

// A 14 x 10 map of clear ground with a strip of ocean in columns 9..13.
class Spotting : public WorldFolderTest {
 protected:
  void SetUp() override {
    WorldFolderTest::SetUp();
    battlekit::BuildOpenMap(hexes_, 14, 10, 2);
    for (u32 i = 0; i < hexes_.size(); ++i) {
      // Hexes are stored row by row, so the index modulo the width of 14 is the column.
      if (i % 14 >= 9) hexes_[i].terrain = 31;
    }
    battlekit::ClearUnits();
    battlekit::ActivateSides(2, 20);
    gSunOutYN = 1;
    gWeatherRuleOn = 0;
    gWeather = 0;
    gSpottingSuspended = 0;
    gCurrentPlayer = 0;
    gSelectedUnit = nullptr;
  }
  void TearDown() override {
    // Empties gMap before the fixture's hex vector is destroyed along with the test.
    gMap = MapRec{};
    WorldFolderTest::TearDown();
  }
  // The unit map is rebuilt on each call, so hex lookups find the unit at once. Using a slot again
  // replaces the unit that was there, which the table-driven tests rely on.
  UnitRec& Put(u32 slot, u32 player, u16 equip, u16 x, u16 y, u8 nation = 14) {
    UnitRec& u = battlekit::Place(slot, player, equip, x, y);
    u.nation = nation;
    RebuildUnitMap();
    return u;
  }
  HexRec& Hex(u16 x, u16 y) { return hexes_[y * 14u + x]; }
  std::vector<HexRec> hexes_;
};

TEST_F(Spotting, RangeByModeWeatherAndDamage) {
  struct Case {
    u16 equip;
    u8 mode, moved, submerged, damage;
    u32 weatherRule;
    u8 weather;
    u32 expected;
  };
  // The rows work in pairs. Damage of 13 brings recon from 4 down to 3, and having moved brings a
  // submerged submarine from 2 to 1. With the weather rule on, weather 1 leaves the battleship at
  // 4 and weather 3 halves it to 2, while weather 0 changes nothing for recon.
  const Case cases[] = {
      {kInfantry, 0, 0, 0, 0, 0, 0, 2},   {kRecon, 0, 0, 0, 0, 0, 0, 4},
      {kRecon, 0, 0, 0, 13, 0, 0, 3},     {kSubmarine, 0, 0, 1, 0, 0, 0, 2},
      {kSubmarine, 0, 1, 1, 0, 0, 0, 1},  {kFighter, 0, 0, 0, 0, 1, 1, 1},
      {kFighter, 0, 0, 0, 0, 1, 2, 1},    {kBattleship, 0, 0, 0, 0, 1, 1, 4},
      {kBattleship, 0, 0, 0, 0, 1, 3, 2}, {kTruck, 0, 0, 0, 0, 1, 2, 1},
      {kRecon, 0, 0, 0, 0, 1, 0, 4},
  };
  for (const Case& c : cases) {
    UnitRec& u = Put(0, 0, c.equip, 2, 2);
    u.mode = c.mode;
    u.moved = c.moved;
    u.submerged = c.submerged;
    u.damage = c.damage;
    gWeatherRuleOn = c.weatherRule;
    gWeather = c.weather;
    EXPECT_EQ(GetUnitSpotRange(&u), c.expected) << "equip " << c.equip << " weather " << int(c.weather);
  }
  // A land unit on its organic transport sees as far as the better of the two.
  UnitRec& mounted = Put(1, 0, kTruck, 3, 3);
  mounted.mountEquip = kRecon;
  // The last case leaves the weather rule on, which could lower the range expected here.
  gWeatherRuleOn = 0;
  EXPECT_EQ(GetUnitSpotRange(&mounted), 4u);
}

TEST_F(Spotting, NightShortensTheRangeButNotBelowOne) {
  const UnitRec& scout = Put(0, 0, kInfantry, 2, 5);
  UnitRec& near = Put(0, 1, kInfantry, 3, 5);
  UnitRec& far = Put(1, 1, kInfantry, 5, 5);
  gSunOutYN = 0;
  // The near unit is one hex away and the far one three, so by day a range of 3 would reach both.
  SpotAroundUnit(&scout, 3, scout.x, scout.y, true);
  EXPECT_EQ(near.spotted, 1);
  EXPECT_EQ(far.spotted, 0) << "at night a range of 3 spots normally within 1";
  EXPECT_EQ(Hex(3, 5).visible[0], 1);
  EXPECT_EQ(Hex(5, 5).visible[0], 0);
  SpotAroundUnit(&scout, 1, scout.x, scout.y, true);
  EXPECT_EQ(Hex(2, 4).visible[0], 1) << "a range of 1 stays 1 at night";
}

TEST_F(Spotting, SeeingFarOverWaterAtNight) {
  const UnitRec& recon = Put(0, 0, kRecon, 8, 5);  // special 7: sees far
  UnitRec& ship = Put(0, 1, kDestroyer, 10, 5);
  UnitRec& tank = Put(1, 1, kInfantry, 8, 8);
  gSunOutYN = 0;
  // The ship two columns off and the infantry three rows off both lie within the day range of 4,
  // so the different results come from water against land.
  SpotAroundUnit(&recon, 4, recon.x, recon.y, true);
  EXPECT_EQ(Hex(10, 5).visible[0], 1) << "water beyond the night range is seen";
  EXPECT_EQ(ship.spotted, 1);
  EXPECT_EQ(Hex(8, 8).visible[0], 0) << "land beyond the night range is not";
  EXPECT_EQ(tank.spotted, 0);
}

TEST_F(Spotting, SubmergedSubmarinesAreFoundByChance) {
  struct Case {
    u16 spotter;
    u8 extraSpecial;
    i32 low, high;  // found out of 1,000 sweeps
  };
  // The bands lie around 200, 600 and 400 finds in 1,000 sweeps, about four standard deviations to
  // either side, so a change in the order of dice rolls should not break the test, but a changed
  // chance will.
  const Case cases[] = {{kInfantry, 0, 150, 250}, {kDestroyer, 0, 540, 660}, {kBattleship, 15, 340, 460}};
  SeedRandom(12345);
  for (const Case& c : cases) {
    const UnitRec& spotter = Put(0, 0, c.spotter, 9, 4);
    // Specials belong to the shared equipment table and not to the unit, so this reaches every
    // battleship. It matters only in the last case, where the battleship is the spotter.
    gEquipment[kBattleship].specials[1] = c.extraSpecial;
    UnitRec& sub = Put(0, 1, kSubmarine, 10, 4);
    sub.submerged = 1;
    i32 found = 0;
    for (int i = 0; i < 1000; ++i) {
      // Starts each sweep with the submarine unseen, so every one is a fresh trial.
      sub.spotted = 0;
      if (SpotUnitsAtHex(10, 4, &spotter, false, false)) ++found;
    }
    EXPECT_GE(found, c.low) << c.spotter;
    EXPECT_LE(found, c.high) << c.spotter;
  }
  UnitRec& sub = gUnits[0][1];
  sub.spotted = 0;
  sub.submerged = 0;
  // No spotter is needed, because a submarine on the surface is found without a roll.
  EXPECT_TRUE(SpotUnitsAtHex(10, 4, nullptr, false, false)) << "a surfaced submarine is always seen";
  sub.spotted = 0;
  gSpottingSuspended = 1;
  EXPECT_FALSE(SpotUnitsAtHex(10, 4, nullptr, false, false));
}

TEST_F(Spotting, ForcedSweepsRollAgainButUnforcedOnesSkipVisibleHexes) {
  const UnitRec& spotter = Put(0, 0, kInfantry, 8, 4);
  UnitRec& sub = Put(0, 1, kSubmarine, 9, 4);
  sub.submerged = 1;
  SeedRandom(99);
  i32 forced = 0, unforced = 0;
  for (int i = 0; i < 200; ++i) {
    sub.spotted = 0;
    // With every hex already visible, an unforced sweep has nothing to look at and finds nothing.
    // A forced one rolls regardless, and at about one find in five, 200 sweeps give some 40, well
    // above the 10 asked for.
    for (HexRec& hex : hexes_) hex.visible[0] = 1;
    if (SpotAroundUnit(&spotter, 1, 8, 4, false)) ++unforced;
    sub.spotted = 0;
    if (SpotAroundUnit(&spotter, 1, 8, 4, true)) ++forced;
  }
  EXPECT_EQ(unforced, 0);
  EXPECT_GT(forced, 10);
}

TEST_F(Spotting, FogOfWarFromOwnedPlacesAndUnits) {
  Hex(2, 2).terrain = kTerrainCity;
  Hex(2, 2).owner = 0;
  Hex(6, 6).terrain = kTerrainCity;
  Hex(6, 6).owner = 1;
  UnitRec& enemy = Put(0, 1, kInfantry, 3, 2);
  Put(0, 0, kInfantry, 5, 8);
  gPlayers[0].coreSlots = 1;
  // Everything starts out visible, so a hex that ends up dark shows that the old layer was cleared
  // before the new one was worked out.
  for (HexRec& hex : hexes_) hex.visible[0] = 1;
  ComputeFogOfWar(0);
  EXPECT_EQ(Hex(2, 2).visible[0], 1);
  EXPECT_EQ(Hex(3, 2).visible[0], 1) << "the city's neighbours";
  // The own infantry stands six rows away, so it is the city that reveals this enemy.
  EXPECT_EQ(enemy.spotted, 1);
  EXPECT_EQ(Hex(6, 6).visible[0], 0) << "an enemy city is not seen";
  EXPECT_EQ(Hex(5, 7).visible[0], 1) << "around the own unit";
  EXPECT_EQ(Hex(12, 1).visible[0], 0) << "cleared first";
  HighlightVisibleHexes(0);
  EXPECT_EQ(Hex(2, 2).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(12, 1).highlight[0], kHighlightNone);
  ClearAllSpotted();
  EXPECT_EQ(enemy.spotted, 0);
}

TEST_F(Spotting, EveryHexIsLitForEveryPlayer) {
  // Starts from two different highlight values for two players, so the call has to overwrite both.
  Hex(3, 3).highlight[1] = kHighlightTransport;
  Hex(13, 9).highlight[5] = kHighlightNone;
  const u8 visibleBefore = Hex(3, 3).visible[0];
  HighlightAllHexes();
  for (const HexRec& hex : hexes_) {
    for (u8 lit : hex.highlight) EXPECT_EQ(lit, kHighlightLit);
  }
  EXPECT_EQ(Hex(3, 3).visible[0], visibleBefore) << "only the highlight layer changes";
}

TEST_F(Spotting, LandingHexesAreLitForTheCurrentPlayer) {
  // The landing list is global, and entries left from elsewhere would light further hexes.
  for (HexPosRec& pos : gLandingHexes) pos = {kNoHexEntry, kNoHexEntry};
  gLandingHexes[0] = {4, 4};
  gLandingHexes[1] = {5, 4};
  // A highlight left over from before must go out when the landing hexes are lit.
  Hex(1, 1).highlight[0] = kHighlightLit;
  HighlightDebarkHexes();
  EXPECT_EQ(Hex(4, 4).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(5, 4).highlight[0], kHighlightLit);
  EXPECT_EQ(Hex(1, 1).highlight[0], kHighlightNone);
  EXPECT_TRUE(IsDebarkHexYN(5, 4));
  EXPECT_FALSE(IsDebarkHexYN(6, 4));
}

TEST_F(Spotting, PlacementByTerrainOwnerAndNation) {
  struct Case {
    u8 terrain;
    i8 owner, startOwner;
    u8 nation;
    u16 equip;
    bool expected;
  };
  // The unit's nation is 14. A city must have belonged to its owner from the start, so start owner
  // 1 refuses it, while a port takes a destroyer even when captured. A city of nation 28 is
  // refused for the unit, and so is a clear hex of another owner.
  const Case cases[] = {
      {kTerrainCity, 0, 0, 14, kInfantry, true},     {kTerrainCity, 0, 1, 14, kInfantry, false},
      {kTerrainCity, 0, 0, 14, kFighter, false},     {kTerrainCity, 0, 0, 28, kInfantry, false},
      {kTerrainPort, 0, 1, 14, kDestroyer, true},    {kTerrainPort, 0, 0, 14, kFighter, false},
      {kTerrainAirfield, 0, 0, 14, kFighter, true},  {kTerrainAirfield, 0, 0, 14, kDestroyer, false},
      {kTerrainAirfield, 0, 0, 14, kInfantry, true}, {kTerrainAirfield, 0, 0, 14, kTruck, false},
      {2, 0, 0, 14, kInfantry, true},                {2, 1, 1, 14, kInfantry, false},
  };
  for (const Case& c : cases) {
    HexRec& hex = Hex(4, 4);
    hex.terrain = c.terrain;
    hex.owner = c.owner;
    hex.startOwner = c.startOwner;
    hex.nation = c.nation;
    UnitRec& u = gUnits[5][0];
    u = UnitRec{};
    u.equip = c.equip;
    u.mountEquip = kNoEquip;
    u.embarkEquip = kNoEquip;
    u.strength = 10;
    u.nation = 14;
    // Zero is a valid slot number, so a zeroed unit would seem to be aboard the unit in slot 0.
    u.containerSlot = kNoSlot;
    EXPECT_EQ(IsPlacementSourceYN(4, 4, &u), c.expected) << int(c.terrain) << " equip " << c.equip;
  }
  // Goes back to the accepted case of infantry on an own clear hex, so that each refusal below has
  // a single cause.
  Hex(4, 4) = HexRec{};
  Hex(4, 4).terrain = 2;
  Hex(4, 4).owner = 0;
  Hex(4, 4).nation = 14;
  UnitRec& placed = gUnits[5][0];
  Hex(4, 4).bombed = 1;
  EXPECT_FALSE(IsPlacementSourceYN(4, 4, &placed));
  // Without this the hex would still be refused for the bombing, and the enemy beside it would
  // prove nothing.
  Hex(4, 4).bombed = 0;
  Put(0, 1, kInfantry, 5, 4, 28);
  EXPECT_FALSE(IsPlacementSourceYN(4, 4, &placed)) << "an enemy next to the hex";
}

TEST_F(Spotting, AnOwnPlacementSourceUnitAcceptsItsNationOnly) {
  // Makes the truck itself the source. The hex has no owner to allow placement, so the nation
  // compared is that of the truck.
  gEquipment[kTruck].specials[1] = kSpecialPlacementSource;
  Put(0, 0, kTruck, 3, 3, 14);
  UnitRec same{};
  same.equip = kInfantry;
  same.mountEquip = kNoEquip;
  same.embarkEquip = kNoEquip;
  same.strength = 10;
  same.nation = 14;
  same.containerSlot = kNoSlot;
  EXPECT_TRUE(IsPlacementSourceYN(3, 3, &same)) << "on a neutral clear hex, through the unit";
  UnitRec other = same;
  other.nation = 9;
  EXPECT_FALSE(IsPlacementSourceYN(3, 3, &other));
  EXPECT_TRUE(CanPlaceNewUnitAtYN(3, 3, kInfantry));
  Put(0, 1, kFighter, 3, 4, 28);
  EXPECT_FALSE(CanPlaceNewUnitAtYN(3, 3, kInfantry)) << "an enemy in the air layer beside it";
}

TEST_F(Spotting, ComputerPlacementTest) {
  struct Case {
    u8 terrain;
    i8 owner, startOwner;
    u16 equip;
    bool expected;
  };
  // This test is stricter than IsPlacementSourceYN: infantry on an own clear hex is refused here
  // but accepted there. Ports again count when captured and cities do not.
  const Case cases[] = {
      {kTerrainPort, 0, 1, kDestroyer, true}, {kTerrainCity, 0, 0, kInfantry, true},
      {kTerrainCity, 0, 1, kInfantry, false}, {kTerrainAirbase, 0, 0, kInfantry, true},
      {kTerrainAirbase, 0, 0, kTruck, false}, {2, 0, 0, kInfantry, false},
      {kTerrainPort, 1, 1, kDestroyer, false},
  };
  for (const Case& c : cases) {
    Hex(6, 3).terrain = c.terrain;
    Hex(6, 3).owner = c.owner;
    Hex(6, 3).startOwner = c.startOwner;
    EXPECT_EQ(CanPlaceNewUnitAtYN(6, 3, c.equip), c.expected) << int(c.terrain);
  }
}

}  // namespace
