// The reliable message channel between the two machines: numbered, checksummed, stop-and-wait
// messages over the session's guaranteed sends. Four outgoing slots wait for the peer's Confirm
// and are resent on a timer; four incoming slots hold accepted messages until they are acted on,
// lowest id first. Everything runs on the main thread.
//
// A peer that breaks the protocol (a message numbered beyond the expected one, a Reject of a
// confirmed message, a malformed or out-of-place message) or stalls it (a fifth outgoing
// message, Confirms that cannot be sent) ends the session, not the program: the reason goes to
// the log and the next idle pass tells the player and returns to the main menu.
#pragma once

#include "engine/types.h"

inline constexpr u32 kNetKindReplay = 1000;
inline constexpr u32 kNetKindChat = 1001;
inline constexpr u32 kNetKindProg = 1002;
inline constexpr u32 kNetKindScen = 1003;
inline constexpr u32 kNetKindConfirm = 1004;

inline constexpr u32 kConfirmOkay = 0;
inline constexpr u32 kConfirmRejected = 1;
inline constexpr u32 kConfirmWait = 2;
inline constexpr u32 kConfirmContinue = 3;

inline constexpr u32 kNetBuffers = 4;           // per direction
inline constexpr u32 kNetBufferSize = 5008;
inline constexpr u32 kNetReceiveCapacity = 5000;
inline constexpr u32 kNetHeaderSize = 12;
inline constexpr u32 kNetNoSlot = kNetBuffers;
inline constexpr u32 kNetNoId = 0xFFFFFFFF;
inline constexpr u32 kResendDelayMs = 2000;
inline constexpr u32 kResendAfterWaitMs = 10000;
inline constexpr u32 kConfirmSendTries = 100;
inline constexpr u32 kActOnStoredFrom = 3;      // stored messages that make the receive loop act
inline constexpr u32 kReceivePassLimit = 64;    // a flooding peer cannot keep the pump looping
inline constexpr u32 kHostFirstOutId = 1000;

#pragma pack(push, 1)
struct NetMsgRec {
  u32 kind;
  u32 checksum;  // sum of the bytes from offset 8 to the end; 0 for 8 bytes or fewer
  u32 id;
};
struct NetConfirmRec {
  u32 kind;
  u32 checksum;  // the checksum the receiver computed over the message it confirms
  u32 id;
  u32 verdict;
};
#pragma pack(pop)
static_assert(sizeof(NetMsgRec) == 12);
static_assert(sizeof(NetConfirmRec) == 16);

extern u8 gNetOutMessage[kNetBufferSize];                 // the message being built
extern u8 gNetOutBuffers[kNetBuffers][kNetBufferSize];
extern u8 gNetInBuffers[kNetBuffers][kNetBufferSize];
extern u8 gNetBufferUsed[2 * kNetBuffers];                // outgoing 0-3, then incoming 0-3
extern u32 gNetBufferId[2 * kNetBuffers];
extern u32 gNetOutLength[kNetBuffers];
extern u32 gNetInLength[kNetBuffers];
extern u8 gNetReceiveBuffer[kNetReceiveCapacity];
extern u32 gNetReceiveSize;
extern u32 gNetExpectedId;  // the id expected of the peer's next message
extern u32 gNetNextOutId;   // the id of the next message queued
extern u8 gNetWaitSent;     // this side answered Wait and owes the peer a Continue

u32 NetChecksum(const u8* message, u32 length);
void SendNetMessage(u32 to, u32 length);
void QueueOutgoingMessage(u32 length);
u32 CountPendingMessages(u32* lowest);
void SendLowestIdMessage();
void WaitForSendRoom();
u32 FindNetBuffer(u32 id, bool incoming, bool findFree);
u8* GetNetBuffer(u32 slot, bool incoming);
void ReceiveNetworkMessages();
void HandleGameMessage(u32 from, u32 to);
bool CheckIncomingMessage(u32 freeSlot);
void IncomingConfirm();
void ReceivePendingConfirm();
bool ActOnLowestIdMessage();
// Empties both directions and sets the first ids of a new game.
void ResetChannel(bool host);

// The peer broke the protocol or the session broke: logs why and ends the session as
// gNetSessionEnded says (kNetEndedLost by default); the next idle pass does the rest.
void EndNetworkSessionFor(const char* reason, u8 how);
// The reason the last session ended for ("" before any), as it went to the log.
const char* NetSessionEndReason();
// Every network wait ends once this holds.
bool NetWaitOverYN();
// The idle pass's part: an ended session shows its box, is closed and the main menu opens.
void ServiceEndedNetworkSession();

// Checks a received message's length and shape against its kind before anything reads it;
// false for a violation. A kind outside 1000..1004 passes (it is dropped).
bool NetMessageShapeOkYN(const u8* message, u32 size);
