/*
 * Tests the DirectPlay replacement in two ways. The fixture tests open a host and a guest in one
 * process through the loopback helper and check what each side receives: player messages, data,
 * orderly leaves and lost connections. The frame tests feed hand-made bytes to the parsers and
 * need no connection. After OpenPair the host's queue already holds the message about the guest's
 * player, so most tests take that one off first.
 */
#include "platform/dplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "net/loopback_pair.h"
#include "platform/timers.h"

using namespace loopback;

namespace {

// Owns both ends of the connection and releases whichever is left. The clock, port and host
// address are settings outside the objects, so they are put back here for the next test.
class DplayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test that releases one end itself has to set its pointer to null, or it would be released
    // a second time here.
    for (DirectPlayRec* dp : {pair_.host, pair_.guest})
      if (dp != nullptr) DpRelease(dp);
    SetTimerClock(nullptr);
    SetDplayPortForTest(0);
    DplayClearHostAddress();
  }
  PairRec pair_;
};

TEST_F(DplayTest, OneProviderFillsTheTcpSlot) {
  std::vector<std::string> names;
  // The callback has no captures because it is passed as a plain function. The vector travels
  // through the context pointer instead, and returning true asks for further providers.
  DirectPlayEnumerateA(
      [](const GUID*, const char* name, u32, u32, void* ctx) {
        static_cast<std::vector<std::string>*>(ctx)->push_back(name);
        return true;
      },
      &names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(names[0].find("TCP"), std::string::npos);
  EXPECT_EQ(names[0].find("IPX"), std::string::npos);
}

TEST_F(DplayTest, ASessionIsFoundJoinedAndTheHostHearsOfTheGuestsPlayer) {
  pair_ = OpenPair();
  ASSERT_NE(pair_.guestId, 0u);
  EXPECT_NE(pair_.hostId, pair_.guestId);
  // Nobody sent this message: it comes from the system id and tells the host that the guest's
  // player now exists.
  const TakenRec created = Take(pair_.host);
  ASSERT_EQ(created.result, DP_OK);
  EXPECT_EQ(created.from, DPID_SYSMSG);
  EXPECT_EQ(SystemType(created), DPSYS_CREATEPLAYERORGROUP);
  u32 id = 0;
  // Copied out byte by byte, since the buffer gives no promise about alignment.
  std::memcpy(&id, created.data.data() + kSystemMessagePlayerIdOffset, 4);
  EXPECT_EQ(id, pair_.guestId);
}

TEST_F(DplayTest, MessagesArriveInOrderAndASendToZeroReachesTheOtherPlayer) {
  pair_ = OpenPair();
  Take(pair_.host);  // the guest's player
  for (u8 k = 0; k < 5; ++k) {
    const u8 body[3] = {k, static_cast<u8>(k + 1), static_cast<u8>(k + 2)};
    // Id 0 as the receiver addresses the other players and not a single one. The first byte counts
    // up, and that is what the receiving loop checks for order.
    ASSERT_EQ(DpSend(pair_.guest, pair_.guestId, 0, DPSEND_GUARANTEED, body, sizeof body), DP_OK);
  }
  for (u8 k = 0; k < 5; ++k) {
    const TakenRec t = Take(pair_.host);
    ASSERT_EQ(t.result, DP_OK);
    EXPECT_EQ(t.from, pair_.guestId);
    ASSERT_EQ(t.data.size(), 3u);
    EXPECT_EQ(t.data[0], k);
  }
}

TEST_F(DplayTest, APeekLeavesTheMessageAndASmallBufferIsTold) {
  pair_ = OpenPair();
  Take(pair_.host);
  const u8 body[40] = {7};
  DpSend(pair_.host, pair_.hostId, pair_.guestId, 0, body, sizeof body);
  // With the peek flag the message is read but stays queued, so the later calls must find the same
  // one.
  ASSERT_EQ(Take(pair_.guest, DPRECEIVE_ALL | DPRECEIVE_PEEK).result, DP_OK);
  u8 small[8];
  u32 size = sizeof small;
  DPID from = 0, to = 0;
  // The 8-byte buffer cannot take 40 bytes. The call has to write the needed size into size and
  // leave the message queued, which lets a caller allocate and try again.
  EXPECT_EQ(DpReceive(pair_.guest, &from, &to, DPRECEIVE_ALL, small, &size), DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, sizeof body);
  EXPECT_EQ(Take(pair_.guest).data.size(), sizeof body);
}

TEST_F(DplayTest, AnOrderlyLeaveComesAfterTheDataAndNoLossFollows) {
  pair_ = OpenPair();
  Take(pair_.host);
  const u8 body[4] = {1, 2, 3, 4};
  DpSend(pair_.guest, pair_.guestId, 0, 0, body, sizeof body);
  // The player is destroyed before the session is closed. The host must see the data first, then
  // the departure, and after that nothing: a lost session on top would report the same leave
  // twice.
  DpDestroyPlayer(pair_.guest, pair_.guestId);
  DpClose(pair_.guest);
  EXPECT_EQ(Take(pair_.host).data.size(), 4u);
  const TakenRec left = Take(pair_.host);
  EXPECT_EQ(SystemType(left), DPSYS_DESTROYPLAYERORGROUP);
  EXPECT_EQ(Take(pair_.host).result, DPERR_NOMESSAGES);
}

TEST_F(DplayTest, ABrokenConnectionIsReportedOnce) {
  pair_ = OpenPair();
  Take(pair_.host);
  // Released without destroying the player or closing first, which to the host is a broken
  // connection. The pointer is cleared so that TearDown does not release it again.
  DpRelease(pair_.guest);
  pair_.guest = nullptr;
  EXPECT_EQ(SystemType(Take(pair_.host)), DPSYS_SESSIONLOST);
  EXPECT_EQ(Take(pair_.host).result, DPERR_NOMESSAGES);
}

TEST_F(DplayTest, ASecondCallerIsRefused) {
  pair_ = OpenPair();
  const GUID tcp = TcpProvider();
  DirectPlayRec* third = nullptr;
  ASSERT_EQ(DirectPlayCreate(&tcp, &third), DP_OK);
  // The full session is still listed, with its two players, so the refusal has to come from
  // DpOpen.
  const std::vector<DPSESSIONDESC2> found = Enumerate(third);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].dwCurrentPlayers, 2u);
  DPSESSIONDESC2 join = Description();
  join.guidInstance = found[0].guidInstance;
  EXPECT_NE(DpOpen(third, &join, DPOPEN_JOIN), DP_OK);
  // The fixture knows only the pair, so the third object is released by the test.
  DpRelease(third);
}

u32 gFakeNow = 0;
u32 FakeClock() { return gFakeNow; }

TEST_F(DplayTest, ASilentPeerIsReportedWithinTheTimeOut) {
  gFakeNow = 1000;
  SetTimerClock(&FakeClock);
  pair_ = OpenPair();
  Take(pair_.host);
  // The guest stops being polled: the host hears nothing more from it.
  gFakeNow += 29000;
  u8 buffer[64];
  u32 size = sizeof buffer;
  DPID from = 0, to = 0;
  EXPECT_EQ(DpReceive(pair_.host, &from, &to, DPRECEIVE_ALL, buffer, &size), DPERR_NOMESSAGES);
  gFakeNow += 1500;
  // The size is both input and output, so it is set to the full buffer again before the next call.
  size = sizeof buffer;
  ASSERT_EQ(DpReceive(pair_.host, &from, &to, DPRECEIVE_ALL, buffer, &size), DP_OK);
  u32 type = 0;
  std::memcpy(&type, buffer, 4);
  EXPECT_EQ(type, DPSYS_SESSIONLOST);
}

TEST_F(DplayTest, APolledPeerKeepsTheSessionAlive) {
  gFakeNow = 1000;
  SetTimerClock(&FakeClock);
  pair_ = OpenPair();
  Take(pair_.host);
  // Forty steps of one second add up to more silence than the previous test allowed, so the
  // session survives only if polling itself produces traffic.
  for (int step = 0; step < 40; ++step) {
    gFakeNow += 1000;
    // The clock is faked but the connection is real. The short sleep gives bytes sent by the first
    // poll time to arrive before the second one reads.
    DplayPollAll();
    ::usleep(2000);
    DplayPollAll();
  }
  u8 buffer[64];
  u32 size = sizeof buffer;
  DPID from = 0, to = 0;
  EXPECT_EQ(DpReceive(pair_.host, &from, &to, DPRECEIVE_ALL, buffer, &size), DPERR_NOMESSAGES);
}

// ---- The parsers, against hand-made bytes ----

TEST(DplayFrames, ParseTable) {
  struct Case {
    std::vector<u8> bytes;
    FrameParse want;
  };
  // A frame starts with a four-byte length, low byte first, which counts the type byte that
  // follows. Lengths of 0 and 65535 and the type 99 are therefore bad at once, while a frame
  // missing its last byte, or only two bytes of a length, asks for more data.
  const std::vector<u8> good = BuildFrame(FrameType::KeepAlive, nullptr, 0);
  std::vector<u8> tooLong = {0xFF, 0xFF, 0, 0, 5};
  std::vector<u8> zero = {0, 0, 0, 0, 5};
  std::vector<u8> badType = {1, 0, 0, 0, 99};
  std::vector<u8> partial = BuildFrame(FrameType::Data, "12345678abc", 11);
  partial.pop_back();
  const Case cases[] = {{good, FrameParse::Frame}, {tooLong, FrameParse::Bad}, {zero, FrameParse::Bad},
                        {badType, FrameParse::Bad}, {partial, FrameParse::Need}, {{1, 0}, FrameParse::Need}};
  for (const Case& c : cases) {
    FrameRec f;
    std::size_t used = 0;
    EXPECT_EQ(ParseFrame(c.bytes.data(), c.bytes.size(), &f, &used), c.want);
  }
}

TEST(DplayFrames, HandshakeAndDataBodiesAreCheckedBySize) {
  // A body of 32 bytes is accepted and one of 31 is not.
  FrameRec hello{FrameType::Hello, std::vector<u8>(32, 1)};
  HelloRec h;
  EXPECT_TRUE(ParseHello(hello, &h));
  hello.body.pop_back();
  EXPECT_FALSE(ParseHello(hello, &h));
  FrameRec welcome{FrameType::Welcome, std::vector<u8>(8, 0)};
  WelcomeRec w;
  EXPECT_FALSE(ParseWelcome(welcome, &w));  // ids 0 are the system's
  // A data body begins with two four-byte ids, so 7 bytes cannot even hold those.
  FrameRec data{FrameType::Data, std::vector<u8>(7, 0)};
  DPID from, to;
  const u8* payload;
  u32 size;
  EXPECT_FALSE(ParseDataFrame(data, &from, &to, &payload, &size));
  // The name field is filled to its last byte with no terminator. The parser has to end the string
  // itself, which costs the last character.
  FrameRec create{FrameType::CreatePlayer, std::vector<u8>(4 + kDplayNameSize, 'x')};
  create.body[0] = 2;
  char name[kDplayNameSize];
  DPID id;
  ASSERT_TRUE(ParseCreatePlayer(create, &id, name));
  EXPECT_EQ(std::strlen(name), kDplayNameSize - 1);
}

TEST(DplayFrames, RepliesOfAnotherProgramOrShapeAreRefusedAndNamesCut) {
  const GUID other{{9}};
  // The name is longer than its field, so the reply carries it cut and still terminated.
  std::vector<u8> reply = BuildReply(kApp, other, 4000, 1, "A very long session name that goes on and on");
  ReplyRec r;
  ASSERT_TRUE(ParseReply(reply.data(), reply.size(), kApp, &r));
  EXPECT_EQ(std::strlen(r.name), kDplayNameSize - 1);
  EXPECT_EQ(r.tcpPort, 4000);
  // The same bytes are refused once the reader belongs to another application, and also when a
  // single byte is missing.
  EXPECT_FALSE(ParseReply(reply.data(), reply.size(), other, &r));
  EXPECT_FALSE(ParseReply(reply.data(), reply.size() - 1, kApp, &r));
  reply[38] = 3;  // more players than a session holds
  EXPECT_FALSE(ParseReply(reply.data(), reply.size(), kApp, &r));
  const std::vector<u8> query = BuildQuery(kApp);
  EXPECT_TRUE(ParseQuery(query.data(), query.size(), kApp));
  EXPECT_FALSE(ParseQuery(query.data(), query.size(), other));
}

TEST(DplayHostAddress, TypedAddressesAreResolvedOnce) {
  struct Case {
    const char* text;
    bool ok;
  };
  // An empty text is valid. With a host given, the port may be left out, but a colon must be
  // followed by a number that fits 16 bits, so 70000 is refused. A port without a host is refused
  // too.
  const Case cases[] = {{"127.0.0.1", true}, {"127.0.0.1:5000", true}, {"", true}, {"127.0.0.1:", false},
                        {"127.0.0.1:70000", false}, {"127.0.0.1:x", false}, {":5000", false}};
  for (const Case& c : cases) EXPECT_EQ(DplaySetHostAddress(c.text), c.ok) << c.text;
  // Clearing has to undo the addresses accepted in the loop, after which none counts as set.
  DplayClearHostAddress();
  EXPECT_FALSE(DplayHostAddressSetYN());
}

}  // namespace
