/*
 * Checks the rules for taking hexes, landing planes on carriers, undoing moves, offering unit
 * orders, valuing units and bracketing attacks. Tests build a position with Put, Paint and Hex
 * from the shared rules fixture, call one rule and read the unit, the hex and the global counters.
 * Moves are prepared in the same order throughout: place the unit, fill its move points, compute
 * its range, then call MoveUnit. An undo also needs its snapshot saved before the move. Several
 * table tests call SetUp again for each case, so that units and counters from one case cannot
 * affect the next.
 */
#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "world/availability.h"
#include "world/movement.h"
#include "world/orderflags.h"
#include "world/undo.h"
#include "world/unitrules.h"

namespace {

using namespace rulesfix;

class Conquest : public RulesTest {
 protected:
  // Filling the move points matters because the tests read movesLeft afterwards: a zero then shows
  // that the conquest used the points up.
  UnitRec& Ready(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = Put(slot, player, equip, x, y);
    ResetUnitMovePoints(&u);
    return u;
  }
};

// The unit belongs to player 0, so prestige is read from index 0 and the loss from the former
// owner's index.
TEST_F(Conquest, PrestigeAndLostPointsByTerrainAndVictoryValue) {
  struct Case {
    const char* what;
    u8 terrain, victory;
    i8 owner, startOwner;
    u16 prestige;
    u32 lossOldOwner;
  };
  // The victory bonus is a flat 40 whatever the value, and terrain adds to it: a city or port 10,
  // giving 50. The loss is 10 per victory point, so value 3 costs 30, but just when the hex is
  // taken from its start owner; the port held by a later owner costs 0.
  const Case cases[] = {
      {"victory city of its start owner", kTerrainCity, 3, 1, 1, 50, 30},
      {"victory port held by a later owner", kTerrainPort, 2, 1, 2, 50, 0},
      {"second port", kTerrainPort2, 0, 1, 1, 5, 0},
      {"airfield", kTerrainAirfield, 0, -1, -1, 5, 0},
      {"ownership hex", kTerrainOwnership, 0, 1, 1, 1, 0},
      {"plain victory hex", kClear, 1, 1, 1, 40, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    HexRec& hex = Hex(5, 5);
    hex.terrain = c.terrain;
    hex.victoryValue = c.victory;
    hex.owner = c.owner;
    hex.startOwner = c.startOwner;
    UnitRec& foot = Ready(0, 0, kFoot, 5, 5);
    ConquerHex(&foot, 5, 5);
    EXPECT_EQ(gPrestige[0], c.prestige) << c.what;
    // An owner of -1 means nobody holds the hex, and it must not be used as an index.
    if (c.owner >= 0) {
      EXPECT_EQ(gPointsLost[c.owner], c.lossOldOwner) << c.what;
    }
    EXPECT_EQ(hex.owner, 0) << c.what;
    EXPECT_EQ(hex.nation, 0) << c.what;
    EXPECT_EQ(foot.movesLeft, 0) << c.what;
  }
}

// Payment and loss follow different rules. Prestige is paid once per player, while the start
// owner's loss goes on and off with the hex: 30 when it falls, 0 when retaken, 30 again when it
// falls a second time.
TEST_F(Conquest, PaidOncePerPlayerAndTheStartOwnerRetakes) {
  HexRec& hex = Hex(5, 5);
  hex.terrain = kTerrainCity;
  hex.victoryValue = 3;
  hex.owner = 1;
  hex.startOwner = 1;
  UnitRec& foot = Ready(0, 0, kFoot, 5, 5);
  ConquerHex(&foot, 5, 5);
  EXPECT_EQ(gPrestige[0], 50);
  EXPECT_EQ(gPointsLost[1], 30u);
  // The enemy shares (5, 5) with the first unit. That does no harm here because ConquerHex is
  // called directly, without a move.
  UnitRec& enemy = Ready(0, 1, kFoot, 5, 5);
  ConquerHex(&enemy, 5, 5);
  EXPECT_EQ(hex.owner, 1);
  EXPECT_EQ(gPointsLost[1], 0u) << "the start owner's retake takes its loss back";
  EXPECT_EQ(gPrestige[1], 50) << "paid once to each player that takes it";
  ConquerHex(&foot, 5, 5);
  EXPECT_EQ(hex.owner, 0);
  EXPECT_EQ(gPrestige[0], 50) << "no prestige the second time";
  EXPECT_EQ(gPointsLost[1], 30u);
}

TEST_F(Conquest, OnlyClassesUpToThreeTakeHexes) {
  struct Case {
    u16 equip;
    u8 mode;
    bool takes;
  };
  const Case cases[] = {{kFoot, kModeOwn, true}, {kTank, kModeOwn, true}, {kTowed, kModeOwn, false},
                        {kFighter, kModeOwn, false}, {kDestroyer, kModeOwn, false}};
  for (const Case& c : cases) {
    SetUp();
    HexRec& hex = Hex(5, 5);
    hex.terrain = kTerrainCity;
    hex.owner = 1;
    UnitRec& u = Ready(0, 0, c.equip, 5, 5);
    // The result is false even for units that take the hex, since none of them has attacked;
    // ownership has to be read from the hex itself.
    EXPECT_FALSE(ConquerHex(&u, 5, 5));
    EXPECT_EQ(hex.owner == 0, c.takes) << "equipment " << c.equip;
    // A city without a victory value pays just the terrain's 10.
    EXPECT_EQ(gPrestige[0], c.takes ? 10 : 0) << "equipment " << c.equip;
  }
}

TEST_F(Conquest, FootUnitsClearABombedHexAndTheResultNeedsAnAttack) {
  HexRec& hex = Hex(5, 5);
  hex.terrain = kTerrainCity;
  // The hex already belongs to the unit's player, so clearing the bomb mark is all there is to do,
  // and it still costs the remaining moves.
  hex.owner = 0;
  hex.bombed = 1;
  UnitRec& foot = Ready(0, 0, kFoot, 5, 5);
  EXPECT_FALSE(ConquerHex(&foot, 5, 5));
  EXPECT_EQ(hex.bombed, 0);
  EXPECT_EQ(foot.movesLeft, 0);
  hex.owner = 1;
  foot.attacked = 1;
  EXPECT_TRUE(ConquerHex(&foot, 5, 5)) << "true only for a unit that also attacked";
}

// Runs the conquest through a real move of two hexes. The city pays 40 + 10, the start owner loses
// 2 * 10, and the tank forfeits the moves it had left on arrival.
TEST_F(Conquest, AMoveIntoAnEnemyTownTakesIt) {
  HexRec& hex = Hex(4, 3);
  hex.terrain = kTerrainCity;
  hex.victoryValue = 2;
  hex.owner = 1;
  hex.startOwner = 1;
  UnitRec& tank = Ready(0, 0, kTank, 4, 5);
  ComputeMoveRange(&tank);
  MoveUnit(nullptr, &tank, 4, 3, kMoveAlongPath, 0);
  EXPECT_EQ(hex.owner, 0);
  EXPECT_EQ(gPrestige[0], 50);
  EXPECT_EQ(gPointsLost[1], 20u);
  EXPECT_EQ(tank.movesLeft, 0);
}

class Carriers : public RulesTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the water and the carrier are laid on top of the state
    // it builds.
    RulesTest::SetUp();
    Paint(5, 5, kTerrainFirstWater);
    carrier_ = &Put(0, 0, kCarrier, 5, 5);
  }
  UnitRec& Plane(u32 slot, u16 x, u16 y) {
    UnitRec& p = Put(slot, 0, kFighter, x, y);
    ResetUnitMovePoints(&p);
    return p;
  }
  // Writes both halves of the link by hand: the carrier's place names the plane, and the plane
  // names its container. The unit map is not touched, so tests that look units up by hex call
  // RebuildUnitMap afterwards.
  void Board(UnitRec* plane, u32 place) {
    carrier_->carriedSlot[place] = plane->slot;
    carrier_->carriedOwner[place] = plane->owner;
    plane->containerSlot = carrier_->slot;
    plane->containerOwner = carrier_->owner;
  }
  UnitRec* carrier_ = nullptr;
};

// The first plane takes place 0 and disappears from the air layer. With place 1 then filled by
// hand the carrier is full, and the next plane stays above it, on the air layer, at full strength.
TEST_F(Carriers, APlaneLandsWithAPlaceFreeAndStaysUpWhenFull) {
  UnitRec& first = Plane(1, 5, 3);
  ComputeMoveRange(&first);
  MoveUnit(nullptr, &first, 5, 5, kMoveAlongPath, 0);
  EXPECT_EQ(GetContainer(&first), carrier_);
  EXPECT_EQ(first.done, 1);
  EXPECT_EQ(GetCarriedUnit(carrier_, 0), &first);
  EXPECT_EQ(GetUnitAtHex(5, 5, kLayerAir), nullptr) << "aboard, not in the air";

  UnitRec& second = Plane(2, 5, 3);
  Board(&Plane(3, 0, 0), 1);  // the second of two places taken
  RebuildUnitMap();
  ComputeMoveRange(&second);
  MoveUnit(nullptr, &second, 5, 5, kMoveAlongPath, 0);
  EXPECT_EQ(GetContainer(&second), nullptr);
  EXPECT_EQ(GetUnitAtHex(5, 5, kLayerAir), &second);
  EXPECT_EQ(second.strength, 10);
}

TEST_F(Carriers, AClaimOfMorePlacesThanTheRecordHoldsLandsNoEleventh) {
  // The equipment claims 12 places but the record holds kCarriedCount, so the smaller number must
  // win, or a landing would write past the arrays.
  gEquipment[kCarrier].containerMax = 12;
  for (u32 i = 0; i < kCarriedCount; ++i) Board(&Plane(10 + i, 0, 0), i);
  RebuildUnitMap();
  UnitRec& late = Plane(1, 5, 4);
  EXPECT_EQ(FindCarrierForPlane(&late, 5, 5), nullptr);
  LandPlaneOnCarrier(&late, carrier_);  // even when asked directly
  EXPECT_EQ(GetContainer(&late), nullptr);
  EXPECT_EQ(late.strength, 10);
  // The places still hold slots 10 upwards in order, so the refused plane overwrote nobody.
  for (u32 i = 0; i < kCarriedCount; ++i) EXPECT_EQ(carrier_->carriedSlot[i], 10 + i);
}

TEST_F(Carriers, ADamagedDeckRefuses) {
  UnitRec& plane = Plane(1, 5, 4);
  carrier_->damage = kDamageNoFlightDeck;
  EXPECT_EQ(FindCarrierForPlane(&plane, 5, 5), nullptr);
  // Assigned, not added to the earlier damage, so the two kinds are tested apart. This one limits
  // the carrier to a single plane: the first is accepted, and once one is aboard the next is
  // refused.
  carrier_->damage = kDamageDeckFull;
  EXPECT_EQ(FindCarrierForPlane(&plane, 5, 5), carrier_) << "an empty full-deck carrier still takes one";
  Board(&Plane(2, 0, 0), 0);
  EXPECT_EQ(FindCarrierForPlane(&plane, 5, 5), nullptr);
}

TEST_F(Carriers, ANightLandingCostsTheD8AboveTheExperience) {
  gSunOutYN = 0;
  gPlayers[0].computer = 1;  // no message box between two computer players
  gPlayers[1].computer = 1;
  for (u32 seed = 1; seed <= 8; ++seed) {
    // SetUp builds a fresh carrier and plane for each seed, so the night and the computer players
    // are set again after it.
    SetUp();
    gSunOutYN = 0;
    gPlayers[0].computer = 1;
    gPlayers[1].computer = 1;
    UnitRec& plane = Plane(1, 5, 4);
    plane.strength = 4;
    plane.experienceLevel = 2;
    SeedRandom(seed);
    // Rolls the die the landing is about to roll, then seeds again so the landing draws the same
    // number. This holds as long as the d8 is the first random number the landing takes.
    const i32 roll = RollDice(1, 8);
    SeedRandom(seed);
    LandPlaneOnCarrier(&plane, carrier_);
    const i32 loss = std::max(0, roll - 2);
    // With experience 2 a roll of 4 costs 2, leaving 2 of the 4 strength. A roll of 8 costs 6, but
    // the plane keeps at least 1, so a landing never destroys it.
    EXPECT_EQ(plane.strength, std::max(4 - loss, 1)) << "roll " << roll;
    EXPECT_EQ(GetContainer(&plane), carrier_);
  }
}

class Undo : public RulesTest {};

TEST_F(Undo, UndoingACaptureRestoresTheHexAndTheCountersExactly) {
  HexRec& hex = Hex(4, 3);
  hex.terrain = kTerrainCity;
  hex.victoryValue = 3;
  hex.owner = 1;
  hex.startOwner = 1;
  hex.nation = 1;
  hex.captured[1] = 1;
  const HexRec before = hex;
  // The gain of 50 would reach 65040 and is cut to 65000. Undo must therefore bring back the saved
  // 64990; subtracting 50 would give 64950.
  gPrestige[0] = 64990;  // the gain is cut by the limit
  gPointsLost[1] = 7;
  UnitRec& tank = Put(0, 0, kTank, 4, 5);
  ResetUnitMovePoints(&tank);
  gSelectedUnit = &tank;
  // The snapshot must come before the move, as it holds the state that UndoMove returns to.
  SaveUndoSnapshot(&tank);
  ComputeMoveRange(&tank);
  MoveUnit(nullptr, &tank, 4, 3, kMoveAlongPath, 0);
  ASSERT_EQ(hex.owner, 0);
  EXPECT_EQ(gPrestige[0], 65000);
  EXPECT_EQ(gPointsLost[1], 37u);
  EXPECT_TRUE(HasMovedSinceUndoYN(&tank));
  UndoMove(&tank);
  // What was seen stays seen, and the undo lights the range again; every other byte is back.
  HexRec expected = before;
  std::memcpy(expected.highlight, hex.highlight, sizeof expected.highlight);
  std::memcpy(expected.visible, hex.visible, sizeof expected.visible);
  // Comparing whole records catches a field the undo forgets, including one added to HexRec later.
  EXPECT_EQ(std::memcmp(&hex, &expected, sizeof hex), 0);
  EXPECT_EQ(hex.owner, 1);
  EXPECT_EQ(hex.captured[0], 0);
  EXPECT_EQ(gPrestige[0], 64990);
  EXPECT_EQ(gPointsLost[1], 7u);
  // The unary plus passes a plain value, so the macro does not bind a reference to the record's
  // field.
  EXPECT_EQ(+tank.x, 4);
  EXPECT_EQ(+tank.y, 5);
  EXPECT_EQ(tank.moved, 0);
  EXPECT_EQ(tank.movesLeft, 6);
  EXPECT_EQ(GetUnitAtHex(4, 5, kLayerGround), &tank);
  EXPECT_EQ(GetUnitAtHex(4, 3, kLayerGround), nullptr);
  EXPECT_FALSE(HasMovedSinceUndoYN(&tank));
  EXPECT_EQ(Hex(4, 4).highlight[0], kHighlightLit) << "the range is lit again";
  // The restored state is already in place, so repeating the undo must leave the counters alone.
  UndoMove(&tank);
  EXPECT_EQ(gPrestige[0], 64990) << "a second undo pays nothing back";
}

TEST_F(Undo, TheMountedModeComesBackWithTheUnit) {
  UnitRec& unit = Put(0, 0, kFoot, 4, 5);
  unit.mountEquip = kTruck;
  unit.mode = kModeMounted;
  ResetUnitMovePoints(&unit);
  SaveUndoSnapshot(&unit);
  unit.mode = kModeOwn;
  // The unit is moved by hand, without MoveUnit, so the map is rebuilt to show it at (6, 5). The
  // undo then has a stale entry there to remove as well as the old one to restore.
  unit.x = 6;
  unit.moved = 1;
  RebuildUnitMap();
  UndoMove(&unit);
  EXPECT_EQ(unit.mode, kModeMounted);
  // The equipment in use follows the mode, so with the mode back the truck is current again.
  EXPECT_EQ(GetCurEquip(&unit), &gEquipment[kTruck]);
  EXPECT_EQ(GetUnitAtHex(4, 5, kLayerGround), &unit);
  EXPECT_EQ(GetUnitAtHex(6, 5, kLayerGround), nullptr);
}

class OrderFlags : public RulesTest {
 protected:
  // Repeats the steps of selecting a unit. The snapshot precedes the flags, so undo is judged from
  // where the unit stands now and starts switched off.
  UnitRec& Select(UnitRec& u) {
    gSelectedUnit = &u;
    SaveUndoSnapshot(&u);
    UpdateUnitActionFlags(&u);
    return u;
  }
};

TEST_F(OrderFlags, EachFlagHasACaseThatSetsItAndOneThatClearsIt) {
  struct Case {
    const char* what;
    UnitAction flag;
    // Arranges the position with the flag's one deciding fact present or absent. It is a plain
    // function pointer, so the lambdas cannot capture and receive the fixture as an argument.
    void (*arrange)(OrderFlags* t, bool on);
  };
  const Case cases[] = {
      {"replacements", kActionReplacements,
       [](OrderFlags* t, bool on) {
         gPrestige[0] = 100;
         t->Put(0, 0, kFoot, 4, 4).strength = on ? 6 : 10;
       }},
      {"elite replacements", kActionEliteReplacements,
       [](OrderFlags* t, bool on) {
         gPrestige[0] = on ? 100 : 0;
         t->Put(0, 0, kFoot, 4, 4).strength = 6;
       }},
      {"upgrade", kActionUpgrade,
       [](OrderFlags* t, bool on) {
         t->Paint(4, 4, kTerrainCity);
         t->Hex(4, 4).owner = on ? 0 : 1;
         t->Put(0, 0, kFoot, 4, 4);
       }},
      {"disband", kActionDisband, [](OrderFlags* t, bool on) { t->Put(0, 0, kFoot, 4, 4).attacked = on ? 0 : 1; }},
      {"resupply", kActionResupply, [](OrderFlags* t, bool on) { t->Put(0, 0, kTank, 4, 4).fuel = on ? 3 : 30; }},
      {"mount", kActionMountOrDive,
       [](OrderFlags* t, bool on) { t->Put(0, 0, kFoot, 4, 4).mountEquip = on ? u16{kTruck} : kNoEquip; }},
      {"dive", kActionMountOrDive,
       [](OrderFlags* t, bool on) {
         t->Paint(4, 4, kTerrainLastWater);  // deep water: the only terrain a submarine dives in
         t->Put(0, 0, kSub, 4, 4).damage = on ? 0 : kDamageNoDive;
       }},
      {"embark", kActionEmbarkOrDebark,
       [](OrderFlags* t, bool on) {
         t->Paint(4, 4, kTerrainPort);
         gScenario.seaTransports[0] = on ? 1 : 0;
         t->Put(0, 0, kFoot, 4, 4);
       }},
      {"repair", kActionRepair,
       [](OrderFlags* t, bool on) {
         t->Paint(4, 4, kTerrainFirstWater);
         t->Put(0, 0, kCarrier, 4, 4).strength = on ? 7 : 10;
       }},
      {"carrier or cap", kActionCarrierOrCap,
       [](OrderFlags* t, bool on) {
         t->Paint(4, 3, kTerrainFirstWater);
         if (on) t->Put(1, 0, kCarrier, 4, 3);
         t->Put(0, 0, kFighter, 4, 4);
       }},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      SetUp();
      c.arrange(this, on);
      RebuildUnitMap();
      // The arrangers put the unit under test in slot 0 of player 0; helpers such as the carrier
      // go in other slots.
      UnitRec& u = gUnits[0][0];
      Select(u);
      EXPECT_EQ(gUnitActionEnabled[c.flag], on ? 1 : 0) << c.what << (on ? " set" : " clear");
      // Closing the menu and renaming stay available whichever way the tested flag goes.
      EXPECT_EQ(gUnitActionEnabled[kActionCloseMenu], 1) << c.what;
      EXPECT_EQ(gUnitActionEnabled[kActionRename], 1) << c.what;
    }
  }
}

TEST_F(OrderFlags, UndoFollowsAMoveAndNothingIsOfferedForAnotherPlayersUnit) {
  UnitRec& tank = Put(0, 0, kTank, 4, 5);
  ResetUnitMovePoints(&tank);
  Select(tank);
  EXPECT_EQ(gUnitActionEnabled[kActionUndo], 0);
  ComputeMoveRange(&tank);
  MoveUnit(nullptr, &tank, 4, 4, kMoveAlongPath, 0);
  UpdateUnitActionFlags(&tank);
  EXPECT_EQ(gUnitActionEnabled[kActionUndo], 1);
  EXPECT_EQ(gUnitActionEnabled[kActionDisband], 0) << "it has moved";
  gCurrentPlayer = 1;
  UpdateUnitActionFlags(&tank);
  // For a unit of another player even close and rename go dark, unlike the cases above.
  for (u8 flag : gUnitActionEnabled) EXPECT_EQ(flag, 0);
}

TEST_F(OrderFlags, AFighterListsEveryShipItMayCover) {
  Paint(4, 3, kTerrainFirstWater);
  Paint(5, 4, kTerrainFirstWater);
  Paint(4, 4, kTerrainFirstWater);
  UnitRec& north = Put(1, 0, kCarrier, 4, 3);
  UnitRec& east = Put(2, 0, kCarrier, 5, 4);
  // It shares the fighter's hex, which works because ships and planes occupy different layers; it
  // is left out of the count.
  Put(3, 1, kCarrier, 4, 4);  // an enemy's ship is never covered
  UnitRec& fighter = Put(0, 0, kFighter, 4, 4);
  ASSERT_TRUE(FindCapShips(&fighter));
  EXPECT_EQ(CountCapShips(), 2u);
  EXPECT_EQ(gCapCandidates[0], &north);
  // The two arrays run in parallel: entry i gives the ship and the direction from that ship to the
  // fighter.
  EXPECT_EQ(gCapCandidateSlots[0], 4) << "from the northern ship the fighter lies south";
  EXPECT_EQ(gCapCandidates[1], &east);
  EXPECT_EQ(gCapCandidateSlots[1], 7);
}

// Foot needs a city, a fighter an airfield and a destroyer a port, while a carrier is refused even
// in port.
TEST_F(OrderFlags, UpgradeNeedsAnOwnUnbombedBaseOfTheRightKind) {
  struct Case {
    u16 equip;
    u8 terrain;
    bool allowed;
  };
  const Case cases[] = {{kFoot, kTerrainCity, true},           {kFoot, kClear, false},
                        {kFighter, kTerrainCity, false},       {kFighter, kTerrainAirfield, true},
                        {kDestroyer, kTerrainPort, true},      {kDestroyer, kTerrainFirstWater, false},
                        {kCarrier, kTerrainPort, false}};
  for (const Case& c : cases) {
    SetUp();
    Paint(4, 4, c.terrain);
    Hex(4, 4).owner = 0;
    gSelectedUnit = &Put(0, 0, c.equip, 4, 4);
    EXPECT_EQ(CanUpgradeSelectedUnitYN(), c.allowed) << "equipment " << c.equip << " terrain " << int{c.terrain};
  }
  Paint(4, 4, kTerrainCity);
  gSelectedUnit = &Put(0, 0, kFoot, 4, 4);
  Hex(4, 4).bombed = 1;
  EXPECT_FALSE(CanUpgradeSelectedUnitYN());
  // The bomb mark is lifted first, so the enemy at (4, 3) is the remaining reason to refuse.
  Hex(4, 4).bombed = 0;
  Put(0, 1, kFoot, 4, 3);
  EXPECT_FALSE(CanUpgradeSelectedUnitYN()) << "an enemy next to it";
}

class UnitValue : public RulesTest {};

TEST_F(UnitValue, AFullCarriersValueSaturates) {
  gEquipment[kFighter].prestigeMultiple = 255;
  gEquipment[kFighter].maxStrength = 255;
  gEquipment[kCarrier].containerMax = 10;
  Paint(5, 5, kTerrainFirstWater);
  UnitRec& carrier = Put(0, 0, kCarrier, 5, 5);
  EXPECT_EQ(GetUnitValue(&carrier), 400);
  UnitRec& one = Put(1, 0, kFighter, 0, 0);
  carrier.carriedSlot[0] = 1;
  carrier.carriedOwner[0] = 0;
  EXPECT_EQ(GetUnitValue(&one), 32767) << "65,025 alone does not fit an i16";
  // Place i gets slot 1 + i, filling the carrier with slots 1 to 10. The total is far beyond an
  // i16 as well, so the sum has to be capped and not just each plane's value.
  for (u32 i = 1; i < kCarriedCount; ++i) {
    Put(1 + i, 0, kFighter, 0, 0);
    carrier.carriedSlot[i] = static_cast<u8>(1 + i);
    carrier.carriedOwner[i] = 0;
  }
  EXPECT_EQ(GetUnitValue(&carrier), 32767);
  UnitRec& mounted = Put(20, 0, kFoot, 3, 3);
  mounted.mountEquip = kTruck;
  // A mounted unit counts both pieces of equipment: 60 for the foot and 80 for the truck, 140
  // together.
  EXPECT_EQ(GetUnitValue(&mounted), 6 * 10 + 8 * 10);
}

TEST_F(UnitValue, AverageExperienceRoundsToNearest) {
  gPlayers[2].state = kPlayerDormant;
  // Player 2 has core slots but no units in them, so the average must come out as 0 and not divide
  // by zero.
  gPlayers[2].coreSlots = 20;
  Put(0, 0, kFoot, 3, 3).experienceLevel = 1;
  Put(1, 0, kFoot, 3, 4).experienceLevel = 2;
  Put(0, 1, kFoot, 6, 3).experienceLevel = 1;
  Put(1, 1, kFoot, 6, 4).experienceLevel = 1;
  Put(2, 1, kFoot, 6, 5).experienceLevel = 2;
  ComputeAverageExperience();
  EXPECT_EQ(gAvgExperience[0], 2) << "1.5 rounds up";
  EXPECT_EQ(gAvgExperience[1], 1) << "1.33 rounds down";
  EXPECT_EQ(gAvgExperience[2], 0) << "no units";
}

TEST(BracketedAttack, ByClassTargetAndSpecials) {
  EquipRec e{};
  struct Case {
    u8 unitClass, special;
    u32 target;
    bool bracketed;
  };
  // Class and target decide first, and a special can turn the answer either way: against target 2,
  // class 10 loses its bracket with special 17, while class 16 gains one with special 5.
  const Case cases[] = {
      {6, 0, 0, true},   {6, 0, 1, true},   {0, 0, 0, false},  {0, 0, 2, true},  {15, 0, 2, false},
      {10, 0, 2, true},  {10, 17, 2, false}, {16, 5, 2, true},  {16, 0, 2, false}, {6, 0, 3, false},
      {19, 0, 2, true},  {14, 0, 4, false},
  };
  for (const Case& c : cases) {
    e = EquipRec{};
    e.unitClass = c.unitClass;
    e.specials[0] = c.special;
    // Equal nonzero attacks keep the strength out of the question until the last check, which sets
    // them to zero.
    e.attackSoft = e.attackHard = e.attackAir = e.attackSea = e.attackSub = 5;
    EXPECT_EQ(IsBracketedAttackYN(&e, c.target), c.bracketed) << int{c.unitClass} << " vs " << c.target;
  }
  e = EquipRec{};
  e.unitClass = 6;
  EXPECT_FALSE(IsBracketedAttackYN(&e, 0)) << "a zero attack is never bracketed";
}

}  // namespace
