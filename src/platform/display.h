// The display: what the game asks of DirectDraw. Three 640x480 8-bit surfaces kept in memory
// (the "primary", the off-screen frame and the mouse surface), one 256-entry palette, and rectangle
// copies between the surfaces. A copy to the primary only marks it changed; the primary is
// converted through the palette and presented in an SDL window when the program next pumps,
// waits or reads the clock (gPresentHook of platform/window), at most about 60 times a second.
//
// The window is full screen on the desktop unless KORVAN_WINDOWED=1; the picture is scaled with
// its 4:3 shape kept, and mouse positions are mapped back to the 640x480 frame. Without a video
// device (SDL's dummy driver, or no SDL video at all) everything stays in memory, where tests read
// the 8-bit primary and the presented RGB picture.
#pragma once

#include "engine/types.h"

inline constexpr i32 kDisplayWidth = 640;
inline constexpr i32 kDisplayHeight = 480;
inline constexpr i32 kDisplayPitch = kDisplayWidth;  // bytes from one row of a surface to the next

// A palette entry as DirectDraw holds it.
struct PaletteEntryRec {
  u8 red, green, blue, flags;
};
static_assert(sizeof(PaletteEntryRec) == 4);

enum class DisplaySurface : u32 { Primary, Offscreen, Mouse };

// Brings up the display (window, renderer and texture; none when headless) in 640x480. False when
// a video device exists but the window or renderer cannot be had. A second call answers true.
bool OpenDisplay();
bool IsDisplayOpen();
// True when nothing is shown on a screen (tests, CI).
bool IsDisplayHeadless();
// Releases the window and what belongs to it; the surfaces and the palette are released first.
void CloseDisplay();

// Creates a 640x480 surface (cleared to 0); false without an open display.
bool CreateDisplaySurface(DisplaySurface surface);
void ReleaseDisplaySurface(DisplaySurface surface);
// The surface's top-left pixel; null when it has not been created. The memory stays valid for
// the life of the program, so a bitmap built over it never dangles.
u8* LockDisplaySurface(DisplaySurface surface);

// Fills a whole surface with one colour; false when it does not exist.
bool FillDisplaySurface(DisplaySurface surface, u8 colour);
// Says that rows [top, bottom) of the surface were written through its locked pixels, so the
// primary is presented again.
void MarkDisplayRowsChanged(DisplaySurface surface, i32 top, i32 bottom);

// Copies the rectangle [left, right) x [top, bottom) from one surface to the same place on
// another; an empty or inverted rectangle, or one outside the surfaces, copies nothing. False
// when either surface does not exist.
bool BlitDisplayRect(DisplaySurface target, DisplaySurface source, i32 left, i32 top, i32 right, i32 bottom);

// Sets the palette the primary is shown through (it replaces the one before).
void SetDisplayPalette(const PaletteEntryRec entries[256]);
void ReleaseDisplayPalette();

// Presents the primary when it changed since the last present and at least a sixtieth of a
// second has passed since then. Installed as platform/window's gPresentHook by OpenDisplay.
void DisplayPresentIfDue();

// Maps a window position to the 640x480 frame, clamped to it; false when the position lies
// outside the picture (on the bars beside it or off the window).
bool DisplayWindowToFrame(int wx, int wy, int* fx, int* fy);
// The same for a window of the given size: the picture is the largest 4:3 rectangle centred in it.
bool MapWindowToFrame(int windowWidth, int windowHeight, int wx, int wy, int* fx, int* fy);

// What was presented last: the RGB (0xRRGGBB) of a frame pixel, and the number of presents.
// Milliseconds until a changed frame is due to be presented (0 now); ~0u when none waits.
u32 DisplayMsUntilPresent();
u32 DisplayPresentedPixel(i32 x, i32 y);
u32 DisplayPresentCount();
// Tests: back to the state before OpenDisplay.
void ResetDisplayForTest();
