/*
 * Keeps one replay file per player on disk and carries those files in and out of saved games.
 * OpenReplayFile picks the folder for all reads and writes here, while gReplayFile is the one
 * handle that stays open between calls. Saving closes that handle, copies the files into the block
 * and reopens it for appending. Loading takes two steps: ParseReplayBlock checks the block without
 * touching a file, then LoadReplayWithFile writes the entries out. The human count that
 * AreReplaysOnForYN needs comes from CountReplayPlayers or CountHumans.
 */
#include "world/replay.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/debuglog.h"
#include "engine/prefs.h"
#include "net/netgame_state.h"
#include "platform/files.h"
#include "world/turn_state.h"

std::FILE* gReplayFile;  // open replay file, recording or playing

namespace {

// Enough for any u32: 9 characters before the number, up to 10 digits, 4 for the extension and the
// terminator make 24.
constexpr u32 kReplayNameSize = 32;
constexpr const char* kWriteProbeName = ".korvan-write-probe";

// Whether a file can be made in the folder: made and removed again (a permission check alone
// says yes to root on a read-only disk).
bool CanWriteFolderYN(const std::string& folder) {
  const std::string probe = (std::filesystem::path(folder) / kWriteProbeName).string();
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) return false;
  std::fclose(file);
  std::remove(probe.c_str());
  return true;
}

ReplayFolderProbe gReplayFolderProbe = &CanWriteFolderYN;
int gReplaysInGameFolder = -1;  // chosen on first use: 1 game folder, 0 per-user folder

bool ReplaysInGameFolderYN() {
  if (gReplaysInGameFolder < 0) {
    gReplaysInGameFolder = gReplayFolderProbe(GameFolder()) ? 1 : 0;
    if (gReplaysInGameFolder == 0) DebugPrint("The game folder cannot be written: replays go to the user's folder.\n");
  }
  return gReplaysInGameFolder == 1;
}

// The empty replay: one end record (length 8, type 1).
constexpr u8 kEmptyReplay[kReplayRecordHeaderSize] = {8, 0, 0, 0, kReplayTypeEnd, 0, 0, 0};

// A dormant player counts as present too.
bool IsPresentYN(const PlayerRec& player) { return player.state != kPlayerAbsent; }

u32 CountHumans(const PlayerRec* players) {
  u32 humans = 0;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (IsPresentYN(players[p]) && players[p].computer == 0) ++humans;
  }
  return humans;
}

bool WriteReplayFile(u32 player, const u8* bytes, std::size_t size) {
  std::FILE* file = OpenReplayFile(player, "wb");
  if (file == nullptr) {
    DebugPrint("Unable to write the replay file of player %u\n", player);
    return false;
  }
  const bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  // The file is closed first, so this happens even after a short write; a failure while the last
  // buffered bytes go out also counts as a failed write.
  return std::fclose(file) == 0 && ok;
}

// Overwrites gReplayFile without closing it, so callers close the old handle first. If the open
// fails, the handle is null and nothing is being recorded.
void ReopenForAppending(u8 player) {
  if (player == kNoOpenReplayPlayer) return;
  gReplayFile = OpenReplayFile(player, "ab");
}

// Presence needs its own test: with two humans, AreReplaysOnForYN says yes for an absent player as
// well.
bool IsReplayPlayerYN(const PlayerRec* players, u32 player, u32 humans) {
  return IsPresentYN(players[player]) && AreReplaysOnForYN(players, player, humans);
}

}  // namespace

void SetReplayFolderProbeForTest(ReplayFolderProbe probe) {
  gReplayFolderProbe = probe != nullptr ? probe : &CanWriteFolderYN;
  // Forgets the folder already chosen, so the new probe is asked at the next open.
  gReplaysInGameFolder = -1;
}

std::string UserReplayFolder() {
  const std::string prefs = UserPrefsPath();
  return prefs.empty() ? std::string() : std::filesystem::path(prefs).parent_path().string();
}

std::FILE* OpenReplayFile(u32 player, const char* mode) {
  char name[kReplayNameSize];
  FormReplayFileName(player, name, sizeof name);
  // The two folders use different names for the same player: player 1 is "c:\player1.rep" through
  // OpenGameFile, but plain "player1.rep" in the user's folder.
  if (ReplaysInGameFolderYN()) return OpenGameFile(name, mode);
  const std::string folder = UserReplayFolder();
  if (folder.empty()) return nullptr;
  std::error_code ec;
  // The error code form does not throw on a file system error; a folder that could not be made
  // shows up as a null file below.
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / ("player" + std::to_string(player) + ".rep")).string();
  return std::fopen(path.c_str(), mode);
}

bool ReadReplayFile(u32 player, std::vector<u8>* bytes, std::size_t maxBytes) {
  std::FILE* file = OpenReplayFile(player, "rb");
  if (file == nullptr) return false;
  bytes->clear();
  u8 chunk[4096];
  std::size_t got = 0;
  bool ok = true;
  while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    // Tested before the chunk is added, so the buffer never exceeds the limit. With a limit of
    // 5,000, a first chunk of 4,096 is kept and a second of 905 is refused at 5,001.
    ok = bytes->size() + got <= maxBytes;
    if (ok) bytes->insert(bytes->end(), chunk, chunk + got);
  }
  if (!ok) DebugPrint("The replay file of player %u is longer than %lu bytes.\n", player, static_cast<unsigned long>(maxBytes));
  // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
  // before the file is closed.
  ok = ok && std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) bytes->clear();
  return ok;
}

void WriteEmptyReplayFile(u32 player) {
  u32 humans = 0;
  // The range test comes first because AreReplaysOnForYN indexes the table without one.
  if (player >= kPlayerCount || !CountReplayPlayers(&humans) || !AreReplaysOnForYN(gPlayers, player, humans)) return;
  WriteReplayFile(player, kEmptyReplay, sizeof kEmptyReplay);
}

void FormReplayFileName(u32 player, char* out, std::size_t cap) {
  std::snprintf(out, cap, "c:\\player%u.rep", player);
}

// humans is filled in even when the result is false.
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
  // Cleared so that a second call does nothing instead of closing the same file twice.
  gReplayFile = nullptr;
}

void CreateEmptyReplayFiles() {
  // The open file may be one of those about to be rewritten.
  CloseReplayFile();
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // Unlike WriteEmptyReplayFile, this does not ask whether the player's turns are recorded.
    if (IsPresentYN(gPlayers[p])) WriteReplayFile(p, kEmptyReplay, sizeof kEmptyReplay);
  }
}

// The block is a single 0 when replays are off. Otherwise it is a 1, the open player, and for each
// recorded player its number, a u32 size and the bytes. No entry count is stored.
void SaveReplayWithFile(ByteWriter& out) {
  u32 humans = 0;
  if (!CountReplayPlayers(&humans)) {
    out.WriteValue(u8{0});
    return;
  }
  out.WriteValue(u8{1});
  u8 openPlayer = kNoOpenReplayPlayer;
  if (gReplayFile != nullptr) {
    // The handle does not say whose file it is, so the current player is noted. Closing also
    // flushes buffered records, which the copy below would otherwise miss.
    openPlayer = gCurrentPlayer;
    CloseReplayFile();
  }
  out.WriteValue(openPlayer);
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (!IsReplayPlayerYN(gPlayers, p, humans)) continue;
    std::vector<u8> bytes;
    if (!ReadReplayFile(p, &bytes, kMaxReplayBlockEntry)) bytes.assign(kEmptyReplay, kEmptyReplay + sizeof kEmptyReplay);
    out.WriteValue(static_cast<u8>(p));
    out.WriteValue(static_cast<u32>(bytes.size()));
    out.Write(bytes.data(), bytes.size());
  }
  // Only after the last read, and it does nothing when no file was open.
  ReopenForAppending(openPlayer);
}

bool ParseReplayBlock(ByteReader& in, const PlayerRec* players, bool networkGame, ReplayBlockData* out) {
  // Filled locally and moved to the caller only on success, so a bad block leaves *out as it was.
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
  // Entries name their players in increasing order; a player whose file could not be read when
  // the game was saved may be missing and then gets an empty replay.
  i32 previous = -1;
  // Entries run to the end of the data, so nothing may follow the replay block in a saved game.
  while (in.Remaining() > 0) {
    ReplayBlockData::Entry entry;
    u32 size = 0;
    in.ReadValue(&entry.player);
    if (!replaysOn || entry.player >= kPlayerCount || static_cast<i32>(entry.player) <= previous ||
        !IsReplayPlayerYN(players, entry.player, humans)) {
      DebugPrint("\nERROR: In LoadReplayWithFile, unexpected replay player %d after %d, from file %s\n\n",
                 entry.player, previous, "saved game");
      return false;
    }
    // Compared with the bytes left before the resize, so a damaged size cannot cause a huge
    // allocation.
    if (!in.ReadValue(&size) || size > in.Remaining()) {
      DebugPrint("Replay of player %d runs past the end of the file.\n", entry.player);
      return false;
    }
    previous = entry.player;
    entry.bytes.resize(size);
    in.Read(entry.bytes.data(), size);
    block.entries.push_back(std::move(entry));
  }
  // Fillers go at the end of the list, which may break the player order; that does no harm, as
  // each entry is written to its own player's file.
  for (u32 p = 0; p < kPlayerCount && replaysOn; ++p) {
    if (!IsReplayPlayerYN(players, p, humans)) continue;
    bool listed = false;
    for (const ReplayBlockData::Entry& entry : block.entries) listed = listed || entry.player == p;
    if (!listed) block.entries.push_back({static_cast<u8>(p), std::vector<u8>(kEmptyReplay, kEmptyReplay + sizeof kEmptyReplay)});
  }
  *out = std::move(block);
  return true;
}

void LoadReplayWithFile(const ReplayBlockData& block) {
  // Comes before the early return: a game saved without replays leaves the files on disk alone but
  // stops the recording in progress.
  CloseReplayFile();
  if (block.hasReplays == 0) return;
  for (const ReplayBlockData::Entry& entry : block.entries) {
    WriteReplayFile(entry.player, entry.bytes.data(), entry.bytes.size());
  }
  // Reopened after the entries are written, so new records follow the loaded ones.
  ReopenForAppending(block.openPlayer);
}
