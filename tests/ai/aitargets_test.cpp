/*
 * Follows a computer unit from listing targets to attacking one. AiListTargets fills the shared
 * gAiTargets list and its count, AiPickBestTarget returns an index into it, and AiAttack carries
 * the choice through. Bombers without a unit to hit go through AiFindBombingTarget, which leaves a
 * hex in entry 0 of the same list. Listing targets that need a move first reads the attacker's
 * reach, so ComputeMoveRange has to run before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/ai.h"
#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "ai/aiorders.h"
#include "ai/aitargets.h"
#include "engine/pump.h"
#include "world/movement.h"
#include "world/unitrules.h"
#include "../world/combat_fixture.h"

namespace {

// The count is reset at both ends because the list holds plain pointers, and some of them point at
// records that die with their test. The weather rule is switched off so that aircraft can act
// unless a test sets it.
class AiTargetTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    gWinner = kWinnerRunning;
    gGameOver = 0;
    gWeatherRuleOn = 0;
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    gAiTargetCount = 0;
  }
  void TearDown() override {
    gAiTargetCount = 0;
    CombatTest::TearDown();
  }
  bool Listed(const UnitRec* u) const {
    for (u32 i = 0; i < gAiTargetCount; ++i) {
      if (gAiTargets[i].unit == u) return true;
    }
    return false;
  }
};

TEST_F(AiTargetTest, OnlyPlayersAtWarOrTheTwoMainSidesAreListed) {
  struct Case {
    u8 current, owner;
    bool flag;
    bool listed;
  };
  // Players 0 and 1 are enemies without any mark. Other pairs need the mark in the current
  // player's own row, and that one direction is enough: 2 may attack 0 once hostile[2][0] is set.
  const Case cases[] = {
      {0, 1, false, true}, {1, 0, false, true},  {0, 0, false, false}, {0, 2, false, false},
      {0, 2, true, true},  {2, 0, false, false}, {2, 0, true, true},   {2, 1, true, true},
      {1, 2, false, false},
  };
  for (const Case& c : cases) {
    ResetWorld();
    gWinner = kWinnerRunning;
    gCurrentPlayer = c.current;
    UnitRec& attacker = Put(0, c.current, kEqInfantry, 4, 4);
    UnitRec& target = Put(1, c.owner, kEqInfantry, 4, 5);
    if (c.flag) gPlayers[c.current].hostile[c.owner] = 1;
    AiListTargets(&attacker, false, false);
    EXPECT_EQ(Listed(&target), +c.listed) << "current " << int(c.current) << " owner " << int(c.owner) << " flag " << c.flag;
  }
}

TEST_F(AiTargetTest, AirDefenceListsOnlyAircraftInTheAirAndPrefersFighters) {
  UnitRec& flak = Put(0, 0, kEqFlak, 4, 4);
  UnitRec& bomber = Put(0, 1, kEqLevelBomber, 4, 5);
  UnitRec& fighter = Put(1, 1, kEqFighter, 5, 4);
  UnitRec& walker = Put(2, 1, kEqInfantry, 4, 3);
  AiListTargets(&flak, false, false);
  EXPECT_TRUE(Listed(&bomber));
  EXPECT_TRUE(Listed(&fighter));
  EXPECT_FALSE(Listed(&walker));
  const u8 pick = AiPickBestTarget(&flak, false);
  // kAiNoTarget is no index into the list, so the test has to stop before using it as one.
  ASSERT_NE(pick, kAiNoTarget);
  EXPECT_EQ(gAiTargets[pick].unit, &fighter);
}

TEST_F(AiTargetTest, ALandUnitListsNoAircraftAndASubmarineNoLandUnits) {
  UnitRec& tank = Put(0, 0, kEqTank, 4, 4);
  UnitRec& fighter = Put(0, 1, kEqFighter, 4, 5);
  UnitRec& walker = Put(1, 1, kEqInfantry, 3, 4);
  AiListTargets(&tank, false, false);
  EXPECT_FALSE(Listed(&fighter));
  EXPECT_TRUE(Listed(&walker));
  UnitRec& sub = Put(2, 0, kEqSubmarine, 9, 4);
  UnitRec& ship = Put(3, 1, kEqDestroyer, 9, 5);
  // The walker stands beside the submarine, so it is left out for its kind and not for its
  // distance.
  UnitRec& shore = Put(4, 1, kEqInfantry, 8, 4);
  AiListTargets(&sub, false, false);
  EXPECT_TRUE(Listed(&ship));
  EXPECT_FALSE(Listed(&shore));
}

TEST_F(AiTargetTest, AnUnspottedNeighbourIsNotListedUnderFog) {
  UnitRec& tank = Put(0, 0, kEqTank, 4, 4);
  UnitRec& walker = Put(0, 1, kEqInfantry, 4, 5);
  walker.spotted = 0;
  gFogOfWarOn = 1;
  AiListTargets(&tank, false, false);
  EXPECT_FALSE(Listed(&walker));
  // The unit keeps spotted at 0, so the mark has weight only while fog is on.
  gFogOfWarOn = 0;
  AiListTargets(&tank, false, false);
  EXPECT_TRUE(Listed(&walker));
}

TEST_F(AiTargetTest, ArtilleryOnlyListsArtilleryAndAnEntrenchedHoldingUnitLeavesOnOneInFour) {
  UnitRec& tank = Put(0, 0, kEqTank, 3, 4);
  UnitRec& gun = Put(0, 1, kEqArtillery, 6, 4);
  Put(1, 1, kEqInfantry, 3, 5);
  // The last argument limits the list to artillery. The gun is three hexes off and out of the
  // tank's range, and the infantry beside the tank does not count, so the list is empty until a
  // move is allowed.
  AiListTargets(&tank, false, true);
  EXPECT_EQ(gAiTargetCount, 0);
  ComputeMoveRange(&tank);
  AiListTargets(&tank, true, true);
  EXPECT_TRUE(Listed(&gun));
  EXPECT_EQ(gAiTargetCount, 1);

  tank.entrench = 4;
  gPlayers[0].stance = 0;
  struct Case {
    i32 roll;
    bool lists;
  };
  // With entrenchment 4 and stance 0 a roll decides whether the unit looks for targets at all: 1
  // lets it, 2 and 4 do not.
  for (const Case c : {Case{2, false}, Case{4, false}, Case{1, true}}) {
    QueueRolls({c.roll});
    ComputeMoveRange(&tank);
    AiListTargets(&tank, true, false);
    EXPECT_EQ(gAiTargetCount != 0, +c.lists) << "roll " << c.roll;
    // A queued roll that was not used would otherwise be drawn by the next case.
    ClearRandomQueueForTest();
  }
}

TEST_F(AiTargetTest, TheExchangeRatiosAndTheStanceLimits) {
  struct Case {
    const char* what;
    u32 va, vt;
    i32 al, dl;
    u8 as, ts;
    i64 ratio, lossRatio;
    bool hold, other;
  };
  // The ratio is 10 * va * al / (vt * dl) and the loss ratio 10 * al / dl, both cut to whole
  // numbers: losses of 5 against 3 give 50 / 3 = 16. A loss that uses up the whole strength counts
  // as 36, so the own loss row gives 10 * 10 * 36 / 10 = 360. With al above 5 the rows expect a
  // loss ratio of 10. In the wrap row 10 * 113 * 58 = 65540, which no longer fits in 16 bits, and
  // dividing by 100 gives 655.
  const Case cases[] = {
      {"even", 10, 10, 2, 2, 10, 10, 10, 10, false, true},
      {"kill bonus", 10, 10, 2, 10, 10, 10, 0, 0, true, true},  // dl 36
      {"just under 7", 7, 10, 1, 1, 10, 10, 7, 10, false, true},
      {"6 passes", 6, 10, 1, 1, 10, 10, 6, 10, true, true},
      {"16 fails both", 16, 10, 2, 2, 10, 10, 16, 10, false, true},
      {"16 and 16", 10, 10, 5, 3, 10, 10, 16, 16, false, false},
      {"al above 5", 100, 1, 6, 60, 10, 100, 100, 10, false, true},
      {"al of 5", 100, 1, 5, 60, 10, 100, 83, 0, true, true},
      {"own loss", 10, 10, 10, 1, 10, 10, 360, 10, false, true},
      {"no losses", 10, 10, 0, 0, 10, 10, 0, 1, true, true},
      {"would wrap in 16 bits", 113, 10, 58, 10, 255, 20, 655, 10, false, true},
  };
  for (const Case& c : cases) {
    const AiExchangeRec x = AiRateExchange(c.va, c.vt, c.al, c.dl, c.as, c.ts, 0);
    EXPECT_EQ(+x.ratio, +c.ratio) << c.what;
    EXPECT_EQ(+x.lossRatio, +c.lossRatio) << c.what;
    // One ratio under its limit is enough to accept. Stance 0 takes a ratio of 6 but not 7; the
    // other stances tried here refuse when both ratios reach 16.
    EXPECT_EQ(AiExchangeAcceptableYN(0, x), +c.hold) << c.what;
    EXPECT_EQ(AiExchangeAcceptableYN(1, x), +c.other) << c.what;
  }
  // Both ratios at 16 are refused by every stance.
  EXPECT_FALSE(AiExchangeAcceptableYN(2, AiExchangeRec{16, 16}));
  EXPECT_TRUE(AiExchangeAcceptableYN(2, AiExchangeRec{16, 15}));
}

TEST_F(AiTargetTest, TheTwoHundredAndFirstCandidateIsDroppedAndALaterHigherCoverReplacesTheHex) {
  std::vector<UnitRec> fake(201);
  for (UnitRec& u : fake) AiAddTarget(&u, 4, 4);
  EXPECT_EQ(gAiTargetCount, kAiMaxTargets);
  EXPECT_EQ(gAiTargets[199].unit, &fake[199]);
  Hex(3, 3).terrain = kTerrainForest;
  // This unit is already listed, so the call changes its entry and adds none, which works even
  // with the list full. The forest gives more cover than (4, 4) and replaces it; the clear hex
  // tried next gives less and is ignored.
  AiAddTarget(&fake[0], 3, 3);
  EXPECT_EQ(gAiTargets[0].x, 3);
  Hex(5, 5).terrain = kTerrainClear;
  AiAddTarget(&fake[0], 5, 5);
  EXPECT_EQ(gAiTargets[0].x, 3);
  EXPECT_EQ(gAiTargetCount, kAiMaxTargets);
}

TEST_F(AiTargetTest, ArtilleryInReachIsAttackedFirst) {
  UnitRec& tank = Put(0, 0, kEqTank, 4, 4);
  UnitRec& gun = Put(0, 1, kEqArtillery, 4, 5);
  UnitRec& walker = Put(1, 1, kEqInfantry, 3, 4);
  // At strength 2 the walker is the easier victim, so leaving it untouched shows that artillery is
  // tried before the other targets are weighed.
  walker.strength = 2;  // a cheap kill beside it
  ComputeMoveRange(&tank);
  AiAttack(&tank, 0, kAiNoSpareFuel);
  EXPECT_EQ(+tank.attacked, 1);
  EXPECT_EQ(+walker.strength, 2);
  EXPECT_LT(+gun.strength, 10);
}

// A gun moved on from an objective by the purchases (pass 0, flag set) fires from its hex and
// goes nowhere, whether a target is in its range or only within its reach.
TEST_F(AiTargetTest, AGarrisonGunOrderedDuringThePurchasesFiresWithoutMoving) {
  struct Case {
    u16 enemyY;
    bool fires;
  };
  // Row 5 is two hexes from the gun and within its range. Row 9 is six hexes away, so firing there
  // would take a move first, and the order must do neither.
  for (const Case c : {Case{5, true}, Case{9, false}}) {
    ResetWorld();
    gWinner = kWinnerRunning;
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    UnitRec& gun = Put(0, 0, kEqArtillery, 4, 3);
    ResetUnitMovePoints(&gun);
    Put(0, 1, kEqInfantry, 4, c.enemyY);
    // ResetWorld wipes the units and hexes these totals describe, so they are added up again for
    // each case before the order reads them.
    AiAddUpObjectives();
    AiFillContinents();
    AiAddUpUnits();
    // Its focus lies beyond the enemy: later in the turn it would advance.
    std::memset(gAiFocusList, 0, sizeof gAiFocusList);
    gAiFocusList[0][0] = AiFocusRec{4, 9, 0, 10, 4, 9, 1};
    gAiFocusCount = 1;
    gAiOrderPass = 0;
    AiOrderUnit(&gun, 1);
    EXPECT_EQ(gun.attacked != 0, c.fires) << "enemy at row " << c.enemyY;
    EXPECT_EQ(+gun.x, 4) << "enemy at row " << c.enemyY;
    EXPECT_EQ(+gun.y, 3) << "enemy at row " << c.enemyY;
  }
}

// The rule is on in all three cases, so the weather makes the difference. A grounded plane must
// also keep its hex: refusing the attack but flying closer would fail.
TEST_F(AiTargetTest, AircraftStayDownInRainAndSnowUnderTheWeatherRule) {
  struct Case {
    u8 weather;
    u32 rule;
    bool attacks;
  };
  for (const Case c : {Case{kWeatherRain, 1, false}, Case{kWeatherSnow, 1, false}, Case{kWeatherClear, 1, true}}) {
    ResetWorld();
    gWinner = kWinnerRunning;
    gWeatherRuleOn = c.rule;
    gWeather = c.weather;
    UnitRec& fighter = Put(0, 0, kEqFighter, 4, 4);
    Put(0, 1, kEqLevelBomber, 4, 5);
    ComputeMoveRange(&fighter);
    AiAttack(&fighter, 0, kAiNoSpareFuel);
    EXPECT_EQ(fighter.attacked != 0, +c.attacks) << "weather " << int(c.weather);
    if (!c.attacks) {
      EXPECT_EQ(+fighter.x, 4);
      EXPECT_EQ(+fighter.y, 4);
    }
  }
}

TEST_F(AiTargetTest, BombPriorities) {
  struct Case {
    u8 terrain;
    i8 owner, startOwner;
    u8 victory;
    u8 priority;
  };
  // A lower number is the better target, and the rows fix the order of the checks. A port with a
  // victory value still gives 3, so ports come before victory hexes. A captured city gives 4 with
  // a victory value and 5 without, so the victory value is looked at before the change of owner.
  const Case cases[] = {
      {kTerrainAirfield, 1, 0, 0, 1}, {kTerrainAirbase, 1, 1, 1, 1}, {kTerrainCity, 1, 1, 0, 2},
      {kTerrainCity, 1, 0, 0, 5},     {kTerrainPort, 1, 1, 0, 3},    {kTerrainPort2, 1, 0, 1, 3},
      {kTerrainClear, 1, 1, 2, 4},    {kTerrainCity, 1, 0, 3, 4},    {kTerrainClear, 1, 1, 0, 6},
  };
  for (const Case& c : cases) {
    HexRec hex{};
    hex.terrain = c.terrain;
    hex.owner = c.owner;
    hex.startOwner = c.startOwner;
    hex.victoryValue = c.victory;
    EXPECT_EQ(AiBombPriority(&hex), +c.priority) << int(c.terrain) << " owners " << int(c.owner) << "/" << int(c.startOwner);
  }
}

// The hex belongs to player 1, so a fighter of player 2 beside it gives no cover. A fighter
// protects its own hex's neighbours but not a hex two away, and no longer counts once
// interceptorUsed is set.
TEST_F(AiTargetTest, AHexNextToAFighterThatHasNotInterceptedOrAirDefenceIsDefended) {
  struct Case {
    const char* what;
    u16 equip;
    u8 owner;
    u16 x, y;
    u8 interceptorUsed;
    bool undefended;
  };
  const Case cases[] = {
      {"none", kEqInfantry, 1, 1, 1, 0, true},          {"fighter next to it", kEqFighter, 1, 5, 4, 0, false},
      {"fighter has flown", kEqFighter, 1, 5, 4, 1, true}, {"flak on it", kEqFlak, 1, 5, 5, 0, false},
      {"other owner's fighter", kEqFighter, 2, 5, 4, 0, true}, {"fighter two away", kEqFighter, 1, 5, 3, 0, true},
  };
  for (const Case& c : cases) {
    ResetWorld();
    Hex(5, 5).terrain = kTerrainAirfield;
    Hex(5, 5).owner = 1;
    UnitRec& u = Put(0, c.owner, c.equip, c.x, c.y);
    u.interceptorUsed = c.interceptorUsed;
    EXPECT_EQ(AiHexUndefendedFromAirYN(&Hex(5, 5), 5, 5), +c.undefended) << c.what;
  }
}

TEST_F(AiTargetTest, ALevelBomberPicksTheUndefendedObjectiveOfBestPriority) {
  Hex(2, 2).terrain = kTerrainAirfield;
  Hex(2, 2).owner = 1;
  Hex(6, 6).terrain = kTerrainCity;
  Hex(6, 6).owner = 1;
  Hex(6, 6).startOwner = 1;
  gPlayers[0].hostile[1] = 1;
  gCurrentPlayer = 0;
  UnitRec& bomber = Put(0, 0, kEqLevelBomber, 4, 4);
  // The objectives are added up once, before the enemy fighter arrives. Air cover is looked up at
  // each search, so the fighter changes the answer without a new count.
  AiAddUpObjectives();
  ASSERT_TRUE(AiFindBombingTarget(&bomber, true));
  EXPECT_EQ(gAiTargetCount, 1);
  EXPECT_EQ(gAiTargets[0].x, 2);
  // A bombed hex has no unit to name, so the entry carries the bomber itself along with the hex.
  EXPECT_EQ(gAiTargets[0].unit, &bomber);
  Put(0, 1, kEqFighter, 2, 3);  // the airfield now has cover
  ASSERT_TRUE(AiFindBombingTarget(&bomber, true));
  EXPECT_EQ(gAiTargets[0].x, 6);
  // Bombing needs the hostile mark even between players 0 and 1, whereas AiListTargets treats
  // those two as enemies without it.
  gPlayers[0].hostile[1] = 0;  // not at war: nothing to bomb
  EXPECT_FALSE(AiFindBombingTarget(&bomber, true));
}

}  // namespace
