// Feeds arbitrary bytes to the equipment file's checking reader and to the names reader.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/equip.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  const u32 length = static_cast<u32>(size);
  // The icon count varies with the input but is never below 1, as at start-up.
  const u32 iconCount = size > 0 ? 1u + data[size - 1] : 1u;
  std::vector<EquipDataRec> records;
  if (ParseEquipmentFile(data, length, iconCount, &records)) {
    for (const EquipDataRec& record : records)
      if (record.shape >= iconCount) __builtin_trap();
  }
  const std::vector<std::string> names = ParseEquipmentNames(data, length, static_cast<u32>(records.size()) + 3);
  if (names.size() != records.size() + 3) __builtin_trap();
  return 0;
}
