#include "editors/scenedit_state.h"

u8 gSetTransClass = kSetTransSea;  // set by the dialog's opener
u8 gThirdPlayerEditMode = 0;       // 1 prestige, 2 nations, 3 sea, 4 air transports
u8 gPickNationPlayer = 0;          // the edited side, or 2 from the third-player dialog

ElementRec* gCreateScenScreen = nullptr;  // built on the first entry to the editor
u32 gCreateScenScreenCount = 0;
