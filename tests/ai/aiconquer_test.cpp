/*
 * Tests how the computer opponent picks units for objectives: which places are contested, which
 * need a unit, who may be sent, who is pinned as garrison and how empty enemy towns are taken.
 * Most tests place units and towns, run Survey to fill the objective, continent and unit tables,
 * then call one decision. AiSendUnitToHex instead works from unit positions, move points and
 * gAiPinned, so its tests ready the units and skip the survey.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ai/aiconquer.h"
#include "ai/aicounts.h"
#include "engine/pump.h"
#include "world/movement.h"
#include "world/unitrules.h"
#include "ai_fixture.h"

namespace {

using namespace rulesfix;

constexpr u8 kImpassable = 23;
constexpr u8 kRough7 = 7;  // 4 points on foot, 3 by truck

class AiObjectiveTest : public aifix::AiRulesTest {
 protected:
  // The first owner is set along with the present one, so a town starts out as its holder's own
  // and not as a captured one.
  void Town(u16 x, u16 y, i8 owner, u8 victory = 0) {
    Hex(x, y).terrain = kTerrainCity;
    Hex(x, y).owner = owner;
    Hex(x, y).startOwner = owner;
    Hex(x, y).victoryValue = victory;
  }
};

TEST_F(AiObjectiveTest, ACautiousPlayerContestsOnlyContinentsWhereAnotherPlayerHasUnits) {
  struct Case {
    u8 stance;
    bool enemyThere;
    u8 enemyState;
    bool onSea;
    bool contested;
  };
  // Stance 1 needs another player's units on the continent; a dormant player's count, an
  // eliminated one's do not. Stances 0 and 2 contest whatever is asked, even the sea.
  const Case cases[] = {
      {1, false, kPlayerActive, false, false}, {1, true, kPlayerActive, false, true},
      {1, true, kPlayerDormant, false, true},  {1, true, kPlayerEliminated, false, false},
      {1, true, kPlayerActive, true, false},   // continent 0 is never contested
      {0, false, kPlayerActive, false, true},  {2, false, kPlayerActive, true, true},
  };
  for (const Case& c : cases) {
    std::memset(gUnits, 0, sizeof gUnits);
    Town(2, 2, 0);
    Paint(9, 8, 31);
    gPlayers[0].stance = c.stance;
    gPlayers[1].state = kPlayerActive;
    if (c.enemyThere) Put(0, 1, kFoot, 5, 5);
    Survey();
    // Changed after the survey, so the enemy's units are already counted and the state alone must
    // rule them out.
    gPlayers[1].state = c.enemyState;
    const u16 x = c.onSea ? 9 : 2;
    const u16 y = c.onSea ? 8 : 2;
    EXPECT_EQ(AiIsObjectiveContestedYN(x, y), +c.contested)
        << "stance " << int(c.stance) << " enemy " << c.enemyThere << " state " << int(c.enemyState) << " sea " << c.onSea;
  }
}

TEST_F(AiObjectiveTest, NeedsAUnitByKindWithTheStancesThreshold) {
  struct Case {
    u8 stance;
    u8 isVictory;
    u8 nearest;
    u8 kind;
    bool needs;
    u8 threshold;
  };
  // A victory hex wants kind foot however far the enemy is, and a plain town wants foot-only when
  // the enemy is within the threshold. The limit itself counts: 10 against 10 needs a unit, 6
  // against the cautious 5 does not.
  const Case cases[] = {
      {0, 1, 255, kAiKindFoot, true, 10},      {0, 0, 255, kAiKindFoot, false, 10},
      {0, 0, 0, kAiKindFootOnly, true, 10},    {0, 0, 255, kAiKindFootOnly, false, 10},
      {0, 1, 0, kAiKindFootOnly, false, 10},   {2, 0, 10, kAiKindFootOnly, true, 10},
      {0, 0, 0, kAiKindArmour, false, 10},     {1, 0, 0, kAiKindFootOnly, true, 5},
      {1, 0, 6, kAiKindFootOnly, false, 5},
  };
  Town(2, 2, 0);
  Put(0, 1, kFoot, 4, 4);
  for (const Case& c : cases) {
    gPlayers[0].stance = c.stance;
    Survey();
    // Works on a copy, so the edited fields don't change the surveyed table.
    AiObjectiveRec o = gAiObjectives[0][0];
    o.isVictory = c.isVictory;
    o.nearestEnemyLand = c.nearest;
    u8 threshold = 0;
    EXPECT_EQ(AiObjectiveNeedsUnitYN(&o, c.kind, &threshold), +c.needs)
        << "stance " << int(c.stance) << " victory " << int(c.isVictory) << " nearest " << int(c.nearest);
    EXPECT_EQ(threshold, +c.threshold);
  }
}

TEST_F(AiObjectiveTest, RefitNeedsTwoLostPointsWhenCautiousFourOtherwiseAndNeverForACarrier) {
  struct Case {
    u16 equip;
    u8 stance;
    u8 strength;
    bool refit;
  };
  // The pairs sit on both sides of each limit: 8 and 9 for the cautious player, 6 and 7 for the
  // others. The carrier and the submarine are refused even at strength 1, while the destroyer
  // follows the common rule.
  const Case cases[] = {
      {kFoot, 1, 8, true},  {kFoot, 1, 9, false}, {kFoot, 0, 7, false},
      {kFoot, 0, 6, true},  {kFoot, 3, 6, true},  {kCarrier, 1, 1, false},
      {kSub, 0, 1, false},  {kDestroyer, 0, 6, true},
  };
  for (const Case& c : cases) {
    UnitRec& u = Put(0, 0, c.equip, 3, 3);
    u.strength = c.strength;
    gPlayers[0].stance = c.stance;
    EXPECT_EQ(AiNeedsRefitYN(&u), +c.refit) << c.equip << " stance " << int(c.stance) << " strength " << int(c.strength);
  }
}

TEST_F(AiObjectiveTest, AUnitIsSentNoFartherThanItsOwnPointsEvenWhenMountedItWouldGetThere) {
  UnitRec& u = Ready(0, 0, kFoot, 2, 4);
  u.mountEquip = kTruck;
  ComputeMoveRange(&u);
  u8 layer = 0;
  ASSERT_NE(GetReachAt(6, 4, &layer), kUnreachable);  // four hexes: the truck gets there
  EXPECT_FALSE(AiSendUnitToHex(6, 4, kAiKindFoot, false));
  // Three clear hexes are within the unit's own points, the fourth is not.
  EXPECT_TRUE(AiSendUnitToHex(5, 4, kAiKindFoot, false));
}

TEST_F(AiObjectiveTest, AHexReachedOnlyMountedIsRefusedForKindZeroAndTakenForKindOne) {
  UnitRec& u = Ready(0, 0, kFoot, 4, 4);
  u.mountEquip = kTruck;
  // Entering costs 4 on foot, more than the 3 points the unit has, but 3 by truck, so the hex is
  // reached in the mounted layer, 1.
  Paint(4, 3, kRough7);
  ComputeMoveRange(&u);
  u8 layer = 0;
  ASSERT_NE(GetReachAt(4, 3, &layer), kUnreachable);
  ASSERT_EQ(layer, 1);
  EXPECT_FALSE(AiSendUnitToHex(4, 3, kAiKindFootOnly, false));
  EXPECT_TRUE(AiSendUnitToHex(4, 3, kAiKindFoot, false));
  // The call before this one, with false, only answered. Had it pinned the unit, this one would
  // find no candidate, since pinned units are passed over; with true the unit really moves and is
  // pinned.
  EXPECT_TRUE(AiSendUnitToHex(4, 3, kAiKindFoot, true));
  EXPECT_EQ(+u.x, 4);
  EXPECT_EQ(+u.y, 3);
  EXPECT_EQ(gAiPinned[0], 1);
}

TEST_F(AiObjectiveTest, CandidatesAreSkippedByKindPinFinishAndRefit) {
  struct Case {
    const char* what;
    u16 equip;
    u8 kind;
    bool pinned;
    u8 done;
    u8 strength;
    bool sent;
  };
  // Each refused row differs from a good candidate in one respect, so a failure points to the rule
  // that broke.
  const Case cases[] = {
      {"foot", kFoot, kAiKindFoot, false, 0, 10, true},      {"tank as kind 2", kTank, kAiKindArmour, false, 0, 10, true},
      {"tank as kind 1", kTank, kAiKindFoot, false, 0, 10, false}, {"towed as kind 3", kTowed, kAiKindOther, false, 0, 10, true},
      {"pinned", kFoot, kAiKindFoot, true, 0, 10, false},    {"done", kFoot, kAiKindFoot, false, 1, 10, false},
      {"needs refit", kFoot, kAiKindFoot, false, 0, 5, false}, {"ship", kDestroyer, kAiKindOther, false, 0, 10, false},
  };
  for (const Case& c : cases) {
    std::memset(gUnits, 0, sizeof gUnits);
    std::memset(gAiPinned, 0, sizeof gAiPinned);
    UnitRec& u = Put(0, 0, c.equip, 4, 4);
    // The ship gets water under it and on the target, so the terrain is not the reason it is
    // refused.
    if (c.equip == kDestroyer) Paint(4, 4, 31), Paint(4, 5, 31);
    u.done = c.done;
    u.strength = c.strength;
    ResetUnitMovePoints(&u);
    if (c.pinned) gAiPinned[0] = 1;
    EXPECT_EQ(AiSendUnitToHex(4, 5, c.kind, false), +c.sent) << c.what;
    // Both cells go back to clear ground, or the water would spoil the next case.
    Paint(4, 4, kClear);
    Paint(4, 5, kClear);
  }
}

TEST_F(AiObjectiveTest, AnAmbushedMoveFallsToTheNextCandidate) {
  // A one-hex corridor down column 6, with a hidden enemy on the way of the first candidate.
  for (u16 y = 0; y < kHeight; ++y) {
    for (u16 x = 0; x < kWidth; ++x) {
      if (x != 6) Paint(x, y, kImpassable);
    }
  }
  gFogOfWarOn = 1;
  UnitRec& first = Ready(0, 0, kFoot, 6, 3);
  UnitRec& second = Ready(1, 0, kFoot, 6, 8);
  UnitRec& hidden = Put(0, 1, kFoot, 6, 5);
  // Unspotted under fog, the enemy doesn't count when the route is chosen and is met only on the
  // way.
  hidden.spotted = 0;
  // The unit in slot 0 is tried first although the other one stands nearer, two hexes against
  // three.
  EXPECT_TRUE(AiSendUnitToHex(6, 6, kAiKindFoot, true));
  EXPECT_EQ(+first.y, 4);  // stopped in front of the ambush
  EXPECT_EQ(+second.y, 6);
  EXPECT_EQ(+gHexUnits[6][6].ground, &second);
  EXPECT_EQ(gAiPinned[1], 1);
  // The ambushed unit missed the target, so it isn't pinned and stays free for other orders.
  EXPECT_EQ(gAiPinned[0], 0);
}

TEST_F(AiObjectiveTest, GarrisonsAndTheirArtilleryAndAirDefenceArePinnedButNotEmbarkedOnes) {
  Town(4, 4, 0, 1);  // a victory hex: always needs its holder
  Town(9, 2, 0);     // a plain town no enemy stands on
  UnitRec& holder = Put(0, 0, kFoot, 4, 4);
  UnitRec& gun = Put(1, 0, kTowed, 4, 5);
  // Just as close to the town as the other gun, so being embarked is the only difference between
  // them.
  UnitRec& shipped = Put(2, 0, kTowed, 4, 3);
  shipped.embarkEquip = kSeaLift;
  shipped.mode = kModeEmbarked;
  // Also next to the town, but a tank is neither artillery nor air defence.
  Put(3, 0, kTank, 5, 4);
  Put(4, 0, kFoot, 9, 2);
  Put(0, 1, kFoot, 1, 8);
  Survey();
  AiPinSupport();
  EXPECT_EQ(gAiPinned[holder.slot], 1);
  EXPECT_EQ(gAiPinned[gun.slot], 1);
  EXPECT_EQ(gAiPinned[shipped.slot], 0);
  EXPECT_EQ(gAiPinned[3], 0);
  EXPECT_EQ(gAiPinned[4], 0);
}

TEST_F(AiObjectiveTest, ConquestMovesOntoAnEmptyEnemyTownOnTheContinentAndTakesIt) {
  Town(3, 3, 0);
  Town(6, 3, 1);
  Town(9, 9, 1);  // out of reach
  UnitRec& u = Ready(0, 0, kFoot, 4, 3);
  // Stands away from the three towns, so the one at (6, 3) is empty and two hexes from the unit.
  Put(0, 1, kFoot, 9, 6);
  gCurrentPlayer = 0;
  Survey();
  AiConquer();
  EXPECT_EQ(+u.x, 6);
  EXPECT_EQ(+u.y, 3);
  EXPECT_EQ(+Hex(6, 3).owner, 0);
  EXPECT_EQ(gAiPinned[0], 1);
  EXPECT_EQ(+Hex(9, 9).owner, 1);
}

TEST_F(AiObjectiveTest, ConquestLeavesEnemyHeldObjectivesAndStopsOnADecidedGame) {
  Town(3, 3, 0);
  Town(6, 3, 1);
  UnitRec& u = Ready(0, 0, kFoot, 4, 3);
  // The unit in the town makes it a matter for an attack, so the conquest step leaves it alone.
  Put(0, 1, kFoot, 6, 3);
  Survey();
  AiConquer();
  EXPECT_EQ(+u.x, 4);
  std::memset(gUnits, 0, sizeof gUnits);
  // Drops the map's pointers to the units just wiped; without this the town would still look held.
  RebuildUnitMap();
  UnitRec& v = Ready(0, 0, kFoot, 4, 3);
  Survey();
  // The town is now empty and within reach, as in the test before, so the finished game alone must
  // stop the move.
  gGameOver = 1;
  AiConquer();
  EXPECT_EQ(+v.x, 4);
}

}  // namespace
