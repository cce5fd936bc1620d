/*
 * Copies the screen pixels beneath a tip into a heap buffer before the tip is drawn and copies
 * them back when it goes; one shared set of hot-text globals holds the rectangle, bitmap and view
 * between the two calls.
 */
#include "screens/tipsave.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/vfx.h"
#include "screens/hottext_state.h"
#include "screens/menubar.h"

namespace {

constexpr const char kModule[] = "tipsave";

}  // namespace

bool SaveUnderTip(i32 left, i32 top, i32 right, i32 bottom) {
  FreeHotTextSaveUnder();
  const i32 l = std::max(0, left), t = std::max(0, top);
  // All four edges are inclusive: left -5 and right 10 clip to 0..10, which is 11 pixels wide.
  const i32 r = std::min(kScreenWidth - 1, right), b = std::min(kScreenHeight - 1, bottom);
  if (r < l || b < t) return false;
  const i32 w = r - l + 1, h = b - t + 1;
  u8* pixels = static_cast<u8*>(MemAlloc(static_cast<u32>(w * h), __LINE__, kModule));
  if (pixels == nullptr) {
    DebugPrint("The Button HotText is dying.\n");
    return false;
  }
  gHotTextLeft = l;
  gHotTextTop = t;
  gHotTextRight = r;
  gHotTextBottom = b;
  // Bitmap and view take the last column and row, not the size, hence the - 1.
  gHotTextSaveBitmap = {pixels, w - 1, h - 1};
  gHotTextSaveView = {&gHotTextSaveBitmap, 0, 0, w - 1, h - 1};
  CopyViewportRect(&gScreenView, l, t, &gHotTextSaveView, 0, 0, -1);
  return true;
}

void RestoreUnderTip(bool show) {
  if (gHotTextSaveBitmap.pixels == nullptr) return;
  if (show) {
    CopyViewportRect(&gHotTextSaveView, 0, 0, &gScreenView, gHotTextLeft, gHotTextTop, -1);
    OffscreenToPrimary(gHotTextLeft, gHotTextTop, gHotTextRight + 1, gHotTextBottom + 1);
  }
  FreeHotTextSaveUnder();
}
