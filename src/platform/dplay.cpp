/*
 * Carries a two-player session over IPv4 sockets behind DirectPlay-style calls. A host listens on
 * TCP and answers UDP queries; a guest's DpEnumSessions stores the replies in `known`, and a join
 * looks its target up there, so enumeration has to come first on the same object. Outgoing
 * messages are framed into a stream's `tx` and flushed as far as the socket allows; incoming bytes
 * go through `rx`, ParseFrame and HandleFrame into the inbox that DpReceive empties. No thread
 * runs behind this: sockets are served inside the calls and by DplayPollAll, so a program that
 * stops calling also stops answering and sending keep-alives. The objects, the test port and the
 * extra host address are shared globals without locks.
 */
#include "platform/dplay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <thread>

#include "platform/timers.h"

namespace {

constexpr char kProviderName[] = "TCP/IP (local network)";
// DirectPlayEnumerateA hands this identifier to the caller, and DirectPlayCreate accepts no other.
constexpr GUID kTcpProviderGuid{{0x4b, 0x56, 0x52, 0x4e, 0x54, 0x43, 0x50, 0x01, 0x9a, 0x61, 0x3c, 0x0e, 0x7d, 0x21, 0x58, 0xf4}};
// Queries and replies are both UDP datagrams that carry the application GUID straight after these
// four bytes, so the differing last-but-one byte keeps a query from being read as a reply.
constexpr u8 kQueryMagic[4] = {'K', 'V', 'Q', '1'};
constexpr u8 kReplyMagic[4] = {'K', 'V', 'R', '1'};

constexpr u32 kEnumWaitMs = 300;
constexpr u32 kConnectWaitMs = 3000;
constexpr u32 kHandshakeWaitMs = 3000;
constexpr u32 kKeepAliveMs = 2000;
// Measured against kKeepAliveMs: an idle but healthy peer sends a frame about every 2000 ms, so
// roughly fifteen in a row must go missing before the session is given up.
constexpr u32 kSilenceLimitMs = 30000;
constexpr u32 kCloseFlushMs = 500;
constexpr std::size_t kSendQueueLimit = 1u << 20;  // bytes waiting for the socket
constexpr u32 kUdpRepliesPerPoll = 16;
// Player ids are fixed by role. Zero is kept free, since localPlayer and assignedGuestId use it
// for "no player yet".
constexpr DPID kHostPlayerId = 1;
constexpr DPID kGuestPlayerId = 2;
constexpr u32 kPlayerKind = 1;

// Zero means normal running. Any other value replaces the port, binds the sockets to loopback and
// leaves out the broadcasts, so a test stays on its own machine.
u16 gTestPort = 0;
// Meaningful only while gHostAddressSet is true; clearing the flag leaves the old bytes here.
sockaddr_in gHostAddress{};
bool gHostAddressSet = false;

// A steady millisecond clock cut to 32 bits. It wraps after about 49.7 days, so compare times by
// unsigned subtraction (now - start), which stays right across the wrap, and never by now >
// deadline.
u32 RealMs() {
  using namespace std::chrono;
  return static_cast<u32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// Copies instead of casting because frame fields can sit at unaligned addresses. The bytes are
// taken in the machine's own order, as PutU32 writes them, so both ends must share that order.
u32 ReadU32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void PutU32(std::vector<u8>& out, u32 v) {
  const u8* p = reinterpret_cast<const u8*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

sockaddr_in Ipv4(u32 hostOrderAddress, u16 port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(hostOrderAddress);
  a.sin_port = htons(port);
  return a;
}

u32 BindAddress() { return gTestPort != 0 ? INADDR_LOOPBACK : INADDR_ANY; }

GUID RandomGuid() {
  std::random_device rd;
  GUID g;
  for (u8& b : g.bytes) b = static_cast<u8>(rd());
  return g;
}

// One TCP stream to the other machine, with what it has read but not yet framed and what it
// must still write.
struct ConnRec {
  // -1 means no stream; the polling and sending code tests for it before touching the socket.
  int fd = -1;
  std::vector<u8> rx;
  std::vector<u8> tx;
  u32 lastSent = 0;   // timeGetTime
  u32 lastHeard = 0;  // timeGetTime
  u32 openedAt = 0;   // real clock, for a caller's handshake
  // Set by a Destroy frame. It tells an orderly farewell from a lost line when the stream ends
  // afterwards.
  bool peerLeft = false;
};

// `from` is DPID_SYSMSG for messages made by QueueSystemMessage; otherwise it is the other
// player's id.
struct MessageRec {
  DPID from, to;
  std::vector<u8> data;
};

struct KnownSessionRec {
  GUID instance;
  sockaddr_in address;
};

// Leaves -1 behind, so a repeated close does nothing instead of closing a number the system has
// meanwhile given to another descriptor.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// One DirectPlay object, usable as host or guest. `open` gates polling and sending, while `broken`
// marks an open session whose stream is gone; messages already in the inbox can still be received
// then.
struct DirectPlayRec {
  bool open = false;
  bool host = false;
  bool guestJoined = false;  // the host had its one guest
  bool broken = false;       // the session is lost; nothing more is read or written
  GUID application{};
  GUID instance{};
  char sessionName[kDplayNameSize] = {};
  int listenFd = -1;
  int udpFd = -1;
  ConnRec peer;                  // the other machine once joined
  std::vector<ConnRec> callers;  // host: connected, handshake not yet done
  DPID localPlayer = 0;
  DPID assignedGuestId = 0;      // guest: the id the host gave it
  std::deque<MessageRec> inbox;
  std::vector<KnownSessionRec> known;  // guest: sessions found and where they are
};

namespace {

// Callers hold raw pointers to these objects. Owning each through unique_ptr keeps its address
// fixed when the vector grows.
std::vector<std::unique_ptr<DirectPlayRec>> gObjects;

// Compares addresses without looking through dp, so a null pointer or one already released is
// turned away before anything is read from it.
bool Valid(DirectPlayRec* dp) {
  return dp != nullptr &&
         std::any_of(gObjects.begin(), gObjects.end(), [dp](const auto& o) { return o.get() == dp; });
}

// Builds a 16-byte message of four u32 values: type, player kind, player id and a zero. It waits
// in the same inbox as player data, so the program sees joins, departures and losses in order with
// the messages around them.
void QueueSystemMessage(DirectPlayRec& dp, u32 type, DPID player) {
  std::vector<u8> m;
  PutU32(m, type);
  PutU32(m, kPlayerKind);
  PutU32(m, player);
  PutU32(m, 0);
  dp.inbox.push_back({DPID_SYSMSG, dp.localPlayer, std::move(m)});
}

// The session is gone: one DPSYS_SESSIONLOST, unless the peer had left in order.
void BreakSession(DirectPlayRec& dp) {
  // Several paths can report the same failure; this guard keeps the loss message from being queued
  // twice.
  if (dp.broken) return;
  dp.broken = true;
  if (!dp.peer.peerLeft) QueueSystemMessage(dp, DPSYS_SESSIONLOST, 0);
  CloseFd(dp.peer.fd);
  dp.peer.rx.clear();
  dp.peer.tx.clear();
}

// Writes what the socket takes now; false when the stream failed.
bool Flush(ConnRec& c) {
  while (!c.tx.empty()) {
    // MSG_NOSIGNAL turns a write to a closed stream into an error result; without it SIGPIPE could
    // end the program.
    const ssize_t n = ::send(c.fd, c.tx.data(), c.tx.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.tx.erase(c.tx.begin(), c.tx.begin() + n);
      continue;
    }
    // A full socket buffer is no failure: the rest stays in tx, in order, and goes out on a later
    // flush.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    return false;
  }
  return true;
}

// Only queues the frame; the caller must Flush, or leave it to the next PollPeer. lastSent counts
// from queueing, so real traffic postpones the next keep-alive.
void Enqueue(ConnRec& c, FrameType type, const void* body, std::size_t size) {
  const std::vector<u8> frame = BuildFrame(type, body, size);
  c.tx.insert(c.tx.end(), frame.begin(), frame.end());
  c.lastSent = timeGetTime();
}

// Reads what waits; false when the stream ended or failed.
bool ReadAvailable(ConnRec& c) {
  u8 chunk[4096];
  for (;;) {
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      c.rx.insert(c.rx.end(), chunk, chunk + n);
      c.lastHeard = timeGetTime();
      // Stops a fast sender from holding the loop and growing rx without end. What is left stays
      // in the socket until the next poll.
      if (c.rx.size() > 4 * (kFrameHeaderSize + kFrameMaxBody)) return true;  // frame some first
      continue;
    }
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

// Acts on one frame of the established stream; false breaks the session.
bool HandleFrame(DirectPlayRec& dp, const FrameRec& f) {
  switch (f.type) {
    case FrameType::KeepAlive:
      return f.body.empty();
    case FrameType::Data: {
      DPID from = 0, to = 0;
      const u8* payload = nullptr;
      u32 size = 0;
      if (!ParseDataFrame(f, &from, &to, &payload, &size)) return false;
      // The sender is the peer whatever it claims, never the system player.
      const DPID peerId = dp.host ? dp.assignedGuestId : kHostPlayerId;
      // On the host assignedGuestId is still 0 until the guest's CreatePlayer arrives, so data
      // that comes earlier is credited to kGuestPlayerId.
      dp.inbox.push_back({peerId == 0 ? kGuestPlayerId : peerId, dp.localPlayer, {payload, payload + size}});
      return true;
    }
    case FrameType::CreatePlayer: {
      DPID id = 0;
      char name[kDplayNameSize];
      // Valid once per session, from guest to host, and with the id the Welcome gave out. A second
      // CreatePlayer or another id breaks the session.
      if (!dp.host || !ParseCreatePlayer(f, &id, name) || id != kGuestPlayerId || dp.assignedGuestId != 0) return false;
      dp.assignedGuestId = id;
      QueueSystemMessage(dp, DPSYS_CREATEPLAYERORGROUP, id);
      return true;
    }
    case FrameType::Destroy: {
      if (f.body.size() != sizeof(u32)) return false;
      // Must be set before the stream closes, so that BreakSession then stays silent and the
      // program sees a departure, not a loss.
      dp.peer.peerLeft = true;
      QueueSystemMessage(dp, DPSYS_DESTROYPLAYERORGROUP, ReadU32(f.body.data()));
      return true;
    }
    default:
      return false;  // a handshake frame after the handshake
  }
}

void PollPeer(DirectPlayRec& dp) {
  ConnRec& c = dp.peer;
  if (dp.broken || c.fd < 0) return;
  // A closed stream is not acted on yet: frames that arrived just before the end, such as a
  // farewell, are still handled below.
  const bool alive = ReadAvailable(c);
  std::size_t at = 0;
  for (;;) {
    FrameRec f;
    std::size_t used = 0;
    const FrameParse r = ParseFrame(c.rx.data() + at, c.rx.size() - at, &f, &used);
    if (r == FrameParse::Need) break;
    if (r == FrameParse::Bad || !HandleFrame(dp, f)) {
      // BreakSession empties rx, so `at` no longer fits it; returning at once skips the erase
      // below, which would run past the end.
      BreakSession(dp);
      return;
    }
    at += used;
  }
  // Whole frames are removed in one go after the loop. With frames of 5 and 23 bytes and 3 bytes
  // of a third, `at` is 28 and the 3 bytes stay for the next poll.
  c.rx.erase(c.rx.begin(), c.rx.begin() + static_cast<std::ptrdiff_t>(at));
  if (!alive) {
    BreakSession(dp);
    return;
  }
  const u32 now = timeGetTime();
  // Queued before the flush below, so it leaves in this same poll. It also stands in for the pump
  // of whatever a previous flush left in tx.
  if (now - c.lastSent >= kKeepAliveMs) Enqueue(c, FrameType::KeepAlive, nullptr, 0);
  if (!Flush(c) || now - c.lastHeard >= kSilenceLimitMs) BreakSession(dp);
}

// Sends directly, without tx, because the socket is closed on the next line. Whether the caller
// receives the frame makes no difference to the host.
void Refuse(ConnRec& caller) {
  const std::vector<u8> frame = BuildFrame(FrameType::Refuse, nullptr, 0);
  (void)::send(caller.fd, frame.data(), frame.size(), MSG_NOSIGNAL);
  CloseFd(caller.fd);
}

// A caller that has said Hello: welcomed as the guest, or refused when the session is full,
// gone or not the one it asked for.
void AnswerCaller(DirectPlayRec& dp, ConnRec& caller, const HelloRec& hello) {
  if (dp.guestJoined || dp.broken || !SameGuid(hello.application, dp.application) ||
      !SameGuid(hello.instance, dp.instance)) {
    Refuse(caller);
    return;
  }
  // Set before the Welcome goes out, so a second caller handled in the same pass is refused.
  dp.guestJoined = true;
  const WelcomeRec welcome{kHostPlayerId, kGuestPlayerId};
  caller.rx.clear();
  caller.lastHeard = timeGetTime();
  Enqueue(caller, FrameType::Welcome, &welcome, sizeof welcome);
  dp.peer = std::move(caller);
  // Moving a ConnRec copies the descriptor number. Without this reset the caller entry would stay
  // in the list sharing the peer's socket, and closing the entry would cut off the guest.
  caller.fd = -1;
  if (!Flush(dp.peer)) BreakSession(dp);
}

// The host never blocks on a caller: each poll reads what came, and one that has not finished
// its handshake in time is dropped.
void PollCallers(DirectPlayRec& dp) {
  for (;;) {
    const int fd = ::accept(dp.listenFd, nullptr, nullptr);
    if (fd < 0) break;
    // Accepted sockets do not take over the listener's non-blocking mode on Linux, and a blocking
    // recv would stall the whole program.
    SetNonBlocking(fd);
    ConnRec c;
    c.fd = fd;
    c.openedAt = RealMs();
    dp.callers.push_back(std::move(c));
  }
  for (ConnRec& c : dp.callers) {
    if (c.fd < 0) continue;
    const bool alive = ReadAvailable(c);
    FrameRec f;
    std::size_t used = 0;
    const FrameParse r = ParseFrame(c.rx.data(), c.rx.size(), &f, &used);
    HelloRec hello{};
    // `alive` is not consulted here: a complete Hello is answered even when the caller's stream
    // has ended, and the failure shows up when the new peer is flushed or polled.
    if (r == FrameParse::Frame && ParseHello(f, &hello))
      AnswerCaller(dp, c, hello);
    else if (r != FrameParse::Need || !alive || RealMs() - c.openedAt >= kHandshakeWaitMs)
      CloseFd(c.fd);
  }
  // Refused, dropped and promoted callers all carry fd -1 by now. They are removed after the loop
  // because erasing inside it would invalidate the iteration.
  std::erase_if(dp.callers, [](const ConnRec& c) { return c.fd < 0; });
}

// Answers at most kUdpRepliesPerPoll datagrams, so a flood of queries cannot hold up the game; the
// rest wait for the next poll. Datagrams that are not a query for this application are dropped
// without a reply, yet count toward the limit.
void AnswerQueries(DirectPlayRec& dp) {
  for (u32 k = 0; k < kUdpRepliesPerPoll; ++k) {
    u8 buffer[64];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t n = ::recvfrom(dp.udpFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n < 0) return;
    if (!ParseQuery(buffer, static_cast<std::size_t>(n), dp.application)) continue;
    const u8 players = dp.guestJoined ? 2 : 1;
    const std::vector<u8> reply = BuildReply(dp.application, dp.instance, DplayPort(), players, dp.sessionName);
    (void)::sendto(dp.udpFd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
  }
}

// Callers come before the peer, so a guest welcomed in this pass is already read from in the same
// pass.
void Poll(DirectPlayRec& dp) {
  if (!dp.open) return;
  if (dp.host) {
    if (dp.udpFd >= 0) AnswerQueries(dp);
    if (dp.listenFd >= 0) PollCallers(dp);
  }
  PollPeer(dp);
}

void CloseSockets(DirectPlayRec& dp) {
  if (dp.peer.fd >= 0) {
    // What the peer sent is drained first, or the close would reset the stream and lose the
    // last frames (the farewell among them) before the peer read them.
    ReadAvailable(dp.peer);
    // The farewell gets up to kCloseFlushMs to leave; a peer that has stopped reading cannot hold
    // the close longer. Flush answers true on a full socket, so the loop pauses and tries again.
    const u32 start = RealMs();
    while (!dp.peer.tx.empty() && RealMs() - start < kCloseFlushMs && Flush(dp.peer)) SleepBriefly();
    ::shutdown(dp.peer.fd, SHUT_WR);
  }
  CloseFd(dp.peer.fd);
  for (ConnRec& c : dp.callers) CloseFd(c.fd);
  dp.callers.clear();
  CloseFd(dp.listenFd);
  CloseFd(dp.udpFd);
  dp.open = false;
}

// Returns a bound, non-blocking socket or -1. Port 0 lets the system choose a free port, which is
// enough for an enumerating guest because replies go to the sender's address.
int OpenUdp(u16 port, bool broadcast) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (broadcast) setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  const sockaddr_in a = Ipv4(BindAddress(), port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  SetNonBlocking(fd);
  return fd;
}

HRESULT OpenAsHost(DirectPlayRec& dp, const DPSESSIONDESC2& desc) {
  dp.listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (dp.listenFd < 0) return DPERR_GENERIC;
  int one = 1;
  setsockopt(dp.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const sockaddr_in a = Ipv4(BindAddress(), DplayPort());
  if (::bind(dp.listenFd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(dp.listenFd, 4) != 0) {
    CloseFd(dp.listenFd);
    return DPERR_GENERIC;
  }
  SetNonBlocking(dp.listenFd);
  // Queries and joins use the same port number, one over UDP and one over TCP. If either cannot be
  // had, both are given up and the object stays closed.
  dp.udpFd = OpenUdp(DplayPort(), false);
  if (dp.udpFd < 0) {
    CloseFd(dp.listenFd);
    return DPERR_GENERIC;
  }
  dp.host = true;
  dp.application = desc.guidApplication;
  dp.instance = RandomGuid();
  CopyText(dp.sessionName, desc.sessionName);
  // Set last, so that a failed open leaves the object unopened and ignored by Poll.
  dp.open = true;
  return DP_OK;
}

// A blocking connect that gives up after the join's time limit.
int ConnectWithin(const sockaddr_in& to, u32 limitMs) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  SetNonBlocking(fd);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return fd;
  // A non-blocking connect normally answers EINPROGRESS and finishes later; any other error is
  // final.
  if (errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  const u32 start = RealMs();
  while (RealMs() - start < limitMs) {
    DplayPollAll();  // a host in this very process must accept
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 5) > 0) {
      // Poll also reports the socket when the connect failed, so SO_ERROR decides between success
      // and failure.
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err == 0) return fd;
      break;
    }
  }
  ::close(fd);
  return -1;
}

HRESULT OpenAsGuest(DirectPlayRec& dp, const DPSESSIONDESC2& desc) {
  const auto it = std::find_if(dp.known.begin(), dp.known.end(),
                               [&](const KnownSessionRec& k) { return SameGuid(k.instance, desc.guidInstance); });
  // The instance GUID alone says nothing about where the host is; the address comes from an
  // earlier enumeration on this object.
  if (it == dp.known.end()) return DPERR_NOSESSIONS;
  ConnRec c;
  c.fd = ConnectWithin(it->address, kConnectWaitMs);
  if (c.fd < 0) return DPERR_GENERIC;
  int one = 1;
  setsockopt(c.fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
  // Sends small messages at once instead of letting TCP gather them, which would add delay to
  // each.
  setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const HelloRec hello{desc.guidApplication, desc.guidInstance};
  Enqueue(c, FrameType::Hello, &hello, sizeof hello);
  const u32 start = RealMs();
  while (RealMs() - start < kHandshakeWaitMs) {
    // This object is not open yet, so the poll passes over it and leaves the stream `c` to this
    // loop.
    DplayPollAll();
    if (!Flush(c) || !ReadAvailable(c)) break;
    FrameRec f;
    std::size_t used = 0;
    const FrameParse r = ParseFrame(c.rx.data(), c.rx.size(), &f, &used);
    if (r == FrameParse::Bad) break;
    if (r == FrameParse::Need) {
      SleepBriefly();
      continue;
    }
    WelcomeRec welcome{};
    if (!ParseWelcome(f, &welcome)) break;  // refused, or not a host of ours
    // Removes just the Welcome. Frames the host sent right behind it may already be in rx and are
    // handled by the first PollPeer.
    c.rx.erase(c.rx.begin(), c.rx.begin() + static_cast<std::ptrdiff_t>(used));
    c.lastHeard = timeGetTime();
    dp.peer = std::move(c);
    dp.assignedGuestId = welcome.guestPlayer;
    dp.application = desc.guidApplication;
    dp.instance = desc.guidInstance;
    dp.host = false;
    dp.open = true;
    return DP_OK;
  }
  CloseFd(c.fd);
  return DPERR_GENERIC;
}

// Drains the socket and keeps one entry per session instance in `found`. A host often answers
// several times, since the query goes to loopback, broadcast and named addresses; the first answer
// in this enumeration decides the address used for joining.
void CollectReplies(DirectPlayRec& dp, int fd, const GUID& app, std::vector<std::pair<ReplyRec, sockaddr_in>>* found) {
  for (;;) {
    u8 buffer[128];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n < 0) return;
    ReplyRec reply{};
    if (!ParseReply(buffer, static_cast<std::size_t>(n), app, &reply)) continue;
    const bool seen = std::any_of(found->begin(), found->end(),
                                  [&](const auto& f) { return SameGuid(f.first.instance, reply.instance); });
    if (seen) continue;
    // The host cannot know which of its addresses the guest can reach, so the address is the one
    // the datagram came from and just the port is taken from the reply.
    sockaddr_in at = from;
    at.sin_port = htons(reply.tcpPort);
    found->push_back({reply, at});
    const auto k = std::find_if(dp.known.begin(), dp.known.end(),
                                [&](const KnownSessionRec& s) { return SameGuid(s.instance, reply.instance); });
    if (k != dp.known.end())
      k->address = at;
    else
      dp.known.push_back({reply.instance, at});
  }
}

std::vector<sockaddr_in> QueryTargets() {
  // Loopback finds a host on the same machine, even with no network up.
  std::vector<sockaddr_in> targets{Ipv4(INADDR_LOOPBACK, DplayPort())};
  if (gHostAddressSet) targets.push_back(gHostAddress);
  if (gTestPort != 0) return targets;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return targets;
  for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    // Skips interfaces without IPv4 or a broadcast address; ifa_addr itself may be null for an
    // interface.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_BROADCAST) ||
        i->ifa_broadaddr == nullptr)
      continue;
    sockaddr_in b;
    std::memcpy(&b, i->ifa_broadaddr, sizeof b);
    b.sin_port = htons(DplayPort());
    targets.push_back(b);
  }
  freeifaddrs(list);
  return targets;
}

}  // namespace

// ---- Frames and datagrams ----

std::vector<u8> BuildFrame(FrameType type, const void* body, std::size_t size) {
  // The length field counts the type byte and the body but not itself. A KeepAlive has length 1
  // and takes 5 bytes; a Data frame with a 10-byte payload has an 18-byte body, length 19, and
  // takes 23.
  std::vector<u8> out;
  PutU32(out, static_cast<u32>(size + 1));
  out.push_back(static_cast<u8>(type));
  const u8* p = static_cast<const u8*>(body);
  if (size > 0) out.insert(out.end(), p, p + size);
  return out;
}

// Tells an incomplete frame (Need) from an impossible one (Bad). `out` and `used` are written only
// for a complete frame, so the caller must not advance on the other results.
FrameParse ParseFrame(const u8* buffer, std::size_t size, FrameRec* out, std::size_t* used) {
  if (size < sizeof(u32)) return FrameParse::Need;
  const u32 length = ReadU32(buffer);
  // Judged before the rest has arrived, so a senseless length fails at once instead of making the
  // receiver wait for bytes that never come.
  if (length < 1 || length > kFrameMaxBody + 1) return FrameParse::Bad;
  if (size < kFrameHeaderSize) return FrameParse::Need;
  const u8 type = buffer[4];
  if (type < static_cast<u8>(FrameType::Hello) || type > static_cast<u8>(FrameType::KeepAlive)) return FrameParse::Bad;
  if (size < sizeof(u32) + length) return FrameParse::Need;
  out->type = static_cast<FrameType>(type);
  out->body.assign(buffer + kFrameHeaderSize, buffer + sizeof(u32) + length);
  *used = sizeof(u32) + length;
  return FrameParse::Frame;
}

bool ParseHello(const FrameRec& frame, HelloRec* out) {
  if (frame.type != FrameType::Hello || frame.body.size() != sizeof(HelloRec)) return false;
  std::memcpy(out, frame.body.data(), sizeof *out);
  return true;
}

bool ParseWelcome(const FrameRec& frame, WelcomeRec* out) {
  if (frame.type != FrameType::Welcome || frame.body.size() != sizeof(WelcomeRec)) return false;
  std::memcpy(out, frame.body.data(), sizeof *out);
  // Zero would read as "no player", and equal ids could not tell the two sides apart.
  return out->hostPlayer != 0 && out->guestPlayer != 0 && out->hostPlayer != out->guestPlayer;
}

// The payload is not copied: it points into the frame's body and is good only as long as that
// frame is unchanged. A body of exactly 8 bytes is a valid empty message.
bool ParseDataFrame(const FrameRec& frame, DPID* from, DPID* to, const u8** payload, u32* size) {
  if (frame.type != FrameType::Data || frame.body.size() < 8 || frame.body.size() > kFrameMaxBody) return false;
  *from = ReadU32(frame.body.data());
  *to = ReadU32(frame.body.data() + 4);
  *payload = frame.body.data() + 8;
  *size = static_cast<u32>(frame.body.size() - 8);
  return true;
}

bool ParseCreatePlayer(const FrameRec& frame, DPID* id, char (&name)[kDplayNameSize]) {
  if (frame.type != FrameType::CreatePlayer || frame.body.size() != sizeof(u32) + kDplayNameSize) return false;
  *id = ReadU32(frame.body.data());
  std::memcpy(name, frame.body.data() + sizeof(u32), kDplayNameSize);
  // The name comes from the other machine and may fill the whole field, so the terminator is
  // forced.
  name[kDplayNameSize - 1] = '\0';
  return *id != 0;
}

std::vector<u8> BuildQuery(const GUID& application) {
  std::vector<u8> out(kQueryMagic, kQueryMagic + sizeof kQueryMagic);
  out.insert(out.end(), application.bytes, application.bytes + sizeof application.bytes);
  return out;
}

bool ParseQuery(const u8* data, std::size_t size, const GUID& application) {
  return size == kQuerySize && std::memcmp(data, kQueryMagic, sizeof kQueryMagic) == 0 &&
         std::memcmp(data + 4, application.bytes, sizeof application.bytes) == 0;
}

std::vector<u8> BuildReply(const GUID& application, const GUID& instance, u16 tcpPort, u8 players, const char* name) {
  std::vector<u8> out(kReplyMagic, kReplyMagic + sizeof kReplyMagic);
  out.insert(out.end(), application.bytes, application.bytes + 16);
  out.insert(out.end(), instance.bytes, instance.bytes + 16);
  // Low byte first, whatever the machine's order: port 0x1234 is written as 34 12, and ParseReply
  // joins it as 0x34 | 0x12 << 8.
  out.push_back(static_cast<u8>(tcpPort & 0xFF));
  out.push_back(static_cast<u8>(tcpPort >> 8));
  out.push_back(players);
  char cut[kDplayNameSize] = {};
  CopyText(cut, name);
  out.insert(out.end(), cut, cut + kDplayNameSize);
  return out;
}

bool ParseReply(const u8* data, std::size_t size, const GUID& application, ReplyRec* out) {
  if (size != kReplySize || std::memcmp(data, kReplyMagic, sizeof kReplyMagic) != 0 ||
      std::memcmp(data + 4, application.bytes, 16) != 0)
    return false;
  // Offsets follow BuildReply: 4 bytes of magic, the application GUID from 4, the instance from
  // 20, the port at 36 and 37, the player count at 38 and the name from 39.
  std::memcpy(out->instance.bytes, data + 20, 16);
  out->tcpPort = static_cast<u16>(data[36] | data[37] << 8);
  out->players = data[38];
  std::memcpy(out->name, data + 39, kDplayNameSize);
  out->name[kDplayNameSize - 1] = '\0';
  // Port 0 cannot be connected to, so such a reply is useless for joining and is rejected.
  return out->tcpPort != 0 && out->players <= kDplayMaxPlayers;
}

// ---- The calls ----

void SetDplayPortForTest(u16 port) { gTestPort = port; }
u16 DplayPort() { return gTestPort != 0 ? gTestPort : kDplayPort; }

HRESULT DirectPlayEnumerateA(DpEnumProviderFn callback, void* context) {
  if (callback == nullptr) return DPERR_INVALIDPARAMS;
  callback(&kTcpProviderGuid, kProviderName, 1, 0, context);
  return DP_OK;
}

HRESULT DirectPlayCreate(const GUID* provider, DirectPlayRec** out) {
  if (provider == nullptr || out == nullptr) return DPERR_INVALIDPARAMS;
  *out = nullptr;
  if (!SameGuid(*provider, kTcpProviderGuid)) return DPERR_INVALIDPARAMS;
  gObjects.push_back(std::make_unique<DirectPlayRec>());
  *out = gObjects.back().get();
  return DP_OK;
}

// An object holds one session at a time, so an open one is refused. When both flags are given,
// DPOPEN_CREATE wins.
HRESULT DpOpen(DirectPlayRec* dp, const DPSESSIONDESC2* desc, u32 flags) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  if (desc == nullptr || desc->dwSize != kDplaySessionDescSize || dp->open) return DPERR_INVALIDPARAMS;
  if (flags & DPOPEN_CREATE) return OpenAsHost(*dp, *desc);
  if (flags & DPOPEN_JOIN) return OpenAsGuest(*dp, *desc);
  return DPERR_INVALIDPARAMS;
}

HRESULT DpEnumSessions(DirectPlayRec* dp, const DPSESSIONDESC2* desc, u32 timeout, DpEnumSessionsFn callback,
                       void* context, u32 /*flags*/) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  if (desc == nullptr || callback == nullptr || dp->open) return DPERR_INVALIDPARAMS;
  const int fd = OpenUdp(0, gTestPort == 0);
  if (fd < 0) return DPERR_GENERIC;
  const std::vector<u8> query = BuildQuery(desc->guidApplication);
  for (const sockaddr_in& to : QueryTargets())
    (void)::sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  std::vector<std::pair<ReplyRec, sockaddr_in>> found;
  // The caller's timeout can shorten the wait but not lengthen it: 100 waits 100 ms, while 5000
  // and 0 both wait 300 ms.
  const u32 waitMs = timeout != 0 ? std::min(timeout, kEnumWaitMs) : kEnumWaitMs;
  const u32 start = RealMs();
  // Runs for the full time even after a reply, since further hosts may still answer. Callbacks
  // start after the socket is closed.
  while (RealMs() - start < waitMs) {
    DplayPollAll();  // a host in this very process must answer
    CollectReplies(*dp, fd, desc->guidApplication, &found);
    SleepBriefly();
  }
  ::close(fd);
  u32 left = 0;
  for (const auto& [reply, at] : found) {
    DPSESSIONDESC2 session{};
    session.dwSize = kDplaySessionDescSize;
    session.guidInstance = reply.instance;
    session.guidApplication = desc->guidApplication;
    session.dwMaxPlayers = kDplayMaxPlayers;
    session.dwCurrentPlayers = reply.players;
    CopyText(session.sessionName, reply.name);
    // A callback that answers false ends the enumeration at once, without the closing
    // DPESC_TIMEDOUT call.
    if (!callback(&session, &left, 0, context)) return DP_OK;
  }
  callback(nullptr, &left, DPESC_TIMEDOUT, context);
  return DP_OK;
}

// A host takes its id without sending anything. A guest takes the id from the Welcome and
// announces it, which gives the host its DPSYS_CREATEPLAYERORGROUP message.
HRESULT DpCreatePlayer(DirectPlayRec* dp, DPID* id, const char* shortName) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  if (id == nullptr || !dp->open || dp->localPlayer != 0) return DPERR_INVALIDPARAMS;
  if (dp->host) {
    dp->localPlayer = kHostPlayerId;
  } else {
    if (dp->broken) return DPERR_CONNECTIONLOST;
    dp->localPlayer = dp->assignedGuestId;
    std::vector<u8> body;
    PutU32(body, dp->localPlayer);
    char name[kDplayNameSize] = {};
    CopyText(name, shortName);
    body.insert(body.end(), name, name + kDplayNameSize);
    Enqueue(dp->peer, FrameType::CreatePlayer, body.data(), body.size());
    if (!Flush(dp->peer)) BreakSession(*dp);
  }
  *id = dp->localPlayer;
  return DP_OK;
}

HRESULT DpDestroyPlayer(DirectPlayRec* dp, DPID id) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  // Only the local player can be destroyed; the peer's player goes when its own Destroy frame
  // arrives.
  if (id == 0 || id != dp->localPlayer) return DPERR_INVALIDPLAYER;
  dp->localPlayer = 0;
  if (dp->broken || dp->peer.fd < 0) return DP_OK;
  Enqueue(dp->peer, FrameType::Destroy, &id, sizeof id);
  if (!Flush(dp->peer)) BreakSession(*dp);
  return DP_OK;
}

// The object stays registered and keeps its inbox, so messages already received can still be
// fetched; DpRelease is what frees it.
HRESULT DpClose(DirectPlayRec* dp) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  CloseSockets(*dp);
  return DP_OK;
}

HRESULT DpRelease(DirectPlayRec* dp) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  CloseSockets(*dp);
  std::erase_if(gObjects, [dp](const auto& o) { return o.get() == dp; });
  return DP_OK;
}

HRESULT DpSend(DirectPlayRec* dp, DPID from, DPID to, u32 /*flags*/, const void* data, u32 size) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  if (data == nullptr && size > 0) return DPERR_INVALIDPARAMS;
  if (size > kDplayMaxMessage) return DPERR_SENDTOOBIG;
  if (!dp->open || dp->broken || dp->peer.fd < 0) return DPERR_INVALIDPLAYER;
  std::vector<u8> body;
  PutU32(body, from);
  PutU32(body, to);
  const u8* p = static_cast<const u8*>(data);
  if (size > 0) body.insert(body.end(), p, p + size);
  Enqueue(dp->peer, FrameType::Data, body.data(), body.size());
  // A send never waits for the peer; a peer that stops reading altogether loses the session.
  if (dp->peer.tx.size() > kSendQueueLimit || !Flush(dp->peer)) BreakSession(*dp);
  // Still DP_OK when the session broke just above: the caller learns of it from the queued loss
  // message, and later sends answer DPERR_INVALIDPLAYER.
  return DP_OK;
}

// Serves the sockets first, so a program that just keeps receiving also keeps the session alive.
// The oldest message is delivered first.
HRESULT DpReceive(DirectPlayRec* dp, DPID* from, DPID* to, u32 flags, void* data, u32* size) {
  if (!Valid(dp)) return DPERR_INVALIDOBJECT;
  if (from == nullptr || to == nullptr || size == nullptr) return DPERR_INVALIDPARAMS;
  Poll(*dp);
  if (dp->inbox.empty()) return DPERR_NOMESSAGES;
  MessageRec& m = dp->inbox.front();
  const u32 length = static_cast<u32>(m.data.size());
  // A null buffer is the way to ask for the size. The message stays in the queue, so the caller
  // can try again with enough room.
  if (data == nullptr || *size < length) {
    *size = length;
    return DPERR_BUFFERTOOSMALL;
  }
  std::memcpy(data, m.data.data(), length);
  *size = length;
  *from = m.from;
  *to = m.to;
  if (!(flags & DPRECEIVE_PEEK)) dp->inbox.pop_front();
  return DP_OK;
}

// Polls first, so the count includes what has just arrived, and system messages as well as player
// data.
u32 DpWaitingCount(DirectPlayRec* dp) {
  if (!Valid(dp)) return 0;
  Poll(*dp);
  return static_cast<u32>(dp->inbox.size());
}

bool DplaySetHostAddress(const char* text) {
  // Cleared before parsing, so a failed call leaves no address rather than the previous one. Null
  // or empty text is a successful way to clear it.
  gHostAddressSet = false;
  if (text == nullptr || text[0] == '\0') return true;
  std::string host(text);
  u16 port = DplayPort();
  // An optional ":port" suffix overrides the default: "host:5000" asks for port 5000, while
  // "host:", "host:0" and "host:70000" are rejected.
  if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) {
    const std::string digits = host.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || value < 1 || value > 65535) return false;
    port = static_cast<u16>(value);
    host.resize(colon);
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* result = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) return false;
  std::memcpy(&gHostAddress, result->ai_addr, sizeof gHostAddress);
  freeaddrinfo(result);
  gHostAddress.sin_port = htons(port);
  gHostAddressSet = true;
  return true;
}

void DplayClearHostAddress() { gHostAddressSet = false; }
bool DplayHostAddressSetYN() { return gHostAddressSet; }

// A nested call returns at once, so a stream is not read again halfway through its own frames.
// Nothing reached from Poll may create or release an object, as that would invalidate the walk
// over gObjects.
void DplayPollAll() {
  static bool polling = false;
  if (polling) return;
  polling = true;
  for (const auto& o : gObjects) Poll(*o);
  polling = false;
}
