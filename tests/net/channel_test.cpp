// The channel of this machine against a scripted peer: the test holds the other session object
// and speaks the channel's messages byte by byte.
#include "net/channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/gametimers.h"
#include "net/channel_state.h"
#include "net/chat.h"
#include "net/loopback_pair.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/timers.h"
#include "world/replayflag.h"

using namespace loopback;

namespace {

struct PeerMsg {
  u32 kind = 0, checksum = 0, id = 0, word = 0;
  std::vector<u8> bytes;
};

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pair_ = OpenPair();
    ASSERT_NE(pair_.guest, nullptr);
    Take(pair_.host);  // the guest's player
    gDirectPlay = pair_.guest;
    gNetLocalPlayerId = pair_.guestId;
    gNetOpponentId = pair_.hostId;
    gNetHost = 0;
    gNetSessionEnded = kNetEndedNot;
    BeginNetworkGame();
  }
  void TearDown() override {
    CloseNetworkSession();
    DpRelease(pair_.host);
    gNetSessionEnded = kNetEndedNot;
    gReplayPlaying = 0;
    KillAllTimers();
    ForgetGameTimerIds();
    SetDplayPortForTest(0);
  }

  // A chat message from the peer with the given id; a wrong checksum on request.
  void PeerChat(u32 id, const char* text, bool badChecksum = false) {
    std::vector<u8> m(kNetHeaderSize);
    const u32 kind = kNetKindChat;
    std::memcpy(m.data(), &kind, 4);
    std::memcpy(m.data() + 8, &id, 4);
    m.insert(m.end(), text, text + std::strlen(text) + 1);
    u32 sum = NetChecksum(m.data(), static_cast<u32>(m.size())) + (badChecksum ? 1 : 0);
    std::memcpy(m.data() + 4, &sum, 4);
    PeerRaw(m);
  }
  void PeerConfirm(u32 id, u32 verdict, u32 checksum = 0) {
    const NetConfirmRec c{kNetKindConfirm, checksum, id, verdict};
    PeerRaw({reinterpret_cast<const u8*>(&c), reinterpret_cast<const u8*>(&c) + sizeof c});
  }
  void PeerRaw(const std::vector<u8>& m) {
    ASSERT_EQ(DpSend(pair_.host, pair_.hostId, pair_.guestId, 0, m.data(), static_cast<u32>(m.size())), DP_OK);
  }
  // Waits until n messages have reached this machine's session.
  void AwaitArrivals(u32 n) {
    for (int tries = 0; tries < 500 && DpWaitingCount(gDirectPlay) < n; ++tries) ::usleep(2000);
    ASSERT_GE(DpWaitingCount(gDirectPlay), n);
  }
  PeerMsg PeerTake() {
    const TakenRec t = Take(pair_.host);
    PeerMsg m;
    m.bytes = t.data;
    if (t.data.size() >= 12) {
      std::memcpy(&m.kind, t.data.data(), 4);
      std::memcpy(&m.checksum, t.data.data() + 4, 4);
      std::memcpy(&m.id, t.data.data() + 8, 4);
    }
    if (t.data.size() >= 16) std::memcpy(&m.word, t.data.data() + 12, 4);
    return m;
  }
  bool PeerHasNothing() {
    ::usleep(20000);
    return DpWaitingCount(pair_.host) == 0;
  }
  static u32 Stored() {
    u32 n = 0;
    for (u32 s = 0; s < kNetBuffers; ++s) n += gNetBufferUsed[kNetBuffers + s];
    return n;
  }
  void SendOurChat(const char* text) {
    char line[64];
    CopyText(line, text);
    SendChatMessage(line);
  }

  PairRec pair_;
};

TEST_F(ChannelTest, TheFirstIdsAreThoseOfEachRole) {
  struct Case {
    bool host;
    u32 firstOut, expected;
  };
  for (const Case& c : {Case{true, 1000, 0}, Case{false, 0, 1000}}) {
    ResetChannel(c.host);
    EXPECT_EQ(gNetNextOutId, c.firstOut);
    EXPECT_EQ(gNetExpectedId, c.expected);
  }
  ResetChannel(false);
  SendOurChat("hello");
  const PeerMsg m = PeerTake();
  EXPECT_EQ(m.kind, kNetKindChat);
  EXPECT_EQ(m.id, 0u);
  EXPECT_EQ(m.checksum, NetChecksum(m.bytes.data(), static_cast<u32>(m.bytes.size())));
}

TEST_F(ChannelTest, TheHostsFirstMessageIsAcceptedAndConfirmedWithItsSum) {
  PeerChat(1000, "x");
  AwaitArrivals(1);
  ReceiveNetworkMessages();
  const PeerMsg c = PeerTake();
  EXPECT_EQ(c.kind, kNetKindConfirm);
  EXPECT_EQ(c.id, 1000u);
  EXPECT_EQ(c.word, kConfirmOkay);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_EQ(gNetExpectedId, 1001u);
}

TEST_F(ChannelTest, AResentMessageWhoseOkayWasLostIsConfirmedAgainAndStoredOnce) {
  PeerChat(1000, "x");
  PeerChat(1000, "x");
  AwaitArrivals(2);
  ReceiveNetworkMessages();
  EXPECT_EQ(PeerTake().word, kConfirmOkay);
  EXPECT_EQ(PeerTake().word, kConfirmOkay);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_EQ(gNetExpectedId, 1001u);
}

TEST_F(ChannelTest, ABadChecksumIsRejectedAndNotStored) {
  PeerChat(1000, "x", true);
  AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(PeerTake().word, kConfirmRejected);
  EXPECT_EQ(Stored(), 0u);
  EXPECT_EQ(gNetExpectedId, 1000u);
}

TEST_F(ChannelTest, AMessageBeyondTheExpectedIdEndsTheSessionNotTheProgram) {
  PeerChat(1001, "x");
  AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(gNetSessionEnded, kNetEndedLost);
  EXPECT_EQ(Stored(), 0u);
  EXPECT_TRUE(NetWaitOverYN());
}

TEST_F(ChannelTest, FourFullSlotsGiveWaitThenTheEmptiedStoreSendsContinue) {
  gReplayPlaying = 1;  // nothing is acted on while a record is applied
  for (u32 id = 1000; id < 1005; ++id) PeerChat(id, "line");
  AwaitArrivals(5);
  ReceiveNetworkMessages();
  for (u32 k = 0; k < 4; ++k) EXPECT_EQ(PeerTake().word, kConfirmOkay);
  const PeerMsg wait = PeerTake();
  EXPECT_EQ(wait.word, kConfirmWait);
  EXPECT_EQ(wait.id, 1004u);
  EXPECT_EQ(Stored(), 4u);
  EXPECT_EQ(gNetWaitSent, 1u);
  gReplayPlaying = 0;
  ReceiveNetworkMessages();
  EXPECT_EQ(Stored(), 0u);
  EXPECT_EQ(gChatLineCount, 4u);
  const PeerMsg go = PeerTake();
  EXPECT_EQ(go.kind, kNetKindConfirm);
  EXPECT_EQ(go.word, kConfirmContinue);
  EXPECT_EQ(go.id, 0u);
  EXPECT_EQ(gNetWaitSent, 0u);
}

TEST_F(ChannelTest, ThreeStoredMessagesAreActedOnBeforeThePumpReturns) {
  for (u32 id = 1000; id < 1003; ++id) PeerChat(id, "line");
  AwaitArrivals(3);
  ReceiveNetworkMessages();
  EXPECT_GE(gChatLineCount, 1u);
  EXPECT_LE(Stored(), 2u);
}

TEST_F(ChannelTest, APeekTakesOnlyAConfirmAtTheHead) {
  SendOurChat("a");
  PeerTake();
  PeerChat(1000, "x");
  PeerConfirm(0, kConfirmOkay);
  AwaitArrivals(2);
  ReceivePendingConfirm();
  EXPECT_EQ(DpWaitingCount(gDirectPlay), 2u);  // the chat is at the head: nothing is taken
  u32 lowest = 0;
  EXPECT_EQ(CountPendingMessages(&lowest), 1u);
  ReceiveNetworkMessages();
  EXPECT_EQ(CountPendingMessages(&lowest), 0u);
  EXPECT_EQ(Stored() + gChatLineCount, 2u);  // the own line and the peer's
}

TEST_F(ChannelTest, ConfirmTable) {
  struct Case {
    const char* name;
    u32 idOffset;  // from the pending message's id
    i32 below;     // 1: one below it
    u32 verdict;
    bool resent;   // the peer sees the message again at once
    bool freed;
    bool ended;
  };
  const Case cases[] = {
      {"old okay", 0, 1, kConfirmOkay, false, false, false},
      {"okay of it", 0, 0, kConfirmOkay, false, true, false},
      {"okay above", 1, 0, kConfirmOkay, true, false, false},
      {"reject of it", 0, 0, kConfirmRejected, true, false, false},
      {"reject of a confirmed one", 0, 1, kConfirmRejected, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetChannel(false);
    gNetNextOutId = 5;
    gNetSessionEnded = kNetEndedNot;
    SendOurChat("m");
    const PeerMsg sent = PeerTake();
    ASSERT_EQ(sent.id, 5u);
    PeerConfirm(sent.id + c.idOffset - static_cast<u32>(c.below), c.verdict);
    AwaitArrivals(1);
    ReceiveNetworkMessages();
    u32 lowest = 0;
    EXPECT_EQ(CountPendingMessages(&lowest) == 0, c.freed);
    EXPECT_EQ(gNetSessionEnded != kNetEndedNot, c.ended);
    if (c.resent) {
      EXPECT_EQ(PeerTake().id, sent.id);
    } else {
      EXPECT_TRUE(PeerHasNothing());
    }
  }
}

TEST_F(ChannelTest, AWaitHoldsTheResendUntilContinueSendsItAtOnce) {
  SendOurChat("m");
  const PeerMsg sent = PeerTake();
  PeerConfirm(sent.id, kConfirmWait);
  AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(gNetResendWaiting, 1u);
  EXPECT_NE(gNetResendTimerId, 0u);
  EXPECT_TRUE(PeerHasNothing());
  PeerConfirm(0, kConfirmContinue);
  AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(gNetResendWaiting, 0u);
  EXPECT_EQ(PeerTake().id, sent.id);
}

TEST_F(ChannelTest, AFifthOutgoingMessageEndsTheSession) {
  for (u32 k = 0; k < 4; ++k) QueueOutgoingMessage(kNetProgSize);
  EXPECT_EQ(gNetSessionEnded, kNetEndedNot);
  QueueOutgoingMessage(kNetProgSize);
  EXPECT_EQ(gNetSessionEnded, kNetEndedLost);
}

TEST_F(ChannelTest, ARefusedTransmitStillArmsTheResendTimer) {
  QueueOutgoingMessage(kNetProgSize);
  DpRelease(pair_.host);  // the peer is gone: the session breaks
  pair_.host = nullptr;
  for (int k = 0; k < 50; ++k) {
    DplayPollAll();
    ::usleep(2000);
  }
  gNetSessionEnded = kNetEndedNot;
  SendLowestIdMessage();
  EXPECT_NE(gNetResendTimerId, 0u);
}

}  // namespace
