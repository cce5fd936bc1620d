// Replay files: one per player, and the replay block saved games carry them in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/types.h"
#include "world/bytes.h"
#include "world/map.h"
#include "world/units.h"

inline constexpr u32 kReplayRecordHeaderSize = 8;
inline constexpr u32 kReplayTypeEnd = 1;
inline constexpr u8 kNoOpenReplayPlayer = 0xFF;

extern std::FILE* gReplayFile;  // the replay file open for recording, or null

// "c:\player%d.rep" for the player.
void FormReplayFileName(u32 player, char* out, std::size_t cap);

// Opens a player's replay file. The files live in the game folder ("c:\player%d.rep" resolves
// there), or in the per-user data folder of the preferences when the game folder cannot be
// written; the choice is made once per run, on first use.
std::FILE* OpenReplayFile(u32 player, const char* mode);
// Reads a player's whole replay file; false (and nothing) when it cannot be read or is longer
// than maxBytes.
bool ReadReplayFile(u32 player, std::vector<u8>* bytes, std::size_t maxBytes);
// A saved game's entry holds its size in a u32.
inline constexpr std::size_t kMaxReplayBlockEntry = 0xFFFFFFFFu;
// The per-user data folder; empty when there is none.
std::string UserReplayFolder();
// Whether a folder can be written; tests replace it (they run as root, who may write anywhere).
// The next open chooses again.
using ReplayFolderProbe = bool (*)(const std::string& folder);
void SetReplayFolderProbeForTest(ReplayFolderProbe probe);

// Replays are on when the game is not a network game and some present player is human;
// humans receives the number of present human players.
bool CountReplayPlayers(u32* humans);
// Replays are recorded for player p when more than one present player is human or p is a
// computer player. players is the table to judge by.
bool AreReplaysOnForYN(const PlayerRec* players, u32 player, u32 humans);

// Closes gReplayFile when it is open.
void CloseReplayFile();
// Every present player's file becomes an empty replay (one end record).
void CreateEmptyReplayFiles();
// The player's file becomes an empty replay when its turns are recorded, so a skipped turn shows
// nothing rather than an older one.
void WriteEmptyReplayFile(u32 player);

// The replay block as read from a saved game, before it is written to the replay files.
struct ReplayBlockData {
  u8 hasReplays = 0;
  u8 openPlayer = kNoOpenReplayPlayer;
  struct Entry {
    u8 player;
    std::vector<u8> bytes;
  };
  std::vector<Entry> entries;
};

// Appends the replay block of the current game (the file being recorded is closed for the
// copy and reopened for appending afterwards). A player whose file cannot be read gets an
// empty replay, so the block always lists every player it promises.
void SaveReplayWithFile(ByteWriter& out);

// Reads a replay block judged by the player table and network flag the load ends with: entries
// in increasing player order, each a present player whose turns are recorded; one that is
// missing gets an empty replay. False for a bad block (another player, players out of order, a
// size past the end, a bad open player).
bool ParseReplayBlock(ByteReader& in, const PlayerRec* players, bool networkGame, ReplayBlockData* out);

// Writes a parsed block to the replay files and reopens the file being recorded.
void LoadReplayWithFile(const ReplayBlockData& block);
