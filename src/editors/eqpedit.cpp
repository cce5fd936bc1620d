/*
 * Changes the live equipment table on behalf of the editor's dialog and converts between a record
 * and the form of numbers the dialog shows. One field table drives both directions: EquipFormOf
 * reads each field through its offset, and StoreEquipForm clamps the values and writes them back
 * in the same order. Adding, saving, copying and deleting all work on gEquipment up to
 * gEquipCount, and give the entry a newly allocated name block. An entry's old block is released
 * before its name is replaced, so ownership stays one block to one entry.
 */
#include "editors/eqpedit.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "editors/eqpedit_state.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/heap.h"

namespace {

constexpr const char* kModule = "eqpedit";
constexpr const char* kTableFullText = "Too many pieces of equipment.";
constexpr const char* kBadNameFormat = "Error with equip name %d";
constexpr u32 kByteMax = 0xFF;
constexpr u32 kWordMax = 0xFFFF;
// A names-file line is read into the scratch buffer, so a longer name would not load back whole.
constexpr std::size_t kNameMax = kScratchTextSize - 1;

using Kind = EquipFieldKind;
using List = EquipListKind;

// Offsets are kept in one byte, so a field listed in the table must start within the first 256
// bytes of EquipDataRec.
constexpr u8 Off(std::size_t offset) { return static_cast<u8>(offset); }

#define KV_FIELD(control, kind, member, list) \
  EquipFieldRec { control, kind, Off(offsetof(EquipDataRec, member)), list }

// A row's position is also its index in EquipFormRec::values, so the form and the record agree as
// long as both are walked through this table. The kind must match the member's width, since it
// decides whether one or two bytes are read and written.
constexpr std::array<EquipFieldRec, kEquipFieldCount> kFields = {{
    KV_FIELD(1030, Kind::kByte, prestigeMultiple, List::kNone),
    KV_FIELD(1025, Kind::kByte, maxMove, List::kNone),
    KV_FIELD(1045, Kind::kList, moveMode, List::kMoveTypes),
    KV_FIELD(1022, Kind::kByte, spotRange, List::kNone),
    KV_FIELD(1026, Kind::kByte, maxFuel, List::kNone),
    KV_FIELD(1027, Kind::kByte, maxAmmo, List::kNone),
    KV_FIELD(1020, Kind::kByte, initiative, List::kNone),
    KV_FIELD(1021, Kind::kByte, range, List::kNone),
    KV_FIELD(1046, Kind::kByte, attackSoft, List::kNone),
    KV_FIELD(1047, Kind::kByte, attackHard, List::kNone),
    KV_FIELD(1048, Kind::kByte, attackAir, List::kNone),
    KV_FIELD(1049, Kind::kByte, attackSea, List::kNone),
    KV_FIELD(1099, Kind::kByte, attackSub, List::kNone),
    KV_FIELD(1042, Kind::kByte, defendGround, List::kNone),
    KV_FIELD(1050, Kind::kByte, defendAir, List::kNone),
    KV_FIELD(1043, Kind::kByte, defendAssault, List::kNone),
    KV_FIELD(1053, Kind::kByte, defendTorpedo, List::kNone),
    KV_FIELD(1062, Kind::kByte, defendDepthCharge, List::kNone),
    KV_FIELD(1018, Kind::kList, targetType, List::kTargetTypes),
    KV_FIELD(1035, Kind::kByte, endYear, List::kNone),
    KV_FIELD(1059, Kind::kByte, containerMax, List::kNone),
    KV_FIELD(1044, Kind::kList, medium, List::kMediums),
    KV_FIELD(1028, Kind::kByte, maxStrength, List::kNone),
    KV_FIELD(1036, Kind::kList, transportable, List::kTransportKinds),
    KV_FIELD(1031, Kind::kWord, shape, List::kNone),
    KV_FIELD(1032, Kind::kWord, animShape, List::kNone),
    KV_FIELD(1016, Kind::kList, unitClass, List::kClasses),
    KV_FIELD(1102, Kind::kWord, bomberSize, List::kNone),
    KV_FIELD(1128, Kind::kWord, moveSound, List::kNone),
    KV_FIELD(1129, Kind::kWord, attackSound, List::kNone),
    KV_FIELD(1130, Kind::kWord, dieSound, List::kNone),
    KV_FIELD(1033, Kind::kByte, month, List::kNone),
    KV_FIELD(1034, Kind::kByte, year, List::kNone),
}};

#undef KV_FIELD

u8* FieldBytes(EquipDataRec* record, const EquipFieldRec& field) {
  return reinterpret_cast<u8*>(record) + field.offset;
}

// A heap block holding the text; the program ends with the message when the heap has no room.
char* NewName(const std::string& text, const char* fatalText) {
  // One byte more than the text, for the terminating zero that the copy below includes.
  char* name = static_cast<char*>(MemAlloc(static_cast<u32>(text.size() + 1), __LINE__, kModule));
  if (name == nullptr) FatalError("%s", fatalText);
  std::memcpy(name, text.c_str(), text.size() + 1);
  return name;
}

void ReleaseName(EquipRec& entry) {
  if (entry.name != nullptr) Freemem(entry.name, __LINE__, kModule);
  entry.name = nullptr;
}

bool TableFullYN() {
  // The box is shown here, so callers just give up and return -1.
  if (gEquipCount < kEquipCapacity) return false;
  ShowMessageBox(kTableFullText);
  return true;
}

}  // namespace

const std::array<EquipFieldRec, kEquipFieldCount>& EquipEditorFields() { return kFields; }

u32 GetEquipField(const EquipDataRec& record, const EquipFieldRec& field) {
  const u8* bytes = reinterpret_cast<const u8*>(&record) + field.offset;
  if (field.kind != Kind::kWord) return bytes[0];
  // Words are put together low byte first: 300 is stored as 44 and 1, and 44 + 1 * 256 gives 300
  // again.
  return static_cast<u32>(bytes[0] | bytes[1] << 8);
}

void SetEquipField(EquipDataRec* record, const EquipFieldRec& field, u32 value) {
  u8* bytes = FieldBytes(record, field);
  bytes[0] = static_cast<u8>(value & 0xFF);
  if (field.kind == Kind::kWord) bytes[1] = static_cast<u8>(value >> 8);
}

EquipFormRec EquipFormOf(const EquipDataRec& record) {
  EquipFormRec form;
  for (u32 k = 0; k < kEquipFieldCount; ++k) form.values[k] = static_cast<i32>(GetEquipField(record, kFields[k]));
  return form;
}

void StoreEquipForm(const EquipFormRec& form, EquipDataRec* record) {
  for (u32 k = 0; k < kEquipFieldCount; ++k) {
    const EquipFieldRec& field = kFields[k];
    const i32 value = form.values[k];
    if (field.kind == Kind::kList) {
      // Nothing chosen (also after typing into the list's field): the value stays.
      if (value >= 0) SetEquipField(record, field, std::min(static_cast<u32>(value), kByteMax));
      continue;
    }
    const u32 top = field.kind == Kind::kWord ? kWordMax : kByteMax;
    // The sign is tested before the cast; otherwise -1 would become a huge unsigned number and be
    // clamped to the maximum instead of 0.
    SetEquipField(record, field, value < 0 ? 0 : std::min(static_cast<u32>(value), top));
  }
}

std::string EquipNameFromTyped(const char* text) {
  std::string name;
  // A null text counts as empty, and the limit applies to the characters kept, so dropped line
  // ends use up no room.
  for (const char* p = text != nullptr ? text : ""; *p != '\0' && name.size() < kNameMax; ++p) {
    if (*p != '\r' && *p != '\n') name.push_back(*p);
  }
  return name;
}

i32 AddEquipmentEntry(const EquipFormRec& form, bool* appended) {
  // A negative result means that no entry is free for reuse, and only then does the table have to
  // grow. A full table can therefore still take an addition in a freed entry.
  const i32 free = FindFreeEquipmentSlot();
  *appended = free < 0;
  if (*appended && TableFullYN()) return -1;
  const u32 index = *appended ? gEquipCount : static_cast<u32>(free);
  EquipRec& entry = gEquipment[index];
  if (*appended) {
    // Past the count an entry holds nothing of the table, not even a name block.
    entry = EquipRec{};
  } else {
    // A reused entry still owns the block holding its old name, which would be lost if the pointer
    // were just overwritten.
    ReleaseName(entry);
  }
  entry.name = NewName(EquipNameFromTyped(form.name.c_str()), "uh oh");
  StoreEquipForm(form, &entry);
  // The count is raised once the entry is complete, and before the name check, so that the check
  // covers the new entry too.
  if (*appended) ++gEquipCount;
  CheckEquipmentNames();
  return static_cast<i32>(index);
}

bool SaveEquipmentEdits(u32 index, const EquipFormRec& form) {
  if (index >= gEquipCount) return false;
  EquipRec& entry = gEquipment[index];
  // The form holds its own copy of the text, so the old block can go before the new one is made.
  ReleaseName(entry);
  entry.name = NewName(EquipNameFromTyped(form.name.c_str()), "uh oh");
  StoreEquipForm(form, &entry);
  CheckEquipmentNames();
  return true;
}

i32 CopyEquipmentEntry(u32 index) {
  if (index >= gEquipCount || TableFullYN()) return -1;
  const EquipRec& source = gEquipment[index];
  EquipRec& copy = gEquipment[gEquipCount];
  // Assigning through the base type copies the values but not the name pointer. Sharing the
  // pointer would leave two entries releasing the same block.
  static_cast<EquipDataRec&>(copy) = source;
  copy.name = NewName(source.name != nullptr ? source.name : "", "Uh oh 2");
  return static_cast<i32>(gEquipCount++);
}

bool DeleteEquipmentEntry(u32 index) {
  if (index >= gEquipCount) return false;
  EquipRec& entry = gEquipment[index];
  ReleaseName(entry);
  // The entry stays in place with the free mark as its name, so the count and the indexes of the
  // entries after it do not change.
  entry.name = NewName(kDeletedEquipName, "Error with delete.");
  CheckEquipmentNames();
  return true;
}

void CheckEquipmentNames() {
  for (u32 i = 0; i < gEquipCount; ++i) {
    const char* name = gEquipment[i].name;
    // A null name is passed over without a message; the box is for pointers that are set but are
    // not live blocks.
    if (name == nullptr || IsMemBlockLiveYN(name)) continue;
    std::snprintf(gMessageText, sizeof gMessageText, kBadNameFormat, static_cast<int>(i));
    ShowMessageBox(gMessageText);
  }
}

u32 FirstEditedEquipEntry() { return gEquipCount >= 2 ? 1 : 0; }
