/*
 * Tests the options screen that stands between choosing a scenario and playing it. A shared
 * fixture loads a demo scenario, lays the screen out and shows it; the tests then call the
 * elements' handlers directly and read the game's global state to see what a click or hover did.
 * Starting play runs through the first turn's picture inside the click handler, so a test either
 * queues a mouse click beforehand or drives the timer clock itself. Leaving the screen by start or
 * back releases its shapes, so they must be loaded again before the screen is shown once more. The
 * last test removes the screen's picture file and expects a fatal error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/gametimers.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "frontend/campaign_state.h"
#include "frontend/globe_state.h"
#include "frontend/options.h"
#include "frontend/pickscen_state.h"
#include "frontend/startplay.h"
#include "program_fixture.h"
#include "screens/gamescreen_state.h"
#include "screens/mapgeom.h"
#include "screens/menubar.h"
#include "screens/menubar_state.h"
#include "sound/music.h"
#include "platform/timers.h"
#include "world/fileflags.h"
#include "world/replay.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units_state.h"

namespace {

// A demo scenario loaded and set up, on the options screen.
class OptionScreenTest : public programfix::ProgramTest {
 protected:
  // The base set-up comes first, as the later steps use the program it prepares. A failed load
  // leaves SetUp at the assertion, and gtest then skips the test body but still runs TearDown.
  void SetUp() override {
    programfix::ProgramTest::SetUp();
    SetGameMode(kModeScenarioGame);
    gCampaignSide = kNoCampaignSide;
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    ASSERT_EQ(LoadScenarioFile("C:\\SCEN\\midway.scn"), 1);
    SetUpLoadedScenario();
    LoadOptionShapes();
    switchToScreen(gOptionScreen, gOptionScreenCount);
  }
  // Hot seat and the campaign side are globals that tests here change, so they are put back before
  // the base class takes the program down.
  void TearDown() override {
    gHotSeatOn = 0;
    gCampaignSide = kNoCampaignSide;
    programfix::ProgramTest::TearDown();
  }
  // The click that takes the first turn's picture away, waiting in the queue for the start.
  static void PushTurnPictureClick() {
    // A press followed by its release makes one whole click. SDL copies the event into its queue,
    // so the local may go out of scope.
    for (bool down : {true, false}) {
      SDL_Event ev = Button(down, kPictureX, kPictureY);
      SDL_PushEvent(&ev);
    }
  }
  // The element with the id for the player (ids repeat for the two modifiers' displays).
  static ElementRec& Option(i16 id) { return ElementOf(gOptionScreen, gOptionScreenCount, id); }
};

TEST_F(OptionScreenTest, ThePanelIsCentredAndTheElementsSitOnIt) {
  ASSERT_EQ(gOptionScreenCount, kOptionElementCount);
  // Frame 0 is the panel picture, and its size gives the centring on 640 by 480: a picture 400
  // wide would put the panel's left edge at 320 - 200 = 120.
  const i32 w0 = GetShapeWidth(gOptionShapes, 0), h0 = GetShapeHeight(gOptionShapes, 0);
  const ElementRec& panel = gOptionScreen[1];
  EXPECT_EQ(panel.x, 320 - w0 / 2);
  EXPECT_EQ(panel.y, 240 - h0 / 2);
  EXPECT_EQ(panel.w, w0 / 2) << "kept as the screen has it";
  EXPECT_EQ(Option(kOptionStartId).x, panel.x + 267);
  EXPECT_EQ(Option(kOptionBackId).y, panel.y + 424);
  EXPECT_EQ(Option(21).w, GetShapeWidth(gOptionShapes, 9) + 4);
  EXPECT_EQ(Option(21).h, GetShapeHeight(gOptionShapes, 9) + 16);
  EXPECT_EQ(Option(22).h, GetShapeHeight(gOptionShapes, 8) + 4);
  // Elements from index 2 on must lie on the panel, which is index 1. The right limit uses w0
  // because panel.w holds half the picture's width.
  for (u32 k = 2; k < kOptionElementCount; ++k) {
    const ElementRec& e = gOptionScreen[k];
    EXPECT_GE(e.x, panel.x) << e.id;
    EXPECT_LE(e.x + e.w, panel.x + w0) << e.id;
    EXPECT_LE(e.y + e.h, panel.y + h0) << e.id;
  }
}

TEST_F(OptionScreenTest, ModifiersStepWithinMinusTwoToPlusTwo) {
  ElementRec& minus = Option(6);   // player 0 experience
  ElementRec& plus = Option(7);
  ElementRec& prestigeUp = Option(24);  // player 1 prestige
  // Four clicks reach -2 from any start in the range: from 2 they go 1, 0, -1, -2, and from a
  // lower start the spare clicks change nothing.
  for (int k = 0; k < 4; ++k) minus.onLeftUp(&minus);
  EXPECT_EQ(gPlayers[0].experienceBonus, -2);
  // Cleared so that the 1 expected below can come from nothing but the click at the limit.
  gRedrawNeeded = 0;
  minus.onLeftUp(&minus);
  EXPECT_EQ(gPlayers[0].experienceBonus, -2);
  EXPECT_EQ(gRedrawNeeded, 1u) << "a click at the end only redraws";
  // From -2, four clicks reach 2 and the last two must leave it there.
  for (int k = 0; k < 6; ++k) plus.onLeftUp(&plus);
  EXPECT_EQ(gPlayers[0].experienceBonus, 2);
  // Starting at 1, the first of three clicks gives 2 and the others hold. Player 0's prestige must
  // stay 0, which shows that the element acts on its own player.
  gPlayers[1].prestigeBonus = 1;
  for (int k = 0; k < 3; ++k) prestigeUp.onLeftUp(&prestigeUp);
  EXPECT_EQ(gPlayers[1].prestigeBonus, 2);
  EXPECT_EQ(gPlayers[0].prestigeBonus, 0);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);  // every modifier has its frame
}

// Who may change what: the campaign fixes both controllers and the human side's modifiers, hot
// seat fixes the controllers; the help of a locked element is not shown.
TEST_F(OptionScreenTest, CampaignAndHotSeatLockWhatTheyFix) {
  // The first three fields set the situation; the last three say whether player 0's experience,
  // player 1's experience and the controller choice answer a click.
  struct Case {
    bool campaign, hotSeat;
    u8 campaignSide;
    bool experience0Acts, experience1Acts, controlActs;
  };
  constexpr Case kCases[] = {
      {false, false, kNoCampaignSide, true, true, true},
      {false, true, kNoCampaignSide, true, true, false},
      {true, false, 0, false, true, false},
      {true, false, 1, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.campaign << c.hotSeat << int(c.campaignSide));
    SetGameMode(c.campaign ? kModeCampaign : kModeScenarioGame);
    gHotSeatOn = c.hotSeat ? 1 : 0;
    gCampaignSide = c.campaignSide;
    // Earlier rows may have stepped these values, so each row starts from zero and an expected 1
    // means that this row's click acted.
    gPlayers[0].experienceBonus = 0;
    gPlayers[1].experienceBonus = 0;
    gPlayers[0].computer = 0;
    ElementRec& up0 = Option(7);
    ElementRec& up1 = Option(9);
    ElementRec& computer0 = Option(12);
    up0.onLeftUp(&up0);
    up1.onLeftUp(&up1);
    computer0.onLeftUp(&computer0);
    EXPECT_EQ(gPlayers[0].experienceBonus, c.experience0Acts ? 1 : 0);
    EXPECT_EQ(gPlayers[1].experienceBonus, c.experience1Acts ? 1 : 0);
    // The unary plus passes a promoted copy of the field, since EXPECT_EQ takes its arguments by
    // reference, and makes a failure print a number.
    EXPECT_EQ(+gPlayers[0].computer, c.controlActs ? 1u : 0u);

    // Emptied first, so that a locked element, which writes nothing on entry, is seen as an empty
    // string and not as the text of an earlier hover.
    gHotText[0] = '\0';
    up0.onEnter(&up0);
    EXPECT_STREQ(gHotText, c.experience0Acts ? gTempText[112] : "");
    gHotText[0] = '\0';
    computer0.onEnter(&computer0);
    EXPECT_STREQ(gHotText, c.controlActs ? gTempText[119] : "");
    ElementRec& start = Option(kOptionStartId);
    start.onEnter(&start);
    EXPECT_STREQ(gHotText, gTempText[c.campaign ? 239 : 110]);
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  }
}

TEST_F(OptionScreenTest, ControlHelpNamesEachPlayersOwnText) {
  struct Case {
    i16 id;
    u32 text;
  };
  for (const Case c : {Case{10, 115}, Case{14, 116}, Case{12, 119}, Case{16, 120}}) {
    ElementRec& e = Option(c.id);
    e.onEnter(&e);
    EXPECT_STREQ(gHotText, gTempText[c.text]) << c.id;
    e.onLeave(&e);
    EXPECT_STREQ(gHotText, "");
  }
}

TEST_F(OptionScreenTest, TheChosenControllerIsOutlinedAndAControlClickClearsTheHotSeatMark) {
  gPlayers[1].computer = 1;
  gHotSeatSideMark[1] = 1;
  // The outline is part of the drawing, so the redraw must follow the change of controller and
  // come before the pixels are read.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const ElementRec& computer1 = Option(16);
  const ElementRec& human1 = Option(14);
  // The outline runs just outside the element, so the sample lies one pixel left of its edge.
  // Colour 40 there marks the chosen controller, and the other one must not have it.
  EXPECT_EQ(FramePixel(computer1.x - 1, computer1.y + 2), 40);
  EXPECT_NE(FramePixel(human1.x - 1, human1.y + 2), 40);
  ElementRec& human = Option(14);
  human.onLeftUp(&human);
  EXPECT_EQ(+gPlayers[1].computer, 0u);
  EXPECT_EQ(gHotSeatSideMark[1], 0);
}

TEST_F(OptionScreenTest, BackGoesWhereTheGameModeSays) {
  gHotSeatOn = 1;
  gGlobeShape = nullptr;  // the tile sets took the big buffer
  ElementRec& back = Option(kOptionBackId);
  back.onLeftUp(&back);
  EXPECT_EQ(gCurrentScreen, gPickScenScreen);
  EXPECT_NE(gGlobeShape, nullptr) << "the globe is loaded again";
  EXPECT_EQ(gAnimTimerId, 0u) << "the globe does not start turning";
  EXPECT_EQ(gHotSeatOn, 0);
  EXPECT_EQ(gOptionShapes, nullptr);

  // Going back has released the shapes, so they are loaded again before the screen is shown for
  // the second way out.
  LoadOptionShapes();
  switchToScreen(gOptionScreen, gOptionScreenCount);
  SetGameMode(kModeMainMenu);
  back.onLeftUp(&back);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gOptionShapes, nullptr);
}

TEST_F(OptionScreenTest, StartBeginsPlayOnTheGameScreenInEitherForm) {
  // The first player's own side-bar choice (as the preferences stored it, or as it last left
  // its turn) is the form its turn opens in.
  struct Case {
    u32 sideBars;
    u32 stored;
    u8 strategic;
    u32 count;
  };
  // Where sideBars and stored differ, stored must win: with 1 and 0 the game opens without bars,
  // with 0 and 1 it opens with them. The third row starts with the strategic map on and must still
  // open on the ordinary one.
  for (const Case c : {Case{1, 1, 0, gMainGameScreenCount}, Case{0, 0, 0, gMainGameScreenCountNoBars},
                       Case{1, 1, 1, gMainGameScreenCount}, Case{1, 0, 0, gMainGameScreenCountNoBars},
                       Case{0, 1, 0, gMainGameScreenCount}}) {
    SCOPED_TRACE(testing::Message() << c.sideBars << c.stored << int(c.strategic));
    LoadOptionShapes();
    switchToScreen(gOptionScreen, gOptionScreenCount);
    gSideBarsOn = c.sideBars;
    for (u32& perPlayer : gSideBarsOnByPlayer) perPlayer = c.stored;
    gStrategicMapOn = c.strategic;
    // The turn, sound and music values differ from what a start should leave, so the checks below
    // show that the start set the turn to 0 and the music playing.
    gGameTurn = 3;
    gSoundOn = 1;
    gMusicOn = 1;
    gMusicCommand = kMusicStopAfterFade;
    ElementRec& start = Option(kOptionStartId);
    // Must be queued before the start, because onLeftUp returns only after the turn picture has
    // gone.
    PushTurnPictureClick();
    start.onLeftUp(&start);
    EXPECT_EQ(gCurrentScreen, gMainGameScreen);
    EXPECT_EQ(gCurrentScreenCount, c.count);
    EXPECT_EQ(gSideBarsOn, c.stored);
    EXPECT_EQ(gFullScreenMap, c.stored != 0 ? 0 : 1);
    EXPECT_EQ(gStrategicMapOn, 0);
    // Keeps the enables the start left, then recomputes them in place. The two match only if the
    // start had already worked them out for the map it opened.
    std::vector<u8> enables(gMenuButtonEnables, gMenuButtonEnables + kMenuCommands);
    UpdateMenuButtonEnables();
    EXPECT_EQ(enables, std::vector<u8>(gMenuButtonEnables, gMenuButtonEnables + kMenuCommands))
        << "the commands are those of the map the game starts on";
    EXPECT_EQ(gGameTurn, 0);
    EXPECT_EQ(gMusicCommand, kMusicPlay);
    EXPECT_EQ(gMusicTheme, kMusicThemeGameplay);
    EXPECT_EQ(gOptionShapes, nullptr);
    EXPECT_EQ(gTurnArtBuffer, nullptr) << "the turn picture was let go";
    EXPECT_EQ(gEndTurnRequest, 0) << "the human moves first";
  }
}

TEST_F(OptionScreenTest, TheFirstTurnBeginsWithItsIncomeAndItsFirstUnitInView) {
  const u32 player = gScenario.firstPlayer;
  // Taken before the start, because the income is added during it. The start sets the turn to 0,
  // so row 0 of turnPrestige applies.
  const u16 before = gPrestige[player];
  gSelectedUnit = nullptr;
  ElementRec& start = Option(kOptionStartId);
  PushTurnPictureClick();
  start.onLeftUp(&start);
  EXPECT_EQ(gPrestige[player], before + gScenario.turnPrestige[0][player]) << "the turn's income";
  EXPECT_EQ(gSelectedUnit, nullptr) << "the first unit was shown, not left selected";
  EXPECT_EQ(gCycleUnit, nullptr);
  EXPECT_EQ(gViewingPlayer, player);
  EXPECT_EQ(gReplayFile, nullptr) << "a human's turn against the computer is not recorded";
}

u32 gStepClock = 0;
// Zero in gPictureUp means the picture has not been seen yet; the clock starts at 1000, so no real
// reading is 0.
u32 gPictureUp = 0, gPictureLast = 0;
// One millisecond a read; notes the first and the last read while the turn picture stands.
u32 SteppingClock() {
  // Time moves only when it is read, so a wait of eight seconds passes in about 8000 reads without
  // any real delay.
  ++gStepClock;
  if (gCurrentScreen == gTurnArtScreen) {
    if (gPictureUp == 0) gPictureUp = gStepClock;
    gPictureLast = gStepClock;
  }
  return gStepClock;
}

TEST_F(OptionScreenTest, UnclickedTheTurnPictureGoesOnByItselfAfterEightSeconds) {
  gStepClock = 1000;
  gPictureUp = gPictureLast = 0;
  SetTimerClock(SteppingClock);
  ElementRec& start = Option(kOptionStartId);
  start.onLeftUp(&start);
  // The normal clock returns before the first assertion, since a failing ASSERT leaves the test
  // and would keep the stepping clock for later ones.
  SetTimerClock(nullptr);
  ASSERT_NE(gPictureUp, 0u) << "the turn picture stood";
  // The span from first to last reading may fall slightly short of 8000 or run a little over,
  // hence 7990 up to but not including 8100.
  EXPECT_GE(gPictureLast - gPictureUp, 7990u);
  EXPECT_LT(gPictureLast - gPictureUp, 8100u);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

TEST_F(OptionScreenTest, AComputerMovingFirstHasItsTurnEndedByTheLoop) {
  gPlayers[0].computer = 1;
  ElementRec& start = Option(kOptionStartId);
  PushTurnPictureClick();
  start.onLeftUp(&start);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  // The start itself only leaves the request standing; with a human first it is 0.
  EXPECT_EQ(gEndTurnRequest, 1);
}

struct FatalSeen {
  std::string message;
};
// Throwing carries control out of the fatal error path and back to the test. The message is copied
// into a string, so it outlives the caller's buffer.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

class MissingOptionArtTest : public programfix::ProgramTest {
 protected:
  // False for this one path, so the test's folder lacks just the options picture.
  bool KeepFile(const std::string& path) const override { return path != "preferen.shp"; }
};

TEST_F(MissingOptionArtTest, TheScreenCannotBeLaidOutWithoutItsPicture) {
  gFatalErrorTestHook = &ThrowFatal;
  std::string message;
  try {
    LoadOptionShapes();
  } catch (const FatalSeen& seen) {
    message = seen.message;
  }
  // Removed before the checks, so that a later fatal error does not throw into code that has no
  // handler for it.
  gFatalErrorTestHook = nullptr;
  EXPECT_EQ(message, "Unable to read gOptionShapes shapes.\n");
  EXPECT_EQ(gOptionShapes, nullptr);
}

}  // namespace
