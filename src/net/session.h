// The session layer of network play: the service providers offered, the session object, hosting
// and joining, the session list of the join pop-up, the system messages the session delivers
// (the other player arriving or leaving, the session lost) and the reset of all network state.
#pragma once

#include "engine/types.h"
#include "platform/dplay.h"

inline constexpr u32 kProviderSlots = 3;         // TCP, IPX, Modem
inline constexpr u8 kNoProvider = 3;
inline constexpr u32 kProviderNameSize = 160;    // 158 characters kept
inline constexpr u32 kSessionListSize = 12;
inline constexpr u8 kNoSession = 12;
inline constexpr u32 kSessionEnumPeriodMs = 10000;
inline constexpr u32 kBlinkPeriodMs = 500;

extern DirectPlayRec* gDirectPlay;                // the open session's object; null when none
extern const GUID gNetApplicationGuid;
extern char gProviderNames[kProviderSlots][kProviderNameSize];
extern GUID gProviderGuids[kProviderSlots];
extern u8 gProviderFound[kProviderSlots];
extern u8 gSelectedProvider;
extern char gSessionNames[kSessionListSize][kDplayNameSize];
extern GUID gSessionGuids[kSessionListSize];
extern u8 gSessionValid[kSessionListSize];
extern u8 gSessionSeen[kSessionListSize];
extern u8 gNetSelectedSession;
extern GUID gJoinedSessionGuid;
extern u32 gNextBlinkTime;
extern u32 gNextSessionEnumTime;
extern u8 gSessionListBusy;
extern u8 gHostAddressAsked;  // the typed host address was asked for since the last reset

// The wrappers: the session's result, or DPERR_GENERIC without a session object.
HRESULT DPlayCreateSession(const char* name);
HRESULT DPlayOpenSession(const GUID& instance);
HRESULT DPlayEnumSessions(u32 timeout, DpEnumSessionsFn callback, void* context, u32 flags);
HRESULT DPlayCreatePlayer(u32* id, const char* name);
HRESULT DPlayDestroyPlayer(u32 id);
HRESULT DPlayClose();
HRESULT DPlayRelease();
HRESULT DPlaySend(u32 from, u32 to, u32 flags, const void* data, u32 size);
HRESULT DPlayReceive(u32* from, u32* to, u32 flags, void* data, u32* size);

void FindServiceProviders();
bool EnumProviderCallback(const GUID* provider, const char* name, u32 major, u32 minor, void* context);
HRESULT CreateDirectPlay(const GUID& provider);
bool GetProvider();
bool HostSession();
void JoinSelectedSession();
void StartSessionList();
void RefreshSessionList();
bool EnumSessionsCallback(const DPSESSIONDESC2* desc, u32* timeout, u32 flags, void* context);
void HandleSystemMessage();
void CloseNetworkSession();
void ResetNetworkState();

// Asks the player once for a host address to query beside the local network (empty: none).
// Tests replace it; the default asks with the text-input dialog.
extern void (*gAskHostAddressHook)();
// The main menu, once a network game is over (set at start-up).
extern void (*gOpenMainMenuHook)();
void OpenMainMenuAfterNetwork();
