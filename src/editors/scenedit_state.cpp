#include "editors/scenedit_state.h"

u8 gSetTransClass = kSetTransSea;  // set by the dialog's opener
u8 gThirdPlayerEditMode = 0;       // 1 prestige, 2 nations, 3 sea, 4 air transports
