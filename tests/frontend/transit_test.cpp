// The campaign briefing on the demo game: which page a campaign's state shows, the briefing's
// text, voice-over and pictures, the choice of the next scenario, and the roads through it from
// the options' start and from the end of a campaign scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/movieplay.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "frontend/campaign_state.h"
#include "engine/vfx.h"
#include "frontend/pickcamp.h"
#include "frontend/scentable.h"
#include "frontend/transit.h"
#include "frontend/transit_state.h"
#include "frontend/transitbg.h"
#include "game/scenarioend.h"
#include "program_fixture.h"
#include "sound/music.h"
#include "screens/deploy_state.h"
#include "tov.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"
#include "world/units_state.h"

namespace {

TEST(BriefingNamesTest, PageByCampaignState) {
  struct Case {
    const char* what;
    u16 scenario;
    u8 count, over, ending, side;
    const char* text;
    const char* voice;
  };
  // The columns are the arguments of ChooseBriefingNames in order. While the count is not 1, the
  // rows 8 and 18, 4 and 19, 9 and 14, and 5 and 6 share a choice page numbered 00 to 03. Once the
  // count is 1, row 8 has its own page again. With the campaign over, the ending decides: a loss
  // keeps the row's number, while a win is named by its degree and the side.
  const Case cases[] = {
      {"row 8 while the count is 0", 8, 0, 0, 0, 0, "cbrf_00.txt", "vo_c_00.mus"},
      {"row 18", 18, 0, 0, 0, 1, "cbrf_00.txt", "vo_c_00.mus"},
      {"row 4", 4, 0, 0, 0, 0, "cbrf_01.txt", "vo_c_01.mus"},
      {"row 19", 19, 2, 0, 0, 0, "cbrf_01.txt", "vo_c_01.mus"},
      {"row 9", 9, 3, 0, 0, 0, "cbrf_02.txt", "vo_c_02.mus"},
      {"row 14", 14, 0, 0, 0, 0, "cbrf_02.txt", "vo_c_02.mus"},
      {"row 5", 5, 2, 0, 0, 0, "cbrf_03.txt", "vo_c_03.mus"},
      {"row 6", 6, 0, 0, 0, 0, "cbrf_03.txt", "vo_c_03.mus"},
      {"a choice page's own row once chosen", 8, 1, 0, 0, 0, "brf_08.txt", "vo_i_08.mus"},
      {"any other row", 3, 0, 0, 0, 0, "brf_03.txt", "vo_i_03.mus"},
      {"another row after a choice", 7, 1, 0, 0, 1, "brf_07.txt", "vo_i_07.mus"},
      {"lost, either side", 7, 1, 1, 0, 1, "dbrf_07.txt", "vo_l_07.mus"},
      {"lost on a choice row", 5, 0, 1, 0, 0, "dbrf_05.txt", "vo_l_05.mus"},
      {"minor win, side 1", 2, 1, 1, 1, 1, "c_m_usa.txt", "c_m_usa.mus"},
      {"minor win, side 0", 2, 1, 1, 1, 0, "c_m_jpn.txt", "c_m_jpn.mus"},
      {"major win, side 1", 2, 1, 1, 2, 1, "c_d_usa.txt", "c_d_usa.mus"},
      {"major win, side 0", 2, 2, 1, 2, 0, "c_d_jpn.txt", "c_d_jpn.mus"},
  };
  for (const Case& c : cases) {
    const BriefingNames names = ChooseBriefingNames(c.scenario, c.count, c.over, c.ending, c.side);
    EXPECT_STREQ(names.text, c.text) << c.what;
    EXPECT_STREQ(names.voice, c.voice) << c.what;
  }
}

TEST(BriefingNamesTest, ClipByCampaignState) {
  struct Case {
    u16 scenario;
    u8 over, ending, side;
    const char* name;
  };
  // While the campaign runs, the clip is the row in two digits and the ending is ignored, as row 2
  // with ending 2 shows. Once it is over, the row no longer counts: side and ending choose the
  // clip, and both degrees of victory share one.
  for (Case c : {Case{7, 0, 0, 1, "07.smk"}, Case{2, 0, 2, 0, "02.smk"}, Case{3, 1, kCampaignLost, 1, "lose-USA.smk"},
                 Case{3, 1, kCampaignMinorWin, 1, "win-USA.smk"}, Case{3, 1, kCampaignMajorWin, 1, "win-USA.smk"},
                 Case{3, 1, kCampaignLost, 0, "lose-jpn.smk"}, Case{3, 1, kCampaignMinorWin, 0, "win-jpn.smk"},
                 Case{3, 1, kCampaignMajorWin, 0, "win-jpn.smk"}}) {
    EXPECT_STREQ(ChooseCampaignMovie(c.scenario, c.over, c.ending, c.side).name, c.name)
        << c.scenario << " " << +c.over << " " << +c.ending << " " << +c.side;
  }
}

TEST(BriefingNamesTest, EndingsOfTheNextList) {
  struct Case {
    i16 next;
    bool ending;
    u8 kind;
  };
  // The three endings are -4, -3 and -2. Their neighbours -5 and -1 must not count as endings, and
  // neither may 0, which is a row like any other.
  for (Case c : {Case{-5, false, 0}, Case{-4, true, kCampaignLost}, Case{-3, true, kCampaignMinorWin},
                 Case{-2, true, kCampaignMajorWin}, Case{-1, false, 0}, Case{0, false, 0}, Case{7, false, 0}}) {
    EXPECT_EQ(IsCampaignEndingYN(c.next), c.ending) << c.next;
    // CampaignEndingOf is asked about endings alone; for other values this test sets no
    // expectation.
    if (c.ending) {
      EXPECT_EQ(CampaignEndingOf(c.next), c.kind) << c.next;
    }
  }
}

struct FatalSeen {
  std::string message;
};
// Throwing takes control out of the code that reported the error and carries its message to the
// test, which compares it.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

// An injected clock that moves on by itself, so waits on it end.
u32 gFakeNow = 0;
// Each reading adds 20 to the time. The clock is handed over as a plain function pointer, so its
// state has to be a global.
u32 SteppingClock() { return gFakeNow += 20; }

class TransitTest : public programfix::ProgramTest {
 protected:
  void TearDown() override {
    // This runs after a failed assertion too, so the throwing hook does not stay behind for the
    // next test.
    gFatalErrorTestHook = nullptr;
    ProgramTest::TearDown();
  }

  // Gives a reference into the screen's own element table, so positions and values read through it
  // are those of the current layout.
  ElementRec& T(i16 id) { return ElementOf(gTransitionScreen, gTransitionScreenCount, id); }

  static std::string DemoText(const char* name) {
    const datakit::FileEntry* file = programfix::DemoKit().Find(name);
    EXPECT_NE(file, nullptr) << name;
    // EXPECT_NE does not stop the function, so a missing file needs its own way out before the
    // bytes are touched.
    return file == nullptr ? std::string() : std::string(file->bytes.begin(), file->bytes.end());
  }
  // Collects the element's rectangle row by row from the frame as it stands. Two regions can be
  // compared meaningfully only if the elements are the same size, since vectors of different
  // lengths differ anyway.
  static std::vector<u8> Region(const ElementRec& e) {
    std::vector<u8> pixels;
    for (i32 y = e.y; y < e.y + e.h; ++y)
      for (i32 x = e.x; x < e.x + e.w; ++x) pixels.push_back(FramePixel(x, y));
    return pixels;
  }
  static u32 CountColour(const ElementRec& e, u8 colour) {
    const std::vector<u8> pixels = Region(e);
    return static_cast<u32>(std::count(pixels.begin(), pixels.end(), colour));
  }
  // What the element shows when only that overlay frame is drawn there.
  static std::vector<u8> FrameAlone(const ElementRec& e, i32 frame) {
    // This draws into the live frame at the element's place, so a region that is to be compared
    // with the result has to be taken beforehand.
    DrawShape(&gScreenView, gTransitionOverlay, frame, e.x, e.y, __LINE__, "test");
    std::vector<u8> drawn = Region(e);
    return drawn;
  }

  // Main menu -> campaign -> the half (left: campaign 1, right: campaign 0) -> start ->
  // the options' start: the campaign's first briefing.
  void OpenFirstBriefing(i16 half) {
    // The assertions end this helper and not the test that called it; a failed step therefore
    // shows up again in the caller's own checks.
    ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuCampaignId)));
    ASSERT_EQ(gCurrentScreen, gPickCampScreen);
    ASSERT_TRUE(Click(ElementOf(gPickCampScreen, gPickCampScreenCount, half)));
    ASSERT_TRUE(Click(ElementOf(gPickCampScreen, gPickCampScreenCount, kPickCampStartId)));
    ASSERT_EQ(gCurrentScreen, gOptionScreen);
    ASSERT_TRUE(Click(ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId)));
    ASSERT_EQ(gCurrentScreen, gTransitionScreen);
  }

  // A campaign's state as the end of a scenario leaves it, without playing one.
  void SetCampaign(u16 campaign, u16 scenario, std::initializer_list<i16> next) {
    // The campaign's data is initialised first, and the fields that the end of a scenario would
    // have changed are set on top of it.
    ASSERT_EQ(InitCampaign(campaign), 1);
    gCampaignIndex = campaign;
    SetGameMode(kModeCampaign);
    gScenarioNumber = scenario;
    gCampaignNextCount = 0;
    // Entries beyond the new count keep their old values, so readers of the list have to go by
    // gCampaignNextCount.
    for (i16 n : next) gCampaignNextList[gCampaignNextCount++] = n;
    gCampaignOver = 0;
    gCampaignOutcome = 0;
    // As both roads into the briefing do.
    StopMusicAndAmbience();
  }
  void ShowBriefing() {
    // The page is chosen and laid out from the campaign's globals at this point, so they have to
    // be set before. The switch afterwards puts the prepared screen up.
    PrepareTransitionScreen();
    switchToScreen(gTransitionScreen, gTransitionScreenCount);
  }
};

// Main menu -> campaign -> the left half -> start -> options -> start -> the briefing of the
// campaign's first scenario, its text on the panel -> a click -> play.
TEST_F(TransitTest, ScriptedRunFromTheMainMenuThroughTheFirstBriefingIntoPlay) {
  // The left half stands for campaign 1, whose human side is 1 and whose first scenario is row 7.
  OpenFirstBriefing(kPickCampLeftId);
  EXPECT_EQ(gCampaignIndex, 1);
  EXPECT_EQ(gScenarioNumber, 7);
  EXPECT_EQ(std::string(gBriefingText), DemoText("brf_07.txt"));
  ASSERT_NE(gTransitionOverlay, nullptr) << "side 1's panel";
  EXPECT_EQ(gCurrentPlayer, 1) << "the Island Fortress opens with the attacker";
  const ElementRec& text = T(kTransitionBriefingId);
  const u32 lettersShown = CountColour(text, 3);
  // Emptying the text in place and drawing again leaves the panel without letters. The difference
  // between the two counts is then due to the text, even if the panel itself has pixels in colour
  // 3.
  gBriefingText[0] = '\0';
  RedrawScreen(gTransitionScreen, gTransitionScreenCount);
  EXPECT_GT(lettersShown, CountColour(text, 3) + 200) << "the briefing's letters are on the frame in colour 3";

  ASSERT_TRUE(ClickAndOpenTheTurn(T(kTransitionClickAreaId)));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));
  EXPECT_EQ(gScenarioNumber, 7);
  EXPECT_EQ(gCurrentPlayer, 1);
  // The human keeps side 1 and side 0 goes to the computer.
  EXPECT_EQ(+gPlayers[1].computer, 0u);
  EXPECT_EQ(+gPlayers[0].computer, 1u);
  EXPECT_EQ(gTransitionOverlay, nullptr) << "the briefing's pictures go when it is left";
  EXPECT_EQ(gTransitionBackground, nullptr);
  EXPECT_EQ(gBriefingText, nullptr);
}

// A short campaign: the first scenario won outright -> its choice page -> the second candidate
// -> its briefing -> the deployment phase with the carried-over units and the bonus.
TEST_F(TransitTest, AMajorVictoryLeadsThroughTheChoiceToTheChosenScenariosDeployment) {
  // The right half stands for campaign 0, which is played as side 0 and starts with row 3.
  OpenFirstBriefing(kPickCampRightId);
  EXPECT_EQ(std::string(gBriefingText), DemoText("brf_03.txt"));
  ASSERT_TRUE(ClickAndOpenTheTurn(T(kTransitionClickAreaId)));
  ASSERT_EQ(gCurrentScreen, gMainGameScreen);
  ASSERT_EQ(gScenarioNumber, 3);

  UnitRec* hurt = nullptr;
  // Looks for a core unit of side 0 that is no plane and has more than 2 strength points, so that
  // lowering it to 2 is a real loss which the next scenario has to make good.
  for (u32 slot = 0; slot < kCoreSlotCount && hurt == nullptr; ++slot)
    if (gUnits[slot][0].strength > 2 && !IsPlaneYN(&gUnits[slot][0])) hurt = &gUnits[slot][0];
  ASSERT_NE(hurt, nullptr);
  // Slot and equipment are copied now, because the record behind the pointer is filled anew when
  // the next scenario is set up.
  const u32 hurtSlot = hurt->slot;
  const u16 hurtEquip = hurt->equip;
  hurt->strength = 2;
  const u32 prestige = gPrestige[0];
  // The lopsided score, the winner and the game-over flag stand in for a played scenario; the
  // result recorded from them is 2, the major victory.
  gScore[0] = 100000;
  gScore[1] = 0;
  gWinner = 0;
  gGameOver = 1;
  // No input is needed: the main loop notices the flag by itself and goes to the end screen.
  ASSERT_TRUE(Run({}));
  ASSERT_EQ(gCurrentScreen, gEndGameScreen);
  EXPECT_EQ(+gCampaignScenarios[3].result, 2u);
  EXPECT_EQ(gPrestige[0], prestige + 300) << "a major victory's bonus";
  // Both answers have to be waiting before the click, since EndGameScreenClick takes them while it
  // runs and is already on the briefing when it returns.
  for (unsigned char c : std::string("NN")) PostMessage(WM_CHAR, c, 0);  // no save, no look at the map
  EndGameScreenClick(gEndGameScreen);

  ASSERT_EQ(gCurrentScreen, gTransitionScreen);
  ASSERT_EQ(gCampaignNextCount, 2);
  EXPECT_EQ(gCampaignNextList[0], 2);
  EXPECT_EQ(gCampaignNextList[1], 7);
  EXPECT_EQ(gScenarioNumber, 2) << "the first candidate is preselected";
  EXPECT_EQ(gCampaignOutcome, 0);
  EXPECT_EQ(std::string(gBriefingText), DemoText("brf_02.txt"));
  // Taken while the first button is chosen; the second button's picture is compared with itself
  // again after the click on it.
  const std::vector<u8> first = Region(T(kTransitionFirstChoiceId)), second = Region(T(kTransitionSecondChoiceId));
  EXPECT_NE(first, second) << "the chosen button and the other differ";

  ASSERT_TRUE(Run({Button(true, 5, 5), Button(false, 5, 5)}));
  EXPECT_EQ(gCurrentScreen, gTransitionScreen) << "a click on the backdrop of a choice page does nothing";
  EXPECT_EQ(gCampaignNextCount, 2);

  ASSERT_TRUE(Click(T(kTransitionSecondChoiceId)));
  // On a choice page the outcome holds the index of the chosen entry, and the scenario number
  // follows it: entry 1 is row 7.
  EXPECT_EQ(gCampaignOutcome, 1);
  EXPECT_EQ(gScenarioNumber, 7);
  EXPECT_NE(Region(T(kTransitionSecondChoiceId)), second) << "the second button shows it is chosen";

  ASSERT_TRUE(Click(T(kTransitionContinueId)));
  ASSERT_EQ(gCurrentScreen, gTransitionScreen);
  // Continuing reduces the list to the chosen scenario, and a count of 1 turns the choice page
  // into that scenario's ordinary briefing on the same screen.
  EXPECT_EQ(gCampaignNextCount, 1);
  EXPECT_EQ(std::string(gBriefingText), DemoText("brf_07.txt"));
  EXPECT_EQ(T(kTransitionContinueId).value, kTransitionContinueUp);

  // The same backdrop click that did nothing on the choice page goes on from here, because nothing
  // is left to choose.
  ASSERT_TRUE(Run({Button(true, 5, 5), Button(false, 5, 5)}));
  ASSERT_EQ(gCurrentScreen, gDeployPhaseScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaignTransit));
  EXPECT_EQ(gScenarioNumber, 7);
  EXPECT_EQ(gCurrentPlayer, 0);
  // The bonus of 300 was paid once at the end of the scenario, and setting up the next one neither
  // repeats it nor replaces the sum by a starting prestige.
  EXPECT_EQ(gPrestige[0], prestige + 300) << "the prestige goes with the side";
  // A carried-over unit keeps its slot, so it is found again by the number noted before.
  const UnitRec& kept = gUnits[hurtSlot][0];
  EXPECT_EQ(+kept.equip, hurtEquip) << "the core unit came along";
  EXPECT_EQ(+kept.offMap, 1);
  EXPECT_EQ(+kept.strength, +gEquipment[hurtEquip].maxStrength) << "at full strength";
  // Core units with strength left must all wait off the map, since placing them is what the
  // deployment phase is for.
  for (u32 slot = 0; slot < kCoreSlotCount; ++slot)
    if (gUnits[slot][0].strength > 0) {
      EXPECT_EQ(+gUnits[slot][0].offMap, 1) << slot;
    }
  EXPECT_GT(+gScenario.deployHexCount[0], 0) << "the side has hexes to deploy on";
  EXPECT_EQ(gBriefingText, nullptr);
}

TEST_F(TransitTest, ThreeOrFourChoicesShowTheFirstTwo) {
  // The second button leads to row 7 whether the list has two, three or four entries; further
  // entries add no button and do not disturb the first two.
  for (std::initializer_list<i16> next : {std::initializer_list<i16>{2, 7}, {2, 7, 3}, {2, 7, 3, 5}}) {
    SetCampaign(0, 3, next);
    gScenarioNumber = 2;
    ShowBriefing();
    ASSERT_EQ(gCampaignNextCount, next.size());
    ASSERT_TRUE(Click(T(kTransitionSecondChoiceId)));
    EXPECT_EQ(gScenarioNumber, 7) << next.size();
    ASSERT_TRUE(Click(T(kTransitionContinueId)));
    EXPECT_EQ(std::string(gBriefingText), DemoText("brf_07.txt")) << next.size();
    // Continuing from a choice stays on this screen with its pictures and text loaded, so they are
    // released before the next round prepares them again.
    FreeTransitionScreen();
  }
}

TEST_F(TransitTest, AnEndingAmongTheChoicesHasNoTitleAndEndsTheCampaignWhenChosen) {
  // The first entry is an ordinary row and the second the major win, so the two kinds of button
  // stand side by side.
  SetCampaign(0, 3, {2, -2});
  gScenarioNumber = 2;
  ShowBriefing();
  const ElementRec& ending = T(kTransitionSecondChoiceId);
  // The region is saved first, because FrameAlone draws over the button. The second button is
  // compared with overlay frame 2, and the preselected first one further down with frame 3.
  const std::vector<u8> shown = Region(ending);
  EXPECT_EQ(shown, FrameAlone(ending, 2)) << "the ending's button is the bare button";
  const ElementRec& scenario = T(kTransitionFirstChoiceId);
  const std::vector<u8> titled = Region(scenario);
  EXPECT_NE(titled, FrameAlone(scenario, 3)) << "the scenario's button carries its title";

  ASSERT_TRUE(Click(ending));
  EXPECT_EQ(gCampaignOutcome, 1);
  // An ending is no row of the scenario table, so the number stays at the row selected before.
  EXPECT_EQ(gScenarioNumber, 2) << "no row for an ending";
  ASSERT_TRUE(Click(T(kTransitionContinueId)));
  ASSERT_EQ(gCurrentScreen, gTransitionScreen);
  EXPECT_EQ(gCampaignOver, 1);
  // The outcome has changed its meaning: before continuing it was the index of the choice, and
  // with the campaign over it is the kind of ending.
  EXPECT_EQ(gCampaignOutcome, kCampaignMajorWin);
  EXPECT_EQ(std::string(gBriefingText), DemoText("c_d_jpn.txt")) << "the closing briefing";
  ASSERT_TRUE(Run({Button(true, 5, 5), Button(false, 5, 5)}));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gCampaignOver, 0) << "the main menu clears the campaign's end";
}

TEST_F(TransitTest, TheEndOfTheLastScenarioShowsTheClosingBriefingThenTheMainMenu) {
  struct Case {
    std::initializer_list<i16> next;
    u8 ending;
    const char* text;
  };
  // The first entry decides, so {-2, 5} ends the campaign although a row follows. An empty list
  // counts as a major win. The loss is the one text that carries the row's number, here 03.
  const Case cases[] = {
      {{-4}, kCampaignLost, "dbrf_03.txt"},
      {{-3}, kCampaignMinorWin, "c_m_jpn.txt"},
      {{-2}, kCampaignMajorWin, "c_d_jpn.txt"},
      {{-2, 5}, kCampaignMajorWin, "c_d_jpn.txt"},
      {{}, kCampaignMajorWin, "c_d_jpn.txt"},
  };
  for (const Case& c : cases) {
    SetCampaign(0, 3, c.next);
    // Code that read entry 0 without looking at the count would go on to row 5 instead of ending
    // the campaign.
    if (c.next.size() == 0) gCampaignNextList[0] = 5;  // a stale entry behind an empty list
    ProceedAfterScenario();
    ASSERT_EQ(gCurrentScreen, gTransitionScreen) << c.text;
    EXPECT_EQ(gCampaignOver, 1) << c.text;
    EXPECT_EQ(gCampaignOutcome, c.ending) << c.text;
    EXPECT_EQ(gScenarioNumber, 3) << "the scenario just played: " << c.text;
    EXPECT_EQ(std::string(gBriefingText), DemoText(c.text));
    // The closing page has no choice: any click goes on, to the main menu.
    ASSERT_TRUE(Run({Button(true, 5, 5), Button(false, 5, 5)}));
    EXPECT_EQ(gCurrentScreen, gMainMenuScreen) << c.text;
  }
}

TEST_F(TransitTest, APlainPageGoesOnFromAClickWhereTheHiddenChoicesLie) {
  SetCampaign(0, 3, {7});
  gScenarioNumber = 7;
  gCampaignNextCount = 1;
  ShowBriefing();
  // With a single next scenario the choice buttons are hidden, and a click at their place has to
  // count as a click on the page.
  ASSERT_TRUE(Click(T(kTransitionFirstChoiceId)));
  EXPECT_EQ(gCurrentScreen, gDeployPhaseScreen);
}

TEST_F(TransitTest, TheVoiceOverPlaysWithTheBriefingAndStopsOnContinuing) {
  SetCampaign(0, 3, {7});
  gScenarioNumber = 7;
  gCampaignNextCount = 1;
  ShowBriefing();
  ASSERT_EQ(TovIsStreamOpenYN(), 1u) << "vo_i_07.mus";
  // The stream is fed by hand, so that it has sound to play when it is asked whether it is
  // playing.
  TovRefillStream();
  ASSERT_EQ(TovIsStreamPlayingYN(), 1u);
  // Nothing starts the music again after the briefing.
  gMusicOn = 0;
  // With the music off and a stop pending, a stream that still played after the click could only
  // be the voice-over.
  gMusicCommand = kMusicStopAtOnce;
  ASSERT_TRUE(Click(T(kTransitionClickAreaId)));
  EXPECT_EQ(TovIsStreamPlayingYN(), 0u);
}

TEST_F(TransitTest, TheWaitForAMusicFadeEndsAndLetsTheFadeRun) {
  // A stream has to be playing for a fade to begin, and the fade has to be under way before the
  // briefing is prepared; the assertions check each stage.
  ASSERT_EQ(TovPlayStream("1.mus", 100, -1), 1u);
  TovRefillStream();
  ASSERT_EQ(TovIsMusicPlayingYN(kTovStream), 1u);
  ASSERT_NE(TovFadeOutMusic(1, kTovStream), 0u);
  ASSERT_EQ(TovIsMusicFadingYN(), 1u);
  // The injected clock starts from the real time, so code that noted a time earlier does not see
  // it run backwards. It must be in place before PrepareTransitionScreen, whose wait ends as the
  // readings advance.
  gFakeNow = timeGetTime();
  SetTimerClock(&SteppingClock);
  SetCampaign(0, 3, {7});
  gCampaignNextCount = 1;
  PrepareTransitionScreen();
  EXPECT_EQ(TovIsMusicFadingYN(), 0u);
  // The check above is an EXPECT, which does not leave the test, so this line is reached and later
  // tests get the normal clock back.
  SetTimerClock(nullptr);
}

TEST_F(TransitTest, NextScenarioThatCannotBeReadIsFatal) {
  // This is the file of row 7, the scenario the briefing is to lead into; it is deleted from the
  // test's own folder.
  std::filesystem::remove(folder_ / "SCEN" / "hawai44.scn");
  SetCampaign(0, 3, {7});
  gScenarioNumber = 7;
  gCampaignNextCount = 1;
  ShowBriefing();
  // Set after the briefing is up, so that just the click's handler runs with the hook.
  gFatalErrorTestHook = &ThrowFatal;
  std::string message;
  try {
    ElementRec& area = T(kTransitionClickAreaId);
    // The handler is called directly, so the exception passes through it alone and not through the
    // event loop. If nothing is thrown, the message stays empty and the comparison fails.
    area.onLeftUp(&area);
  } catch (const FatalSeen& seen) {
    message = seen.message;
  }
  EXPECT_EQ(message, "Later...");
}

// The same road with the clips: the side's opening clip before the first briefing, the
// scenario's clip after it, each ended by a key.
class TransitMovieTest : public TransitTest {
 protected:
  bool PlaysMovies() const override { return true; }
};

TEST_F(TransitMovieTest, ScriptedRunPlaysTheOpeningClipAndTheScenariosClipOnTheWayIntoPlay) {
  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuCampaignId)));
  ASSERT_TRUE(Click(ElementOf(gPickCampScreen, gPickCampScreenCount, kPickCampLeftId)));
  ASSERT_TRUE(Click(ElementOf(gPickCampScreen, gPickCampScreenCount, kPickCampStartId)));
  ASSERT_EQ(gCurrentScreen, gOptionScreen);
  const ElementRec& start = ElementOf(gOptionScreen, gOptionScreenCount, kOptionStartId);
  const i32 sx = start.x + start.w / 2, sy = start.y + start.h / 2;
  // Cleared before both runs, so that a 1 afterwards comes from the clip of that run.
  gMovieDone = 0;
  // The key has to be in the same batch as the click, because the clip starts while the click is
  // being handled and the space bar must be there to end it. The motion puts the pointer on the
  // button first.
  ASSERT_TRUE(Run({Motion(sx, sy), Button(true, sx, sy), Button(false, sx, sy), Key(SDLK_SPACE, SDL_SCANCODE_SPACE)}));
  EXPECT_EQ(gMovieDone, 1) << "introusa.smk played and ended";
  ASSERT_EQ(gCurrentScreen, gTransitionScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaign)) << "the clip gives the game mode back";
  EXPECT_GT(CountColour(T(kTransitionBriefingId), 3), 200u) << "the briefing is drawn after the clip";

  gMovieDone = 0;
  // The click leaves the briefing, the space bar ends the scenario's clip, and the second press
  // and release belong to what follows it on the way to the main game screen.
  ASSERT_TRUE(Run({Button(true, 5, 5), Button(false, 5, 5), Key(SDLK_SPACE, SDL_SCANCODE_SPACE),
                   Button(true, kPictureX, kPictureY), Button(false, kPictureX, kPictureY)}));
  EXPECT_EQ(gMovieDone, 1) << "07.smk played and ended";
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
  EXPECT_EQ(gScenarioNumber, 7);
}

// Briefing texts outside the usual: an empty one in the archives, one beside them, none at all.
class BriefingTextTest : public TransitTest {
 protected:
  void AddFiles(datakit::Kit& kit) const override {
    kit.Add("brf_20.txt", {}, datakit::Placement::Archive, "an empty briefing");
    // The bytes stop before the terminator of kLoose, so the text can match only if the loader
    // adds one itself.
    kit.Add("brf_21.txt", std::vector<u8>(kLoose, kLoose + std::strlen(kLoose)), datakit::Placement::Loose,
            "a briefing outside the archives");
  }
  static constexpr const char kLoose[] = "A briefing that lies beside the archives.\r\n";
};

TEST_F(BriefingTextTest, EmptyLooseAndMissingTextsAreShownAsTheyAre) {
  struct Case {
    u16 row;
    const char* text;
  };
  // Row 20 has an empty file, row 21 one outside the archives and row 22 none. The first and last
  // give the same empty text.
  for (Case c : {Case{20, ""}, Case{21, kLoose}, Case{22, ""}}) {
    SetCampaign(0, 3, {static_cast<i16>(c.row)});
    gScenarioNumber = c.row;
    gCampaignNextCount = 1;
    ShowBriefing();
    // Even without a file the text must be an empty string and not null, since the page is drawn
    // from it.
    ASSERT_NE(gBriefingText, nullptr) << c.row;
    EXPECT_STREQ(gBriefingText, c.text) << c.row;
    FreeTransitionScreen();
  }
}

// A game folder whose archives do not list the briefing's pictures.
class TransitWithoutPicturesTest : public TransitTest {
 protected:
  bool KeepFile(const std::string& path) const override {
    // The names are compared exactly, so the capital in Transitu.shp matters. The three files are
    // the backdrop and the two sides' panels.
    return path != "transit.shp" && path != "transitj.shp" && path != "Transitu.shp";
  }
};

TEST_F(TransitWithoutPicturesTest, TheBriefingIsLaidOutFromAPanelOfNoSizeAndStillGoesOn) {
  OpenFirstBriefing(kPickCampLeftId);
  EXPECT_EQ(gTransitionBackground, nullptr);
  EXPECT_EQ(gTransitionOverlay, nullptr);
  EXPECT_EQ(T(kTransitionPanelId).w, 0);
  // The panel's width enters into the place of the text; with a width of 0 the text starts at 352.
  EXPECT_EQ(T(kTransitionBriefingId).x, 320 + 32);
  EXPECT_GT(CountColour(T(kTransitionBriefingId), 3), 200u) << "the text is drawn without its panel";
  ASSERT_TRUE(ClickAndOpenTheTurn(T(kTransitionClickAreaId)));
  EXPECT_EQ(gCurrentScreen, gMainGameScreen);
}

}  // namespace

namespace {

// Every page the demo's campaigns can reach has its text in the archives and its voice-over in
// the stream folder, and both sides' panels lay the screen out alike.
TEST(BriefingDemoDataTest, EveryReachablePageHasItsTextAndVoiceAndThePanelsMatch) {
  const datakit::Kit& kit = programfix::DemoKit();
  const datakit::FileEntry* table = kit.Find("DATA\\campaign.bin");
  ASSERT_NE(table, nullptr);
  // Fills the global campaign tables straight from the kit's bytes, so the walk below needs no
  // running program.
  ParseCampaignBytes(table->bytes.data(), table->bytes.size());
  for (u32 campaign = 0; campaign < 2; ++campaign) {
    const u8 side = gCampaigns[campaign].humanSide;
    const i16 first = gCampaigns[campaign].firstScenario;
    std::vector<i16> rows{first};
    // The list grows while it is walked, so the loop goes by index: push_back may move the
    // elements and make iterators invalid. Rows already listed are not added again, which ends the
    // walk even if scenarios lead back to one another.
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const u16 row = static_cast<u16>(rows[k]);
      // The count of 1 asks for the row's own briefing and not for a choice page.
      std::vector<BriefingNames> pages{ChooseBriefingNames(row, 1, 0, 0, side)};
      std::vector<MovieName> clips{ChooseCampaignMovie(row, 0, 0, side)};
      for (u32 result = 0; result < 3; ++result) {
        for (u32 entry = 0; entry < kCampaignNextEntries; ++entry) {
          const i16 next = gCampaignScenarios[row].outcome[result].next[entry];
          // An ending gets its closing page and clip from the row that leads to it, because the
          // text and voice of a loss carry that row's number.
          if (IsCampaignEndingYN(next)) {
            pages.push_back(ChooseBriefingNames(row, 1, 1, CampaignEndingOf(next), side));
            clips.push_back(ChooseCampaignMovie(row, 1, CampaignEndingOf(next), side));
          }
          // Values below 0 are endings or lead nowhere, so they do not become rows to visit.
          if (next >= 0 && std::find(rows.begin(), rows.end(), next) == rows.end()) rows.push_back(next);
        }
      }
      for (const BriefingNames& page : pages) {
        EXPECT_NE(kit.Find(page.text), nullptr) << "campaign " << campaign << ": " << page.text;
        EXPECT_NE(kit.Find(std::string("stream\\") + page.voice), nullptr) << "campaign " << campaign << ": " << page.voice;
      }
      for (const MovieName& clip : clips)
        EXPECT_NE(kit.Find(std::string("smack\\") + clip.name), nullptr) << "campaign " << campaign << ": " << clip.name;
      EXPECT_NE(kit.Find(std::string("SCEN\\") + gScenarioTable[row].stem + ".scn"), nullptr) << row;
    }
  }
  const datakit::FileEntry* japanese = kit.Find("transitj.shp");
  const datakit::FileEntry* american = kit.Find("Transitu.shp");
  ASSERT_NE(japanese, nullptr);
  ASSERT_NE(american, nullptr);
  for (const datakit::FileEntry* panel : {japanese, american}) {
    ASSERT_TRUE(IsShapeFileValidYN(panel->bytes.data(), static_cast<u32>(panel->bytes.size()))) << panel->path;
    // The four frames include the choice buttons, so a panel with fewer could not show a choice
    // page.
    EXPECT_EQ(GetShapeCount(panel->bytes.data()), 4u) << panel->path;
    for (i32 frame = 0; frame < 4; ++frame)
      EXPECT_EQ(GetShapeFrameSize(panel->bytes.data(), frame), GetShapeFrameSize(japanese->bytes.data(), frame))
          << panel->path << " frame " << frame;
  }
}

}  // namespace
