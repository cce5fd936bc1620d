// The go-to-unit page: where the list opens, its arrows, go on a unit that is done or aboard a
// carrier, back, and the information panel's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/equip.h"
#include "engine/texts.h"
#include "game_screen_fixture.h"
#include "screens/carrier.h"
#include "screens/carrier_state.h"
#include "screens/gotounit.h"
#include "screens/purchase.h"
#include "screens/purchase_state.h"

namespace {

using gamescreenfix::GameScreenTest;

// Tests the go-to-unit page through its own handlers, called directly with the page's elements.
// Opening the page builds the list from the units in play and places the selected unit in it; row
// clicks and arrows then move the choice and the top row, and go or back leaves for another
// screen. The helpers look up elements by id, thin out player 0's units to a known number and read
// the list by position.
class GotoUnitTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    gPlayers[0].computer = 0;
  }
  static ElementRec* Element(i16 id) {
    // The search gives an index into the page's table, negative when the id is absent; callers get
    // a null pointer then.
    const i16 at = FindElementById(id, gGotoUnitScreen, gGotoUnitScreenCount);
    return at < 0 ? nullptr : &gGotoUnitScreen[at];
  }
  // Keeps the first n units of player 0 that stand on the map; the others leave play.
  static std::vector<UnitRec*> KeepUnits(u32 n) {
    std::vector<UnitRec*> kept;
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][0];
      if (u->strength == 0) continue;
      // Units off the map or aboard another do not count towards n and are removed as well. Fewer
      // than n come back if the scenario has too few, so a caller that needs the exact number
      // checks the size.
      if (kept.size() < n && u->offMap == 0 && GetContainer(u) == nullptr) {
        kept.push_back(u);
      } else {
        u->strength = 0;
      }
    }
    return kept;
  }
  // Positions count from 0 in the list as last built, so BuildUnitList or the opening of the page
  // has to come first.
  static UnitRec* ListUnit(i32 position) { return GetGotoListUnit(position); }
};

TEST_F(GotoUnitTest, WhereTheListOpens) {
  struct Case {
    const char* name;
    u32 units;
    i32 selected;  // list position of the selected unit; -1 none
    i16 chosen, top;
  };
  // The page shows four rows, which keeps the top at count - 4 or less. Position 7 of ten gives
  // top 6, with rows 6 to 9 in view; position 2 is its own top; position 4 of five gives top 1.
  // Without a selection the list opens at 0.
  for (const Case c : {Case{"three units", 3, -1, 0, 0}, Case{"seventh of ten", 10, 7, 7, 6},
                       Case{"near the start of ten", 10, 2, 2, 2}, Case{"five, none selected", 5, -1, 0, 0},
                       Case{"last of five", 5, 4, 4, 1}}) {
    SCOPED_TRACE(c.name);
    // The scenario is loaded afresh for each case, because KeepUnits takes units out of play for
    // good.
    LoadScenarioOntoGameScreen("C:\\SCEN\\guadcnl.scn", true);
    ASSERT_EQ(KeepUnits(c.units).size(), c.units);
    // The list is needed before the page opens, to turn the case's position into the unit to
    // select.
    BuildUnitList(false);
    gSelectedUnit = c.selected < 0 ? nullptr : ListUnit(c.selected);
    OpenGotoUnitScreen();
    ASSERT_EQ(gCurrentScreen, gGotoUnitScreen);
    EXPECT_EQ(gUnitListCount, c.units);
    EXPECT_EQ(gGotoSelectedIndex, c.chosen);
    EXPECT_EQ(gGotoUnitTopRow, c.top);
    EXPECT_EQ(gGotoReturnUnit, gSelectedUnit);
  }
}

TEST_F(GotoUnitTest, FiveUnitsLetTheArrowsShowTopRowsZeroAndOne) {
  LoadScenarioOntoGameScreen("C:\\SCEN\\guadcnl.scn", true);
  KeepUnits(5);
  gSelectedUnit = nullptr;
  OpenGotoUnitScreen();
  ElementRec* later = Element(kGotoLaterId);
  ElementRec* earlier = Element(kGotoEarlierId);
  std::vector<i16> tops;
  for (int i = 0; i < 3; ++i) {
    // The arrow is given its pressed face, so the check below shows that the handler resets it.
    later->value = 1;
    GotoUnitScroll(later);
    EXPECT_EQ(later->value, 0u) << "back to the up face";
    tops.push_back(gGotoUnitTopRow);
  }
  for (int i = 0; i < 3; ++i) {
    GotoUnitScroll(earlier);
    tops.push_back(gGotoUnitTopRow);
  }
  // Five units on four rows leave tops 0 and 1, so repeated clicks stop at either end.
  EXPECT_EQ(tops, (std::vector<i16>{1, 1, 1, 0, 0, 0}));
}

TEST_F(GotoUnitTest, ASelectedUnitMissingFromALongListDrawsNoRowUntilAnArrowMoves) {
  UnitRec* enemy = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && enemy == nullptr; ++slot)
    if (IsUnitOnMapYN(&gUnits[slot][1])) enemy = &gUnits[slot][1];
  ASSERT_NE(enemy, nullptr);
  gSelectedUnit = enemy;  // another side's unit shares slot numbers with ours
  OpenGotoUnitScreen();
  ASSERT_GE(gUnitListCount, 4);
  // The unit is not found, so the choice is -1 and the top row takes the same value.
  EXPECT_EQ(gGotoSelectedIndex, -1);
  EXPECT_EQ(gGotoUnitTopRow, -1);
  GotoUnitRowClick(Element(kGotoFirstRowId + 1));
  EXPECT_EQ(gGotoSelectedIndex, -1) << "a row that is not drawn cannot be chosen";
  // With nothing chosen, go leaves the page open.
  GotoUnitGo(Element(kGotoGoId));
  EXPECT_EQ(gCurrentScreen, gGotoUnitScreen);
  GotoUnitScroll(Element(kGotoLaterId));
  // The first arrow click brings the top from -1 to 0, and the second row then means list index 0
  // + 1 = 1.
  EXPECT_EQ(gGotoUnitTopRow, 0);
  GotoUnitRowClick(Element(kGotoFirstRowId + 1));
  EXPECT_EQ(gGotoSelectedIndex, 1);
}

TEST_F(GotoUnitTest, GoOnADoneUnitDoesNothingAndWarnsInItsHotText) {
  gSelectedUnit = nullptr;
  OpenGotoUnitScreen();
  ASSERT_GT(gUnitListCount, 0);
  UnitRec* unit = ListUnit(0);
  unit->done = 1;
  ElementRec* go = Element(kGotoGoId);
  GotoUnitButtonEnter(go);
  EXPECT_STREQ(gHotText, TempText(125));
  ElementRec* hot = Element(11);
  auto colourShown = [&](u8 colour) {
    // The screen is blanked before each draw, so the count covers this call's text and nothing
    // older.
    std::fill(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480, 0);
    GotoUnitDrawHotText(hot);
    u32 n = 0;
    for (i32 y = hot->y; y < hot->y + hot->h; ++y)
      for (i32 x = hot->x; x < hot->x + hot->w; ++x) n += FramePixel(x, y) == colour ? 1 : 0;
    return n;
  };
  // The text is drawn in colour 50 while the unit is done and in colour 3 once it can be chosen.
  EXPECT_GT(colourShown(50), 0u);
  GotoUnitGo(go);
  EXPECT_EQ(gCurrentScreen, gGotoUnitScreen);
  // The same unit and page are used again with just this flag changed, so the flag alone decides
  // whether go works.
  unit->done = 0;
  EXPECT_EQ(colourShown(50), 0u);
  EXPECT_GT(colourShown(3), 0u);
  GotoUnitGo(go);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gSelectedUnit, unit);
  EXPECT_EQ(gUnitButtonsShown, 1);
}

TEST_F(GotoUnitTest, APlaneAboardLeadsToTheDeckWithItsPlaceChosen) {
  UnitRec* plane = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount && plane == nullptr; ++slot)
    if (GetContainer(&gUnits[slot][0]) != nullptr) plane = &gUnits[slot][0];
  ASSERT_NE(plane, nullptr);
  gSelectedUnit = plane;
  OpenGotoUnitScreen();
  ASSERT_GE(gGotoSelectedIndex, 0) << "a plane aboard is in the list";
  GotoUnitGo(Element(kGotoGoId));
  EXPECT_EQ(gCurrentScreen, gCarrierScreen);
  // The carrier becomes the selected unit, while the plane is remembered for the return and for
  // cycling.
  EXPECT_EQ(gSelectedUnit, GetContainer(plane));
  EXPECT_EQ(gCarrierReturnUnit, plane);
  EXPECT_EQ(gCarrierFromGotoUnit, 1);
  EXPECT_EQ(gCarrierSelectedSlot, GetContainerSlot(plane));
  EXPECT_EQ(gCycleUnit, plane);
  // Done from here drops the selection and cycles on from the plane.
  CarrierScreenDoneClick(&gCarrierScreen[2]);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gCycleUnit, plane);
}

TEST_F(GotoUnitTest, BackRestoresTheSelectionAndPressedLooksAreUndone) {
  UnitRec* unit = nullptr;
  // The unit has to stand on the map itself, since one aboard a ship has no hex of its own to
  // select it at.
  for (u32 slot = 0; slot < kUnitSlotCount && unit == nullptr; ++slot)
    if (IsUnitOnMapYN(&gUnits[slot][0]) && GetContainer(&gUnits[slot][0]) == nullptr) unit = &gUnits[slot][0];
  SelectUnitAt(unit, unit->x, unit->y);
  OpenGotoUnitScreen();
  // Another row is chosen first, so the test shows that back returns to the old selection and
  // ignores the choice on the page.
  GotoUnitRowClick(Element(kGotoFirstRowId + 2));
  ElementRec* back = Element(kGotoBackId);
  ElementRec* go = Element(kGotoGoId);
  go->value = 1;
  GotoUnitButtonLeave(go);
  EXPECT_EQ(go->value, 0u) << "leaving undoes the pressed look";
  // Back is left with its pressed face on purpose, for the check after the page opens again.
  back->value = 1;
  GotoUnitBack(back);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gSelectedUnit, unit);
  OpenGotoUnitScreen();
  EXPECT_EQ(back->value, 0u) << "opening undoes it too";
}

TEST_F(GotoUnitTest, TheInformationPanelNamesAndBoundsItsValues) {
  gSelectedUnit = nullptr;
  OpenGotoUnitScreen();
  UnitRec* unit = ListUnit(0);
  // Without a mount and in its own mode, the unit shows the values of its own equipment, the
  // record edited below.
  unit->mountEquip = kNoEquip;
  unit->mode = kModeOwn;
  // This is a reference into the equipment table, so each edit shows the next time the lines are
  // formed.
  EquipRec& e = gEquipment[unit->equip];
  auto textAt = [&](i32 x, i32 dy) {
    // Lines are found by their place on the panel. The "?" marks a missing line, which an empty
    // text would otherwise hide.
    for (const GotoInfoLineRec& l : FormGotoInfoLines(unit))
      if (l.x == x && l.dy == dy) return l.text;
    return std::string("?");
  };
  EXPECT_EQ(textAt(400, 0), e.name);
  EXPECT_EQ(textAt(400, 9), gClassNames[e.unitClass]);
  EXPECT_EQ(textAt(400, 28), std::to_string(e.maxStrength * e.prestigeMultiple));
  unit->experienceLevel = 2;
  unit->experience = 37;
  // Level and points are shown as one number: 2 * 100 + 37 = 237.
  EXPECT_EQ(textAt(400, 252), "237");
  // Values past their name tables name nothing.
  e.targetType = 5;
  e.moveMode = 11;
  e.transportable = 4;
  e.unitClass = 20;
  EXPECT_EQ(textAt(400, 70), "");
  // The number of moves stays, and only the name after the blank is empty.
  EXPECT_EQ(textAt(400, 56), std::to_string(e.maxMove) + " ");
  EXPECT_EQ(textAt(400, 308), "");
  EXPECT_EQ(textAt(400, 9), "") << "no class 20";
  // Without an organic transport there is no third column.
  for (const GotoInfoLineRec& l : FormGotoInfoLines(unit)) EXPECT_NE(l.x, 500);
}

}  // namespace
