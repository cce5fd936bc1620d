/*
 * Covers the small helper services of the game. The plain ToolsTest cases are largely tables of
 * inputs and results for functions that only compute. ToolsTablesTest swaps in four ordinal texts
 * and one piece of equipment for the services that read global tables. The screen and dialog
 * fixtures add a frame, a display and queued keys for cursor, clearing and number entry. Global
 * state changed by a test is put back where later tests could trip over it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/equip.h"
#include "engine/gametimers.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "world/equipavail.h"
#include "dialog_fixture.h"
#include "screen_fixture.h"
#include "frontend/campaign_state.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

TEST(ToolsTest, DecimalValueSaturatesInsteadOfOverflowing) {
  struct Case {
    const char* text;
    i32 value;
  };
  // Leading blanks are skipped, reading stops at the first character that is not a digit, and no
  // digits give 0. One past the largest i32 clamps to 2147483647. The smallest value is written as
  // -2147483647 - 1 because 2147483648 does not fit an int literal.
  const Case cases[] = {{"", 0},           {" ", 0},          {" 15", 15},         {"407", 407},
                        {"12abc", 12},     {"-5", -5},        {"2147483647", 2147483647},
                        {"2147483648", 2147483647},           {"99999999999999999999", 2147483647},
                        {"-99999999999", -2147483647 - 1},    {"x1", 0}};
  for (const Case& c : cases) EXPECT_EQ(ReadDecimalSaturated(c.text), c.value) << '"' << c.text << '"';
}

TEST(ToolsTest, OrdinalSuffixes) {
  struct Case {
    u32 n;
    u32 entry;
  };
  // The last digit picks the entry, except that 11 to 13 in the last two digits take 262: 111
  // gives 262 while 123 gives 265.
  const Case cases[] = {{1, 263},  {2, 264},  {3, 265},  {4, 262},   {10, 262},  {11, 262}, {12, 262},
                        {13, 262}, {21, 263}, {22, 264}, {111, 262}, {112, 262}, {123, 265}, {0, 262}};
  for (const Case& c : cases) EXPECT_EQ(OrdinalSuffixEntry(c.n), c.entry) << c.n;
}

// The 40-byte buffer leaves 39 characters plus the end NUL. The ordinal "12th " survives whole,
// and the type name is cut to the remaining 34.
TEST(ToolsTest, DefaultUnitNameIsCutTo39Characters) {
  char name[40];
  FormDefaultUnitName(name, sizeof name, 1, "st", "Tiger");
  EXPECT_STREQ(name, "1st Tiger");
  FormDefaultUnitName(name, sizeof name, 12, "th", std::string(60, 'x').c_str());
  EXPECT_EQ(std::string(name).size(), 39u);
  EXPECT_EQ(std::string(name).substr(0, 5), "12th ");
}

TEST(ToolsTest, CursorHotSpots) {
  for (u32 frame : {0u, 4u, 5u}) {
    EXPECT_EQ(CursorHotSpot(frame).x, 0);
    EXPECT_EQ(CursorHotSpot(frame).y, 0);
  }
  for (u32 frame : {1u, 7u, 12u}) {
    EXPECT_EQ(CursorHotSpot(frame).x, -21);
    EXPECT_EQ(CursorHotSpot(frame).y, -26);
  }
}

TEST(ToolsTest, PlayerColourGroups) {
  // The groups do not follow one formula: 0 to 3 count down from 65 to 62, but group 4 is 66, not
  // 61.
  const u8 expected[] = {65, 64, 63, 62, 66};
  for (u32 g = 0; g < 5; ++g) EXPECT_EQ(PlayerColorOfGroup(g), expected[g]);
}

TEST(ToolsTest, DiskSpaceIsCountedIn64Bits) {
  // In 32 bits this size would wrap to 1000 and be refused. The limit itself, 500000, is still
  // enough.
  EXPECT_TRUE(IsEnoughDiskSpaceYN((u64{1} << 32) + 1000));
  EXPECT_TRUE(IsEnoughDiskSpaceYN(500000));
  EXPECT_FALSE(IsEnoughDiskSpaceYN(499999));
}

TEST(ToolsTest, CampaignStages) {
  struct Case {
    u32 played;
    u32 player;
    u32 stage;
  };
  // The same number of played scenarios can mean different stages: at 3 played, player 0 is in
  // stage 1 and player 1 still in stage 0 until 4. The stage does not rise above 2 even at 50.
  const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {3, 1, 0}, {4, 1, 1},
                        {6, 0, 1}, {7, 0, 2}, {7, 2, 2}, {50, 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(CampaignStageOf(c.played, c.player), c.stage) << c.played << "/" << c.player;
}

// The ordinal texts and one piece of equipment, for the services that read the tables.
class ToolsTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old pointers are saved because the table is shared with other tests; the literals put in
    // their place must not be written through or freed.
    for (u32 i = 0; i < 4; ++i) saved_[i] = gTempText[262 + i];
    gTempText[262] = const_cast<char*>("th");
    gTempText[263] = const_cast<char*>("st");
    gTempText[264] = const_cast<char*>("nd");
    gTempText[265] = const_cast<char*>("rd");
    std::memset(static_cast<EquipDataRec*>(&gEquipment[0]), 0, sizeof(EquipDataRec));
    gEquipment[0].name = const_cast<char*>("Tiger");
    gEquipCount = 1;
  }
  void TearDown() override {
    for (u32 i = 0; i < 4; ++i) gTempText[262 + i] = saved_[i];
    gEquipment[0].name = nullptr;
    gEquipCount = 0;
    std::memset(gUnits, 0, sizeof gUnits);
  }
  char* saved_[4];
};

// Slots count from 0 and names from 1, so slot 10 becomes "11th Tiger" and slot 199 "200th Tiger".
TEST_F(ToolsTablesTest, DefaultUnitNamesTakeTheOrdinalOfTheSlot) {
  const struct {
    u32 slot;
    const char* name;
  } cases[] = {{0, "1st Tiger"}, {1, "2nd Tiger"}, {2, "3rd Tiger"}, {10, "11th Tiger"},
               {11, "12th Tiger"}, {12, "13th Tiger"}, {20, "21st Tiger"}, {199, "200th Tiger"}};
  for (const auto& c : cases) {
    gUnits[c.slot][1].equip = 0;
    SetDefaultUnitName(c.slot, 1);
    EXPECT_STREQ(gUnits[c.slot][1].name, c.name);
  }
}

TEST_F(ToolsTablesTest, CampaignProgressCountsPlayedScenariosOnlyInACampaign) {
  // A result of 3 stands for not yet played, so the three scenarios with results 0, 1 and 2 count
  // as played. That gives player 0 stage 1 and player 1 stage 0, but outside a campaign the answer
  // is 0.
  for (CampaignScenarioRec& s : gCampaignScenarios) s.result = 3;
  for (u32 i = 0; i < 3; ++i) gCampaignScenarios[i].result = i;
  SetGameMode(kModeScenarioGame);
  gCurrentPlayer = 0;
  EXPECT_EQ(GetCampaignProgress(), 0u);
  SetGameMode(kModeCampaign);
  EXPECT_EQ(GetCampaignProgress(), 1u);
  gCurrentPlayer = 1;
  EXPECT_EQ(GetCampaignProgress(), 0u);
  for (CampaignScenarioRec& s : gCampaignScenarios) s.result = 3;
}

TEST_F(ToolsTablesTest, DefaultTransportsForTheFirstThreePlayers) {
  std::memset(&gScenario, 0, sizeof gScenario);
  gScenario.year = 40;
  gEquipment[0].unitClass = 19;
  gEquipment[0].prestigeMultiple = 5;
  gEquipment[0].endYear = 50;
  // Nations are a bit mask: bit 2 matches nation 2, which is given to player 1 below. Tiger is
  // index 0, a valid result, so 0xFFFF has to stand for no transport; player 0, who has no nation,
  // gets that.
  gEquipment[0].nations = 1u << 2;
  gScenario.nationCount[1] = 1;
  gScenario.nations[0][1] = 2;
  gScenario.airTransportEquip[3] = 77;
  PickDefaultTransports();
  EXPECT_EQ(gScenario.seaTransportEquip[1], 0);
  EXPECT_EQ(gScenario.airTransportEquip[1], 0xFFFF);
  EXPECT_EQ(gScenario.seaTransportEquip[0], 0xFFFF);
  EXPECT_EQ(gScenario.airTransportEquip[3], 77) << "players 3..5 are left alone";
}

TEST(ToolsTest, PlayersInGameAndTheGameScreenAnimations) {
  const u8 states[] = {kPlayerAbsent, kPlayerActive, kPlayerDormant, kPlayerEliminated};
  const bool inGame[] = {false, true, true, false};
  for (u32 i = 0; i < 4; ++i) {
    gPlayers[0].state = states[i];
    EXPECT_EQ(IsPlayerInGameYN(0), inGame[i]);
  }
  gPlayers[0].state = 0;
  // Player numbers end at 5, so 6 must give false instead of reading a neighbouring record.
  EXPECT_FALSE(IsPlayerInGameYN(6));
  gFuelBoxAnimOn = 0;
  gWeatherBoxAnimOn = 1;
  StopGameScreenAnimations();
  EXPECT_EQ(gWeatherBoxAnimOn, 1) << "only a running fuel box stops both";
  gFuelBoxAnimOn = 1;
  StopGameScreenAnimations();
  EXPECT_EQ(gFuelBoxAnimOn, 0);
  EXPECT_EQ(gWeatherBoxAnimOn, 0);
}

class ToolsScreenTest : public screenfix::ScreenTest {};

TEST_F(ToolsScreenTest, CursorFramesSetTheirHotSpotAndExtent) {
  std::vector<shapefix::FrameImage> frames;
  for (int i = 0; i < 8; ++i) {
    // The pictures are 12 wide and 20 high, so rows run from 0 to 19. Eight frames are needed
    // because the test selects frame 7.
    frames.push_back(shapefix::FrameFromPicture(0, 0, std::vector<std::vector<int>>(20, std::vector<int>(12, 7))));
  }
  std::vector<u8> shapes = shapefix::BuildShapeFile(frames);
  gMouseShapes = shapes.data();
  SetMouseCursor(7);
  EXPECT_EQ(gCursorFrame, 7);
  EXPECT_EQ(gCursorHotX, -21);
  EXPECT_EQ(gCursorHotY, -26);
  EXPECT_EQ(gCursorWidth, 12);
  EXPECT_EQ(gCursorHeight, 19) << "the extent's bottom is its last row";
  SetMouseCursor(5);
  EXPECT_EQ(gCursorHotX, 0);
  EXPECT_EQ(gCursorHotY, 0);
  // The shapes belong to a local vector; the global must let go of them before it is destroyed.
  gMouseShapes = nullptr;
}

TEST_F(ToolsScreenTest, ClearScreenBlacksOutTheFrameAndTheDisplay) {
  // Frame and display are both filled with 9 first, so a clear that reached only one of them would
  // be noticed.
  ClearFrame(9);
  OffscreenToPrimary(0, 0, 640, 480);
  ClearScreen();
  EXPECT_EQ(PaintedRows(), std::vector<i32>{});
  EXPECT_EQ(Primary(639, 479), 0);
  EXPECT_EQ(Primary(0, 0), 0);
}

TEST_F(ToolsScreenTest, ClipViewportIsOnTheOffscreenFrame) {
  SetClipViewport(10, 20, 30, 40);
  EXPECT_EQ(gClipView.bitmap, &gScreenBitmap);
  EXPECT_EQ(gClipView.x0, 10);
  EXPECT_EQ(gClipView.y1, 40);
}

class ElementNumberTest : public dialogfix::DialogTest {
 protected:
  ElementRec box_{};
  void SetUp() override {
    dialogfix::DialogTest::SetUp();
    box_.x = 100;
    box_.y = 100;
    box_.w = 60;
    box_.h = 20;
  }
};

TEST_F(ElementNumberTest, EditElementNumberKeys) {
  const struct {
    const char* keys;
    // Keys are added to the starting 40: "7" gives 407, and Escape keeps the typed value just as
    // Return does. Backspace on an empty field does nothing, an empty field reads as 0, a letter
    // is ignored, and a number too large is clamped.
    i32 value;
  } cases[] = {{"7\r", 407}, {"\b\b15\r", 15}, {"7\x1b", 407}, {"\b\b\r", 0}, {"\b\b\b\b9\r", 9},
               {"x\r", 40},  {"99999999999\r", 2147483647}};
  for (const auto& c : cases) {
    Type(c.keys);
    EXPECT_EQ(EditElementNumber(&box_, 40), c.value) << c.keys;
    EXPECT_TRUE(IsGameModeYN(kModeScenarioGame));
  }
  // This checks the last case: 2 + 11 = 13 characters of 5 pixels put the caret at 165, beyond the
  // 60-pixel box that starts at 100.
  EXPECT_EQ(gCaretX, static_cast<u32>(100 + 5 * 13)) << "the caret follows the text: 40 and eleven nines";
}

// More digits are typed than the field takes. The surplus keys must be swallowed while the Return
// behind them still ends the edit, and the long number is clamped.
TEST_F(ElementNumberTest, TypingStopsAt63Digits) {
  Type(std::string(80, '1') + "\r");
  EXPECT_EQ(EditElementNumber(&box_, 0), 2147483647);
}

}  // namespace
