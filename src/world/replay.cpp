#include "world/replay.h"

#include <cstring>

#include "engine/debuglog.h"
#include "net/netgame_state.h"
#include "platform/files.h"
#include "world/turn_state.h"

std::FILE* gReplayFile;  // open replay file, recording or playing

namespace {

constexpr u32 kReplayNameSize = 32;

// The empty replay: one end record (length 8, type 1).
constexpr u8 kEmptyReplay[kReplayRecordHeaderSize] = {8, 0, 0, 0, kReplayTypeEnd, 0, 0, 0};

bool IsPresentYN(const PlayerRec& player) { return player.state != kPlayerAbsent; }

u32 CountHumans(const PlayerRec* players) {
  u32 humans = 0;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (IsPresentYN(players[p]) && players[p].computer == 0) ++humans;
  }
  return humans;
}

bool ReadReplayFile(u32 player, std::vector<u8>* bytes) {
  char name[kReplayNameSize];
  FormReplayFileName(player, name, sizeof name);
  return ReadGameFile(name, *bytes);
}

bool WriteReplayFile(u32 player, const u8* bytes, std::size_t size) {
  char name[kReplayNameSize];
  FormReplayFileName(player, name, sizeof name);
  std::FILE* file = OpenGameFile(name, "wb");
  if (file == nullptr) {
    DebugPrint("Unable to write replay file %s\n", name);
    return false;
  }
  const bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

void ReopenForAppending(u8 player) {
  if (player == kNoOpenReplayPlayer) return;
  char name[kReplayNameSize];
  FormReplayFileName(player, name, sizeof name);
  gReplayFile = OpenGameFile(name, "ab");
}

}  // namespace

void FormReplayFileName(u32 player, char* out, std::size_t cap) {
  std::snprintf(out, cap, "c:\\player%u.rep", player);
}

bool CountReplayPlayers(u32* humans) {
  *humans = CountHumans(gPlayers);
  return gNetworkGame == 0 && *humans != 0;
}

bool AreReplaysOnForYN(const PlayerRec* players, u32 player, u32 humans) {
  return humans > 1 || players[player].computer != 0;
}

void CloseReplayFile() {
  if (gReplayFile == nullptr) return;
  std::fclose(gReplayFile);
  gReplayFile = nullptr;
}

void CreateEmptyReplayFiles() {
  CloseReplayFile();
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (IsPresentYN(gPlayers[p])) WriteReplayFile(p, kEmptyReplay, sizeof kEmptyReplay);
  }
}

void SaveReplayWithFile(ByteWriter& out) {
  u32 humans = 0;
  if (!CountReplayPlayers(&humans)) {
    out.WriteValue(u8{0});
    return;
  }
  out.WriteValue(u8{1});
  u8 openPlayer = kNoOpenReplayPlayer;
  if (gReplayFile != nullptr) {
    openPlayer = gCurrentPlayer;
    CloseReplayFile();
  }
  out.WriteValue(openPlayer);
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (!IsPresentYN(gPlayers[p]) || !AreReplaysOnForYN(gPlayers, p, humans)) continue;
    std::vector<u8> bytes;
    if (!ReadReplayFile(p, &bytes)) bytes.assign(kEmptyReplay, kEmptyReplay + sizeof kEmptyReplay);
    out.WriteValue(static_cast<u8>(p));
    out.WriteValue(static_cast<u32>(bytes.size()));
    out.Write(bytes.data(), bytes.size());
  }
  ReopenForAppending(openPlayer);
}

bool ParseReplayBlock(ByteReader& in, const PlayerRec* players, bool networkGame, ReplayBlockData* out) {
  ReplayBlockData block;
  if (!in.ReadValue(&block.hasReplays)) {
    DebugPrint("Saved game ends before its replay block.\n");
    return false;
  }
  if (block.hasReplays == 0) {
    *out = std::move(block);
    return true;
  }
  const u32 humans = CountHumans(players);
  const bool replaysOn = !networkGame && humans != 0;
  if (!in.ReadValue(&block.openPlayer) ||
      (block.openPlayer != kNoOpenReplayPlayer && block.openPlayer >= kPlayerCount)) {
    DebugPrint("Bad open replay player.\n");
    return false;
  }
  for (u32 p = 0; p < kPlayerCount && replaysOn; ++p) {
    if (!IsPresentYN(players[p]) || !AreReplaysOnForYN(players, p, humans)) continue;
    ReplayBlockData::Entry entry;
    if (!in.ReadValue(&entry.player)) {
      DebugPrint("Maybe an error: File %s might be 0 bytes long.\n", "replay block");
      break;
    }
    u32 size = 0;
    if (entry.player != p) {
      DebugPrint("\nERROR: In LoadReplayWithFile, playerIx != replayPlayer. (%u != %d), from file %s\n\n", p,
                 entry.player, "saved game");
      return false;
    }
    if (!in.ReadValue(&size) || size > in.Remaining()) {
      DebugPrint("Replay of player %u runs past the end of the file.\n", p);
      return false;
    }
    entry.bytes.resize(size);
    in.Read(entry.bytes.data(), size);
    block.entries.push_back(std::move(entry));
  }
  *out = std::move(block);
  return true;
}

void LoadReplayWithFile(const ReplayBlockData& block) {
  CloseReplayFile();
  if (block.hasReplays == 0) return;
  for (const ReplayBlockData::Entry& entry : block.entries) {
    WriteReplayFile(entry.player, entry.bytes.data(), entry.bytes.size());
  }
  ReopenForAppending(block.openPlayer);
}
