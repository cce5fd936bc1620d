// Scenario and saved-game files from outside. The first byte picks the file kind and the
// controller flags the load starts from. A short input is read as edits (u32 offset, u8 value)
// of a sound saved game built here, so the checks deep inside the file are reached; a long one
// is the file itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/equip.h"
#include "world/scenfile.h"

namespace {

constexpr u16 kSeedWidth = 4;
constexpr u16 kSeedHeight = 3;
constexpr std::size_t kEditSize = 5;
constexpr std::size_t kMaxEditsInput = 4096;

template <typename T>
void Append(std::vector<u8>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const u8*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// A saved game of two players with one unit each and an empty replay for the computer player.
std::vector<u8> BuildSeed() {
  std::vector<u8> out;
  Append(out, kSeedWidth);
  Append(out, kSeedHeight);
  Append(out, u32{1});
  char name[kPlaceNameSize] = "Seed";
  out.insert(out.end(), name, name + sizeof name);
  for (u32 i = 0; i < u32{kSeedWidth} * kSeedHeight; ++i) {
    HexRec hex{};
    hex.name = i == 0 ? 0 : kNoPlaceName;
    hex.tile = kNoTile;
    hex.tileSet = kNoTileSet;
    hex.terrain = 2;
    Append(out, hex);
  }
  out.resize(out.size() + kTileSetCount + 2 + 1);
  ScenarioRec block{};
  block.month = 1;
  block.turns = 5;
  Append(out, block);
  std::vector<UnitRec> units(kUnitSlotCount * kPlayerCount);
  for (UnitRec& u : units) {
    std::memset(u.carriedSlot, kNoSlot, sizeof u.carriedSlot);
    std::memset(u.capSlot, kNoSlot, sizeof u.capSlot);
    u.containerSlot = kNoSlot;
    u.capOfSlot = kNoSlot;
  }
  for (u32 p = 0; p < 2; ++p) {
    UnitRec& u = units[p];
    u.strength = 5;
    u.mountEquip = kNoEquip;
    u.embarkEquip = kNoEquip;
    u.x = static_cast<u16>(p + 1);
    u.y = 1;
    u.owner = static_cast<u8>(p);
  }
  out.insert(out.end(), reinterpret_cast<const u8*>(units.data()),
             reinterpret_cast<const u8*>(units.data()) + units.size() * sizeof(UnitRec));
  out.resize(out.size() + 24);
  PlayerRec players[kPlayerCount] = {};
  players[0] = PlayerRec{1, 0, 0, 0, 0, 0, 1, {0, 1, 0, 0, 0, 0}, 0, 0};
  players[1] = PlayerRec{1, 0, 1, 0, 1, 0, 1, {1, 0, 0, 0, 0, 0}, 0, 0};
  Append(out, players);
  GameStateRec state{};
  state.gameMode = 1;
  state.campaignSide = 255;
  Append(out, state);
  const u8 replays[] = {1, 0xFF, 1, 8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0};
  out.insert(out.end(), replays, replays + sizeof replays);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 21) return 0;
  gEquipCount = 4;
  static const std::vector<u8> seed = BuildSeed();
  ScenarioLoadFlags flags;
  flags.saveGame = (data[0] & 1) != 0;
  flags.namesInFile = (data[0] & 2) != 0;
  flags.networkGame = (data[0] & 4) != 0;
  flags.hotSeat = (data[0] & 8) != 0;
  std::vector<u8> file;
  if (size - 1 <= kMaxEditsInput) {
    file = seed;
    for (std::size_t at = 1; at + kEditSize <= size; at += kEditSize) {
      u32 offset = 0;
      std::memcpy(&offset, data + at, sizeof offset);
      if (offset == 0xFFFFFFFF) {
        file.resize(data[at + 4] * file.size() / 256);  // a cut
      } else if (!file.empty()) {
        file[offset % file.size()] = data[at + 4];
      }
    }
  } else {
    file.assign(data + 1, data + size);
  }
  ScenarioFileData parsed;
  ParseScenarioFile(file.data(), file.size(), flags, &parsed);
  return 0;
}
