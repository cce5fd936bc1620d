// The fuzz targets' network session: this program's channel joined on 127.0.0.1 (a port of this
// process's own) to a peer object that only swallows what is sent to it, and the small battle
// of the event-record target as the game state.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include "fuzz_battle.h"
#include "net/channel.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/dplay.h"

namespace fuzznet {

inline DirectPlayRec* gPeer = nullptr;
inline DPID gPeerId = 0;

inline bool FindSession(const DPSESSIONDESC2* s, u32*, u32 flags, void* ctx) {
  if ((flags & DPESC_TIMEDOUT) != 0 || s == nullptr) return false;
  *static_cast<GUID*>(ctx) = s->guidInstance;
  return true;
}

inline void OpenSessionOnce() {
  if (gPeer != nullptr) return;
  SetDplayPortForTest(static_cast<u16>(30000 + ::getpid() % 20000));
  GUID tcp{};
  DirectPlayEnumerateA([](const GUID* g, const char*, u32, u32, void* c) { return *static_cast<GUID*>(c) = *g, true; },
                       &tcp);
  DirectPlayRec* guest = nullptr;
  if (DirectPlayCreate(&tcp, &gPeer) != DP_OK || DirectPlayCreate(&tcp, &guest) != DP_OK) std::abort();
  DPSESSIONDESC2 d{};
  d.dwSize = kDplaySessionDescSize;
  d.guidApplication = gNetApplicationGuid;
  d.dwMaxPlayers = kDplayMaxPlayers;
  CopyText(d.sessionName, "fuzz");
  if (DpOpen(gPeer, &d, DPOPEN_CREATE) != DP_OK || DpCreatePlayer(gPeer, &gPeerId, "peer") != DP_OK) std::abort();
  GUID instance{};
  if (DpEnumSessions(guest, &d, 0, &FindSession, &instance, 0) != DP_OK) std::abort();
  d.guidInstance = instance;
  if (DpOpen(guest, &d, DPOPEN_JOIN) != DP_OK) std::abort();
  gDirectPlay = guest;
  if (DpCreatePlayer(guest, &gNetLocalPlayerId, "local") != DP_OK) std::abort();
  gNetOpponentId = gPeerId;
}

// Whatever this side sent (Confirms, chat) is taken off the peer, so its queue never fills.
inline void DrainPeer() {
  u8 buffer[kDplayMaxMessage];
  for (;;) {
    DPID from = 0, to = 0;
    u32 size = sizeof buffer;
    if (DpReceive(gPeer, &from, &to, DPRECEIVE_ALL, buffer, &size) != DP_OK) return;
  }
}

// A fresh game on this machine: the guest of a set-up game, or one in play with player 0 local.
inline void BeginGame(u8 pick) {
  fuzzbattle::BuildBattle(pick);
  gNetHost = 0;
  gNetSessionEnded = kNetEndedNot;
  gNetQuitReceived = gNetScenEndReceived = 0;
  gNetIAmReceived = 0;
  BeginNetworkGame();
  gNetPhase = (pick & 0x40) != 0 ? kNetPhasePlaying : kNetPhaseSetup;
  gLocalPlayer = 1;
  gCurrentPlayer = 0;
  gReplayPlaying = 0;
}

}  // namespace fuzznet
