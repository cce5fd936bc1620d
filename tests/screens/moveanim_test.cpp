/*
 * Checks GetViewOutcode, which answers a hex with flags for the sides where it lies outside the
 * inner part of the map view, and zero for inside. The function takes its view from globals, so
 * the fixture saves them before a test and restores them afterwards. Between the two, the tests
 * set the view size and side bars themselves, over a map whose origin is column 10, row 5.
 */
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "screens/mapgeom.h"
#include "screens/mapview_state.h"
#include "screens/moveanim.h"

namespace {

class ViewOutcode : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMap_ = gShownMap;
    savedColumns_ = gViewColumns;
    savedRows_ = gViewRows;
    savedBars_ = gSideBarsOn;
    gShownMap = MapRec{};
    gShownMap.viewX = 10;
    gShownMap.viewY = 5;
  }
  void TearDown() override {
    gShownMap = savedMap_;
    gViewColumns = savedColumns_;
    gViewRows = savedRows_;
    gSideBarsOn = savedBars_;
  }
  MapRec savedMap_{};
  u32 savedColumns_ = 0, savedRows_ = 0, savedBars_ = 0;
};

TEST_F(ViewOutcode, TheMarginAndTheSideBars) {
  // The side bars cover two more columns on both sides: 10 + 1 + 2 = 13 and 21 - 1 - 2 = 18.
  gViewColumns = 12;  // columns 10..21: inside 11..20, or 13..18 with the bars
  gViewRows = 8;      // rows 5..12: inside 6..11
  gSideBarsOn = 0;
  struct Case {
    i32 x, y;
    u8 code, codeWithBars;
  };
  const Case cases[] = {
      {15, 8, 0, 0},
      {11, 6, 0, kOutLeft},
      {20, 11, 0, kOutRight},
      {10, 8, kOutLeft, kOutLeft},
      {21, 8, kOutRight, kOutRight},
      {15, 5, kOutAbove, kOutAbove},
      {15, 12, kOutBelow, kOutBelow},
      {0, 0, kOutLeft | kOutAbove, kOutLeft | kOutAbove},
  };
  for (const Case& c : cases) {
    gSideBarsOn = 0;
    EXPECT_EQ(GetViewOutcode(c.x, c.y), c.code) << c.x << "," << c.y;
    gSideBarsOn = 1;
    EXPECT_EQ(GetViewOutcode(c.x, c.y), c.codeWithBars) << c.x << "," << c.y << " with the bars";
  }
}

TEST_F(ViewOutcode, AViewNarrowerThanItsMarginsNeverWraps) {
  gViewColumns = 2;
  gViewRows = 1;
  gSideBarsOn = 1;
  gShownMap.viewX = 0;
  gShownMap.viewY = 0;
  // Unsigned arithmetic would put the right edge near 4 billion and call every hex inside.
  EXPECT_EQ(GetViewOutcode(0, 0) & (kOutLeft | kOutRight), kOutLeft | kOutRight);
  // With the bars the inner columns would run from 3 to 1 - 3 = -2, so column 1 is outside too.
  EXPECT_NE(GetViewOutcode(1, 0), 0);
  EXPECT_NE(GetViewOutcode(70, 70), 0);
}

}  // namespace
