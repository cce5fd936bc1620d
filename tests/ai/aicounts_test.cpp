/*
 * Checks the survey of the map that the computer player works from: objectives listed per owner,
 * hexes grouped into continents, units counted near objectives and per continent, and distances to
 * two kinds of terrain. The steps build on each other, so a test runs AiAddUpObjectives, then
 * AiFillContinents, then AiAddUpUnits, and stops at the stage it checks. Objectives are read from
 * a global table indexed by entry first and owner second, while gCurrentPlayer decides whose
 * holdings and whose enemies the single counters describe. The distance maps are built separately
 * and compared with an independent search.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "ai/aicounts.h"
#include "world/hexgrid.h"
#include "world/units.h"
#include "../world/rules_fixture.h"

namespace {

using rulesfix::RulesTest;

// Tests that bring their own map size: the hexes live in the test, gMap points at them.
class AiSurveyTest : public RulesTest {
 protected:
  // Resets the whole map to neutral hexes of one terrain, so a test names only the hexes that
  // differ. gMap.hexes points into own_, so own_ must not be resized afterwards except through
  // this method, which takes the pointer afresh.
  void UseMap(u16 width, u16 height, u8 terrain) {
    own_.assign(static_cast<size_t>(width) * height, HexRec{});
    for (HexRec& h : own_) {
      h.terrain = terrain;
      h.owner = kNeutralOwner;
      h.startOwner = kNeutralOwner;
    }
    gMap.width = width;
    gMap.height = height;
    gMap.hexes = own_.data();
    // The shown map starts equal to the real one; the distance test makes them differ on purpose.
    gShownMap = gMap;
    width_ = width;
  }
  // Hexes are stored row by row: on a map 4 wide, (3, 29) is element 29 * 4 + 3 = 119. Needs
  // UseMap first, which sets width_ and fills own_.
  HexRec& At(u16 x, u16 y) { return own_[static_cast<size_t>(y) * width_ + x]; }
  // Goes through the fixture's Hex and not At, because the tests that use it never call UseMap and
  // so leave own_ empty.
  void Town(u16 x, u16 y, i8 owner, u8 terrain = kTerrainCity) {
    HexRec& h = Hex(x, y);
    h.terrain = terrain;
    h.owner = owner;
  }
  std::vector<HexRec> own_;
  u16 width_ = 0;
};

TEST_F(AiSurveyTest, ObjectivesStandInColumnOrderDownToTheLowestRows) {
  // The scan finishes a column before it starts the next, so both hexes of column 0 come before
  // (3, 29) although that one is set first. Rows 28 and 29 of 30 show that it reaches the bottom.
  UseMap(4, 30, kClear);
  At(3, 29).terrain = kTerrainCity;
  At(3, 29).owner = 0;
  At(0, 28).terrain = kTerrainAirfield;
  At(0, 28).owner = 0;
  At(0, 2).victoryValue = 1;  // a victory hex on plain ground is an objective too
  At(0, 2).owner = 0;
  gCurrentPlayer = 0;
  AiAddUpObjectives();
  ASSERT_EQ(gAiObjectiveCount[0], 3);
  EXPECT_EQ(+gAiObjectives[0][0].y, 2);
  EXPECT_EQ(+gAiObjectives[0][0].isVictory, 1);
  EXPECT_EQ(+gAiObjectives[1][0].y, 28);
  EXPECT_EQ(+gAiObjectives[2][0].x, 3);
  EXPECT_EQ(+gAiObjectives[2][0].y, 29);
  // 255 means that no enemy land unit has been found on the hex; it must already be there before
  // units are counted.
  EXPECT_EQ(+gAiObjectives[2][0].nearestEnemyLand, 255);
  EXPECT_EQ(gAiOwnTownCount, 1);
  EXPECT_EQ(gAiOwnAirfieldCount, 1);
  EXPECT_EQ(gAiOwnVictoryHexCount, 1);
}

TEST_F(AiSurveyTest, NeutralTownsBelongToTheThirdPlayerAndTrueNeutralOnesToNobody) {
  Town(1, 1, kNeutralOwner);
  Town(2, 1, kTrueNeutralOwner);
  Town(3, 1, 1, kTerrainPort);  // a port town: a town and a port of its owner
  gCurrentPlayer = 1;
  AiAddUpObjectives();
  ASSERT_EQ(gAiObjectiveCount[2], 1);
  EXPECT_EQ(+gAiObjectives[0][2].x, 1);
  EXPECT_EQ(gAiObjectiveCount[0], 0);
  // The port town is one objective but raises two counters, so the counters may add up to more
  // than the list length.
  EXPECT_EQ(gAiObjectiveCount[1], 1);
  EXPECT_EQ(gAiOwnTownCount, 1);
  EXPECT_EQ(gAiOwnPortCount, 1);
}

TEST_F(AiSurveyTest, AFullOwnerTakesNoHundredAndFirstObjective) {
  // 11 x 10 gives 110 towns, ten more than one owner's list holds.
  UseMap(11, 10, kTerrainCity);
  for (HexRec& h : own_) h.owner = 0;
  AiAddUpObjectives();
  EXPECT_EQ(gAiObjectiveCount[0], kAiMaxObjectives);
  // The first 100 in scan order: columns 0..9 whole, none of column 10.
  EXPECT_EQ(+gAiObjectives[99][0].x, 9);
  EXPECT_EQ(+gAiObjectives[99][0].y, 9);
}

TEST_F(AiSurveyTest, AnAllLandLargestMapIsOneContinent) {
  UseMap(kMaxMapSize, kMaxMapSize, kClear);
  // A single town has to spread its number over the whole map, corners included, which is the
  // longest fill there can be from one start.
  At(10, 10).terrain = kTerrainCity;
  At(10, 10).owner = 0;
  AiAddUpObjectives();
  AiFillContinents();
  for (u16 x = 0; x < kMaxMapSize; ++x) {
    for (u16 y = 0; y < kMaxMapSize; ++y) ASSERT_EQ(gAiContinents[x][y], 1) << x << "," << y;
  }
}

TEST_F(AiSurveyTest, NoThirtiethContinentAndImpassableOrTrueNeutralHexesStayOutside) {
  // Islands of one town each in a sea: 36 of them, only 29 get continents.
  UseMap(kMaxMapSize, 12, 31);
  for (u16 i = 0; i < 36; ++i) {
    // This reads as (2 * i) % 70: i = 0..34 gives columns 1, 3 .. 69 in row 1, and i = 35 wraps
    // round to (1, 5). The gaps keep sea between the islands, so no two can merge.
    HexRec& h = At(static_cast<u16>(1 + 2 * i % 70), static_cast<u16>(1 + 4 * (i / 35)));
    h.terrain = kTerrainCity;
    h.owner = 0;
  }
  At(5, 2).terrain = kClear;  // next to the island at (5, 1)
  At(5, 2).owner = kTrueNeutralOwner;
  AiAddUpObjectives();
  AiFillContinents();
  u32 highest = 0;
  u32 withContinent = 0;
  for (u16 x = 0; x < kMaxMapSize; ++x) {
    for (u16 y = 0; y < 12; ++y) {
      highest = std::max<u32>(highest, gAiContinents[x][y]);
      // Each island is one hex, so the number of hexes with a continent equals the number of
      // continents.
      withContinent += gAiContinents[x][y] != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(highest, 29u);
  EXPECT_EQ(withContinent, 29u);
  EXPECT_EQ(gAiContinents[5][1], 4);  // after (1, 1), (1, 5) and (3, 1)
  EXPECT_EQ(gAiContinents[5][2], 0);
}

TEST_F(AiSurveyTest, ADormantPlayersObjectivesStartNoContinentAndItsUnitsAreNotCounted) {
  gPlayers[2].state = kPlayerDormant;
  // Five core slots put slot 0 inside the player's range, so the dormant state alone must keep the
  // unit out of the counts.
  gPlayers[2].coreSlots = 5;
  Town(4, 4, kNeutralOwner);
  Put(0, 2, rulesfix::kFoot, 4, 4);
  AiAddUpObjectives();
  AiFillContinents();
  AiAddUpUnits();
  EXPECT_EQ(gAiContinents[4][4], 0);
  EXPECT_EQ(gAiContinentUnits[0][2], 0);
  EXPECT_EQ(+gAiObjectives[0][2].ownNear, 0);
}

TEST_F(AiSurveyTest, MountedUnitsCountByTheirOwnClassAndEmbarkedOnesByTheirTransport) {
  Town(2, 2, 0);
  UnitRec& mounted = Put(0, 0, rulesfix::kFoot, 2, 3);
  mounted.mountEquip = rulesfix::kTruck;
  mounted.mode = kModeMounted;
  UnitRec& flown = Put(1, 0, rulesfix::kFoot, 3, 3);
  flown.embarkEquip = rulesfix::kAirLift;
  flown.mode = kModeEmbarked;
  Put(2, 0, rulesfix::kFighter, 4, 3);
  Put(0, 1, rulesfix::kTowed, 6, 6);
  // Seen from player 1, the three units of player 0 are the enemies counted below.
  gCurrentPlayer = 1;
  AiAddUpObjectives();
  AiFillContinents();
  AiAddUpUnits();
  EXPECT_EQ(+gAiObjectives[0][0].ownNear, 3);
  // Units stand near the town but none on (2, 2) itself, so it is not held.
  EXPECT_EQ(+gAiObjectives[0][0].holdState, kAiNotHeld);
  // An air transport's passenger counts on the continent below it; the fighter as a plane.
  EXPECT_EQ(gAiContinentUnits[1][0], 2);
  EXPECT_EQ(gAiPlaneCount[0], 1);
  EXPECT_EQ(gAiFighterCount[0], 1);
  EXPECT_EQ(gAiEnemyUnitCount, 3);
  EXPECT_EQ(+gAiObjectives[0][0].threat, 1);  // player 1's artillery, 6 hexes away
}

TEST_F(AiSurveyTest, HoldStateFollowsTheHoldersClassAndABombedHex) {
  struct Case {
    u16 equip;
    u8 mode;
    bool bombed;
    u8 holdState;
  };
  const Case cases[] = {
      {rulesfix::kFoot, kModeOwn, false, kAiHeldStrong},  {rulesfix::kFoot, kModeOwn, true, kAiHeldWeak},
      {rulesfix::kFoot, kModeMounted, false, kAiHeldStrong},  // its own class, not the truck's
      {rulesfix::kFoot, kModeEmbarked, false, kAiNotHeld},   // its sea transport's class
      {rulesfix::kTank, kModeOwn, false, kAiHeldWeak},    {rulesfix::kTowed, kModeOwn, false, kAiHeldWeak},
      {rulesfix::kSub, kModeOwn, false, kAiNotHeld},
  };
  for (const Case& c : cases) {
    std::memset(gUnits, 0, sizeof gUnits);
    Town(5, 5, 0);
    Hex(5, 5).bombed = c.bombed ? 1 : 0;
    UnitRec& u = Put(0, 0, c.equip, 5, 5);
    // Both transports are set in each case, so the mode alone decides which class counts.
    u.mountEquip = rulesfix::kTruck;
    u.embarkEquip = rulesfix::kSeaLift;
    u.mode = c.mode;
    AiAddUpObjectives();
    AiFillContinents();
    AiAddUpUnits();
    EXPECT_EQ(+gAiObjectives[0][0].holdState, +c.holdState) << c.equip << " mode " << int(c.mode) << " bombed " << c.bombed;
    // The unit counts as near even in the cases where its class cannot hold the town.
    EXPECT_EQ(+gAiObjectives[0][0].ownNear, 1);
  }
}

TEST_F(AiSurveyTest, AnEnemyLandUnitOnTheObjectiveSetsItsDistanceAndNearOnesRaiseTheThreat) {
  struct Case {
    u16 equip;
    u16 x, y;
    u8 nearest;
    u8 threat;
  };
  const Case cases[] = {
      {rulesfix::kFoot, 5, 1, 0, 1},     // on the town
      {rulesfix::kFoot, 5, 3, 255, 1},   // two hexes away
      {rulesfix::kTowed, 5, 1, 255, 1},  // own class 4 takes no hex
      {rulesfix::kFoot, 5, 9, 255, 1},   // eight hexes away: still near
      {rulesfix::kFoot, 0, 9, 255, 0},   // ten hexes away
  };
  for (const Case& c : cases) {
    std::memset(gUnits, 0, sizeof gUnits);
    Town(5, 1, 1);
    Put(0, 0, c.equip, c.x, c.y);
    gCurrentPlayer = 1;
    AiAddUpObjectives();
    AiFillContinents();
    AiAddUpUnits();
    // Distance and threat are separate results: two hexes away the unit already adds to the
    // threat, yet the distance stays 255.
    EXPECT_EQ(+gAiObjectives[0][1].nearestEnemyLand, +c.nearest) << c.equip << " at " << c.x << "," << c.y;
    EXPECT_EQ(+gAiObjectives[0][1].threat, +c.threat) << c.equip << " at " << c.x << "," << c.y;
  }
}

TEST_F(AiSurveyTest, ThreatAndGarrisonCountsStopAt255) {
  Town(5, 5, 1);
  // One player's 150 units could not pass 255, so two enemies of player 1 are needed.
  for (u32 p : {0u, 3u}) {
    gPlayers[p].state = kPlayerActive;
    // With 80 core slots the core range ends where the auxiliary range begins, so slots 0..149 are
    // all in use.
    gPlayers[p].coreSlots = 80;
    gPlayers[p].auxSlots = 70;
    for (u32 slot = 0; slot < 150; ++slot) {
      const u32 s = slot;
      UnitRec& u = gUnits[s][p];
      u = UnitRec{};
      u.equip = rulesfix::kFoot;
      u.mountEquip = kNoEquip;
      u.embarkEquip = kNoEquip;
      u.strength = 10;
      // Columns 2..9 and rows 2..8 keep each unit within eight hexes of the town at (5, 5).
      // Positions repeat after 56 slots, so units share hexes.
      u.x = static_cast<u16>(2 + slot % 8);
      u.y = static_cast<u16>(2 + slot % 7);
      u.owner = static_cast<u8>(p);
      u.slot = static_cast<u8>(s);
    }
  }
  gCurrentPlayer = 1;
  AiAddUpObjectives();
  AiFillContinents();
  AiAddUpUnits();
  EXPECT_EQ(+gAiObjectives[0][1].threat, 255);
  // Only the threat is capped; the enemy count goes on to 2 x 150 = 300.
  EXPECT_EQ(gAiEnemyUnitCount, 300);
  EXPECT_EQ(gAiContinentUnits[1][0], 150);
}

// The distance of every hex to the nearest hex of the terrain, by plain breadth-first search
// over the map's own neighbour steps.
std::vector<u8> OracleDistances(const std::vector<HexRec>& hexes, u16 w, u16 h, u8 terrain) {
  // 255 marks a hex as not reached yet. The result is laid out by column, x * h + y, while the
  // hexes come by row, y * w + x.
  std::vector<u8> d(static_cast<size_t>(w) * h, 255);
  std::deque<std::pair<u16, u16>> q;
  for (u16 x = 0; x < w; ++x) {
    for (u16 y = 0; y < h; ++y) {
      if (hexes[static_cast<size_t>(y) * w + x].terrain == terrain) {
        d[static_cast<size_t>(x) * h + y] = 0;
        // All hexes of the terrain enter the queue at distance 0 before the search starts, so the
        // first arrival at another hex comes from its nearest source.
        q.emplace_back(x, y);
      }
    }
  }
  while (!q.empty()) {
    // This must be a copy, since pop_front destroys the front element.
    auto [x, y] = q.front();
    q.pop_front();
    for (u8 dir : {0, 1, 3, 4, 5, 7}) {
      u16 nx = x;
      u16 ny = y;
      // The step changes nx and ny in place, which is why they are reset from x and y for each
      // direction.
      if (!StepHexWithin(dir, &nx, &ny, w, h)) continue;
      u8& nd = d[static_cast<size_t>(nx) * h + ny];
      if (nd != 255) continue;
      nd = static_cast<u8>(d[static_cast<size_t>(x) * h + y] + 1);
      q.emplace_back(nx, ny);
    }
  }
  return d;
}

TEST_F(AiSurveyTest, SeaDistancesMatchABreadthFirstSearchWhateverTheShownMap) {
  struct Case {
    u16 w, h;
    u32 seed;
  };
  // Three of the four sizes are not square, so mixed-up rows and columns would give wrong
  // distances.
  const Case cases[] = {{6, 40, 1}, {72, 72, 2}, {3, 72, 3}, {40, 9, 4}};
  for (const Case& c : cases) {
    UseMap(c.w, c.h, kClear);
    SeedRandom(c.seed);
    for (HexRec& hex : own_) {
      const i32 r = GetRandom(10);
      if (r == 0) hex.terrain = 31;
      if (r == 1) hex.terrain = 30;
    }
    // The view may still describe a map of another size while the loader runs.
    gShownMap.width = 10;
    gShownMap.height = 10;
    AiBuildDistanceMaps();
    for (u32 l = 0; l < 2; ++l) {
      // Layer 0 holds the distance to terrain 31, layer 1 the distance to terrain 30.
      const std::vector<u8> want = OracleDistances(own_, c.w, c.h, l == 0 ? 31 : 30);
      for (u16 x = 0; x < c.w; ++x) {
        for (u16 y = 0; y < c.h; ++y) {
          ASSERT_EQ(gAiSeaDistance[x][y][l], want[static_cast<size_t>(x) * c.h + y])
              << c.w << "x" << c.h << " layer " << l << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(AiSurveyTest, AMapWithoutSeaLeavesEveryDistanceAt255) {
  UseMap(20, 30, kClear);
  AiBuildDistanceMaps();
  // The loops cover the whole table, so cells outside the 20 x 30 map must read 255 too.
  for (u16 x = 0; x < kMaxMapSize; ++x) {
    for (u16 y = 0; y < kMaxMapSize; ++y) {
      ASSERT_EQ(gAiSeaDistance[x][y][0], 255);
      ASSERT_EQ(gAiSeaDistance[x][y][1], 255);
    }
  }
}

}  // namespace
