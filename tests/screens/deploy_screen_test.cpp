// The scenario editor's deploy screen driven through the window system: placing and moving
// units, its buttons, tips and dialogs, the side change and the nation picker.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "deploy_fixture.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/texts.h"
#include "frontend/loadsave.h"
#include "screens/deploypanels.h"
#include "screens/gamescreen_state.h"
#include "screens/hexedit.h"
#include "screens/hottext_state.h"
#include "screens/nationhex.h"
#include "screens/purchasescr.h"
#include "world/map.h"
#include "world/scenario_state.h"

namespace {

// Loads the demo scenario into the editor, sets unit, mode and count globals by hand, then sends
// clicks and keys through the event loop and checks the globals, the map and the frame's pixels.
// Values written by hand don't reach the screen by themselves: the waiting list, the button flags
// or the frame must be refreshed before a step that reads them. A box opened by a click is
// answered by the events queued with that same click, so their order matters. Unit and hex helpers
// search the loaded data, so few tests depend on fixed coordinates.
constexpr char kScenario[] = "C:\\SCEN\\frisco.scn";

class DeployScreenTest : public deployfix::DeployTest {
 protected:
  // The first free hex near the unit where it may be placed, in view.
  static bool FreeHexFor(UnitRec* u, u16 nearX, u16 nearY, u16* x, u16* y) {
    // Each pass scans the whole square of radius r, so near hexes win: r = 1 tries nine hexes from
    // the top left, r = 3 reaches 49. The starting hex belongs to every square and can be the
    // answer once its unit is off the map.
    for (i32 r = 1; r < 4; ++r) {
      for (i32 dy = -r; dy <= r; ++dy) {
        for (i32 dx = -r; dx <= r; ++dx) {
          // The sums are signed so that a hex left of column 0 gives -1 and is skipped; cast to
          // u16 first, it would become 65535.
          const i32 cx = nearX + dx, cy = nearY + dy;
          if (cx < 0 || cy < 0 || cx >= gMap.width || cy >= gMap.height) continue;
          u16 t = 0;
          if (GetUnitAtHex(static_cast<u16>(cx), static_cast<u16>(cy), kLayerAir) != nullptr) continue;
          // A hex that is allowed only with some equipment put in t is passed over, so the unit
          // found a place for stands there on its own.
          if (!CanPlaceUnitYN(u, static_cast<u16>(cx), static_cast<u16>(cy), &t) || t != kNoEquip) continue;
          *x = static_cast<u16>(cx);
          *y = static_cast<u16>(cy);
          return true;
        }
      }
    }
    // The outputs are untouched here, so callers must assert the result before using x and y.
    return false;
  }
  // The loop ends at the first null from NthUnitOf, so a side with nothing but planes and ships
  // also gives null.
  static UnitRec* FirstLandUnitOf(u32 player) {
    for (u32 n = 0; UnitRec* u = NthUnitOf(player, n); ++n) {
      if (!IsPlaneYN(u) && !IsShipYN(u)) return u;
    }
    return nullptr;
  }
  // k is a button number for GetDeployButton, not an index into gDeployScreen, which the tests use
  // directly for elements such as 3 and 29.
  static ElementRec& DeployButton(u32 k) { return *GetDeployButton(k); }
};

TEST_F(DeployScreenTest, AWaitingUnitIsFramedInTheCarouselAndPlacedWhereTheAuthorClicks) {
  OpenInEditor(kScenario);
  UnitRec* u = FirstLandUnitOf(0);
  ASSERT_NE(u, nullptr);
  // Noted before the unit is taken off, since the view and the search for a free hex both start
  // from its old place.
  const u16 oldX = u->x, oldY = u->y;
  TakeOff(u);
  gDeployDone[0] = 0;
  gDeployMode = kDeployPlaceUndeployed;
  // The waiting list has to be rebuilt after the unit leaves the map, and the frame redrawn after
  // that, or the count and the framed pixel below would show the earlier state.
  RebuildUndeployedList();
  CentreOn(oldX, oldY);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  ASSERT_EQ(gUndeployedCount, 1);
  EXPECT_EQ(gUndeployedUnitPtr, u);
  const ElementRec& middle = gDeployScreen[3];
  EXPECT_EQ(FramePixel(middle.x, middle.y + 5), kFrameRectColour) << "the unit to place is framed";
  u16 x = 0, y = 0;
  ASSERT_TRUE(FreeHexFor(u, oldX, oldY, &x, &y));
  // The queued Enter answers the box that opens when the last waiting unit is placed; without it
  // the box would have no answer.
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {Enter()}));
  EXPECT_EQ(+u->x, x);
  EXPECT_EQ(+u->y, y);
  EXPECT_EQ(+u->offMap, 0);
  EXPECT_EQ(GetUnitAtHex(x, y, kLayerGround), u);
  EXPECT_EQ(gUndeployedCount, 0);
  EXPECT_EQ(gDeployDone[0], 1u);
  EXPECT_EQ(gDeployMode, kDeploySelectMove);
  EXPECT_EQ(gCurrentScreen, gDeployScreen) << "the box was answered and the screen is back";
}

TEST_F(DeployScreenTest, ASelectedUnitMovesByARightClickAndARefusedMovePutsItBack) {
  OpenInEditor(kScenario);
  gDeployMode = kDeploySelectMove;
  UnitRec* u = FirstLandUnitOf(0);
  ASSERT_NE(u, nullptr);
  const u16 oldX = u->x, oldY = u->y;
  CentreOn(oldX, oldY);
  // A left click selects and a right click moves, so the selection is confirmed before the move is
  // tried.
  ASSERT_TRUE(ClickHex(oldX, oldY));
  ASSERT_EQ(gDeploySelectedUnit, u);
  u16 x = 0, y = 0;
  ASSERT_TRUE(FreeHexFor(u, oldX, oldY, &x, &y));
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_RIGHT));
  EXPECT_EQ(+u->x, x);
  EXPECT_EQ(+u->y, y);
  EXPECT_EQ(GetUnitAtHex(x, y, kLayerGround), u);
  EXPECT_EQ(GetUnitAtHex(oldX, oldY, kLayerGround), nullptr);
  // Onto another unit's hex: nothing moves, nothing is lost from the map.
  UnitRec* other = nullptr;
  for (u32 n = 0; (other = NthUnitOf(0, n)) != nullptr; ++n) {
    if (other != u && !IsPlaneYN(other) && !IsShipYN(other)) break;
  }
  ASSERT_NE(other, nullptr);
  // Set by hand so that the refused move doesn't depend on what the first move left selected.
  gDeploySelectedUnit = u;
  CentreOn(other->x, other->y);
  ASSERT_TRUE(ClickHex(other->x, other->y, SDL_BUTTON_RIGHT));
  EXPECT_EQ(+u->x, x);
  EXPECT_EQ(GetUnitAtHex(x, y, kLayerGround), u);
  EXPECT_EQ(GetUnitAtHex(other->x, other->y, kLayerGround), other);
}

// stopsAt is the smaller of maxStrength + level and 15.
struct StrengthCase {
  u8 maxStrength, level, stopsAt;
};
class StrengthButtonTest : public DeployScreenTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(StrengthButtonTest, StrengthUpStopsAtMaximumPlusExperienceAndAtFifteen) {
  const StrengthCase c = GetParam();
  OpenInEditor(kScenario);
  gDeployMode = kDeploySelectMove;
  UnitRec* u = FirstLandUnitOf(0);
  ASSERT_NE(u, nullptr);
  // This changes the shared equipment table, so the limit applies to every unit with the same
  // equipment, not just to u.
  gEquipment[u->equip].maxStrength = c.maxStrength;
  u->experienceLevel = c.level;
  u->strength = 5;
  gDeploySelectedUnit = u;
  // The flags are worked out from the unit, so this comes after its strength, level and limit are
  // set.
  UpdateDeployButtons(u);
  // Fourteen clicks from 5 would reach 19 with no limit. Stopping at 12 uses seven of them and
  // stopping at 15 uses ten, so the rest press against the stop.
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(Click(DeployButton(12)));
  EXPECT_EQ(+u->strength, c.stopsAt);
  // The flag knows only the equipment's limit; the cap of 15 is the action's own.
  EXPECT_EQ(+gDeployButtonEnabled[DeployFlagIndex(12)], c.stopsAt < c.maxStrength + c.level ? 1 : 0);
  ASSERT_TRUE(Click(DeployButton(13)));
  EXPECT_EQ(+u->strength, c.stopsAt - 1);
}

// In the first case 12 < 10 + 2 is false, so the button's flag is off at the stop. In the second
// 15 < 14 + 3 is true, so the flag stays on although the strength no longer rises.
INSTANTIATE_TEST_SUITE_P(Limits, StrengthButtonTest,
                         ::testing::Values(StrengthCase{10, 2, 12}, StrengthCase{14, 3, 15}));

TEST_F(DeployScreenTest, AToolTipStandsBesideItsButtonAndLeavesNothingBehind) {
  OpenInEditor(kScenario);
  // Copied before the pointer touches a button, as the picture that must be back once the tips are
  // gone.
  const std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + kScreenWidth * kScreenHeight);
  const ElementRec& left = DeployButton(2);
  ASSERT_TRUE(Run({Motion(left.x + 5, left.y + 5)}));
  ASSERT_NE(gHotTextSaveBitmap.pixels, nullptr);
  EXPECT_EQ(gHotTextLeft, left.x + 58) << "a left button's tip stands right of it";
  // Both edges belong to the rectangle, so a difference of 12 means 13 rows.
  EXPECT_EQ(gHotTextBottom - gHotTextTop, 12) << "the whole rectangle is saved";
  const ElementRec& right = DeployButton(14);
  // The pointer goes straight from one button to the other, so the first tip has to be cleared
  // away while the second is put up.
  ASSERT_TRUE(Run({Motion(right.x + 5, right.y + 5)}));
  EXPECT_EQ(gHotTextRight, right.x - 2) << "a right button's tip stands left of it";
  ASSERT_TRUE(Run({Motion(320, 300)}));
  EXPECT_EQ(gHotTextSaveBitmap.pixels, nullptr);
  u32 changed = 0;
  // Only columns 0 to 67 and 470 to 639 are compared, from row 100 down; the middle of the screen
  // is left out.
  for (i32 y = 100; y < 480; ++y) {
    for (i32 x = 0; x < 68; ++x) changed += before[y * kScreenWidth + x] != FramePixel(x, y) ? 1 : 0;
    for (i32 x = 470; x < 640; ++x) changed += before[y * kScreenWidth + x] != FramePixel(x, y) ? 1 : 0;
  }
  EXPECT_EQ(changed, 0u) << "pixels left behind by the tips";
}

TEST_F(DeployScreenTest, WhileAShipIsChosenEveryRightTipIsDimButPurchaseAndQuitStillAct) {
  OpenInEditor(kScenario);
  gDeployMode = kDeployCapShipChoice;
  // The mode is set first because the flags depend on it as well as on the unit.
  UpdateDeployButtons(FirstLandUnitOf(0));
  for (u32 k = 11; k < kDeployButtonCount; ++k) EXPECT_EQ(+gDeployButtonEnabled[DeployFlagIndex(k)], 0) << k;
  const ElementRec& strength = DeployButton(12);
  ASSERT_TRUE(Run({Motion(strength.x + 5, strength.y + 5)}));
  u32 bright = 0, dim = 0;
  for (i32 y = gHotTextTop; y <= gHotTextBottom; ++y) {
    for (i32 x = gHotTextLeft; x <= gHotTextRight; ++x) {
      bright += FramePixel(x, y) == 3 ? 1 : 0;
      dim += FramePixel(x, y) == 50 ? 1 : 0;
    }
  }
  // Some dim pixels must be found first, or a tip that was never drawn would pass the check for no
  // bright ones.
  EXPECT_GT(dim, 0u);
  EXPECT_EQ(bright, 0u);
  // This button's flag was just seen to be 0, yet the click still leaves for the main menu: here
  // the flag dims the tip without blocking the action.
  ASSERT_TRUE(Click(DeployButton(21)));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

TEST_F(DeployScreenTest, TheNationPickerOpensInLayingModeAndFramesTheChosenFlag) {
  OpenInEditor(kScenario);
  // With two nations only places 0 and 1 are filled. Places start at element 2 of the picker, so 2
  // + 3 is an empty one and 2 + 1 the second nation.
  gScenario.nationCount[0] = 2;
  gScenario.nations[1][0] = 6;
  ASSERT_TRUE(Click(DeployButton(4)));
  ASSERT_EQ(gDeployMode, kDeployLayNations);
  const u16 x = static_cast<u16>(gMap.viewX + 3), y = static_cast<u16>(gMap.viewY + 3);
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_RIGHT));
  ASSERT_EQ(gCurrentScreen, gNationHexScreen);
  ASSERT_TRUE(Click(gNationHexScreen[2 + 3]));
  EXPECT_EQ(gLayNationIndex[0], 0) << "the fourth place is empty";
  const ElementRec& second = gNationHexScreen[2 + 1];
  ASSERT_TRUE(Click(second));
  EXPECT_EQ(gLayNationIndex[0], 1);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  EXPECT_EQ(FramePixel(second.x, second.y + 5), kFrameRectColour);
  ASSERT_TRUE(Click(gNationHexScreen[1]));
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  // The index is a global that outlives the test, so it is put back to the first nation.
  gLayNationIndex[0] = 0;
}

TEST_F(DeployScreenTest, AValueTheByteCannotHoldLeavesTheVictoryHexAsItWas) {
  OpenInEditor(kScenario);
  const u16 x = static_cast<u16>(gMap.viewX + 3), y = static_cast<u16>(gMap.viewY + 3);
  HexRec* hex = GetHex(x, y);
  // The hex is given terrain, value, owner and nation by hand, so the result doesn't depend on
  // what the scenario has there.
  hex->terrain = 2;
  hex->victoryValue = 7;
  hex->owner = 0;
  hex->nation = gScenario.nations[0][0];
  ASSERT_TRUE(Click(DeployButton(2)));
  const SDL_Event back = Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  // One backspace removes the single digit 7 before 300 is typed. The value is still 7 after the
  // refusal, so the same key clears the box again for 42.
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {back, Typed('3'), Typed('0'), Typed('0'), Enter()}));
  EXPECT_EQ(+GetHex(x, y)->victoryValue, 7) << "300 would have been cut to 44";
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {back, Typed('4'), Typed('2'), Enter()}));
  EXPECT_EQ(+GetHex(x, y)->victoryValue, 42);
}

TEST_F(DeployScreenTest, TheTwoHundredthDeploymentHexIsRefusedWithABox) {
  OpenInEditor(kScenario);
  gScenario.deployHexCount[0] = 199;
  const u16 x = static_cast<u16>(gMap.viewX + 3), y = static_cast<u16>(gMap.viewY + 3);
  i32 lister = 0;
  // Checked after the count is raised, so the click below is an attempt to add a hex and not a
  // click on one already listed.
  ASSERT_EQ(FindDeployHex(x, y, &lister), kNotADeployHex);
  ASSERT_TRUE(Click(DeployButton(3)));
  ASSERT_TRUE(ClickHex(x, y, SDL_BUTTON_LEFT, {Enter()}));
  EXPECT_EQ(gScenario.deployHexCount[0], 199);
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
}

TEST_F(DeployScreenTest, TheSideBoxGoesToTheOtherSideAndTellsOfItsWaitingUnits) {
  OpenInEditor(kScenario);
  UnitRec* u = FirstLandUnitOf(1);
  ASSERT_NE(u, nullptr);
  TakeOff(u);
  gDeployDone[1] = 0;
  gDeployMode = kDeploySelectMove;
  gPlayers[1].computer = 0;  // the box takes the author's key, not the computer side's
  // Enter answers the box about the waiting unit. The click back to side 0 further down queues no
  // key, as no box is expected there.
  ASSERT_TRUE(ClickThen(gDeployScreen[29], {Enter()}));
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(gViewingPlayer, 1);
  EXPECT_EQ(gDeployMode, kDeployPlaceUndeployed);
  EXPECT_EQ(gUndeployedUnitPtr, u);
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  ASSERT_TRUE(Click(gDeployScreen[29]));
  EXPECT_EQ(gCurrentPlayer, 0) << "without the developer switch the sides are the two";
}

TEST_F(DeployScreenTest, TheHoverLineShowsNoNameForANationPastTheTable) {
  OpenInEditor(kScenario);
  const u16 x = static_cast<u16>(gMap.viewX + 3), y = static_cast<u16>(gMap.viewY + 3);
  GetHex(x, y)->nation = 200;
  // With no place name and no nation name to show, only the terrain, the coordinates and the two
  // closing spaces remain.
  GetHex(x, y)->name = kNoPlaceName;
  FormDeployHoverText(x, y);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%s, (%d,%d)  ", gTerrainNames[GetHex(x, y)->terrain], x, y);
  EXPECT_STREQ(gHotText, expected);
}

}  // namespace

namespace {

// Gives raw pointer positions for runs that mix mouse moves, buttons and keys in one queue, which
// a single Click can't express.
class DeployFilesTest : public DeployScreenTest {
 protected:
  static std::pair<i32, i32> CentreOf(const ElementRec& e) { return {e.x + e.w / 2, e.y + e.h / 2}; }
};

TEST_F(DeployFilesTest, TheScenarioIsSavedAndLoadedBackOntoTheDeployScreen) {
  // The folder is made before the save, which is expected to write into it.
  std::filesystem::create_directories(folder_ / "SAVE");
  OpenInEditor(kScenario);
  UnitRec* u = FirstLandUnitOf(0);
  ASSERT_NE(u, nullptr);
  const u8 slot = u->slot;
  u->strength = 7;
  ASSERT_TRUE(Click(DeployButton(0)));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  EXPECT_STREQ(gLoadSavePattern, "*.scn");
  const auto [fx, fy] = CentreOf(gLoadSaveScreen[5]);
  // Each letter is sent as a key press followed by its typed text. The name typed as ab ends up on
  // disk as AB.SCN.
  ASSERT_TRUE(Run({Motion(fx, fy), Button(true, fx, fy), Button(false, fx, fy), Key(SDLK_a, SDL_SCANCODE_A), Typed('a'),
                   Key(SDLK_b, SDL_SCANCODE_B), Typed('b'), Enter(), Enter()}));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "AB.SCN"));
  ASSERT_EQ(gCurrentScreen, gDeployScreen);

  // Changed after the save, so a 7 at the end can only have come from the file.
  gUnits[slot][0].strength = 3;
  ASSERT_TRUE(Click(DeployButton(1)));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  i32 row = -1;
  // The file's place in the list isn't assumed; row stays -1 if the name is missing, and the
  // assert stops the test before it is used as an index. Rows start at element 6.
  for (i32 i = 0; i < gFileListCount; ++i)
    if (std::strcmp(gFileListNames[i], "AB.SCN") == 0) row = i;
  ASSERT_GE(row, 0);
  const auto [rx, ry] = CentreOf(gLoadSaveScreen[6 + row]);
  const auto [ox, oy] = CentreOf(gLoadSaveScreen[2]);
  ASSERT_TRUE(Run({Motion(rx, ry), Button(true, rx, ry), Button(false, rx, ry), Motion(ox, oy), Button(true, ox, oy),
                   Button(false, ox, oy)}));
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_TRUE(IsGameModeYN(kModeScenarioEditor));
  EXPECT_EQ(+gUnits[slot][0].strength, 7) << "the scenario as it was saved";
}

TEST_F(DeployScreenTest, ThePurchaseButtonActsWhileAShipIsChosenAndItsDoneComesBack) {
  OpenInEditor(kScenario);
  gDeployMode = kDeployCapShipChoice;
  // No unit is passed, so the purchase button has to act with nothing selected as well as in this
  // mode.
  UpdateDeployButtons(nullptr);
  ASSERT_TRUE(Click(DeployButton(11)));
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  ASSERT_TRUE(Click(ElementOf(gPurchaseScreen, gPurchaseScreenCount, 2)));
  EXPECT_EQ(gCurrentScreen, gDeployScreen);
  EXPECT_EQ(gFogShown, 0u);
}

}  // namespace
