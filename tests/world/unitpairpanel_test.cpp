/*
 * Draws the panel that sets an attacker beside a defender and reads single pixels back from the
 * frame. The fixture shape file gives frame n the plain colour 100 + n, so one pixel tells which
 * piece was drawn last at that spot. SetUp installs those shapes and clears the combat records. A
 * test then fills the two sides and their results, calls DrawUnitPairPanel and compares colours at
 * offsets from the panel's corner.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/screen_fixture.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"

namespace {

// Every frame of the fixture panel file is a solid block of its own colour.
constexpr u8 kFrameColour = 100;
struct FrameSize {
  i32 w, h;
};
// Indexed by frame number. The pixel checks lean on these sizes: frame 0 is 396 wide, so from x
// 122 it covers 122 to 517 and leaves 518 untouched.
constexpr FrameSize kSizes[11] = {{396, 120}, {20, 20}, {20, 20}, {24, 20}, {24, 20}, {24, 20},
                                  {24, 20},   {44, 14}, {20, 12}, {230, 20}, {342, 16}};

std::vector<u8> PanelFixture() {
  std::vector<shapefix::FrameImage> frames;
  for (u32 i = 0; i < 11; ++i) {
    // A picture is a list of rows, so the height comes first. The highest colour is 100 + 10 =
    // 110, which still fits a u8.
    std::vector<std::vector<int>> picture(kSizes[i].h, std::vector<int>(kSizes[i].w, kFrameColour + i));
    frames.push_back(shapefix::FrameFromPicture(0, 0, picture));
  }
  return shapefix::BuildShapeFile(frames);
}

class UnitPairPanelTest : public screenfix::ScreenTest {
 protected:
  void SetUp() override {
    screenfix::ScreenTest::SetUp();
    shapes_ = PanelFixture();
    // The global keeps a bare pointer into shapes_, so the vector has to be a member that outlives
    // each draw.
    gCombatResultShapes = shapes_.data();
    gEquipment[0] = EquipRec{};
    gEquipment[0].unitClass = 0;
    gEquipment[1] = EquipRec{};
    gEquipment[1].unitClass = 10;  // a repairable ship
    gEquipCount = 2;
    std::memset(gCombatSides, 0, sizeof gCombatSides);
    gAttackerCombatResult = CombatResultRec{};
    gDefenderCombatResult = CombatResultRec{};
    gQuickMessage[0] = '\0';
    ClearFrame(0);
  }
  void TearDown() override {
    gCombatResultShapes = nullptr;
    gEquipCount = 0;
    // The position test changes this global, while the other tests count on a panel top of 68
    // without setting it.
    gOverlayPanelPos = kPanelTop;
    screenfix::ScreenTest::TearDown();
  }
  // Sets the category to ground, so a test that wants another category has to change it after this
  // call.
  static void Side(u32 side, u16 equip, u8 owner, const char* name) {
    CombatSideRec& s = gCombatSides[side];
    s.unit.equip = equip;
    s.unit.owner = owner;
    std::strcpy(s.unit.name, name);
    s.category = kCategoryGround;
  }
  // The colour at a piece's top-left pixel, the panel's corner at (122, top).
  static u8 At(i32 top, i32 x, i32 y) { return Frame(122 + x, top + y); }
  static u8 Colour(i32 frame) { return static_cast<u8>(kFrameColour + frame); }

  std::vector<u8> shapes_;
};

TEST_F(UnitPairPanelTest, EveryPieceSitsAtItsOffsetInEachPosition) {
  struct Case {
    u8 pos;
    i32 top;
  };
  // The plain value 7 is expected at 356 too, the same top as kPanelBottom.
  for (const Case c : {Case{kPanelTop, 68}, Case{kPanelMiddle, 120}, Case{kPanelBottom, 356}, Case{7, 356}}) {
    SCOPED_TRACE(c.top);
    // Without this, pieces drawn at the position before could satisfy the checks, or break those
    // that expect 0 outside the panel.
    ClearFrame(0);
    gOverlayPanelPos = c.pos;
    Side(kSideAttacker, 1, 0, "Ship");   // a repairable ship of player 0
    Side(kSideDefender, 0, 1, "Troop");  // ground of player 1
    gAttackerCombatResult = {2, 1, 0, 1, 0};
    gDefenderCombatResult = {3, 0, 4, 1, 25};
    DrawUnitPairPanel();
    EXPECT_EQ(Frame(121, c.top + 5), 0) << "the panel starts at x 122";
    EXPECT_EQ(At(c.top, 1, 1), Colour(0));
    // The last pixel of the 396 x 120 backing, counted from 0.
    EXPECT_EQ(At(c.top, 395, 119), Colour(0));
    EXPECT_EQ(Frame(518, c.top + 5), 0) << "and ends before x 518";
    EXPECT_EQ(At(c.top, 27, 19), Colour(10));
    // The attacker's row is at y 38 and the defender's 34 lower, at y 72. Both use plate frame 9.
    EXPECT_EQ(At(c.top, 42, 38), Colour(9));
    EXPECT_EQ(At(c.top, 42, 72), Colour(9));
    EXPECT_EQ(At(c.top, 18, 38), Colour(2)) << "player 0's icon";
    EXPECT_EQ(At(c.top, 19, 72), Colour(1)) << "player 1's icon";
    EXPECT_EQ(At(c.top, 288, 38), Colour(4)) << "a ship's loss mark";
    EXPECT_EQ(At(c.top, 316, 38), Colour(5)) << "and its second-loss mark";
    EXPECT_EQ(At(c.top, 288, 72), Colour(3));
    // Colour 0 means the backing shows through, so nothing was drawn over it here.
    EXPECT_EQ(At(c.top, 316, 72), Colour(0)) << "no second-loss mark for a land unit";
    EXPECT_EQ(At(c.top, 344, 72), Colour(6)) << "suppression";
    EXPECT_EQ(At(c.top, 54, 60), Colour(8));
    EXPECT_EQ(At(c.top, 54, 93), Colour(8));
    EXPECT_EQ(At(c.top, 110, 93), Colour(7)) << "the value mark";
  }
}

TEST_F(UnitPairPanelTest, TheMessageAndTheNumbersAreWritten) {
  Side(kSideAttacker, 0, 0, "A");
  Side(kSideDefender, 0, 1, "B");
  gAttackerCombatResult.kills = 7;
  DrawUnitPairPanel();
  const u8 strip = Frame(122 + 40, 68 + 26);
  EXPECT_EQ(strip, Colour(10)) << "no message";
  std::strcpy(gQuickMessage, "Hit");
  DrawUnitPairPanel();
  bool written = false;
  // One changed pixel among these 18 columns is enough, so the test does not depend on the shapes
  // of the font's letters.
  for (i32 x = 122 + 32; x < 122 + 50; ++x) written |= Frame(x, 68 + 26) != Colour(10);
  EXPECT_TRUE(written) << "the message is written at (32, 24)";
  bool kills = false;
  for (i32 x = 122 + 288; x < 122 + 300; ++x) kills |= Frame(x, 68 + 62) != Colour(0);
  EXPECT_TRUE(kills) << "the attacker's kills at (288, 60)";
}

TEST_F(UnitPairPanelTest, OwnHexBombingShowsNoDefender) {
  Side(kSideAttacker, 0, 0, "Bomber");
  Side(kSideDefender, 0, 1, "Nobody");
  gCombatSides[kSideDefender].category = kCategoryHex;
  // The first four numbers match those that gave the defender marks in the position test, so their
  // absence here comes from the category.
  gDefenderCombatResult = {3, 0, 4, 1, 0};
  DrawUnitPairPanel();
  EXPECT_EQ(At(68, 42, 72), Colour(9)) << "the defender's plate is always drawn";
  EXPECT_EQ(At(68, 19, 72), Colour(0)) << "no owner icon";
  EXPECT_EQ(At(68, 288, 72), Colour(0)) << "no loss mark";
  EXPECT_EQ(At(68, 344, 72), Colour(0)) << "no suppression";
  // The plate keeps no name: only its own colour across the name's row.
  for (i32 x = 42; x < 272; ++x) ASSERT_EQ(At(68, x, 80), Colour(9)) << x;
}

}  // namespace
