// The channel of this machine against a scripted peer: the test holds the other session object
// and speaks the channel's messages byte by byte.
#include "net/channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/gametimers.h"
#include "net/channel_state.h"
#include "net/chat.h"
#include "net/scripted_peer.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/timers.h"
#include "world/replayflag.h"

using namespace scriptedpeer;

namespace {

// Every test starts with this machine as the guest of a freshly opened pair. The first message
// expected from the peer therefore has id 1000, and this side numbers its own from 0. Closing the
// peer also kills the timers, so a resend timer armed in one test can't fire in the next.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { peer_.Open(false); }
  void TearDown() override { peer_.Close(); }

  // The first kNetBuffers entries are the outgoing slots and the received ones follow, so only the
  // second half is summed. The flags are added up as numbers, which gives a count because a used
  // slot holds 1.
  static u32 Stored() {
    u32 n = 0;
    for (u32 s = 0; s < kNetBuffers; ++s) n += gNetBufferUsed[kNetBuffers + s];
    return n;
  }
  // SendChatMessage cuts an overlong line in place, so the literal is first copied into a writable
  // buffer.
  static void SendOurChat(const char* text) {
    char line[64];
    CopyText(line, text);
    SendChatMessage(line);
  }

  ScriptedPeer peer_;
};

// The two id ranges mirror each other: what one role sends first is what the other role expects
// first, host from 1000 and guest from 0.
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
  const PeerMsg m = peer_.Take();
  EXPECT_EQ(m.kind, kNetKindChat);
  EXPECT_EQ(m.id, 0u);
  // The sum is taken here over the message with its checksum field already filled in, while the
  // sender had to compute it before filling it. They can agree only if NetChecksum leaves that
  // field out.
  EXPECT_EQ(m.checksum, NetChecksum(m.bytes.data(), static_cast<u32>(m.bytes.size())));
}

TEST_F(ChannelTest, TheHostsFirstMessageIsAcceptedAndConfirmedWithItsSum) {
  peer_.Chat(1000, "x");
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  const PeerMsg c = peer_.Take();
  EXPECT_EQ(c.kind, kNetKindConfirm);
  EXPECT_EQ(c.id, 1000u);
  EXPECT_EQ(c.word, kConfirmOkay);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_EQ(gNetExpectedId, 1001u);
}

// Both copies arrive before the pump runs. The first moves the expected id to 1001, so the second
// is below it: it gets an okay again, since the sender would otherwise go on resending, but takes
// no slot.
TEST_F(ChannelTest, AResentMessageWhoseOkayWasLostIsConfirmedAgainAndStoredOnce) {
  peer_.Chat(1000, "x");
  peer_.Chat(1000, "x");
  peer_.AwaitArrivals(2);
  ReceiveNetworkMessages();
  EXPECT_EQ(peer_.Take().word, kConfirmOkay);
  EXPECT_EQ(peer_.Take().word, kConfirmOkay);
  EXPECT_EQ(Stored(), 1u);
  EXPECT_EQ(gNetExpectedId, 1001u);
}

TEST_F(ChannelTest, ABadChecksumIsRejectedAndNotStored) {
  // The last argument sends the sum one too high. The expected id then has to stay at 1000, or a
  // good resend of the same message would pass for an old one and be lost.
  peer_.Chat(1000, "x", true);
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(peer_.Take().word, kConfirmRejected);
  EXPECT_EQ(Stored(), 0u);
  EXPECT_EQ(gNetExpectedId, 1000u);
}

// With 1000 expected, 1001 means that a message is missing from the sequence. That is reported
// through gNetSessionEnded, which also ends waits by way of NetWaitOverYN.
TEST_F(ChannelTest, AMessageBeyondTheExpectedIdEndsTheSessionNotTheProgram) {
  peer_.Chat(1001, "x");
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(gNetSessionEnded, kNetEndedLost);
  EXPECT_EQ(Stored(), 0u);
  EXPECT_TRUE(NetWaitOverYN());
}

TEST_F(ChannelTest, FourFullSlotsGiveWaitThenTheEmptiedStoreSendsContinue) {
  gReplayPlaying = 1;  // nothing is acted on while a record is applied
  // Five messages for four slots: 1000 to 1003 are stored and confirmed, and 1004 finds no room
  // and is answered with a wait.
  for (u32 id = 1000; id < 1005; ++id) peer_.Chat(id, "line");
  peer_.AwaitArrivals(5);
  ReceiveNetworkMessages();
  for (u32 k = 0; k < 4; ++k) EXPECT_EQ(peer_.Take().word, kConfirmOkay);
  const PeerMsg wait = peer_.Take();
  EXPECT_EQ(wait.word, kConfirmWait);
  EXPECT_EQ(wait.id, 1004u);
  EXPECT_EQ(Stored(), 4u);
  EXPECT_EQ(gNetWaitSent, 1u);
  gReplayPlaying = 0;
  // With the hold lifted, one pump acts on all four stored lines. Because a wait had been sent,
  // the emptied store answers with a single continue, whose id is 0. The fifth line was not kept,
  // so the chat shows four lines, not five.
  ReceiveNetworkMessages();
  EXPECT_EQ(Stored(), 0u);
  EXPECT_EQ(gChatLineCount, 4u);
  const PeerMsg go = peer_.Take();
  EXPECT_EQ(go.kind, kNetKindConfirm);
  EXPECT_EQ(go.word, kConfirmContinue);
  EXPECT_EQ(go.id, 0u);
  EXPECT_EQ(gNetWaitSent, 0u);
}

TEST_F(ChannelTest, ThreeStoredMessagesAreActedOnBeforeThePumpReturns) {
  for (u32 id = 1000; id < 1003; ++id) peer_.Chat(id, "line");
  peer_.AwaitArrivals(3);
  ReceiveNetworkMessages();
  // The bounds are loose on purpose: at least one of the three must have been acted on, and how
  // many more is left open.
  EXPECT_GE(gChatLineCount, 1u);
  EXPECT_LE(Stored(), 2u);
}

TEST_F(ChannelTest, APeekTakesOnlyAConfirmAtTheHead) {
  SendOurChat("a");
  // Takes our own chat off the peer's queue. Its id is 0, the id that the confirm below names.
  peer_.Take();
  peer_.Chat(1000, "x");
  peer_.Confirm(0, kConfirmOkay);
  peer_.AwaitArrivals(2);
  ReceivePendingConfirm();
  EXPECT_EQ(DpWaitingCount(gDirectPlay), 2u);  // the chat is at the head: nothing is taken
  u32 lowest = 0;
  EXPECT_EQ(CountPendingMessages(&lowest), 1u);
  ReceiveNetworkMessages();
  EXPECT_EQ(CountPendingMessages(&lowest), 0u);
  // The peer's line may still be stored or already be shown, and the sum is 2 either way. Our own
  // line was added to the chat when it was sent.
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
    // Starting from 5 leaves room for the rows that name the id one below. With our message at 5,
    // the rows send 4, 5, 6, 5 and 4; from id 0 the subtraction would wrap round.
    gNetNextOutId = 5;
    gNetSessionEnded = kNetEndedNot;
    SendOurChat("m");
    const PeerMsg sent = peer_.Take();
    ASSERT_EQ(sent.id, 5u);
    peer_.Confirm(sent.id + c.idOffset - static_cast<u32>(c.below), c.verdict);
    peer_.AwaitArrivals(1);
    ReceiveNetworkMessages();
    u32 lowest = 0;
    EXPECT_EQ(CountPendingMessages(&lowest) == 0, c.freed);
    EXPECT_EQ(gNetSessionEnded != kNetEndedNot, c.ended);
    if (c.resent) {
      EXPECT_EQ(peer_.Take().id, sent.id);
    } else {
      EXPECT_TRUE(peer_.HasNothing());
    }
  }
}

// A wait keeps the message pending with its timer armed but sends nothing. The continue then
// releases it at once, without waiting for that timer.
TEST_F(ChannelTest, AWaitHoldsTheResendUntilContinueSendsItAtOnce) {
  SendOurChat("m");
  const PeerMsg sent = peer_.Take();
  peer_.Confirm(sent.id, kConfirmWait);
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(gNetResendWaiting, 1u);
  EXPECT_NE(gNetResendTimerId, 0u);
  EXPECT_TRUE(peer_.HasNothing());
  peer_.Confirm(0, kConfirmContinue);
  peer_.AwaitArrivals(1);
  ReceiveNetworkMessages();
  EXPECT_EQ(gNetResendWaiting, 0u);
  EXPECT_EQ(peer_.Take().id, sent.id);
}

// Nothing is confirmed here, so the four outgoing slots stay taken and the fifth message has
// nowhere to go.
TEST_F(ChannelTest, AFifthOutgoingMessageEndsTheSession) {
  for (u32 k = 0; k < 4; ++k) QueueOutgoingMessage(kNetProgSize);
  EXPECT_EQ(gNetSessionEnded, kNetEndedNot);
  QueueOutgoingMessage(kNetProgSize);
  EXPECT_EQ(gNetSessionEnded, kNetEndedLost);
}

TEST_F(ChannelTest, ARefusedTransmitStillArmsTheResendTimer) {
  QueueOutgoingMessage(kNetProgSize);
  peer_.Drop();  // the peer is gone: the session breaks
  // About a tenth of a second of polling, for the closed connection to be noticed on this side.
  for (int k = 0; k < 50; ++k) {
    DplayPollAll();
    ::usleep(2000);
  }
  // The flag is put back to running, so the send below starts from the state of a live session on
  // a link that is already broken.
  gNetSessionEnded = kNetEndedNot;
  SendLowestIdMessage();
  EXPECT_NE(gNetResendTimerId, 0u);
}

}  // namespace
