// Network play inside the running program: the violations a peer can commit, each ending the
// session with the box on the main menu, and the road from the main menu to the host's pop-up.
#include <gtest/gtest.h>

#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/resources.h"
#include "engine/texts.h"
#include "frontend/program_fixture.h"
#include "net/chat.h"
#include "net/guest.h"
#include "net/host.h"
#include "net/multip.h"
#include "net/multopt.h"
#include "net/netgame_state.h"
#include "net/scripted_peer.h"
#include "platform/timers.h"
#include "world/events.h"
#include "world/turn.h"
#include "world/turnchange.h"
#include "world/turn_state.h"

using namespace scriptedpeer;

namespace {

// The peer closes before the base class tears the program down, so the session and its timers are
// gone while the program they work on still stands.
class NetProgramTest : public programfix::ProgramTest {
 protected:
  void TearDown() override {
    peer_.Close();
    programfix::ProgramTest::TearDown();
  }
  ScriptedPeer peer_;
};

// One message that a peer must not send, with the phase in which it is out of place. The same
// message can be lawful in another phase: a setup is refused only during play.
struct ViolationCase {
  const char* name;
  u8 phase;  // where this machine stands
  std::vector<u8> message;
};

// The sub-kind is the first word of the body, so the whole message is 16 bytes plus the extra
// ones. One extra byte makes the 17-byte Start Game that the length check refuses.
std::vector<u8> Prog(u32 id, u32 sub, std::vector<u8> extra = {}) {
  std::vector<u8> body = Words({sub});
  body.insert(body.end(), extra.begin(), extra.end());
  return Message(kNetKindProg, id, body);
}

// Builds a setup that is valid until spoil changes it; null leaves it valid. The record's own
// header is skipped and Message writes a new one, so the checksum covers the spoiled fields and
// the refusal comes from the contents, not from a bad sum.
std::vector<u8> Setup(u32 id, void (*spoil)(NetScenMsgRec&)) {
  NetScenMsgRec s{};
  s.weatherRule = s.supplyRule = s.fogOfWar = 1;
  CopyText(s.scenario, "frisco");
  if (spoil != nullptr) spoil(s);
  const u8* p = reinterpret_cast<const u8*>(&s) + kNetHeaderSize;
  return Message(kNetKindScen, id, {p, p + kNetScenSize - kNetHeaderSize});
}

std::vector<ViolationCase> Violations() {
  std::vector<u8> chatNoNul = Message(kNetKindChat, 1000, {'a', 'b', 'c'});
  // An empty body leaves only the 12-byte header, with no verdict word.
  std::vector<u8> shortConfirm = Message(kNetKindConfirm, 1000, {});
  // Apart from the first row, each message has the expected id 1000, and all have a correct
  // checksum, so each is refused for the one thing its name tells. The IAM, for example, has the
  // right length of 16 + 34 = 50 bytes and fails on the player it names. The last row spells the
  // sub-kind word out as bytes, low byte first, with the winner as the fifth byte.
  return {
      {"an id beyond the expected one", kNetPhaseSetup, Message(kNetKindChat, 1001, Text("x"))},
      {"a Confirm of 12 bytes", kNetPhaseSetup, shortConfirm},
      {"a Start Game of 17 bytes", kNetPhaseSetup, Prog(1000, kProgStartGame, {0})},
      {"a chat line without its end", kNetPhaseSetup, chatNoNul},
      {"a REPLAY of 14 bytes", kNetPhasePlaying, Message(kNetKindReplay, 1000, {2, 0})},
      {"a setup of 80 bytes", kNetPhaseSetup, Message(kNetKindScen, 1000, std::vector<u8>(68, 1))},
      {"an advantage of 3", kNetPhaseSetup, Setup(1000, [](NetScenMsgRec& s) { s.prestigeAdvantage = 3; })},
      {"a rule byte of 2", kNetPhaseSetup, Setup(1000, [](NetScenMsgRec& s) { s.fogOfWar = 2; })},
      {"a scenario path", kNetPhaseSetup, Setup(1000, [](NetScenMsgRec& s) { CopyText(s.scenario, "..\\evil.scn"); })},
      {"a setup during play", kNetPhasePlaying, Setup(1000, nullptr)},
      {"Start Game during play", kNetPhasePlaying, Prog(1000, kProgStartGame)},
      {"a load message during play", kNetPhasePlaying, Prog(1000, kProgLoadOk)},
      {"End Turn on our own turn", kNetPhasePlaying, Prog(1000, kProgEndTurn)},
      {"a REPLAY before play", kNetPhaseSetup, Message(kNetKindReplay, 1000, Words({kRecDrawMap, 0}))},
      {"a file-only REPLAY", kNetPhasePlaying, Message(kNetKindReplay, 1000, Words({kRecAllHexes, kRecListEnd}))},
      {"a REPLAY the check refuses", kNetPhasePlaying, Message(kNetKindReplay, 1000, Words({kRecReplaceUnit, 7}))},
      {"an IAM naming another player", kNetPhaseSetup, Prog(1000, kProgIAm, std::vector<u8>(34, 9))},
      {"a Code Stop out of order", kNetPhasePlaying, Prog(1000, kProgCodeStop, Words({2}))},
      {"a Scen End winner of 7", kNetPhasePlaying, Message(kNetKindProg, 1000, {10, 0, 0, 0, 7})},
  };
}

TEST_F(NetProgramTest, EveryViolationEndsTheSessionWithTheBoxOnTheMainMenu) {
  for (const ViolationCase& c : Violations()) {
    SCOPED_TRACE(c.name);
    peer_.Open(false);
    gNetPhase = c.phase;
    // Local and current player are the same, so it is our own turn and an End Turn from the peer
    // is out of place. The cleared Code Stop count does the same for a Code Stop that carries 2.
    gLocalPlayer = 0;
    gCurrentPlayer = 0;
    gCodeStopReceived = 0;
    // Starts from a screen other than the main menu, so that the later check of gCurrentScreen
    // shows a real switch.
    switchToScreen(gMultiOptionScreen, gMultiOptionScreenCount);
    peer_.Send(c.message);
    peer_.AwaitArrivals(1);
    ReceiveNetworkMessages();
    // Some violations show when a message is received, others only when it is acted on. Both steps
    // are run for every row and the result is not looked at, as only the end state counts.
    ActOnLowestIdMessage();
    EXPECT_EQ(gNetSessionEnded, kNetEndedLost);
    EXPECT_STRNE(NetSessionEndReason(), "");
    gDlgOutText[0] = '\0';
    // The key has to be in the queue before the call below, which shows the box and needs an
    // answer to it.
    PostMessage(WM_CHAR, '\r', 0);
    ServiceEndedNetworkSession();
    EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
    // The title is compared only while one is set; an empty one counts as a match.
    EXPECT_STREQ(gDialogTitle[0] != '\0' ? gDialogTitle : gTempText[59], gTempText[59]);
    EXPECT_STREQ(gDlgOutText, gTempText[294]);
    EXPECT_EQ(gDirectPlay, nullptr);
    EXPECT_EQ(gNetworkGame, 0);
    EXPECT_NE(gProgramRunning, 0u);
    // Every row opens a new pair, so the old one is released here first. TearDown closes once
    // more, which Close allows by testing the host pointer.
    peer_.Close();
  }
}

// A sub-kind that is not known is no violation. The message still counts in the sequence, so the
// expected id moves on to 1001.
TEST_F(NetProgramTest, AnUnknownProgSubKindIsIgnored) {
  peer_.Open(false);
  peer_.Send(Prog(1000, 3, Words({1, 2})));
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  ActOnLowestIdMessage();
  EXPECT_EQ(gNetSessionEnded, kNetEndedNot);
  EXPECT_EQ(gNetExpectedId, 1001u);
}

TEST_F(NetProgramTest, MessagesStoredBeforeThePeerLeftAreActedOnFirst) {
  peer_.Open(false);
  gReplayPlaying = 1;  // nothing acted on: both lines stay stored
  peer_.Chat(1000, "one");
  peer_.Chat(1001, "two");
  peer_.AwaitArrivals(2);
  ReceiveNetworkMessages();
  gReplayPlaying = 0;
  // The count is taken after the hold is lifted but before any further pump, so both stored lines
  // are still to come.
  const u8 before = gChatLineCount;
  peer_.Drop();
  // The loss is noticed only by pumping, so this pumps for up to 200 rounds of 2 ms and stops once
  // the session is marked as ended. By then both lines must have been acted on.
  for (int k = 0; k < 200 && gNetSessionEnded == kNetEndedNot; ++k) {
    ::usleep(2000);
    ReceiveNetworkMessages();
  }
  EXPECT_EQ(gNetSessionEnded, kNetEndedLost);
  EXPECT_EQ(gChatLineCount, before + 2u);
  PostMessage(WM_CHAR, '\r', 0);
  ServiceEndedNetworkSession();
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

// Where each element of the three pop-ups stands, from the panel's corner, and its size.
struct BoxCase {
  const char* screen;
  // The position in the screen's array, which need not follow the id: element 2 of the join screen
  // has id 3.
  u32 index;
  i16 id;
  i32 dx, dy, w, h;
};

i32 W(const u8* shapes, i32 frame) { return GetShapeWidth(shapes, frame); }
i32 H(const u8* shapes, i32 frame) { return GetShapeHeight(shapes, frame); }

TEST_F(NetProgramTest, ThePopUpsStandWhereTheirPanelsPutThem) {
  const u8* m = gMultiplayerStartShapes;
  const u8* g = gGuestPopUpShapes;
  const u8* h = gHostPopUpShapes;
  // Offsets are fixed numbers, while many sizes are read from the shapes themselves, so those
  // follow the artwork. The panels are one larger than their shape's width and height.
  std::vector<BoxCase> cases = {
      {"connection", 1, 0, 0, 0, W(m, 0) + 1, H(m, 0) + 1},    {"connection", 2, 1, 104, 258, 39, 29},
      {"connection", 3, 2, 274, 259, 39, 29},                  {"connection", 4, 3, 35, 24, W(m, 1), H(m, 1)},
      {"connection", 5, 4, 260, 70, W(m, 2), H(m, 2)},         {"connection", 6, 5, 260, 155, W(m, 2), H(m, 2)},
      {"connection", 7, 6, 214, 112, W(m, 3), H(m, 3)},        {"connection", 8, 7, 214, 191, W(m, 4), H(m, 4)},
      {"connection", 11, 10, 36, 190, W(m, 5), H(m, 5)},       {"host", 1, 0, 0, 0, W(h, 0) + 1, H(h, 0) + 1},
      {"host", 2, 1, 166, 184, W(gButtonShapes, 31), H(gButtonShapes, 31)},
      {"join", 1, 0, 0, 0, W(g, 0) + 1, H(g, 0) + 1},          {"join", 2, 3, 34, 26, W(g, 1) + 1, H(g, 1) + 1},
      {"join", 3, 1, 94, 251, 39, 29},                         {"join", 4, 2, 291, 251, 39, 29},
      {"join", 5, 4, 44, 69, W(g, 2), 11},                     {"join", 16, 15, 44, 179, W(g, 2), 11},
  };
  struct Screen {
    ElementRec* elements;
    u32 count;
    const u8* panel;
  };
  // Any name other than the first two gives the join screen.
  auto screenOf = [&](std::string_view name) {
    if (name == "connection") return Screen{gMultiplayerStartScreen, gMultiplayerStartScreenCount, m};
    if (name == "host") return Screen{gHostScreen, gHostScreenCount, h};
    return Screen{gGuestScreen, gGuestScreenCount, g};
  };
  for (const char* name : {"connection", "host", "join"}) {
    const Screen s = screenOf(name);
    SCOPED_TRACE(name);
    // Element 0 of each pop-up is the same full-screen element, which is why the table above
    // starts at index 1.
    EXPECT_EQ(s.elements[0].id, 99);
    EXPECT_EQ(s.elements[0].w, 639);
    EXPECT_EQ(s.elements[0].h, 479);
  }
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << " element " << c.index);
    const Screen s = screenOf(c.screen);
    // Stops the test before a short screen is read past its end.
    ASSERT_LT(c.index, s.count);
    const ElementRec& e = s.elements[c.index];
    // The panel is centred on 320, 240 with whole-number halves: a panel 401 wide would start at
    // 320 - 200 = 120.
    const i32 x0 = 320 - W(s.panel, 0) / 2, y0 = 240 - H(s.panel, 0) / 2;
    EXPECT_EQ(e.id, c.id);
    EXPECT_EQ(e.x, x0 + c.dx);
    EXPECT_EQ(e.y, y0 + c.dy);
    EXPECT_EQ(e.w, c.w);
    EXPECT_EQ(e.h, c.h);
    EXPECT_NE(e.noShape, 0);
    // Two elements alone are filled: the connection panel and element 2 of the join screen. The
    // host and join panels are not.
    EXPECT_EQ(e.noFill != 0, !(std::string_view(c.screen) == "connection" && c.index == 1) &&
                                 !(std::string_view(c.screen) == "join" && c.index == 2));
  }
  // The push buttons show released and press the purchase screen's way.
  for (const ElementRec* b : {&gHostScreen[2], &gGuestScreen[3], &gGuestScreen[4], &gMultiplayerStartScreen[2],
                              &gMultiplayerStartScreen[3]}) {
    EXPECT_EQ(b->value, kNetButtonUp);
    EXPECT_NE(b->onLeftDown, nullptr);
    EXPECT_NE(b->onLeftUp, nullptr);
    EXPECT_NE(b->onDraw, nullptr);
  }
}

// The peer can pass both barriers of a turn end and click its picture away before this machine
// has passed them, so its Next Screen is acted on while this side still moves. When the peer's
// turn then begins here, its picture must go on at once rather than wait for a click that came.
TEST_F(NetProgramTest, ANextScreenActedOnBeforeThePeersPictureLetsThePictureGoOn) {
  peer_.Open(false);
  gNetPhase = kNetPhasePlaying;
  gLocalPlayer = 1;
  gCurrentPlayer = 1;  // our turn end is still passing its barriers
  peer_.Send(Prog(1000, kProgNextScreen));
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  // The message must really be acted on while it is still our turn, otherwise the order of events
  // under test does not arise.
  ASSERT_TRUE(ActOnLowestIdMessage());
  EXPECT_EQ(gNetSessionEnded, kNetEndedNot);
  gCurrentPlayer = 0;  // the peer's turn begins here
  // Should the Next Screen be lost, this ends the wait after a second, and the test fails.
  const u32 watchdog = timeSetEvent(1000, 0, [](u32) { gNetSessionEnded = kNetEndedLost; }, TIME_ONESHOT);
  // This returns only when the picture is done, either through the click already noted or through
  // the session flag that the watchdog sets.
  BeginPlayerTurn();
  // Killed before the flag is read, so that it can't fire later and end the session of another
  // test.
  timeKillEvent(watchdog);
  EXPECT_EQ(gNetSessionEnded, kNetEndedNot) << "the picture waited for a click that had already come";
  EXPECT_EQ(gTurnScreenClicked, 1);
  EXPECT_NE(gCurrentScreen, gTurnArtScreen);
  // Leaves the flag clear even when the watchdog has fired.
  gNetSessionEnded = kNetEndedNot;
}

// The program's timers read this number instead of real time, so the blink changes when the test
// moves it and not with the speed of the machine. It is a global because the clock hook is a plain
// function without a context.
u32 gScriptNow = 50000;
u32 ScriptClock() { return gScriptNow; }

// Reads the screen bitmap straight from memory. maxX is the last column, so a row is maxX + 1
// pixels long; the element has to lie wholly on the screen, as nothing is clipped.
u32 ColourCount(const ElementRec& e, u8 colour) {
  u32 n = 0;
  for (i32 y = e.y; y < e.y + e.h; ++y)
    for (i32 x = e.x; x < e.x + e.w; ++x) n += gScreenBitmap.pixels[y * (gScreenBitmap.maxX + 1) + x] == colour ? 1 : 0;
  return n;
}

TEST_F(NetProgramTest, FromTheMainMenuTheHostsPopUpBlinksItsWaitingLine) {
  SetDplayPortForTest(loopback::TestPort());
  SetTimerClock(ScriptClock);
  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuMultiplayerId)));
  ASSERT_EQ(gCurrentScreen, gMultiplayerStartScreen);
  // These numbers are ids, not positions in the array.
  const ElementRec& tcp = ElementOf(gMultiplayerStartScreen, gMultiplayerStartScreenCount, 8);
  const ElementRec& ipx = ElementOf(gMultiplayerStartScreen, gMultiplayerStartScreenCount, 9);
  // Sampled three pixels in from the corner, to land inside the row and not on its edge.
  const u8 rowFace = FramePixel(tcp.x + 3, tcp.y + 3);
  EXPECT_EQ(gSelectedProvider, 0);
  EXPECT_NE(rowFace, FramePixel(ipx.x + 3, ipx.y + 3)) << "the TCP row is drawn, the IPX row is empty";
  ASSERT_TRUE(Click(ElementOf(gMultiplayerStartScreen, gMultiplayerStartScreenCount, 6)));
  EXPECT_EQ(gNetHost, 1);
  ASSERT_TRUE(Click(ElementOf(gMultiplayerStartScreen, gMultiplayerStartScreenCount, 2)));
  ASSERT_EQ(gCurrentScreen, gHostScreen);
  ASSERT_NE(gDirectPlay, nullptr);
  const ElementRec& panel = gHostScreen[1];
  gRedrawNeeded = 1;
  ASSERT_TRUE(Run({}));
  ASSERT_EQ(gBlinkOn, 1);
  // Counted over the whole panel: the rest of it is the same in both passes, so the difference
  // comes from the waiting line.
  const u32 shown = ColourCount(panel, 0);
  // Half a second on the scripted clock is enough for one blink, from on to off.
  gScriptNow += 500;
  ASSERT_TRUE(Run({}));
  EXPECT_EQ(gBlinkOn, 0);
  const u32 hidden = ColourCount(panel, 0);
  EXPECT_GT(shown, hidden) << "the waiting line hides on the next blink";
  // Leaving by the button must also undo what opening the pop-up set up: the session object is
  // released and its timer is gone.
  ASSERT_TRUE(Click(gHostScreen[2]));
  EXPECT_EQ(gCurrentScreen, gMultiplayerStartScreen);
  EXPECT_EQ(gDirectPlay, nullptr);
  EXPECT_EQ(gSessionTimerId, 0u);
}

}  // namespace
