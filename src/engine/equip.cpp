/*
 * Loads the equipment table and its names from a pair of files into gEquipment, and turns the
 * table back into the two file images for saving. Loading parses into vectors first and touches
 * the table only after the records have passed the checks. Each entry owns its name as a heap
 * string, which is freed when the table is replaced. The unit icons must be loaded beforehand,
 * because icon numbers are checked against their count.
 */
#include "engine/equip.h"

#include <cstdio>
#include <cstring>

#include "editors/eqpedit_state.h"
#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/resources.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "screens/purchase_state.h"
#include "engine/dice.h"

EquipRec gEquipment[kEquipCapacity];
u16 gEquipCount = 0;

namespace {

constexpr const char* kModule = "equip";
constexpr const char* kEquipmentFile = "DATA\\korequip.eqp";
constexpr const char* kNamesExtension = ".TXT";
constexpr u32 kPathSize = 300;
constexpr u32 kEquipmentFileKind = 3;  // the open dialog's equipment filter

char* HeapName(const std::string& text) {
  char* name = static_cast<char*>(MemAlloc(static_cast<u32>(text.size() + 1), __LINE__, kModule));
  if (name == nullptr) FatalError("Unable to alloc for equip names.\n");
  std::memcpy(name, text.c_str(), text.size() + 1);
  return name;
}

// Walks the old gEquipCount entries, so it has to run before the count is changed.
void FreeNames() {
  for (u32 i = 0; i < gEquipCount; ++i) {
    if (gEquipment[i].name != nullptr) Freemem(gEquipment[i].name, __LINE__, kModule);
    gEquipment[i].name = nullptr;
  }
}

// Replaces the table: the new names are made first, then the old ones go.
void InstallEquipment(const std::vector<EquipDataRec>& records, const std::vector<std::string>& names) {
  // Needs at least as many names as records, which ParseEquipmentNames ensures by padding, and no
  // more records than the table holds, which ParseEquipmentFile checks.
  std::vector<char*> heapNames;
  heapNames.reserve(records.size());
  for (const std::string& name : names) heapNames.push_back(HeapName(name));
  FreeNames();
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Assigning through the base type copies just the stored record; the name pointer is set
    // separately.
    static_cast<EquipDataRec&>(gEquipment[i]) = records[i];
    gEquipment[i].name = heapNames[i];
  }
  gEquipCount = static_cast<u16>(records.size());
}

// A missing names file counts as failure here, although the records have then been installed.
bool LoadEquipmentFrom(const char* path) { return LoadEquipmentFile(path) == 1; }

}  // namespace

std::string EquipmentNamesPath(const char* path) {
  std::string names = path;
  const std::size_t folder = names.find_last_of("\\/");
  const std::size_t dot = names.find_last_of('.');
  // Only the file name's own extension is replaced; a dot in a folder name is left alone.
  if (dot != std::string::npos && (folder == std::string::npos || dot > folder)) names.resize(dot);
  return names + kNamesExtension;
}

bool ParseEquipmentFile(const u8* data, u32 size, u32 iconCount, std::vector<EquipDataRec>* records) {
  records->clear();
  if (data == nullptr || size < kEquipCountSize || iconCount < 1) return false;
  const u32 count = static_cast<u32>(data[0] | data[1] << 8);
  // The size must match exactly: a count of 3 needs 2 + 3 * 168 = 506 bytes, and a longer file is
  // refused as well.
  if (count > kEquipCapacity || size != kEquipCountSize + kEquipRecordSize * count) return false;
  records->resize(count);
  if (count > 0) std::memcpy(records->data(), data + kEquipCountSize, static_cast<std::size_t>(count) * kEquipRecordSize);
  for (EquipDataRec& record : *records) {
    // The replacement goes into the parsed record, so it ends up in the table and in a later save,
    // and loading the same file again may pick another icon.
    if (record.shape >= iconCount) record.shape = static_cast<u16>(GetRandom(static_cast<i32>(iconCount)));
  }
  return true;
}

std::vector<std::string> ParseEquipmentNames(const u8* data, u32 size, u32 count) {
  std::vector<std::string> names;
  names.reserve(count);
  u32 pos = 0;
  // Line n names entry n, so an empty line still takes its place. "A\r\nB" with a count of 3 gives
  // "A", "B" and "".
  while (names.size() < count && data != nullptr && pos < size) {
    u32 end = pos;
    while (end < size && data[end] != '\n') ++end;
    std::string line(reinterpret_cast<const char*>(data + pos), end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A NUL would end the name in memory; keep only what precedes it.
    line.resize(std::strlen(line.c_str()));
    names.push_back(std::move(line));
    pos = end + 1;
  }
  names.resize(count);
  return names;
}

int LoadEquipmentFile(const char* path) {
  if (gUnitIconCount < 1) FatalError("Can't load equip data before equip shapes are initialized.\n");
  char chosen[kChosenPathSize] = {};
  if (path == nullptr) {
    // The dialog is used only for a null path; cancelling it leaves the table alone.
    if (ChooseFileToOpen(nullptr, chosen, kEquipmentFileKind) == 0) return 0;
    path = chosen;
  }
  std::vector<u8> bytes;
  if (!ReadGameFile(path, bytes)) return 0;
  std::vector<EquipDataRec> records;
  if (!ParseEquipmentFile(bytes.data(), static_cast<u32>(bytes.size()), gUnitIconCount, &records)) {
    DebugPrint("Refused equipment file %s (%lu bytes).\n", path, static_cast<unsigned long>(bytes.size()));
    return 0;
  }
  std::vector<u8> nameBytes;
  const bool namesRead = ReadGameFile(EquipmentNamesPath(path).c_str(), nameBytes);
  const u32 count = static_cast<u32>(records.size());
  InstallEquipment(records, ParseEquipmentNames(nameBytes.data(), static_cast<u32>(nameBytes.size()), count));
  return namesRead ? 1 : 0;
}

void LoadDataResources() {
  // A table already loaded skips the reading, but the purchase choices below are reset on every
  // call.
  if (gEquipCount == 0) {
    gEquipEditIndex = 0;
    // A path cut to the buffer would name another file, so one that does not fit is not tried.
    char path[kPathSize];
    const int n = std::snprintf(path, sizeof path, "%s%s", gInstallPath, kEquipmentFile);
    // n excludes the terminator, so 299 is the longest path that fits; a negative n means
    // formatting failed.
    bool loaded = n > 0 && static_cast<std::size_t>(n) < sizeof path && LoadEquipmentFrom(path);
    if (!loaded) {
      std::snprintf(path, sizeof path, "%c:\\%s", gCdDriveLetter, kEquipmentFile);
      loaded = LoadEquipmentFrom(path);
    }
    if (!loaded) FatalError("Unable to load equipment data file.\n");
  }
  // The purchase screen's remembered choices may name entries of another table.
  gPurchaseNationTab = 0;
  gPurchaseGridSelection = 0;
  gBuyableTop = 0;
  gPurchaseClass = 0;
}

std::vector<u8> EquipmentFileBytes() {
  std::vector<u8> bytes(kEquipCountSize + static_cast<std::size_t>(gEquipCount) * kEquipRecordSize);
  // The count is stored low byte first, as the parser reads it: 1500 is 0x05DC, written as DC 05.
  bytes[0] = static_cast<u8>(gEquipCount & 0xFF);
  bytes[1] = static_cast<u8>(gEquipCount >> 8);
  for (u32 i = 0; i < gEquipCount; ++i)
    std::memcpy(bytes.data() + kEquipCountSize + static_cast<std::size_t>(i) * kEquipRecordSize,
                static_cast<const EquipDataRec*>(&gEquipment[i]), kEquipRecordSize);
  return bytes;
}

std::vector<u8> EquipmentNamesBytes() {
  std::vector<u8> bytes;
  // An entry without a name still writes an empty line; skipping it would shift all later names by
  // one entry on the next load.
  for (u32 i = 0; i < gEquipCount; ++i) {
    const char* name = gEquipment[i].name != nullptr ? gEquipment[i].name : "";
    bytes.insert(bytes.end(), name, name + std::strlen(name));
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

bool WriteEquipmentFile(const char* path) {
  const std::vector<u8> bytes = EquipmentFileBytes();
  return WriteGameFileAtomic(path, bytes.data(), bytes.size());
}

// Expects the path of the equipment file and derives the names path itself, just as loading does.
bool WriteEquipmentNamesFile(const char* path) {
  const std::vector<u8> bytes = EquipmentNamesBytes();
  return WriteGameFileAtomic(EquipmentNamesPath(path).c_str(), bytes.data(), bytes.size());
}

i32 FindFreeEquipmentSlot() {
  // Searches only the loaded entries, so -1 can be returned while the table still has room past
  // gEquipCount.
  for (u32 i = 0; i < gEquipCount; ++i) {
    const char* name = gEquipment[i].name;
    if (name != nullptr && std::strcmp(name, kDeletedEquipName) == 0) return static_cast<i32>(i);
  }
  return -1;
}
