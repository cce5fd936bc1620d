/*
 * Checks what SetUpLoadedScenario makes of a scenario just read from its file, along with the
 * starting prestige, the computer's start score and the choice of music. The fixture loads the
 * demo scenario midway into globals such as gScenario, gPlayers and gUnits. A test then edits some
 * of these, runs the set-up and reads the results from the same globals. The order is fixed: edits
 * come after the load, which would overwrite them, and before the set-up, which uses them up. Hot
 * seat and network flags outlive a test, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/ai_state.h"
#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "frontend/startplay.h"
#include "net/netgame_state.h"
#include "program_fixture.h"
#include "screens/deploy.h"
#include "screens/purchase_state.h"
#include "sound/music.h"
#include "world/fileflags.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/turnchange.h"
#include "world/units.h"

namespace {

TEST(StartingPrestigeTest, ModifierScalesAndSaturatesInsteadOfWrapping) {
  struct Case {
    u16 base;
    i8 modifier;
    u16 expected;
  };
  // Modifiers from -2 to 2 give a half, four fifths, the base itself, five quarters and the
  // double. Fractions are dropped: 999 at -1 is 799.2 and gives 799. Results above 16 bits stop at
  // 65,535, as with 40,000 doubled. A modifier outside the range, here 7 or -3, leaves the base as
  // it is.
  constexpr Case kCases[] = {
      {1000, -2, 500},   {1000, -1, 800},   {1000, 0, 1000},   {1000, 1, 1250},  {1000, 2, 2000},
      {999, -1, 799},    {40000, 2, 65535}, {60000, 1, 65535}, {65535, -2, 32767}, {1000, 7, 1000},
      {1000, -3, 1000},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(StartingPrestige(c.base, c.modifier), c.expected) << c.base << " with " << int(c.modifier);
}

// A demo scenario just read from its file, ready for set-up.
class ScenarioSetUpTest : public programfix::ProgramTest {
 protected:
  void SetUp() override {
    // The base fixture has to bring the program up first, because Load reads from its demo folder.
    programfix::ProgramTest::SetUp();
    Load("midway");
  }
  void TearDown() override {
    gHotSeatOn = 0;
    gNetworkGame = 0;
    gHotSeatSideMark[0] = gHotSeatSideMark[1] = 0;
    programfix::ProgramTest::TearDown();
  }
  static void Load(const char* stem) {
    gSaveGame = 0;
    gPlaceNamesInFile = 0;
    const std::string path = std::string("C:\\SCEN\\") + stem + ".scn";
    // A failed assertion returns from this function alone. During SetUp it keeps the test body
    // from running, but a test that calls Load itself goes on with the line after it.
    ASSERT_EQ(LoadScenarioFile(path.c_str()), 1) << path;
  }
};

TEST_F(ScenarioSetUpTest, LeavesTurnZeroWithTheFirstPlayerOnTurnAndItsPrestige) {
  gScenario.firstPlayer = 1;
  // With the bonus of 2 this doubles to 80,000, which would wrap to 14,464 in 16 bits; side 1 gets
  // 799 out of 999 at -1.
  gScenario.startPrestige[0] = 40000;
  gScenario.startPrestige[1] = 999;
  gPlayers[0].prestigeBonus = 2;
  gPlayers[1].prestigeBonus = -1;
  gPlayers[0].experienceBonus = 2;
  // From here to the purchase fields the values imitate the leftovers of a former game, so that
  // each of the resets checked below has something to clear.
  gPlayers[0].hadTurn = 1;
  gGameTurn = 7;
  gWinner = 1;
  gGameOver = 1;
  gAiPlanBuilt[0] = 1;
  gPurchaseSelectedSlot = 5;
  gPurchaseTransportEquip = 3;
  // Entry 0 of the night list belongs to the first turn, and the set-up derives gSunOutYN from it.
  gScenario.night[0] = 1;
  SetUpLoadedScenario();
  EXPECT_EQ(gGameTurn, 0);
  EXPECT_EQ(gWinner, kWinnerRunning);
  EXPECT_EQ(gGameOver, 0);
  EXPECT_EQ(gCurrentPlayer, 1);
  EXPECT_EQ(gPrestige[0], 65535) << "held, not 14,464";
  EXPECT_EQ(gPrestige[1], 799);
  EXPECT_EQ(gPlayers[0].experienceBonus, 0);
  EXPECT_EQ(gPlayers[0].prestigeBonus, 2) << "the options change it afterwards";
  EXPECT_EQ(gPlayers[0].hadTurn, 0);
  EXPECT_EQ(gAiPlanBuilt[0], 0);
  EXPECT_EQ(gPurchaseSelectedSlot, kNoPurchaseChoice);
  EXPECT_EQ(gPurchaseTransportEquip, kNoPurchaseEquip);
  EXPECT_EQ(gSunOutYN, 0u) << "night on the first turn";
  EXPECT_NE(gVictoryHexes[0].x, kNoHexEntry);
}

TEST_F(ScenarioSetUpTest, AModifierOutsideItsRangeCountsAsZero) {
  // The base must come through unchanged. Unlike StartingPrestige, which merely ignores such a
  // modifier, the set-up also writes 0 back into the player's record.
  gScenario.startPrestige[0] = 1000;
  gPlayers[0].prestigeBonus = 7;
  gPlayers[1].prestigeBonus = -100;
  SetUpLoadedScenario();
  EXPECT_EQ(gPlayers[0].prestigeBonus, 0);
  EXPECT_EQ(gPlayers[1].prestigeBonus, 0);
  EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(ScenarioSetUpTest, UnnamedUnitsOfPresentPlayersGetTheirDefaultNames) {
  // gUnits is indexed by slot first and by player second, so these are the units in slot 0 of
  // sides 0 and 1.
  UnitRec& named = gUnits[0][0];
  UnitRec& plain = gUnits[1][0];
  std::strcpy(named.name, "Iron Guard");
  named.ownName = 1;
  plain.name[0] = '\0';
  plain.ownName = 0;
  UnitRec& absent = gUnits[0][3];
  // The copy of a real unit gives player 3 something that could be named; it stays unnamed because
  // its player is absent.
  absent = gUnits[1][0];
  absent.name[0] = '\0';
  gPlayers[3].state = kPlayerAbsent;
  SetUpLoadedScenario();
  EXPECT_STREQ(named.name, "Iron Guard");
  EXPECT_EQ(std::strncmp(plain.name, "2", 1), 0) << plain.name;
  EXPECT_NE(std::strstr(plain.name, gEquipment[plain.equip].name), nullptr) << plain.name;
  EXPECT_STREQ(absent.name, "");
}

TEST_F(ScenarioSetUpTest, ControllersByFirstPlayerHotSeatAndNetwork) {
  struct Case {
    u8 firstPlayer, hotSeat, network;
    u32 computer0, computer1;
  };
  // With hot seat or network play the file's (already human) controllers stay.
  constexpr Case kCases[] = {
      {0, 0, 0, 0, 1}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 1, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << int(c.firstPlayer) << int(c.hotSeat) << int(c.network));
    gHotSeatOn = c.hotSeat;
    gNetworkGame = c.network;
    // The set-up of the previous round may have handed a side to the computer, so the file is read
    // again to get human controllers back.
    Load("midway");
    gScenario.firstPlayer = c.firstPlayer;
    SetUpLoadedScenario();
    // The unary plus promotes the field to a plain integer, which compares and prints as a number.
    EXPECT_EQ(+gPlayers[0].computer, c.computer0);
    EXPECT_EQ(+gPlayers[1].computer, c.computer1);
    // The mark goes to the side that does not begin, and just in hot seat play; the side that
    // begins has none in any of the cases.
    EXPECT_EQ(gHotSeatSideMark[c.firstPlayer == 0 ? 1 : 0], c.hotSeat);
    EXPECT_EQ(gHotSeatSideMark[c.firstPlayer], 0);
  }
}

TEST_F(ScenarioSetUpTest, ASecondHotSeatGameMarksOnlyItsOwnSecondSide) {
  gHotSeatOn = 1;
  Load("midway");
  SetUpLoadedScenario();
  EXPECT_EQ(gHotSeatSideMark[1], 1);
  // Midway left its mark on side 1. Here side 1 begins, so the new mark belongs to side 0 and the
  // old one must go.
  Load("Burma42");
  ASSERT_EQ(gScenario.firstPlayer, 1);
  SetUpLoadedScenario();
  EXPECT_EQ(gHotSeatSideMark[0], 1);
  EXPECT_EQ(gHotSeatSideMark[1], 0);
}

// Limits from the file are bytes added together: they are held to the table's parts.
TEST_F(ScenarioSetUpTest, SlotLimitsAreHeldToTheUnitTable) {
  // 200 + 200 is 400 core slots and 255 + 100 is 355 auxiliary ones; kept in a byte they would
  // wrap to 144 and 99. Side 1 stays below the limits with 30 + 12 = 42 and 10 + 2 = 12, so its
  // sums come through exactly.
  gScenario.coreLimit[0] = 200;
  gScenario.navalCoreLimit[0] = 200;
  gScenario.reinforcements[0] = 255;
  gPlayers[0].auxSlots = 100;
  gScenario.coreLimit[1] = 30;
  gScenario.navalCoreLimit[1] = 12;
  gScenario.reinforcements[1] = 10;
  gPlayers[1].auxSlots = 2;
  gPlayers[0].computer = 1;
  SetUpLoadedScenario();
  EXPECT_EQ(gPlayers[0].coreSlots, kCoreSlotCount);
  EXPECT_EQ(gPlayers[0].auxSlots, kAuxSlotCount);
  EXPECT_EQ(gPlayers[1].coreSlots, 42);
  EXPECT_EQ(gPlayers[1].auxSlots, 12);
  u32 first = 0, end = 0;
  GetUnitSlotRange(1, 0, &first, &end);
  // The end is one past the last slot, so a fully used table ends exactly at its size.
  EXPECT_EQ(end, kUnitSlotCount);
  ComputerStartScore(0);  // walks both ranges to their ends

  SetGameMode(kModeScenarioEditor);
  // The 10 reinforcements are still in gScenario; outside the editor this call would make 12
  // again.
  gPlayers[1].auxSlots = 2;
  InitPlayerUnitLimits();
  EXPECT_EQ(gPlayers[1].auxSlots, 2) << "the editor adds no reinforcements";
}

TEST_F(ScenarioSetUpTest, ComputerStartScoreIsATwentiethOfItsUnitsValue) {
  SetUpLoadedScenario();
  // The expected value is worked out separately: maximum strength times prestige multiple for the
  // unit, its mount and its embarkation, whatever strength the unit has left. The division by 20
  // comes once, after the sum, so a total of 1,990 gives 99.
  u32 total = 0;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][1];
    if (!IsUnitInPlayYN(&u)) continue;
    for (u16 id : {u.equip, u.mountEquip, u.embarkEquip})
      if (id != kNoEquip && id < gEquipCount) total += gEquipment[id].maxStrength * gEquipment[id].prestigeMultiple;
  }
  // With a total of 0 the comparisons below would hold without proving anything.
  ASSERT_GT(total, 0u);
  EXPECT_EQ(ComputerStartScore(1), total / 20);
  gScore[0] = 0;
  gScore[1] = 0;
  gPlayers[0].computer = 0;
  gPlayers[1].computer = 1;
  AddComputerStartScore();
  EXPECT_EQ(gScore[1], total / 20);
  EXPECT_EQ(gScore[0], 0u) << "the human side gets none";
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) gUnits[slot][1].strength = 0;
  EXPECT_EQ(ComputerStartScore(1), 0u) << "no units in play, no score";
}

TEST_F(ScenarioSetUpTest, GameplayMusicFollowsTheSideOnTurn) {
  struct Case {
    u8 nation, firstPlayer;
    u32 variant;
  };
  // Nations 14 and 28 give variants 1 and 2. For nation 23 the variant differs with the side that
  // begins: 1 when side 1 does, 0 when side 0 does.
  for (const Case c : {Case{14, 0, 1}, Case{28, 0, 2}, Case{23, 1, 1}, Case{23, 0, 0}}) {
    gScenario.nations[0][0] = c.nation;
    gScenario.firstPlayer = c.firstPlayer;
    gCurrentPlayer = 0;
    gSoundOn = 1;
    gMusicOn = 1;
    gMusicTheme = kMusicThemeTitle;
    StartGameplayMusic();
    EXPECT_EQ(gMusicVariant, c.variant) << int(c.nation);
    EXPECT_EQ(gMusicTheme, kMusicThemeGameplay);
  }
  // Music off: the game's theme and side are still set, so switching music on later plays the
  // game's music and not the title; only the play command waits for the switch.
  gMusicOn = 0;
  gMusicTheme = kMusicThemeTitle;
  // 9 is none of the variants expected here, and the stop command below is not what a start would
  // leave, so both show whether StartGameplayMusic wrote to them.
  gMusicVariant = 9;
  gMusicCommand = kMusicStopAtOnce;
  gScenario.nations[0][0] = 28;
  StartGameplayMusic();
  EXPECT_EQ(gMusicTheme, kMusicThemeGameplay);
  EXPECT_EQ(gMusicVariant, 2u);
  EXPECT_EQ(gMusicCommand, kMusicStopAtOnce) << "music off: no play command";
  gMusicOn = 1;
  // The stop command is still in place from above; with the switch on, the same call replaces it.
  StartGameplayMusic();
  EXPECT_EQ(gMusicCommand, kMusicPlay) << "a loaded game, whose load stopped the music, plays again";
}

}  // namespace
