/*
 * Turns changes of the game state into records, built one at a time in gReplayBuffer with
 * gReplayLength as the write position. A writer opens a record with StartRecord, adds its fields
 * with the Put helpers and closes it with FinishRecord, which sends it to the replay file or, in a
 * network game, to the peer. Because all writers share the one buffer, a record must be finished
 * before another is started. The field order and widths are a format that the checks in
 * eventcheck.cpp read back, so both sides must change together.
 */
#include "world/events.h"

#include <algorithm>
#include <cstring>

#include "engine/debuglog.h"
#include "net/netcalls_state.h"
#include "net/netgame_state.h"
#include "world/movestate.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/turn_state.h"

u8 gReplayBuffer[kReplayBufferSize];  // one record at a time, shared by writers and the dispatcher
u32 gReplayLength;                    // where the next byte goes, or comes from
CommonVarsRec gCommonVars;            // turn state of the last common-variables record

namespace {

// While a record is applied, gReplayBuffer may hold it and gReplayLength is the read position; a
// writer running then would overwrite both.
bool RecordingYN() { return gReplayPlaying == 0; }

void Put(const void* data, u32 n) {
  if (gReplayLength + n > kReplayBufferSize) return;  // the writers' sizes never reach this
  std::memcpy(gReplayBuffer + gReplayLength, data, n);
  gReplayLength += n;
}

template <typename T>
void PutValue(T value) {
  // The width in the record is that of T, so the argument's type is part of the format: an int
  // passed for a u8 field would shift everything after it.
  Put(&value, sizeof value);
}

void PutRef(const UnitRec* unit) {
  // The player comes first and the slot second, the reverse of the argument order of GetUnit.
  const UnitRefRec ref{unit->owner, unit->slot};
  PutValue(ref);
}

void StartRecord(u32 type) {
  // Writing begins behind the length field, which stays unset until FinishRecord. Whatever was in
  // the buffer and not finished is lost.
  gReplayLength = kReplayLengthFieldSize;
  PutValue(type);
}

// Stores the length, then writes the record to the file and hands it to the peer.
void FinishRecord() {
  // The stored length counts its own 4 bytes: a combat message is 4 + 4 + 2 = 10 here, but 6 in
  // wire form.
  std::memcpy(gReplayBuffer, &gReplayLength, sizeof gReplayLength);
  WriteReplayRecordToFile();
  SendReplayRecordToPeer();
}

void PutHexPayload(u16 x, u16 y) {
  // The hex is used without a test, so x and y must lie on the map.
  const HexRec* hex = GetHex(x, y);
  PutValue(x);
  PutValue(y);
  PutValue(hex->bombed);
  PutValue(hex->owner);
  Put(hex->captured, sizeof hex->captured);
  PutValue(hex->nation);
}

bool IsMarkedHexYN(const HexRec& hex) {
  if (hex.victoryValue != 0) return true;
  switch (hex.terrain) {
    case kTerrainCity:
    case kTerrainPort:
    case kTerrainPort2:
    case kTerrainAirfield:
    case kTerrainAirbase:
    case kTerrainOwnership: return true;
    default: return false;
  }
}

}  // namespace

void AppendUnitRecord(u32 slot, u32 player) {
  const UnitRec* unit = GetUnit(slot, player);
  // Nothing at all is written for a bad reference, so a list being built stays well formed. An
  // existing but empty slot is written, which lets the reader clear it.
  if (unit == nullptr) return;
  PutValue(u32{kRecReplaceUnit});
  const UnitRefRec ref{static_cast<u8>(player), static_cast<u8>(slot)};
  PutValue(ref);
  // The pointers are rebuilt in a copy, so the live unit keeps its own.
  UnitRec image = *unit;
  RebuildUnitPointers(&image);  // the stored pointer fields travel as 0
  PutValue(image);
}

void AppendHexRecord(u16 x, u16 y) {
  PutValue(u32{kRecReplaceHex});
  PutHexPayload(x, y);
}

void WriteReplayRecordToFile() {
  if (gNetworkGame != 0 || gReplayFile == nullptr || gReplayPlaying != 0) return;
  // With an element size of 1, fwrite returns the bytes written, so a partial write is noticed as
  // well as a failed one.
  if (std::fwrite(gReplayBuffer, 1, gReplayLength, gReplayFile) == gReplayLength) return;
  // A torn record must stay the last one: a playback stops at it instead of reading garbage.
  DebugPrint("Replay record of %u bytes could not be written; recording stops for this turn.\n", gReplayLength);
  CloseReplayFile();
}

void SendReplayRecordToPeer() {
  if (gNetworkGame == 0 || gReplayPlaying != 0 || gNetCalls.sendReplay == nullptr) return;
  u32 type = 0;
  std::memcpy(&type, gReplayBuffer + kReplayLengthFieldSize, sizeof type);
  // The marked-hex list and the typed notes belong to replay files alone.
  if (type == kRecAllHexes || type == kRecTextMessage) return;
  gNetCalls.sendReplay();
}

void RecordReplaceUnit(u32 slot, u32 player) {
  if (!RecordingYN() || GetUnit(slot, player) == nullptr) return;
  // StartRecord is not used because AppendUnitRecord writes kRecReplaceUnit itself, and that tag
  // serves as the record's type here.
  gReplayLength = kReplayLengthFieldSize;
  AppendUnitRecord(slot, player);
  FinishRecord();
}

void RecordUpdateUnit(u32 slot, u32 player) {
  const UnitRec* u = GetUnit(slot, player);
  if (!RecordingYN() || u == nullptr) return;
  StartRecord(kRecUpdateUnit);
  PutRef(u);
  PutValue(u->equip);
  PutValue(u->mountEquip);
  PutValue(u->embarkEquip);
  PutValue(u->x);
  PutValue(u->y);
  PutValue(u->strength);
  PutValue(u->mode);
  PutValue(u->experienceLevel);
  PutValue(u->offMap);
  PutValue(u->capDirection);
  PutValue(u->permanentLoss);
  PutValue(u->submerged);
  FinishRecord();
}

void RecordAddToContainer(const UnitRec* plane, const UnitRec* carrier) {
  if (!RecordingYN() || plane == nullptr || carrier == nullptr) return;
  StartRecord(kRecAddToContainer);
  // The carrier goes first although the plane is the first argument; CheckAddToContainer reads
  // them in this order. RecordAddToCap swaps its arguments in the same way.
  PutRef(carrier);
  PutRef(plane);
  FinishRecord();
}

void RecordDeleteFromContainer(const UnitRec* plane) {
  if (!RecordingYN() || plane == nullptr) return;
  StartRecord(kRecDeleteFromContainer);
  PutRef(plane);
  FinishRecord();
}

void RecordAddToCap(const UnitRec* fighter, const UnitRec* ship) {
  if (!RecordingYN() || fighter == nullptr || ship == nullptr) return;
  StartRecord(kRecAddToCap);
  PutRef(ship);
  PutRef(fighter);
  // The direction is read from the fighter, so it must be set before this is called.
  PutValue(fighter->capDirection);
  FinishRecord();
}

void RecordDeleteFromCap(const UnitRec* fighter) {
  if (!RecordingYN() || fighter == nullptr) return;
  StartRecord(kRecDeleteFromCap);
  PutRef(fighter);
  FinishRecord();
}

void RecordMoveUnit(const UnitRec* unit, u8 mode) {
  if (!RecordingYN() || unit == nullptr) return;
  // n is the index of the last point, not their count, so n + 1 points follow. A path longer than
  // the limit is cut to n = 83 and loses the points nearest its start, since point 0 is where the
  // move ends.
  const u8 n = static_cast<u8>(std::min<u32>(gMovePathLength, kMaxPathPoints - 1));
  StartRecord(kRecMoveUnit);
  PutRef(unit);
  PutValue(n);
  for (u32 i = 0; i <= n; ++i) {
    PutValue(gMovePath[i].x);
    PutValue(gMovePath[i].y);
  }
  PutValue(mode);
  FinishRecord();
}

void RecordReplaceHex(u16 x, u16 y) {
  if (!RecordingYN()) return;
  StartRecord(kRecReplaceHex);
  PutHexPayload(x, y);
  FinishRecord();
}

void RecordStartCombatReport(const UnitRec* attacker, const UnitRec* defender) {
  if (!RecordingYN() || attacker == nullptr || defender == nullptr) return;
  StartRecord(kRecStartCombat);
  PutRef(attacker);
  PutRef(defender);
  FinishRecord();
}

void RecordUpdateCombatReport(u8 side, const u8* result, u32 equipIndex) {
  constexpr u32 kResultBytes = 6;
  if (!RecordingYN() || result == nullptr) return;
  StartRecord(kRecUpdateCombat);
  PutValue(side);
  Put(result, kResultBytes);
  PutValue(equipIndex);
  FinishRecord();
}

void RecordCombatMessage(u16 n) {
  if (!RecordingYN()) return;
  StartRecord(kRecCombatMessage);
  PutValue(n);
  FinishRecord();
}

void RecordEndCombatReport() {
  if (!RecordingYN()) return;
  StartRecord(kRecEndCombat);
  FinishRecord();
}

void RecordMarkedHexes() {
  if (!RecordingYN()) return;
  // The original wrote one record whatever the count; past 293 hexes that overran the buffer.
  u32 inRecord = 0;
  StartRecord(kRecAllHexes);
  for (u16 x = 0; x < gMap.width; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      if (!IsMarkedHexYN(*GetHex(x, y))) continue;
      // Tested before a hex is added, so exactly 293 hexes still make one record. That record
      // takes 8 + 293 * 17 + 4 = 4993 of the 5000 bytes; one more hex would need 5010.
      if (inRecord == kMaxHexSubRecords) {
        PutValue(u32{kRecListEnd});
        FinishRecord();
        StartRecord(kRecAllHexes);
        inRecord = 0;
      }
      AppendHexRecord(x, y);
      ++inRecord;
    }
  }
  // Written even when no hex is marked: the list is then just its end tag, which CheckList
  // accepts.
  PutValue(u32{kRecListEnd});
  FinishRecord();
}

void RecordAllUnits() {
  if (!RecordingYN()) return;
  StartRecord(kRecAllUnits);
  for (u32 player = 0; player < kPlayerCount; ++player) {
    if (gPlayers[player].state == kPlayerAbsent) continue;
    for (i32 group = 0; group < 2; ++group) {
      u32 first = 0;
      u32 end = 0;
      GetUnitSlotRange(group, player, &first, &end);
      for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) {
        // A record starts at 8 bytes and grows by 224 per unit: after 19 units it is 4264 and
        // takes another, after 20 it is 4488 and is closed. Testing before the append leaves room
        // for the unit and the closing tag.
        if (gReplayLength > kAllUnitsSplitAt) {
          PutValue(u32{kRecListContinues});
          FinishRecord();
          StartRecord(kRecAllUnits);
        }
        AppendUnitRecord(slot, player);
      }
    }
  }
  PutValue(u32{kRecListEnd});
  FinishRecord();
}

void RecordCommonVariables() {
  if (!RecordingYN()) return;
  // Must come before PutValue, which copies gCommonVars as it is at that moment.
  FillCommonVars();
  StartRecord(kRecCommonVars);
  PutValue(gCommonVars);
  FinishRecord();
}

void RecordDrawMap(u16 x, u16 y) {
  if (!RecordingYN()) return;
  StartRecord(kRecDrawMap);
  PutValue(x);
  PutValue(y);
  FinishRecord();
}

void RecordCombatSound(u16 soundId) {
  if (!RecordingYN()) return;
  StartRecord(kRecCombatSound);
  PutValue(soundId);
  FinishRecord();
}

void RecordFireAnim(const UnitRec* unit) {
  if (!RecordingYN() || unit == nullptr) return;
  StartRecord(kRecFireAnim);
  PutRef(unit);
  FinishRecord();
}

void RecordTextMessage(const char* text) {
  if (!RecordingYN() || text == nullptr || text[0] == '\0') return;
  // Longer texts are cut to 127 characters. No terminator is written; the count in front tells the
  // reader where the note ends.
  const u32 n = static_cast<u32>(std::min<std::size_t>(std::strlen(text), kMaxNoteChars));
  StartRecord(kRecTextMessage);
  PutValue(n);
  Put(text, n);
  FinishRecord();
}
