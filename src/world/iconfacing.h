// The program-wide switch that mirrors every unit icon.
#pragma once

#include "engine/types.h"

extern u8 gFlipUnitIcons;  // inverts the facing of every unit icon drawn
