// Moving a unit on the main game screen of the demo scenario, through the window system: the
// selection lights the range, a click on a lit hex moves the unit along its path, animated, and
// a release during the animation finishes the move at once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/equip.h"
#include "game_screen_fixture.h"
#include "world/movement.h"
#include "world/unitrules.h"

namespace {

using gamescreenfix::GameScreenTest;

u32 gFakeNow = 0;
u32 FakeClock() { return ++gFakeNow; }  // every read is a millisecond later

class UnitMove : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    gFakeNow = 0;
    SetTimerClock(&FakeClock);
    gFogShown = 1;
    gSelectedUnit = nullptr;  // a fresh load selects nothing
    tank_ = &gUnits[1][0];  // the tank beside Esk
    ASSERT_TRUE(IsUnitOnMapYN(tank_));
    ASSERT_EQ(gEquipment[tank_->equip].unitClass, 1);
  }
  void Click(u16 col, u16 row, std::initializer_list<SDL_Event> during = {}) {
    const auto [x, y] = HexCentre(col, row);
    for (SDL_Event ev : {Motion(x, y), Button(true, x, y), Button(false, x, y)}) ASSERT_EQ(SDL_PushEvent(&ev), 1);
    for (SDL_Event ev : during) ASSERT_EQ(SDL_PushEvent(&ev), 1);
    ASSERT_TRUE(Run({}));
  }
  // The pixels of a small box at the hex's centre.
  std::vector<u8> CentreBox(u16 col, u16 row) {
    const auto [x, y] = HexCentre(col, row);
    std::vector<u8> box;
    for (i32 dy = -6; dy <= 6; ++dy) {
      for (i32 dx = -6; dx <= 6; ++dx) box.push_back(FramePixel(x + dx, y + dy));
    }
    return box;
  }
  UnitRec* tank_ = nullptr;
};

TEST_F(UnitMove, ASelectedUnitsRangeIsLitAndTheRestShaded) {
  ASSERT_TRUE(Run({}, 2));
  const std::vector<u8> seaBefore = CentreBox(6, 2);
  const std::vector<u8> woodsBefore = CentreBox(5, 2);
  Click(tank_->x, tank_->y);
  ASSERT_EQ(gSelectedUnit, tank_);
  u8 layer = 0;
  EXPECT_NE(GetReachAt(5, 2, &layer), kUnreachable);
  EXPECT_EQ(GetReachAt(2, 4, &layer), kUnreachable) << "hills are a first step only, two hexes away";
  EXPECT_EQ(GetReachAt(6, 2, &layer), kUnreachable) << "the sound";
  EXPECT_EQ(GetHex(5, 2)->highlight[0], kHighlightLit);
  EXPECT_EQ(GetHex(2, 4)->highlight[0], kHighlightNone);
  ASSERT_EQ(GetHex(6, 2)->visible[0], 1);
  EXPECT_EQ(CentreBox(5, 2), woodsBefore) << "a hex in range stays lit";
  EXPECT_NE(CentreBox(6, 2), seaBefore) << "a seen hex out of range is shaded";
}

TEST_F(UnitMove, AClickOnALitHexMovesTheUnitWithThePointsLeft) {
  Click(tank_->x, tank_->y);
  ASSERT_EQ(gSelectedUnit, tank_);
  u8 layer = 0;
  const u8 left = GetReachAt(5, 2, &layer);
  ASSERT_NE(left, kUnreachable);
  ASSERT_GT(left, 0);
  const u32 before = gFakeNow;
  Click(5, 2);
  EXPECT_EQ(+tank_->x, 5);
  EXPECT_EQ(+tank_->y, 2);
  EXPECT_EQ(tank_->movesLeft, left - 1);
  EXPECT_EQ(tank_->moved, 1);
  EXPECT_EQ(GetUnitAtHex(5, 2, kLayerGround), tank_);
  EXPECT_EQ(GetUnitAtHex(4, 3, kLayerGround), nullptr);
  EXPECT_GT(gFakeNow - before, 100u) << "the icon glided pixel by pixel";
  EXPECT_EQ(gMoveAnimRunning, 0);
  EXPECT_EQ(gMovingUnit, nullptr);
  EXPECT_EQ(gSelectedUnit, tank_) << "with points left it stays selected";
}

TEST_F(UnitMove, AReleaseDuringTheAnimationFinishesTheMoveAtOnce) {
  // The enemy's town across the airfield: three steps, and its capture pays prestige.
  Click(tank_->x, tank_->y);
  ASSERT_EQ(gSelectedUnit, tank_);
  u8 layer = 0;
  ASSERT_NE(GetReachAt(4, 5, &layer), kUnreachable);
  ASSERT_EQ(GetHex(4, 5)->owner, 1);
  const u16 prestige = gPrestige[0];
  const auto [ex, ey] = HexCentre(9, 8);  // a press and release far away during the glide
  const u32 before = gFakeNow;
  Click(4, 5, {Button(true, ex, ey), Button(false, ex, ey)});
  const u32 spent = gFakeNow - before;
  EXPECT_EQ(+tank_->x, 4);
  EXPECT_EQ(+tank_->y, 5);
  EXPECT_EQ(GetHex(4, 5)->owner, 0);
  EXPECT_EQ(gPrestige[0], prestige + 50) << "a victory town: 40 and 10";
  EXPECT_EQ(gMoveAnimRunning, 0);
  EXPECT_EQ(gMoveAnimAbort, 0);
  EXPECT_LT(spent, 60u) << "not three hexes of gliding at 4 ms a pixel";
  EXPECT_EQ(tank_->movesLeft, 0) << "a capture spends every point";
}

TEST_F(UnitMove, AHiddenEnemyOnThePathAmbushesAndTheMoverIsDone) {
  gFogOfWarOn = 1;
  UnitRec* enemy = &gUnits[0][1];
  ASSERT_TRUE(IsUnitOnMapYN(enemy));
  enemy->x = 4;  // between the tank and the town it is sent to
  enemy->y = 4;
  enemy->spotted = 0;
  RebuildUnitMap();
  Click(tank_->x, tank_->y);
  ASSERT_EQ(gSelectedUnit, tank_);
  Click(4, 5);
  EXPECT_EQ(gAmbushUnit, enemy) << "the path ran through the hidden enemy's hex";
  EXPECT_EQ(enemy->spotted, 1);
  EXPECT_EQ(+tank_->x, 4) << "stopped before the enemy, on its own hex";
  EXPECT_EQ(+tank_->y, 3);
  EXPECT_EQ(tank_->attacked, 1) << "the ambush was fought";
  EXPECT_EQ(tank_->done, 1);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(GetHex(4, 5)->owner, 1);
}

}  // namespace
