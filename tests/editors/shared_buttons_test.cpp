/*
 * Calls the editors' button handlers on a bare element record and searches the equipment table for
 * a free slot. Each test sets the globals it depends on, calls the function directly without
 * opening a screen, and reads the outcome from the record, the redraw flag or the return value.
 */
#include <gtest/gtest.h>

#include "editors/scenbuttons.h"
#include "engine/equip.h"
#include "engine/screens.h"
#include "engine/pump.h"

namespace {

TEST(SharedButtonsTest, StateButtonsStepOnlyFromTheirReleasedStates) {
  struct Case {
    u8 before, after;
    u32 redraw;
  };
  for (const Case c : {Case{2, 3, 1}, Case{4, 5, 1}, Case{6, 7, 1}, Case{3, 3, 0}, Case{0, 0, 0}, Case{7, 7, 0}}) {
    ElementRec e{};
    e.state = c.before;
    gRedrawNeeded = 0;
    CreateScenarioScreenStateButtonDown(&e);
    EXPECT_EQ(e.state, c.after) << int(c.before);
    EXPECT_EQ(gRedrawNeeded, c.redraw) << int(c.before);
  }
}

TEST(SharedButtonsTest, PressShowsThePressedFrame) {
  ElementRec e{};
  gRedrawNeeded = 0;
  CreateScenarioScreenButtonDown(&e);
  EXPECT_EQ(e.value, 1u);
  EXPECT_EQ(gRedrawNeeded, 1u);
}

TEST(EquipmentSlotsTest, FirstDeletedEntryIsTheFreeSlot) {
  const u16 savedCount = gEquipCount;
  char alive[] = "Light tank", dead[] = "I'm dead";
  // The replacement names are arrays on this test's stack, so the table's own pointers must be put
  // back before the function returns.
  char* savedNames[3] = {gEquipment[0].name, gEquipment[1].name, gEquipment[2].name};
  gEquipment[0].name = alive;
  gEquipment[1].name = alive;
  gEquipment[2].name = dead;
  gEquipCount = 2;
  EXPECT_EQ(FindFreeEquipmentSlot(), -1) << "entries past the count are not searched";
  gEquipCount = 3;
  EXPECT_EQ(FindFreeEquipmentSlot(), 2);
  gEquipment[1].name = dead;
  EXPECT_EQ(FindFreeEquipmentSlot(), 1);
  for (int i = 0; i < 3; ++i) gEquipment[i].name = savedNames[i];
  gEquipCount = savedCount;
}

}  // namespace
