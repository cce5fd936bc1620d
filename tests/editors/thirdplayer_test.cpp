/*
 * Drives the third-player dialog with queued keystrokes and checks what it leaves in player 2's
 * record, the scenario and the edit mode. Visit turns a list of tab stops into a key string, and
 * Run queues it, opens the dialog and returns its result. To look inside the open dialog, a test
 * sets gPeek and queues a Peek among the keys, so keys and peeks take effect in the order they
 * were queued. The last tests measure the dialog's frame and check a label's width in the game's
 * font.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/scenedit_state.h"
#include "editors/thirdplayer.h"
#include "engine/vfx.h"
#include "kit.h"
#include "engine/texts.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "../platform/dialog_script.h"
#include "world/scenario_state.h"
#include "world/units_state.h"

namespace {

using dialogscript::gPeek;
using dialogscript::Peek;
using dialogscript::PeekingWindow;
using dialogscript::Type;

// The dialog's tab order, from "Enable 3rd Player", which has the keyboard at first.
enum TabStop : int {
  // Values count up from 0 in tab order, so the difference between two stops is the number of Tab
  // presses between them. Moving an entry shifts every later stop.
  kEnableAt, kDormantAt, kAxisAt, kAlliesAt, kNeitherAt, kPrestigeAt, kStanceAt, kReinforcementsAt, kAiBucketAt,
  kSetNationsAt, kPointsLostAt, kUnitsLeftAt, kHexesLeftAt, kSeaAt, kAirAt, kPickSeaAt, kPickAirAt, kOkAt, kCancelAt
};

// Keys that visit the stops in ascending order and type at each (" " ticks a box or presses a
// button; a number replaces the box's text).
std::string Visit(const std::vector<std::pair<int, std::string>>& stops) {
  // Stops must not descend: a negative gap would become a huge size_t and the string constructor
  // would throw. For example, {kEnableAt, " "}, {kPrestigeAt, "1500"}, {kAiBucketAt, " "} gives a
  // space, five tabs, "1500", three tabs and a space.
  std::string keys;
  int at = kEnableAt;
  for (const auto& [stop, typed] : stops) {
    keys += std::string(static_cast<std::size_t>(stop - at), '\t');
    keys += typed;
    at = stop;
  }
  return keys;
}

// Gives each test a fresh window, two known stance names and known settings for player 2, and puts
// the globals it saved back afterwards.
class ThirdPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowForTest();
    ASSERT_TRUE(CreateMainWindow(PeekingWindow));
    gPeek = nullptr;
    savedPlayer_ = gPlayers[2];
    savedScenario_ = gScenario;
    for (u32 k = 0; k < kStanceNameSlots; ++k) savedStances_[k] = gStanceNames[k];
    savedStanceCount_ = gStanceNameCount;
    // The names live in the fixture, so these pointers hold until TearDown restores the old ones.
    // With a count of 2, stepping past "Attack" wraps to "Defend".
    gStanceNames[0] = defend_;
    gStanceNames[1] = attack_;
    gStanceNameCount = 2;
    Prepare();
  }
  // Player 2 absent, its settings known.
  void Prepare() {
    // Starting values differ from what the tests type, so a field that was not written can be told
    // from one that was. The number-box test calls this again before each case, to undo what the
    // previous one stored.
    gPlayers[2] = PlayerRec{};
    gPlayers[2].hostile[3] = 1;
    gScenario.startPrestige[2] = 700;
    gScenario.reinforcements[2] = 5;
    gScenario.seaTransports[2] = 3;
    gScenario.airTransports[2] = 4;
    gScenario.lossLimit[2] = 900;
    gScenario.minUnits[2] = 6;
    gScenario.minVictoryHexes[2] = 2;
    gThirdPlayerEditMode = 9;
  }
  void TearDown() override {
    gPeek = nullptr;
    gPlayers[2] = savedPlayer_;
    gScenario = savedScenario_;
    for (u32 k = 0; k < kStanceNameSlots; ++k) gStanceNames[k] = savedStances_[k];
    gStanceNameCount = savedStanceCount_;
    gThirdPlayerEditMode = 0;
    ResetWindowForTest();
  }
  i32 Run(const std::string& keys) {
    Type(keys);
    // Whatever the keys left open is cancelled.
    Type("\x1b");
    // The keys are already queued when the dialog opens, and the added Escape closes it if they
    // did not. If they did, as after "\r", that Escape is left over, and Drain removes it so that
    // it cannot reach the next dialog.
    const i32 result = RunThirdPlayerDialog();
    dialogscript::Drain();
    return result;
  }
  PlayerRec savedPlayer_{};
  ScenarioRec savedScenario_{};
  char* savedStances_[kStanceNameSlots] = {};
  i32 savedStanceCount_ = 0;
  char defend_[8] = "Defend";
  char attack_[8] = "Attack";
};

TEST_F(ThirdPlayerTest, TheBoxesGiveThePresenceAndTheEnemies) {
  struct Case {
    const char* what;
    u8 stateBefore;
    u8 axisBefore, alliesBefore;
    std::vector<std::pair<int, std::string>> ticks;
    u8 state;
    u8 axis, allies;
  };
  // Each space toggles a box from the state it opened in. In the last case the player is active
  // and hostile to the axis, so both boxes open ticked; the two spaces clear them, giving absent
  // and no hostility. Dormant counts only together with the enable box.
  const std::vector<Case> cases = {
      {"absent, OK untouched: still absent, hostility cleared", kPlayerAbsent, 0, 0, {}, kPlayerAbsent, 0, 0},
      {"enabled", kPlayerAbsent, 0, 0, {{kEnableAt, " "}}, kPlayerActive, 0, 0},
      {"enabled and dormant", kPlayerAbsent, 0, 0, {{kEnableAt, " "}, {kDormantAt, " "}}, kPlayerDormant, 0, 0},
      {"dormant alone is absent", kPlayerAbsent, 0, 0, {{kDormantAt, " "}}, kPlayerAbsent, 0, 0},
      {"axis and allies both", kPlayerAbsent, 0, 0, {{kAxisAt, " "}, {kAlliesAt, " "}}, kPlayerAbsent, 1, 1},
      {"a dormant player opens dormant", kPlayerDormant, 0, 1, {}, kPlayerDormant, 0, 1},
      {"hostile to both opens with both and keeps both", kPlayerActive, 1, 1, {}, kPlayerActive, 1, 1},
      {"active, unticked: off", kPlayerActive, 1, 0, {{kEnableAt, " "}, {kAxisAt, " "}}, kPlayerAbsent, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gPlayers[2] = PlayerRec{};
    gPlayers[2].state = c.stateBefore;
    gPlayers[2].hostile[0] = c.axisBefore;
    gPlayers[2].hostile[1] = c.alliesBefore;
    // An entry that no box stands for is set beforehand, to show that OK clears it too.
    gPlayers[2].hostile[4] = 1;
    EXPECT_EQ(Run(Visit(c.ticks) + "\r"), 1);
    EXPECT_EQ(+gPlayers[2].state, c.state);
    EXPECT_EQ(+gPlayers[2].hostile[0], c.axis);
    EXPECT_EQ(+gPlayers[2].hostile[1], c.allies);
    EXPECT_EQ(+gPlayers[2].hostile[4], 0) << "every entry is rewritten";
    EXPECT_EQ(gThirdPlayerEditMode, kThirdPlayerEditNothing);
  }
}

TEST_F(ThirdPlayerTest, NeitherIsTickedOnlyWhenNoSideIs) {
  std::vector<u32> ticks;
  gPeek = [&](DialogRec* d) {
    for (i32 id : {1117, 1120, 1122, 1123, 1124}) ticks.push_back(IsDlgButtonChecked(d, id));
  };
  Peek();
  Run("");
  // Only the last box, "Neither", is ticked, although Prepare set hostile[3]: entries other than
  // the two sides' do not count here.
  EXPECT_EQ(ticks, (std::vector<u32>{0, 0, 0, 0, 1}));
  ticks.clear();
  gPlayers[2].state = kPlayerActive;
  gPlayers[2].hostile[1] = 1;
  Peek();
  Run("");
  EXPECT_EQ(ticks, (std::vector<u32>{1, 0, 0, 1, 0}));
}

TEST_F(ThirdPlayerTest, EachNumberBoxKeepsToItsFieldsRange) {
  struct Case {
    int stop;
    const char* typed;
    bool stored;
  };
  // Most boxes are tried with the largest value they accept and the next one up, which is refused.
  // Text without a number, "abc", is stored as 0 rather than refused, so minUnits goes from 6 to
  // 0.
  const Case cases[] = {
      {kPrestigeAt, "19999", true},   {kPrestigeAt, "20000", false},   {kPrestigeAt, "-1", false},
      {kReinforcementsAt, "19", true}, {kReinforcementsAt, "20", false}, {kReinforcementsAt, "0", false},
      {kSeaAt, "100", true},          {kSeaAt, "101", false},           {kAirAt, "0", true},
      {kAirAt, "-3", false},          {kPointsLostAt, "99999", true},   {kPointsLostAt, "100000", false},
      {kHexesLeftAt, "255", true},    {kHexesLeftAt, "256", false},     {kUnitsLeftAt, "9999", true},
      {kUnitsLeftAt, "10000", false}, {kUnitsLeftAt, "abc", true},
  };
  // Widens whichever field belongs to the stop to u32, so one comparison serves fields of
  // different types.
  const auto field = [](int stop) -> u32 {
    switch (stop) {
      case kPrestigeAt: return gScenario.startPrestige[2];
      case kReinforcementsAt: return gScenario.reinforcements[2];
      case kSeaAt: return gScenario.seaTransports[2];
      case kAirAt: return gScenario.airTransports[2];
      case kPointsLostAt: return gScenario.lossLimit[2];
      case kHexesLeftAt: return gScenario.minVictoryHexes[2];
      default: return gScenario.minUnits[2];
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stop) + " " + c.typed);
    Prepare();
    gPlayers[2].auxSlots = 100;  // 100 placed auxiliaries leave room for 19 reinforcements
    const u32 before = field(c.stop);
    // The prestige box gets 1234 as well (unless it is the box tested): the others are stored
    // whatever this box does.
    std::vector<std::pair<int, std::string>> stops;
    if (c.stop != kPrestigeAt) stops.push_back({kPrestigeAt, "1234"});
    stops.push_back({c.stop, c.typed});
    // OK returns 1 even when a number is out of range: the dialog closes, the refused field keeps
    // its old value and the others are still stored.
    EXPECT_EQ(Run(Visit(stops) + "\r"), 1);
    const std::string typed = c.typed;
    // "abc" is handled first because stoul would throw on it. The negative texts wrap to large
    // numbers, but those cases are compared with the old value instead.
    const u32 expected = typed == "abc" ? 0 : static_cast<u32>(std::stoul(typed));
    EXPECT_EQ(field(c.stop), c.stored ? expected : before);
    if (c.stop != kPrestigeAt) {
      EXPECT_EQ(+gScenario.startPrestige[2], 1234);
    }
  }
}

TEST_F(ThirdPlayerTest, TheSubScreenButtonsCloseWithoutReadingTheBoxes) {
  const std::pair<int, u8> cases[] = {{kAiBucketAt, kThirdPlayerEditPrestige},
                                      {kSetNationsAt, kThirdPlayerEditNations},
                                      {kPickSeaAt, kThirdPlayerEditSeaTransport},
                                      {kPickAirAt, kThirdPlayerEditAirTransport}};
  for (const auto& [stop, mode] : cases) {
    SCOPED_TRACE(stop);
    gPlayers[2].state = kPlayerAbsent;
    // These buttons return 1 just as OK does, so only gThirdPlayerEditMode tells a caller which
    // panel was asked for. The expected 700 comes from SetUp and holds across the loop only
    // because no pass stores the typed 1500.
    EXPECT_EQ(Run(Visit({{kEnableAt, " "}, {kPrestigeAt, "1500"}, {stop, " "}})), 1);
    EXPECT_EQ(gThirdPlayerEditMode, mode);
    EXPECT_EQ(+gScenario.startPrestige[2], 700) << "the typed prestige is dropped";
    EXPECT_EQ(+gPlayers[2].state, kPlayerAbsent);
  }
}

TEST_F(ThirdPlayerTest, TheStanceStepsAtOnceAndStaysAfterCancel) {
  std::vector<std::string> captions;
  gPeek = [&](DialogRec* d) {
    char text[16];
    GetDlgItemText(d, 1107, text, sizeof text);
    captions.push_back(text);
  };
  // The peeks catch the caption before the first press, after it and after the second: stance 0,
  // 1, 0. The third press comes after the last peek and leaves stance 1, which Escape does not
  // undo. The later spaces need no tabs, as the button keeps the keyboard.
  Peek();
  Type(Visit({{kStanceAt, " "}}));
  Peek();
  Type(" ");
  Peek();
  Type(" ");
  EXPECT_EQ(Run("\x1b"), 0);
  EXPECT_EQ(+gPlayers[2].stance, 1);
  EXPECT_EQ(captions, (std::vector<std::string>{"Defend", "Attack", "Defend"}));
  EXPECT_EQ(gThirdPlayerEditMode, kThirdPlayerEditNothing);
  EXPECT_EQ(+gScenario.startPrestige[2], 700);

  // A stance past the names shows nothing, and steps back to the first.
  gPlayers[2].stance = 7;
  captions.clear();
  Peek();
  Run(Visit({{kStanceAt, " "}}));
  EXPECT_EQ(captions, (std::vector<std::string>{""}));
  EXPECT_EQ(+gPlayers[2].stance, 0);
}

TEST_F(ThirdPlayerTest, TheDialogIsLaidOutInTheEightPointFontsUnitsAndCentred) {
  DialogBoxRec frame{}, reinforcements{};
  gPeek = [&](DialogRec* d) {
    frame = GetDialogFrame(d);
    GetDlgItemRectOnFrame(d, 1106, &reinforcements);
  };
  Peek();
  Run("");
  const i32 w = frame.right - frame.left + 1;
  // The edges are inclusive, hence the + 1 above. The extra 2 is a one-pixel border on each side,
  // so the width is 608 and the left edge is (640 - 608) / 2 = 16.
  EXPECT_EQ(w, 606 + 2);
  EXPECT_EQ(frame.left, (640 - w) / 2);
  // Subtracting 1 skips the left border. A box at 100 dialog units then starts 100 * 6 / 4 = 150
  // pixels in.
  EXPECT_EQ(reinforcements.left - frame.left - 1, 100 * 6 / 4);
  EXPECT_EQ(reinforcements.right - reinforcements.left + 1, 60);
}

}  // namespace

namespace {

// Why the 8-point templates take 6 x 13 units: in the game's font the longest label of the
// third-player dialog fits before its box there, and would run into it at 4 x 8.
TEST(ThirdPlayerLayoutTest, TheReinforcementsLabelFitsBeforeItsBoxInTheGamesFont) {
  static const datakit::Kit kit = datakit::BuildKit();
  const datakit::FileEntry* font = kit.Find("tfont1.dat");
  ASSERT_NE(font, nullptr);
  i32 width = 0;
  for (unsigned char c : std::string("Reinforcements")) width += static_cast<i32>(GetGlyphWidth(font->bytes.data(), c));
  constexpr i32 kLabelX = 41, kBoxX = 100;  // dialog units
  // The gap is 59 units, which is 88 pixels at 6 per 4 units but only 59 at 4 per 4, so the label
  // must measure from 60 to 87 pixels.
  EXPECT_LT(width, (kBoxX - kLabelX) * 6 / 4);
  EXPECT_GT(width, (kBoxX - kLabelX) * 4 / 4);
}

}  // namespace
