/*
 * Moves messages between the two players and decides when each may be sent, accepted or acted on.
 * SendNetMessage copies a message into a slot and transmits the lowest id; the peer's Okay frees
 * that slot and lets the next one go. Received messages pass a shape check, an intake check and an
 * id and checksum check before StoreReceived keeps them for ActOnLowestIdMessage. A failure on
 * either path only records the end in gNetSessionEnded, which the other functions test, and
 * ServiceEndedNetworkSession does the closing later.
 */
#include "net/channel.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/dlgin.h"
#include "engine/dlgout.h"
#include "engine/gametimers.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/texts.h"
#include "net/channel_state.h"
#include "net/chat.h"
#include "net/netgame_state.h"
#include "net/netmsg.h"
#include "net/netplay_state.h"
#include "net/session.h"
#include "net/session_state.h"
#include "platform/timers.h"
#include "world/replayflag.h"
#include "world/turn_state.h"

u8 gNetOutMessage[kNetBufferSize];
u8 gNetOutBuffers[kNetBuffers][kNetBufferSize];
u8 gNetInBuffers[kNetBuffers][kNetBufferSize];
u8 gNetBufferUsed[2 * kNetBuffers];
u32 gNetBufferId[2 * kNetBuffers];
u32 gNetOutLength[kNetBuffers];
u32 gNetInLength[kNetBuffers];
u8 gNetReceiveBuffer[kNetReceiveCapacity];
u32 gNetReceiveSize = 0;
u32 gNetExpectedId = 0;
u32 gNetNextOutId = 0;
u8 gNetWaitSent = 0;

namespace {

constexpr u32 kEndedTitleText = 59, kEndedText = 294;
constexpr u32 kQuitTitleText = 73, kQuitText = 295;
constexpr u32 kMessageBoxMode = 1;

// Holds the caller's pointer, not a copy, so a reason must outlive the session; the string
// literals passed in this file do.
const char* gEndReason = "";

// Offsets from the start of the message: the 12-byte header comes first, then the sub-kind at 12
// and a Scen End's winner at 16.
constexpr u32 kProgSubKindOffset = 12;
constexpr u32 kScenEndWinnerOffset = 16;

// Copied bytewise because a field in a byte buffer need not be aligned for a u32.
u32 ReadU32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void WriteU32(u8* p, u32 v) { std::memcpy(p, &v, sizeof v); }

// The used flags and ids of both directions share one array, so incoming slot 2 is entry 4 + 2 =
// 6. The length arrays are separate and take the plain slot number.
u32 SlotIndex(u32 slot, bool incoming) { return incoming ? kNetBuffers + slot : slot; }

u32 CountStored() {
  u32 n = 0;
  for (u32 s = 0; s < kNetBuffers; ++s) n += gNetBufferUsed[SlotIndex(s, true)] != 0 ? 1 : 0;
  return n;
}

// The id must go back to 0, because WaitForSendRoom takes a non-zero id as a transmit still
// waiting for its answer.
void KillResendTimer() {
  if (gNetResendTimerId != 0) timeKillEvent(gNetResendTimerId);
  gNetResendTimerId = 0;
}

// The old timer goes first, since SendLowestIdMessage starts a new one. With nothing pending no
// timer is started, which is what lets WaitForSendRoom finish.
void Retransmit() {
  KillResendTimer();
  SendLowestIdMessage();
}

// The exact opposite of NetWaitOverYN. Callers test it again after any step that may have ended
// the session.
bool ChannelUsableYN() { return gDirectPlay != nullptr && gNetSessionEnded == kNetEndedNot; }

// A Confirm takes no id and no outgoing slot, so no timer resends it. It is tried up to 100 times
// in a row here, and then the session ends.
void SendConfirm(u32 checksum, u32 id, u32 verdict) {
  const NetConfirmRec confirm{kNetKindConfirm, checksum, id, verdict};
  for (u32 tries = 0; tries < kConfirmSendTries; ++tries) {
    if (DPlaySend(gNetLocalPlayerId, gNetOpponentId, DPSEND_HIGHPRIORITY, &confirm, sizeof confirm) == DP_OK) return;
    DebugPrint("send failed (count > 100?)\n");
  }
  EndNetworkSessionFor("Couldn't Send Message.\n", kNetEndedLost);
}

u32 ProgSubKind(const u8* message) { return ReadU32(message + kProgSubKindOffset); }

bool ValidWinnerYN(u8 winner) { return winner < kPlayerCount || winner == kWinnerNone; }

// The length a PROG message of this sub-kind must have; 0 for a sub-kind of no fixed length.
u32 ProgLength(u32 subKind) {
  switch (subKind) {
    case kProgIAm: return kNetIAmSize;
    case kProgStartGame:
    case kProgQuitGame:
    case kProgEndTurn:
    case kProgLoadOk:
    case kProgLoadFailed:
    case kProgNextScreen: return kNetProgSize;
    case kProgCodeStop: return kNetCodeStopSize;
    case kProgScenEnd: return kNetScenEndSize;
    default: return 0;
  }
}

// What intake itself may not take: an IAM on the host, a second one, or one naming another
// sender; a Scen End whose winner is no player.
bool IntakeAllowsYN(const u8* message, u32 from) {
  if (ReadU32(message) != kNetKindProg) return true;
  switch (ProgSubKind(message)) {
    case kProgIAm:
      return gNetHost == 0 && gNetIAmReceived == 0 && ReadU32(message + kNetIAmIdOffset) == from;
    case kProgScenEnd:
      return ValidWinnerYN(message[kScenEndWinnerOffset]);
    default:
      return true;
  }
}

// The quit, scenario end and IAM flags are set at intake, before the message itself is acted on.
// The expected id advances only here, so a message answered with Wait or Rejected keeps its number
// and is still accepted when it comes again.
void StoreReceived(u32 slot) {
  const u8* m = gNetReceiveBuffer;
  if (ReadU32(m) == kNetKindProg) {
    const u32 sub = ProgSubKind(m);
    if (sub == kProgQuitGame) gNetQuitReceived = 1;
    if (sub == kProgScenEnd) {
      gNetScenEndReceived = 1;
      gWinner = m[kScenEndWinnerOffset];
    }
    if (sub == kProgIAm) gNetIAmReceived = 1;
  }
  // A received message has at most kNetReceiveCapacity (5000) bytes, so it fits a slot of 5008.
  std::memcpy(GetNetBuffer(slot, true), gNetReceiveBuffer, gNetReceiveSize);
  gNetBufferUsed[SlotIndex(slot, true)] = 1;
  gNetBufferId[SlotIndex(slot, true)] = ReadU32(m + 8);
  gNetInLength[slot] = gNetReceiveSize;
  ++gNetExpectedId;
}

void LogReceiveError(HRESULT r) {
  switch (r) {
    case DPERR_INVALIDPARAMS: DebugPrint("invalid params \n"); break;
    case DPERR_GENERIC: DebugPrint("generic error \n"); break;
    case DPERR_INVALIDOBJECT: DebugPrint("invalid object \n"); break;
    case DPERR_BUFFERTOOSMALL: DebugPrint("buffer is too small \n"); break;
    case DPERR_INVALIDPLAYER: DebugPrint("invalid player \n"); break;
    // An empty queue also arrives as an error code and is the normal case, so codes not listed
    // stay out of the log.
    default: break;
  }
}

// One message taken from the session and handed on; false when none came (or it failed).
bool ReceiveOne() {
  u32 from = 0, to = 0;
  // The size goes in as the buffer's capacity and comes back as the message's length, so it is set
  // anew before each receive.
  gNetReceiveSize = kNetReceiveCapacity;
  const HRESULT r = DPlayReceive(&from, &to, DPRECEIVE_ALL, gNetReceiveBuffer, &gNetReceiveSize);
  if (r != DP_OK) {
    LogReceiveError(r);
    return false;
  }
  if (from == DPID_SYSMSG)
    HandleSystemMessage();
  else
    HandleGameMessage(from, to);
  return true;
}

// Checksum and id are 0 because Continue answers no particular message; IncomingConfirm looks only
// at its verdict. A failed send is just logged, as the peer's own longer timer is running
// meanwhile.
void SendContinue() {
  gNetWaitSent = 0;
  const NetConfirmRec go{kNetKindConfirm, 0, 0, kConfirmContinue};
  if (DPlaySend(gNetLocalPlayerId, gNetOpponentId, 0, &go, sizeof go) != DP_OK) DebugPrint("send continue failed \n");
}

void OkayOfLowest(u32 id) {
  const u32 slot = FindNetBuffer(id, false, false);
  if (slot == kNetNoSlot) {
    DebugPrint("Input Buffer Emptied DURING IncomingConfirm!\n");
    return;
  }
  const u8* m = GetNetBuffer(slot, false);
  if (ReadU32(m) == kNetKindProg) {
    const u32 sub = ProgSubKind(m);
    // A code stop counts as sent only once the peer has confirmed it, not when it is transmitted.
    if (sub == kProgCodeStop) {
      gCodeStopSent = gCodeStopNumber;
      DebugPrint("Setting I sent to %d\n", static_cast<int>(gCodeStopSent));
    } else if (sub == kProgQuitGame) {
      gNetQuitPending = 0;
      DebugPrint("Received Confirm of Quit Game\n");
    } else if (sub == kProgScenEnd) {
      gNetQuitPending = 0;
      DebugPrint("Received Confirm of Scen Over\n");
    }
  }
  // Freed before Retransmit, which would otherwise find this same message as the lowest and send
  // it again. After a Wait nothing is sent here; the longer timer or a Continue takes over.
  gNetBufferUsed[SlotIndex(slot, false)] = 0;
  if (gNetResendWaiting == 0) Retransmit();
}

// Puts the 10-second timer in place of the 2-second one. gNetResendWaiting then keeps Okay and
// Rejected answers from sending before the peer has room.
void StartWaitTimer() {
  KillResendTimer();
  if (StartResendTimer(nullptr, kResendAfterWaitMs) == 0) {
    EndNetworkSessionFor("Failed to get send message callback timer!\n", kNetEndedLost);
    return;
  }
  gNetResendWaiting = 1;
}

}  // namespace

// Starts at offset 8 so that the checksum field at 4 to 7 is not part of its own sum; the kind at
// 0 to 3 is not covered either. A 13-byte message with id 1 and a last byte of 5 gives 1 + 0 + 0 +
// 0 + 5 = 6.
u32 NetChecksum(const u8* message, u32 length) {
  u32 sum = 0;
  for (u32 i = 8; i < length; ++i) sum += message[i];
  return sum;
}

// The two sides must mirror each other: the host sends from 1000 and expects 0, the other side
// sends from 0 and expects 1000. With a mismatch, a first message numbered above the expected id
// would end the session.
void ResetChannel(bool host) {
  gNetNextOutId = host ? kHostFirstOutId : 0;
  gNetExpectedId = host ? 0 : kHostFirstOutId;
  std::memset(gNetBufferUsed, 0, sizeof gNetBufferUsed);
  gNetWaitSent = 0;
  gNetResendWaiting = 0;
  KillResendTimer();
}

// With findFree set the id is ignored and the first free slot is returned. A miss gives
// kNetNoSlot, which is 4 and not a valid index, so callers must test for it.
u32 FindNetBuffer(u32 id, bool incoming, bool findFree) {
  for (u32 s = 0; s < kNetBuffers; ++s) {
    const u32 k = SlotIndex(s, incoming);
    if (findFree ? gNetBufferUsed[k] == 0 : (gNetBufferUsed[k] != 0 && gNetBufferId[k] == id)) return s;
  }
  DebugPrint(incoming ? "Incoming message overflow.\n" : "Output Message overflow.... yech. Burp.\n");
  return kNetNoSlot;
}

u8* GetNetBuffer(u32 slot, bool incoming) { return incoming ? gNetInBuffers[slot] : gNetOutBuffers[slot]; }

// Looks at outgoing slots only. With none pending, lowest stays at kNetNoId, the largest u32, so
// an ordinary id compares below it.
u32 CountPendingMessages(u32* lowest) {
  u32 n = 0;
  *lowest = kNetNoId;
  for (u32 s = 0; s < kNetBuffers; ++s) {
    if (gNetBufferUsed[s] == 0) continue;
    ++n;
    *lowest = std::min(*lowest, gNetBufferId[s]);
  }
  return n;
}

void QueueOutgoingMessage(u32 length) {
  // The id is written before the checksum because the checksum covers it.
  WriteU32(gNetOutMessage + 8, gNetNextOutId++);
  WriteU32(gNetOutMessage + 4, NetChecksum(gNetOutMessage, length));
  u32 slot = kNetNoSlot;
  for (u32 s = 0; s < kNetBuffers && slot == kNetNoSlot; ++s)
    if (gNetBufferUsed[s] == 0) slot = s;
  if (slot == kNetBuffers - 1) DebugPrint("\n***Warning: Outgoing Message Buffer is full!\n");
  if (slot == kNetNoSlot) {
    EndNetworkSessionFor("\n Fatal Error: Outgoing Message Buffer Overflowed!\n", kNetEndedLost);
    return;
  }
  // The length is not checked here; SendNetMessage has already limited it to 5000 bytes.
  std::memcpy(gNetOutBuffers[slot], gNetOutMessage, length);
  gNetBufferUsed[slot] = 1;
  gNetBufferId[slot] = ReadU32(gNetOutMessage + 8);
  gNetOutLength[slot] = length;
}

void SendNetMessage(u32 /*to*/, u32 length) {
  if (!ChannelUsableYN() || length < kNetHeaderSize || length > kNetReceiveCapacity) return;
  QueueOutgoingMessage(length);
  // Queueing ends the session when all four slots are taken.
  if (!ChannelUsableYN()) return;
  u32 lowest = 0;
  // May block until this very message is confirmed. If 7 is queued while 6 is unanswered, the Okay
  // for 6 transmits 7 and starts its timer, so the wait runs on until 7 is answered too; the call
  // below then finds nothing to send.
  if (CountPendingMessages(&lowest) >= 2 || gNetResendTimerId != 0) WaitForSendRoom();
  SendLowestIdMessage();
}

void SendLowestIdMessage() {
  if (!ChannelUsableYN()) return;
  u32 lowest = 0;
  if (CountPendingMessages(&lowest) == 0) return;
  const u32 slot = FindNetBuffer(lowest, false, false);
  if (slot == kNetNoSlot) return;
  u8* buffer = gNetOutBuffers[slot];
  const u32 length = gNetOutLength[slot];
  WriteU32(buffer + 4, NetChecksum(buffer, length));
  if (DPlaySend(gNetLocalPlayerId, gNetOpponentId, 0, buffer, length) != DP_OK) {
    DebugPrint("send failed (in send lowest id message)\n");
    DebugPrint("buffer = %d, nbytes = %d\n", static_cast<int>(slot), static_cast<int>(length));
  }
  // Armed after a refused transmit too, so the message goes again and no wait spins for ever.
  if (StartResendTimer(nullptr, kResendDelayMs) == 0)
    EndNetworkSessionFor("Failed to get send message callback timer!\n", kNetEndedLost);
}

void WaitForSendRoom() {
  u32 lowest = 0;
  // Only what Pump handles can change these conditions, so game state may have moved on by the
  // time this returns. An ended session also breaks the wait.
  while ((CountPendingMessages(&lowest) >= 2 || gNetResendTimerId != 0) && !NetWaitOverYN()) {
    gNetWaiting = 1;
    Pump();
  }
  gNetWaiting = 0;
}

bool NetMessageShapeOkYN(const u8* message, u32 size) {
  if (size < sizeof(u32)) return false;
  const u32 kind = ReadU32(message);
  if (kind < kNetKindReplay || kind > kNetKindConfirm) return true;
  if (size < kNetHeaderSize) return false;
  switch (kind) {
    case kNetKindConfirm: return size == sizeof(NetConfirmRec);
    case kNetKindScen: return size == kNetScenSize;
    case kNetKindReplay: return size >= kNetHeaderSize + sizeof(u32);
    case kNetKindChat:
      // The text is later read as a C string, so its terminator must lie inside the received
      // bytes. A 13-byte message holding only the terminator passes.
      return size > kNetHeaderSize && std::memchr(message + kNetHeaderSize, '\0', size - kNetHeaderSize) != nullptr;
    default: {
      if (size < kNetProgSize) return false;
      const u32 wanted = ProgLength(ProgSubKind(message));
      return wanted == 0 || size == wanted;
    }
  }
}

// Sorts a message by its id first. With 5 expected, 4 is a repeat and gets Okay again so the peer
// stops resending it, 6 ends the session, and 5 is answered with Wait, Okay or Rejected by free
// slot and checksum. True only when the message is to be stored.
bool CheckIncomingMessage(u32 freeSlot) {
  const u32 checksum = NetChecksum(gNetReceiveBuffer, gNetReceiveSize);
  const u32 id = ReadU32(gNetReceiveBuffer + 8);
  const u32 sent = ReadU32(gNetReceiveBuffer + 4);
  u32 verdict = kConfirmOkay;
  bool store = false;
  if (id < gNetExpectedId) {
    DebugPrint("Duplicate Message: Sending Confirm, ignoring message.\n");
  } else if (id > gNetExpectedId) {
    EndNetworkSessionFor("Received Message with greater ID then next expected message.\n", kNetEndedLost);
    return false;
  } else if (freeSlot == kNetNoSlot) {
    DebugPrint("Overflow Message: Sending Wait for a bit, ignoring message.\n");
    verdict = kConfirmWait;
    gNetWaitSent = 1;
  } else if (sent == checksum) {
    store = true;
  } else {
    DebugPrint("Rejecting Message due to bad checksum.\n");
    verdict = kConfirmRejected;
  }
  SendConfirm(checksum, id, verdict);
  // SendConfirm may have ended the session, and then the message is not stored.
  return store && ChannelUsableYN();
}

void HandleGameMessage(u32 from, u32 /*to*/) {
  if (!NetMessageShapeOkYN(gNetReceiveBuffer, gNetReceiveSize)) {
    EndNetworkSessionFor("Malformed message from the peer.\n", kNetEndedLost);
    return;
  }
  const u32 slot = FindNetBuffer(0, true, true);
  DescribeNetMessage(gNetReceiveBuffer);
  const u32 kind = ReadU32(gNetReceiveBuffer);
  if (kind < kNetKindReplay || kind > kNetKindConfirm) return;
  // Confirms leave before the id check: they are not numbered, and answering them would make each
  // side confirm the other's Confirms without end.
  if (kind == kNetKindConfirm) {
    IncomingConfirm();
    return;
  }
  if (!IntakeAllowsYN(gNetReceiveBuffer, from)) {
    EndNetworkSessionFor("Message out of place from the peer.\n", kNetEndedLost);
    return;
  }
  if (CheckIncomingMessage(slot)) StoreReceived(slot);
}

void IncomingConfirm() {
  NetConfirmRec c;
  // The shape check has already made sure that a Confirm has exactly this size.
  std::memcpy(&c, gNetReceiveBuffer, sizeof c);
  u32 lowest = 0;
  CountPendingMessages(&lowest);
  switch (c.verdict) {
    case kConfirmOkay:
      // With 7 and 8 pending, an Okay for 7 frees it, an Okay for 8 makes 7 go again, and an Okay
      // for 6 is a late repeat that changes nothing.
      if (c.id == lowest)
        OkayOfLowest(c.id);
      else if (c.id > lowest && lowest != kNetNoId && gNetResendWaiting == 0)
        Retransmit();
      return;
    case kConfirmRejected:
      // With nothing pending lowest is kNetNoId, so a Reject of an ordinary id ends the session
      // here as well.
      if (c.id < lowest) {
        EndNetworkSessionFor("Received Reject on message which was already confirmed!\n", kNetEndedLost);
        return;
      }
      if (lowest != kNetNoId && gNetResendWaiting == 0) Retransmit();
      return;
    case kConfirmWait:
      StartWaitTimer();
      return;
    case kConfirmContinue:
      // A Continue counts only while a Wait is in force; a stray one must not trigger a transmit.
      if (gNetResendWaiting == 0) return;
      gNetResendWaiting = 0;
      Retransmit();
      return;
    default:
      return;
  }
}

void ReceiveNetworkMessages() {
  if (!ChannelUsableYN()) return;
  for (u32 pass = 0; pass < kReceivePassLimit && ChannelUsableYN(); ++pass) {
    bool again = ReceiveOne();
    if (!ChannelUsableYN()) return;
    const u32 stored = CountStored();
    // One or two stored messages are left for a later call of ActOnLowestIdMessage. After a Wait,
    // even a single one is acted on, because the peer is held up until the slots are empty.
    if (stored >= kActOnStoredFrom || (stored > 0 && gNetWaitSent != 0)) {
      if (ActOnLowestIdMessage()) again = true;
    } else if (stored == 0 && gNetWaitSent != 0) {
      SendContinue();
    }
    if (!again) return;
  }
}

void ReceivePendingConfirm() {
  if (!ChannelUsableYN()) return;
  u32 from = 0, to = 0;
  gNetReceiveSize = kNetReceiveCapacity;
  // Peeks first, so that anything but a Confirm at the head of the queue stays there for
  // ReceiveNetworkMessages.
  HRESULT r = DPlayReceive(&from, &to, DPRECEIVE_ALL | DPRECEIVE_PEEK, gNetReceiveBuffer, &gNetReceiveSize);
  if (r != DP_OK) {
    LogReceiveError(r);
    return;
  }
  if (from == DPID_SYSMSG || gNetReceiveSize < sizeof(u32) || ReadU32(gNetReceiveBuffer) != kNetKindConfirm) return;
  // The peek overwrote the size with the message's length, so the capacity is set again.
  gNetReceiveSize = kNetReceiveCapacity;
  r = DPlayReceive(&from, &to, DPRECEIVE_ALL, gNetReceiveBuffer, &gNetReceiveSize);
  if (r != DP_OK) {
    LogReceiveError(r);
    return;
  }
  HandleGameMessage(from, to);
}

bool ActOnLowestIdMessage() {
  // A record being applied may pump: the next message waits until it is done.
  if (gNetworkGame == 0 || gNetSessionEnded != kNetEndedNot || gReplayPlaying != 0) return false;
  u32 slot = kNetNoSlot;
  for (u32 s = 0; s < kNetBuffers; ++s) {
    const u32 k = SlotIndex(s, true);
    // Slots are refilled in the order they fall free, so slot 0 may hold id 9 while slot 1 still
    // holds 6. The ids, not the slot numbers, give the order.
    if (gNetBufferUsed[k] != 0 && (slot == kNetNoSlot || gNetBufferId[k] < gNetBufferId[SlotIndex(slot, true)]))
      slot = s;
  }
  if (slot == kNetNoSlot) return false;
  gNetBufferUsed[SlotIndex(slot, true)] = 0;
  u8* m = gNetInBuffers[slot];
  const u32 length = gNetInLength[slot];
  switch (ReadU32(m)) {
    case kNetKindReplay: PlayReplayMessage(m, length); break;
    case kNetKindChat: AddChatLine(reinterpret_cast<const char*>(m + kNetHeaderSize)); break;
    case kNetKindProg: ActOnProgMessage(m); break;
    case kNetKindScen: ActOnScenMessage(m); break;
    default: break;
  }
  return true;
}

const char* NetSessionEndReason() { return gEndReason; }

// The first reason wins; later failures in the same session are ignored. Nothing is closed here
// because callers may still be in the middle of a send or receive, but waits and an open text
// entry are told to stop.
void EndNetworkSessionFor(const char* reason, u8 how) {
  if (gNetSessionEnded != kNetEndedNot) return;
  gEndReason = reason;
  DebugPrint("%s", reason);
  gNetSessionEnded = how;
  gNetWaiting = 0;
  KillResendTimer();
  if (IsGameModeYN(kModeTextEntry)) gTextInputCancel = 1;
}

bool NetWaitOverYN() { return gNetSessionEnded != kNetEndedNot || gDirectPlay == nullptr; }

void ServiceEndedNetworkSession() {
  const u8 how = gNetSessionEnded;
  if (how == kNetEndedNot) return;
  // Cleared before the closing and the message box, so that a further call meanwhile returns at
  // once; how keeps the cause.
  gNetSessionEnded = kNetEndedNot;
  // A scenario that ended brings no box and no main menu. The end-turn request makes the idle pass
  // advance the turn instead.
  if (how == kNetEndedScenario) {
    CloseNetworkSession();
    gEndTurnRequest = 1;
    return;
  }
  CloseNetworkSession();
  if (how == kNetEndedQuit)
    DlgOut(gTempText[kQuitTitleText], kMessageBoxMode, gTempText[kQuitText]);
  else
    DlgOut(gTempText[kEndedTitleText], kMessageBoxMode, gTempText[kEndedText]);
  OpenMainMenuAfterNetwork();
}
