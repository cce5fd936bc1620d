// Two-player network sessions over sockets, with the calls and results a session layer of the
// 1990s offered: one service provider ("TCP/IP (local network)"), sessions found by a UDP query,
// joined over TCP, and guaranteed, ordered messages between the two players.
//
// The host listens on TCP and answers UDP queries on one fixed port. Every message travels as
// one length-prefixed frame; sockets are non-blocking and polled on the main thread (by every
// call here and each time the window's message queue is peeked). A peer that sends nothing for
// 30 s, a malformed or oversized frame and a full send queue break the session, which the
// receiver learns from a DPSYS_SESSIONLOST system message, so every network wait can end.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

struct GUID {
  u8 bytes[16];
};
static_assert(sizeof(GUID) == 16);
inline bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0; }

using HRESULT = i32;
using DPID = u32;

inline constexpr HRESULT DP_OK = 0;
inline constexpr HRESULT DPERR_GENERIC = -0x7FFFBFFB;
inline constexpr HRESULT DPERR_INVALIDPARAMS = -0x7FF8FFA9;
inline constexpr HRESULT DPERR_INVALIDOBJECT = -0x7788FFF8;
inline constexpr HRESULT DPERR_BUFFERTOOSMALL = -0x7788FFEA;
inline constexpr HRESULT DPERR_INVALIDPLAYER = -0x7788FFCE;
inline constexpr HRESULT DPERR_NOMESSAGES = -0x7788FFBE;
inline constexpr HRESULT DPERR_SENDTOOBIG = -0x7788FF9C;
inline constexpr HRESULT DPERR_BUSY = -0x7788FFF0;
inline constexpr HRESULT DPERR_NOSESSIONS = -0x7788FFB0;
inline constexpr HRESULT DPERR_CONNECTIONLOST = -0x7788FF32;

// Open flags.
inline constexpr u32 DPOPEN_JOIN = 0x00000001;
inline constexpr u32 DPOPEN_CREATE = 0x00000002;
// Session flags.
inline constexpr u32 DPSESSION_MIGRATEHOST = 0x00000004;
inline constexpr u32 DPSESSION_KEEPALIVE = 0x00000020;
// Send flags.
inline constexpr u32 DPSEND_GUARANTEED = 0x00000001;
inline constexpr u32 DPSEND_HIGHPRIORITY = 0x00000008;
// Receive flags.
inline constexpr u32 DPRECEIVE_ALL = 0x00000001;
inline constexpr u32 DPRECEIVE_PEEK = 0x00000008;
// Session enumeration callback flag: the enumeration is over.
inline constexpr u32 DPESC_TIMEDOUT = 0x00000001;

// System message types (the u32 at offset 0 of a message from player 0).
inline constexpr u32 DPSYS_CREATEPLAYERORGROUP = 0x0003;
inline constexpr u32 DPSYS_DESTROYPLAYERORGROUP = 0x0005;
inline constexpr u32 DPSYS_ADDPLAYERTOGROUP = 0x0007;
inline constexpr u32 DPSYS_DELETEPLAYERFROMGROUP = 0x0021;
inline constexpr u32 DPSYS_SESSIONLOST = 0x0031;
inline constexpr u32 DPSYS_HOST = 0x0101;
inline constexpr u32 DPSYS_SETPLAYERORGROUPDATA = 0x0102;
inline constexpr u32 DPSYS_SETPLAYERORGROUPNAME = 0x0103;
// Offset of the new player's id in a DPSYS_CREATEPLAYERORGROUP message.
inline constexpr u32 kSystemMessagePlayerIdOffset = 8;
inline constexpr u32 kSystemMessageSize = 16;

inline constexpr DPID DPID_SYSMSG = 0;
inline constexpr u32 kDplaySessionDescSize = 80;
inline constexpr u32 kDplayMaxPlayers = 2;
inline constexpr u32 kDplayMaxMessage = 5000;  // the largest payload one frame carries
inline constexpr u32 kDplayNameSize = 30;      // session and player names: 29 characters
inline constexpr u16 kDplayPort = 47624;       // TCP listen and UDP query port of a host

// A session as hosts describe it and guests see it listed.
struct DPSESSIONDESC2 {
  u32 dwSize;
  u32 dwFlags;
  GUID guidInstance;
  GUID guidApplication;
  u32 dwMaxPlayers;
  u32 dwCurrentPlayers;
  char sessionName[kDplayNameSize];
};

struct DirectPlayRec;

// Called once per installed service provider; false stops the enumeration.
using DpEnumProviderFn = bool (*)(const GUID* provider, const char* name, u32 major, u32 minor, void* context);
// Called once per session found and once more with DPESC_TIMEDOUT; false stops.
using DpEnumSessionsFn = bool (*)(const DPSESSIONDESC2* desc, u32* timeout, u32 flags, void* context);

HRESULT DirectPlayEnumerateA(DpEnumProviderFn callback, void* context);
HRESULT DirectPlayCreate(const GUID* provider, DirectPlayRec** out);

HRESULT DpOpen(DirectPlayRec* dp, const DPSESSIONDESC2* desc, u32 flags);
// About 300 ms: a UDP query to each interface's broadcast address, to 127.0.0.1 and to the
// typed host address; replies are checked and each distinct session is reported once.
HRESULT DpEnumSessions(DirectPlayRec* dp, const DPSESSIONDESC2* desc, u32 timeout, DpEnumSessionsFn callback,
                       void* context, u32 flags);
HRESULT DpCreatePlayer(DirectPlayRec* dp, DPID* id, const char* shortName);
HRESULT DpDestroyPlayer(DirectPlayRec* dp, DPID id);
HRESULT DpClose(DirectPlayRec* dp);
HRESULT DpRelease(DirectPlayRec* dp);
// To 0 (or any id but one's own) reaches the other player.
HRESULT DpSend(DirectPlayRec* dp, DPID from, DPID to, u32 flags, const void* data, u32 size);
HRESULT DpReceive(DirectPlayRec* dp, DPID* from, DPID* to, u32 flags, void* data, u32* size);

// The typed host address, a host name or IPv4 address with an optional ":port"; resolved here,
// once. Empty clears it (search the local network only). False when it cannot be resolved.
bool DplaySetHostAddress(const char* text);
void DplayClearHostAddress();
bool DplayHostAddressSetYN();

// Polls every open session: accepts and answers callers, reads and writes frames, keep-alive.
void DplayPollAll();

// ---- Parts that tests and fuzz targets reach directly ----

// Polls dp and counts the messages waiting in it.
u32 DpWaitingCount(DirectPlayRec* dp);

// Tests: a nonzero port replaces the fixed one and keeps every socket on 127.0.0.1 (no
// broadcast, no other interface); 0 returns to the fixed port.
void SetDplayPortForTest(u16 port);
u16 DplayPort();

// Frame types on the TCP stream.
enum class FrameType : u8 { Hello = 1, Welcome = 2, Refuse = 3, CreatePlayer = 4, Data = 5, Destroy = 6, KeepAlive = 7 };
inline constexpr u32 kFrameHeaderSize = 5;  // u32 length of what follows, u8 type
inline constexpr u32 kFrameMaxBody = 8 + kDplayMaxMessage;

// One frame taken from a stream.
struct FrameRec {
  FrameType type;
  std::vector<u8> body;
};
enum class FrameParse { Need, Frame, Bad };
// Takes the first frame of buffer[0..size): Need when more bytes must come, Bad when the stream
// is malformed (the session breaks); on Frame, *used is the bytes it took.
FrameParse ParseFrame(const u8* buffer, std::size_t size, FrameRec* out, std::size_t* used);
std::vector<u8> BuildFrame(FrameType type, const void* body, std::size_t size);

// The join handshake bodies.
struct HelloRec {
  GUID application;
  GUID instance;
};
struct WelcomeRec {
  DPID hostPlayer;
  DPID guestPlayer;
};
bool ParseHello(const FrameRec& frame, HelloRec* out);
bool ParseWelcome(const FrameRec& frame, WelcomeRec* out);
// A Data frame's sender, receiver and payload.
bool ParseDataFrame(const FrameRec& frame, DPID* from, DPID* to, const u8** payload, u32* size);
// A CreatePlayer frame's id and name (cut to 29 characters, terminated).
bool ParseCreatePlayer(const FrameRec& frame, DPID* id, char (&name)[kDplayNameSize]);

// The UDP query (sent by a searching guest) and reply (sent by a host).
inline constexpr u32 kQuerySize = 20;
inline constexpr u32 kReplySize = 4 + 16 + 16 + 2 + 1 + kDplayNameSize;
std::vector<u8> BuildQuery(const GUID& application);
bool ParseQuery(const u8* data, std::size_t size, const GUID& application);
std::vector<u8> BuildReply(const GUID& application, const GUID& instance, u16 tcpPort, u8 players, const char* name);
struct ReplyRec {
  GUID instance;
  u16 tcpPort;
  u8 players;
  char name[kDplayNameSize];
};
bool ParseReply(const u8* data, std::size_t size, const GUID& application, ReplyRec* out);
