// The load and save screen on a temporary save folder of the demo game: listing, rows and their
// wrap, scrolling, the name-to-path rules, the overwrite question, refused files and saves.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../screens/game_screen_fixture.h"
#include "engine/dlgout.h"
#include "engine/texts.h"
#include "engine/yesno.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "frontend/pickscen_state.h"
#include "screens/menucmds.h"
#include "world/turn_state.h"
#include "world/turnchange.h"

namespace {

using gamescreenfix::GameScreenTest;

// Gives each test an existing SAVE folder and starts it with hot seat off, since that switch
// decides between the SVG and SVE extensions. The helpers call the screen's handlers directly,
// without mouse events, and name its elements by their fixed places: OK at 2, the name field at 5,
// the rows from 6 on.
class LoadSaveTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    std::filesystem::create_directories(folder_ / "SAVE");
    gHotSeatOn = 0;
  }
  void TearDown() override {
    gHotSeatOn = 0;
    GameScreenTest::TearDown();
  }
  // The default content is no valid save. That is enough for tests of the listing, which looks at
  // names and not at what is in the files.
  void Touch(const std::string& name, const std::string& bytes = "garbage") {
    std::ofstream(folder_ / "SAVE" / name, std::ios::binary) << bytes;
  }
  // The keys wait in the message queue until something reads them. So they must be posted before
  // the call that opens a name field, a question or a message, and in the order in which those
  // will ask for them.
  static void Type(const std::string& keys) {
    for (unsigned char c : keys) PostMessage(WM_CHAR, c, 0);
  }
  // Sets the pattern as well as the path, because the screen keeps the pattern in a global of its
  // own that the listing call is not given.
  static void List(const char* pattern) {
    CopyText(gLoadSavePattern, pattern);
    char path[kLoadSavePathSize];
    std::snprintf(path, sizeof path, "C:\\SAVE\\%s", pattern);
    ListSaveFiles(path);
  }
  static ElementRec* Row(i32 r) { return &gLoadSaveScreen[6 + r]; }
  static ElementRec* Ok() { return &gLoadSaveScreen[2]; }
  static ElementRec* NameField() { return &gLoadSaveScreen[5]; }
  // The comparison is exact and the listing holds upper-cased names, so callers must pass the name
  // in capitals. Gives -1 when it is not listed.
  static i32 IndexOf(const char* name) {
    for (i32 i = 0; i < gFileListCount; ++i)
      if (std::strcmp(gFileListNames[i], name) == 0) return i;
    return -1;
  }
  // The assertion sits in a helper, so a failure returns from the helper only; the calling test is
  // marked failed but runs on.
  static void OpenFromGameMenu(bool save) {
    if (save)
      handlesavegame();
    else
      OpenLoadGameScreen();
    ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  }
  // A byte copy of the whole unit table, so that a comparison also notices changes in slots a test
  // never looks at.
  static std::vector<u8> Units() {
    const u8* p = reinterpret_cast<const u8*>(gUnits);
    return {p, p + sizeof gUnits};
  }
};

// With 100 matching files the list stops at 99 names, and the entry after the last one, index 99,
// must be an empty string.
TEST_F(LoadSaveTest, TheListingTakesNinetyNineNamesWithADotUpperCasedAndCut) {
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "g%03d.svg", i);
    Touch(name);
  }
  Touch("nodot");
  List("*.sv?");
  EXPECT_EQ(gFileListCount, 99);
  EXPECT_STREQ(gFileListNames[0], "G000.SVG");
  EXPECT_EQ(gFileListNames[99][0], '\0');

  std::filesystem::remove_all(folder_ / "SAVE");
  std::filesystem::create_directories(folder_ / "SAVE");
  // 27 letters and the four of the extension make 31. Cut to 29, the name keeps only the dot and
  // the S of its extension.
  const std::string longName = std::string(27, 'x') + ".svg";  // 31 characters
  Touch(longName);
  Touch("two.sve");
  Touch("nodot");
  std::filesystem::create_directories(folder_ / "SAVE" / "X.SVG");
  List("*.sv?");
  EXPECT_EQ(gFileListCount, 3);
  EXPECT_GE(IndexOf((std::string(27, 'X') + ".S").c_str()), 0) << "cut to 29 characters";
  EXPECT_GE(IndexOf("TWO.SVE"), 0);
  EXPECT_GE(IndexOf("X.SVG"), 0) << "a folder is listed as the search reports it";
}

TEST_F(LoadSaveTest, ASelectionPastAShrunkenListIsForgotten) {
  for (const char* n : {"a.svg", "b.svg", "c.svg"}) Touch(n);
  List("*.svg");
  // Index 2 is valid for three names but not for the one that is left, so the second listing must
  // reset both the selection and the top row.
  gFileListSelection = 2;
  gFileListTop = 2;
  std::filesystem::remove(folder_ / "SAVE" / "c.svg");
  std::filesystem::remove(folder_ / "SAVE" / "b.svg");
  List("*.svg");
  EXPECT_EQ(gFileListCount, 1);
  EXPECT_EQ(gFileListSelection, -1);
  EXPECT_EQ(gFileListTop, 0);
}

TEST_F(LoadSaveTest, RowsWrapAndTheArrowsStepByTheTable) {
  gFileListCount = 5;
  gFileListTop = 0;
  EXPECT_EQ(LoadSaveRowIndex(4), 4);
  EXPECT_EQ(LoadSaveRowIndex(7), -1);
  gFileListSelection = -1;
  LoadSaveScreenRowClick(Row(7));
  EXPECT_EQ(gFileListSelection, -1) << "row 7 stands for nothing";
  LoadSaveScreenRowClick(Row(3));
  EXPECT_EQ(gFileListSelection, 3);

  gFileListCount = 30;
  // Rows run past the end of the list and go on from its start: with the top at 25, row 23 would
  // be name 48, and 48 - 30 gives 18. The short list above does not wrap: row 7 of 5 names gives
  // -1.
  gFileListTop = 25;
  EXPECT_EQ(LoadSaveRowIndex(0), 25);
  EXPECT_EQ(LoadSaveRowIndex(23), 18);

  struct Case {
    i32 count, top;
    i16 id;
    i32 want;
  };
  // Arrow 32 moves on by nine and 31 back by nine, 34 on by one and 33 back by one, wrapping at
  // the count: 25 + 9 - 30 = 4, and 3 - 9 + 30 = 24. With 23 names the top stays where it was.
  const Case cases[] = {
      {30, 25, 32, 4},  {30, 3, 31, 24}, {30, 29, 34, 0}, {30, 0, 33, 29},
      {30, 5, 34, 6},   {23, 5, 32, 5},  {23, 5, 34, 5},
  };
  for (const Case& c : cases) {
    gFileListCount = c.count;
    gFileListTop = c.top;
    LoadSaveScreenScrollClick(&gLoadSaveScreen[FindElementById(c.id, gLoadSaveScreen, gLoadSaveScreenCount)]);
    EXPECT_EQ(gFileListTop, c.want) << c.count << " names, top " << c.top << ", arrow " << c.id;
  }
}

TEST_F(LoadSaveTest, TypedNamesFollowTheFirstRuleThatApplies) {
  struct Case {
    const char* typed;
    const char* pattern;
    u8 mode;
    bool gameScreen;
    u8 hotSeat;
    const char* want;  // null: refused
    u32 saveGame;      // the flag afterwards, starting from 7
  };
  // The flag starts at 7 so that a rule which leaves it alone can be told from one that writes 0
  // or 1. Only the scenario pattern in save mode away from the game screen writes it: abc with hot
  // seat on gives ABC.SVE and 1. An extension typed by the user is kept, and a name that holds a
  // path is refused.
  const Case cases[] = {
      {"abc", "*.svg", kSaveMode, true, 0, "C:\\SAVE\\ABC.SVG", 7},
      {"abc", "*.svg", kSaveMode, true, 1, "C:\\SAVE\\ABC.SVE", 7},
      {"abc", "*.map", kLoadMode, false, 0, "C:\\MAPS\\abc.map", 7},
      {"abc", "*.scn", kSaveMode, false, 0, "C:\\SAVE\\ABC.SCN", 0},
      {"abc", "*.scn", kSaveMode, false, 1, "C:\\SAVE\\ABC.SVE", 1},
      {"abc.x", "*.scn", kLoadMode, true, 0, "C:\\SAVE\\abc.x", 7},
      {"abc.x", "*.map", kLoadMode, false, 0, "C:\\MAPS\\abc.x", 7},
      {"..\\x", "*.svg", kSaveMode, true, 0, nullptr, 7},
      {"..", "*.sv?", kLoadMode, true, 0, nullptr, 7},
      {"a/b.svg", "*.sv?", kLoadMode, true, 0, nullptr, 7},
  };
  for (const Case& c : cases) {
    CopyText(gLoadSavePattern, c.pattern);
    gLoadSaveMode = c.mode;
    gHotSeatOn = c.hotSeat;
    u32 saveGame = 7;
    char path[kLoadSavePathSize] = {};
    const bool formed = FormTypedPath(c.typed, c.gameScreen, path, sizeof path, &saveGame);
    EXPECT_EQ(formed, c.want != nullptr) << c.typed << " " << c.pattern;
    if (c.want != nullptr) {
      EXPECT_STREQ(path, c.want) << c.typed << " " << c.pattern;
    }
    EXPECT_EQ(saveGame, c.saveGame) << c.typed << " " << c.pattern;
  }
}

TEST_F(LoadSaveTest, ALoadedGameThatIsAlreadyLostEndsAtOnce) {
  // Player 1 has lost more than its limit: the check at the end of the load puts it out.
  gScenario.lossLimit[1] = 5;
  gPointsLost[1] = 10;
  OpenFromGameMenu(true);
  Type("lost\r\r");
  LoadSaveScreenNameFieldClick(NameField());
  ASSERT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "LOST.SVG"));
  // Cleared after the save, so that the 1 seen later can only come from the check made while
  // loading.
  gGameOver = 0;
  OpenFromGameMenu(false);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  ASSERT_GE(IndexOf("LOST.SVG"), 0);
  LoadSaveScreenRowClick(Row(IndexOf("LOST.SVG")));
  LoadSaveScreenOkClick(Ok());
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gGameOver, 1);
  EXPECT_EQ(gWinner, 0);
  RunIdlePass();
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
  // These globals outlive the test, so the running state is put back for whatever comes next.
  gWinner = kWinnerRunning;
  gGameOver = 0;
}

TEST_F(LoadSaveTest, AGameSavedByATypedNameIsListedAndLoadsBack) {
  UnitRec* unit = FirstUnitOf(0);
  const u16 x = unit->x;
  const u16 viewX = gMap.viewX;
  OpenFromGameMenu(true);
  Type("abc\r\r");  // the name, then the message that tells it was saved
  LoadSaveScreenNameFieldClick(NameField());
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "ABC.SVG"));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, 46u);
  EXPECT_EQ(gSaveGame, 0u);
  EXPECT_EQ(gPlaceNamesInFile, 0);
  EXPECT_EQ(gLoadCustomScenario, 0);

  // The unit and the view are moved away from their saved values; otherwise the checks below would
  // pass even if the load did nothing.
  unit->x = static_cast<u16>(x + 1);
  gMap.viewX = static_cast<u16>(viewX + 2);
  gSelectedUnit = FirstUnitOf(0);
  OpenFromGameMenu(false);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const i32 at = IndexOf("ABC.SVG");
  ASSERT_GE(at, 0);
  LoadSaveScreenRowClick(Row(at));
  LoadSaveScreenOkClick(Ok());
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(+FirstUnitOf(0)->x, x);
  EXPECT_EQ(gMap.viewX, viewX);
  EXPECT_EQ(gSelectedUnit, nullptr) << "the old selection would name a slot of the new game";
  EXPECT_EQ(gSaveGame, 0u);
  EXPECT_EQ(gPlaceNamesInFile, 0);
}

TEST_F(LoadSaveTest, ReplacingAFileIsAskedAboutListedOrNotAndNoKeepsIt) {
  Touch("OLD.SVG", "old bytes");
  Touch("other.scn", "other bytes");
  OpenFromGameMenu(true);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  ASSERT_GE(IndexOf("OLD.SVG"), 0);
  LoadSaveScreenRowClick(Row(IndexOf("OLD.SVG")));
  // The answer is queued before OK is clicked, because the question is asked inside that call.
  Type("N");
  LoadSaveScreenOkClick(Ok());
  EXPECT_EQ(gCurrentScreen, gLoadSaveScreen);
  EXPECT_EQ(gYesNoAnswer, kAnswerNo) << "the question was asked";
  std::ifstream old(folder_ / "SAVE" / "OLD.SVG");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old bytes");

  // Not in the list (another pattern), typed with its extension: asked all the same.
  gYesNoAnswer = 0;
  Type("other.scn\rN");
  LoadSaveScreenNameFieldClick(NameField());
  EXPECT_EQ(gYesNoAnswer, kAnswerNo);
  EXPECT_EQ(gCurrentScreen, gLoadSaveScreen);
  std::ifstream other(folder_ / "SAVE" / "other.scn");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "other bytes");
}

TEST_F(LoadSaveTest, BadFilesAreRefusedAndTheGameStays) {
  Touch("EMPTY.SVG", "");
  Touch("JUNK.SVG", std::string(5000, '\x7f'));
  std::filesystem::create_directories(folder_ / "SAVE" / "X.SVG");
  // A real save cut short.
  gSaveGame = 1;
  ASSERT_EQ(SaveScenarioFile("C:\\SAVE\\FULL.SVG"), 1);
  gSaveGame = 0;
  const auto size = std::filesystem::file_size(folder_ / "SAVE" / "FULL.SVG");
  std::filesystem::resize_file(folder_ / "SAVE" / "FULL.SVG", size / 2);
  // Taken before any bad file is tried. The cut file begins like a real save, so this comparison
  // shows whether a load that breaks off halfway has left changes in the unit table.
  const std::vector<u8> units = Units();
  OpenFromGameMenu(false);
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  for (const char* name : {"EMPTY.SVG", "JUNK.SVG", "X.SVG", "FULL.SVG"}) {
    const i32 at = IndexOf(name);
    ASSERT_GE(at, 0) << name;
    gFileListSelection = at;
    Type("\r");  // closes the message
    LoadSaveScreenOkClick(Ok());
    EXPECT_EQ(gCurrentScreen, gLoadSaveScreen) << name;
    EXPECT_STREQ(gDlgOutText, gTempText[230]) << name;
    EXPECT_EQ(Units(), units) << name;
    EXPECT_EQ(gSaveGame, 0u);
    EXPECT_EQ(gPlaceNamesInFile, 0);
  }
}

TEST_F(LoadSaveTest, AFailedSaveStaysOnTheScreenWithTheFlagsClear) {
  // The file's place is taken by a folder, so the write cannot succeed.
  std::filesystem::create_directories(folder_ / "SAVE" / "BUSY.SVE");
  // Hot seat gives the typed name the SVE extension, so busy becomes BUSY.SVE, exactly the name
  // the folder occupies.
  gHotSeatOn = 1;
  OpenLoadSaveScreen("*.sve", kSaveMode, gMainMenuScreen, gMainMenuScreenCount, gMainMenuScreen, gMainMenuScreenCount);
  Type("busy\rY\r");  // name, yes to replacing, then the writer's message
  LoadSaveScreenNameFieldClick(NameField());
  EXPECT_EQ(gCurrentScreen, gLoadSaveScreen) << "going on to the main menu would lose the game";
  EXPECT_EQ(gSaveGame, 0u);
  EXPECT_EQ(gPlaceNamesInFile, 0);
  EXPECT_EQ(gLoadCustomScenario, 0);
}

TEST_F(LoadSaveTest, AFreshGameFolderGetsItsSaveFolderOnTheFirstSave) {
  // Undoes what the fixture's set-up created, so the quick save has to make the folder before it
  // can write its file.
  std::filesystem::remove_all(folder_ / "SAVE");
  QuickSave();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "quick.svg"));
}

}  // namespace
