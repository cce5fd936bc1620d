// Game-event records: every change a turn makes to units, hexes and the turn state, as small
// records that go to the player's replay file (and, in a network game, to the opponent), and
// the one dispatcher that checks and applies them again.
//
// In a file a record is u32 length (the whole record), u32 type, then the payload. On the wire
// and in the dispatcher the length field is left off: the record starts with its type, and its
// length is that of the message.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/combat.h"
#include "world/map.h"
#include "world/units.h"

inline constexpr u32 kReplayBufferSize = 5000;   // one record, length field included
inline constexpr u32 kReplayLengthFieldSize = 4;
inline constexpr u32 kWireRecordMax = kReplayBufferSize - kReplayLengthFieldSize;

// Record types.
enum : u32 {
  kRecEndReplay = 1,
  kRecReplaceUnit = 2,
  kRecUpdateUnit = 3,
  kRecAddToContainer = 4,
  kRecDeleteFromContainer = 5,
  kRecAddToCap = 6,
  kRecDeleteFromCap = 7,
  kRecMoveUnit = 8,
  kRecReplaceHex = 9,
  kRecStartCombat = 10,
  kRecUpdateCombat = 11,
  kRecCombatMessage = 12,
  kRecEndCombat = 13,
  kRecAllHexes = 14,
  kRecListEnd = 15,
  kRecAllUnits = 16,
  kRecListContinues = 17,
  kRecCommonVars = 18,
  kRecDrawMap = 19,
  kRecCombatSound = 20,
  kRecFireAnim = 21,
  kRecTextMessage = 22,
  kRecLastType = 22,
};

inline constexpr u32 kMaxPathPoints = 84;           // a move record's path: n <= 83
inline constexpr u32 kMaxNoteChars = 127;           // one typed line
inline constexpr u32 kUnitSubRecordSize = 4 + sizeof(UnitRefRec) + sizeof(UnitRec);  // 224
inline constexpr u32 kHexSubRecordSize = 4 + 13;                                        // 17
inline constexpr u32 kAllUnitsSplitAt = 4282;       // a type-16 record past this is continued
inline constexpr u32 kMaxHexSubRecords = 293;       // type-14 sub-records that fit one buffer
inline constexpr u32 kNoEquipIndex = 0xFFFFFFFF;    // type 11: the side ended with no equipment
inline constexpr u32 kNoteTitleText = 273;          // title of a replayed note

#pragma pack(push, 1)
// The header of a record in a file.
struct ReplayRec {
  u32 length;  // bytes of the whole record, this field included
  u32 type;    // kRecEndReplay .. kRecTextMessage
};

// The turn state carried by the common-variables record; a file and wire format.
struct CommonVarsRec {
  u8 playerState[kPlayerCount];
  u8 playerHadTurn[kPlayerCount];
  u8 airTransports[kPlayerCount];
  u8 seaTransports[kPlayerCount];
  u32 precipitation;
  u32 groundState;
  u8 weather;
  u8 weatherCountdown;
  u8 ground;
  u32 sunOut;
  u8 turn;
  u16 prestige[kPlayerCount];
  u32 score[kPlayerCount];
  u32 pointsLost[kPlayerCount];
  u8 reserved[4];  // never written or read
  u8 averageExperience[kPlayerCount];
  LossCountRec losses[kPlayerCount][kLossClassCount];
  LossCountRec kills[kPlayerCount][kLossClassCount];
  i16 aiLossPoints[kPlayerCount];
};
#pragma pack(pop)
static_assert(sizeof(ReplayRec) == 8);
static_assert(sizeof(CommonVarsRec) == 1658);
static_assert(offsetof(CommonVarsRec, playerHadTurn) == 6);
static_assert(offsetof(CommonVarsRec, airTransports) == 12);
static_assert(offsetof(CommonVarsRec, seaTransports) == 18);
static_assert(offsetof(CommonVarsRec, precipitation) == 24);
static_assert(offsetof(CommonVarsRec, groundState) == 28);
static_assert(offsetof(CommonVarsRec, weather) == 32);
static_assert(offsetof(CommonVarsRec, weatherCountdown) == 33);
static_assert(offsetof(CommonVarsRec, ground) == 34);
static_assert(offsetof(CommonVarsRec, sunOut) == 35);
static_assert(offsetof(CommonVarsRec, turn) == 39);
static_assert(offsetof(CommonVarsRec, prestige) == 40);
static_assert(offsetof(CommonVarsRec, score) == 52);
static_assert(offsetof(CommonVarsRec, pointsLost) == 76);
static_assert(offsetof(CommonVarsRec, reserved) == 100);
static_assert(offsetof(CommonVarsRec, averageExperience) == 104);
static_assert(offsetof(CommonVarsRec, losses) == 110);
static_assert(offsetof(CommonVarsRec, kills) == 878);
static_assert(offsetof(CommonVarsRec, aiLossPoints) == 1646);

extern u8 gReplayBuffer[kReplayBufferSize];  // the record being built (file form) or applied (wire form)
extern u32 gReplayLength;                    // write position while building, read position while applying
extern CommonVarsRec gCommonVars;            // the last common variables filled or received

// The turn state into gCommonVars and back, field by field; the reserved bytes are left alone.
void FillCommonVars();
void RestoreCommonVars();

// Appends a sub-record (u32 type, then the payload) at the write position.
void AppendUnitRecord(u32 slot, u32 player);
void AppendHexRecord(u16 x, u16 y);

// Writes the built record to gReplayFile outside network games while nothing is being applied.
// The first failed or short write closes the file: nothing more is recorded this turn.
void WriteReplayRecordToFile();
// In a network game, while nothing is being applied, sends the built record to the peer.
void SendReplayRecordToPeer();

// The writers. Each returns at once while records are applied (gReplayPlaying).
void RecordReplaceUnit(u32 slot, u32 player);
void RecordUpdateUnit(u32 slot, u32 player);
void RecordAddToContainer(const UnitRec* plane, const UnitRec* carrier);
void RecordDeleteFromContainer(const UnitRec* plane);
void RecordAddToCap(const UnitRec* fighter, const UnitRec* ship);
void RecordDeleteFromCap(const UnitRec* fighter);
// The path of the move: gMovePath's points 0 (where it ends) to gMovePathLength (the start).
void RecordMoveUnit(const UnitRec* unit, u8 mode);
void RecordReplaceHex(u16 x, u16 y);
void RecordStartCombatReport(const UnitRec* attacker, const UnitRec* defender);
// result: the side's six result bytes; equipIndex: the equipment the side ended with, or
// kNoEquipIndex.
void RecordUpdateCombatReport(u8 side, const u8* result, u32 equipIndex);
void RecordCombatMessage(u16 n);
void RecordEndCombatReport();
// Every marked hex (victory hexes and terrain 0, 1, 26, 33, 34, 36), in as many records as the
// buffer needs. File only.
void RecordMarkedHexes();
// Every slot of the core and auxiliary ranges of every present player, split as the buffer needs.
void RecordAllUnits();
void RecordCommonVariables();
void RecordDrawMap(u16 x, u16 y);
void RecordCombatSound(u16 soundId);
void RecordFireAnim(const UnitRec* unit);
// A typed note (at most 127 characters are kept); nothing for an empty text. File only.
void RecordTextMessage(const char* text);

// True when the wire-form record (type first, length bytes) may be applied to the current
// state: framing, references, unit images, values and links are all checked first. A record
// of an unknown type passes (it is then ignored).
bool CheckReplayRecord(const u8* record, u32 length);

// Checks the wire-form record and applies it when it passes; a bad one is logged and dropped
// with the state untouched (false). record may be gReplayBuffer itself. Nothing is recorded
// while it runs.
bool ApplyReplayRecord(const u8* record, u32 length);

// The links between carriers and planes and between ships and cap fighters agree both ways for
// every unit with strength: each link names a unit with strength that lists it back, once.
bool UnitLinksAgreeYN();
