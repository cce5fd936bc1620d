// Game-event records from a replay file or the network opponent: each is checked and applied to
// a small battle (a carrier with a plane aboard, a ship under cap) while a replay plays. After
// every record the carrier and cap links agree both ways and the unit map is the one the table
// gives. The first byte picks the viewing player and the fog of war.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_battle.h"

using namespace fuzzbattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  OpenDisplayOnce();
  static const std::vector<u8> seed = [] {
    BuildBattle(0);
    return BuildSeedStream();
  }();
  BuildBattle(data[0]);
  // With bit 4 the rest edits the writers' own stream (u32 offset, u8 value), so the checks
  // deep inside real records are reached; otherwise it is the stream itself.
  std::vector<u8> stream;
  if ((data[0] & 0x10) != 0) {
    stream = seed;
    for (std::size_t at = 1; at + 5 <= size && !stream.empty(); at += 5) {
      u32 offset = 0;
      std::memcpy(&offset, data + at, sizeof offset);
      stream[offset % stream.size()] = data[at + 4];
    }
  } else {
    stream.assign(data + 1, data + size);
  }
  data = stream.data();
  size = stream.size();
  gReplayPlaying = 1;
  std::size_t at = 0;
  while (at + 4 <= size) {
    u32 length = 0;
    std::memcpy(&length, data + at, 4);
    if (length < 4 || length > size - at) break;
    const u8* wire = data + at + 4;
    const u32 wireLength = length - 4;
    at += length;
    u32 type = 0;
    if (wireLength >= 4) std::memcpy(&type, wire, 4);
    if (type == kRecTextMessage) PostMessage(WM_CHAR, '\r', 0);  // a note's box is answered at once
    if (CheckReplayRecord(wire, wireLength) != ApplyReplayRecord(wire, wireLength)) __builtin_trap();
    MSG msg;
    while (type == kRecTextMessage && PeekMessage(&msg) && GetMessage(&msg)) {
    }
    if (!UnitLinksAgreeYN() || !UnitMapIsRebuiltYN()) __builtin_trap();
  }
  gReplayPlaying = 0;
  gReplayFile = nullptr;
  return 0;
}
