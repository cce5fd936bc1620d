/*
 * Covers three sets of rules that movement and scoring build on: the cost table, the direction
 * from one hex to another, and the counters for prestige, score and losses. The table is pinned by
 * size and checksum, then probed through its lookup, also with indices outside it. The direction
 * tests read a return value and the global gHexDirectionMask that the same call sets. The counters
 * are globals too, so their fixture zeroes them before a test runs.
 */
#include <gtest/gtest.h>

#include "frontend/campaign_state.h"
#include "world/combat.h"
#include "world/counters.h"
#include "world/movecost.h"
#include "world/turn_state.h"

namespace {

u32 Crc32(const u8* data, u32 size) {
  u32 crc = 0xFFFFFFFFu;
  for (u32 i = 0; i < size; ++i) {
    crc ^= data[i];
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
    // mixed in just when the bit shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(MoveCostTable, MatchesTheRulesRowsByteForByte) {
  // 11 move classes by 37 terrains by 3 ground states, one byte per entry, makes 1221.
  static_assert(sizeof gMoveCostTable == 1221);
  EXPECT_EQ(Crc32(&gMoveCostTable[0][0][0], sizeof gMoveCostTable), 0x5fe8ca76u);
}

TEST(MoveCostTable, LookupAnswersNeverOutsideTheTable) {
  struct Case {
    u32 moveClass, terrain, ground;
    u8 expected;
  };
  // 254 marks terrain that can be entered only as a first step and 255 closed terrain. An index
  // outside the table also answers 255, so a bad class, terrain or ground reads as impassable.
  const Case cases[] = {
      {0, 22, 0, 254},   // first step only
      {0, 7, 1, 254},    {3, 32, 0, 2},  {6, 1, 2, 1},     {10, 31, 0, 2},  {9, 35, 1, 255},
      {11, 2, 0, 255},   // immobile: no row
      {200, 2, 0, 255},  {0, 37, 0, 255}, {0, 255, 0, 255}, {0, 2, 3, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetMoveCost(c.moveClass, c.terrain, c.ground), c.expected)
        << "class " << c.moveClass << " terrain " << c.terrain << " ground " << c.ground;
  }
}

TEST(HexDirection, NeighboursFromOddAndEvenColumns) {
  struct Case {
    i32 x1, y1, x2, y2;
    u8 dir;
  };
  // Directions 2 and 6 are missing because due east and west are not neighbours in this layout:
  // they run between 1 and 3, and between 5 and 7.
  const Case cases[] = {
      // even column 4, row 5
      {4, 5, 4, 4, 0}, {4, 5, 5, 4, 1}, {4, 5, 5, 5, 3}, {4, 5, 4, 6, 4}, {4, 5, 3, 5, 5}, {4, 5, 3, 4, 7},
      // odd column 5, row 5 (half a hex lower)
      {5, 5, 5, 4, 0}, {5, 5, 6, 5, 1}, {5, 5, 6, 6, 3}, {5, 5, 5, 6, 4}, {5, 5, 4, 6, 5}, {5, 5, 4, 5, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHexDirection(c.x1, c.y1, c.x2, c.y2), c.dir) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(gHexDirectionMask, 0) << "a single neighbour lies on no line";
  }
  EXPECT_EQ(GetHexDirection(3, 3, 3, 3), 0);
  EXPECT_EQ(gHexDirectionMask, 0);
}

TEST(HexDirection, RowsAndDiagonalsReportTheirDirectionPair) {
  struct Case {
    i32 x1, y1, x2, y2;
    u8 dir, mask;
  };
  // The mask has one bit for each of the two neighbour directions that the line runs between. Due
  // east lies between 1 and 3, so bits 1 and 3 give 0x0A; north-west then north uses 7 and 0,
  // which gives 0x81.
  const Case cases[] = {
      {4, 5, 6, 5, 2, 0x0A},  // along the row, east
      {4, 5, 2, 5, 6, 0xA0},  // west
      {4, 5, 5, 6, 3, 0x18},  // south-east then south
      {4, 5, 3, 6, 5, 0x30},  // south-west then south
      {5, 5, 6, 4, 1, 0x03},  // north-east then north
      {5, 5, 4, 4, 7, 0x81},  // north-west then north
      {4, 5, 4, 8, 4, 0x00},  // straight down: one direction
      {4, 5, 9, 5, 3, 0x00},  // far east, odd column lower: a quadrant
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHexDirection(c.x1, c.y1, c.x2, c.y2), c.dir) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(gHexDirectionMask, c.mask) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

class Counters : public ::testing::Test {
 protected:
  void SetUp() override {
    for (u16& p : gPrestige) p = 0;
    for (u32& s : gScore) s = 0;
    for (u32& s : gPointsLost) s = 0;
    gCampaignScore = 0;
    // The tests change the campaign side, so the old value is kept and put back afterwards.
    savedSide_ = gCampaignSide;
  }
  void TearDown() override { gCampaignSide = savedSide_; }
  u8 savedSide_ = 0;
};

TEST_F(Counters, StayWithinTheirLimits) {
  gPrestige[1] = 64990;
  // 64990 + 100 would be 65090, so the cap of 65000 applies. Taking 70000 away next stops at 0
  // instead of wrapping.
  ChangePrestige(100, 1, 1);
  EXPECT_EQ(gPrestige[1], 65000);
  ChangePrestige(70000, 1, -1);
  EXPECT_EQ(gPrestige[1], 0);
  ChangePrestige(0xFFFFFFFFu, 2, 1);  // a sum past 32 bits saturates instead of wrapping
  EXPECT_EQ(gPrestige[2], 65000);

  gPointsLost[0] = 499999;
  ChangePointsLost(5, 0, 0);  // sign 0 adds
  EXPECT_EQ(gPointsLost[0], 500000u);
  // A negative sign subtracts whatever its size: -3 does not triple the amount.
  ChangePointsLost(600000, 0, -3);
  EXPECT_EQ(gPointsLost[0], 0u);

  ChangeScore(0xFFFFFFF0u, 3, 1);
  EXPECT_EQ(gScore[3], 500000u);
}

TEST_F(Counters, CampaignScoreFollowsTheCampaignSideOnly) {
  gCampaignSide = 1;
  gCampaignScore = 10;
  ChangeScore(40, 1, 1);
  // Player 0 is not the campaign side, so the 25 points stay out of the campaign score, which goes
  // from 10 to 50 by the other 40.
  ChangeScore(25, 0, 1);
  EXPECT_EQ(gScore[1], 40u);
  EXPECT_EQ(gScore[0], 25u);
  EXPECT_EQ(gCampaignScore, 50u);
  // Both counters stop at 0 on their own, one from 40 and the other from 50.
  ChangeScore(100, 1, -1);
  EXPECT_EQ(gScore[1], 0u);
  EXPECT_EQ(gCampaignScore, 0u);
}

TEST_F(Counters, APlayerOutsideTheTableChangesNothing) {
  // With no campaign side set, the score call for player 255 must leave the campaign score alone
  // as well.
  gCampaignSide = kNoCampaignSide;
  ChangePrestige(10, 6, 1);
  ChangeScore(10, 255, 1);
  ChangePointsLost(10, 6, 1);
  for (u32 p = 0; p < kPlayerCount; ++p) {
    EXPECT_EQ(gPrestige[p], 0);
    EXPECT_EQ(gScore[p], 0u);
    EXPECT_EQ(gPointsLost[p], 0u);
  }
  EXPECT_EQ(gCampaignScore, 0u);
}

}  // namespace
