/*
 * Defines the shared save-under storage, which starts with no pixel buffer allocated.
 */
#include "screens/hottext_state.h"

BitmapRec gHotTextSaveBitmap = {nullptr, 0, 0};  // allocated per pop-up
ViewportRec gHotTextSaveView = {&gHotTextSaveBitmap, 0, 0, 0, 0};
i32 gHotTextLeft = 0;
i32 gHotTextTop = 0;
i32 gHotTextRight = 0;
i32 gHotTextBottom = 0;
