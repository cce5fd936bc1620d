/*
 * Drives the create-scenario screen with simulated mouse and key events and checks the global
 * state it leaves behind. CreateScenTest has already clicked the main menu's editor button, so a
 * test starts with that screen current; CreateScenWithMapTest adds a loaded map, which makes Exit
 * ask about saving first. Scen finds an element by id, and Click, ClickThen and Run push the
 * events through the program. Screens, scenario, players and map are globals, so a test sets the
 * fields a click depends on before it makes that click.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "createscen_fixture.h"
#include "editors/piknatn.h"
#include "editors/scenfields.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "screens/purchasescr.h"
#include "frontend/loadsave.h"
#include "world/map_state.h"
#include "world/mapfile.h"
#include "world/scenario_state.h"
#include "world/units.h"

namespace {

using createscenfix::CreateScenTest;

TEST_F(CreateScenTest, TheEditorButtonOpensTheScreenInEditorMode) {
  EXPECT_TRUE(IsGameModeYN(kModeScenarioEditor));
  EXPECT_EQ(gCreateScenScreenCount, kCreateScenElements);
  EXPECT_EQ(gFogOfWarOn, 0u);
  ASSERT_NE(gBattleGenShapes, nullptr);
  ASSERT_NE(gPickNationScreen, nullptr) << "the nation picker is built with it";
  // The background is drawn: its gold frame line stands where the picture has it.
  RedrawScreen(gCurrentScreen, gCurrentScreenCount);
  const ElementRec& ok = Scen(kCreateScenOkId);
  EXPECT_EQ(ok.w, GetShapeWidth(gButtonShapes, 31));
  EXPECT_EQ(ok.onLeftUp, &CreateScenarioScreenOkClick);
  // Every element but the screen keeps what is under it.
  for (u32 k = 1; k < gCreateScenScreenCount; ++k) EXPECT_NE(gCreateScenScreen[k].noFill, 0) << k;
  EXPECT_EQ(gCreateScenScreen[0].noFill, 0);
}

TEST_F(CreateScenTest, EnteringTheScreenAgainLeavesOnlyTheEditorMode) {
  // Another mode is set first, so the checks pass only if entering the screen replaces the mode.
  SetGameMode(kModeMainMenu);
  switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
  EXPECT_TRUE(IsGameModeYN(kModeScenarioEditor));
  EXPECT_FALSE(IsGameModeYN(kModeMainMenu));
}

TEST_F(CreateScenTest, OkIsRefusedWhileAPlayerInTheGameHasNoNation) {
  struct Case {
    const char* what;
    u8 axisNations, alliedNations, thirdState, thirdNations;
    bool goesOn;
  };
  // A count of 0 for the third player matters only when that player takes part: the first row has
  // 0 with an absent player and goes on, while the same 0 is refused for an active or a dormant
  // one.
  const Case cases[] = {
      {"both sides have nations", 1, 1, kPlayerAbsent, 0, true},
      {"the axis side has none", 0, 1, kPlayerAbsent, 0, false},
      {"the allied side has none", 1, 0, kPlayerAbsent, 0, false},
      {"an active third player has none", 1, 1, kPlayerActive, 0, false},
      {"a dormant third player has none", 1, 1, kPlayerDormant, 0, false},
      {"the third player has one", 1, 1, kPlayerActive, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An accepted OK leaves the purchase screen current and the art freed, so each case enters the
    // screen again and reloads the art. The counts are written after that, so nothing done on
    // entry can overwrite them.
    switchToScreen(gCreateScenScreen, gCreateScenScreenCount);
    LoadBattleGenShapes();
    gScenario.nationCount[0] = c.axisNations;
    gScenario.nationCount[1] = c.alliedNations;
    gScenario.nationCount[2] = c.thirdNations;
    gPlayers[2].state = c.thirdState;
    ElementRec& ok = Scen(kCreateScenOkId);
    const i32 x = ok.x + ok.w / 2, y = ok.y + ok.h / 2;
    // The refusal is a message box that waits for Enter.
    ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y), Button(false, x, y), Enter()}));
    if (c.goesOn) {
      EXPECT_EQ(gCurrentScreen, gPurchaseScreen);
      EXPECT_EQ(gBattleGenShapes, nullptr) << "the editor's art is freed on the way";
    } else {
      EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
      EXPECT_NE(gBattleGenShapes, nullptr);
    }
  }
}

TEST_F(CreateScenTest, ThePurchaseScreensExitComesBackWithTheArtReloaded) {
  // Both sides need a nation here, or OK would be refused and the purchase screen never reached.
  // That way frees the art, so a non-null gBattleGenShapes after the exit proves a reload.
  gScenario.nationCount[0] = 1;
  gScenario.nationCount[1] = 1;
  ASSERT_TRUE(Click(Scen(kCreateScenOkId)));
  ASSERT_EQ(gCurrentScreen, gPurchaseScreen);
  PurchaseScreenExit(nullptr);
  EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
  EXPECT_NE(gBattleGenShapes, nullptr);
  EXPECT_TRUE(IsGameModeYN(kModeScenarioEditor));
}

TEST_F(CreateScenTest, ExitWithoutAMapGoesStraightToTheMainMenu) {
  // Having no map is the precondition: with one loaded, Exit waits for a yes or no, and this click
  // queues no answer.
  ASSERT_EQ(gMap.hexes, nullptr);
  ASSERT_TRUE(Click(Scen(kCreateScenExitId)));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gBattleGenShapes, nullptr);
  EXPECT_EQ(gFogOfWarOn, 1u);
}

TEST_F(CreateScenTest, TheSideSwitchAndTheRowMarkersShowTheEditedSide) {
  ElementRec& marker = Scen(kCreateScenPrestigeMarker[1]);
  gCurrentPlayer = 0;
  ASSERT_TRUE(Click(Scen(kCreateScenSideToggleId)));
  EXPECT_EQ(gCurrentPlayer, 1u);
  EXPECT_EQ(Scen(kCreateScenSideToggleId).state, 1);
  // The mark is set by hand between the two clicks, so the second switch has a mark it could
  // wrongly clear.
  marker.changed = 1;
  ASSERT_TRUE(Click(Scen(kCreateScenSideToggleId)));
  EXPECT_EQ(gCurrentPlayer, 0u);
  EXPECT_EQ(marker.changed, 1) << "nothing clears a changed mark";
}

TEST_F(CreateScenTest, APressedButtonThatTheMouseLeavesPopsUp) {
  ElementRec& name = Scen(kCreateScenNameId);
  const i32 x = name.x + name.w / 2, y = name.y + name.h / 2;
  // The button goes down and is not released, so the element is still held, with value 1, when Run
  // returns.
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y)}));
  EXPECT_EQ(name.value, 1u);
  // This point lies off the Name button. No release is sent, so the move alone must pop the button
  // up and empty the hot text.
  ASSERT_TRUE(Run({Motion(5, 470)}));
  EXPECT_EQ(name.value, 0u);
  EXPECT_EQ(gHotText[0], '\0');
}

TEST_F(CreateScenTest, TheHelpLineFollowsWhatIsShown) {
  struct Case {
    i16 id;
    u32 side;
    u32 victoryKind, turnMode;
    u32 text;
  };
  // The text follows the kind or mode shown: victory kinds 0, 1 and 2 give texts 27, 28 and 29,
  // and turn modes 0, 1 and 2 give 35, 36 and 37.
  const Case cases[] = {
      {1, 0, 0, 0, 21}, {2, 0, 0, 0, 22}, {7, 1, 0, 0, 23}, {20, 0, 0, 0, 27}, {23, 1, 1, 0, 28},
      {20, 0, 2, 0, 29}, {36, 0, 0, 0, 35}, {37, 1, 0, 1, 36}, {74, 0, 0, 2, 37}, {65, 0, 0, 0, 209},
      {67, 0, 0, 0, 210}, {78, 0, 0, 0, 48}, {79, 1, 0, 0, 49},
  };
  for (const Case& c : cases) {
    // Only the row's own side is written. When {20, 0, 2} runs, side 1 still holds kind 1 from the
    // row before, so getting text 29 and not 28 shows that the kind is read from the side passed
    // in.
    gVictoryKindShown[c.side] = c.victoryKind;
    gTurnLengthMode = c.turnMode;
    char help[kHotTextSize];
    FormCreateScenHelp(c.id, c.side, help, sizeof help);
    EXPECT_STREQ(help, gTempText[c.text]) << c.id;
  }
  gVictoryKindShown[0] = gVictoryKindShown[1] = 0;
  gTurnLengthMode = 0;
  char help[kHotTextSize];
  // An id without a help text must leave an empty string, not the text of the call before.
  FormCreateScenHelp(999, 0, help, sizeof help);
  EXPECT_STREQ(help, "");
  gScenario.startWeather = 200;  // a file's value past the weather names
  FormCreateScenHelp(34, 0, help, sizeof help);
  EXPECT_EQ(std::string(help), std::string(gTempText[34]) + " ()");
}

}  // namespace

namespace {

// Adds a loaded map to the open editor, the state in which leaving could lose work.
class CreateScenWithMapTest : public CreateScenTest {
 protected:
  void SetUp() override {
    CreateScenTest::SetUp();
    if (HasFatalFailure()) return;
    // Enter is queued before the load because the load may stop at a message box, which would
    // otherwise wait for ever. Run({}) afterwards uses up an Enter that no box took, so it cannot
    // reach the test's first click.
    SDL_Event enter = Enter();
    SDL_PushEvent(&enter);
    ASSERT_EQ(LoadMapFile("C:\\MAPS\\isles.map"), 1);
    Run({});
    ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  }
};

TEST_F(CreateScenWithMapTest, ExitAsksToSaveAndCancellingTheSaveKeepsEverything) {
  gScenario.startPrestige[0] = 1234;
  ASSERT_TRUE(ClickThen(Scen(kCreateScenExitId), {Typed('y')}));
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  EXPECT_EQ(gLoadSaveMode, kSaveMode);
  EXPECT_STREQ(gLoadSavePattern, "*.scn");
  EXPECT_EQ(gLoadSaveOkScreen, gMainMenuScreen) << "a save leaves the editor";
  // Element 1 is the load/save screen's Cancel. It must return to the editor, although
  // gLoadSaveOkScreen names the main menu.
  ASSERT_TRUE(Click(gLoadSaveScreen[1]));
  ASSERT_EQ(gCurrentScreen, gCreateScenScreen);
  EXPECT_EQ(+gScenario.startPrestige[0], 1234);
  EXPECT_NE(gMap.hexes, nullptr);
  EXPECT_NE(gBattleGenShapes, nullptr);
}

TEST_F(CreateScenWithMapTest, ExitWithoutSavingLeavesForTheMainMenu) {
  ASSERT_TRUE(ClickThen(Scen(kCreateScenExitId), {Typed('n')}));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gBattleGenShapes, nullptr);
}

TEST_F(CreateScenTest, TheNameIsAskedAndACancelledDescriptionIsKept) {
  ASSERT_NE(gScenarioName, nullptr);
  std::strcpy(gScenarioName, "Ab");
  // Backspace takes the b from "Ab" and Z is added, giving "AZ". A box that opened empty would
  // give "Z".
  ASSERT_TRUE(ClickThen(Scen(kCreateScenNameId), {Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), Typed('Z'), Enter()}));
  EXPECT_STREQ(gScenarioName, "AZ") << "the name starts from the current one";
  // The pointer and a copy of the text are both kept, so a cancelled dialog is caught whether it
  // swaps the buffer or edits it in place. The description may be null, which the comparisons
  // treat as empty text.
  char* const before = gScenarioDescription;
  const std::string text = before != nullptr ? before : "";
  // The dialog's Cancel and OK are drawn at (410, 318) and (330, 318).
  ASSERT_TRUE(ClickThen(Scen(kCreateScenDescriptionId),
                        {Typed('Q'), Motion(410, 318), Button(true, 410, 318), Button(false, 410, 318)}));
  EXPECT_EQ(gScenarioDescription, before);
  EXPECT_EQ(std::string(gScenarioDescription != nullptr ? gScenarioDescription : ""), text);
  EXPECT_EQ(Scen(kCreateScenDescriptionId).value, 0u);
  ASSERT_TRUE(ClickThen(Scen(kCreateScenDescriptionId),
                        {Typed('Q'), Motion(330, 318), Button(true, 330, 318), Button(false, 330, 318)}));
  ASSERT_NE(gScenarioDescription, nullptr);
  EXPECT_NE(std::string(gScenarioDescription).find('Q'), std::string::npos) << "an accepted text replaces it";
}

}  // namespace
