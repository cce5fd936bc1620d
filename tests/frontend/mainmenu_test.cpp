/*
 * Tests what a new scenario starts with, the pictures the menus need, and the main menu itself.
 * The first two groups work on their own heap, the picture tests also on a small data folder they
 * write themselves; the menu tests run on the whole program brought up on the demo folder. Most
 * menu tests find an element by its id and call its handlers directly, while the last one sends
 * SDL events through the message loop. Globe and campaign pictures share one big buffer, so
 * several checks are about which of the two pointers is still valid.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/reset.h"
#include "engine/equip.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "game/init.h"
#include "game/winmain.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "frontend/campaign_state.h"
#include "engine/texts.h"
#include "frontend/globe_state.h"
#include "frontend/mainmenu.h"
#include "screens/deploy_state.h"
#include "world/mapfile.h"
#include "world/scenario_state.h"
#include "world/units.h"
#include "kit.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"
#include "sound/music.h"
#include "world/turn_state.h"
#include "program_fixture.h"

namespace {

constexpr u32 kTestHeapSize = 200000;
// Places in gTempText from which the default scenario name and description are copied.
constexpr u32 kNameText = 46;
constexpr u32 kDescriptionText = 47;

// Runs SetNewScenarioDefaults on a fresh heap with texts the tests control. The two text entries
// are borrowed: they point into strings owned by the fixture, so they must be put back before the
// fixture goes, or the table would keep dangling pointers.
class NewScenarioDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kTestHeapSize));
    // With no text present the defaults are filled in; a pointer left over from an earlier heap
    // would be taken for a scenario's own text.
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    savedName_ = gTempText[kNameText];
    savedDescription_ = gTempText[kDescriptionText];
    gTempText[kNameText] = name_.data();
    gTempText[kDescriptionText] = description_.data();
  }
  void TearDown() override {
    gTempText[kNameText] = savedName_;
    gTempText[kDescriptionText] = savedDescription_;
    // Both texts live on the test heap, so the pointers are dropped before the heap is.
    gScenarioName = nullptr;
    gScenarioDescription = nullptr;
    ShutDownHeap();
  }

  std::string name_ = "New scenario";
  std::string description_ = "No description yet.";

 private:
  char* savedName_ = nullptr;
  char* savedDescription_ = nullptr;
};

TEST_F(NewScenarioDefaultsTest, StartsFromAClearedScenarioWithTheDefaultSettings) {
  // Filled with a value that is not zero, so each field that reads 0 afterwards shows that the
  // block really was cleared.
  std::memset(&gScenario, 0x5A, sizeof gScenario);
  std::memset(gPlayers, 0x5A, sizeof gPlayers);
  SetNewScenarioDefaults();

  EXPECT_EQ(+gScenario.facing, 0);
  EXPECT_EQ(+gScenario.month, 11);
  EXPECT_EQ(+gScenario.day, 8);
  EXPECT_EQ(+gScenario.year, 43);
  EXPECT_EQ(+gScenario.turnsPerDay, 5);
  EXPECT_EQ(+gScenario.daysPerTurn, 0);
  EXPECT_EQ(+gScenario.turns, 8);
  EXPECT_EQ(+gScenario.nations[0][0], 14);
  EXPECT_EQ(+gScenario.nations[0][1], 28);
  EXPECT_EQ(+gScenario.nations[0][2], 23);
  EXPECT_EQ(+gScenario.nations[0][3], 0);  // the block was cleared first
  EXPECT_EQ(+gScenario.nations[1][0], 0);
  EXPECT_EQ(+gScenario.night[5], 0);
  EXPECT_EQ(+gScenario.deployHexes[3][1].x, 0u);
  // The first three players get one nation each, although the third is absent. The settings below
  // it are the same for all players.
  for (u32 player = 0; player < kPlayerCount; ++player) {
    SCOPED_TRACE(player);
    EXPECT_EQ(+gScenario.nationCount[player], player < 3 ? 1 : 0);
    EXPECT_EQ(+gScenario.reinforcements[player], 10);
    EXPECT_EQ(+gScenario.lossLimit[player], 1000u);
    EXPECT_EQ(+gScenario.minUnits[player], 1);
    EXPECT_EQ(+gScenario.startPrestige[player], 1000);
    EXPECT_EQ(+gScenario.turnPrestige[29][player], 0);
    EXPECT_EQ(+gScenario.aiPrestige[0][player], 0);
    EXPECT_EQ(+gPlayers[player].side, player);
    EXPECT_EQ(+gPlayers[player].computer, 0u);
    EXPECT_EQ(gDeployDone[player], 0u);
  }
  EXPECT_EQ(+gPlayers[0].state, kPlayerActive);
  EXPECT_EQ(+gPlayers[1].state, kPlayerActive);
  EXPECT_EQ(+gPlayers[2].state, kPlayerAbsent);
  EXPECT_EQ(+gPlayers[0].stance, 1);
  EXPECT_EQ(+gPlayers[1].stance, 0);
}

TEST_F(NewScenarioDefaultsTest, DefaultTransportsAreTheFirstBuyableOfTheMainNation) {
  struct Transport {
    u8 unitClass;
    u8 nation;
  };
  // Ids 0..3; the first matching id of a nation wins.
  constexpr Transport kTable[] = {{1, 14}, {19, 14}, {18, 28}, {19, 14}};
  gEquipCount = std::size(kTable);
  // Only the plain data part of each record is cleared, through its base type, and the name is
  // then set by itself. The nations field has one bit for each nation, so nation 14 becomes 1 <<
  // 14.
  for (u32 id = 0; id < gEquipCount; ++id) {
    EquipRec& e = gEquipment[id];
    std::memset(static_cast<EquipDataRec*>(&e), 0, sizeof(EquipDataRec));
    e.name = const_cast<char*>("Transport");
    e.unitClass = kTable[id].unitClass;
    e.nations = 1u << kTable[id].nation;
    e.prestigeMultiple = 5;
    e.year = 40;
    e.month = 1;
    e.endYear = 45;
  }
  SetNewScenarioDefaults();
  // Player 0 has nation 14: id 0 is of another class, ids 1 and 3 are both class 19, and the lower
  // one wins. Player 1 has nation 28, whose only entry is id 2 of class 18. 0xFFFF means that
  // nothing was found.
  EXPECT_EQ(+gScenario.seaTransportEquip[0], 1);
  EXPECT_EQ(+gScenario.airTransportEquip[0], 0xFFFF);
  EXPECT_EQ(+gScenario.seaTransportEquip[1], 0xFFFF);
  EXPECT_EQ(+gScenario.airTransportEquip[1], 2);
  EXPECT_EQ(+gScenario.seaTransportEquip[2], 0xFFFF);
  EXPECT_EQ(+gScenario.airTransportEquip[2], 0xFFFF);
  EXPECT_EQ(+gScenario.seaTransportEquip[3], 0) << "players 3 to 5 are left cleared";
  // The names point at string literals, not at memory the table could own, so they are taken out
  // again before the count is reset.
  for (u32 id = 0; id < gEquipCount; ++id) gEquipment[id].name = nullptr;
  gEquipCount = 0;
}

TEST_F(NewScenarioDefaultsTest, EveryUnitSlotIsEmptyWithNoEquipment) {
  std::memset(gUnits, 0x5A, sizeof gUnits);
  // A pointer into the unit table must not outlive the clearing of that table, so it is expected
  // to be null afterwards.
  gDeployHoverUnit = &gUnits[3][1];
  SetNewScenarioDefaults();
  for (auto& row : gUnits)
    for (const UnitRec& unit : row) {
      ASSERT_EQ(+unit.equip, 0xFFFF);
      ASSERT_EQ(+unit.strength, 0);
      ASSERT_EQ(+unit.x, 0);
    }
  EXPECT_EQ(gDeployHoverUnit, nullptr);
}

TEST_F(NewScenarioDefaultsTest, DefaultTextsOnlyWhereTheScenarioHasNone) {
  SetNewScenarioDefaults();
  ASSERT_NE(gScenarioName, nullptr);
  ASSERT_NE(gScenarioDescription, nullptr);
  EXPECT_STREQ(gScenarioName, "New scenario");
  EXPECT_STREQ(gScenarioDescription, "No description yet.");
  // The block has the full buffer size however short the default text is, which leaves room for a
  // longer name to be written over it.
  EXPECT_GE(GetMemBlockSize(gScenarioName), kScenarioNameBufferSize);

  std::strcpy(gScenarioName, "My own");
  // Keeping the addresses as well as the text shows that the second call neither allocates again
  // nor copies over an existing name.
  char* const name = gScenarioName;
  char* const description = gScenarioDescription;
  SetNewScenarioDefaults();
  EXPECT_EQ(gScenarioName, name);
  EXPECT_EQ(gScenarioDescription, description);
  EXPECT_STREQ(gScenarioName, "My own");
}

TEST_F(NewScenarioDefaultsTest, LongTempTextsAreCutToTheirBuffers) {
  name_.assign(2047, 'n');
  description_.assign(600, 'd');
  // Assigning a longer text may move the string's storage, so the pointers taken in the set-up can
  // no longer be used and are fetched again.
  gTempText[kNameText] = name_.data();
  gTempText[kDescriptionText] = description_.data();
  SetNewScenarioDefaults();
  EXPECT_EQ(std::strlen(gScenarioName), kScenarioNameBufferSize - 1);
  EXPECT_EQ(std::strlen(gScenarioDescription), kScenarioDescriptionBufferSize - 1);
}

TEST_F(NewScenarioDefaultsTest, AfterAResetTheEditorStartsWithTheDefaultTextsAgain) {
  SetNewScenarioDefaults();
  std::strcpy(gScenarioName, "Edited");
  // Without the reset the name would stay Edited, since a text that is already there is kept. The
  // defaults returning shows that the reset drops both texts.
  ResetAllGameData();
  SetNewScenarioDefaults();
  EXPECT_STREQ(gScenarioName, "New scenario");
  EXPECT_STREQ(gScenarioDescription, "No description yet.");
}

// The menu's pictures as the demo kit writes them, read back through the archives.
class MenuArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process id and test name make the folder unique, so tests running side by side do not delete
    // each other's files.
    root_ = std::filesystem::temp_directory_path() / ("korvan_menuart_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    SetGameFolderForTest(root_.string());
    SetCdFolderForTest("");
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
    const datakit::Kit full = datakit::BuildKit();
    datakit::Kit kit;
    // Just the three picture files are taken over from the full kit, which keeps the folder
    // written for each test small. The folder has to be complete before the archives are opened.
    for (const char* file : {"mainmenu.shp", "globe.shp", "campaign.shp"}) {
      const datakit::FileEntry* entry = full.Find(file);
      ASSERT_NE(entry, nullptr) << file;
      kit.Add(entry->path, entry->bytes, entry->placement, entry->purpose);
    }
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(kit, root_.string(), &error)) << error;
    ASSERT_TRUE(InitVlx(&VlxReadFile, &VlxFreeFile));
    bigBuffer_.assign(kBigFatBufferSize, 0);
  }
  void TearDown() override {
    // The archives are closed before the folder that holds their files is removed.
    CloseVlx();
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }

  // Loads the file into the big buffer as the menu does; checks it fits and is a sound table.
  u8* LoadIntoBigBuffer(const char* name) {
    const i32 size = VlxGetFileSize(name);
    EXPECT_GT(size, 0) << name;
    EXPECT_LE(size, static_cast<i32>(kBigFatBufferSize)) << name;
    // Getting the buffer's own address back shows that the file was loaded in place. The result
    // therefore belongs to the fixture and must not be freed by the caller.
    u8* data = LoadDataFile(name, bigBuffer_.data(), kBigFatBufferSize, __LINE__, "mainmenu_test");
    EXPECT_EQ(data, bigBuffer_.data()) << name;
    EXPECT_TRUE(IsShapeFileValidYN(data, static_cast<u32>(size))) << name;
    return data;
  }

  std::filesystem::path root_;
  std::vector<u8> bigBuffer_;
};

TEST_F(MenuArtTest, MainMenuPicturesHaveTheBackgroundEightEqualButtonsAndTheCaptionPanel) {
  // Loaded without a buffer, so the data gets a heap block of its own, which the test has to free
  // at the end.
  u8* shapes = LoadDataFile("mainmenu.shp", nullptr, 0, __LINE__, "mainmenu_test");
  ASSERT_NE(shapes, nullptr);
  ASSERT_TRUE(IsShapeFileValidYN(shapes, static_cast<u32>(VlxGetFileSize("mainmenu.shp"))));
  ASSERT_GE(GetShapeCount(shapes), 18u);
  // A frame size packs the width into the upper 16 bits and the height into the lower 16, so the
  // background must be 640 by 480.
  EXPECT_EQ(GetShapeFrameSize(shapes, 0), (640u << 16) | 480u);
  const u32 buttonSize = GetShapeFrameSize(shapes, 1);
  // The screen takes the size of all its buttons from frame 1, so the other seven frames have to
  // match it.
  for (i32 frame = 2; frame <= 8; ++frame) EXPECT_EQ(GetShapeFrameSize(shapes, frame), buttonSize) << frame;
  // Buttons at x 231 and 333, 45 pixels apart: they must not overlap.
  EXPECT_LE(buttonSize >> 16, 102u);
  EXPECT_LE(buttonSize & 0xFFFF, 45u);
  const u32 caption = GetShapeFrameSize(shapes, 17);
  EXPECT_GT(caption >> 16, 0u);
  EXPECT_LE(230 + (caption >> 16), 640u);
  EXPECT_LE(420 + (caption & 0xFFFF), 480u);
  Freemem(shapes, __LINE__, "mainmenu_test");
}

TEST_F(MenuArtTest, GlobeHasItsPicturesAndBothMarkersInsideTheBigBuffer) {
  const u8* globe = LoadIntoBigBuffer("globe.shp");
  ASSERT_GE(GetShapeCount(globe), 32u);
  // The last two frames are not globe pictures: 32 frames leave 30 pictures, numbered 0 to 29,
  // which must all be of one size.
  const u32 pictures = GetShapeCount(globe) - 2;
  EXPECT_GE(pictures, 30u);  // frames 30 and 31 are the markers
  const u32 pictureSize = GetShapeFrameSize(globe, 0);
  for (u32 frame = 1; frame < pictures; ++frame)
    EXPECT_EQ(GetShapeFrameSize(globe, static_cast<i32>(frame)), pictureSize) << frame;
  EXPECT_LT(GetShapeFrameSize(globe, 30) >> 16, pictureSize >> 16);
  EXPECT_LT(GetShapeFrameSize(globe, 31) >> 16, pictureSize >> 16);
}

TEST_F(MenuArtTest, CampaignPictureFillsTheScreenInsideTheBigBuffer) {
  const u8* campaign = LoadIntoBigBuffer("campaign.shp");
  ASSERT_GE(GetShapeCount(campaign), 2u);
  EXPECT_EQ(GetShapeFrameSize(campaign, 0), (640u << 16) | 480u);
  EXPECT_EQ(GetShapeFrameSize(campaign, 1), (410u << 16) | 42u);
}

TEST(BigBufferPicturesTest, LoadingTheTileSetsDropsTheGlobeAndCampaignPictures) {
  u8 stale[16] = {};
  gGlobeShape = stale;
  gCampSelShape = stale;
  // Even with no tile set marked as used, both pointers must be dropped. They refer to the shared
  // big buffer, whose content cannot be relied on once tile sets are loaded.
  std::memset(gMap.tileSetUsed, 0, sizeof gMap.tileSetUsed);
  LoadMapTileSets();
  EXPECT_EQ(gGlobeShape, nullptr);
  EXPECT_EQ(gCampSelShape, nullptr);
}

// The program brought up on the demo folder, sitting on the main menu.
class MainMenuScreenTest : public programfix::ProgramTest {
 protected:
  static ElementRec& Element(i16 id) { return ElementOf(gMainMenuScreen, gMainMenuScreenCount, id); }
};

TEST_F(MainMenuScreenTest, StartsOnTheMenuInMainMenuModeWithTheTenElements) {
  EXPECT_TRUE(IsGameModeYN(kModeMainMenu));
  EXPECT_EQ(gFogOfWarOn, 1u);
  EXPECT_EQ(gMusicTheme, kMusicThemeTitle);
  ASSERT_EQ(gMainMenuScreenCount, kMainMenuElementCount);
  EXPECT_EQ(gMainMenuScreen[9].id, kMainMenuCaptionId);
  const i16 w = static_cast<i16>(GetShapeWidth(gMainMenuBackgroundShp, 1));
  const i16 h = static_cast<i16>(GetShapeHeight(gMainMenuBackgroundShp, 1));
  struct Expected {
    i16 id, x, y;
    u8 frame;
  };
  // Listed in the order of the screen's elements, which is not the order of the ids: id 10 comes
  // seventh and shows frame 4. Entry k of this table stands at element k + 1.
  constexpr Expected kButtons[] = {{1, 231, 241, 1}, {2, 231, 286, 2}, {3, 231, 331, 3}, {4, 333, 286, 6},
                                   {5, 333, 331, 7}, {6, 333, 241, 5}, {10, 231, 376, 4}, {7, 333, 376, 8}};
  for (u32 k = 0; k < std::size(kButtons); ++k) {
    const ElementRec& e = gMainMenuScreen[k + 1];
    SCOPED_TRACE(e.id);
    EXPECT_EQ(e.id, kButtons[k].id);
    EXPECT_EQ(e.x, kButtons[k].x);
    EXPECT_EQ(e.y, kButtons[k].y);
    EXPECT_EQ(e.w, w);
    EXPECT_EQ(e.h, h);
    EXPECT_EQ(e.state, kButtons[k].frame);
    EXPECT_NE(e.onLeftUp, nullptr);
    EXPECT_EQ(e.hotKey, 0u);
  }
}

TEST_F(MainMenuScreenTest, TheMenuIsDrawnWithItsPictureButtons) {
  RedrawScreen(gMainMenuScreen, gMainMenuScreenCount);
  // Each button shows its own frame of the picture table: compare a line through its middle.
  std::vector<u8> frame(640 * 480, 0);
  BitmapRec bitmap{frame.data(), 639, 479};
  ViewportRec view{&bitmap, 0, 0, 639, 479};
  for (u32 k = 1; k <= 8; ++k) {
    const ElementRec& e = gMainMenuScreen[k];
    BlitShape(&view, gMainMenuBackgroundShp, e.state, e.x, e.y);
    const i32 y = e.y + e.h / 2 + 6;  // below the label
    // Two pixels are left out at each end of the line, so only the inside of the button is
    // compared.
    for (i32 x = e.x + 2; x < e.x + e.w - 2; ++x)
      ASSERT_EQ(FramePixel(x, y), frame[y * 640 + x]) << "button " << e.id << " at " << x;
  }
}

TEST_F(MainMenuScreenTest, PointingAtAButtonShowsItsCaptionAndLeavingClearsIt) {
  ElementRec& scenario = Element(kMainMenuScenarioId);
  // Cleared first, so that a redraw requested on entering would show. Leaving the button, in
  // contrast, must ask for one.
  gRedrawNeeded = 0;
  scenario.onEnter(&scenario);
  EXPECT_STREQ(gHotText, gTempText[240]);
  EXPECT_EQ(gRedrawNeeded, 0u) << "the caption line is drawn at once";
  ElementRec& tutorial = Element(kMainMenuTutorialId);
  tutorial.onEnter(&tutorial);
  EXPECT_STREQ(gHotText, gTempText[246]);
  tutorial.onLeave(&tutorial);
  EXPECT_STREQ(gHotText, "");
  EXPECT_EQ(gRedrawNeeded, 1u);
}

TEST_F(MainMenuScreenTest, ALongTempTextIsCutToTheCaptionLine) {
  std::string longText(2047, 'x');
  char* saved = gTempText[239];
  gTempText[239] = longText.data();
  ElementRec& campaign = Element(kMainMenuCampaignId);
  campaign.onEnter(&campaign);
  // Put back before the check, because the long text is a local string and the table must not
  // point to it after the test.
  gTempText[239] = saved;
  EXPECT_EQ(std::strlen(gHotText), kHotTextSize - 1);
}

TEST_F(MainMenuScreenTest, CampaignAndScenarioReloadThePictureTheOtherReplaced) {
  ElementRec& campaign = Element(kMainMenuCampaignId);
  ElementRec& scenario = Element(kMainMenuScenarioId);
  campaign.onLeftUp(&campaign);
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));
  ASSERT_EQ(gCampSelShape, gBigFatBuffer);
  EXPECT_EQ(gGlobeShape, nullptr);
  EXPECT_EQ(GetShapeCount(gCampSelShape), 2u);

  // Both pictures are loaded to the start of the same buffer, so loading one destroys the other
  // and its pointer must become null. Going campaign, scenario, campaign shows that the picture is
  // read again: the frame count is back at 2, where the globe file has at least 32.
  scenario.onLeftUp(&scenario);
  EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
  EXPECT_EQ(gCampaignSide, kNoCampaignSide);
  ASSERT_EQ(gGlobeShape, gBigFatBuffer);
  EXPECT_EQ(gCampSelShape, nullptr);
  EXPECT_EQ(gGlobeFrameCount, GetShapeCount(gGlobeShape) - 2);

  campaign.onLeftUp(&campaign);
  ASSERT_EQ(gCampSelShape, gBigFatBuffer);
  EXPECT_EQ(gGlobeShape, nullptr);
  EXPECT_EQ(GetShapeCount(gCampSelShape), 2u) << "campaign.shp is in the buffer again";
}

TEST_F(MainMenuScreenTest, TheEditorStartsWithTheDefaultTextsEveryTime) {
  ElementRec& editor = Element(kMainMenuEditorId);
  // The second round is the real test: the first one leaves the name as Edited, and the way back
  // through the main menu must have dropped it.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    editor.onLeftUp(&editor);
    EXPECT_TRUE(IsGameModeYN(kModeScenarioEditor));
    EXPECT_EQ(gFullScreenMap, 1);
    EXPECT_EQ(gFogOfWarOn, 0u);
    EXPECT_EQ(gMusicCommand, kMusicStopAfterFade);
    ASSERT_NE(gScenarioName, nullptr);
    EXPECT_STREQ(gScenarioName, gTempText[46]);
    EXPECT_STREQ(gScenarioDescription, gTempText[47]);
    std::strcpy(gScenarioName, "Edited");
    // Makes sure there is a block to give up, so that the null check after returning to the menu
    // proves something.
    if (gBattleGenShapes == nullptr) gBattleGenShapes = static_cast<u8*>(std::malloc(16));
    // Back to the main menu, as the editor's exit does.
    switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
    EXPECT_EQ(gScenarioName, nullptr);
    EXPECT_TRUE(IsGameModeYN(kModeMainMenu));
    EXPECT_EQ(gFogOfWarOn, 1u);
    EXPECT_EQ(gBattleGenShapes, nullptr);
  }
}

TEST_F(MainMenuScreenTest, LoadStopsTheMusicButKeepsTheAmbienceSwitch) {
  gAmbienceOn = 1;
  ElementRec& load = Element(kMainMenuLoadId);
  load.onLeftUp(&load);
  EXPECT_EQ(gAmbienceOn, 1u);
  EXPECT_EQ(gMusicCommand, kMusicStopAtOnce);
}

TEST_F(MainMenuScreenTest, EnteringTheMenuTurnsTheTitleMusicOnOnlyWithSoundAndMusic) {
  struct Case {
    u8 sound, music;
    u32 command;
  };
  constexpr Case kCases[] = {{1, 1, kMusicPlay}, {0, 1, kMusicStopAtOnce}, {1, 0, kMusicStopAtOnce}};
  for (const Case& c : kCases) {
    gSoundOn = c.sound;
    gMusicOn = c.music;
    // Theme and command start from other values than a playing title, so the first case passes
    // only if entering the menu sets both. The theme changes to the title even when sound or music
    // is off.
    gMusicTheme = kMusicThemeGameplay;
    gMusicCommand = kMusicStopAtOnce;
    switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
    EXPECT_EQ(gMusicTheme, kMusicThemeTitle);
    EXPECT_EQ(gMusicCommand, c.command) << int(c.sound) << int(c.music);
  }
}

TEST_F(MainMenuScreenTest, QuitShutsDownAndTheLoopEndsWithExitCodeZero) {
  ElementRec& quit = Element(kMainMenuQuitId);
  quit.onLeftUp(&quit);
  EXPECT_TRUE(ShutDownHasRun());
  EXPECT_FALSE(MainWindowExists());
  MSG msg{};
  // The limit of 1000 messages makes the test fail instead of hang if the quit message never
  // arrives. GetMessage returns zero for WM_QUIT, which ends the loop with that message still in
  // msg.
  int passes = 0;
  while (GetMessage(&msg) && ++passes < 1000) DispatchMessage(&msg);
  EXPECT_EQ(msg.message, static_cast<u32>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(MainMenuScreenTest, DeveloperModeAddsTheTwoDeveloperButtons) {
  gDebugMode = 1;
  // The element list is built according to the debug switch at this moment, so it has to be
  // defined again after the switch changes. The two extra buttons come before the caption, which
  // moves from element 9 to 11.
  DefineMainMenuScreen();
  ASSERT_EQ(gMainMenuScreenCount, kMainMenuDebugElementCount);
  EXPECT_EQ(gMainMenuScreen[11].id, kMainMenuCaptionId);
  ElementRec& mapEditor = Element(kMainMenuMapEditorId);
  ElementRec& equipEditor = Element(kMainMenuEquipEditorId);
  EXPECT_EQ(mapEditor.x, 0);
  EXPECT_EQ(mapEditor.y, 400);
  EXPECT_EQ(equipEditor.y, 300);
  EXPECT_STREQ(mapEditor.text, "*Map Editor");
  EXPECT_EQ(mapEditor.shapes, gButtonShapes);

  // The map editor button changes only the full-screen switch and its own pressed look.
  gFullScreenMap = 0;
  // Remembered to show that this button, unlike the scenario editor's, leaves the game mode alone.
  const u32 mode = gGameMode;
  mapEditor.onLeftDown(&mapEditor);
  EXPECT_EQ(mapEditor.frames[0], 3);
  mapEditor.onLeftUp(&mapEditor);
  EXPECT_EQ(gFullScreenMap, 1);
  EXPECT_EQ(gGameMode, mode);
  EXPECT_EQ(mapEditor.frames[0], 3) << "stays pressed until the mouse leaves";
  // Frame 3 is the pressed look and 2 the released one. The first leave releases the button and
  // asks for a redraw; the second finds it already released.
  mapEditor.onLeave(&mapEditor);
  EXPECT_EQ(mapEditor.frames[0], 2);
  EXPECT_EQ(gRedrawNeeded, 1u);
  mapEditor.onLeave(&mapEditor);
  EXPECT_EQ(gRedrawNeeded, 0u) << "leaving a released button cancels the redraw";
}

// The whole road through the window system: SDL events become messages, the window procedure
// hands them to the menu's elements, and the loop ends on the quit button.
class MainMenuScriptedTest : public MainMenuScreenTest {
 protected:
  // Reads the whole file in one go. If it cannot be opened, the result is empty, so callers must
  // check the size before reading at fixed places.
  static std::vector<u8> ReadFile(const std::filesystem::path& path) {
    std::vector<u8> bytes(std::filesystem::file_size(path));
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return {};
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
  }
  // Puts four bytes together with the lowest first, as BMP headers store numbers: 0x80, 0x02, 0, 0
  // gives 640. The top byte is widened to unsigned before the shift, so it cannot run into the
  // sign bit. The caller must make sure that four bytes are there.
  static u32 U32At(const std::vector<u8>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<u32>(b[at + 3]) << 24);
  }
};

// One session in four steps, with quitting last because it shuts the program down and leaves no
// screen to look at.
TEST_F(MainMenuScriptedTest, HoverCaptionScreenshotAndQuit) {
  const ElementRec& campaign = Element(kMainMenuCampaignId);
  const ElementRec& quit = Element(kMainMenuQuitId);
  ASSERT_TRUE(Run({Motion(campaign.x + 10, campaign.y + 10)}));
  EXPECT_STREQ(gHotText, gTempText[239]);

  // Ctrl+C: the program's own screenshot of the frame, caption line and all.
  ASSERT_TRUE(Run({Key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), Key(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL)}));
  const std::filesystem::path shot = folder_ / "screen0.bmp";
  ASSERT_TRUE(std::filesystem::exists(shot));
  // Kept beside the test run for a look at it.
  const std::filesystem::path outputFolder = std::filesystem::current_path() / "test_output";
  std::filesystem::create_directories(outputFolder);
  std::filesystem::copy_file(shot, outputFolder / "mainmenu_screenshot.bmp",
                             std::filesystem::copy_options::overwrite_existing);
  const std::vector<u8> bmp = ReadFile(shot);
  // An 8-bit BMP has a 14-byte file header, a 40-byte info header and 256 colours of four bytes:
  // 1078 bytes before the pixels. This check also covers the fixed header places read below: the
  // pixel offset at 10, the width at 18, the height at 22 and the depth at 28.
  ASSERT_GE(bmp.size(), 1078u + 640u * 480u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32At(bmp, 18), 640u);
  EXPECT_EQ(U32At(bmp, 22), 480u);
  EXPECT_EQ(bmp[28], 8) << "8 bits per pixel";
  // Rows run bottom-up: a pixel inside each button equals the frame's pixel there.
  const u32 offset = U32At(bmp, 10);
  for (u32 k = 1; k <= 8; ++k) {
    const ElementRec& e = gMainMenuScreen[k];
    // Three points inside each button: near the top left corner, near the middle of the bottom
    // edge and near the middle of the right edge.
    for (const auto& [dx, dy] : {std::pair{4, 4}, std::pair{e.w / 2, e.h - 6}, std::pair{e.w - 5, e.h / 2}}) {
      const i32 x = e.x + dx, y = e.y + dy;
      // Screen row 479 is the first row in the file and row 0 the last. Rows need no padding,
      // since 640 is a multiple of four.
      EXPECT_EQ(bmp[offset + (479 - y) * 640 + x], FramePixel(x, y)) << "button " << e.id << " (" << x << ", " << y << ")";
      EXPECT_NE(FramePixel(x, y), 0) << "the button is drawn";
    }
  }

  const ElementRec& caption = Element(kMainMenuCaptionId);
  u32 textPixels = 0;
  // Counts the pixels of colour 3 along the middle line of the caption. Any number above zero will
  // do, so the check does not depend on the exact shape of the letters.
  for (i32 x = caption.x; x < caption.x + caption.w; ++x)
    textPixels += FramePixel(x, caption.y + caption.h / 2) == 3 ? 1 : 0;
  EXPECT_GT(textPixels, 0u) << "the caption shows the button's text";

  // The point lies left of all the buttons, the first of which begins at x 231, so the pointer
  // leaves the campaign button without entering another.
  ASSERT_TRUE(Run({Motion(20, 20)}));
  EXPECT_STREQ(gHotText, "") << "leaving the button clears the caption";

  // Run gives false once the message loop has ended, so here, unlike in the steps before, false is
  // the success.
  EXPECT_FALSE(Run({Motion(quit.x + 10, quit.y + 10), Button(true, quit.x + 10, quit.y + 10),
                    Button(false, quit.x + 10, quit.y + 10)}))
      << "the quit button ends the loop";
  EXPECT_EQ(exitCode_, 0);
  EXPECT_TRUE(ShutDownHasRun());
}

}  // namespace
