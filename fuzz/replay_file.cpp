// A replay file played on the small battle: whatever the file holds, the playback ends, and the
// hexes, units and turn state afterwards are exactly those before it. The first byte picks the
// viewing player and the fog of war; with its bit 4 the rest edits a recorded turn of the battle
// (u32 offset, u8 value) instead of being the file itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_battle.h"
#include "world/playback.h"

using namespace fuzzbattle;

namespace {

constexpr u8 kEndRecord[] = {8, 0, 0, 0, 1, 0, 0, 0};

// How many notes the file shows, each a message box to be answered.
u32 CountNotes(const std::vector<u8>& file) {
  u32 notes = 0;
  for (std::size_t at = 0; at + 8 <= file.size();) {
    u32 length = 0;
    u32 type = 0;
    std::memcpy(&length, file.data() + at, 4);
    std::memcpy(&type, file.data() + at + 4, 4);
    if (length < 8 || length > file.size() - at) break;
    notes += type == kRecTextMessage ? 1 : 0;
    at += length;
  }
  return notes;
}

struct Kept {
  std::vector<HexRec> hexes;
  std::vector<u8> units;
  CommonVarsRec vars;
};

Kept Keep() {
  Kept k;
  k.hexes = gHexes;
  const u8* units = reinterpret_cast<const u8*>(gUnits);
  k.units.assign(units, units + sizeof gUnits);
  FillCommonVars();
  k.vars = gCommonVars;
  return k;
}

bool SameAsYN(const Kept& k) {
  if (std::memcmp(k.hexes.data(), gHexes.data(), gHexes.size() * sizeof(HexRec)) != 0) return false;
  if (std::memcmp(k.units.data(), gUnits, sizeof gUnits) != 0) return false;
  FillCommonVars();
  return std::memcmp(&k.vars, &gCommonVars, sizeof gCommonVars) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  OpenDisplayOnce();
  static const std::vector<u8> seed = [] {
    BuildBattle(0);
    std::vector<u8> turn = BuildSeedStream();
    RecordCommonVariables();
    turn.insert(turn.end(), kEndRecord, kEndRecord + sizeof kEndRecord);
    return turn;
  }();
  BuildBattle(data[0]);
  std::vector<u8> file;
  if ((data[0] & 0x10) != 0) {
    file = seed;
    for (std::size_t at = 1; at + 5 <= size && !file.empty(); at += 5) {
      u32 offset = 0;
      std::memcpy(&offset, data + at, sizeof offset);
      file[offset % file.size()] = data[at + 4];
    }
  } else {
    file.assign(data + 1, data + size);
  }
  for (u32 k = CountNotes(file); k > 0; --k) PostMessage(WM_CHAR, '\r', 0);
  const Kept before = Keep();
  const u8 player = static_cast<u8>((data[0] >> 5) & 1);
  gCurrentPlayer = player;
  PlayReplayData(player, file.data(), file.size());
  if (gReplayPlaying != 0 || gReplayFilePlaying != 0 || gCurrentPlayer != player) __builtin_trap();
  if (!SameAsYN(before) || !UnitMapIsRebuiltYN()) __builtin_trap();
  MSG msg;
  while (PeekMessage(&msg) && GetMessage(&msg)) {
  }
  gReplayFile = nullptr;
  return 0;
}
