/*
 * Records the current player's turn into gReplayFile and plays a stored turn back on the live map.
 * StartReplayRecording opens the file and writes the starting state, the Record functions add to
 * it, and EndReplayRecording closes it off. For playback, PlayReplayFile loads the bytes,
 * PlayReplayData sets the live state aside, PlayReplayRecords hands the records one by one to
 * ApplyReplayRecord, and the snapshot is then put back. gReplayPlaying stays 1 from before the
 * snapshot until after the restore.
 */
#include "world/playback.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/debuglog.h"
#include "engine/heap.h"
#include "net/netgame_state.h"
#include "world/events.h"
#include "world/map.h"
#include "world/mapfile.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/turn_state.h"
#include "world/units.h"

u8 gReplayFilePlaying = 0;   // 1 while PlayReplayFile runs
u32 gReplayReadFailures = 0; // never reset

namespace {

constexpr const char* kModule = "playback";
static_assert(kMaxReplayRecordLength == kReplayBufferSize);
// The length 8 in little-endian order, counting its own four bytes, then the type.
constexpr u8 kEndRecord[kMinReplayRecordLength] = {8, 0, 0, 0, kReplayTypeEnd, 0, 0, 0};

// What a playback keeps of the live game to put back afterwards.
struct LiveSnapshot {
  HexRec* hexes = nullptr;
  u32 hexBytes = 0;
  UnitRec* units = nullptr;
  CommonVarsRec commonVars{};
  std::FILE* recording = nullptr;
  u8 currentPlayer = 0;
};

// Leaves recording and currentPlayer alone: PlayReplayData fills them in before it changes the
// globals.
void TakeSnapshot(LiveSnapshot* s) {
  s->hexBytes = static_cast<u32>(gMap.width) * gMap.height * sizeof(HexRec);
  // An empty map asks for one byte, so a null result means a failed allocation and not a request
  // for nothing.
  s->hexes = static_cast<HexRec*>(MemCalloc(s->hexBytes != 0 ? s->hexBytes : 1, 1, __LINE__, kModule));
  s->units = static_cast<UnitRec*>(MemCalloc(sizeof gUnits, 1, __LINE__, kModule));
  if (s->hexes == nullptr || s->units == nullptr) FatalError("Suck!\n");
  if (gMap.hexes != nullptr) std::memcpy(s->hexes, gMap.hexes, s->hexBytes);
  std::memcpy(s->units, gUnits, sizeof gUnits);
  FillCommonVars();
  s->commonVars = gCommonVars;
}

void RestoreSnapshot(LiveSnapshot* s) {
  gReplayFile = s->recording;
  gCurrentPlayer = s->currentPlayer;
  gCommonVars = s->commonVars;
  // Read before RestoreCommonVars replaces them: the tile sets are reloaded only when the replay
  // ended with another ground condition or daylight than the live game has.
  const u32 ground = gGroundCondition;
  const u32 sun = gSunOutYN;
  RestoreCommonVars();
  if (ground != gGroundCondition || sun != gSunOutYN) LoadMapTileSets();
  // The byte count dates from the snapshot, so the map must keep its size while a replay plays.
  if (gMap.hexes != nullptr) std::memcpy(gMap.hexes, s->hexes, s->hexBytes);
  std::memcpy(gUnits, s->units, sizeof gUnits);
  Freemem(s->hexes, __LINE__, kModule);
  Freemem(s->units, __LINE__, kModule);
  s->hexes = nullptr;
  s->units = nullptr;
}

}  // namespace

void StartReplayRecording() {
  // Closed before any check, so an earlier recording does not run on into a turn that is not
  // recorded.
  CloseReplayFile();
  u32 humans = 0;
  // The player's range is tested here because the next line indexes gPlayers with it.
  if (!CountReplayPlayers(&humans) || gCurrentPlayer >= kPlayerCount) return;
  if (!AreReplaysOnForYN(gPlayers, gCurrentPlayer, humans)) return;  // a human's turn against the computer
  gReplayFile = OpenReplayFile(gCurrentPlayer, "wb");
  if (gReplayFile == nullptr) {
    DebugPrint("The replay file of player %u cannot be written: the turn is not recorded.\n", gCurrentPlayer);
    return;
  }
  // Playback starts from these records, so they must precede any order of the turn.
  RecordAllUnits();
  RecordMarkedHexes();
  RecordCommonVariables();
}

void EndReplayRecording() {
  if (gNetworkGame != 0) return;
  // Written ahead of the end record, since playback reads nothing after that one.
  RecordCommonVariables();
  if (gReplayFile != nullptr && gReplayPlaying == 0) std::fwrite(kEndRecord, 1, sizeof kEndRecord, gReplayFile);
  CloseReplayFile();
}

u32 PlayReplayRecords(const u8* bytes, std::size_t size) {
  u32 applied = 0;
  std::size_t at = 0;
  for (;;) {
    // The position never passes size, because a length is checked against the rest before it is
    // added; the subtraction cannot wrap. Records of 16 and 8 bytes move it from 0 to 16 to 24.
    if (size - at < kReplayLengthFieldSize) {
      // The end of the data ends the playback as the end record would.
      ++gReplayReadFailures;
      DebugPrint("if you hit me twice, this is an infinite loop... possibly.\n");
      return applied;
    }
    u32 length = 0;
    std::memcpy(&length, bytes + at, sizeof length);
    // The lower limit guarantees that a type follows the length and that each round moves forward.
    if (length < kMinReplayRecordLength || length > kMaxReplayRecordLength) {
      DebugPrint("Replay record of length %u: the playback ends.\n", length);
      return applied;
    }
    if (length > size - at) {
      ++gReplayReadFailures;
      DebugPrint("if you hit me twice, this is an infinite loop... possibly.\n");
      return applied;
    }
    const u8* record = bytes + at + kReplayLengthFieldSize;
    u32 type = 0;
    std::memcpy(&type, record, sizeof type);
    // A refused record is not counted, but its length still leads to the next one. The length
    // passed on leaves out the length field, so an end record of 8 arrives as 4 bytes.
    if (ApplyReplayRecord(record, length - kReplayLengthFieldSize)) ++applied;
    at += length;
    if (type == kReplayTypeEnd) return applied;
  }
}

void PlayReplayData(u32 player, const u8* bytes, std::size_t size) {
  LiveSnapshot kept;
  kept.recording = gReplayFile;
  kept.currentPlayer = gCurrentPlayer;
  // The recording file stays aside: the end record's close then closes nothing.
  gReplayFile = nullptr;
  gReplayPlaying = 1;
  TakeSnapshot(&kept);
  // Changed only after the snapshot, so the common variables are gathered while the live player is
  // still current.
  gCurrentPlayer = static_cast<u8>(player);
  gReplayFilePlaying = 1;
  if (bytes != nullptr) PlayReplayRecords(bytes, size);
  gReplayFilePlaying = 0;
  RestoreSnapshot(&kept);
  gReplayPlaying = 0;
  // gUnits was just overwritten as one block, so the unit map has to be rebuilt from the restored
  // units, not those the replay left.
  RebuildUnitMap();
}

void PlayReplayFile(u32 player) {
  // A file that cannot be read plays nothing; the state is still kept and put back.
  std::vector<u8> bytes;
  const bool opened = player < kPlayerCount && ReadReplayFile(player, &bytes, kMaxReplayFileBytes);
  PlayReplayData(player, opened ? bytes.data() : nullptr, bytes.size());
}

void GameScreenReplayClick() {
  if (gNetworkGame != 0 || gReplayFilePlaying != 0 || gReplayPlaying != 0) return;
  if (gCurrentPlayer == 0) {
    PlayReplayFile(1);
  } else if (gCurrentPlayer == 1) {
    PlayReplayFile(0);
  }
}
