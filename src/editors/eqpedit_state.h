// The equipment editor's place in the table and the name that marks a deleted entry.
#pragma once

#include "engine/types.h"

// The name that marks a deleted equipment entry, free for reuse.
inline constexpr const char* kDeletedEquipName = "I'm dead";

extern i32 gEquipEditIndex;  // the entry the equipment editor shows
