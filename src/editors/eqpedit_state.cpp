#include "editors/eqpedit_state.h"

i32 gEquipEditIndex = 0;  // the entry the equipment editor shows and edits
