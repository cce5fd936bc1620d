// Two session objects of this process joined on 127.0.0.1: a host and a guest, each with its
// player, on a port of this test process's own (the test hook keeps every socket on loopback).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/dplay.h"

namespace loopback {

inline u16 TestPort() { return static_cast<u16>(20000 + ::getpid() % 20000); }

inline const GUID kApp{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

inline GUID TcpProvider() {
  GUID found{};
  DirectPlayEnumerateA(
      [](const GUID* g, const char*, u32, u32, void* ctx) {
        *static_cast<GUID*>(ctx) = *g;
        return true;
      },
      &found);
  return found;
}

inline DPSESSIONDESC2 Description(const char* name = "Test session") {
  DPSESSIONDESC2 d{};
  d.dwSize = kDplaySessionDescSize;
  d.guidApplication = kApp;
  d.dwMaxPlayers = 2;
  CopyText(d.sessionName, name);
  return d;
}

// The sessions a fresh guest object finds.
inline std::vector<DPSESSIONDESC2> Enumerate(DirectPlayRec* guest) {
  std::vector<DPSESSIONDESC2> found;
  const DPSESSIONDESC2 d = Description();
  DpEnumSessions(
      guest, &d, 0,
      [](const DPSESSIONDESC2* s, u32*, u32 flags, void* ctx) {
        if ((flags & DPESC_TIMEDOUT) != 0 || s == nullptr) return false;
        static_cast<std::vector<DPSESSIONDESC2>*>(ctx)->push_back(*s);
        return true;
      },
      &found, 0);
  return found;
}

struct PairRec {
  DirectPlayRec* host = nullptr;
  DirectPlayRec* guest = nullptr;
  DPID hostId = 0, guestId = 0;
};

// Host opened and its player made; the guest found it, joined and made its player.
inline PairRec OpenPair() {
  SetDplayPortForTest(TestPort());
  PairRec p;
  const GUID tcp = TcpProvider();
  EXPECT_EQ(DirectPlayCreate(&tcp, &p.host), DP_OK);
  EXPECT_EQ(DirectPlayCreate(&tcp, &p.guest), DP_OK);
  const DPSESSIONDESC2 d = Description();
  EXPECT_EQ(DpOpen(p.host, &d, DPOPEN_CREATE), DP_OK);
  EXPECT_EQ(DpCreatePlayer(p.host, &p.hostId, "Host player"), DP_OK);
  const std::vector<DPSESSIONDESC2> found = Enumerate(p.guest);
  EXPECT_EQ(found.size(), 1u);
  if (found.empty()) return p;
  DPSESSIONDESC2 join = Description();
  join.guidInstance = found[0].guidInstance;
  EXPECT_EQ(DpOpen(p.guest, &join, DPOPEN_JOIN), DP_OK);
  EXPECT_EQ(DpCreatePlayer(p.guest, &p.guestId, "Guest player"), DP_OK);
  return p;
}

// A message taken from dp, polling for up to a second of real time; empty when none came.
struct TakenRec {
  HRESULT result = DPERR_NOMESSAGES;
  DPID from = 0, to = 0;
  std::vector<u8> data;
};
inline TakenRec Take(DirectPlayRec* dp, u32 flags = DPRECEIVE_ALL) {
  TakenRec t;
  for (int tries = 0; tries < 500; ++tries) {
    u8 buffer[kDplayMaxMessage];
    u32 size = sizeof buffer;
    t.result = DpReceive(dp, &t.from, &t.to, flags, buffer, &size);
    if (t.result == DP_OK) {
      t.data.assign(buffer, buffer + size);
      return t;
    }
    if (t.result != DPERR_NOMESSAGES) return t;
    ::usleep(2000);
  }
  return t;
}

inline u32 SystemType(const TakenRec& t) {
  u32 type = 0;
  if (t.data.size() >= 4) std::memcpy(&type, t.data.data(), 4);
  return type;
}

}  // namespace loopback
