// The end of a scenario on the demo game: the main loop's end step, the end screen's result
// lines, its questions (save, look at the map) and the ways out of the finished game.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../screens/game_screen_fixture.h"
#include "engine/draw.h"
#include "engine/dlgout.h"
#include "engine/texts.h"
#include "engine/yesno.h"
#include "net/netgame_state.h"
#include "platform/files.h"
#include "frontend/campaign_state.h"
#include "frontend/loadsave.h"
#include "frontend/mainmenu.h"
#include "frontend/transit_state.h"
#include "game/phasesave.h"
#include "game/scenarioend.h"
#include "screens/menubar_state.h"
#include "world/combat.h"
#include "screens/menucmds.h"
#include "sound/music.h"
#include "world/endstate.h"
#include "world/playback.h"
#include "world/replay.h"
#include "world/scenfile.h"
#include "world/turnchange.h"

namespace {

using gamescreenfix::GameScreenTest;

// Must equal the colour the end screen uses for its lines, because the frames are compared pixel
// by pixel.
constexpr u8 kLineColour = 3;

// Sets up a person as player 0 against the computer as player 1, with no end pending. The usual
// path is to mark the game as decided, run one idle pass to reach the end screen, queue the
// answers and then click.
class ScenarioEndTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    gPlayers[0].computer = 0;
    gPlayers[1].computer = 1;
    gMapRevealed = 0;
    gScenarioEndRequest = 0;
  }
  // Clears the end state, which lives in globals and would otherwise make the next test's first
  // idle pass end its game. The picture is freed before the base fixture is taken down.
  void TearDown() override {
    gMapRevealed = 0;
    gWinner = kWinnerRunning;
    gVictoryKind = 0;
    gScenarioEndRequest = 0;
    gGameOver = 0;
    gEndTurnRequest = 0;
    FreeEndGameArt();
    GameScreenTest::TearDown();
  }
  // Player 1 holds every victory hex: the scenario is decided in its favour during the turn.
  static void DecideForPlayer(u8 winner) {
    gWinner = winner;
    gGameOver = 1;
  }
  // Queues the keys without handling them. The click that follows asks its questions and reads the
  // answers from the queue, so the keys must be posted first and in the order of the questions.
  static void Type(const std::string& keys) {
    for (unsigned char c : keys) PostMessage(WM_CHAR, c, 0);
  }
  // Returns a copy, so the pixels survive later drawing.
  static std::vector<u8> Frame() {
    return std::vector<u8>(gScreenBitmap.pixels, gScreenBitmap.pixels + kScreenWidth * kScreenHeight);
  }
  // What the end screen must show: the picture, then each line centred across the element.
  static std::vector<u8> Expected(const std::vector<std::pair<i32, std::string>>& lines) {
    std::memset(gScreenBitmap.pixels, 0, kScreenWidth * kScreenHeight);
    if (gEndGameArt != nullptr) DrawShape(&gScreenView, gEndGameArt, 0, 0, 0, __LINE__, "test");
    const ElementRec& e = gEndGameScreen[0];
    // Each line gets a box as wide as the screen's first element and ten pixels high, for example
    // rows 180 to 190 for the upper result line.
    for (const auto& [y, text] : lines) DrawOutlinedText(text.c_str(), e.x, y, e.x + e.w, y + 10, 1, kLineColour);
    return Frame();
  }
  // Counts a hex only when all its highlight entries are 2, so a result of width times height
  // means that the whole map is lit.
  static u32 LitHexes() {
    u32 lit = 0;
    for (u16 y = 0; y < gMap.height; ++y)
      for (u16 x = 0; x < gMap.width; ++x) {
        const HexRec* hex = GetHex(x, y);
        bool all = true;
        for (u8 h : hex->highlight) all = all && h == 2;
        lit += all ? 1 : 0;
      }
    return lit;
  }
};

TEST_F(ScenarioEndTest, ADecidedGameRunsOnFromTheIdlePassToTheEndScreen) {
  // Both sides human, so the turn is recorded; the end closes the recording.
  gPlayers[1].computer = 0;
  StartReplayRecording();
  ASSERT_NE(gReplayFile, nullptr);
  gViewingPlayer = 1;
  gCurrentPlayer = 1;
  // Starts from a playing command, so the stop seen below must come from the end step.
  gMusicCommand = kMusicPlay;
  DecideForPlayer(1);
  RunIdlePass();
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_EQ(gCurrentScreenCount, 1u);
  EXPECT_EQ(gScenarioEndRequest, 0);
  EXPECT_EQ(gEndTurnRequest, 0);
  EXPECT_EQ(gGameOver, 0);
  EXPECT_EQ(gReplayFile, nullptr) << "the recording is closed";
  EXPECT_NE(gEndGameArt, nullptr) << "scenendu.shp for a winner other than player 0";
  EXPECT_EQ(gWinner, 1);
  EXPECT_EQ(gMusicCommand, kMusicStopAtOnce);
  EXPECT_EQ(+gPlayers[gCurrentPlayer].computer, 0) << "the player watching the end takes the keyboard";
}

TEST_F(ScenarioEndTest, ANetworkGameEndsWithoutClosingTheLocalRecordingOrASessionAlreadyGone) {
  gPlayers[1].computer = 0;
  StartReplayRecording();
  ASSERT_NE(gReplayFile, nullptr);
  // Set only after the recording was opened, so there is a local file that the end step could
  // close by mistake.
  gNetworkGame = 1;  // the session closed at the turn end that decided the game
  DecideForPlayer(1);
  RunIdlePass();
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_NE(gReplayFile, nullptr) << "a network game's records went to the peer, not to this file";
  // The end step left the file open, so the test closes it itself once the network flag is off.
  gNetworkGame = 0;
  CloseReplayFile();
}

// The winner comes from the turn-end check here, not from DecideForPlayer. Evaluating it again on
// later passes would add the victory hexes to the scores a second time.
TEST_F(ScenarioEndTest, AGameDecidedAtTheTurnEndIsEvaluatedOnce) {
  gCurrentPlayer = 0;
  u16 inPlay = 0;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) inPlay += IsUnitInPlayYN(&gUnits[slot][1]) ? 1 : 0;
  // A side is out when it has fewer units in play than its minimum. With 12 units in play the
  // minimum becomes 13, and the check fails without a unit being destroyed.
  gScenario.minUnits[1] = static_cast<u16>(inPlay + 1);  // player 1 is out at the next check
  gEndTurnRequest = 1;
  RunIdlePass();
  ASSERT_EQ(gCurrentScreen, gEndGameScreen);
  const u32 score0 = gScore[0], score1 = gScore[1];
  const u8 kind = gVictoryKind;
  // Further idle passes on the end screen must leave the scores, the victory kind and the end
  // flags as they are.
  for (int pass = 0; pass < 3; ++pass) RunIdlePass();
  EXPECT_EQ(gScore[0], score0) << "the victory hexes are scored once";
  EXPECT_EQ(gScore[1], score1);
  EXPECT_EQ(gVictoryKind, kind);
  EXPECT_EQ(gGameOver, 0);
  EXPECT_EQ(gScenarioEndRequest, 0);
}

// A human viewer gives way to the first human player, while a computer viewer keeps the view. With
// viewer 1 and both sides human the result is 0; with viewer 1 played by the computer it is 1.
TEST_F(ScenarioEndTest, TheViewerOrTheFirstHumanWatchesTheEnd) {
  struct Case {
    const char* what;
    u8 viewing;
    u8 computer0, computer1;
    u8 want;
  };
  const Case cases[] = {
      {"a human viewer who is not the first human", 1, 0, 0, 0},
      {"the first human views", 0, 0, 1, 0},
      {"the computer's view stays with the computer's side", 1, 0, 1, 1},
      {"no human at all: the viewer", 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    gPlayers[0].computer = c.computer0;
    gPlayers[1].computer = c.computer1;
    gViewingPlayer = c.viewing;
    // Starts with the side opposite the viewer, so in the last three cases FinishScenario has to
    // change the current player to pass.
    gCurrentPlayer = c.viewing == 0 ? 1 : 0;
    gWinner = 0;
    FinishScenario();
    EXPECT_EQ(+gCurrentPlayer, +c.want) << c.what;
    // The chosen side must accept input even if the computer played it until now, as in the last
    // two cases.
    EXPECT_EQ(+gPlayers[c.want].computer, 0) << c.what;
    EXPECT_EQ(gCurrentScreen, gEndGameScreen) << c.what;
  }
}

TEST_F(ScenarioEndTest, TheResultLinesByOutcomeInAndOutOfACampaign) {
  struct Case {
    const char* what;
    bool campaign;
    u8 winner, kind;
    u32 campaignResult;
    std::vector<std::pair<i32, u32>> lines;  // row, then a side name (>= 1000: side n - 1000) or a text
  };
  // Outside a campaign a side name stands on row 180 and the kind of victory on row 198: entry
  // 1001 is the name of side 1, entry 5 is text 5. A draw has one line. In a campaign the single
  // line follows the stored result, where 2 gives text 5, 1 gives text 6 and 0 gives text 7.
  const Case cases[] = {
      {"major victory of player 1", false, 1, 2, 0, {{180, 1001}, {198, 5}}},
      {"minor victory of player 0", false, 0, 1, 0, {{180, 1000}, {198, 6}}},
      {"a draw", false, 255, 0, 0, {{180, 8}}},
      {"no winner counts as a draw whatever the kind", false, 255, 2, 0, {{180, 8}}},
      {"campaign: major", true, 0, 2, 2, {{180, 5}}},
      {"campaign: minor", true, 0, 1, 1, {{180, 6}}},
      {"campaign: lost", true, 1, 2, 0, {{180, 7}}},
  };
  for (const Case& c : cases) {
    SetGameMode(c.campaign ? kModeCampaign : kModeScenarioGame);
    gScenarioNumber = 3;
    gCampaignScenarios[3].result = c.campaignResult;
    gWinner = c.winner;
    gVictoryKind = c.kind;
    LoadEndGameArt();
    // Set before the switch so that the two modes can be told apart: the end screen stops the
    // music outside a campaign and leaves the command alone inside one.
    gMusicCommand = kMusicPlay;
    switchToScreen(gEndGameScreen, gEndGameScreenCount);
    // Taken before Expected, which draws over the same bitmap.
    const std::vector<u8> shown = Frame();
    EXPECT_EQ(gMusicCommand, c.campaign ? kMusicPlay : kMusicStopAtOnce) << c.what;
    std::vector<std::pair<i32, std::string>> want;
    for (const auto& [y, n] : c.lines) want.emplace_back(y, n >= 1000 ? gSideNames[n - 1000] : TempText(n));
    EXPECT_TRUE(shown == Expected(want)) << c.what;
  }
  // The campaign table and the game mode are shared globals, so both are put back for later tests.
  gCampaignScenarios[3].result = 0;
  SetGameMode(kModeScenarioGame);
}

TEST_F(ScenarioEndTest, LookingAtTheMapRevealsItUntilAClickGoesOn) {
  // Fog must be on at the start, or its saving and return could not be seen. Revealing the map
  // stores the 1 in gSavedFogOfWar and clears gFogOfWarOn.
  gFogOfWarOn = 1;
  gSelectedUnit = FirstUnitOf(0);
  DecideForPlayer(0);
  RunIdlePass();
  ASSERT_EQ(gCurrentScreen, gEndGameScreen);
  Type("NY");  // no save, then look at the map
  EndGameScreenClick(gEndGameScreen);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, gMainGameScreenCount);
  EXPECT_EQ(gMapRevealed, 1);
  EXPECT_EQ(gFogOfWarOn, 0u);
  EXPECT_EQ(gSavedFogOfWar, 1u);
  EXPECT_EQ(gSelectedUnit, nullptr);
  EXPECT_EQ(gEndGameArt, nullptr);
  EXPECT_EQ(LitHexes(), static_cast<u32>(gMap.width) * gMap.height);

  // While the map is revealed, a click on it does not play a move; it ends the look, restores the
  // fog and goes to the main menu.
  GameMapLeftClick(GetGameMapElement());
  EXPECT_EQ(gFogOfWarOn, 1u) << "the fog option comes back";
  EXPECT_EQ(gMapRevealed, 0);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

TEST_F(ScenarioEndTest, ARightClickLeavesTheRevealedStrategicMapToo) {
  gFogOfWarOn = 1;
  // Chooses the form of the game screen without side bars, so the look at the map must come back
  // with that form's element count.
  EnterForm(false);
  DecideForPlayer(0);
  RunIdlePass();
  Type("NY");
  EndGameScreenClick(gEndGameScreen);
  EXPECT_EQ(gCurrentScreenCount, gMainGameScreenCountNoBars) << "the form the side bars show";
  ToggleStrategicMap();
  ASSERT_NE(gStrategicMapOn, 0);
  gMouseX = 100;
  gMouseY = 100;
  GameMapLeftClick(GetGameMapElement());
  EXPECT_EQ(gMapRevealed, 1) << "a left click on the strategic map only re-centres it";
  // Returns to the strategic map if the left click has left it, because the right click below must
  // be tested from there.
  if (gStrategicMapOn == 0) ToggleStrategicMap();
  ASSERT_NE(gStrategicMapOn, 0);
  GameMapRightClick(GetGameMapElement());
  EXPECT_EQ(gStrategicMapOn, 0);
  EXPECT_EQ(gFogOfWarOn, 1u);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

TEST_F(ScenarioEndTest, NoToBothQuestionsGoesToTheMainMenuAndYesSavesFirst) {
  // The save made in the second half is written into this folder.
  std::filesystem::create_directories(folder_ / "SAVE");
  DecideForPlayer(0);
  RunIdlePass();
  Type("NN");
  EndGameScreenClick(gEndGameScreen);
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gMapRevealed, 0);
  EXPECT_EQ(gEndGameArt, nullptr) << "leaving frees the picture";

  // Yes to the save: the save screen is pumped until a typed name has saved the game.
  LoadScenarioOntoGameScreen("C:\\SCEN\\midway.scn", true);
  gPlayers[0].computer = 0;
  DecideForPlayer(0);
  RunIdlePass();
  ASSERT_EQ(gCurrentScreen, gEndGameScreen);
  // Where the name field sits once the save screen is up.
  handlesavegame();
  ASSERT_EQ(gCurrentScreen, gLoadSaveScreen);
  const ElementRec* field = nullptr;
  for (u32 k = 0; k < gLoadSaveScreenCount; ++k)
    if (gLoadSaveScreen[k].id == 5) field = &gLoadSaveScreen[k];
  ASSERT_NE(field, nullptr);
  // Packs the point as mouse messages carry it, with y in the high 16 bits and x in the low 16. A
  // field at x 100, y 200, 40 wide and 20 high gives the point 120, 210.
  const u32 at = static_cast<u32>(((field->y + field->h / 2) << 16) | (field->x + field->w / 2));
  switchToScreen(gEndGameScreen, gEndGameScreenCount);
  // The queue order is the script: yes to saving, a click into the name field, then the typed
  // name. The single EndGameScreenClick below works through all of it.
  Type("Y");
  PostMessage(WM_MOUSEMOVE, 0, at);
  PostMessage(WM_LBUTTONDOWN, 1, at);
  PostMessage(WM_LBUTTONUP, 0, at);
  Type("fin\r\rN");  // the name, the message telling it was saved, no look at the map
  EndGameScreenClick(gEndGameScreen);
  // The name typed in lower case ends up as an upper-case file name with the SVG extension.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "SAVE" / "FIN.SVG"));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

TEST_F(ScenarioEndTest, RoutesAfterTheScenario) {
  struct Case {
    const char* what;
    bool campaign;
    i16 next;
    u32 count;
    AfterScenarioRoute want;
  };
  // The campaign flag is tested against a valid row first: without a campaign, row 3 still leads
  // to the main menu. Inside one, 31 is the last valid row, and -5 and 32 lie just outside the
  // accepted codes and rows. With a count of 0 the campaign has ended, whatever the next entry
  // holds.
  const Case cases[] = {
      {"outside a campaign", false, 3, 1, AfterScenarioRoute::MainMenu},
      {"the next scenario row", true, 3, 1, AfterScenarioRoute::NextScenario},
      {"the last row", true, 31, 1, AfterScenarioRoute::NextScenario},
      {"row 32 is past the table", true, 32, 1, AfterScenarioRoute::MainMenu},
      {"below the end codes", true, -5, 1, AfterScenarioRoute::MainMenu},
      {"an end code", true, -4, 1, AfterScenarioRoute::CampaignEnded},
      {"another end code", true, -2, 1, AfterScenarioRoute::CampaignEnded},
      {"no next entries", true, 3, 0, AfterScenarioRoute::CampaignEnded},
  };
  for (const Case& c : cases) EXPECT_EQ(RouteAfterScenario(c.campaign, c.next, c.count), c.want) << c.what;
}

// A clock that runs a second on each reading, so a timed wait on the way passes at once.
u32 gFastNow = 50000;
// Adds before returning, so the first reading is 51000 and the next 52000.
u32 FastClock() { return gFastNow += 1000; }

TEST_F(ScenarioEndTest, ALossThatDecidesTheGameClosesTheRecordingAndReopensTheGameScreen) {
  gPlayers[1].computer = 0;
  gCurrentPlayer = 0;
  StartReplayRecording();
  ASSERT_NE(gReplayFile, nullptr);
  EnterForm(false);
  // Leaves the game screen for the right menu, so the check below shows that the deciding loss
  // brings the game screen back.
  switchToScreen(gRightMenuScreen, gRightMenuScreenCount);
  u16 inPlay = 0;
  UnitRec* victim = nullptr;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    UnitRec* u = &gUnits[slot][1];
    if (!IsUnitInPlayYN(u)) continue;
    ++inPlay;
    // Ends up as the last unit in play of player 1, while inPlay counts them all.
    victim = u;
  }
  ASSERT_NE(victim, nullptr);
  // The minimum equals the present count, so the side is still in until the loss: with 12 units
  // and a minimum of 12, the eleventh remaining unit is one too few.
  gScenario.minUnits[1] = inPlay;  // one unit fewer puts player 1 out
  DestroyUnitAndCheckEnd(victim);
  EXPECT_NE(gGameOver, 0);
  EXPECT_EQ(gReplayFile, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gCurrentScreenCount, gMainGameScreenCountNoBars) << "the form the side bars show";
  // The loss itself only marks the game as over; the end screen waits for the idle pass.
  RunIdlePass();
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_EQ(gWinner, 0);
}

TEST_F(ScenarioEndTest, AClickThatDecidesTheGameClosesTheRecording) {
  gPlayers[1].computer = 0;
  gCurrentPlayer = 0;
  StartReplayRecording();
  ASSERT_NE(gReplayFile, nullptr);
  u16 inPlay = 0;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) inPlay += IsUnitInPlayYN(&gUnits[slot][1]) ? 1 : 0;
  gScenario.minUnits[1] = static_cast<u16>(inPlay + 1);  // the next check during the turn puts player 1 out
  // A click on an empty hex in view: nothing to move, but the end check follows it.
  const ElementRec* map = GetGameMapElement();
  bool found = false;
  // Searches four rows by four columns, starting one hex inside the view's corner; with viewY at 3
  // these are rows 4 to 7.
  for (u16 row = static_cast<u16>(gMap.viewY + 1); row < gMap.viewY + 5 && !found; ++row)
    for (u16 col = static_cast<u16>(gMap.viewX + 1); col < gMap.viewX + 5 && !found; ++col) {
      if (PickUnitAtHex(col, row) != nullptr) continue;
      const auto [x, y] = HexCentre(col, row);
      // A hex centre on or beyond the edge of the map element would not be a click on the map, so
      // such hexes are passed over.
      if (x <= map->view.x0 || x >= map->view.x1 || y <= map->view.y0 || y >= map->view.y1) continue;
      gMouseX = x;
      gMouseY = y;
      found = true;
    }
  ASSERT_TRUE(found);
  GameMapLeftClick(GetGameMapElement());
  EXPECT_NE(gGameOver, 0);
  EXPECT_EQ(gReplayFile, nullptr);
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  RunIdlePass();
  EXPECT_EQ(gCurrentScreen, gEndGameScreen);
}

TEST_F(ScenarioEndTest, TheHotSeatHandOverSavesForTheMainMenuOrGoesOnWhenTheDiskIsFull) {
  // First with room on the disk: the save screen opens with the hot-seat file pattern, and both
  // its ways out lead to the main menu.
  OpenHotSeatSaveScreen();
  EXPECT_EQ(gCurrentScreen, gLoadSaveScreen);
  EXPECT_STREQ(gLoadSavePattern, "*.sve");
  EXPECT_EQ(gLoadSaveMode, kSaveMode);
  EXPECT_EQ(gLoadSaveOkScreen, gMainMenuScreen);
  EXPECT_EQ(gLoadSaveCancelScreen, gMainMenuScreen);

  // A full disk: the player is told, and the next turn begins unsaved.
  LoadScenarioOntoGameScreen("C:\\SCEN\\midway.scn", true);
  // The stepping clock lets the timed waits of the hand-over pass without real time going by.
  SetTimerClock(FastClock);
  SetFreeDiskBytesForTest(1000);
  gCurrentPlayer = 0;
  gPlayers[0].computer = 0;
  UnitRec* unit = FirstUnitOf(0);
  ASSERT_NE(unit, nullptr);
  // Marks the unit as spent. The start of a turn gives movement back, so these two fields show
  // whether the next turn really began.
  unit->moved = 1;
  unit->movesLeft = 0;
  // Queued beforehand, because the call below does not return until its message has been closed.
  PostMessage(WM_CHAR, '\r', 0);  // closes the message
  OpenHotSeatSaveScreen();
  // The real disk figure comes back before the checks, so the small one does not reach later
  // tests.
  SetFreeDiskBytesForTest(kRealFreeDiskBytes);
  EXPECT_STREQ(gDlgOutText, TempText(208));
  EXPECT_NE(gCurrentScreen, gLoadSaveScreen);
  EXPECT_EQ(+unit->moved, 0) << "the turn began";
  EXPECT_GT(+unit->movesLeft, 0);
}

}  // namespace
