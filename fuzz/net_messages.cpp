// Messages from the network peer, a frame at a time, through intake (shape, id, checksum, the
// Confirm, storage) and acting, against a small game state. The input is the first byte (the
// phase and the battle's pick), then messages of a u16 length each. Ids and checksums are made
// right unless the message's bit says otherwise, so the bodies get past the channel's checks. A
// violation may only end the session: afterwards nothing more is taken.
#include <cstddef>
#include <cstdint>

#include "net_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 15) return 0;
  fuzzbattle::OpenDisplayOnce();
  fuzznet::OpenSessionOnce();
  fuzznet::BeginGame(data[0]);
  std::size_t at = 1;
  while (at + 2 <= size && gNetSessionEnded == kNetEndedNot) {
    const u32 length = static_cast<u32>(data[at] | data[at + 1] << 8) & 0x1FFF;
    const bool raw = (data[at + 1] & 0x80) != 0;
    at += 2;
    if (length > size - at || length > kNetReceiveCapacity) break;
    std::memcpy(gNetReceiveBuffer, data + at, length);
    gNetReceiveSize = length;
    at += length;
    u32 kind = 0;
    if (length >= 4) std::memcpy(&kind, gNetReceiveBuffer, 4);
    if (kind == kNetKindProg && length >= 16) {
      // The start of a load waits on files and boxes this target does not have.
      u32 sub = 0;
      std::memcpy(&sub, gNetReceiveBuffer + 12, 4);
      if (sub == kProgStartGame || sub == kProgLoadOk || sub == kProgNextScreen) std::memset(gNetReceiveBuffer + 12, 3, 1);
    }
    if (!raw && length >= kNetHeaderSize && kind != kNetKindConfirm) {
      std::memcpy(gNetReceiveBuffer + 8, &gNetExpectedId, 4);
      const u32 sum = NetChecksum(gNetReceiveBuffer, length);
      std::memcpy(gNetReceiveBuffer + 4, &sum, 4);
    }
    HandleGameMessage(fuzznet::gPeerId, gNetLocalPlayerId);
    while (ActOnLowestIdMessage()) {
    }
    if (!UnitLinksAgreeYN()) __builtin_trap();
  }
  fuzznet::DrainPeer();
  gEndTurnRequest = 0;
  gReplayPlaying = 0;
  return 0;
}
