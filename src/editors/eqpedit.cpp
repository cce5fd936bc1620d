#include "editors/eqpedit.h"

#include <cstring>

#include "engine/equip.h"

i32 gEquipEditIndex = 0;  // the entry the equipment editor shows and edits

i32 FindFreeEquipmentSlot() {
  for (u32 i = 0; i < gEquipCount; ++i) {
    const char* name = gEquipment[i].name;
    if (name != nullptr && std::strcmp(name, kDeletedEquipName) == 0) return static_cast<i32>(i);
  }
  return -1;
}
