// Feeds arbitrary bytes to the equipment file's checking reader and to the names reader, and
// writes what they accept back: the pair must come out byte for byte and parse again alike.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/equip.h"

namespace {

// The table the writers read, its names pointing into the parsed strings for the moment.
void WriteBackAndCompare(const u8* data, u32 length, u32 iconCount, const std::vector<EquipDataRec>& records,
                         std::vector<std::string>& names) {
  gEquipCount = static_cast<u16>(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    static_cast<EquipDataRec&>(gEquipment[i]) = records[i];
    gEquipment[i].name = names[i].data();
  }
  const std::vector<u8> file = EquipmentFileBytes();
  const std::vector<u8> nameBytes = EquipmentNamesBytes();
  gEquipCount = 0;
  for (std::size_t i = 0; i < records.size(); ++i) gEquipment[i] = EquipRec{};
  // Icons were all below the count, so nothing was replaced: the file is the input itself.
  bool iconsKept = true;
  for (std::size_t i = 0; i < records.size(); ++i) {
    u16 shape = 0;
    std::memcpy(&shape, data + kEquipCountSize + i * kEquipRecordSize + offsetof(EquipDataRec, shape), sizeof shape);
    iconsKept = iconsKept && shape < iconCount;
  }
  if (iconsKept && (file.size() != length || std::memcmp(file.data(), data, length) != 0)) __builtin_trap();
  std::vector<EquipDataRec> again;
  if (!ParseEquipmentFile(file.data(), static_cast<u32>(file.size()), iconCount, &again)) __builtin_trap();
  if (again.size() != records.size() || (!again.empty() && std::memcmp(again.data(), records.data(), again.size() * kEquipRecordSize) != 0))
    __builtin_trap();
  const u32 count = static_cast<u32>(records.size());
  if (ParseEquipmentNames(nameBytes.data(), static_cast<u32>(nameBytes.size()), count) != names) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  const u32 length = static_cast<u32>(size);
  // The icon count varies with the input but is never below 1, as at start-up.
  const u32 iconCount = size > 0 ? 1u + data[size - 1] : 1u;
  std::vector<EquipDataRec> records;
  const bool accepted = ParseEquipmentFile(data, length, iconCount, &records);
  if (accepted) {
    for (const EquipDataRec& record : records)
      if (record.shape >= iconCount) __builtin_trap();
  }
  std::vector<std::string> names = ParseEquipmentNames(data, length, static_cast<u32>(records.size()) + 3);
  if (names.size() != records.size() + 3) __builtin_trap();
  if (accepted) {
    names.resize(records.size());
    WriteBackAndCompare(data, length, iconCount, records, names);
  }
  return 0;
}
