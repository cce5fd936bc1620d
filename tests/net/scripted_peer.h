// This machine's channel joined on loopback to a peer the test scripts: the test holds the
// other session object and speaks the channel's messages byte by byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "engine/gametimers.h"
#include "net/channel.h"
#include "net/loopback_pair.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/timers.h"
#include "world/replayflag.h"

namespace scriptedpeer {

struct PeerMsg {
  u32 kind = 0, checksum = 0, id = 0, word = 0;
  std::vector<u8> bytes;
};

// A channel message: header (kind, checksum over id and body, id) then the body.
inline std::vector<u8> Message(u32 kind, u32 id, const std::vector<u8>& body, bool badChecksum = false) {
  std::vector<u8> m(kNetHeaderSize);
  std::memcpy(m.data(), &kind, 4);
  std::memcpy(m.data() + 8, &id, 4);
  m.insert(m.end(), body.begin(), body.end());
  const u32 sum = NetChecksum(m.data(), static_cast<u32>(m.size())) + (badChecksum ? 1 : 0);
  std::memcpy(m.data() + 4, &sum, 4);
  return m;
}

inline std::vector<u8> Words(std::initializer_list<u32> words) {
  std::vector<u8> out;
  for (u32 w : words) {
    const u8* p = reinterpret_cast<const u8*>(&w);
    out.insert(out.end(), p, p + 4);
  }
  return out;
}

inline std::vector<u8> Text(const char* text) { return {text, text + std::strlen(text) + 1}; }

class ScriptedPeer {
 public:
  // Joins this machine as the guest (host = false) or the host of a new game.
  void Open(bool host) {
    pair_ = loopback::OpenPair();
    ASSERT_NE(pair_.guest, nullptr);
    loopback::Take(pair_.host);  // the guest's player
    gDirectPlay = pair_.guest;
    gNetLocalPlayerId = pair_.guestId;
    gNetOpponentId = pair_.hostId;
    gNetHost = host ? 1 : 0;
    gNetSessionEnded = kNetEndedNot;
    BeginNetworkGame();
  }
  void Close() {
    CloseNetworkSession();
    if (pair_.host != nullptr) DpRelease(pair_.host);
    pair_.host = nullptr;
    gNetSessionEnded = kNetEndedNot;
    gReplayPlaying = 0;
    KillAllTimers();
    ForgetGameTimerIds();
    SetDplayPortForTest(0);
  }
  void Send(const std::vector<u8>& m) {
    ASSERT_EQ(DpSend(pair_.host, pair_.hostId, pair_.guestId, 0, m.data(), static_cast<u32>(m.size())), DP_OK);
  }
  void Chat(u32 id, const char* text, bool badChecksum = false) { Send(Message(kNetKindChat, id, Text(text), badChecksum)); }
  void Confirm(u32 id, u32 verdict, u32 checksum = 0) {
    const NetConfirmRec c{kNetKindConfirm, checksum, id, verdict};
    Send({reinterpret_cast<const u8*>(&c), reinterpret_cast<const u8*>(&c) + sizeof c});
  }
  // Waits until n messages have reached this machine's session.
  void AwaitArrivals(u32 n) {
    for (int tries = 0; tries < 500 && DpWaitingCount(gDirectPlay) < n; ++tries) ::usleep(2000);
    ASSERT_GE(DpWaitingCount(gDirectPlay), n);
  }
  PeerMsg Take() {
    const loopback::TakenRec t = loopback::Take(pair_.host);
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
  bool HasNothing() {
    ::usleep(20000);
    return DpWaitingCount(pair_.host) == 0;
  }
  void Drop() {
    DpRelease(pair_.host);
    pair_.host = nullptr;
  }
  DPID Id() const { return pair_.hostId; }

 private:
  loopback::PairRec pair_;
};

}  // namespace scriptedpeer
