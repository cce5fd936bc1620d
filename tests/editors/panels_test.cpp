// The scenario editor's panels opened from the create-scenario screen: nations, per-turn
// prestige, night turns and transports, and their way back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "createscen_fixture.h"
#include "editors/SETNIGHT.h"
#include "editors/SETTRANS.h"
#include "editors/piknatn.h"
#include "editors/scenfields.h"
#include "editors/setprest.h"
#include "engine/texts.h"
#include "world/scenario_state.h"

namespace {

using createscenfix::CreateScenTest;

// The nations of player p in slot order, the main one first. The table is indexed by slot and then
// by player, and slots at or past the count are left out because they may hold old values.
std::vector<u8> NationsOf(u32 p) {
  std::vector<u8> out;
  for (u32 k = 0; k < gScenario.nationCount[p]; ++k) out.push_back(gScenario.nations[k][p]);
  return out;
}

TEST_F(CreateScenTest, FlagClicksPickRemoveAndReorderTheSidesNations) {
  gCurrentPlayer = 1;
  // The steps below assume an empty list, so the side's nations are dropped before the panel
  // opens.
  gScenario.nationCount[1] = 0;
  ASSERT_TRUE(Click(Scen(kCreateScenPickNationsId)));
  ASSERT_EQ(gCurrentScreen, gPickNationScreen);
  EXPECT_EQ(gPickNationPlayer, 1);
  // Nation n's flag is element 2 + n; element 1 is the done button.
  auto flag = [](u32 n) -> ElementRec& { return gPickNationScreen[2 + n]; };
  struct Step {
    u32 nation;
    std::vector<u8> after;
  };
  // The steps build on each other. A click on an absent nation appends it while fewer than five
  // are picked; a click on a present one removes it and closes the gap, so {3, 7, 1, 30, 12}
  // becomes {7, 1, 30, 12} and 7 leads.
  const Step steps[] = {
      {3, {3}},
      {7, {3, 7}},
      {1, {3, 7, 1}},
      {30, {3, 7, 1, 30}},
      {12, {3, 7, 1, 30, 12}},
      {20, {3, 7, 1, 30, 12}},  // a sixth changes nothing
      {3, {7, 1, 30, 12}},      // the main nation goes and the next one leads
      {3, {7, 1, 30, 12, 3}},   // picked again: at the end
      {1, {7, 30, 12, 3}},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(Click(flag(s.nation)));
    EXPECT_EQ(NationsOf(1), s.after) << "after nation " << s.nation;
  }
  EXPECT_TRUE(NationsOf(0).empty() || NationsOf(0) != NationsOf(1)) << "the other side is untouched";
  ASSERT_TRUE(Click(gPickNationScreen[1]));
  EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
  EXPECT_EQ(gCurrentPlayer, 1u) << "the edited side stays";
}

TEST_F(CreateScenTest, PanelsOpenedForTheThirdPlayerComeBackWithTheFirstSide) {
  struct Case {
    const char* what;
    u8 mode;
    // The address of the global pointer, so the array is looked up when the case runs and not when
    // the table is built.
    ElementRec** screen;
    u32* count;
    u32 done;  // the element index of the panel's done button
  };
  const Case cases[] = {
      {"prestige", 1, &gSetPrestScreen, &gSetPrestScreenCount, 1},
      {"nations", 2, &gPickNationScreen, &gPickNationScreenCount, 1},
      {"sea transports", 3, &gSetTransScreen, &gSetTransScreenCount, 1},
      {"air transports", 4, &gSetTransScreen, &gSetTransScreenCount, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The panel is entered directly, without the click that would open it, so the mode and player
    // are set by hand first.
    gThirdPlayerEditMode = c.mode;
    gCurrentPlayer = 2;
    gPickNationPlayer = 2;
    switchToScreen(*c.screen, *c.count);
    ASSERT_TRUE(Click((*c.screen)[c.done]));
    EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
    // Leaving by the done button ends the third player's mode and makes side 0 current again,
    // whichever panel it was.
    EXPECT_EQ(gThirdPlayerEditMode, 0);
    EXPECT_EQ(gCurrentPlayer, 0u);
    if (c.mode == 2) {
      EXPECT_EQ(gPickNationPlayer, 0);
    }
  }
}

TEST_F(CreateScenTest, PrestigeCellsKeepTheirRangesAndResetOnlyTheEditedPlayer) {
  ASSERT_TRUE(Click(Scen(kCreateScenTurnPrestigeId[1])));
  ASSERT_EQ(gCurrentScreen, gSetPrestScreen);
  EXPECT_EQ(gCurrentPlayer, 1u);
  EXPECT_EQ(Scen(kCreateScenTurnPrestigeMarker[1]).changed, 1);
  // The allotment cells of the thirty turns start at element 3 and the prestige cells at 33, so
  // turn 20's prestige is element 53.
  auto ai = [](u32 t) -> ElementRec& { return gSetPrestScreen[3 + t]; };
  auto turn = [](u32 t) -> ElementRec& { return gSetPrestScreen[33 + t]; };
  struct Case {
    ElementRec* cell;
    const char* typed;
    bool allotment;  // the computer's allotment, else the prestige (both of turn t below)
    u32 turn;
    u16 expected;
  };
  gScenario.aiPrestige[4][1] = 100;
  gScenario.turnPrestige[20][1] = 50;
  // The cases run in order on the same cells. 5000 is the most an allotment takes: typing 5001
  // after it leaves 5000 in the table.
  const Case cases[] = {
      {&ai(4), "5000", true, 4, 5000},
      {&ai(4), "5001", true, 4, 5000},
      {&turn(20), "9999", false, 20, 9999},
      {&turn(20), "12345", false, 20, 1234},  // a fifth digit cannot be typed
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(TypeInto(*c.cell, c.typed));
    const u16 stored = c.allotment ? gScenario.aiPrestige[c.turn][1] : gScenario.turnPrestige[c.turn][1];
    EXPECT_EQ(stored, c.expected) << c.typed;
  }
  // Marks in the first and the last turn of side 0, to show that the reset of side 1 stays in its
  // own column.
  gScenario.turnPrestige[0][0] = 7;
  gScenario.aiPrestige[29][0] = 8;
  ASSERT_TRUE(Click(gSetPrestScreen[2]));
  for (u32 t = 0; t < kMaxTurns; ++t) {
    EXPECT_EQ(+gScenario.turnPrestige[t][1], kDefaultTurnPrestige);
    EXPECT_EQ(+gScenario.aiPrestige[t][1], kDefaultAiPrestige);
  }
  EXPECT_EQ(+gScenario.turnPrestige[0][0], 7) << "the other side keeps its tables";
  EXPECT_EQ(+gScenario.aiPrestige[29][0], 8);
  ASSERT_TRUE(Click(gSetPrestScreen[1]));
  EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
}

TEST_F(CreateScenTest, NightCellsToggleEveryTurnWhateverTheScenarioLength) {
  gScenario.turns = 5;
  std::memset(gScenario.night, 0, sizeof gScenario.night);
  gScenario.night[12] = 7;  // a file's odd value
  ASSERT_TRUE(Click(Scen(kCreateScenNightId)));
  ASSERT_EQ(gCurrentScreen, gSetNightScreen);
  ASSERT_EQ(gSetNightScreenCount, kSetNightElements);
  ASSERT_TRUE(Click(gSetNightScreen[2 + 12]));
  EXPECT_EQ(+gScenario.night[12], 0) << "an odd flag shows night and turns to day";
  // All thirty turns can be clicked although the scenario has only five. Turn 12 was just set to
  // day, so it goes to 1 like the others.
  for (u32 t = 0; t < kMaxTurns; ++t) {
    ASSERT_TRUE(Click(gSetNightScreen[2 + t]));
    EXPECT_EQ(+gScenario.night[t], 1) << t;
  }
  ASSERT_TRUE(Click(gSetNightScreen[2 + 29]));
  EXPECT_EQ(+gScenario.night[29], 0) << "a second click restores the day";
  ASSERT_TRUE(Click(gSetNightScreen[1]));
  EXPECT_EQ(gCurrentScreen, gCreateScenScreen);
}

TEST_F(CreateScenTest, TransportCellsChooseOnlyAmongTheShownCandidates) {
  struct Case {
    const char* what;
    u8 count;
    u32 cell;
    u16 before, after;
  };
  // With four candidates the third cell gives the third id, 22. A cell at or past the candidate
  // count leaves the stored transport as it was.
  const Case cases[] = {
      {"no candidate: nothing", 0, 0, 0xFFFF, 0xFFFF},
      {"the second of two", 2, 1, 5, 21},
      {"an empty third cell", 2, 2, 5, 5},
      {"the third of four", 4, 2, 5, 22},
  };
  gCurrentPlayer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSetTransClass = 18;
    // The candidates are written by hand before the panel is entered, so the outcome does not
    // depend on the equipment table.
    gAirTransportChoiceCount = c.count;
    const u16 ids[4] = {20, 21, 22, 23};
    for (u32 k = 0; k < 4; ++k) gAirTransportChoices[k] = ids[k];
    gScenario.airTransportEquip[0] = c.before;
    switchToScreen(gSetTransScreen, gSetTransScreenCount);
    ASSERT_TRUE(Click(gSetTransScreen[2 + c.cell]));
    EXPECT_EQ(+gScenario.airTransportEquip[0], c.after);
  }
  EXPECT_EQ(gSetTransScreenCount, 3u + 3u) << "three cells only: a fourth candidate cannot be chosen";
}

TEST_F(CreateScenTest, TheTransportPickersCollectForTheirSideAndClass) {
  gScenario.nationCount[1] = 1;
  gCurrentPlayer = 0;
  ASSERT_TRUE(Click(Scen(79)));  // the allied sea picker
  EXPECT_EQ(gCurrentScreen, gSetTransScreen);
  EXPECT_EQ(gCurrentPlayer, 1u);
  EXPECT_EQ(gSetTransClass, 19);
  // The done button leads back to the create-scenario screen, where the count field clicked next
  // lies.
  ASSERT_TRUE(Click(gSetTransScreen[1]));
  const ElementRec& count = Scen(13);
  const i32 x = count.x + count.w / 2, y = count.y + count.h / 2;
  // The pointer is moved to the middle of the field first, then the right button goes down and up
  // there. Class 18 stands for air transports here, and 19 for sea.
  ASSERT_TRUE(Run({Motion(x, y), Button(true, x, y, SDL_BUTTON_RIGHT), Button(false, x, y, SDL_BUTTON_RIGHT)}));
  EXPECT_EQ(gCurrentScreen, gSetTransScreen) << "a right click on the axis count picks its air transport";
  EXPECT_EQ(gCurrentPlayer, 0u);
  EXPECT_EQ(gSetTransClass, 18);
}

}  // namespace
