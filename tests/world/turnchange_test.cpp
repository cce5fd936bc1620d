// The turn-change screen on the demo scenario: the picture with its panel of facts, hot-seat
// passwords, the calendar and the choice of the first human player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/dice.h"
#include "engine/dlgin.h"
#include "screens/game_screen_fixture.h"
#include "world/fileflags.h"
#include "world/hotseat.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/calendar.h"
#include "world/turnchange.h"

namespace {

// ---- Calendar ----

struct CalendarCase {
  // Printed with a failed check, since the rows share one loop and would otherwise look alike.
  const char* what;
  // Years count from 1900, so 43 is 1943 and 0 is 1900 itself. The last of these, turn, goes into
  // gGameTurn.
  u8 day, month, year, turnsPerDay, daysPerTurn, turn;
  u8 wantDay, wantMonth, wantYear;
};

// Each row goes through AdvanceCalendar once. A non-zero turnsPerDay overrides daysPerTurn: with 2
// and 5, turn 4 is a multiple of 2 and adds one day, while turn 3 adds none. With turnsPerDay 0
// the step is daysPerTurn: 20 January plus 45 gives 65, less 31 is 34 February, less 28 is 6
// March.
TEST(Calendar, AdvancesByTheTurnsDaysAcrossMonthsAndYears) {
  const CalendarCase cases[] = {
      {"30 December, 3 days a turn", 30, 12, 43, 0, 3, 1, 2, 1, 44},
      {"27 February 1944 (29 days)", 27, 2, 44, 0, 3, 1, 1, 3, 44},
      {"27 February 1943 (28 days)", 27, 2, 43, 0, 3, 1, 2, 3, 43},
      {"1900 counts as a leap year", 28, 2, 0, 0, 1, 1, 29, 2, 0},
      {"30 April has no 31st", 30, 4, 43, 0, 1, 1, 1, 5, 43},
      {"31 January to 1 February", 31, 1, 43, 0, 1, 1, 1, 2, 43},
      {"two turns a day, on a multiple", 10, 6, 42, 2, 5, 4, 11, 6, 42},
      {"two turns a day, between", 10, 6, 42, 2, 5, 3, 10, 6, 42},
      {"a day a turn by turnsPerDay 1", 10, 6, 42, 1, 0, 7, 11, 6, 42},
      {"both 0: the date stands", 10, 6, 42, 0, 0, 5, 10, 6, 42},
      {"a long step crosses two months", 20, 1, 43, 0, 45, 1, 6, 3, 43},
  };
  for (const CalendarCase& c : cases) {
    // Starts each row from a blank record, so nothing carries over from the date the previous row
    // left.
    gScenario = ScenarioRec{};
    gScenario.day = c.day;
    gScenario.month = c.month;
    gScenario.year = c.year;
    gScenario.turnsPerDay = c.turnsPerDay;
    gScenario.daysPerTurn = c.daysPerTurn;
    gGameTurn = c.turn;
    AdvanceCalendar();
    // The unary plus widens the u8 to int, so a failure prints a number and not a character.
    EXPECT_EQ(+gScenario.day, +c.wantDay) << c.what;
    EXPECT_EQ(+gScenario.month, +c.wantMonth) << c.what;
    EXPECT_EQ(+gScenario.year, +c.wantYear) << c.what;
  }
  // The scenario and turn are globals that outlive the test, so they are put back to zero.
  gScenario = ScenarioRec{};
  gGameTurn = 0;
}

// ---- First human player ----

TEST(FirstHumanPlayer, PrefersAnActiveHumanThenTheLastPresentOne) {
  struct Case {
    const char* what;
    // As the rows use it: 0 absent, 1 active, 2 dormant, 3 eliminated.
    u8 state[3];
    u8 computer[3];
    u8 want;
  };
  // An active human wins even behind a dormant one: states 2, 1, 0 give player 1. With none active
  // the highest present human is taken, so 2, 1, 2 with player 1 run by the computer gives 2. 0xFF
  // means no human was found.
  const Case cases[] = {
      {"player 0 active human", {1, 1, 0}, {0, 0, 0}, 0},
      {"player 0 is the computer", {1, 1, 0}, {1, 0, 0}, 1},
      {"only dormant humans: the last", {2, 1, 2}, {0, 1, 0}, 2},
      {"an active human after a dormant one", {2, 1, 0}, {0, 0, 0}, 1},
      {"eliminated counts as present", {3, 1, 0}, {0, 1, 0}, 0},
      {"no human", {1, 1, 1}, {1, 1, 1}, 0xFF},
      {"absent humans do not count", {0, 1, 0}, {0, 1, 0}, 0xFF},
  };
  for (const Case& c : cases) {
    // Clears the whole table, because a row fills just the first three players and the rest must
    // stay absent.
    for (PlayerRec& p : gPlayers) p = PlayerRec{};
    for (u32 p = 0; p < 3; ++p) {
      gPlayers[p].state = c.state[p];
      gPlayers[p].computer = c.computer[p];
    }
    EXPECT_EQ(+FindFirstHumanPlayer(), +c.want) << c.what;
  }
  for (PlayerRec& p : gPlayers) p = PlayerRec{};
}

// ---- The screen ----

constexpr i32 kLineRows[] = {180, 230, 248, 266, 284, 302, 320, 338};
// Palette index of the panel's text. The tests detect a line by counting pixels of this value in
// its rows.
constexpr u8 kLineColour = 3;

// Runs the turn screen with queued key messages in place of a person at the keyboard. The hot-seat
// state is global, so it is cleared both before and after a test.
class TurnScreenTest : public gamescreenfix::GameScreenTest {
 protected:
  // The base set-up goes first, so that the values assigned here have the last word.
  void SetUp() override {
    GameScreenTest::SetUp();
    gHotSeatOn = 0;
    gTurnScreenClicked = 0;
    gTurnScreenQuit = 0;
    gHotSeatPasswordAsked = 0;
    std::memset(gHotSeatPasswords, 0, sizeof gHotSeatPasswords);
    // Both sides human, as a hot-seat load makes them.
    gPlayers[0].computer = 0;
    gPlayers[1].computer = 0;
  }
  void TearDown() override {
    gHotSeatOn = 0;
    gTurnScreenQuit = 0;
    std::memset(gHotSeatPasswords, 0, sizeof gHotSeatPasswords);
    GameScreenTest::TearDown();
  }
  // The picture must be loaded on every showing, because a click on the screen frees it.
  static void ShowTurnScreen() {
    LoadTurnArt();
    switchToScreen(gTurnArtScreen, gTurnArtScreenCount);
  }
  // The right and bottom edges are excluded: rows 180 to 190 means 180 up to 189.
  static u32 ColourCount(i32 x0, i32 y0, i32 x1, i32 y1, u8 colour) {
    u32 n = 0;
    for (i32 y = y0; y < y1; ++y)
      for (i32 x = x0; x < x1; ++x) n += FramePixel(x, y) == colour ? 1 : 0;
    return n;
  }
  // Types the line and clicks the turn screen through; the boxes shown on the way are closed
  // with Enter.
  static void ClickThroughTyping(const std::string& line, u32 boxes = 0) {
    // The keys are queued before the click because TurnScreenClick reads the password inside its
    // own call. The unsigned type keeps a byte above 127 from turning negative.
    for (unsigned char c : line) PostMessage(WM_CHAR, c, 0);
    PostMessage(WM_CHAR, '\r', 0);
    for (u32 k = 0; k < boxes; ++k) PostMessage(WM_CHAR, '\r', 0);
    TurnScreenClick(nullptr);
  }
  // Typed characters still waiting (other messages are dropped).
  static u32 KeysLeft() {
    // Peeking first means GetMessage is called only while something is waiting. The count shows
    // whether a prompt or box took fewer keys than were queued for it.
    u32 keys = 0;
    MSG msg;
    while (PeekMessage(&msg) && GetMessage(&msg)) keys += msg.message == WM_CHAR ? 1 : 0;
    return keys;
  }
  // Copies the full fixed size, so a zero byte inside a digest does not cut the comparison or
  // search short.
  static std::string Entry(u32 player) { return std::string(gHotSeatPasswords[player], kHotSeatPasswordSize); }
};

TEST_F(TurnScreenTest, ShowsThePictureUnderADarkenedPanelWithTheTurnFacts) {
  // Seeding before the load keeps any random choice made there the same on each run, which the
  // non-zero pixel checks rely on.
  SeedRandom(3);
  ShowTurnScreen();
  ASSERT_NE(gTurnArtBuffer, nullptr);
  EXPECT_EQ(gCurrentScreen, gTurnArtScreen);
  // Every second pixel of the panel, shifted on odd rows.
  EXPECT_EQ(FramePixel(220, 150), 0);
  // The dark pixels are those where x + y is even: 222 + 150 is 372, while 221 + 200 is 421 and
  // shows the picture.
  EXPECT_EQ(FramePixel(222, 150), 0);
  EXPECT_EQ(FramePixel(221, 151), 0);
  EXPECT_EQ(FramePixel(419, 359), 0);
  EXPECT_NE(FramePixel(221, 200), 0) << "the picture shows between the dark pixels";
  EXPECT_NE(FramePixel(200, 150), 0) << "outside the panel the picture is whole";
  for (i32 y : kLineRows) EXPECT_GT(ColourCount(0, y, 640, y + 10, kLineColour), 0u) << "line at " << y;
  // Rows 195 to 227 lie between the text lines at 180 and 230, with a few rows left for the height
  // of the letters.
  EXPECT_EQ(ColourCount(220, 195, 420, 228, kLineColour), 0u) << "nothing between the nation and the turn";
  EXPECT_EQ(ColourCount(0, 350, 640, 480, kLineColour), 0u) << "nothing below the last line";
}

TEST_F(TurnScreenTest, RedrawsRollNoDice) {
  ShowTurnScreen();
  // Seeded after the screen is shown, so rolls made while loading do not count. The first number
  // from seed 11 must still come next after ten redraws; a single roll in the drawing code would
  // shift it.
  SeedRandom(11);
  const i32 expected = NextRandom();
  SeedRandom(11);
  for (int k = 0; k < 10; ++k) TurnScreenDraw(gTurnArtScreen);
  EXPECT_EQ(NextRandom(), expected);
}

TEST_F(TurnScreenTest, AClickOutsideHotSeatGoesToTheGameScreenAndFreesThePicture) {
  ShowTurnScreen();
  TurnScreenClick(gTurnArtScreen);
  EXPECT_EQ(gTurnScreenClicked, 1);
  EXPECT_EQ(gTurnArtBuffer, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, gMainGameScreenCount);
}

TEST_F(TurnScreenTest, HotSeatPasswordsAreKeptAsDigestsAndOpenInEitherCase) {
  gHotSeatOn = 1;
  // On turn 0 the typed line becomes the player's password; on later turns it is compared with the
  // stored entry.
  gGameTurn = 0;
  gCurrentPlayer = 0;
  ShowTurnScreen();
  ClickThroughTyping("zqxjv");
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gHotSeatPasswordAsked, 0);
  EXPECT_TRUE(IsMarkedPasswordYN(gHotSeatPasswords[0]));
  EXPECT_EQ(Entry(0).find("ZQXJV"), std::string::npos);
  // Every byte is checked, since a zero at the front would end the string yet leave the remaining
  // letters in memory.
  EXPECT_EQ(std::count(std::begin(gInputText), std::end(gInputText), 0), static_cast<long>(sizeof gInputText))
      << "the typed text is wiped";

  // The saved game holds neither form of the text.
  std::filesystem::create_directories(folder_ / "SAVE");
  gSaveGame = 1;
  ASSERT_EQ(SaveScenarioFile("C:\\SAVE\\hot.svg"), 1);
  gSaveGame = 0;
  std::ifstream in(folder_ / "SAVE" / "hot.svg", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the two searches below, which would also succeed on a missing or empty file.
  EXPECT_GT(file.size(), 1000u);
  EXPECT_EQ(file.find("ZQXJV"), std::string::npos);
  EXPECT_EQ(file.find("zqxjv"), std::string::npos);

  gGameTurn = 1;
  // The first click left this at 1, so it is cleared to let the check below prove the second
  // click.
  gTurnScreenClicked = 0;
  ShowTurnScreen();
  ClickThroughTyping("ZqXjV");
  EXPECT_EQ(gTurnScreenClicked, 1);
  EXPECT_EQ(gTurnScreenQuit, 0);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

TEST_F(TurnScreenTest, AWrongPasswordQuitsAndTheNextGameStillDrawsItsPicture) {
  gHotSeatOn = 1;
  gCurrentPlayer = 1;
  gGameTurn = 0;
  ShowTurnScreen();
  ClickThroughTyping("bravo");
  gGameTurn = 2;
  ShowTurnScreen();
  const std::string before = Entry(1);
  // Same length as the stored word and different only in the last letter, so a comparison that
  // stops early would be caught. The extra Enter closes the message box.
  ClickThroughTyping("brave", 1);
  EXPECT_EQ(gTurnScreenQuit, 1);
  EXPECT_EQ(gTurnScreenClicked, 1);
  EXPECT_EQ(gHotSeatPasswordAsked, 0) << "cleared on the wrong path too";
  EXPECT_EQ(gTurnArtBuffer, nullptr);
  EXPECT_NE(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(Entry(1), before);
  EXPECT_EQ(KeysLeft(), 0u) << "the message box took its Enter";

  // The turn sequence clears the quit flag on its way to the main menu; a new game draws again.
  gTurnScreenQuit = 0;
  gHotSeatOn = 0;
  ShowTurnScreen();
  EXPECT_EQ(FramePixel(220, 150), 0);
  EXPECT_GT(ColourCount(0, 180, 640, 190, kLineColour), 0u);
}

TEST_F(TurnScreenTest, EmptyClearAndThirdPlayerEntries) {
  gHotSeatOn = 1;
  gGameTurn = 3;
  // Player 1 set no password: only an empty line opens it.
  gCurrentPlayer = 1;
  ShowTurnScreen();
  ClickThroughTyping("");
  EXPECT_EQ(gTurnScreenQuit, 0);
  EXPECT_TRUE(IsEmptyPasswordYN(gHotSeatPasswords[1]));
  ShowTurnScreen();
  ClickThroughTyping("x", 1);
  EXPECT_EQ(gTurnScreenQuit, 1);
  // Cleared by hand, because the next case expects a correct password to leave it at 0.
  gTurnScreenQuit = 0;

  // An older game's clear entry opens as typed in any case, then is held as a digest.
  std::strcpy(gHotSeatPasswords[0], "TORV");
  gCurrentPlayer = 0;
  ShowTurnScreen();
  ClickThroughTyping("torv");
  EXPECT_EQ(gTurnScreenQuit, 0);
  // Converts in place the entry that is still clear text; the checks after it show that the same
  // word still opens it.
  MarkClearHotSeatPasswords();
  EXPECT_TRUE(IsMarkedPasswordYN(gHotSeatPasswords[0]));
  EXPECT_EQ(Entry(0).find("TORV"), std::string::npos);
  EXPECT_TRUE(HotSeatPasswordMatchesYN(gHotSeatPasswords[0], "Torv"));
  // A leading part of the password must not match.
  EXPECT_FALSE(HotSeatPasswordMatchesYN(gHotSeatPasswords[0], "TOR"));
  EXPECT_TRUE(IsEmptyPasswordYN(gHotSeatPasswords[1])) << "an empty entry stays empty";

  // A third player is never asked.
  gCurrentPlayer = 2;
  ShowTurnScreen();
  // No keys are queued for this click, so it has to reach the game screen without any typed line.
  TurnScreenClick(nullptr);
  EXPECT_EQ(gTurnScreenQuit, 0);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(KeysLeft(), 0u);
}

}  // namespace
