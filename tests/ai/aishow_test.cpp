// How a computer move is shown on the game screen, and what the game screen's commands do while
// the computer plays.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/ai.h"
#include "engine/graph.h"
#include "engine/pump.h"
#include "screens/menubar.h"
#include "screens/menubar_state.h"
#include "screens/moveanim.h"
#include "../screens/game_screen_fixture.h"

namespace {

// gAiTurnRunning blocks menu commands, so it is cleared before the base class tears down and
// cannot reach a later test.
class AiShowTest : public gamescreenfix::GameScreenTest {
 protected:
  void TearDown() override {
    gAiTurnRunning = 0;
    gamescreenfix::GameScreenTest::TearDown();
  }
  static void ClearFrame() { std::memset(gScreenBitmap.pixels, 0, 640 * 480); }
  // Counts the pixels that are not 0 in rows y0 up to but not including y1. Anything drawn in
  // colour 0 is missed, so the tests use lower bounds for what is painted.
  static u32 Painted(i32 y0, i32 y1) {
    u32 n = 0;
    for (i32 y = y0; y < y1; ++y) {
      for (i32 x = 0; x < 640; ++x) n += FramePixel(x, y) != 0 ? 1 : 0;
    }
    return n;
  }
  static ElementRec* MenuButton(u32 button) {
    for (u32 i = 0; i < gCurrentScreenCount; ++i) {
      ElementRec& e = gCurrentScreen[i];
      // Both the handler and the value must match, since the value alone does not mark an element
      // as a menu button.
      if (e.onLeftUp == &MenuButtonClick && e.value == button) return &e;
    }
    return nullptr;
  }
};

TEST_F(AiShowTest, TheFirstShownMoveRepaintsTheWholeScreenLaterOnesOnlyTheMapWhenAsked) {
  UnitRec* unit = FirstUnitOf(0);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(GetViewOutcode(unit->x, unit->y), 0) << "the unit is in view";
  // Clearing the flag makes the next move count as the first shown. That call sets it, and
  // afterwards the second argument decides whether the map area is painted.
  gAiMoveShown = 0;
  ClearFrame();
  ShowAiMove(unit, 0);
  EXPECT_EQ(gAiMoveShown, 1);
  EXPECT_GT(Painted(0, 56), 0u) << "the panels are drawn too";
  EXPECT_GT(Painted(68, 480), 10000u);

  ClearFrame();
  ShowAiMove(unit, 0);
  EXPECT_EQ(Painted(0, 480), 0u) << "the move's own animation draws";

  ShowAiMove(unit, 1);
  EXPECT_EQ(Painted(0, 56), 0u);
  EXPECT_GT(Painted(68, 480), 10000u) << "the map and its units";
}

TEST_F(AiShowTest, AUnitOutOfViewMovesTheMapsOrigin) {
  LoadScenarioOntoGameScreen("C:\\SCEN\\guadcnl.scn", true);
  UnitRec* far = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && far == nullptr; ++slot) {
    UnitRec* u = &gUnits[slot][1];
    if (IsUnitOnMapYN(u) && GetViewOutcode(u->x, u->y) != 0) far = u;
  }
  ASSERT_NE(far, nullptr);
  const u16 oldX = gMap.viewX;
  const u16 oldY = gMap.viewY;
  // With a move already marked as shown there is no first full repaint, so the change of view
  // comes from the unit being out of sight.
  gAiMoveShown = 1;
  ShowAiMove(far, 0);
  EXPECT_TRUE(gMap.viewX != oldX || gMap.viewY != oldY);
  EXPECT_EQ(GetViewOutcode(far->x, far->y), 0);
  EXPECT_EQ(gShownMap.viewX, gMap.viewX);
  EXPECT_EQ(gAirLayerShown, IsPlaneYN(far) ? 1 : 0);
}

TEST_F(AiShowTest, WhileTheComputerPlaysOnlyTheDisplayButtonsWork) {
  gPlayers[0].computer = 1;
  gPlayers[1].computer = 1;
  gAiTurnRunning = 1;
  gEndTurnRequest = 0;
  for (u32 button : {3u, 4u, 10u}) {
    ElementRec* e = MenuButton(button);
    ASSERT_NE(e, nullptr) << button;
    // Both enable marks are set, so a button that does nothing is held back by the running
    // computer turn and not by being disabled.
    gMenuButtons[button].enabled = 1;
    gMenuButtonEnables[button] = 1;
    MenuButtonClick(e);
    EXPECT_EQ(gCurrentScreen, gMainGameScreen) << button;
    EXPECT_EQ(gEndTurnRequest, 0) << button;
  }
  ElementRec* grid = MenuButton(kMenuHexGrid);
  ASSERT_NE(grid, nullptr);
  gMenuButtons[kMenuHexGrid].enabled = 1;
  gMenuButtonEnables[kMenuHexGrid] = 1;
  const u32 before = gMenuButtons[kMenuHexGrid].on;
  MenuButtonClick(grid);
  EXPECT_NE(+gMenuButtons[kMenuHexGrid].on, before);
}

}  // namespace
