/*
 * Runs the life of a network session over one DirectPlay object: finding providers, hosting or
 * joining, polling the session list and tearing it all down. GetProvider turns the selected
 * provider slot into gDirectPlay, and HostSession or JoinSelectedSession then opens a session
 * before creating the local player in it. The session list is a set of parallel arrays packed at
 * the front, with gNetSessionCount as their common length. HandleSystemMessage reads
 * gNetReceiveBuffer and starts or ends the game from what it finds. CloseNetworkSession finishes
 * with ResetNetworkState, which also comes first in a provider search.
 */
#include "net/session.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/gametimers.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/tools.h"
#include "net/channel.h"
#include "net/chat.h"
#include "net/multopt.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/netnames.h"
#include "net/netplay_state.h"
#include "net/session_state.h"
#include "platform/timers.h"
#include "platform/window.h"

DirectPlayRec* gDirectPlay = nullptr;
// Hosts create their sessions under it and guests list only sessions that carry it.
const GUID gNetApplicationGuid{{0x6b, 0x6f, 0x72, 0x76, 0x61, 0x6e, 0x2d, 0x77, 0x61, 0x72, 0x67, 0x61, 0x6d, 0x65, 0x01, 0x00}};
char gProviderNames[kProviderSlots][kProviderNameSize];
GUID gProviderGuids[kProviderSlots];
u8 gProviderFound[kProviderSlots];
u8 gSelectedProvider = kNoProvider;
char gSessionNames[kSessionListSize][kDplayNameSize];
GUID gSessionGuids[kSessionListSize];
u8 gSessionValid[kSessionListSize];
// Marks the entries reported in the current enumeration pass; a valid entry still at 0 afterwards
// is dropped from the list.
u8 gSessionSeen[kSessionListSize];
u8 gNetSelectedSession = kNoSession;
GUID gJoinedSessionGuid{};
u32 gNextBlinkTime = 0;
u32 gNextSessionEnumTime = 0;
u8 gSessionListBusy = 0;
u8 gHostAddressAsked = 0;

namespace {

// The position is the slot number, and the match is a case-sensitive substring: a provider name
// containing "Modem" lands in slot 2.
constexpr const char* kProviderKeywords[kProviderSlots] = {"TCP", "IPX", "Modem"};
constexpr const char kHostAddressTitle[] = "Host address (empty: search the local network)";
constexpr const char kBadHostAddressTitle[] = "Host address";
constexpr const char kBadHostAddressText[] = "That host address cannot be found; searching the local network only.";
constexpr i32 kMessageBoxMode = 1;
constexpr const char kHostChatLine[] = "Host";

// The typed text is read back from gInputText. A refused address only brings up a message box, so
// the session search goes on either way.
void AskHostAddressWithDialog() {
  DlgIn(kHostAddressTitle, 0, "");
  if (!DplaySetHostAddress(gInputText)) DlgOut(kBadHostAddressTitle, kMessageBoxMode, kBadHostAddressText);
}

// Clearing the id makes a second call do nothing, so the host's start and the later close can both
// come here.
void KillSessionTimer() {
  if (gSessionTimerId != 0) timeKillEvent(gSessionTimerId);
  gSessionTimerId = 0;
}

// Copies the bytes out, since a field in the receive buffer need not be aligned for a u32.
u32 ReadU32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The part that creating, joining and enumerating share. Every other field starts at zero, so
// callers fill in just what they need.
DPSESSIONDESC2 BaseDescription() {
  DPSESSIONDESC2 d{};
  d.dwSize = kDplaySessionDescSize;
  d.guidApplication = gNetApplicationGuid;
  return d;
}

// Keeps the selection on the same session while entries move: with entry 4 selected, removing 2
// makes it 3, removing 6 leaves it, and removing 4 clears it. kNoSession is 12 and is tested for
// separately, or it would be decremented into a real index. k must be below gNetSessionCount.
void RemoveSessionEntry(u32 k) {
  if (gNetSelectedSession == k)
    gNetSelectedSession = kNoSession;
  else if (gNetSelectedSession != kNoSession && gNetSelectedSession > k)
    --gNetSelectedSession;
  for (u32 j = k; j + 1 < kSessionListSize; ++j) {
    std::memcpy(gSessionNames[j], gSessionNames[j + 1], kDplayNameSize);
    gSessionGuids[j] = gSessionGuids[j + 1];
    gSessionValid[j] = gSessionValid[j + 1];
    gSessionSeen[j] = gSessionSeen[j + 1];
  }
  // The last entry has no successor to copy from, so it is cleared by hand; otherwise a full list
  // would keep its last session twice.
  const u32 last = kSessionListSize - 1;
  std::memset(gSessionNames[last], 0, kDplayNameSize);
  gSessionGuids[last] = GUID{};
  gSessionValid[last] = 0;
  gSessionSeen[last] = 0;
  --gNetSessionCount;
}

// One mark-and-sweep pass: the marks are cleared, the callback marks known sessions and appends
// new ones, and whatever was not reported is removed.
void EnumerateSessions() {
  std::memset(gSessionSeen, 0, sizeof gSessionSeen);
  RestoreUnderMouse(1);
  ShowCursor(true);
  DPlayEnumSessions(0, &EnumSessionsCallback, nullptr, 0);
  ShowCursor(false);
  if (gNetSessionCount == 0) return;
  // k stays put after a removal because the next entry has moved into its place; stepping on would
  // skip it.
  for (u32 k = 0; k < gNetSessionCount;) {
    if (gSessionValid[k] != 0 && gSessionSeen[k] == 0)
      RemoveSessionEntry(k);
    else
      ++k;
  }
  gRedrawNeeded = 1;
}

// Starts the game setup on the host when the first opponent arrives. A guest, a message too short
// to hold the player id, or an arrival during a running game is only logged.
void OnPlayerCreated() {
  if (gNetHost != 0 && gNetReceiveSize >= kSystemMessagePlayerIdOffset + sizeof(u32) && gNetworkGame == 0) {
    BeginNetworkGame();
    // The peer's id has to be known before the IAM and the chat line go out, since messages are
    // addressed to it.
    gNetOpponentId = ReadU32(gNetReceiveBuffer + kSystemMessagePlayerIdOffset);
    SendIAmMessage();
    // From here the condition above fails, so another arrival cannot start the setup again.
    gNetworkGame = 1;
    KillSessionTimer();
    switchToScreen(gMultiOptionScreen, gMultiOptionScreenCount);
    char line[sizeof kHostChatLine];
    CopyText(line, kHostChatLine);
    SendChatMessage(line);
  }
  DebugPrint("DPSYS_CREATEPLAYERORGROUP\n");
}

// What came before the peer's leaving is acted on first, or its last moves would be lost.
void ActOnEverythingStored() {
  while (ActOnLowestIdMessage()) {
  }
}

// Releases this machine's own waits first, cancelling an open text entry, then acts on the stored
// messages and ends the session with the reason found.
void OnPlayerDestroyed() {
  gNetWaiting = 0;
  DebugPrint("DPSYS_DESTROYPLAYERORGROUP\n");
  if (IsGameModeYN(kModeTextEntry)) gTextInputCancel = 1;
  ActOnEverythingStored();
  // A scenario end outranks a quit when both flags are set; with neither, the peer counts as lost.
  u8 how = kNetEndedLost;
  if (gNetScenEndReceived != 0)
    how = kNetEndedScenario;
  else if (gNetQuitReceived != 0)
    how = kNetEndedQuit;
  EndNetworkSessionFor("", how);
}

// Unlike a peer's leaving, this is reported as a lost connection whatever the quit and
// scenario-end flags say.
void OnSessionLost() {
  gNetWaiting = 0;
  ActOnEverythingStored();
  EndNetworkSessionFor("DPSYS_SESSIONLOST\n", kNetEndedLost);
}

}  // namespace

// May be set to null, in which case StartSessionList skips the question.
void (*gAskHostAddressHook)() = &AskHostAddressWithDialog;
void (*gOpenMainMenuHook)() = nullptr;

void OpenMainMenuAfterNetwork() {
  if (gOpenMainMenuHook != nullptr) gOpenMainMenuHook();
}

// ---- Wrappers ----

HRESULT DPlayCreateSession(const char* name) {
  // The wrappers all test for a missing object, so callers need not; CloseNetworkSession relies on
  // this when nothing was opened.
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  DPSESSIONDESC2 d = BaseDescription();
  // With these flags DirectPlay passes the host role on if the host leaves, and checks that silent
  // players are still connected.
  d.dwFlags = DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE;
  d.dwMaxPlayers = kDplayMaxPlayers;
  CopyText(d.sessionName, name);
  return DpOpen(gDirectPlay, &d, DPOPEN_CREATE);
}

HRESULT DPlayOpenSession(const GUID& instance) {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  DPSESSIONDESC2 d = BaseDescription();
  // The instance GUID alone picks the session, so two sessions with the same name stay distinct.
  d.guidInstance = instance;
  return DpOpen(gDirectPlay, &d, DPOPEN_JOIN);
}

HRESULT DPlayEnumSessions(u32 timeout, DpEnumSessionsFn callback, void* context, u32 flags) {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  const DPSESSIONDESC2 d = BaseDescription();
  return DpEnumSessions(gDirectPlay, &d, timeout, callback, context, flags);
}

HRESULT DPlayCreatePlayer(u32* id, const char* name) {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  return DpCreatePlayer(gDirectPlay, id, name);
}

HRESULT DPlayDestroyPlayer(u32 id) {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  return DpDestroyPlayer(gDirectPlay, id);
}

HRESULT DPlayClose() {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  return DpClose(gDirectPlay);
}

HRESULT DPlayRelease() {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  const HRESULT r = DpRelease(gDirectPlay);
  // Cleared whatever the release returned, so no later wrapper can use the old pointer.
  gDirectPlay = nullptr;
  return r;
}

// Adds guaranteed delivery to whatever flags the caller gives. A failure is logged and returned,
// not retried here.
HRESULT DPlaySend(u32 from, u32 to, u32 flags, const void* data, u32 size) {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  const HRESULT r = DpSend(gDirectPlay, from, to, flags | DPSEND_GUARANTEED, data, size);
  switch (r) {
    case DP_OK: break;
    case DPERR_INVALIDOBJECT: DebugPrint("DirectPlay Invalid Object \n"); break;
    case DPERR_INVALIDPARAMS:
      // Only the ids, flags and size carry real values; glpDP and data print as the constants 1
      // and 0. The flags shown are the caller's, without the added DPSEND_GUARANTEED.
      std::snprintf(gMessageText, sizeof gMessageText,
                    "glpDP = %d, idFrom = %d, idTo = %d, flags = %d , data = %d , size = %d \n", 1,
                    static_cast<int>(from), static_cast<int>(to), static_cast<int>(flags), 0, static_cast<int>(size));
      DebugPrint("%s", gMessageText);
      DebugPrint("DirectPlay Invalid Params \n");
      break;
    case DPERR_INVALIDPLAYER: DebugPrint("DirectPlay Invalid Player \n"); break;
    case DPERR_SENDTOOBIG: DebugPrint("DirectPlay Send Too Big \n"); break;
    case DPERR_BUSY: DebugPrint("DirectPlay Busy \n"); break;
    default: DebugPrint("DPlay is confused %d \n", static_cast<int>(r)); break;
  }
  return r;
}

HRESULT DPlayReceive(u32* from, u32* to, u32 flags, void* data, u32* size) {
  if (gDirectPlay == nullptr) return DPERR_GENERIC;
  return DpReceive(gDirectPlay, from, to, flags, data, size);
}

// ---- Providers, hosting, joining ----

void FindServiceProviders() {
  // Also releases an object left from an earlier visit, which GetProvider would otherwise refuse
  // to replace.
  ResetNetworkState();
  gSelectedProvider = kNoProvider;
  std::memset(gProviderFound, 0, sizeof gProviderFound);
  DirectPlayEnumerateA(&EnumProviderCallback, nullptr);
}

// Returning true asks for the next provider, false stops the enumeration. A name that matches no
// keyword is passed over, and a later match for the same slot overwrites the earlier one.
bool EnumProviderCallback(const GUID* provider, const char* name, u32, u32, void*) {
  if (name == nullptr || name[0] == '\0' || provider == nullptr) {
    DebugPrint("error in EnumProvide \n");
    return false;
  }
  for (u32 slot = 0; slot < kProviderSlots; ++slot) {
    if (std::strstr(name, kProviderKeywords[slot]) == nullptr) continue;
    gProviderFound[slot] = 1;
    CopyText(gProviderNames[slot], kProviderNameSize - 1, name);
    gProviderGuids[slot] = *provider;
    // The first provider matched becomes the default choice, whichever slot it falls in.
    if (gSelectedProvider == kNoProvider) gSelectedProvider = static_cast<u8>(slot);
    break;
  }
  return true;
}

HRESULT CreateDirectPlay(const GUID& provider) {
  DirectPlayRec* dp = nullptr;
  const HRESULT r = DirectPlayCreate(&provider, &dp);
  // The global changes only on success, so a failed creation leaves it as it was.
  if (r == DP_OK && dp != nullptr) gDirectPlay = dp;
  return r;
}

bool GetProvider() {
  // kNoProvider equals the slot count, so the range test also covers nothing being selected. An
  // existing object makes this fail instead of being overwritten.
  const bool ok = gSelectedProvider < kProviderSlots && gDirectPlay == nullptr &&
                  CreateDirectPlay(gProviderGuids[gSelectedProvider]) == DP_OK;
  DebugPrint(ok ? "Success in GetProvider\n" : "Failure in GetProvider\n");
  return ok;
}

bool HostSession() {
  if (DPlayCreateSession(gDefaultSessionName) != DP_OK) return false;
  return DPlayCreatePlayer(&gNetLocalPlayerId, gDefaultPlayerName) == DP_OK;
}

void JoinSelectedSession() {
  // kNoSession is 12 and the count never exceeds 12, so this also rejects an empty selection.
  if (gNetSelectedSession >= gNetSessionCount || gSessionValid[gNetSelectedSession] == 0) return;
  // Copied out of the list, whose entries shift when a session disappears.
  gJoinedSessionGuid = gSessionGuids[gNetSelectedSession];
  if (DPlayOpenSession(gJoinedSessionGuid) != DP_OK) {
    DebugPrint("DPlayOpenSession failed \n");
    return;
  }
  if (DPlayCreatePlayer(&gNetLocalPlayerId, gDefaultPlayerName) != DP_OK) DebugPrint("DPlayCreatePlayer failed \n");
}

// ---- The session list ----

void StartSessionList() {
  std::memset(gSessionNames, 0, sizeof gSessionNames);
  std::memset(gSessionValid, 0, sizeof gSessionValid);
  gNetSelectedSession = kNoSession;
  gNetSessionCount = 0;
  // Makes the first refresh below enumerate at once instead of waiting out an earlier period.
  gNextSessionEnumTime = 0;
  // Asked before the first enumeration so that the search can use the address. The flag is set
  // ahead of the hook, which keeps a nested call from asking again.
  if (gHostAddressAsked == 0 && gAskHostAddressHook != nullptr) {
    gHostAddressAsked = 1;
    gAskHostAddressHook();
  }
  RefreshSessionList();
}

void RefreshSessionList() {
  // A nested pass would clear the seen marks of the one still running.
  if (gSessionListBusy != 0) return;
  const u32 now = timeGetTime();
  if (now > gNextBlinkTime) {
    gNextBlinkTime = now + kBlinkPeriodMs;
    gRedrawNeeded = 1;
    gBlinkOn = gBlinkOn != 0 ? 0 : 1;
  }
  if (now < gNextSessionEnumTime) return;
  // The period counts from the start of a pass: one begun at 20000 ms makes the next due at 30000
  // ms, however long it takes.
  gNextSessionEnumTime = now + kSessionEnumPeriodMs;
  gSessionListBusy = 1;
  EnumerateSessions();
  gSessionListBusy = 0;
}

// Returning false ends the enumeration, which happens on the timeout notice, a missing description
// or a nameless session.
bool EnumSessionsCallback(const DPSESSIONDESC2* desc, u32*, u32 flags, void*) {
  if ((flags & DPESC_TIMEDOUT) != 0 || desc == nullptr || desc->sessionName[0] == '\0') return false;
  for (u32 k = 0; k < gNetSessionCount; ++k) {
    // A known session keeps its place and its stored name; only its mark is renewed.
    if (gSessionValid[k] != 0 && SameGuid(gSessionGuids[k], desc->guidInstance)) {
      gSessionSeen[k] = 1;
      return true;
    }
  }
  // With 12 entries a new session is passed over, but the pass goes on so that listed sessions
  // still to come get their marks.
  if (gNetSessionCount < kSessionListSize) {
    const u32 k = gNetSessionCount++;
    gSessionSeen[k] = 1;
    gSessionValid[k] = 1;
    gSessionGuids[k] = desc->guidInstance;
    std::memset(gSessionNames[k], 0, kDplayNameSize);
    CopyText(gSessionNames[k], desc->sessionName);
  }
  return true;
}

// ---- System messages, leaving, reset ----

void HandleSystemMessage() {
  // The first four bytes are the message type; anything shorter has none and is ignored.
  if (gNetReceiveSize < sizeof(u32)) return;
  switch (ReadU32(gNetReceiveBuffer)) {
    case DPSYS_CREATEPLAYERORGROUP: OnPlayerCreated(); return;
    case DPSYS_DESTROYPLAYERORGROUP: OnPlayerDestroyed(); return;
    case DPSYS_SESSIONLOST: OnSessionLost(); return;
    case DPSYS_ADDPLAYERTOGROUP: DebugPrint("DPSYS_ADDPLAYERTOGROUP\n"); return;
    case DPSYS_DELETEPLAYERFROMGROUP: DebugPrint("DPSYS_DELETEPLAYERFROMGROUP\n"); return;
    case DPSYS_HOST: DebugPrint("DPSYS_HOST\n"); return;
    case DPSYS_SETPLAYERORGROUPDATA: DebugPrint("DPSYS_SETPLAYERORGROUPDATA\n"); return;
    case DPSYS_SETPLAYERORGROUPNAME: DebugPrint("DPSYS_SETPLAYERORGROUPNAME\n"); return;
    default: return;
  }
}

void CloseNetworkSession() {
  // The order is timers, player, session, object, since destroying the player and closing the
  // session both need the object.
  KillSessionTimer();
  if (gNetResendTimerId != 0) timeKillEvent(gNetResendTimerId);
  gNetResendTimerId = 0;
  if (gNetLocalPlayerId != 0) {
    if (DPlayDestroyPlayer(gNetLocalPlayerId) < 0) DebugPrint("Failed to destroy myself");
    gNetLocalPlayerId = 0;
  }
  DPlayClose();
  DPlayRelease();
  RestoreNetworkMusicSwitch();
  // gDirectPlay is already null here, so the reset does not release it a second time.
  ResetNetworkState();
}

// Returns the session, chat and game state to its starting values. gNetSessionEnded is not
// touched, so the reason a session ended outlives the reset.
void ResetNetworkState() {
  gNetworkGame = 0;
  gNetHost = 0;
  std::memset(gProviderNames, 0, sizeof gProviderNames);
  std::memset(gProviderGuids, 0, sizeof gProviderGuids);
  std::memset(gProviderFound, 0, sizeof gProviderFound);
  gSelectedProvider = kNoProvider;
  // An object left open would keep its sockets (a host would go on answering); it goes too.
  if (gDirectPlay != nullptr) DpRelease(gDirectPlay);
  gDirectPlay = nullptr;
  gNetLocalPlayerId = 0;
  std::memset(gSessionNames, 0, sizeof gSessionNames);
  std::memset(gSessionGuids, 0, sizeof gSessionGuids);
  std::memset(gSessionValid, 0, sizeof gSessionValid);
  std::memset(gSessionSeen, 0, sizeof gSessionSeen);
  gNetSelectedSession = kNoSession;
  gNetSessionCount = 0;
  gBlinkOn = 1;
  gNetOpponentId = 0;
  gNetReceiveSize = 0;
  gChatLineCount = 0;
  gChatFirstLine = 0;
  gNetScenarioIndex = 0;
  gNetScenarioTop = 0;
  gNetScenarioLoaded = 0;
  gNetExpectedId = 0;
  gNetNextOutId = 0;
  gNetWaiting = 0;
  gNetTurnEnding = 0;
  gNetNextScreenPending = 0;
  gNetQuitPending = 0;
  gNetQuitReceived = 0;
  gNetScenEndReceived = 0;
  gNetIAmReceived = 0;
  gNetPhase = kNetPhaseNone;
  gNetStartPending = 0;
  // The next visit to the session list asks for an address again and starts without the old one.
  gHostAddressAsked = 0;
  DplayClearHostAddress();
}
