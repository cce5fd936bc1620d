// Recording a player's turn into the replay file and playing a replay back on the live map:
// the records are applied with their animations, then hexes, units and the turn state are put
// back exactly as they were.
#pragma once

#include <cstddef>

#include "engine/types.h"

inline constexpr std::size_t kMaxReplayFileBytes = 16u * 1024u * 1024u;  // a longer file plays nothing
inline constexpr u32 kMinReplayRecordLength = 8;                          // length and type
inline constexpr u32 kMaxReplayRecordLength = 5000;                       // one record buffer

extern u8 gReplayFilePlaying;   // a replay file is being played
extern u32 gReplayReadFailures; // reads that found no whole record, over the whole run

// At the turn start: the turn of the current player is recorded when replays are on for it; its
// file starts with every unit, every marked hex and the common variables.
void StartReplayRecording();
// At the turn end (and wherever a game stops): the closing common variables and the end record,
// then the file is closed. Nothing in network games; with no file open the records go nowhere.
void EndReplayRecording();

// Plays the records of a replay in file framing (u32 length, then type and payload) through
// the record check and dispatcher, until the end record or the end of the data. A length outside
// 8..5,000 or a record cut short ends it (logged). Returns the records applied.
u32 PlayReplayRecords(const u8* bytes, std::size_t size);

// Plays a replay as player p on the live map and then restores the hexes, units, turn state,
// current player and the file being recorded as they were. Null bytes play nothing.
void PlayReplayData(u32 player, const u8* bytes, std::size_t size);
// The same with player p's replay file, read whole (at most kMaxReplayFileBytes).
void PlayReplayFile(u32 player);

// The game screen's replay button: player 0 watches player 1's last turn and the other way
// round; nothing in a network game, for other players or while a replay plays.
void GameScreenReplayClick();
