/*
 * Checks how the computer side picks the places and units it concentrates on, and which classes it
 * plans for its unit slots. AiChooseFocus fills the kept list on turn 0, merges new candidates
 * into it on later turns and gives entries a target; AiPickFocusTarget then turns the list into a
 * destination for one unit. Objective tables are written by hand instead of by the survey, so
 * SetUp clears them first. The kept list outlives a call, so tests that choose several times
 * depend on the order of their steps and on gGameTurn.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ai/aicounts.h"
#include "ai/aifocus.h"
#include "world/scenario_state.h"
#include "../world/rules_fixture.h"

namespace {

using namespace rulesfix;

class AiFocusTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    std::memset(gAiObjectives, 0, sizeof gAiObjectives);
    std::memset(gAiObjectiveCount, 0, sizeof gAiObjectiveCount);
    std::memset(gAiFocusList, 0, sizeof gAiFocusList);
    std::memset(gAiArmyPlan, 0, sizeof gAiArmyPlan);
    std::memset(gAiFighterCount, 0, sizeof gAiFighterCount);
    std::memset(gAiPlaneCount, 0, sizeof gAiPlaneCount);
    gAiOwnTownCount = gAiOwnPortCount = gAiOwnAirfieldCount = gAiOwnVictoryHexCount = 0;
    // Enough enemies to keep the higher threat weight, which applies below 12, out of tests that
    // do not ask for it.
    gAiEnemyUnitCount = 100;
    gPlayers[0].stance = 2;
    gScenario.coreLimit[0] = 10;  // two focus entries
    gPlayers[0].auxSlots = 0;
  }
  // Appends to the owner's list and raises its count. The reference points into the global table,
  // so a test can still set fields such as isVictory or ownNear, and adding further objectives
  // does not invalidate it.
  AiObjectiveRec& Objective(u32 owner, u16 x, u16 y, u8 terrain, u8 threat = 0) {
    AiObjectiveRec& o = gAiObjectives[gAiObjectiveCount[owner]++][owner];
    o = AiObjectiveRec{x, y, terrain, 0, 0, 255, threat, 0};
    return o;
  }
  static const AiFocusRec& Kept(u32 i) { return gAiFocusList[i][0]; }
};

TEST_F(AiFocusTest, ObjectivesScoreByKindHoldingsStanceAndThreat) {
  struct Case {
    u8 terrain;
    u8 victory;
    u8 held;  // the matching own count
    u8 stance;
    u8 threat;
    i16 enemies;
    u16 score;
  };
  // A victory hex is worth 40 at stance 2 and 80 at stance 0, divided by the number held: two held
  // at stance 0 give 80 / 2 = 40. Terrains 0, 1 and 26 start from 20, and 33 and 34 from 30;
  // stance 0 does not double the latter, as 30 / 2 = 15 shows.
  const Case cases[] = {
      {2, 1, 1, 2, 0, 100, 40},  {2, 1, 2, 2, 0, 100, 20},  {2, 1, 1, 0, 0, 100, 80}, {2, 1, 2, 0, 0, 100, 40},
      {0, 0, 1, 2, 0, 100, 20},  {0, 0, 2, 2, 0, 100, 10},  {1, 0, 1, 2, 0, 100, 20}, {26, 0, 2, 2, 0, 100, 10},
      {33, 0, 1, 2, 0, 100, 30}, {34, 0, 2, 0, 0, 100, 15}, {5, 0, 0, 2, 0, 100, 0},
      {0, 0, 2, 2, 3, 100, 16},   // 10 + 3 x 2
      {0, 0, 2, 2, 3, 11, 40},    // 11 < 12: threat x 5 -> 10 + 15 x 2
      {0, 0, 2, 2, 3, 12, 16},    // 12 is not less than 12
  };
  for (const Case& c : cases) {
    // Starts the list again, so the new objective is entry 0, the one scored below.
    gAiObjectiveCount[0] = 0;
    Objective(0, 1, 1, c.terrain, c.threat).isVictory = c.victory;
    // All four counts get the same number, so the case need not know which one its kind of hex is
    // divided by.
    gAiOwnVictoryHexCount = gAiOwnTownCount = gAiOwnPortCount = gAiOwnAirfieldCount = c.held;
    gPlayers[0].stance = c.stance;
    gAiEnemyUnitCount = c.enemies;
    EXPECT_EQ(AiScoreObjective(0), c.score) << "terrain " << int(c.terrain) << " victory " << int(c.victory)
                                            << " held " << int(c.held) << " threat " << int(c.threat);
  }
}

TEST_F(AiFocusTest, TheCountFollowsTheLimitsAndStopsAtTheListSize) {
  struct Case {
    u8 mapType, core, naval, aux;
    u16 count;
  };
  // The count is the limit plus the auxiliary slots, divided by ten and rounded down, plus one:
  // 150 + 49 = 199 gives 19 + 1 = 20, while 200 + 120 would give 33 and stops at 21. On map type 1
  // the naval limit replaces the core limit: 50 gives 6, where the sum of 60 would give 7.
  const Case cases[] = {{0, 10, 50, 0, 2}, {1, 10, 50, 0, 6}, {0, 9, 0, 0, 1}, {0, 200, 0, 120, 21}, {0, 150, 0, 49, 20}};
  for (const Case& c : cases) {
    gMap.mapType = c.mapType;
    gScenario.coreLimit[0] = c.core;
    gScenario.navalCoreLimit[0] = c.naval;
    gPlayers[0].auxSlots = c.aux;
    AiChooseFocus();
    EXPECT_EQ(gAiFocusCount, c.count) << int(c.core) << "+" << int(c.aux);
  }
}

TEST_F(AiFocusTest, TheKeptListMergesCandidatesOverTurns) {
  gScenario.coreLimit[0] = 20;  // three entries: two objectives and the best unit
  // SetUp leaves the own town count at 0, and the town still scores the full 20, the same as with
  // one town held.
  Objective(0, 1, 1, 0, 0);     // 20
  Objective(0, 2, 1, 33, 0);    // 30
  UnitRec& foot = Put(0, 0, kFoot, 8, 8);
  gGameTurn = 0;
  AiChooseFocus();
  ASSERT_EQ(gAiFocusCount, 3);
  // Objectives are not sorted by score here: the one worth 20 stays ahead of the one worth 30.
  EXPECT_EQ(+Kept(0).x, 1);
  EXPECT_EQ(+Kept(1).x, 2);
  EXPECT_EQ(Kept(2).unitRef, AiFocusUnitRef(&foot));

  // A kept objective with a new score stays as it was; a focus unit that drops out of the
  // candidates (a tank is worth more) is marked and stays this turn.
  gAiObjectives[0][0].threat = 5;  // 20 + 10
  // Only one of the three places is left for a unit, so the tank pushes the foot unit out of the
  // candidates.
  UnitRec& tank = Put(1, 0, kTank, 8, 2);
  gGameTurn = 1;
  AiChooseFocus();
  EXPECT_EQ(+Kept(0).x, 1);
  EXPECT_EQ(+Kept(0).score, 20);
  EXPECT_EQ(Kept(2).unitRef, AiFocusUnitRef(&foot));
  // A score of 1 marks the entry as free to be given away at the next merge.
  EXPECT_EQ(+Kept(2).score, 1);

  // The next turn it is replaced.
  gGameTurn = 2;
  AiChooseFocus();
  EXPECT_EQ(Kept(2).unitRef, AiFocusUnitRef(&tank));
  EXPECT_EQ(+Kept(0).score, 20);

  // A destroyed focus unit is replaced at once.
  tank.strength = 0;
  // The strength was changed directly in the record, so the unit map is rebuilt before the next
  // choice.
  RebuildUnitMap();
  gGameTurn = 3;
  AiChooseFocus();
  EXPECT_EQ(Kept(2).unitRef, AiFocusUnitRef(&foot));
}

TEST_F(AiFocusTest, AScoreZeroCandidateNeverEntersTheKeptList) {
  Objective(0, 1, 1, 20);  // score 0
  gGameTurn = 0;
  gAiFocusCount = 2;
  gAiFocusList[0][0] = AiFocusRec{kAiNoFocus, 0, 0, 0, 0, 0, 0};
  gAiFocusList[1][0] = AiFocusRec{kAiNoFocus, 0, 0, 0, 0, 0, 0};
  // Turn 1 makes the call merge into the two empty entries above, where turn 0 would fill the list
  // afresh.
  gGameTurn = 1;
  AiChooseFocus();
  EXPECT_EQ(+Kept(0).x, kAiNoFocus);
  EXPECT_EQ(+Kept(1).x, kAiNoFocus);
}

TEST_F(AiFocusTest, EntriesPastTheSixteenthKeepWhatTheFirstTurnGaveThem) {
  gScenario.coreLimit[0] = 200;  // 21 entries
  // This gives 21 different hexes, twelve in row 0 and nine in row 1, so (5, 5) is new when it
  // turns up below.
  for (u16 i = 0; i < 21; ++i) Objective(0, i % 12, static_cast<u16>(i / 12), 0, static_cast<u8>(i));
  gGameTurn = 0;
  AiChooseFocus();
  ASSERT_EQ(gAiFocusCount, 21);
  // This has to be a copy, because Kept returns a reference into the list that the next call works
  // on.
  const AiFocusRec before = Kept(18);
  gAiObjectiveCount[0] = 0;
  // Threat 40 scores 20 + 80 = 100, above the first turn's best of 20 + 40 = 60, so it must win a
  // place, but only among entries 0..15.
  Objective(0, 5, 5, 0, 40);
  gGameTurn = 1;
  AiChooseFocus();
  EXPECT_EQ(+Kept(18).x, +before.x);
  EXPECT_EQ(+Kept(18).y, +before.y);
  bool placed = false;
  for (u32 i = 0; i < 16; ++i) placed = placed || (Kept(i).x == 5 && Kept(i).y == 5);
  EXPECT_TRUE(placed);
}

TEST_F(AiFocusTest, UnitCandidatesAreTheMostValuableGroundUnitsSixHexesApart) {
  // Three places and no objectives, so units may take all of them; a place without a qualifying
  // unit stays empty.
  gScenario.coreLimit[0] = 20;
  Put(0, 0, kFoot, 1, 1);
  Put(1, 0, kTank, 2, 1);   // worth most: chosen first, so the foot beside it never is
  Put(2, 0, kFoot, 9, 8);
  Put(3, 0, kFighter, 6, 6);
  gGameTurn = 0;
  AiChooseFocus();
  EXPECT_EQ(Kept(0).unitRef, AiFocusUnitRef(&gUnits[1][0]));
  EXPECT_EQ(Kept(1).unitRef, AiFocusUnitRef(&gUnits[2][0]));
  EXPECT_EQ(Kept(2).unitRef, 0u);  // the fighter never qualifies
  EXPECT_EQ(+Kept(2).x, kAiNoFocus);
}

TEST_F(AiFocusTest, TargetsAreEnemyObjectivesThenSpottedUnitsThenTheEntryItself) {
  Objective(0, 1, 1, 0);
  // The farther objective is listed first, so the choice of (4, 1) cannot come from table order.
  AiObjectiveRec& far = Objective(1, 10, 8, 0);
  AiObjectiveRec& near = Objective(1, 4, 1, 0);
  near.ownNear = 3;
  near.threat = 1;
  gGameTurn = 0;
  AiChooseFocus();
  EXPECT_EQ(+Kept(0).targetX, 4);
  EXPECT_EQ(+Kept(0).targetWeight, 15);  // (3 x 10 + 1) / 2
  (void)far;

  // With no enemy objectives left, the choice falls to enemy units.
  gAiObjectiveCount[1] = 0;
  UnitRec& seen = Put(0, 1, kFoot, 6, 2);
  gGameTurn = 1;
  // Nearer to (1, 1) than the other unit, but not spotted, so it must be passed over.
  Put(1, 1, kFoot, 2, 2).spotted = 0;
  AiChooseFocus();
  EXPECT_EQ(+Kept(0).targetX, +seen.x);
  EXPECT_EQ(+Kept(0).targetWeight, 10);

  seen.spotted = 0;
  // When no target is left the weight is not written, and the 7 would show it if it were.
  gAiFocusList[0][0].targetWeight = 7;
  AiChooseFocus();
  EXPECT_EQ(+Kept(0).targetX, 1);
  EXPECT_EQ(+Kept(0).targetY, 1);
  EXPECT_EQ(+Kept(0).targetWeight, 7);
}

TEST_F(AiFocusTest, AUnitHeadsForTheNearestEntrysTargetOrForAStrongTargetsFocusHex) {
  gAiFocusCount = 3;
  gAiFocusList[0][0] = AiFocusRec{1, 1, 0, 20, 9, 9, 4};
  gAiFocusList[1][0] = AiFocusRec{8, 8, 0, 20, 5, 5, 3};
  gAiFocusList[2][0] = AiFocusRec{kAiNoFocus, 0, 0, 0, 0, 0, 0};
  UnitRec& u = Put(0, 0, kFoot, 2, 2);
  struct Case {
    u8 stance;
    u16 ux;
    u16 x, y;
  };
  // From (2, 2) the nearest entry is (1, 1). Its target weight of 4 counts as strong at stance 0,
  // so the unit goes to the focus hex, but not at stance 2. From (9, 9) the nearest is (8, 8),
  // whose weight of 3 is not strong, so the unit goes to its target (5, 5).
  const Case cases[] = {{2, 2, 9, 9}, {0, 2, 1, 1}, {0, 9, 5, 5}};
  for (const Case& c : cases) {
    gPlayers[0].stance = c.stance;
    u.x = c.ux;
    u.y = c.ux;
    u16 x = 0;
    u16 y = 0;
    AiPickFocusTarget(&u, &x, &y);
    EXPECT_EQ(x, c.x) << "stance " << int(c.stance) << " at " << c.ux;
    EXPECT_EQ(y, c.y);
  }
  // An empty entry ends the search: entry 1 still holds (8, 8), yet no focus is returned.
  gAiFocusList[0][0].x = kAiNoFocus;
  u16 x = 0;
  u16 y = 0;
  AiPickFocusTarget(&u, &x, &y);
  EXPECT_EQ(x, kAiNoFocus);
}

TEST_F(AiFocusTest, FocusUnitReferencesNameAPlayerAndSlotAndDamagedOnesReadAsLost) {
  const UnitRec& u = Put(7, 1, kFoot, 2, 2);
  // The reference is (player + 1) * 256 + slot, so player 1 and slot 7 give 519, and 0 is left to
  // mean no unit.
  EXPECT_EQ(AiFocusUnitRef(&u), 2u * 256 + 7);
  EXPECT_EQ(AiFocusUnit(AiFocusUnitRef(&u)), &gUnits[7][1]);
  for (u32 ref : {0u, 255u, 7u * 256, 2u * 256 + 200, 0x5555AAAAu}) EXPECT_EQ(AiFocusUnit(ref), nullptr) << ref;

  gAiFocusList[0][0] = AiFocusRec{3, 3, 0x5555AAAAu, 1, 0, 0, 0};
  // kWidth is one past the last column, so the check after loading must empty this entry and keep
  // the next one.
  gAiFocusList[1][0] = AiFocusRec{kWidth, 3, 0, 20, 0, 0, 0};
  gAiFocusList[2][0] = AiFocusRec{4, 4, 0, 20, 0, 0, 0};
  AiCheckLoadedFocusList();
  EXPECT_EQ(+Kept(1).x, kAiNoFocus);
  EXPECT_EQ(+Kept(2).x, 4);
  // The lost unit's entry is replaced by the merge at once.
  Objective(0, 5, 5, 0);
  gAiFocusCount = 2;
  gGameTurn = 1;
  AiChooseFocus();
  EXPECT_EQ(Kept(0).unitRef, 0u);
  // Both entries are free for the merge, so the objective may land in either.
  EXPECT_TRUE((Kept(0).x == 5 && Kept(0).y == 5) || (Kept(1).x == 5 && Kept(1).y == 5));
}

TEST_F(AiFocusTest, TheArmyPlanSharesOneIndexAcrossTheSequences) {
  gPlayers[0].coreSlots = 8;
  gPlayers[0].auxSlots = 0;
  gAiFighterCount[1] = 2;
  gAiPlaneCount[1] = 3;  // one bomber wanted
  // An occupied slot keeps the class of its ground unit and does not use up an index: slots 0 and
  // 1 take indexes 0 and 1, and slot 3 continues with 2.
  Put(2, 0, kTank, 3, 3);
  Put(3, 0, kCarrier, 0, 0);  // a naval unit's slot is planned afresh
  AiBuildArmyPlan();
  u32 got[8];
  for (u32 s = 0; s < 8; ++s) got[s] = gAiArmyPlan[s][0];
  EXPECT_EQ(got[0], 15u);
  EXPECT_EQ(got[1], 5u);
  EXPECT_EQ(got[2], 1u);
  EXPECT_EQ(got[3], 16u);  // fighters spent, the bomber takes index 2
  EXPECT_EQ(got[4], 4u);   // the index went back to 0
  EXPECT_EQ(got[5], 0u);
  EXPECT_EQ(got[6], 1u);
  EXPECT_EQ(got[7], 2u);
}

TEST_F(AiFocusTest, MoreOwnFightersThanAllEnemiesStillPlanTheEnemiesSum) {
  gPlayers[0].coreSlots = 3;
  gPlayers[0].auxSlots = 0;
  gAiFighterCount[0] = 5;
  gAiFighterCount[1] = 2;
  gAiPlaneCount[0] = 5;
  gAiPlaneCount[1] = 2;
  // The enemy's two fighters are planned although five are owned. Two planes less two fighters
  // leave no bomber, so the index is not set back and the ground sequence starts at 2.
  AiBuildArmyPlan();
  EXPECT_EQ(gAiArmyPlan[0][0], 15u);
  EXPECT_EQ(gAiArmyPlan[1][0], 5u);
  EXPECT_EQ(gAiArmyPlan[2][0], 1u);  // the ground sequence at the shared index 2
}

TEST_F(AiFocusTest, TheNextPlanSlotStepsThroughTheRangesAndNeverPastTheTable) {
  struct Case {
    u8 core, aux;
    u8 from;
    u8 next;
  };
  gPlayers[0].coreSlots = 4;
  gPlayers[0].auxSlots = 120;
  gScenario.coreLimit[0] = 4;
  Put(1, 0, kFoot, 1, 1);
  // With these filled, nothing is free after slot 150, so the search has to stop at the end of the
  // table.
  for (u32 s = 151; s < 200; ++s) battlekit::Place(s, 0, kFoot, 0, 0);
  battlekit::Place(80, 0, kFoot, 0, 1);
  const Case cases[] = {
      {4, 120, 0, 2},      // slot 1 is used
      {4, 120, 2, 3},
      {4, 120, 3, 81},     // the core count reached: the first free auxiliary slot
      {4, 120, 150, 255},  // 151..199 used, never past 199
      {4, 120, 119, 255},  // the auxiliary count itself
      {4, 6, 2, 3},
      {4, 6, 4, 255},      // 5 is outside both ranges
  };
  for (const Case& c : cases) {
    gPlayers[0].coreSlots = c.core;
    gPlayers[0].auxSlots = c.aux;
    EXPECT_EQ(AiNextPlanSlot(c.from), c.next) << "from " << int(c.from) << " aux " << int(c.aux);
  }
}

TEST_F(AiFocusTest, APlannedClassPastTheClassTablesIsSkipped) {
  // Both edges of the range are tried: 19 is the last planned class and 20 the first one refused.
  for (u32 v : {0u, 19u}) EXPECT_TRUE(AiIsPlannedClassYN(v));
  for (u32 v : {20u, 25u, 0xFFFFFFFFu}) EXPECT_FALSE(AiIsPlannedClassYN(v));
}

}  // namespace
