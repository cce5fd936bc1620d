/*
 * Shows the game through three surfaces: an off-screen frame, the primary, and a mouse surface
 * that mirrors the frame so that a software cursor can be drawn and wiped without touching the
 * frame itself. InitGraphSystem creates the surfaces and SetupVfx must follow, since it locks them
 * and wraps their pixels in bitmaps and viewports. OffscreenToPrimary refreshes primary and mirror
 * from the frame, then UpdateMouseCursor lays the cursor on top, with gCursorRect and gSavedRect
 * carrying its last place to the next update. Loading a palette also rebuilds the shade table, and
 * screenshots are written with the current palette.
 */
#include "engine/graph.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/heap.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/vlxsys.h"
#include "engine/wndproc.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

constexpr const char* kModule = "graph";
// Inclusive pixel edges in the off-screen frame: 575 - 63 + 1 = 513 columns and 479 - 68 + 1 = 412
// rows.
constexpr i32 kMapAreaLeft = 63;
constexpr i32 kMapAreaTop = 68;
constexpr i32 kMapAreaRight = 575;
constexpr i32 kMapAreaBottom = 479;
// The largest value an i16 holds, so gScreenshotNumber must not be stepped past it.
constexpr i16 kLastScreenshotNumber = 32767;

}  // namespace

BitmapRec gScreenBitmap;
ViewportRec gScreenView;
ViewportRec gMapAreaView;
ViewportRec gStrategicMapView;
BitmapRec gMouseBitmap;
ViewportRec gMouseView;
BitmapRec gCombatAnimBitmap;
ViewportRec gCombatAnimView;
BitmapRec gAnimBitmaps[kAnimBufferCount];
ViewportRec gAnimViews[kAnimBufferCount];
u8 gFullScreenMap = 0;
u8 gShadeTable[256];  // unseen hexes by day: each colour at half brightness

PaletteEntryRec gPaletteEntries[256];
u8* gPaletteFile = nullptr;

u8 gCursorFrame = 0;
i8 gCursorHotX = 0;
i8 gCursorHotY = 0;
i32 gCursorWidth = 0;
i32 gCursorHeight = 0;
RectRec gCursorRect = {0, 0, 0, 0};
RectRec gSavedRect = {0, 0, 0, 0};
BitmapRec gMouseSaveBitmap;
ViewportRec gMouseSaveView;
u8 gMouseDrawBusy = 0;

i16 gScreenshotNumber = 0;

namespace {

// The primary as a bitmap, for the save-under copy.
BitmapRec gPrimaryBitmap;
ViewportRec gPrimaryView;

// The view keeps a pointer to the bitmap, and the bitmap a pointer to the pixels, so both must
// outlive the view. Maximum coordinates are inclusive, hence the minus one.
void BuildFullView(BitmapRec* bitmap, ViewportRec* view, u8* pixels, i32 width, i32 height) {
  *bitmap = {pixels, width - 1, height - 1};
  *view = {bitmap, 0, 0, width - 1, height - 1};
}

// A heap buffer with a bitmap and a viewport over all of it; failure is fatal.
void BuildBufferView(BitmapRec* bitmap, ViewportRec* view, i32 width, i32 height) {
  // The pixels come from the program heap, so InitHeap must have run. MemAlloc does not clear
  // them, and a reused block still holds old bytes.
  u8* pixels = static_cast<u8*>(MemAlloc(static_cast<u32>(width * height), __LINE__, kModule));
  if (pixels == nullptr) FatalError("%s", "");
  BuildFullView(bitmap, view, pixels, width, height);
}

bool SameRectYN(const RectRec& a, const RectRec& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool BlitToPrimary(DisplaySurface source, const RectRec& r) {
  return BlitDisplayRect(DisplaySurface::Primary, source, r.left, r.top, r.right, r.bottom);
}


}  // namespace

// The surfaces need the open display, and the display is opened only after the window exists. The
// system cursor is hidden because this code draws its own.
i32 InitGraphSystem(void* /*instance*/, int /*showCommand*/) {
  if (!CreateMainWindow(MainWndProc)) return 0;
  ShowMainWindow();
  ShowCursor(false);
  if (!OpenDisplay()) FatalError("%s", "");
  for (const DisplaySurface s : {DisplaySurface::Offscreen, DisplaySurface::Primary, DisplaySurface::Mouse}) {
    if (!CreateDisplaySurface(s)) FatalError("%s", "");
  }
  return 1;
}

// The locked pixel pointers stay in the global bitmaps after this returns, and all later drawing
// goes through them.
void SetupVfx() {
  if (u8* frame = LockDisplaySurface(DisplaySurface::Offscreen)) {
    BuildFullView(&gScreenBitmap, &gScreenView, frame, kDisplayPitch, kDisplayHeight);
  } else {
    DebugPrint("could not lock primary surface \n");
  }
  // This view has no pixels of its own: it is a window into gScreenBitmap, so what is drawn here
  // lands in the off-screen frame.
  gMapAreaView = {&gScreenBitmap, kMapAreaLeft, kMapAreaTop, kMapAreaRight, kMapAreaBottom};
  gStrategicMapView = gMapAreaView;
  gFullScreenMap = 1;
  if (u8* mouse = LockDisplaySurface(DisplaySurface::Mouse)) {
    BuildFullView(&gMouseBitmap, &gMouseView, mouse, kDisplayPitch, kDisplayHeight);
  } else {
    DebugPrint("could not lock mouse back surface \n");
  }
  if (u8* primary = LockDisplaySurface(DisplaySurface::Primary)) {
    BuildFullView(&gPrimaryBitmap, &gPrimaryView, primary, kDisplayPitch, kDisplayHeight);
  }
  BuildBufferView(&gCombatAnimBitmap, &gCombatAnimView, kCombatAnimWidth, kCombatAnimHeight);
  for (u32 i = 0; i < kAnimBufferCount; ++i) {
    BuildBufferView(&gAnimBitmaps[i], &gAnimViews[i], kAnimBufferWidth, kAnimBufferHeight);
  }
}

// The size is tested before anything is read, so out is untouched on failure. File bytes 10, 20,
// 30, 0 become red 30, green 20, blue 10.
bool ReadPaletteFile(const u8* data, u32 size, PaletteEntryRec out[256]) {
  if (data == nullptr || size < kPaletteFileSize) return false;
  for (u32 i = 0; i < 256; ++i) {
    const u8* entry = data + 4 * i;
    out[i] = {entry[2], entry[1], entry[0], 0};
  }
  return true;
}

bool LoadPalette(const char* name) {
  // The old file is released before the new one is loaded. If the new one is then refused,
  // gPaletteFile stays null while gPaletteEntries still holds the previous colours.
  if (gPaletteFile != nullptr) {
    Freemem(gPaletteFile, __LINE__, kModule);
    gPaletteFile = nullptr;
  }
  u8* file = LoadDataFile(name, nullptr, 0, __LINE__, kModule);
  if (file == nullptr) FatalError("%s", "");
  // Entries are decoded into a local copy first, so that a file that is too short cannot leave the
  // current palette half replaced.
  PaletteEntryRec entries[256];
  if (!ReadPaletteFile(file, gLastReadSize, entries)) {
    DebugPrint("Palette %s holds %lu bytes, not a palette.\n", name, static_cast<unsigned long>(gLastReadSize));
    Freemem(file, __LINE__, kModule);
    return false;
  }
  gPaletteFile = file;
  std::memcpy(gPaletteEntries, entries, sizeof gPaletteEntries);
  SetDisplayPalette(gPaletteEntries);
  // The table holds palette indexes, so it is valid only for the palette it was built from and
  // must be rebuilt with each new one.
  BuildShadeTable(gPaletteEntries, gShadeTable);
  SetShapeRemapTable(gShadeTable);
  return true;
}

// Tries all 256 entries for each colour and keeps the one with the smallest squared distance. Red
// 200, green 100, blue 51 aims at 100, 50, 25, as the halves round down. The largest distance, 3 *
// 255 * 255 = 195,075, fits an i32 easily.
void BuildShadeTable(const PaletteEntryRec palette[256], u8 out[256]) {
  for (u32 c = 0; c < 256; ++c) {
    const i32 r = palette[c].red / 2, g = palette[c].green / 2, b = palette[c].blue / 2;
    i32 best = 0;
    i32 bestDistance = INT32_MAX;
    for (u32 i = 0; i < 256; ++i) {
      const i32 dr = palette[i].red - r, dg = palette[i].green - g, db = palette[i].blue - b;
      const i32 distance = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the first of several equally near entries.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<i32>(i);
      }
    }
    out[c] = static_cast<u8>(best);
  }
}

// Writes header, colour table and pixels into out, which must hold kBmpFileSize bytes. Pixels must
// be packed rows of 640 bytes. As 640 is a multiple of 4, the rows need none of the padding that
// BMP otherwise requires.
void FormScreenshot(const u8* pixels, const PaletteEntryRec palette[256], u8* out) {
  // Zeroed fields carry meaning in a BMP: compression 0 is uncompressed, and 0 colours used means
  // the full 256 for 8-bit pixels.
  BmpHeaderRec header{};
  header.type[0] = 'B';
  header.type[1] = 'M';
  header.fileSize = kBmpFileSize;
  header.pixelOffset = kBmpPixelOffset;
  // The info header's size excludes the 14 bytes before it: 54 - 14 = 40.
  header.infoSize = sizeof(BmpHeaderRec) - offsetof(BmpHeaderRec, infoSize);
  header.width = kScreenWidth;
  header.height = kScreenHeight;
  header.planes = 1;
  header.bitsPerPixel = 8;
  std::memcpy(out, &header, sizeof header);
  u8* table = out + sizeof header;
  for (u32 i = 0; i < 256; ++i) {
    table[4 * i] = palette[i].blue;
    table[4 * i + 1] = palette[i].green;
    table[4 * i + 2] = palette[i].red;
    table[4 * i + 3] = 0;
  }
  // Bottom-up rows.
  for (i32 row = 0; row < kScreenHeight; ++row) {
    // File row 0 takes frame row 479, and file row 479 takes frame row 0.
    std::memcpy(out + kBmpPixelOffset + static_cast<std::size_t>(row) * kScreenWidth,
                pixels + static_cast<std::size_t>(kScreenHeight - 1 - row) * kScreenWidth, kScreenWidth);
  }
}

void TakeScreenshot(const u8* pixels) {
  if (pixels == nullptr) return;
  char name[32];
  // Screenshots of earlier runs are kept: the number goes on from the first unused one.
  for (;;) {
    std::snprintf(name, sizeof name, "screen%d.bmp", static_cast<int>(gScreenshotNumber));
    if (!GameFileExists(name)) break;
    // Tested before the increment, so the i16 cannot overflow when every name is taken.
    if (gScreenshotNumber == kLastScreenshotNumber) {
      DebugPrint("No screenshot number is left.\n");
      return;
    }
    ++gScreenshotNumber;
  }
  // The number moves on before the write, so a failed write uses it up. At 32767 it stays, and the
  // next call finds out through the file check whether that name is still free.
  if (gScreenshotNumber < kLastScreenshotNumber) ++gScreenshotNumber;
  std::vector<u8> file(kBmpFileSize);
  FormScreenshot(pixels, gPaletteEntries, file.data());
  if (!WriteGameFileAtomic(name, file.data(), file.size())) DebugPrint("Could not write %s.\n", name);
}

// The limits are 640 and 480, not 639 and 479, because right and bottom are exclusive. A left of
// -5 and right of 700 become 0 and 640; a rectangle wholly off one side ends up empty.
void ClampRectToScreen(RectRec* rect) {
  rect->left = std::clamp(rect->left, 0, kScreenWidth);
  rect->right = std::clamp(rect->right, 0, kScreenWidth);
  rect->top = std::clamp(rect->top, 0, kScreenHeight);
  rect->bottom = std::clamp(rect->bottom, 0, kScreenHeight);
}

// The mutex keeps two drawing calls from interleaving their copies. A caller that cannot get it in
// time gives up its copy and still gets 1, so 1 does not prove that the display changed.
i32 OffscreenToPrimary(RectRec* rect, i32 /*unused*/) {
  if (WaitForSingleObject(gOffscreenToPrimaryMutex, kDrawLockWaitMs) != WAIT_OBJECT_0) return 1;
  i32 result = 1;
  if (gAppActive == 0 || gProgramRunning == 0) {
    result = 0;
  } else if (IsGameModeYN(kModeMovie)) {
    // A clip owns the primary: what timers draw meanwhile stays in the off-screen frame.
  } else {
    ClampRectToScreen(rect);
    BlitToPrimary(DisplaySurface::Offscreen, *rect);
    // The mirror must get the same pixels before the cursor update, which wipes the old cursor by
    // copying from the mouse surface.
    BlitDisplayRect(DisplaySurface::Mouse, DisplaySurface::Offscreen, rect->left, rect->top, rect->right, rect->bottom);
    UpdateMouseCursor(1);
  }
  if (!ReleaseMutex(gOffscreenToPrimaryMutex)) DebugPrint("Error releasing mutex.\n");
  return result;
}

i32 OffscreenToPrimary(i32 left, i32 top, i32 right, i32 bottom) {
  RectRec rect{left, top, right, bottom};
  return OffscreenToPrimary(&rect);
}

// Wipes the old cursor, works out the new rectangle, saves what lies under it, then draws. A call
// that arrives while another runs is dropped, not queued.
void UpdateMouseCursor(i32 blit) {
  if (gMouseDrawBusy != 0) return;
  if (gGraphicsReady == 0) return;
  gMouseDrawBusy = 1;
  if (gCursorRect.right != 0) {
    // The mouse surface holds clean pixels at the old place, so copying them to the primary erases
    // the cursor there.
    if (!BlitToPrimary(DisplaySurface::Mouse, gCursorRect)) {
      DebugPrint("bad blit at %d,%d x %d,%d \n", gCursorRect.left, gCursorRect.top, gCursorRect.right,
                 gCursorRect.bottom);
    }
    if (!SameRectYN(gCursorRect, gSavedRect)) {
      DebugPrint("we are confused new = %d,%d x %d,%d old = %d,%d x %d,%d \n", gCursorRect.left, gCursorRect.top,
                 gCursorRect.right, gCursorRect.bottom, gSavedRect.left, gSavedRect.top, gSavedRect.right,
                 gSavedRect.bottom);
    }
  }
  // With the mouse at x 100, hot offset -3 and cursor width 20, left is 97 and right is 97 + 20 +
  // 5 = 122.
  RectRec rect;
  rect.left = gMouseX + gCursorHotX;
  rect.top = gMouseY + gCursorHotY;
  rect.right = rect.left + gCursorWidth + kCursorMarginX;
  rect.bottom = rect.top + gCursorHeight + kCursorMarginY;
  ClampRectToScreen(&rect);
  gCursorRect = rect;

  // One pixel more than the exclusive rectangle: 122 - 97 + 1 = 26. GetCursorSaveBufferSize counts
  // with the same margins and extra pixel, so the two must change together.
  const i64 width = i64{rect.right} - rect.left + 1;
  const i64 height = i64{rect.bottom} - rect.top + 1;
  // A cursor larger than its save-under would overrun it: such a cursor is not drawn.
  if (gMouseSaveBuffer == nullptr || width <= 0 || height <= 0 || width * height > gMouseSaveBufferSize) {
    DebugPrint("The cursor rectangle %d,%d x %d,%d does not fit its save-under.\n", rect.left, rect.top, rect.right,
               rect.bottom);
    // A right of 0 marks that no cursor is shown, so the next update has nothing to erase.
    gCursorRect.right = 0;
    gMouseDrawBusy = 0;
    return;
  }
  // Clamping at a screen edge changes the rectangle's size, so the save-under is reshaped on each
  // update.
  gMouseSaveBitmap = {gMouseSaveBuffer, static_cast<i32>(width - 1), static_cast<i32>(height - 1)};
  gMouseSaveView = {&gMouseSaveBitmap, 0, 0, gMouseSaveBitmap.maxX, gMouseSaveBitmap.maxY};
  // Read from the primary only after the old cursor is erased there; otherwise its pixels would be
  // saved as background and come back later.
  CopyViewportRect(&gPrimaryView, rect.left, rect.top, &gMouseSaveView, 0, 0, -1);
  // Must be set before drawMouse, which compares its rectangle with this one.
  gSavedRect = rect;
  drawMouse(&rect);
  if (blit != 0) {
    BlitToPrimary(DisplaySurface::Mouse, rect);
    // Takes the cursor out of the mouse surface again, so the next update can erase from it. With
    // blit 0 the cursor stays in that surface.
    CopyViewportRect(&gMouseSaveView, 0, 0, &gMouseView, rect.left, rect.top, -1);
  }
  gMouseDrawBusy = 0;
}

// A mismatch with the saved rectangle is only logged, after the shape has been drawn.
void drawMouse(const RectRec* rect) {
  DrawShape(&gMouseView, gMouseShapes, gCursorFrame, rect->left, rect->top, __LINE__, kModule);
  if (!SameRectYN(*rect, gSavedRect)) {
    DebugPrint("drawMouse we are confused new = %d,%d x %d,%d old = %d,%d x %d,%d \n", rect->left, rect->top,
               rect->right, rect->bottom, gSavedRect.left, gSavedRect.top, gSavedRect.right, gSavedRect.bottom);
  }
}

// Relies on the save-under of the last update. gCursorRect is left as it is, so the next update
// copies the same area once more.
void RestoreUnderMouse(i32 blit) {
  if (gCursorRect.right == 0) return;
  CopyViewportRect(&gMouseSaveView, 0, 0, &gMouseView, gCursorRect.left, gCursorRect.top, -1);
  if (blit != 0) BlitToPrimary(DisplaySurface::Mouse, gCursorRect);
}

// Measures every frame because the cursor may switch between them. An extent of 0 to 39 both ways
// needs (39 + 5 + 1) * (39 + 9 + 1) = 45 * 49 = 2,205 bytes, above the minimum of 1,976.
u32 GetCursorSaveBufferSize(const void* mouseShapes) {
  u64 largest = kMouseSaveBufferSize;
  const u32 frames = GetShapeCount(mouseShapes);
  for (u32 frame = 0; frame < frames; ++frame) {
    RectRec extent;
    GetShapeRect(mouseShapes, static_cast<i32>(frame), 0, 0, 0, &extent);
    if (extent.right < extent.left || extent.bottom < extent.top) continue;  // nothing opaque
    const u64 width = static_cast<u64>(i64{extent.right} - extent.left) + kCursorMarginX + 1;
    const u64 height = static_cast<u64>(i64{extent.bottom} - extent.top) + kCursorMarginY + 1;
    largest = std::max(largest, width * height);
  }
  return static_cast<u32>(std::min<u64>(largest, UINT32_MAX));
}
