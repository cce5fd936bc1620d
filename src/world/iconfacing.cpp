#include "world/iconfacing.h"

u8 gFlipUnitIcons = 1;  // 1 inverts the facing the owner and scenario give
