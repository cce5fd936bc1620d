// The equipment editor's table services.
#pragma once

#include "engine/types.h"

// The name that marks a deleted equipment entry, free for reuse.
inline constexpr const char* kDeletedEquipName = "I'm dead";

extern i32 gEquipEditIndex;  // the entry the equipment editor shows

// The first equipment entry whose name marks it deleted, or -1.
i32 FindFreeEquipmentSlot();
