/*
 * Tests the computer opponent's purchases: which equipment it may choose, where bought units go,
 * what they cost and the state they start in. A test sets towns, objectives, buy types and
 * prestige by hand, calls a buying step, then checks map cells, unit slots and the prestige left.
 * Where a choice hangs on a die, the random queue fixes the roll. The steps work on shared globals
 * such as gUnits, gAiBuyTypes and gPrestige, so rounds inside one test clear what the round before
 * left.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/ai.h"
#include "ai/aibuy.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "engine/dice.h"
#include "engine/pump.h"
#include "frontend/campaign_state.h"
#include "world/turn_state.h"
#include "world/movement.h"
#include "world/events.h"
#include "world/replay.h"
#include "world/scenario_state.h"
#include "world/unitrules.h"
#include "ai_fixture.h"

namespace {

using namespace rulesfix;

constexpr u8 kDigIn4 = 8;  // terrain whose initial entrenchment is 4

// Player 0 is the buyer throughout, with nation 0 as its one nation and a core limit of 20.
class AiBuyTest : public aifix::AiRulesTest {
 protected:
  void SetUp() override {
    AiRulesTest::SetUp();
    gScenario.nationCount[0] = 1;
    gScenario.nations[0][0] = 0;
    gScenario.coreLimit[0] = 20;
    // Stance 1 would add trucks to planned artillery; tests that want that set it themselves.
    gPlayers[0].stance = 2;
  }
  // An own town the player may buy on.
  void Town(u16 x, u16 y, u8 victory = 0) {
    // Owner, first owner and nation all match player 0; changing the nation alone is enough to
    // stop a garrison purchase there.
    HexRec& h = Hex(x, y);
    h.terrain = kTerrainCity;
    h.owner = 0;
    h.startOwner = 0;
    h.nation = 0;
    h.victoryValue = victory;
  }
  // Writes the choice straight into the table, so a test doesn't depend on AiChooseBuyTypes. A
  // cost of 0 means that the class has no type.
  void Type(u8 cls, u16 equip, u32 cost) {
    gAiBuyTypes[0].equip[cls] = equip;
    gAiBuyTypes[0].cost[cls] = cost;
  }
  u32 OwnUnitsOnMap() const {
    u32 n = 0;
    for (u32 s = 0; s < kUnitSlotCount; ++s) n += IsUnitOnMapYN(&gUnits[s][0]) ? 1 : 0;
    return n;
  }
};

TEST_F(AiBuyTest, BuyTypesNeedTwentyPrestigeAndKeepOnlyBuyableAffordableTypes) {
  // One point under the twenty that the choice asks for, so the whole table must stay at cost 0.
  gPrestige[0] = 19;
  AiChooseBuyTypes();
  for (u32 c = 0; c < kAiBuyClasses; ++c) EXPECT_EQ(gAiBuyTypes[0].cost[c], 0u) << c;

  // Lies between the two prices: the towed gun at 90 fits and the tank at 100 does not.
  gPrestige[0] = 95;
  AiChooseBuyTypes();
  EXPECT_EQ(+gAiBuyTypes[0].equip[4], +kTowed);
  EXPECT_EQ(gAiBuyTypes[0].cost[4], 90u);
  EXPECT_EQ(gAiBuyTypes[0].cost[1], 0u);  // the tank costs 100
  EXPECT_EQ(gAiBuyTypes[0].cost[11], 0u); // ships are never chosen
  EXPECT_EQ(gAiBuyTypes[1].cost[4], 0u);  // no second nation

  // Special 1, and a price that needs 17 bits, are never stored.
  gPrestige[0] = 0xFFFF;
  gEquipment[kTowed].specials[0] = 1;
  // A prototype after a major victory costs double: 255 x 510 needs 17 bits.
  gEquipment[kTank].prestigeMultiple = 255;
  // The price is 255 x 255 x 2 = 130,050. Cut to 16 bits it would read 64,514, which the player
  // could pay, so a narrow sum would let the tank through.
  gEquipment[kTank].maxStrength = 255;
  gEquipment[kTank].year = 45;
  gScenario.bonusYear = 50;
  gScenario.bonusMonth = 1;
  gMajorVictoryYN = 1;
  gCampaignSide = 0;
  AiChooseBuyTypes();
  EXPECT_EQ(gAiBuyTypes[0].cost[4], 0u);
  EXPECT_EQ(gAiBuyTypes[0].cost[1], 0u);
  // 255 x 128 x 2 = 65,280 stays under the 65,535 that 16 bits hold, and under the prestige of the
  // same size.
  gEquipment[kTank].maxStrength = 128;  // 65,280 fits
  AiChooseBuyTypes();
  EXPECT_EQ(gAiBuyTypes[0].cost[1], 65280u);
  gMajorVictoryYN = 0;
  gCampaignSide = kNoCampaignSide;

  // Without a free slot nothing is chosen.
  gPlayers[0].coreSlots = 0;
  gPlayers[0].auxSlots = 0;
  // With plenty of prestige and the gun buyable again, the lack of slots is the one thing left to
  // stop the choice.
  gPrestige[0] = 500;
  gEquipment[kTowed].specials[0] = 0;
  AiChooseBuyTypes();
  EXPECT_EQ(gAiBuyTypes[0].cost[4], 0u);
}

// After the first affordable type, a later one of the class replaces it when the stored cost is
// at most a roll of d(n), n its own cost, halved for a plane that can be carried.
TEST_F(AiBuyTest, ALaterTypeReplacesTheStoredOneOnARollHalvedForCarriedPlanes) {
  struct Case {
    u8 transportable;
    i32 queued;  // GetRandom's answer: the roll is queued % n + 1
    u16 kept;
  };
  // The stored fighter costs 200 and the later type 400, so n is 400, or 200 when carried. Queued
  // 199 rolls 200 of 200 and replaces; 198 rolls 199 and keeps. Queued 299 rolls 300 of 400 and
  // replaces, but of 200 it wraps to 100 and keeps.
  const Case cases[] = {
      {1, 199, kAirLift}, {1, 198, kFighter}, {0, 299, kAirLift}, {1, 299, kFighter},
  };
  for (const Case& c : cases) {
    // Shutting out the whole table first leaves just the two types opened below, so the number of
    // rolls is known.
    for (u32 e = 0; e < gEquipCount; ++e) gEquipment[e].specials[0] = 1;  // bought by nobody
    gEquipment[kFighter].specials[0] = 0;                                  // 200 for ten steps
    EquipRec& second = gEquipment[kAirLift];                               // 400 for ten steps
    second.specials[0] = 0;
    second.unitClass = 15;
    second.prestigeMultiple = 40;
    second.transportable = c.transportable;
    gPrestige[0] = 500;
    // The first affordable type uses up a roll too, although nothing is stored yet for it to
    // replace; the leading 0 feeds that roll.
    const i32 rolls[] = {0, c.queued};
    QueueRandomForTest(rolls, 2);
    AiChooseBuyTypes();
    EXPECT_EQ(QueuedRandomCountForTest(), 0u) << "one roll per affordable type";
    ClearRandomQueueForTest();
    EXPECT_EQ(+gAiBuyTypes[0].equip[15], +c.kept) << "transportable " << int(c.transportable) << " roll " << c.queued;
    EXPECT_EQ(gAiBuyTypes[0].cost[15], c.kept == kFighter ? 200u : 400u);
  }
}

TEST_F(AiBuyTest, AGarrisonCostsStrictlyLessThanThePrestigeAndPrefersClassZeroInCloseTerrain) {
  Town(4, 4);
  Type(0, kFoot, 60);
  Type(3, kEngineer, 70);
  u32 cost = 0;
  // One more than the dearer type costs, so both can be bought and the terrain alone decides.
  gPrestige[0] = 71;
  EXPECT_EQ(AiPickGarrisonType(4, 4, &cost), +kFoot);  // a town is close terrain: class 0 first
  EXPECT_EQ(cost, 60u);
  Hex(4, 4).terrain = 26;                              // an open port: class 3 first
  EXPECT_EQ(AiPickGarrisonType(4, 4, &cost), +kEngineer);
  EXPECT_EQ(cost, 70u);
  gPrestige[0] = 70;
  EXPECT_EQ(AiPickGarrisonType(4, 4, &cost), +kFoot);  // the class-3 type costs all it has
  // Exactly the price of the cheaper type, which is not enough either, since some prestige must
  // remain.
  gPrestige[0] = 60;
  EXPECT_EQ(AiPickGarrisonType(4, 4, &cost), kAiNoType);
  Hex(4, 4).nation = 3;  // not one of the player's nations
  gPrestige[0] = 500;
  EXPECT_EQ(AiPickGarrisonType(4, 4, &cost), kAiNoType);
}

TEST_F(AiBuyTest, AnEmptyObjectiveIsGarrisonedAndAHealthyHolderIsPinned) {
  Town(4, 4);
  Town(7, 4, 1);
  // The empty plain town is served by the call with 0 and the held victory town by the call with
  // 1; the checks after each call keep the two apart.
  gAiObjectives[0][0] = AiObjectiveRec{4, 4, 0, 0, 0, 5, 0, 0};
  gAiObjectives[1][0] = AiObjectiveRec{7, 4, 0, 1, kAiHeldStrong, 5, 0, 1};
  gAiObjectiveCount[0] = 2;
  UnitRec& holder = Ready(0, 0, kFoot, 7, 4);
  Type(0, kFoot, 60);
  gPrestige[0] = 200;
  AiBuyAtObjectives(0);
  const UnitRec* bought = gHexUnits[4][4].ground;
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(+bought->equip, +kFoot);
  // A bought unit has finished its turn, so it cannot move or fire in the turn it appears.
  EXPECT_EQ(+bought->done, 1);
  EXPECT_EQ(gPrestige[0], 140);
  EXPECT_EQ(+gAiObjectives[0][0].holdState, kAiHeldStrong);
  EXPECT_EQ(+gAiObjectives[0][0].ownNear, 1);
  AiBuyAtObjectives(1);
  EXPECT_TRUE(AiIsPinnedYN(&holder));
  // Pinning the holder is free: 200 - 60 = 140 was already reached by the first purchase.
  EXPECT_EQ(gPrestige[0], 140);
}

TEST_F(AiBuyTest, AWeakHolderIsSentOnAndABoughtGarrisonTakesItsPlace) {
  Town(5, 5, 1);
  gEquipment[kTank].unitClass = 2;  // a scout holds the town only weakly
  UnitRec& holder = Ready(0, 0, kTank, 5, 5);
  Put(0, 1, kFoot, 10, 8);
  Survey();
  ASSERT_EQ(+gAiObjectives[0][0].holdState, kAiHeldWeak);
  // Gives the scout somewhere to go. The garrison can only appear once the scout has left, because
  // AiCreateUnit refuses a held cell.
  Focus(0, 10, 8, 10, 8);
  Type(0, kFoot, 60);
  gPrestige[0] = 200;
  AiBuyAtObjectives(1);
  EXPECT_NE(+holder.x, 5) << "sent on toward its target";
  const UnitRec* garrison = gHexUnits[5][5].ground;
  ASSERT_NE(garrison, nullptr);
  EXPECT_EQ(+garrison->equip, +kFoot);
  EXPECT_EQ(gPrestige[0], 140);
  EXPECT_EQ(+gAiObjectives[0][0].holdState, kAiHeldStrong);
}

TEST_F(AiBuyTest, ABoughtUnitIsRecordedWhole) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  gReplayFile = file;
  ASSERT_TRUE(AiCreateUnit(3, kFoot, kNoEquip, 0, 5, 5));
  std::fflush(file);
  // After the flush the write position equals the file's size, which sizes the buffer.
  std::vector<u8> all(static_cast<std::size_t>(std::ftell(file)));
  std::rewind(file);
  ASSERT_EQ(std::fread(all.data(), 1, all.size(), file), all.size());
  // Comes after the read because a temporary file is gone once it is closed.
  CloseReplayFile();
  // Records in the file: a u32 length, a u32 type, then for a unit its owner and slot.
  u32 replaced = 0;
  // The 10 bytes are the two 4-byte header fields plus owner and slot, so nothing is read past the
  // end. The length counts its own header; one below 8 ends the walk, which would otherwise stand
  // still on 0.
  for (std::size_t at = 0; at + 10 <= all.size();) {
    u32 length = 0;
    u32 type = 0;
    std::memcpy(&length, all.data() + at, 4);
    std::memcpy(&type, all.data() + at + 4, 4);
    if (type == kRecReplaceUnit && all[at + 8] == 0 && all[at + 9] == 3) ++replaced;
    if (length < 8) break;
    at += length;
  }
  EXPECT_EQ(replaced, 1u);
}

TEST_F(AiBuyTest, OnAnAirOnlyMapTheComputerOnlyRefits) {
  Town(4, 4);
  gAiObjectives[0][0] = AiObjectiveRec{4, 4, 0, 0, 0, 5, 0, 0};
  gAiObjectiveCount[0] = 1;
  Type(0, kFoot, 60);
  gPrestige[0] = 200;
  // The same objective, type and prestige buy a garrison on an ordinary map, so the map type is
  // what holds the purchase back.
  gMap.mapType = 1;
  AiSpendPrestige();
  EXPECT_EQ(gHexUnits[4][4].ground, nullptr);
  EXPECT_EQ(gPrestige[0], 200);
}

TEST_F(AiBuyTest, ABoughtUnitStartsAsTheRulesSay) {
  Paint(5, 5, kDigIn4);
  Paint(9, 8, 31);
  struct Case {
    u16 equip;
    u16 transport;
    i8 bonus;
    u16 x, y;
    u8 entrench, level, fuel;
  };
  // Foot takes the terrain's full entrenchment of 4 and the tank half of it, 2; the ship at sea
  // has none. The experience bonus becomes the level, with -2 raised to 0. Foot alone carries no
  // fuel, but with a truck it starts with the truck's 40.
  const Case cases[] = {
      {kFoot, kNoEquip, 0, 5, 5, 4, 0, 0}, {kTank, kNoEquip, 2, 5, 5, 2, 2, 30}, {kFoot, kTruck, -2, 5, 5, 4, 0, 40},
      {kFoot, kNoEquip, 1, 5, 5, 4, 1, 0}, {kDestroyer, kNoEquip, 0, 9, 8, 0, 0, 70},
  };
  for (const Case& c : cases) {
    // Slot 3 and cell (5, 5) are used again each round, and AiCreateUnit would refuse the cell
    // while the last unit stands there.
    battlekit::ClearUnits();
    RebuildUnitMap();
    gPlayers[0].experienceBonus = c.bonus;
    ASSERT_TRUE(AiCreateUnit(3, c.equip, c.transport, 0, c.x, c.y)) << c.equip;
    const UnitRec& u = gUnits[3][0];
    EXPECT_EQ(gHexUnits[c.x][c.y].ground, &u);
    EXPECT_EQ(+u.entrench, c.entrench) << c.equip;
    EXPECT_EQ(+u.experienceLevel, c.level) << c.equip;
    EXPECT_EQ(+u.fuel, c.fuel) << c.equip;
    EXPECT_EQ(+u.done, 1);
    EXPECT_EQ(+u.spotted, 1);
    EXPECT_EQ(+u.mountEquip, c.transport);
    EXPECT_EQ(+u.embarkEquip, kNoEquip);
    EXPECT_EQ(+u.strength, 10);
    // Empty links must hold kNoSlot and not 0, because slot 0 is a real unit.
    EXPECT_EQ(+u.containerSlot, kNoSlot);
    EXPECT_EQ(+u.capOfSlot, kNoSlot);
    for (u8 s : u.carriedSlot) EXPECT_EQ(+s, kNoSlot);
    for (u8 s : u.capSlot) EXPECT_EQ(+s, kNoSlot);
  }
}

TEST_F(AiBuyTest, AUnitIsNotCreatedOnAHeldCellNorInASlotPastTheTable) {
  Town(4, 4);
  UnitRec& there = Ready(0, 0, kFoot, 4, 4);
  EXPECT_FALSE(AiCreateUnit(5, kFoot, kNoEquip, 0, 4, 4));
  EXPECT_EQ(gHexUnits[4][4].ground, &there);
  // Strength 0 shows that the refused call left the slot unused.
  EXPECT_EQ(+gUnits[5][0].strength, 0);
  EXPECT_FALSE(AiCreateUnit(200, kFoot, kNoEquip, 0, 5, 5));
  EXPECT_FALSE(AiCreateUnit(255, kFoot, kNoEquip, 0, 5, 5));

  // The garrison purchase pays nothing when the cell turns out held.
  gAiObjectives[0][0] = AiObjectiveRec{6, 4, 0, 0, 0, 5, 0, 0};
  gAiObjectiveCount[0] = 1;
  Town(6, 4);
  Type(0, kFoot, 60);
  gPrestige[0] = 200;
  gPlayers[0].coreSlots = 1;  // slot 0 is taken by the unit on (4, 4)
  AiBuyAtObjectives(0);
  EXPECT_EQ(gPrestige[0], 200);
}

TEST_F(AiBuyTest, DeployHexesArePickedByCoverTheLaterOnTies) {
  gAiDeployHexCount = 3;
  // Only the first two hexes have bit 0, the class asked for, and both have cover 5, so the later
  // one at x 3 wins. The third has more cover but lacks the bit.
  gAiDeployHexes[0] = AiDeployHexRec{2, 2, 0x1, 5};
  gAiDeployHexes[1] = AiDeployHexRec{3, 2, 0x3, 5};
  gAiDeployHexes[2] = AiDeployHexRec{4, 2, 0x2, 9};
  gAiDeployHexClasses = 0x3;
  u16 x = 0;
  u16 y = 0;
  AiTakeDeployHex(&x, &y, 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(gAiDeployHexCount, 2);
  // The mask is rebuilt from the hexes that remain: 0x1 and 0x2 still give 0x3, and once the hex
  // at x 2 is gone just 0x2.
  EXPECT_EQ(gAiDeployHexClasses, 0x3);
  AiTakeDeployHex(&x, &y, 0);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(gAiDeployHexClasses, 0x2);
  AiTakeDeployHex(&x, &y, 0);
  // The hex still left serves only class 1, so the search fails: both coordinates come back as
  // kAiNoType and the mask is cleared.
  EXPECT_EQ(x, kAiNoType);
  EXPECT_EQ(y, kAiNoType);
  EXPECT_EQ(gAiDeployHexClasses, 0);
}

TEST_F(AiBuyTest, AContestedVictoryHexWithOneUnitNearGetsThreeDefenders) {
  Town(5, 5, 1);
  gAiObjectives[0][0] = AiObjectiveRec{5, 5, 0, 1, 0, 255, 0, 1};
  gAiObjectiveCount[0] = 1;
  Type(4, kTowed, 90);
  Type(6, kFoot, 60);  // stands in for an air-defence type
  gPrestige[0] = 1000;
  AiBuyDefenders();
  u32 artillery = 0;
  for (u32 s = 0; s < kUnitSlotCount; ++s) {
    const UnitRec& u = gUnits[s][0];
    if (!IsUnitOnMapYN(&u)) continue;
    EXPECT_LE(GetHexDistance(static_cast<i16>(u.x), static_cast<i16>(u.y), 5, 5), 1);
    artillery += u.equip == kTowed ? 1 : 0;
  }
  EXPECT_EQ(artillery, 3u);
  // Three guns at 90 each.
  EXPECT_EQ(gPrestige[0], 1000 - 270);

  // No artillery type: the air-defence type defends instead; two units near an airfield: none.
  battlekit::ClearUnits();
  RebuildUnitMap();
  // With two units near instead of one, the same victory hex gets two defenders.
  gAiObjectives[0][0].ownNear = 2;
  Type(4, kTowed, 0);
  AiBuyDefenders();
  EXPECT_EQ(OwnUnitsOnMap(), 2u);
  battlekit::ClearUnits();
  RebuildUnitMap();
  Hex(5, 5).victoryValue = 0;
  Hex(5, 5).terrain = 33;
  gAiObjectives[0][0] = AiObjectiveRec{5, 5, 33, 0, 0, 0, 0, 2};
  AiBuyDefenders();
  EXPECT_EQ(OwnUnitsOnMap(), 0u);
  gAiObjectives[0][0].ownNear = 0;
  AiBuyDefenders();
  EXPECT_LE(OwnUnitsOnMap(), 2u);
}

TEST_F(AiBuyTest, ACautiousPlayerBuysPlannedArtilleryWithTrucksAndOthersNever) {
  struct Case {
    u8 stance;
    u16 transport;
    u16 prestigeLeft;
  };
  // The cautious player pays 90 for the gun and 80 for the truck, 200 - 170 = 30; the other pays
  // for the gun alone and keeps 110.
  const Case cases[] = {{1, kTruck, 30}, {2, kNoEquip, 110}};
  for (const Case& c : cases) {
    battlekit::ClearUnits();
    Town(5, 5, 1);
    Put(0, 1, kFoot, 10, 8);
    gPlayers[0].stance = c.stance;
    AiAddUpObjectives();
    AiFillContinents();
    AiAddUpUnits();
    gAiPlanBuilt[0] = 1;
    for (auto& row : gAiArmyPlan) row[0] = 17;  // a skipped class: passed over
    // Leaves one usable row in the plan, so exactly one purchase is expected.
    gAiArmyPlan[0][0] = 4;
    std::memset(gAiBuyTypes, 0, sizeof gAiBuyTypes);
    Type(4, kTowed, 90);
    Type(8, kTruck, 80);
    gPrestige[0] = 200;
    AiBuyByArmyPlan();
    EXPECT_EQ(OwnUnitsOnMap(), 1u) << "stance " << int(c.stance);
    const UnitRec* u = gHexUnits[5][5].ground;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(+u->equip, +kTowed);
    EXPECT_EQ(+u->mountEquip, c.transport) << "stance " << int(c.stance);
    EXPECT_EQ(gPrestige[0], c.prestigeLeft);
  }
}

TEST_F(AiBuyTest, WithNoCentreThePlannedGroundUnitsWait) {
  gAiPlanBuilt[0] = 1;
  // Each row asks for a class that has a type at a price the player can pay, so the missing
  // objective is what keeps the units off the map.
  for (auto& row : gAiArmyPlan) row[0] = 0;
  Type(0, kFoot, 60);
  gPrestige[0] = 500;
  AiBuyByArmyPlan();
  EXPECT_EQ(OwnUnitsOnMap(), 0u);
  EXPECT_EQ(gPrestige[0], 500);
}

TEST_F(AiBuyTest, APlanValueFromADamagedFileIsSkipped) {
  // Gives the plan a centre, which the test before lacks, so that is not what prevents a purchase
  // here.
  Town(5, 5, 1);
  gAiObjectives[0][0] = AiObjectiveRec{5, 5, 0, 1, 0, 255, 0, 0};
  gAiObjectiveCount[0] = 1;
  gAiPlanBuilt[0] = 1;
  for (auto& row : gAiArmyPlan) row[0] = 25;
  gPrestige[0] = 500;
  AiBuyByArmyPlan();
  EXPECT_EQ(OwnUnitsOnMap(), 0u);
}

}  // namespace
