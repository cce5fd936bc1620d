// The examine window's lines: the equipment its transport mode selects, the tank it fills, the
// range on an island map, the specials it lists and the block's limits; and the clicks that open it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/equip.h"
#include "engine/texts.h"
#include "game_screen_fixture.h"
#include "screens/examine.h"

namespace {

using gamescreenfix::GameScreenTest;

// Builds bare unit records, turns them into text lines with FormUnitDetailLines and checks values
// and positions by label; the last tests draw the block and open the window with clicks. Labels
// stand at x 215 and listed specials at x 230, and the lookups rely on those columns. Tests change
// the equipment table and the map directly, so lines must be formed after such a change.
class ExamineTest : public GameScreenTest {
 protected:
  // Gives the lowest id of the class, or kNoEquip when there is none. Callers index gEquipment
  // with the result unchecked, so the class must exist in the loaded table.
  static u16 EquipOfClass(u8 unitClass) {
    for (u16 id = 0; id < gEquipCount; ++id)
      if (gEquipment[id].unitClass == unitClass) return id;
    return kNoEquip;
  }
  // Zero is a real equipment id, so the fields that should be empty get their explicit none values
  // after the record is zeroed. The record is a copy outside gUnits.
  static UnitRec UnitOf(u8 unitClass) {
    UnitRec u{};
    std::snprintf(u.name, sizeof u.name, "Test unit");
    u.equip = EquipOfClass(unitClass);
    u.mountEquip = u.embarkEquip = kNoEquip;
    u.containerSlot = u.capOfSlot = kNoSlot;
    u.strength = 10;
    return u;
  }
  // The value written beside a label, or "?" when the label is not shown.
  static std::string ValueOf(const std::vector<DetailLineRec>& lines, u32 label) {
    // A value is the line right after its label at the same height. A label with an empty value
    // gives an empty string, which is different from the "?" of a missing label.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].x == 215 && lines[i].text == TempText(label) && lines[i + 1].y == lines[i].y) return lines[i + 1].text;
    return "?";
  }
  static i32 YOf(const std::vector<DetailLineRec>& lines, u32 label) {
    for (const DetailLineRec& l : lines)
      if (l.x == 215 && l.text == TempText(label)) return l.y;
    return -1;
  }
  // Units carried by another are skipped, as the click tests need one that stands on its hex by
  // itself.
  static UnitRec* FirstOfClass(u8 unitClass, u32 player) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      const EquipRec* e = GetCurEquip(u);
      if (IsUnitOnMapYN(u) && GetContainer(u) == nullptr && e != nullptr && e->unitClass == unitClass) return u;
    }
    return nullptr;
  }
};

TEST_F(ExamineTest, AMountedUnitShowsItsTrucks) {
  UnitRec u = UnitOf(0);
  u.mountEquip = EquipOfClass(8);
  // The mode makes the mount the current equipment, so the name, movement and attack come from the
  // trucks.
  u.mode = kModeMounted;
  const EquipRec& trucks = gEquipment[u.mountEquip];
  const auto lines = FormUnitDetailLines(&u);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Test unit");
  EXPECT_EQ(lines[1].y, 120);
  EXPECT_EQ(lines[1].text, trucks.name);
  EXPECT_EQ(ValueOf(lines, 80), std::to_string(trucks.maxMove));
  EXPECT_EQ(ValueOf(lines, 84), std::to_string(trucks.attackSoft));
}

TEST_F(ExamineTest, AUnitWithoutATankOfItsOwnShowsItsTransportsTank) {
  UnitRec u = UnitOf(0);
  // The test needs equipment with no tank, which makes the first result 7/0. Adding a mount, with
  // the mode unchanged, then replaces only the limit after the slash.
  ASSERT_EQ(gEquipment[u.equip].maxFuel, 0);
  u.fuel = 7;
  EXPECT_EQ(ValueOf(FormUnitDetailLines(&u), 78), "7/0");
  u.mountEquip = EquipOfClass(8);
  ASSERT_GT(gEquipment[u.mountEquip].maxFuel, 0);
  EXPECT_EQ(ValueOf(FormUnitDetailLines(&u), 78), "7/" + std::to_string(gEquipment[u.mountEquip].maxFuel));
}

TEST_F(ExamineTest, AShipsRangeIsMultipliedOnAnIslandMapAPlanesIsNot) {
  struct Case {
    u8 unitClass;
    u16 modifier;
    const char* shown;
  };
  // Range 4 with modifier 3 gives 4 * 3 = 12, with the plain range in brackets. Class 15 ignores
  // the modifier, and a modifier of 1 leaves just the 4.
  for (const Case c : {Case{9, 3, "12 (4)"}, Case{15, 3, "4"}, Case{9, 1, "4"}}) {
    UnitRec u = UnitOf(c.unitClass);
    gEquipment[u.equip].range = 4;
    gMap.islandRangeModifier = c.modifier;
    EXPECT_EQ(ValueOf(FormUnitDetailLines(&u), 97), c.shown) << int(c.unitClass) << " " << c.modifier;
  }
}

TEST_F(ExamineTest, SpecialsZeroOneAndFourteenAreLeftOutAndFourPushSuppressionDown) {
  UnitRec u = UnitOf(1);
  EquipRec& e = gEquipment[u.equip];
  // The height of label 179 with no specials is the baseline: unlisted specials must leave it
  // there, and four listed ones must move it down by 44.
  const i32 plain = [&] {
    std::fill(std::begin(e.specials), std::end(e.specials), 0);
    return YOf(FormUnitDetailLines(&u), 179);
  }();
  for (u8 unlisted : {0, 1, 14}) {
    std::fill(std::begin(e.specials), std::end(e.specials), unlisted);
    EXPECT_EQ(YOf(FormUnitDetailLines(&u), 179), plain) << int(unlisted);
  }
  const u8 four[4] = {2, 3, 4, 5};
  std::copy(std::begin(four), std::end(four), std::begin(e.specials));
  const auto lines = FormUnitDetailLines(&u);
  EXPECT_EQ(YOf(lines, 179), plain + 44);
  u32 listed = 0;
  for (const DetailLineRec& l : lines) listed += l.x == 230 ? 1 : 0;
  EXPECT_EQ(listed, 4u);
}

TEST_F(ExamineTest, NamesPastTheirTablesShowNothing) {
  UnitRec u = UnitOf(1);
  EquipRec& e = gEquipment[u.equip];
  e.targetType = 5;
  // The count itself is the first index past the table, so this tests the exact edge.
  e.specials[0] = static_cast<u8>(gSpecialNameCount);
  u.damage = 250;
  const auto lines = FormUnitDetailLines(&u);
  EXPECT_EQ(ValueOf(lines, 81), "");
  for (const DetailLineRec& l : lines)
    if (l.x == 230) {
      EXPECT_EQ(l.text, "");
    }
}

TEST_F(ExamineTest, LinesBelowTheBlockAreNotDrawn) {
  UnitRec u = UnitOf(1);
  EquipRec& e = gEquipment[u.equip];
  const u8 four[4] = {2, 3, 4, 5};
  std::copy(std::begin(four), std::end(four), std::begin(e.specials));
  u.damage = 1;
  const auto lines = FormUnitDetailLines(&u);
  // Without lines that run past row 342 the empty rows below would prove nothing.
  ASSERT_GT(lines.back().y, 342) << "the lines run past the block";
  // Cleared to 0 so that any other pixel value found afterwards was drawn by DrawUnitDetails.
  std::fill(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480, 0);
  DrawUnitDetails(&u);
  for (i32 y = 343; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) ASSERT_EQ(FramePixel(x, y), 0) << x << "," << y;
  for (i32 y = 100; y < 342; ++y)
    for (i32 x = 431; x < 640; ++x) ASSERT_EQ(FramePixel(x, y), 0) << x << "," << y;
}

TEST_F(ExamineTest, ClicksOnTheMapOpenTheWindow) {
  gPlayers[0].computer = 0;
  // Right click with nothing selected: an own unit.
  UnitRec* own = FirstOfClass(1, 0);
  ASSERT_NE(own, nullptr);
  CentreOn(own);
  gRedrawNeeded = 1;
  // The centre depends on the view, so it is taken after CentreOn, and taken again below when the
  // view moves to the enemy.
  auto [x, y] = HexCentre(own->x, own->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  ASSERT_EQ(gCurrentScreen, gExamineUnitScreen);
  EXPECT_EQ(gExaminedUnit, own);
  ASSERT_TRUE(Run({Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen) << "a right click closes it";

  // A left click on an own unit that is done.
  own->done = 1;
  // The pointer is still over the unit, so no motion is sent. A finished unit is examined and not
  // selected.
  ASSERT_TRUE(Run({Button(true, x, y), Button(false, x, y)}));
  EXPECT_EQ(gCurrentScreen, gExamineUnitScreen);
  EXPECT_EQ(gSelectedUnit, nullptr);
  // Closed by a direct call, so the next click lands on the map and not on the window.
  ExamineUnitClose(&gExamineUnitScreen[0]);

  // A left click on an enemy with fog off and nothing selected.
  UnitRec* enemy = FirstOfClass(1, 1);
  ASSERT_NE(enemy, nullptr);
  gFogOfWarOn = 0;
  CentreOn(enemy);
  gRedrawNeeded = 1;
  std::tie(x, y) = HexCentre(enemy->x, enemy->y);
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y)}));
  EXPECT_EQ(gCurrentScreen, gExamineUnitScreen);
  EXPECT_EQ(gExaminedUnit, enemy);
}

}  // namespace
