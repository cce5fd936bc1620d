// The display surfaces and the bitmaps and viewports over them, the copy of the off-screen frame
// to the display with the software mouse cursor, palettes and screenshots.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"
#include "platform/display.h"

inline constexpr i32 kScreenWidth = 640;
inline constexpr i32 kScreenHeight = 480;
inline constexpr u32 kAnimBufferCount = 7;
inline constexpr i32 kAnimBufferWidth = 180;
inline constexpr i32 kAnimBufferHeight = 50;
inline constexpr i32 kCombatAnimWidth = 180;
inline constexpr i32 kCombatAnimHeight = 104;
inline constexpr u32 kPaletteFileSize = 1024;   // 256 entries of blue, green, red, unused
inline constexpr u32 kMouseSaveBufferSize = 1976;  // the save-under start-up takes at the least
// The cursor rectangle is the cursor's extent with these margins (right and bottom exclusive,
// plus one pixel the save-under keeps beyond each).
inline constexpr i32 kCursorMarginX = 5;
inline constexpr i32 kCursorMarginY = 9;
inline constexpr u32 kDrawLockWaitMs = 10;  // how long a drawing call waits for its lock

#pragma pack(push, 1)
// The two headers of a screenshot file: an 8-bit, bottom-up 640x480 picture.
struct BmpHeaderRec {
  char type[2];  // "BM"
  u32 fileSize;
  u32 reserved;
  u32 pixelOffset;
  u32 infoSize;
  i32 width;
  i32 height;
  u16 planes;
  u16 bitsPerPixel;
  u32 compression;
  u32 imageSize;
  i32 xResolution;
  i32 yResolution;
  u32 coloursUsed;
  u32 coloursImportant;
};
#pragma pack(pop)
static_assert(sizeof(BmpHeaderRec) == 54);
static_assert(offsetof(BmpHeaderRec, width) == 18 && offsetof(BmpHeaderRec, bitsPerPixel) == 28);

inline constexpr u32 kBmpColourTableSize = 1024;
inline constexpr u32 kBmpPixelOffset = sizeof(BmpHeaderRec) + kBmpColourTableSize;  // 1,078
inline constexpr u32 kBmpFileSize = kBmpPixelOffset + kScreenWidth * kScreenHeight;  // 308,278

extern BitmapRec gScreenBitmap;      // the off-screen frame
extern ViewportRec gScreenView;      // all of it: the first argument of nearly every drawing call
extern ViewportRec gMapAreaView;     // the game screen's map area with the side bars
extern ViewportRec gStrategicMapView;  // the strategic map, centred later by the map geometry
extern BitmapRec gMouseBitmap;       // the mouse surface, a mirror of the frame the cursor is drawn on
extern ViewportRec gMouseView;
extern BitmapRec gCombatAnimBitmap;  // combat explosions and muzzle fire, 180 x 104
extern ViewportRec gCombatAnimView;
extern BitmapRec gAnimBitmaps[kAnimBufferCount];  // unit-move animations, 180 x 50 each
extern ViewportRec gAnimViews[kAnimBufferCount];
extern u8 gFullScreenMap;            // the map is shown without the side bars
extern u8 gShadeTable[256];          // colour translation of unseen hexes by day

extern PaletteEntryRec gPaletteEntries[256];  // the current palette
extern u8* gPaletteFile;                      // the loaded palette file, kept until the next load

extern u8 gCursorFrame;               // frame of mouseshp.shp shown as the cursor
extern i8 gCursorHotX;                // added to the mouse position to place the cursor
extern i8 gCursorHotY;
extern i32 gCursorWidth;              // the cursor frame's opaque extent
extern i32 gCursorHeight;
extern RectRec gCursorRect;           // where the cursor was last drawn; right 0 while never
extern RectRec gSavedRect;            // the rectangle the save-under last saved
extern BitmapRec gMouseSaveBitmap;    // the save-under, shaped to each cursor rectangle
extern ViewportRec gMouseSaveView;
extern u8 gMouseDrawBusy;             // a cursor update runs (also held while the busy cursor is set)

extern i16 gScreenshotNumber;         // the next screenshot's number

// Creates the main window and the display with its three surfaces; 0 only when the window
// cannot be created (a display that cannot be set up is fatal).
i32 InitGraphSystem(void* instance, int showCommand);
// Builds the bitmaps and viewports over the surfaces and the animation buffers.
void SetupVfx();

// Loads and realises a palette file; a missing file is fatal, one shorter than a palette is
// refused (logged) and the current palette kept.
bool LoadPalette(const char* name);
// The colour translation of unseen hexes by day: each colour to the palette entry nearest it
// at half brightness (the lowest such entry on a tie). LoadPalette rebuilds and installs it.
void BuildShadeTable(const PaletteEntryRec palette[256], u8 out[256]);
// The core: a palette file's entries; false when the file is too short.
bool ReadPaletteFile(const u8* data, u32 size, PaletteEntryRec out[256]);

// The bytes of the screenshot file of a 640x480 frame through a palette.
void FormScreenshot(const u8* pixels, const PaletteEntryRec palette[256], u8* out /* kBmpFileSize */);
// Writes the next unused "screen%d.bmp" from the frame (nothing when pixels is null).
void TakeScreenshot(const u8* pixels);

// Copies a rectangle (right and bottom exclusive, clamped in place) of the off-screen frame to
// the display and redraws the cursor over it. 1 when it ran or was skipped for its lock, 0 when
// the program is inactive or stopping.
i32 OffscreenToPrimary(RectRec* rect, i32 unused = 0);
i32 OffscreenToPrimary(i32 left, i32 top, i32 right, i32 bottom);
void ClampRectToScreen(RectRec* rect);

// Moves the cursor to the mouse position; blit also shows it at once.
void UpdateMouseCursor(i32 blit);
// Draws the cursor frame into the mouse surface.
void drawMouse(const RectRec* rect);
// Puts the pixels under the cursor back into the mouse surface, and with blit on the display.
void RestoreUnderMouse(i32 blit);
// The save-under start-up must take for a cursor shape file: the largest cursor rectangle of its
// frames, and never less than kMouseSaveBufferSize.
u32 GetCursorSaveBufferSize(const void* mouseShapes);
