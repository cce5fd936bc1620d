#include "editors/mapsize_state.h"

i32 gEditMapWidth = 24;   // editor map columns
i32 gEditMapHeight = 24;  // editor map rows
