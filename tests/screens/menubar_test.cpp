// The menu bar on the demo scenario: which commands may be used, what keys and clicks reach, the
// tool tips and their save-under, and the press animation on a test clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/texts.h"
#include "engine/vfx.h"
#include "frontend/loadsave.h"
#include "game_screen_fixture.h"
#include "net/netgame_state.h"
#include "screens/hottext_state.h"
#include "screens/menubar.h"
#include "screens/menucmds.h"
#include "world/endstate.h"
#include "world/orderflags.h"
#include "world/turnchange.h"

namespace {

using gamescreenfix::GameScreenTest;

// A clock that moves one millisecond each time it is read.
u32 gTestNow = 1000;
// Any loop that polls this clock moves time forward by polling, so waits end without real time
// passing and the outcome does not depend on the machine's speed.
u32 SteppingClock() { return ++gTestNow; }

// Runs the menu bar on the loaded game screen with both sides played by people and no network
// game. Tests change the globals a button depends on, call UpdateMenuButtonEnables, then send keys
// or clicks and compare the globals, the current screen or a copy of the whole frame. The enables
// are not recomputed when a global changes, so each test refreshes them after its changes.
class MenuBarTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    gPlayers[0].computer = 0;
    gPlayers[1].computer = 0;
    gNetworkGame = 0;
    gHotSeatOn = 0;
    gMapRevealed = 0;
    gTestNow = 1000;
    SetTimerClock(SteppingClock);
  }
  void TearDown() override {
    gNetworkGame = 0;
    gLocalPlayer = 0;
    gHotSeatOn = 0;
    gMapRevealed = 0;
    GameScreenTest::TearDown();
  }
  // The element of the game screen that stands for command entry `value`.
  static ElementRec* Entry(u32 value) { return &gMainGameScreen[kFirstCommandEntry + value]; }
  // Collects the enabled command numbers into a set, so a failed comparison prints exactly which
  // commands differ.
  static std::set<u32> Enabled() {
    std::set<u32> on;
    for (u32 c = 0; c < kMenuCommands; ++c)
      if (gMenuButtonEnables[c] != 0) on.insert(c);
    return on;
  }
  static std::set<u32> AllBut(std::initializer_list<u32> off) {
    std::set<u32> on;
    for (u32 c = 0; c < kMenuCommands; ++c) on.insert(c);
    for (u32 c : off) on.erase(c);
    return on;
  }
  // Selecting comes first and the action flags after it, so the flags describe the newly selected
  // unit. Tests that force flags by hand must do so after this call, which recomputes them.
  static void Select(UnitRec* unit) {
    SelectUnitAt(unit, unit->x, unit->y);
    UpdateUnitActionFlags(unit);
  }
  // The pixels an icon frame leaves in the element's rectangle, drawn on a clear frame.
  static std::vector<u8> IconIn(const ElementRec* e, u32 button, i32 frame) {
    // The canvas is filled with 0, so any pixel still 0 afterwards counts as one the icon did not
    // draw.
    std::vector<u8> pixels(640 * 480, 0);
    BitmapRec bitmap{pixels.data(), 639, 479};
    ViewportRec canvas{&bitmap, 0, 0, 639, 479};
    // The icon is drawn 3 pixels left or right of the element's x, depending on the element's text
    // style; ShowsIcon relies on the same placement as the real button.
    BlitShape(&canvas, gMenuButtonShapes[button].shapes, frame, e->textStyle == 0 ? e->x - 3 : e->x + 3, e->y);
    return pixels;
  }
  // True when every pixel the icon frame draws inside the press rectangle shows on the frame.
  static bool ShowsIcon(const ElementRec* e, u32 button, i32 frame) {
    const std::vector<u8> icon = IconIn(e, button, frame);
    // For text style 0 the last 6 pixels of the element are left out of the comparison.
    const i32 right = e->x + e->w - 1 - (e->textStyle == 0 ? 6 : 0);
    u32 drawn = 0;
    for (i32 y = e->y; y < e->y + e->h; ++y)
      for (i32 x = e->x; x <= right; ++x) {
        const u8 want = icon[y * 640 + x];
        if (want == 0) continue;
        ++drawn;
        if (FramePixel(x, y) != want) return false;
      }
    // An icon with no pixels inside the rectangle would match anything, so at least one must have
    // been compared.
    return drawn > 0;
  }
  // Returns a copy, so a frame taken before an action stays unchanged while the screen is drawn
  // on.
  static std::vector<u8> Frame() { return {gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480}; }
};

TEST_F(MenuBarTest, EnablesFollowTheGameAndTheView) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing and only set globals.
    void (*set)();
    std::set<u32> want;
  };
  const Case cases[] = {
      {"two people at one keyboard", [] {}, AllBut({})},
      {"network game off turn",
       [] {
         gNetworkGame = 1;
         gLocalPlayer = 1;
       },
       {4, 8, 13, 17}},
      {"revealed map", [] { gMapRevealed = 1; }, {9, 20, 21}},
      {"strategic map", [] { gStrategicMapOn = 1; }, {12, 14, 20, 21}},
      {"strategic map in hot seat",
       [] {
         gStrategicMapOn = 1;
         gHotSeatOn = 1;
       },
       {14, 20, 21}},
      {"hot seat", [] { gHotSeatOn = 1; }, AllBut({0, 1, 2, 3, 11, 12, 15, 16})},
      {"a computer side", [] { gPlayers[1].computer = 1; }, AllBut({8})},
  };
  for (const Case& c : cases) {
    // Each case starts from the same neutral settings, so a flag set by one row cannot leak into
    // the next.
    gNetworkGame = 0;
    gLocalPlayer = 0;
    gMapRevealed = 0;
    gStrategicMapOn = 0;
    gHotSeatOn = 0;
    gPlayers[1].computer = 0;
    c.set();
    UpdateMenuButtonEnables();
    EXPECT_EQ(Enabled(), c.want) << c.name;
  }
  gStrategicMapOn = 0;
  gHotSeatOn = 0;
  gPlayers[1].computer = 0;

  // Next unit needs another unit to go to.
  UnitRec* only = FirstUnitOf(0);
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot)
    if (&gUnits[slot][0] != only) gUnits[slot][0].done = 1;
  // With every other unit of player 0 done, the selected one is the only candidate, and command 18
  // must be off.
  Select(only);
  UpdateMenuButtonEnables();
  EXPECT_EQ(Enabled(), AllBut({18})) << "no other unit";
  gUnits[0][0].done = 0;
  // If slot 0 holds the selected unit itself, clearing its done flag offers nowhere to go, so slot
  // 1 is released instead.
  if (&gUnits[0][0] == only) gUnits[1][0].done = 0;
  UpdateMenuButtonEnables();
  // A released slot may hold a unit that is not in play, so the expected value is worked out from
  // the first two slots rather than fixed at 1.
  EXPECT_EQ(gMenuButtonEnables[18], IsUnitInPlayYN(&gUnits[1][0]) || IsUnitInPlayYN(&gUnits[0][0]) ? 1 : 0);
}

TEST_F(MenuBarTest, KeysAndClicksReachTheCommandTheButtonShows) {
  gAnimationsOn = 1;
  UnitRec* unit = FirstUnitOf(0);
  ASSERT_NE(unit, nullptr);
  UpdateMenuButtonEnables();

  // Ctrl+S without a unit: the save screen.
  DispatchKey(gHotKeys[17]);
  EXPECT_EQ(gCurrentScreen, gLoadSaveScreen);
  EXPECT_STREQ(gLoadSavePattern, "*.svg");
  EXPECT_EQ(gLoadSaveMode, kSaveMode);
  LoadSaveScreenCancelClick(&gLoadSaveScreen[1]);
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  // The full game screen with side bars has 46 elements, against 12 without them; the count shows
  // that cancelling brought back the right form.
  EXPECT_EQ(gCurrentScreenCount, 46u);

  // K (entry 28) belongs to order 30, which needs a unit.
  const std::vector<u8> before = Frame();
  DispatchKey(gHotKeys[28]);
  EXPECT_EQ(Frame(), before) << "no button pressed";

  // With a unit, Ctrl+S is the order its button shows (22), and K presses button 8's element.
  Select(unit);
  // Forces every order on, so whether a key works here depends on the menu bar and not on the
  // situation of this unit.
  for (u8& flag : gUnitActionEnabled) flag = 1;
  DispatchKey(gHotKeys[17]);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen) << "order 22, not the save screen";
  EXPECT_TRUE(ShowsIcon(Entry(0), 22, 0)) << "the order's icon was pressed in button 0's place";
  gUnitActionEnabled[kActionEmbarkOrDebark] = 0;  // pressed but refused: no animation either
  const std::vector<u8> beforeK = Frame();
  DispatchKey(gHotKeys[28]);
  EXPECT_EQ(Frame(), beforeK);
  gUnitActionEnabled[kActionEmbarkOrDebark] = 1;
  DeselectUnit();

  // In the 12-element form a right-column key still works, with a redraw instead of a press.
  EnterForm(false);
  // The grid state is noted and compared for change, so the test works whichever way the setting
  // starts.
  const u32 grid = gHexGridOn;
  gRedrawNeeded = 0;
  const std::vector<u8> noBars = Frame();
  DispatchKey(gHotKeys[24]);
  EXPECT_NE(gHexGridOn, grid);
  EXPECT_EQ(gRedrawNeeded, 1);
  EXPECT_EQ(Frame(), noBars) << "nothing drawn before the redraw";
}

TEST_F(MenuBarTest, AClickOnButtonZeroWithAUnitGivesOrderTwentyTwo) {
  UnitRec* unit = FirstUnitOf(0);
  Select(unit);
  // While a unit is selected the left column stands for orders: button 0 gives 22, and the tool
  // tips below pair button 7 with 29 and button 8 with 30. Deselecting turns button 0 back into
  // command 0.
  EXPECT_EQ(MenuButtonNumber(Entry(0)), 22u);
  EXPECT_EQ(MenuButtonNumber(Entry(13)), 13u) << "the right column never changes";
  EXPECT_EQ(MenuButtonNumber(Entry(30)), 30u);
  DeselectUnit();
  EXPECT_EQ(MenuButtonNumber(Entry(0)), 0u);
  EXPECT_EQ(Entry(0)->hotKey, gHotKeys[17]);
  EXPECT_EQ(Entry(3)->hotKey, 0x2070u);
  EXPECT_EQ(Entry(2)->hotKey, 0x2071u);
  EXPECT_EQ(Entry(5)->hotKey, 0x2072u);
  EXPECT_EQ(Entry(30)->hotKey, gHotKeys[28]);
  EXPECT_EQ(Entry(29)->onKey, nullptr) << "orders 22..29 have no key";
  EXPECT_EQ(Entry(0)->onRightUp, &GameMapRightClick);
}

TEST_F(MenuBarTest, ToolTipsNameTheButtonByColumnAndPlayerAndLeaveThePixelsAsTheyWere) {
  gHexGridOn = 1;
  char text[kHotTextSize];
  FormMenuHotText(Entry(0), 0, text, sizeof text);
  // The padding depends on the column: a left button has one space before and two after, a right
  // button two before and one after. For player 1 the right column's leading spaces drop to one.
  EXPECT_EQ(std::string(text), std::string(" ") + gMenuText[0] + "  ");
  FormMenuHotText(Entry(13), 13, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string("  ") + gMenuText[13] + gOnOffText[0] + " ");
  gCurrentPlayer = 1;
  FormMenuHotText(Entry(13), 13, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(" ") + gMenuText[13] + gOnOffText[0] + " ");
  gCurrentPlayer = 0;
  // Text 0 is used for a setting that is on, as with the grid above, and text 1 for one that is
  // off, as with the fog here.
  gFogOfWarOn = 0;
  FormMenuHotText(Entry(12), 12, text, sizeof text);
  EXPECT_NE(std::string(text).find(gOnOffText[1]), std::string::npos);

  // The variants of 29 and 30 follow the selected unit.
  UnitRec* unit = FirstUnitOf(0);
  Select(unit);
  // The mode is overwritten only to select the text variants and is restored before the unit is
  // used again.
  const u8 mode = unit->mode;
  unit->mode = kModeEmbarked;
  FormMenuHotText(Entry(8), 30, text, sizeof text);
  EXPECT_NE(std::string(text).find(gMenuText[33]), std::string::npos);
  unit->mode = kModeMounted;
  FormMenuHotText(Entry(7), 29, text, sizeof text);
  // Submarines are left out, because the mounted text is not expected for them.
  if (GetUnitBaseEquip(unit)->unitClass != kClassSubmarine) {
    EXPECT_NE(std::string(text).find(gMenuText[35]), std::string::npos);
  }
  unit->mode = mode;
  DeselectUnit();

  // A tip on either column is drawn and taken away again pixel for pixel.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  for (u32 value : {0u, 13u, 21u}) {
    const std::vector<u8> before = Frame();
    MenuShowHotText(Entry(value));
    // The save-under exists only while a tip is shown: a buffer must be there now and gone after
    // removal, or the old pixels could not be put back.
    ASSERT_NE(gHotTextSaveBitmap.pixels, nullptr) << value;
    EXPECT_NE(Frame(), before) << value;
    EXPECT_LE(gHotTextRight, 639);
    MenuRemoveHotText(Entry(value));
    EXPECT_EQ(gHotTextSaveBitmap.pixels, nullptr);
    EXPECT_EQ(Frame(), before) << "tip of " << value;
  }

  // A command that may not be used now is greyed.
  auto tipHas = [&](u32 value, u8 colour) {
    // Searches the tip's rectangle for a colour while it is on screen, then removes it so the next
    // probe starts from a clean frame. Colour 3 is looked for in a usable command's tip and 50 in
    // a greyed one.
    MenuShowHotText(Entry(value));
    bool found = false;
    for (i32 y = gHotTextTop; y <= gHotTextBottom; ++y)
      for (i32 x = gHotTextLeft; x <= gHotTextRight; ++x) found |= FramePixel(x, y) == colour;
    MenuRemoveHotText(Entry(value));
    return found;
  };
  UpdateMenuButtonEnables();
  EXPECT_TRUE(tipHas(13, 3));
  EXPECT_FALSE(tipHas(13, 50));
  // The flag is cleared by hand after the refresh, since another refresh would set it again.
  gMenuButtonEnables[13] = 0;
  EXPECT_TRUE(tipHas(13, 50));
}

TEST_F(MenuBarTest, ThePressPlaysUpToTheOnLookAndBackDownOnTheTestClock) {
  gAnimationsOn = 1;
  gUnitStrengthShown = 0;
  // Brings the buttons' on state in line with the setting changed just above; otherwise the first
  // click could play in the wrong direction.
  SyncMenuToggles();
  UpdateMenuButtonEnables();
  ElementRec* strength = Entry(17);
  const u8 last = gMenuButtonShapes[17].lastFrame;
  // With a single frame the on and off looks would be the same and the checks below would prove
  // nothing.
  ASSERT_GT(last, 0);
  MenuButtonClick(strength);
  EXPECT_EQ(gUnitStrengthShown, 1u);
  EXPECT_EQ(+gMenuButtons[17].on, 1u);
  // The first click ends on the last frame and the second on frame 0, so the resting frame always
  // tells whether the setting is on.
  EXPECT_EQ(gAnimStepFrame, last);
  EXPECT_TRUE(ShowsIcon(strength, 17, last)) << "rests on the last frame";
  EXPECT_EQ(gMenuPressTimerId, 0u);
  EXPECT_EQ(gAnimStepRunning, 0u);
  MenuButtonClick(strength);
  EXPECT_EQ(gUnitStrengthShown, 0u);
  EXPECT_EQ(gAnimStepFrame, 0);
  EXPECT_TRUE(ShowsIcon(strength, 17, 0));

  // No ticks come (a stray timer id refuses the start): the wait gives up on its own.
  gMenuPressTimerId = 987654;
  // The clock only advances when read, so this difference counts how often the wait polled;
  // staying below 1000 shows that it gave up by time and did not hang.
  const u32 start = gTestNow;
  MenuButtonAnimate(strength, 0);
  EXPECT_LT(gTestNow - start, 1000u) << "ended after about (last + 2) x 20 ms";
  EXPECT_EQ(gMenuPressTimerId, 0u);
}

TEST_F(MenuBarTest, ThePopUpMenusOpenFromTheTabsWithoutTheSideBars) {
  EnterForm(false);
  ElementRec* rightTab = &gMainGameScreen[2];
  OpenRightPopUpMenu(rightTab);
  ASSERT_EQ(gCurrentScreen, gRightMenuScreen);
  EXPECT_EQ(gCurrentScreenCount, 13u);
  EXPECT_EQ(gMenuBarEnabled, 1u) << "the panel's draw enables the bar";
  // Elements 1 to 11 of the right menu carry commands 11 to 21, so element 3, clicked below, is
  // command 13, the grid.
  EXPECT_EQ(gRightMenuScreen[1].value, 11u);
  EXPECT_EQ(gRightMenuScreen[11].value, 21u);
  const u32 grid = gHexGridOn;
  // Without animation the click runs its command at once, which leaves only the command's effect
  // and the closing of the menu to check.
  gAnimationsOn = 0;
  UpdateMenuButtonEnables();
  MenuButtonClick(&gRightMenuScreen[3]);  // button 13
  EXPECT_NE(gHexGridOn, grid);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen) << "a command closes the menu";
  EXPECT_EQ(gCurrentScreenCount, 12u);

  OpenLeftPopUpMenu(&gMainGameScreen[3]);
  ASSERT_EQ(gCurrentScreen, gLeftMenuScreen);
  // Element 12 is passed to the close handler, which returns to the game screen without giving a
  // command.
  MenuPopUpClose(&gLeftMenuScreen[12]);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);

  EnterForm(true);
  OpenLeftPopUpMenu(&gMainGameScreen[3]);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen) << "with the side bars the tabs only refresh the enables";
}

}  // namespace
