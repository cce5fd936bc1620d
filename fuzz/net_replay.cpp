// REPLAY messages from the network peer: the check of the record they carry and its apply,
// against the small battle, during play. A refused record ends the session and leaves the state
// as it was; an applied one keeps the carrier and cap links and the unit map whole. The first
// byte picks the battle's view; with bit 4 the rest edits the writers' own records (u32 offset,
// u8 value) instead of being the records, a u16 length before each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net_session.h"

namespace {

// The writers' records of the battle as REPLAY messages, one after another with their lengths.
std::vector<u8> SeedMessages() {
  fuzzbattle::BuildBattle(0);
  const std::vector<u8> stream = fuzzbattle::BuildSeedStream();
  std::vector<u8> out;
  for (std::size_t at = 0; at + 8 <= stream.size();) {
    u32 length = 0;
    std::memcpy(&length, stream.data() + at, 4);
    if (length < 8 || length > stream.size() - at) break;
    const u32 message = length + 8;
    out.push_back(static_cast<u8>(message & 0xFF));
    out.push_back(static_cast<u8>(message >> 8));
    const u32 header[3] = {kNetKindReplay, 0, 0};
    const u8* h = reinterpret_cast<const u8*>(header);
    out.insert(out.end(), h, h + sizeof header);
    out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
               stream.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  fuzzbattle::OpenDisplayOnce();
  static const std::vector<u8> seed = SeedMessages();
  fuzzbattle::BuildBattle(data[0]);
  std::vector<u8> input;
  if ((data[0] & 0x10) != 0) {
    input = seed;
    for (std::size_t at = 1; at + 5 <= size && !input.empty(); at += 5) {
      u32 offset = 0;
      std::memcpy(&offset, data + at, 4);
      input[offset % input.size()] = data[at + 4];
    }
  } else {
    input.assign(data + 1, data + size);
  }
  gNetworkGame = 1;
  gNetPhase = kNetPhasePlaying;
  gNetSessionEnded = kNetEndedNot;
  std::size_t at = 0;
  while (at + 2 <= input.size() && gNetSessionEnded == kNetEndedNot) {
    const u32 length = static_cast<u32>(input[at] | input[at + 1] << 8);
    at += 2;
    if (length > input.size() - at || length > kNetReceiveCapacity) break;
    std::vector<u8> message(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    if (!NetMessageShapeOkYN(message.data(), length)) continue;
    u32 type = 0;
    if (length >= 16) std::memcpy(&type, message.data() + 12, 4);
    if (type == kRecTextMessage) continue;
    PlayReplayMessage(message.data(), length);
    if (!UnitLinksAgreeYN() || !fuzzbattle::UnitMapIsRebuiltYN()) __builtin_trap();
  }
  gNetworkGame = 0;
  gNetPhase = kNetPhaseNone;
  gNetSessionEnded = kNetEndedNot;
  gReplayPlaying = 0;
  return 0;
}
