// The map editor's map size, which reading a map or scenario file also sets.
#pragma once

#include "engine/types.h"

extern i32 gEditMapWidth;
extern i32 gEditMapHeight;
