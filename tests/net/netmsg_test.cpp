/*
 * Checks the parts of network play that need no live peer, mostly by running tables of inputs
 * through one function at a time. A scenario name is looked up in the stock list and then turned
 * into a place in the network list, and a received setup goes through both steps. Message shapes
 * and setup contents are judged from records built in memory, and the chat and setup list tests
 * check which lines and rows are shown. Chat and game state are globals shared by the tests, so
 * those that depend on them reset them first or clear them afterwards.
 */
#include "net/netmsg.h"

#include <gtest/gtest.h>

#include "engine/draw.h"
#include "net/chat.h"
#include "net/multopt.h"
#include "net/netgame_state.h"
#include "net/netnames.h"
#include "net/session_state.h"
#include "net/netplay_state.h"
#include "world/units.h"

namespace {

TEST(NetScenarios, StemsMatchExactlyAndUnofferedRowsGiveTheFirst) {
  struct Case {
    const char* field;
    i32 row;
    i32 netScenario;
  };
  // The two numberings drift apart: dutch is row 31 of the stock list but 28 of the network list.
  // Row 24 exists but is not offered, so it gives -1. A row of -1 means that the name is not a
  // stock stem; case and extension both count, so FRISCO and frisco.scn fail.
  const Case cases[] = {{"frisco", 0, 0},          {"guadcnl", 2, 2},  {"midway", 3, 3}, {"Burma42", 20, 20},
                        {"frisco.scn", -1, -1},    {"FRISCO", -1, -1}, {"coronet", 24, -1}, {"dutch", 31, 28},
                        {"", -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindStockStem(c.field), c.row) << c.field;
    if (c.row >= 0) {
      EXPECT_EQ(NetScenarioForRow(static_cast<u32>(c.row)), c.netScenario) << c.field;
    }
  }
}

TEST(NetScenarios, AReceivedSetupFindsItsRowOrStaysCustom) {
  struct Case {
    const char* field;
    u8 index;
  };
  // coronet is found as a stock row that is not offered, and the setup then falls back to index 0.
  // A name that is not in the stock list is kept as a custom scenario instead.
  const Case cases[] = {{"guadcnl", 2}, {"frisco.scn", kNetCustomScenario}, {"coronet", 0}, {"mine.scn", kNetCustomScenario}};
  for (const Case& c : cases) {
    gNetHost = 0;
    BeginNetworkGame();
    NetScenMsgRec setup = gNetScenMessage;
    // Clears the whole field, so no tail of the name set by BeginNetworkGame is left behind a
    // shorter one.
    std::memset(setup.scenario, 0, sizeof setup.scenario);
    CopyText(setup.scenario, c.field);
    setup.prestigeAdvantage = -1;
    ActOnScenMessage(reinterpret_cast<const u8*>(&setup));
    EXPECT_EQ(gNetScenarioIndex, c.index) << c.field;
    EXPECT_EQ(gNetScenMessage.prestigeAdvantage, -1);
    if (c.index == kNetCustomScenario) {
      EXPECT_STREQ(gNetCustomScenario, c.field);
    }
  }
  // Puts the globals back to no game, as BeginNetworkGame was called for every row and nothing
  // else ends it.
  gNetworkGame = 0;
  gNetPhase = kNetPhaseNone;
}

TEST(NetScenarios, AdvantagesGoToTheSideTheSignNames) {
  struct Case {
    i8 prestige, experience;
    i8 p0Prestige, p1Prestige, p0Experience, p1Experience;
  };
  // A negative advantage goes to player 0 and a positive one to player 1, always as a positive
  // bonus: -2 gives player 0 two and player 1 none.
  const Case cases[] = {{-2, 0, 2, 0, 0, 0}, {1, 0, 0, 1, 0, 0}, {0, -1, 0, 0, 1, 0}, {2, 2, 0, 2, 0, 2}, {0, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    // Old values are planted first, so the zeros in the table show that the side without the
    // advantage is cleared and not just left alone.
    gPlayers[0].prestigeBonus = 1;
    gPlayers[1].experienceBonus = -1;
    ApplyNetAdvantages(c.prestige, c.experience);
    // The plus signs turn the one-byte values into ints, which a failure prints as numbers and not
    // as characters.
    EXPECT_EQ(+gPlayers[0].prestigeBonus, +c.p0Prestige);
    EXPECT_EQ(+gPlayers[1].prestigeBonus, +c.p1Prestige);
    EXPECT_EQ(+gPlayers[0].experienceBonus, +c.p0Experience);
    EXPECT_EQ(+gPlayers[1].experienceBonus, +c.p1Experience);
  }
}

TEST(NetScenarios, OnlySetupsTheScreenCanMakeAreValid) {
  // One valid setup is the base. Each row spoils a fresh copy in a single field, so a refusal can
  // have only that cause.
  NetScenMsgRec good{};
  good.weatherRule = good.supplyRule = good.fogOfWar = 1;
  CopyText(good.scenario, "frisco");
  EXPECT_TRUE(NetSetupValidYN(good));
  struct Case {
    const char* name;
    void (*spoil)(NetScenMsgRec&);
  };
  const Case cases[] = {
      {"rule 2", [](NetScenMsgRec& s) { s.supplyRule = 2; }},
      {"advantage +3", [](NetScenMsgRec& s) { s.prestigeAdvantage = 3; }},
      {"advantage -3", [](NetScenMsgRec& s) { s.experienceAdvantage = -3; }},
      {"no terminator", [](NetScenMsgRec& s) { std::memset(s.scenario, 'a', sizeof s.scenario); }},
      {"a path", [](NetScenMsgRec& s) { CopyText(s.scenario, "..\\..\\x.scn"); }},
      {"a folder", [](NetScenMsgRec& s) { CopyText(s.scenario, "SAVE/x.scn"); }},
      {"empty", [](NetScenMsgRec& s) { s.scenario[0] = '\0'; }},
  };
  for (const Case& c : cases) {
    NetScenMsgRec bad = good;
    c.spoil(bad);
    EXPECT_FALSE(NetSetupValidYN(bad)) << c.name;
  }
}

TEST(NetMessages, ShapesAreCheckedByKindBeforeAnythingReadsThem) {
  // Fills the body with x and writes the kind, and the word at offset 12, only where the size
  // leaves room for them. This lets it build messages too short to hold those fields.
  auto message = [](u32 kind, u32 size, u32 word = 0) {
    std::vector<u8> m(size, 'x');
    if (size >= 4) std::memcpy(m.data(), &kind, 4);
    if (size >= 16) std::memcpy(m.data() + 12, &word, 4);
    return m;
  };
  struct Case {
    const char* name;
    std::vector<u8> m;
    bool ok;
  };
  std::vector<u8> chat = message(kNetKindChat, 20);
  chat[19] = '\0';
  // Known kinds are held to their lengths, but an unknown kind or sub-kind passes, since it is
  // ignored later and not treated as a violation. Three bytes can't even hold the kind, so they
  // fail. The chat without an end passes a word made of x bytes, because the default word of 0
  // would put NULs into its text.
  const Case cases[] = {
      {"confirm 16", message(kNetKindConfirm, 16), true},  {"confirm 12", message(kNetKindConfirm, 12), false},
      {"scen 81", message(kNetKindScen, 81), true},         {"scen 80", message(kNetKindScen, 80), false},
      {"replay 16", message(kNetKindReplay, 16), true},     {"replay 15", message(kNetKindReplay, 15), false},
      {"chat with nul", chat, true},                        {"chat without", message(kNetKindChat, 20, 0x78787878), false},
      {"start 16", message(kNetKindProg, 16, kProgStartGame), true},
      {"start 17", message(kNetKindProg, 17, kProgStartGame), false},
      {"scen end 17", message(kNetKindProg, 17, kProgScenEnd), true},
      {"code stop 20", message(kNetKindProg, 20, kProgCodeStop), true},
      {"code stop 16", message(kNetKindProg, 16, kProgCodeStop), false},
      {"iam 50", message(kNetKindProg, 50, kProgIAm), true}, {"iam 49", message(kNetKindProg, 49, kProgIAm), false},
      {"unknown sub-kind", message(kNetKindProg, 24, 3), true}, {"prog 12", message(kNetKindProg, 12), false},
      {"unknown kind", message(999, 8), true},               {"three bytes", message(kNetKindChat, 3), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NetMessageShapeOkYN(c.m.data(), static_cast<u32>(c.m.size())), c.ok) << c.name;
}

// ---- The chat ----

u8 gRows[5];
// ChooseChatRun takes a plain function, so the row heights reach it through a global.
u8 RowsOf(u32 line) { return gRows[line]; }

TEST(NetChat, TheRunFitsFourRowsEndingAtTheScrollBack) {
  struct Case {
    const char* name;
    u8 rows[5];
    u32 lines, scrollBack;
    u32 first, count;
  };
  const Case cases[] = {
      {"all one-row lines, newest four", {1, 1, 1, 1, 1}, 5, 0, 1, 4},
      {"scrolled back one still reaches the newest", {1, 1, 1, 1, 1}, 5, 1, 1, 4},
      {"scrolled back four", {1, 1, 1, 1, 1}, 5, 4, 0, 4},
      {"scrolled back past the start", {1, 1, 1, 1, 1}, 5, 9, 0, 4},
      {"two-row lines", {2, 2, 2, 2, 2}, 5, 0, 3, 2},
      {"a line that does not fit", {1, 1, 1, 1, kMeasureMoreText}, 5, 0, 4, 0},
      {"fewer lines than rows", {1, 1, 0, 0, 0}, 2, 0, 0, 2},
      {"scrolled back, forward only", {1, 1, 1, 3, 1}, 5, 2, 2, 2},
  };
  for (const Case& c : cases) {
    std::memcpy(gRows, c.rows, sizeof gRows);
    const ChatRunRec run = ChooseChatRun(c.lines, c.scrollBack, kChatRows, &RowsOf);
    EXPECT_EQ(run.count, c.count) << c.name;
    // An empty run has no meaningful first line.
    if (c.count > 0) {
      EXPECT_EQ(run.first, c.first) << c.name;
    }
  }
}

TEST(NetChat, ASixthLineReplacesTheOldestAndLinesAreCut) {
  gChatLineCount = 0;
  gChatFirstLine = 0;
  for (char k = '1'; k <= '6'; ++k) {
    const char line[2] = {k, '\0'};
    AddChatLine(line);
  }
  // The five slots form a ring. The sixth line overwrites slot 0 and the oldest line is then in
  // slot 1, which is where the long line below goes next.
  EXPECT_EQ(gChatLineCount, 5u);
  EXPECT_EQ(gChatFirstLine, 1u);
  EXPECT_STREQ(gChatLines[0].text, "6");
  EXPECT_STREQ(gChatLines[1].text, "2");
  const std::string longLine(200, 'z');
  AddChatLine(longLine.c_str());
  EXPECT_EQ(std::strlen(gChatLines[1].text), kChatLineSize - 1);
  gChatLineCount = 0;
  gChatFirstLine = 0;
}

TEST(NetChat, ATypedLineIsCutAndStoredUnderThePlayersName) {
  gChatLineCount = 0;
  gChatFirstLine = 0;
  char text[100];
  std::memset(text, 'a', 99);
  text[99] = '\0';
  // The cut is made in the caller's own buffer, so the length of text itself shows it.
  SendChatMessage(text);  // no session: the line is only stored
  EXPECT_EQ(std::strlen(text), kChatSendChars);
  ASSERT_EQ(gChatLineCount, 1u);
  const std::string stored = gChatLines[0].text;
  EXPECT_EQ(stored.substr(0, stored.find('>')), gDefaultPlayerName);
  gChatLineCount = 0;
}

// ---- The setup list ----

TEST(NetSetupList, RowsAndScrollsWrapRoundTheTwentyNine) {
  // Top row plus offset, wrapped at 29: 25 + 6 = 31 gives 2.
  EXPECT_EQ(SetupRowScenario(25, 6), 2u);
  EXPECT_EQ(SetupRowScenario(0, 7), 7u);
  EXPECT_EQ(SetupRowScenario(28, 1), 0u);
  struct Case {
    i32 top;
    u32 arrow;
    i32 want;
  };
  // Arrows 0 and 1 move one row down or up and wrap over all 29, so 28 goes to 0. The codes 1434
  // and 1435 move eight rows and wrap by 28 instead: 21 + 8 = 29 gives 1, and 3 - 8 = -5 gives 23.
  const Case cases[] = {{24, 1434, 4}, {3, 1435, 23}, {28, 0, 0}, {0, 1, 28}, {5, 0, 6}, {5, 1, 4}, {20, 1434, 28},
                        {21, 1434, 1}, {8, 1435, 0}};
  for (const Case& c : cases) EXPECT_EQ(ScrollSetupList(c.top, c.arrow), c.want) << c.top << " " << c.arrow;
}

TEST(NetSetupList, TheChosenRowAndItsNeighboursHaveTheirFrames) {
  struct Case {
    u32 n, chosen;
    i32 frame;
  };
  // Frame 2 is the chosen row, 1 the row just before it, 3 the row just after and 4 any other.
  // Neighbours wrap too: row 28 comes before a chosen 0. A custom scenario is not in the list, so
  // its rows get the plain frame.
  const Case cases[] = {{5, 5, 2}, {4, 5, 1}, {6, 5, 3}, {9, 5, 4}, {28, 0, 1}, {0, 28, 3}, {5, kNetCustomScenario, 4}};
  for (const Case& c : cases) EXPECT_EQ(SetupRowFrame(c.n, c.chosen), c.frame) << c.n << " " << c.chosen;
}

}  // namespace
