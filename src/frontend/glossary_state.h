// The equipment glossary's choice of nation and class.
#pragma once

#include "engine/types.h"

extern u8 gGlossaryUnitClass;  // chosen equipment class, 0..17
extern u8 gGlossaryNation;     // chosen nation, 0..30
