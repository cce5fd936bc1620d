/*
 * Checks the scenario pick screen: its ring-shaped list, its turning globe with markers, its help
 * line and its ways on to the options, load and main menu screens. The first tests call plain list
 * arithmetic, while the rest bring the whole program up and mostly call an element's callbacks
 * directly, reading the result from the program's globals. The globe turns by a timer on a clock
 * that moves only when a test steps it, so each tick can be placed to the millisecond. Those
 * globals outlive a test, which is why the fixture puts the list, globe and marker state back
 * before the program starts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/gametimers.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "engine/wndproc.h"
#include "frontend/globe.h"
#include "frontend/loadsave.h"
#include "frontend/globe_state.h"
#include "frontend/options.h"
#include "frontend/pickscen.h"
#include "frontend/pickscen_state.h"
#include "frontend/scentable.h"
#include "frontend/startplay.h"
#include "palette.h"
#include "shapefile.h"
#include "platform/timers.h"
#include "program_fixture.h"
#include "screens/hottext_state.h"
#include "world/fileflags.h"
#include "world/scenfile.h"
#include "world/turnchange.h"
#include "world/units_state.h"

namespace {

// A line moves the top by 1 and a page by 8, modulo 23. From top 3 a page back gives 3 - 8 + 23 =
// 18, and from 20 a page on gives 28 - 23 = 5. A value that is none of the four scroll values,
// such as 77, leaves the top where it was.
TEST(PickListTest, ListTopByArrowValueIsARingOfTwentyThreeRows) {
  struct Case {
    i32 top;
    u32 value;
    i8 expected;
  };
  constexpr Case kCases[] = {
      {3, kScrollPageBack, 18}, {20, kScrollPageOn, 5}, {22, kScrollLineOn, 0}, {0, kScrollLineBack, 22},
      {0, kScrollPageBack, 15}, {7, kScrollPageBack, 22}, {10, kScrollLineOn, 11}, {10, 77, 10},
  };
  for (const Case& c : kCases) EXPECT_EQ(ScrolledListTop(c.top, c.value), c.expected) << c.top << " by " << c.value;
}

// The frame tells where a row stands to the chosen one: 2 is the chosen row, 1 the row before it,
// 3 the row after it and 4 the others. The neighbours wrap like the lines do, so with row 0 chosen
// row 22 gets frame 1, and with row 22 chosen row 0 gets frame 3.
TEST(PickListTest, LinesWrapAndTheChosenRowsNeighboursGetTheirBackgrounds) {
  EXPECT_EQ(ListLineRow(16, 6), 22);
  EXPECT_EQ(ListLineRow(16, 7), 0) << "row 22 is followed by row 0";
  EXPECT_EQ(ListLineRow(0, 7), 7);
  struct Case {
    u32 row, chosen;
    i32 frame;
  };
  constexpr Case kCases[] = {{0, 0, 2},  {22, 0, 1}, {1, 0, 3},   {5, 0, 4},
                             {21, 22, 1}, {0, 22, 3}, {10, 11, 1}, {12, 11, 3}};
  for (const Case& c : kCases) EXPECT_EQ(RowBackgroundFrame(c.row, c.chosen), c.frame) << c.row << " of " << c.chosen;
}

// Milliseconds as the program's timers see them. The name is local to this file's unnamed
// namespace, so another test file can keep a clock of the same name.
u32 gClock = 100000;
u32 TestClock() { return gClock; }

// The program on the pick screen, entered from the main menu's scenario button, on a clock the
// test steps.
class PickScreenTest : public programfix::ProgramTest {
 protected:
  // The clock goes in before the base SetUp, so that timers started during start-up already count
  // on it. The marker coordinates go back to stock together with their shifted flag: resetting
  // just one of them would leave the table two shifts away from stock or none, and the marker
  // tests count on one.
  void SetUp() override {
    gClock = 100000;
    SetTimerClock(TestClock);
    for (u32 row = 0; row < kStockScenarioRows; ++row) {
      gScenarioTable[row].x = kStockScenarios[row].x;
      gScenarioTable[row].y = kStockScenarios[row].y;
    }
    gScenarioMarkersShifted = 0;
    gPickScenSelectedRow = 0;
    gPickScenListTop = 0;
    gGlobeTargetFrame = kNoGlobeTarget;
    programfix::ProgramTest::SetUp();
    // The button's callback is called directly, without the message loop, so no idle pass has run
    // when a test body begins. Tests that need the screen's picture call RedrawScreen first.
    ElementRec& scenario = ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuScenarioId);
    scenario.onLeftUp(&scenario);
    ASSERT_EQ(gCurrentScreen, gPickScenScreen);
  }
  // Hot seat is switched off here because tests in this fixture turn it on and the base TearDown
  // leaves it alone.
  void TearDown() override {
    gHotSeatOn = 0;
    programfix::ProgramTest::TearDown();
    SetTimerClock(nullptr);
  }
  static ElementRec& Pick(i16 id) { return ElementOf(gPickScenScreen, gPickScenScreenCount, id); }
  // Due timers run inside this call, so their effect can be checked on the next line.
  static void Step(u32 ms) {
    gClock += ms;
    RunDueTimers();
  }
  static void PointAt(i32 x, i32 y) {
    gMouseX = x;
    gMouseY = y;
  }
};

TEST_F(PickScreenTest, TheScreenHasItsElementsByIdAndTheGlobeTurns) {
  ASSERT_EQ(gPickScenScreenCount, kPickScenElementCount);
  // The array's order is not the order of the ids: id 2 stands before 1, and 24 before 23. Code
  // that wants one element therefore looks it up by id, as Pick does, and does not index by it.
  constexpr i16 kIds[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 22, 24, 23, 31, 30, 25, 26, 27, 29};
  for (u32 k = 0; k < kPickScenElementCount; ++k) EXPECT_EQ(gPickScenScreen[k].id, kIds[k]) << k;
  // 76 is the code of 'L', the upper-case form in which a typed letter reaches the hot keys.
  EXPECT_EQ(gPickScenScreen[0].hotKey, 76u);
  EXPECT_EQ(gPickScenScreen[0].onKey, &PickScenarioScreenStart);
  EXPECT_EQ(Pick(kPickScenLineOnId).value, kScrollLineOn);
  EXPECT_EQ(Pick(kPickScenLineBackId).value, kScrollLineBack);
  EXPECT_EQ(Pick(kPickScenPageOnId).value, kScrollPageOn);
  EXPECT_EQ(Pick(kPickScenPageBackId).value, kScrollPageBack);
  EXPECT_EQ(Pick(kPickScenTurnBackId).state, 1);
  EXPECT_EQ(Pick(kPickScenHelpId).onEnter, nullptr) << "the help line has no help of its own";
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
  ASSERT_NE(gAnimTimerId, 0u);
  // The frame is read after entering the screen and compared modulo the frame count, so the check
  // also holds when the tick wraps from the last picture to 0.
  const u8 frame = gGlobeFrame;
  Step(kGlobePeriodMs);
  EXPECT_EQ(gGlobeFrame, (frame + 1) % gGlobeFrameCount);
}

// SetUp has entered the screen once already, so the loop makes it four entries. A shift made on
// each entry would leave x four less than stock where one less is expected.
TEST_F(PickScreenTest, MarkersAreShiftedOnceHoweverOftenTheScreenIsEntered) {
  for (int visit = 0; visit < 3; ++visit) {
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
    ElementRec& scenario = ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuScenarioId);
    scenario.onLeftUp(&scenario);
  }
  for (u32 row = 0; row < kStockScenarioRows; ++row) {
    // Rows from kPickMapRows on must keep their stock coordinates; the shift of 1 left and 2 up is
    // for the rows before it.
    const bool onGlobe = row < kPickMapRows;
    EXPECT_EQ(gScenarioTable[row].x, kStockScenarios[row].x - (onGlobe ? 1 : 0)) << row;
    EXPECT_EQ(gScenarioTable[row].y, kStockScenarios[row].y - (onGlobe ? 2 : 0)) << row;
  }
}

TEST_F(PickScreenTest, AMarkerIsHitOnlyStrictlyInsideItsWindow) {
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const ElementRec& globe = Pick(kPickScenGlobeId);
  gGlobeFrame = gScenarioTable[0].picture;  // frisco alone on its picture
  // The marker's coordinates are relative to the globe element, so its corner is added to reach
  // screen coordinates.
  const i32 mx = globe.x + gScenarioTable[0].x, my = globe.y + gScenarioTable[0].y;
  struct Case {
    i32 dx, dy;
    bool hit;
  };
  // The window reaches from 0 to 6 across and 0 to 7 down from the marker's corner, with the edges
  // left out. So (1, 1) and (5, 6) are the outermost hits on the diagonal, while 0 or 6 across and
  // 0 or 7 down miss.
  constexpr Case kCases[] = {{1, 1, true},   {5, 6, true},  {0, 3, false}, {6, 3, false},
                             {3, 0, false},  {3, 7, false}, {3, 3, true},  {-4, -4, false}};
  for (const Case& c : kCases) {
    PointAt(mx + c.dx, my + c.dy);
    EXPECT_EQ(FindScenarioMarkerAtMouse(&globe), c.hit ? 0 : kNoScenarioRow) << c.dx << ", " << c.dy;
  }
  PointAt(mx + 3, my + 3);
  // The pointer stays on a spot that would hit, so the picture alone decides the result.
  gGlobeFrame = static_cast<u8>(gScenarioTable[0].picture + 1);
  EXPECT_EQ(FindScenarioMarkerAtMouse(&globe), kNoScenarioRow) << "only markers of the picture shown";
}

TEST_F(PickScreenTest, ALongTitleIsCutToTheHelpLine) {
  std::string title(300, 't');
  char* saved = gScenarioTable[2].title;
  // The table borrows the local string's buffer, so the old pointer has to be back before the
  // string goes out of scope. SetUp restores only coordinates and would not mend the title for
  // later tests. The checks in between are EXPECTs, which do not return early, so the restoring
  // line is reached.
  gScenarioTable[2].title = title.data();
  gPickScenSelectedRow = 2;
  ElementRec& start = Pick(kPickScenStartId);
  start.onEnter(&start);
  // One byte of the buffer is kept for the terminating zero, so the 300 letters and the text
  // before them are cut to kHotTextSize - 1 characters.
  EXPECT_EQ(std::strlen(gHotText), kHotTextSize - 1);
  // Searching backwards from position 0 can match only there, so this asks whether the help line
  // starts with the text and the title.
  EXPECT_EQ(std::string(gHotText).rfind(std::string(gTempText[302]) + " ttt", 0), 0u) << gHotText;
  ElementRec& line = Pick(kPickScenFirstLineId + 2);
  line.onEnter(&line);
  EXPECT_EQ(std::strlen(gHotText), kHotTextSize - 1);
  gScenarioTable[2].title = saved;
  line.onLeave(&line);
  EXPECT_STREQ(gHotText, "");
  ElementRec& hotSeat = Pick(kPickScenHotSeatId);
  hotSeat.onEnter(&hotSeat);
  // The hot-seat button names the chosen row as well, here with its own title back in place.
  EXPECT_EQ(std::string(gHotText), std::string(gTempText[141]) + " " + gScenarioTable[2].title);
}

// A list click on a scenario of another picture turns the globe one picture per tick until the
// chosen marker shows; one on the picture shown starts no timer.
TEST_F(PickScreenTest, AListClickTurnsTheGlobeToItsScenarioAndStops) {
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  // Starting at picture 1 with the target at 6, the globe needs five ticks, one for each pass of
  // the loop below.
  gGlobeFrame = 1;
  ElementRec& guadalcanal = Pick(kPickScenFirstLineId + 2);  // row 2, picture 6
  guadalcanal.onLeftUp(&guadalcanal);
  EXPECT_EQ(gPickScenSelectedRow, 2);
  EXPECT_EQ(gGlobeTargetFrame, 6);
  for (u8 frame = 2; frame <= 6; ++frame) {
    ASSERT_NE(gAnimTimerId, 0u) << "stopped before picture " << int(frame);
    // One millisecond short of the period nothing may move, and the last millisecond brings
    // exactly one picture. The pair pins down the period on every tick, not just on the first.
    Step(kGlobePeriodMs - 1);
    EXPECT_EQ(gGlobeFrame, frame - 1) << "a tick came early";
    Step(1);
    EXPECT_EQ(gGlobeFrame, frame);
  }
  EXPECT_EQ(gAnimTimerId, 0u);
  EXPECT_EQ(gGlobeTargetFrame, kNoGlobeTarget);
  // With the timer gone a long wait must not turn the globe past its target.
  Step(1000);
  EXPECT_EQ(gGlobeFrame, 6);
  const ElementRec& globe = Pick(kPickScenGlobeId);
  // The test has not redrawn the screen since the click, so the red pixel must come from the
  // drawing done while the globe turned.
  EXPECT_EQ(FramePixel(globe.x + gScenarioTable[2].x, globe.y + gScenarioTable[2].y), datakit::pal::kRed)
      << "the chosen marker is drawn";

  ElementRec& midway = Pick(kPickScenFirstLineId + 3);  // row 3, picture 5
  // The globe is put on row 3's own picture beforehand, so the click has no way to turn and must
  // leave both timer and target unset.
  gGlobeFrame = 5;
  midway.onLeftUp(&midway);
  EXPECT_EQ(gPickScenSelectedRow, 3);
  EXPECT_EQ(gAnimTimerId, 0u);
  EXPECT_EQ(gGlobeTargetFrame, kNoGlobeTarget);
}

TEST_F(PickScreenTest, TheArrowsTurnOnePictureAndWrapBothWays) {
  ElementRec& back = Pick(kPickScenTurnBackId);
  ElementRec& on = Pick(kPickScenTurnOnId);
  // Taken from the loaded globe, so the wrap is tested at whatever number of pictures it has.
  const u8 last = static_cast<u8>(gGlobeFrameCount - 1);
  gGlobeFrame = 0;
  back.onLeftUp(&back);
  EXPECT_EQ(gGlobeFrame, last);
  // The timer from entering the screen is still running when the arrow is clicked, so a zero id
  // here shows that the click itself stopped it.
  EXPECT_EQ(gAnimTimerId, 0u) << "an arrow stops the turning globe";
  on.onLeftUp(&on);
  EXPECT_EQ(gGlobeFrame, 0);
  on.onLeftUp(&on);
  EXPECT_EQ(gGlobeFrame, 1);
  back.onEnter(&back);
  // The value changes with the pointer: 10 on entering the back arrow and 8 on leaving it. The
  // other arrow has its own value, 11, so the two must not be mixed up.
  EXPECT_EQ(back.value, 10u);
  EXPECT_STREQ(gHotText, gTempText[136]);
  back.onLeave(&back);
  EXPECT_EQ(back.value, 8u);
  on.onEnter(&on);
  EXPECT_EQ(on.value, 11u);
}

TEST_F(PickScreenTest, ClickingAMarkerChoosesItsRowAndPutsItFirstInTheList) {
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  ElementRec& globe = Pick(kPickScenGlobeId);
  gGlobeFrame = gScenarioTable[20].picture;
  // Two pixels in from the marker's corner is inside the hit window, whose edges do not count.
  PointAt(globe.x + gScenarioTable[20].x + 2, globe.y + gScenarioTable[20].y + 2);
  globe.onLeftUp(&globe);
  EXPECT_EQ(gPickScenSelectedRow, 20);
  // The row goes to the top of the list even this near the end; the lines below it wrap round to
  // row 0.
  EXPECT_EQ(gPickScenListTop, 20);
  EXPECT_EQ(gAnimTimerId, 0u);
}

TEST_F(PickScreenTest, TheHoverMarkerSavesTheScreenAndPutsItBack) {
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  timeKillEvent(gAnimTimerId);
  gAnimTimerId = 0;
  ElementRec& globe = Pick(kPickScenGlobeId);
  gGlobeFrame = gScenarioTable[0].picture;
  // The picture was changed by hand, so the screen is drawn again before the copy is taken.
  // Otherwise the comparison at the end would be against a different globe picture.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const i32 x = globe.x + gScenarioTable[0].x, y = globe.y + gScenarioTable[0].y;
  const std::vector<u8> before(gScreenBitmap.pixels, gScreenBitmap.pixels + 640 * 480);
  PointAt(x + 2, y + 2);
  globe.onMove(&globe);
  ASSERT_NE(gHotTextSaveBitmap.pixels, nullptr);
  EXPECT_EQ(gPickScenHoverRow, 0);
  EXPECT_STREQ(gHotText, gScenarioTable[0].title);
  EXPECT_EQ(gHotTextLeft, x - 10);
  EXPECT_NE(std::memcmp(before.data(), gScreenBitmap.pixels, before.size()), 0) << "the marker is drawn";
  // One pixel in from the globe's corner there is no marker, so this move has to take the hover
  // marker down.
  PointAt(globe.x + 1, globe.y + 1);
  globe.onMove(&globe);
  EXPECT_EQ(gHotTextSaveBitmap.pixels, nullptr);
  EXPECT_EQ(gPickScenHoverRow, kNoScenarioRow);
  EXPECT_STREQ(gHotText, "");
  // The label's rectangle still holds its bounds after the marker is gone, and right and bottom
  // belong to it. Each pixel in it must be what it was before the hover.
  for (i32 py = gHotTextTop; py <= gHotTextBottom; ++py)
    for (i32 px = gHotTextLeft; px <= gHotTextRight; ++px)
      ASSERT_EQ(FramePixel(px, py), before[py * 640 + px]) << px << ", " << py;
}

// The globe has no leave callback: the marker's save-under must not outlive the screen.
TEST_F(PickScreenTest, LeavingWithTheHoverMarkerUpFreesIt) {
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  ElementRec& globe = Pick(kPickScenGlobeId);
  gGlobeFrame = gScenarioTable[0].picture;
  PointAt(globe.x + gScenarioTable[0].x + 2, globe.y + gScenarioTable[0].y + 2);
  globe.onMove(&globe);
  ASSERT_NE(gHotTextSaveBitmap.pixels, nullptr);
  // Read while the save-under exists, so the smaller figure after leaving shows memory given back
  // and not just a pointer set to null.
  const u32 used = MemUsed();
  ElementRec& back = Pick(kPickScenBackId);
  back.onLeftUp(&back);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gHotTextSaveBitmap.pixels, nullptr);
  EXPECT_LT(MemUsed(), used);
  EXPECT_EQ(gAnimTimerId, 0u);
}

// The key runs the same start as the button but without a press or release on the element, so the
// button's value stays 31. The globe jumps straight to the row's picture, with no timer left to
// turn it there.
TEST_F(PickScreenTest, TheLKeyStartsTheChosenRowLikeStartWithoutItsLook) {
  gPickScenSelectedRow = 2;
  ElementRec& start = Pick(kPickScenStartId);
  PostMessage(WM_CHAR, 'l', 0);  // a typed letter reaches the hot keys upper-cased
  // There are no SDL events to feed; the run is there to deliver the posted character.
  ASSERT_TRUE(Run({}));
  EXPECT_EQ(gCurrentScreen, gOptionScreen);
  EXPECT_EQ(gScenarioNumber, 2);
  EXPECT_EQ(gAnimTimerId, 0u);
  EXPECT_EQ(gGlobeFrame, gScenarioTable[2].picture);
  EXPECT_EQ(start.value, 31u);
  // The unary plus hands the macro a promoted value instead of the field itself.
  EXPECT_EQ(+gPlayers[0].computer, 0u);
  EXPECT_EQ(+gPlayers[1].computer, 1u);
  EXPECT_NE(gOptionShapes, nullptr);
}

// Press and release are called one after the other because they do different work: the press sets
// the value to 30, and the release sets it back to 31 and starts the game. Only side 1 carries the
// hot-seat mark, though both sides are human.
TEST_F(PickScreenTest, HotSeatMakesBothSidesHumanAndMarksTheSecond) {
  gPickScenSelectedRow = 3;
  ElementRec& hotSeat = Pick(kPickScenHotSeatId);
  hotSeat.onLeftDown(&hotSeat);
  EXPECT_EQ(hotSeat.value, 30u);
  hotSeat.onLeftUp(&hotSeat);
  EXPECT_EQ(hotSeat.value, 31u);
  EXPECT_EQ(gCurrentScreen, gOptionScreen);
  EXPECT_EQ(gHotSeatOn, 1);
  EXPECT_EQ(+gPlayers[0].computer, 0u);
  EXPECT_EQ(+gPlayers[1].computer, 0u);
  EXPECT_EQ(gHotSeatSideMark[0], 0);
  EXPECT_EQ(gHotSeatSideMark[1], 1);
}

TEST_F(PickScreenTest, ARowWithoutItsFileStaysOnTheScreenAndEndsHotSeat) {
  gPickScenSelectedRow = 1;  // texts only
  // Return is queued before the click because the message dialog waits for its answer inside
  // onLeftUp. Posted afterwards, it would come too late to end that wait.
  PostMessage(WM_CHAR, '\r', 0);
  ElementRec& hotSeat = Pick(kPickScenHotSeatId);
  hotSeat.onLeftUp(&hotSeat);
  EXPECT_EQ(gCurrentScreen, gPickScenScreen);
  EXPECT_EQ(gHotSeatOn, 0) << "the next start would be a hot-seat game";
  EXPECT_NE(std::string(gDialogTitle).find("india.scn"), std::string::npos);
  EXPECT_STREQ(gDlgOutText, "Scenario will be implemented later.");
}

struct FatalSeen {
  std::string message;
};
// Throwing carries the message out through the callback that failed, so the test goes on instead
// of the program ending. The text is copied into the exception and does not depend on the caller's
// buffer.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

// A globe.shp one frame short: the chosen marker (frame 31) is missing.
class ShortGlobeTest : public programfix::ProgramTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "globe.shp"; }
  void AddFiles(datakit::Kit& kit) const override {
    std::vector<datakit::Frame> frames;
    // Frames 0 to 30 are written, so the file is a readable shape file that lacks just the one
    // needed as number 31.
    for (int k = 0; k < 31; ++k) frames.push_back({datakit::Canvas(20, 20, 7)});
    kit.Add("globe.shp", datakit::WriteShapeFile(frames), datakit::Placement::Archive, "test");
  }
};

TEST_F(ShortGlobeTest, AGlobeWithoutItsMarkersIsRefused) {
  // The hook goes in after SetUp, so it catches only an error from entering the pick screen. If
  // nothing is thrown, message stays empty and the comparison below fails.
  gFatalErrorTestHook = &ThrowFatal;
  std::string message;
  ElementRec& scenario = ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuScenarioId);
  try {
    scenario.onLeftUp(&scenario);
  } catch (const FatalSeen& seen) {
    message = seen.message;
  }
  // Taken out before the checks and before TearDown, so that no later error throws into code that
  // does not catch it.
  gFatalErrorTestHook = nullptr;
  EXPECT_EQ(message, "Unable to read gGlobeShape shapes.\n");
  EXPECT_EQ(gGlobeShape, nullptr);
  EXPECT_EQ(gAnimTimerId, 0u) << "no globe turns towards a picture it cannot show";
}

}  // namespace

namespace {

TEST_F(PickScreenTest, TheCustomButtonLoadsAScenarioFileOfOnesOwnOntoTheOptionsScreen) {
  const std::filesystem::path save = folder_ / "SAVE";
  std::filesystem::create_directories(save);
  // A scenario file of one's own carries its place names.
  gSaveGame = 0;
  // The flag is 0 while the stock file is read and 1 while the copy is written, so only the copy
  // carries place names. It goes back to 0 before the button is clicked, as the load must cope
  // without help from the test.
  gPlaceNamesInFile = 0;
  ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\midway.scn"), 1);
  gPlaceNamesInFile = 1;
  ASSERT_EQ(SaveScenarioFile("C:\\SAVE\\mine.scn"), 1);
  gPlaceNamesInFile = 0;
  // Switched on so that the check below can see the Custom button switch it off.
  gHotSeatOn = 1;
  ElementRec& custom = Pick(kPickScenCustomId);
  custom.onLeftUp(&custom);
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  EXPECT_STREQ(gLoadSavePattern, "*.scn");
  EXPECT_EQ(gLoadSaveMode, kLoadMode);
  EXPECT_EQ(gHotSeatOn, 0);
  EXPECT_EQ(gLoadCustomScenario, 1);
  // The list shows the one file of the SAVE folder, with its name in upper case although it was
  // saved in lower case.
  ASSERT_EQ(gFileListCount, 1);
  EXPECT_STREQ(gFileListNames[0], "MINE.SCN");
  // These elements are taken by position, not by id. The click on the list row picks the file, and
  // the one on the next element loads it.
  ElementRec& row = gLoadSaveScreen[6];
  row.onLeftUp(&row);
  ElementRec& ok = gLoadSaveScreen[2];
  ok.onLeftUp(&ok);
  EXPECT_EQ(gCurrentScreen, gOptionScreen);
  // The custom flag lasts for one load: set by the button, cleared once the options screen is up,
  // so that a later ordinary load is not taken for a scenario.
  EXPECT_EQ(gLoadCustomScenario, 0);
  EXPECT_EQ(gSaveGame, 0u);
  EXPECT_EQ(gPlaceNamesInFile, 0);
}

// Giving up must clear the custom flag too, and must lead back to the pick screen from which the
// load screen was opened.
TEST_F(PickScreenTest, CancellingTheCustomLoadGoesBackToThePickScreen) {
  ElementRec& custom = Pick(kPickScenCustomId);
  custom.onLeftUp(&custom);
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  ElementRec& cancel = gLoadSaveScreen[1];
  cancel.onLeftUp(&cancel);
  EXPECT_EQ(gCurrentScreen, gPickScenScreen);
  EXPECT_EQ(gLoadCustomScenario, 0);
}

}  // namespace
