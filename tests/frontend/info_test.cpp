// The information and tutorial screens: their buttons and help lines, the backdrop the information
// screen keeps while the glossary and the audio options are up, the tutorial's choice and start,
// and the scripted way through both from the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "frontend/audio.h"
#include "frontend/audio_state.h"
#include "frontend/campaign_state.h"
#include "frontend/glossary.h"
#include "frontend/glossary_state.h"
#include "frontend/info.h"
#include "frontend/transitbg.h"
#include "frontend/tutorial.h"
#include "program_fixture.h"
#include "world/fileflags.h"
#include "world/turn_state.h"
#include "world/unitsounds.h"
#include "world/units_state.h"

namespace {

// Walks the information and tutorial screens with clicks sent through the program, and calls an
// element's handler directly where a single step is wanted. Results are read from the current
// screen, the game mode, the shared help text and the frame's pixels. Click acts on the screen
// that is up, so a test has to reach a screen before it clicks there, and the longer tests check
// gCurrentScreen between steps. The derived fixtures drop or replace one game file to show how the
// same path behaves without it. FatalSeen carries a fatal error's message out of the program as an
// exception.
struct FatalSeen {
  std::string message;
};
// Throwing keeps control from returning to the code that reported the error. The message is copied
// into a string, so it does not depend on the caller's buffer.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

class InfoScreensTest : public programfix::ProgramTest {
 protected:
  ElementRec& Info(i16 id) { return ElementOf(gInfoScreen, gInfoScreenCount, id); }
  ElementRec& Tutorial(i16 id) { return ElementOf(gTutorialScreen, gTutorialScreenCount, id); }
  ElementRec& Glossary(i16 id) { return ElementOf(gGlossaryScreen, gGlossaryScreenCount, id); }
  ElementRec& MainMenu(i16 id) { return ElementOf(gMainMenuScreen, gMainMenuScreenCount, id); }
  ElementRec& AudioDone() { return ElementOf(gAudioScreen, gAudioScreenCount, kAudioDoneId); }
  // Needs the main menu on the screen, since it clicks the button there.
  void OpenInfo() {
    ASSERT_TRUE(Click(MainMenu(kMainMenuInfoId)));
    ASSERT_EQ(gCurrentScreen, gInfoScreen);
  }
  // Units of a side still in play.
  static u32 UnitsOf(u8 side) {
    u32 n = 0;
    for (const auto& row : gUnits)
      for (const UnitRec& u : row)
        if (u.strength > 0 && u.equip != 0xFFFF && u.owner == side) ++n;
    return n;
  }
};

TEST_F(InfoScreensTest, HelpLinesByElement) {
  OpenInfo();
  struct Case {
    i16 id;
    u32 text;
  };
  // The numbers are places in gTempText. Leaving must empty the help line, or the next element
  // could pass on the text of the one before.
  for (Case c : {Case{kInfoBackId, 21}, Case{kInfoGlossaryId, 226}, Case{kInfoIntroId, 227}, Case{kInfoCreditsId, 228},
                 Case{kInfoAudioId, 229}}) {
    ElementRec& e = Info(c.id);
    e.onEnter(&e);
    EXPECT_STREQ(gHotText, gTempText[c.text]) << c.id;
    e.onLeave(&e);
    EXPECT_STREQ(gHotText, "") << c.id;
  }
  ElementRec& back = Info(kInfoBackId);
  // Press and then leave without a release: the value goes to 44 and has to come back to 45, or
  // the button would stay drawn as pressed.
  back.onLeftDown(&back);
  EXPECT_EQ(back.value, 44u) << "pressed";
  back.onLeave(&back);
  EXPECT_EQ(back.value, 45u);
}

TEST_F(InfoScreensTest, ThePanelIsCentredWithItsButtonsAtTheirOffsets) {
  const i32 w = GetShapeWidth(gInfoScreenShapes, 0), h = GetShapeHeight(gInfoScreenShapes, 0);
  // Half of the 640 by 480 screen less half of the panel. A panel of 300 by 200 would start at
  // 170, 140, and its Glossary button would lie at 220, 186.
  const i32 x = 320 - w / 2, y = 240 - h / 2;
  struct Case {
    i16 id;
    i32 dx, dy;
  };
  for (Case c : {Case{kInfoBackId, 118, 141}, Case{kInfoTitleId, 50, 18}, Case{kInfoGlossaryId, 50, 46},
                 Case{kInfoIntroId, 50, 90}, Case{kInfoCreditsId, 158, 46}, Case{kInfoAudioId, 158, 90}}) {
    EXPECT_EQ(Info(c.id).x, x + c.dx) << c.id;
    EXPECT_EQ(Info(c.id).y, y + c.dy) << c.id;
  }
  // Both buttons are in the row at 46, at offsets 50 and 158, so the left one may be at most 108
  // pixels wide.
  EXPECT_LE(Info(kInfoGlossaryId).x + Info(kInfoGlossaryId).w, Info(kInfoCreditsId).x) << "buttons do not overlap";
}

// The backdrop is read once: the glossary and the audio options keep it; Back frees it.
TEST_F(InfoScreensTest, TheBackdropIsKeptAcrossGlossaryAndAudioAndFreedByBack) {
  OpenInfo();
  // The address is remembered and compared after each visit; a backdrop that was freed and not
  // read again would show as null.
  u8* backdrop = gTransitionBackground;
  ASSERT_NE(backdrop, nullptr);
  ASSERT_TRUE(Click(Info(kInfoGlossaryId)));
  ASSERT_EQ(gCurrentScreen, gGlossaryScreen);
  ASSERT_TRUE(Click(Glossary(kGlossaryDoneId)));
  ASSERT_EQ(gCurrentScreen, gInfoScreen);
  EXPECT_EQ(gTransitionBackground, backdrop);
  for (i16 movie : {kInfoIntroId, kInfoCreditsId}) {
    ASSERT_TRUE(Click(Info(movie)));
    EXPECT_EQ(gCurrentScreen, gInfoScreen) << "after movie " << movie;
    EXPECT_TRUE(IsGameModeYN(kModeMainMenu)) << "the clip gives the mode back";
    EXPECT_EQ(gTransitionBackground, backdrop);
  }
  ASSERT_TRUE(Click(Info(kInfoAudioId)));
  ASSERT_EQ(gCurrentScreen, gAudioScreen);
  // The marker is set while the audio options are up and is not checked on the way back through
  // Info; the main menu's reset is what puts -1 there.
  EXPECT_EQ(gHitSoundId, kAudioMarker);
  ASSERT_TRUE(Click(AudioDone()));
  ASSERT_EQ(gCurrentScreen, gInfoScreen) << "Done goes back to the screen that opened the audio options";
  EXPECT_EQ(gTransitionBackground, backdrop);
  ASSERT_TRUE(Click(Info(kInfoBackId)));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gTransitionBackground, nullptr);
  EXPECT_EQ(gHitSoundId, -1) << "the main menu's reset clears the marker";
}

// Drops transit.shp, the file behind the backdrop, so the information screen has to open without
// it.
class InfoWithoutBackdropTest : public InfoScreensTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "transit.shp"; }
};

TEST_F(InfoWithoutBackdropTest, ThePanelIsDrawnOnTheClearedScreen) {
  OpenInfo();
  EXPECT_EQ(gTransitionBackground, nullptr);
  // The panel is centred, so a pixel this near the corner belongs to the background.
  EXPECT_EQ(FramePixel(2, 2), 0) << "the cleared screen around the panel";
  const ElementRec& glossary = Info(kInfoGlossaryId);
  EXPECT_NE(FramePixel(glossary.x + glossary.w / 2, glossary.y + glossary.h / 2), 0);
}

TEST_F(InfoScreensTest, TheTutorialChoiceIsKeptBetweenVisits) {
  ASSERT_EQ(gTutorialNaval, 0u) << "the land tutorial on the first visit";
  ASSERT_TRUE(Click(MainMenu(kMainMenuTutorialId)));
  ASSERT_EQ(gCurrentScreen, gTutorialScreen);
  const ElementRec& naval = Tutorial(kTutorialNavalId);
  const ElementRec& land = Tutorial(kTutorialLandId);
  // Both halves are sampled before the click, because choosing one must recolour the other as
  // well. The same two points are read again afterwards.
  const u8 landLit = FramePixel(land.x + 20, land.y + 200), navalDim = FramePixel(naval.x + 20, naval.y + 200);
  ASSERT_TRUE(Click(naval));
  EXPECT_EQ(gTutorialNaval, 1u);
  EXPECT_NE(FramePixel(land.x + 20, land.y + 200), landLit) << "the land half is recoloured now";
  EXPECT_NE(FramePixel(naval.x + 20, naval.y + 200), navalDim);
  EXPECT_STREQ(gHotText, gTempText[268]);
  ElementRec& start = Tutorial(kTutorialStartId);
  // The line for Start depends on the choice: 267 with the naval tutorial and 266 with the land
  // one, which is checked after the second visit.
  start.onEnter(&start);
  EXPECT_STREQ(gHotText, gTempText[267]) << "Start names the chosen tutorial";
  start.onLeave(&start);
  ASSERT_TRUE(Click(Tutorial(kTutorialBackId)));
  ASSERT_EQ(gCurrentScreen, gMainMenuScreen);
  ASSERT_TRUE(Click(MainMenu(kMainMenuTutorialId)));
  EXPECT_EQ(gTutorialNaval, 1u);
  ASSERT_TRUE(Click(land));
  EXPECT_EQ(gTutorialNaval, 0u);
  start.onEnter(&start);
  EXPECT_STREQ(gHotText, gTempText[266]);
}

// Both tutorials start as a plain scenario game: outside any campaign, the human on the
// tutorial's side.
TEST_F(InfoScreensTest, StartPlaysTheChosenTutorialAsAScenarioGame) {
  struct Case {
    u32 naval;
    u8 human;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}}) {
    ASSERT_TRUE(Click(MainMenu(kMainMenuTutorialId)));
    ASSERT_EQ(gCurrentScreen, gTutorialScreen);
    // The choice is set directly, as the clicks on the halves have their own test.
    gTutorialNaval = c.naval;
    // Both globals are given leftovers on purpose. Without them the checks below could pass even
    // if Start reset neither.
    gCampaignSide = 0;  // what a campaign left behind
    gSaveGame = 1;
    ASSERT_TRUE(ClickAndOpenTheTurn(Tutorial(kTutorialStartId)));
    ASSERT_EQ(gCurrentScreen, gMainGameScreen) << "naval " << c.naval;
    EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
    EXPECT_EQ(gCampaignSide, kNoCampaignSide);
    EXPECT_EQ(gSaveGame, 0u);
    EXPECT_EQ(+gPlayers[c.human].computer, 0);
    EXPECT_EQ(+gPlayers[1 - c.human].computer, 1);
    EXPECT_GT(UnitsOf(c.human), UnitsOf(static_cast<u8>(1 - c.human))) << "the human side has the larger force";
    // The next pass begins with a click on the main menu, so that screen has to be up again.
    switchToScreen(gMainMenuScreen, gMainMenuScreenCount);
  }
}

// Takes away just the naval scenario; the tutorial screen itself still opens, and the failure
// comes when Start is clicked.
class TutorialMissingScenarioTest : public InfoScreensTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "SCEN\\navtut.scn"; }
};

TEST_F(TutorialMissingScenarioTest, AMissingTutorialLeavesTheScreenAsItWas) {
  ASSERT_TRUE(Click(MainMenu(kMainMenuTutorialId)));
  gTutorialNaval = 1;
  ASSERT_TRUE(Click(Tutorial(kTutorialStartId)));
  EXPECT_EQ(gCurrentScreen, gTutorialScreen);
  EXPECT_TRUE(IsGameModeYN(kModeMainMenu));
  EXPECT_EQ(Tutorial(kTutorialStartId).value, 31u);
}

// The real tutorial.shp is dropped and eight bytes are added under the same name. The file is
// therefore found, and the failure comes from reading its contents, not from its absence.
class TutorialBadShapesTest : public InfoScreensTest {
 protected:
  bool KeepFile(const std::string& path) const override { return path != "tutorial.shp"; }
  void AddFiles(datakit::Kit& kit) const override {
    kit.Add("tutorial.shp", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, datakit::Placement::Archive, "test");
  }
};

TEST_F(TutorialBadShapesTest, AMalformedPictureIsFatalWithItsMessage) {
  gFatalErrorTestHook = &ThrowFatal;
  std::string message;
  try {
    // The handler is called directly, so the exception passes straight from it to the catch below.
    // If nothing is thrown, the message stays empty and the comparison fails.
    MainMenu(kMainMenuTutorialId).onLeftUp(&MainMenu(kMainMenuTutorialId));
  } catch (const FatalSeen& seen) {
    message = seen.message;
  }
  // Taken out again before the checks, so that a later fatal error does not throw into code that
  // has no catch for it.
  gFatalErrorTestHook = nullptr;
  EXPECT_EQ(message, "Unable to read gTutorialShapes shapes.\n");
  EXPECT_EQ(gTutorialShapes, nullptr);
}

// Main menu -> Info -> Glossary -> a flag, a class, a cell -> the description in its box -> Done
// -> Audio -> Done -> Back -> Tutorial -> the naval half -> Start: the tutorial is played.
TEST_F(InfoScreensTest, ScriptedRunThroughInformationGlossaryAudioAndTutorial) {
  OpenInfo();
  ASSERT_TRUE(Click(Info(kInfoGlossaryId)));
  ASSERT_EQ(gCurrentScreen, gGlossaryScreen);
  EXPECT_EQ(+gGlossaryNation, 28);

  // Flag and class buttons are numbered in order from their first id, so adding 14 picks nation
  // 14, and adding 15 below picks class 15.
  ASSERT_TRUE(Click(Glossary(kGlossaryFirstFlagId + 14)));
  EXPECT_EQ(+gGlossaryNation, 14);
  ASSERT_TRUE(Click(Glossary(kGlossaryFirstClassId + 15)));
  EXPECT_EQ(+gGlossaryUnitClass, 15);
  ASSERT_GE(gGlossaryCount, 2) << "the demo's nation 14 has more than one fighter";
  const ElementRec& box = Glossary(kGlossaryTextId);
  // Counts the pixels of colour 1 inside the description box, skipping its top four rows. It reads
  // the current frame, so it can be called again after each click.
  auto boxInk = [&] {
    u32 ink = 0;
    for (i32 y = box.y + 4; y < box.y + box.h; ++y)
      for (i32 x = box.x; x < box.x + box.w; ++x) ink += FramePixel(x, y) == 1 ? 1 : 0;
    return ink;
  };
  // No cell has been clicked yet: choosing the class must by itself select and describe the first
  // entry.
  const u32 firstInk = boxInk();
  EXPECT_GT(firstInk, 0u) << "the first fighter's description is drawn in the box";
  ASSERT_TRUE(Click(Glossary(kGlossaryFirstCellId + 1)));
  EXPECT_EQ(gGlossarySelection, 1);
  ASSERT_NE(gGlossaryText, nullptr);
  // The description has to contain the second entry's own name, which the text left from the first
  // entry would be unlikely to do.
  EXPECT_NE(std::string(gGlossaryText).find(gEquipment[gGlossaryList[1]].name), std::string::npos);
  EXPECT_GT(boxInk(), 0u);
  EXPECT_STREQ(gHotText, "") << "the cell has no help line";

  ASSERT_TRUE(Click(Glossary(kGlossaryDoneId)));
  ASSERT_EQ(gCurrentScreen, gInfoScreen);
  ASSERT_TRUE(Click(Info(kInfoAudioId)));
  ASSERT_EQ(gCurrentScreen, gAudioScreen);
  ASSERT_TRUE(Click(AudioDone()));
  ASSERT_EQ(gCurrentScreen, gInfoScreen);
  ASSERT_TRUE(Click(Info(kInfoBackId)));
  ASSERT_EQ(gCurrentScreen, gMainMenuScreen);

  ASSERT_TRUE(Click(MainMenu(kMainMenuTutorialId)));
  ASSERT_EQ(gCurrentScreen, gTutorialScreen);
  ASSERT_TRUE(Click(Tutorial(kTutorialNavalId)));
  ASSERT_TRUE(ClickAndOpenTheTurn(Tutorial(kTutorialStartId)));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(+gPlayers[1].computer, 0) << "the naval tutorial's side is the human's";
  // Looks for a unit of player 1 with strength left and class 11. The equipment number is compared
  // with gEquipCount before it is used as an index, so slots with a number outside the table are
  // passed over.
  bool carrier = false;
  for (const auto& row : gUnits)
    for (const UnitRec& u : row)
      if (u.strength > 0 && u.equip < gEquipCount && u.owner == 1 && gEquipment[u.equip].unitClass == 11)
        carrier = true;
  EXPECT_TRUE(carrier) << "the tutorial's carrier group is on the map";
}

}  // namespace
