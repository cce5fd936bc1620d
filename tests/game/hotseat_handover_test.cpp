// Hot seat end to end through the saved game: a side ends its turn, the hand-over saves the game
// for the other player and leaves for the main menu, and loading it there begins the other
// side's turn behind its password.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../screens/game_screen_fixture.h"
#include "engine/dlgout.h"
#include "engine/texts.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "world/hotseat.h"
#include "world/turnchange.h"

namespace {

using gamescreenfix::GameScreenTest;

constexpr i16 kNameFieldId = 5;
constexpr i32 kFirstRowElement = 6;
constexpr i16 kOkId = 2;

// A clock that runs a second on each reading: the turn picture's own wait would end by itself.
u32 gNow = 70000;
u32 FastClock() { return gNow += 1000; }

class HotSeatHandOverTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    std::filesystem::create_directories(folder_ / "SAVE");
    gHotSeatOn = 1;
    gPlayers[0].computer = 0;
    gPlayers[1].computer = 0;
    gGameTurn = 0;
    gCurrentPlayer = 0;
    std::memset(gHotSeatPasswords, 0, sizeof gHotSeatPasswords);
    StoreHotSeatPassword(gHotSeatPasswords[0], "ALPHA");
    SetTimerClock(FastClock);
  }
  void TearDown() override {
    gHotSeatOn = 0;
    std::memset(gHotSeatPasswords, 0, sizeof gHotSeatPasswords);
    GameScreenTest::TearDown();
  }
  static void Type(const std::string& keys) {
    for (unsigned char c : keys) PostMessage(WM_CHAR, c, 0);
  }
  static ElementRec* LoadSaveElement(i16 id) {
    for (u32 k = 0; k < gLoadSaveScreenCount; ++k)
      if (gLoadSaveScreen[k].id == id) return &gLoadSaveScreen[k];
    return nullptr;
  }
  // The current side ends its turn; the hand-over's save screen takes the typed name.
  static void EndTurnAndSaveAs(const std::string& name) {
    gEndTurnRequest = 1;
    RunIdlePass();
    ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
    EXPECT_STREQ(gLoadSavePattern, "*.sve");
    Type(name + "\r\r");  // the name, then the message telling it was saved
    LoadSaveScreenNameFieldClick(LoadSaveElement(kNameFieldId));
    ASSERT_EQ(gCurrentScreen, gMainMenuScreen);
  }
  // The main menu's Load game, the file picked from the list, then a click through the turn
  // picture and the password typed into its box.
  static void LoadFromTheMainMenu(const std::string& file, const std::string& password, const std::string& after = "") {
    const i16 load = FindElementById(kMainMenuLoadId, gMainMenuScreen, gMainMenuScreenCount);
    ASSERT_GE(load, 0);
    gMainMenuScreen[load].onLeftUp(&gMainMenuScreen[load]);
    ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
    RedrawScreen(gCurrentScreen, gCurrentScreenCount);
    i32 row = -1;
    for (i32 i = 0; i < gFileListCount; ++i)
      if (file == gFileListNames[i]) row = i;
    ASSERT_GE(row, 0) << file << " is listed";
    LoadSaveScreenRowClick(&gLoadSaveScreen[kFirstRowElement + row]);
    const u32 at = (240u << 16) | 320u;
    PostMessage(WM_MOUSEMOVE, 0, at);
    PostMessage(WM_LBUTTONDOWN, 1, at);
    PostMessage(WM_LBUTTONUP, 0, at);
    Type(password + "\r" + after);
    LoadSaveScreenOkClick(LoadSaveElement(kOkId));
  }
};

TEST_F(HotSeatHandOverTest, TheHandOverSavesForTheOtherSideWhoseTurnBeginsOnLoadingBehindItsPassword) {
  EndTurnAndSaveAs("hs");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "HS.SVE"));
  EXPECT_EQ(gHotSeatOn, 0) << "the main menu wiped the game";

  LoadFromTheMainMenu("HS.SVE", "bravo");
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gHotSeatOn, 1);
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(gTurnScreenQuit, 0);
  EXPECT_TRUE(IsMarkedPasswordYN(gHotSeatPasswords[1])) << "player 1's first turn sets its password";
  EXPECT_TRUE(HotSeatPasswordMatchesYN(gHotSeatPasswords[1], "BRAVO"));
  EXPECT_TRUE(HotSeatPasswordMatchesYN(gHotSeatPasswords[0], "ALPHA")) << "player 0's is kept";

  // Player 1 ends its turn: the next game turn begins with player 0, who gives its stored one.
  EndTurnAndSaveAs("hs2");
  LoadFromTheMainMenu("HS2.SVE", "alpha");
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentPlayer, 0);
  EXPECT_EQ(gGameTurn, 1);
  EXPECT_EQ(gTurnScreenQuit, 0);

  // The same hand-over with a wrong password leaves for the main menu.
  EndTurnAndSaveAs("hs3");
  LoadFromTheMainMenu("HS3.SVE", "alpha", "\r");  // and Enter on the message
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gTurnScreenQuit, 0);
}

}  // namespace
