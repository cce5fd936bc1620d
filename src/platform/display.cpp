/*
 * Holds three 8-bit paletted surfaces in memory and shows the primary one in an SDL window, scaled
 * and centred. Changes to the primary or the palette mark a band of rows; DisplayPresentIfDue
 * later converts that band to RGB through the palette, uploads it to a texture and draws it, at a
 * limited rate. OpenDisplay must come before surfaces are created or anything is presented, and it
 * hooks up presenting and the mapping of window points to frame points. Without a real video
 * driver the same conversion and counting run, but nothing is drawn.
 */
#include "platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/timers.h"
#include "platform/window.h"

namespace {

constexpr const char* kWindowTitle = "Tidemoor";
constexpr u32 kMinPresentIntervalMs = 16;  // about 60 presents a second at most
constexpr u32 kSurfaceCount = 3;
constexpr std::size_t kSurfaceBytes = static_cast<std::size_t>(kDisplayPitch) * kDisplayHeight;
constexpr std::size_t kFramePixels = static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight;
// A window of twice the frame's size when the desktop has room for it, else the frame's size.
constexpr int kWindowedScale = 2;

struct SurfaceRec {
  std::array<u8, kSurfaceBytes> pixels;
  // Cleared on release while the pixels stay in place. Lock, fill and blit refuse a surface whose
  // flag is off.
  bool created;
};

// Static storage: the game keeps bitmaps over the surfaces' memory for its whole life.
SurfaceRec gSurfaces[kSurfaceCount];
u32 gPaletteRgb[256];               // the palette as 0xRRGGBB
std::vector<u32> gPresented;        // the picture last presented, 0xRRGGBB per frame pixel
std::vector<u8> gConverted;         // the 8-bit frame gPresented was converted from
bool gConvertAll = true;            // the palette changed: every pixel is converted again
bool gOpen = false;
bool gHeadless = true;
bool gVideoInitialised = false;
bool gPrimaryChanged = false;
// The rows of the primary changed since the last present: only they are converted again.
i32 gDirtyTop = 0;
i32 gDirtyBottom = 0;  // exclusive; equal to gDirtyTop when none
bool gEverPresented = false;
// Set around clock reads so that a present started from inside the clock returns at once.
bool gPresenting = false;
u32 gLastPresentMs = 0;
u32 gPresentCount = 0;
SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;

// The enum value is the index, so the surfaces must be numbered 0 to kSurfaceCount - 1;
// CloseDisplay counts through them the same way.
SurfaceRec& SurfaceOf(DisplaySurface surface) { return gSurfaces[static_cast<u32>(surface)]; }

bool WantsWindowYN() {
  const char* windowed = std::getenv("KORVAN_WINDOWED");
  return windowed != nullptr && std::strcmp(windowed, "1") == 0;
}

bool IsDummyDriverYN() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// The largest 4:3 rectangle centred in an area of the given size.
SDL_Rect PictureRect(int width, int height) {
  SDL_Rect r{0, 0, width, height};
  // Cross-multiplying compares the two shapes without fractions, in 64 bits so that large sizes
  // cannot overflow. At 4:3, an area of 1920x1080 is too wide and gives a 1440x1080 picture at x
  // 240; 1280x1024 is too tall and gives 1280x960 at y 32.
  if (static_cast<i64>(width) * kDisplayHeight > static_cast<i64>(height) * kDisplayWidth) {
    r.w = static_cast<int>(static_cast<i64>(height) * kDisplayWidth / kDisplayHeight);
    r.x = (width - r.w) / 2;
  } else {
    r.h = static_cast<int>(static_cast<i64>(width) * kDisplayHeight / kDisplayWidth);
    r.y = (height - r.h) / 2;
  }
  return r;
}

// Drops the inside/outside result: a point over the black bars becomes the nearest edge pixel of
// the frame.
void MapWindowToFrameInPlace(i32* x, i32* y) {
  int fx = 0, fy = 0;
  DisplayWindowToFrame(*x, *y, &fx, &fy);
  *x = fx;
  *y = fy;
}

void WindowedSize(int* width, int* height) {
  *width = kDisplayWidth;
  *height = kDisplayHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  if (usable.w >= kDisplayWidth * kWindowedScale && usable.h >= kDisplayHeight * kWindowedScale) {
    *width *= kWindowedScale;
    *height *= kWindowedScale;
  }
}

bool CreateWindowAndRenderer() {
  // SDL reads this hint when a texture is created, so it has to be set before the texture below.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // keep the pixels sharp when scaled
  int width = kDisplayWidth, height = kDisplayHeight;
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (WantsWindowYN()) {
    WindowedSize(&width, &height);
    flags |= SDL_WINDOW_RESIZABLE;
  } else {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  gWindow = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (gWindow == nullptr) {
    std::fprintf(stderr, "korvan: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  // Presents never wait for the vertical sync: the frame rate is kept by DisplayPresentIfDue.
  gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED);
  // A machine without accelerated drawing still gets a picture through the software renderer.
  if (gRenderer == nullptr) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
  if (gRenderer != nullptr) {
    gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kDisplayWidth,
                                 kDisplayHeight);
  }
  // Whatever was created before the failure is left standing; OpenDisplay destroys it.
  if (gRenderer == nullptr || gTexture == nullptr) {
    std::fprintf(stderr, "korvan: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

// Goes from the texture to the window, since each was made from the next. The null pointers make a
// second call do nothing and turn ShowOnScreen into a no-op.
void DestroyWindowAndRenderer() {
  if (gTexture != nullptr) SDL_DestroyTexture(gTexture);
  if (gRenderer != nullptr) SDL_DestroyRenderer(gRenderer);
  if (gWindow != nullptr) SDL_DestroyWindow(gWindow);
  gTexture = nullptr;
  gRenderer = nullptr;
  gWindow = nullptr;
}

// Keeps one band covering all changes: rows 10 to 20 and then 200 to 210 become 10 to 210. Callers
// must pass a non-empty range already clipped to the frame, because ConvertPrimary indexes its
// buffers with it.
void MarkPrimaryRows(i32 top, i32 bottom) {
  gPrimaryChanged = true;
  if (gDirtyBottom <= gDirtyTop) {
    gDirtyTop = top;
    gDirtyBottom = bottom;
    return;
  }
  gDirtyTop = std::min(gDirtyTop, top);
  gDirtyBottom = std::max(gDirtyBottom, bottom);
}

void MarkWholePrimary() {
  MarkPrimaryRows(0, kDisplayHeight);
  // The indices may be unchanged while their colours are not, so ConvertRow's comparison has to be
  // bypassed.
  gConvertAll = true;
}

// A full redraw copies the whole frame though most of it did not change: only the eight-pixel
// groups that differ from the frame last converted are converted again.
void ConvertRow(const u8* row, u8* converted, u32* out) {
  constexpr i32 kGroup = 8;
  // Steps in whole groups, so kDisplayWidth must be a multiple of eight or the last group would
  // run past the row.
  for (i32 x = 0; x < kDisplayWidth; x += kGroup) {
    if (!gConvertAll && std::memcmp(row + x, converted + x, kGroup) == 0) continue;
    for (i32 i = x; i < x + kGroup; ++i) out[i] = gPaletteRgb[row[i]];
    std::memcpy(converted + x, row + x, kGroup);
  }
}

void ConvertPrimary() {
  const u8* src = SurfaceOf(DisplaySurface::Primary).pixels.data();
  for (i32 y = gDirtyTop; y < gDirtyBottom; ++y) {
    // The converted buffers are packed at kDisplayWidth per row, whereas surface rows lie
    // kDisplayPitch bytes apart.
    const std::size_t at = static_cast<std::size_t>(y) * kDisplayWidth;
    ConvertRow(src + static_cast<std::size_t>(y) * kDisplayPitch, gConverted.data() + at, gPresented.data() + at);
  }
  // Clearing this is right only because MarkWholePrimary sets it together with the full row range,
  // so no row misses the new palette.
  gConvertAll = false;
}

void ShowOnScreen() {
  if (gRenderer == nullptr || gTexture == nullptr) return;
  if (gDirtyBottom > gDirtyTop) {
    const SDL_Rect rows{0, gDirtyTop, kDisplayWidth, gDirtyBottom - gDirtyTop};
    // Only the changed band is uploaded; the texture keeps its other rows from earlier presents.
    SDL_UpdateTexture(gTexture, &rows, gPresented.data() + static_cast<std::size_t>(gDirtyTop) * kDisplayWidth,
                      kDisplayWidth * static_cast<int>(sizeof(u32)));
  }
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(gRenderer, &width, &height) != 0) return;
  const SDL_Rect picture = PictureRect(width, height);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  // Clearing paints the bars around the picture, and is needed each time because SDL does not
  // preserve the back buffer after a present.
  SDL_RenderClear(gRenderer);
  SDL_RenderCopy(gRenderer, gTexture, nullptr, &picture);
  SDL_RenderPresent(gRenderer);
}

}  // namespace

bool OpenDisplay() {
  if (gOpen) return true;
  gVideoInitialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // A failed video start is not an error here: the display opens headless. Only a failure to make
  // the window or renderer on a real driver makes OpenDisplay return false.
  gHeadless = !gVideoInitialised || IsDummyDriverYN();
  if (!gHeadless && !CreateWindowAndRenderer()) {
    DestroyWindowAndRenderer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gVideoInitialised = false;
    return false;
  }
  gPresented.assign(kFramePixels, 0);
  gConverted.assign(kFramePixels, 0);
  gOpen = true;
  // Forces the first conversion. Both buffers were just zeroed, so index 0 pixels would otherwise
  // count as already converted and stay black whatever the palette says.
  MarkWholePrimary();
  gEverPresented = false;
  gPresentHook = DisplayPresentIfDue;
  gWindowToFrameHook = MapWindowToFrameInPlace;
  return true;
}

bool IsDisplayOpen() { return gOpen; }

bool IsDisplayHeadless() { return gHeadless; }

void CloseDisplay() {
  if (!gOpen) return;
  for (u32 i = 0; i < kSurfaceCount; ++i) ReleaseDisplaySurface(static_cast<DisplaySurface>(i));
  ReleaseDisplayPalette();
  // A hook is removed only if it is still the one installed here, so a replacement set by other
  // code survives.
  if (gPresentHook == DisplayPresentIfDue) gPresentHook = nullptr;
  if (gWindowToFrameHook == MapWindowToFrameInPlace) gWindowToFrameHook = nullptr;
  DestroyWindowAndRenderer();
  if (gVideoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  gVideoInitialised = false;
  gOpen = false;
}

bool CreateDisplaySurface(DisplaySurface surface) {
  if (!gOpen) return false;
  SurfaceRec& s = SurfaceOf(surface);
  s.pixels.fill(0);
  s.created = true;
  if (surface == DisplaySurface::Primary) MarkWholePrimary();
  return true;
}

void ReleaseDisplaySurface(DisplaySurface surface) { SurfaceOf(surface).created = false; }

// Writes through this pointer are not noticed; after drawing on the primary, the caller must
// report the rows with MarkDisplayRowsChanged or they may not be shown.
u8* LockDisplaySurface(DisplaySurface surface) {
  SurfaceRec& s = SurfaceOf(surface);
  return s.created ? s.pixels.data() : nullptr;
}

bool FillDisplaySurface(DisplaySurface surface, u8 colour) {
  SurfaceRec& s = SurfaceOf(surface);
  if (!s.created) return false;
  s.pixels.fill(colour);
  if (surface == DisplaySurface::Primary) MarkPrimaryRows(0, kDisplayHeight);
  return true;
}

void MarkDisplayRowsChanged(DisplaySurface surface, i32 top, i32 bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, kDisplayHeight);
  if (surface != DisplaySurface::Primary || bottom <= top) return;
  MarkPrimaryRows(top, bottom);
}

// Copies between the same coordinates on both surfaces, with right and bottom exclusive. The
// rectangle is clipped first: left -10 and right 5 copies columns 0 to 4. One that is empty after
// clipping counts as success and marks nothing.
bool BlitDisplayRect(DisplaySurface target, DisplaySurface source, i32 left, i32 top, i32 right, i32 bottom) {
  SurfaceRec& to = SurfaceOf(target);
  const SurfaceRec& from = SurfaceOf(source);
  if (!to.created || !from.created) return false;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kDisplayWidth);
  bottom = std::min(bottom, kDisplayHeight);
  if (right <= left || bottom <= top) return true;
  const std::size_t width = static_cast<std::size_t>(right - left);
  for (i32 y = top; y < bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kDisplayPitch + static_cast<std::size_t>(left);
    // Source and target may be the same surface, which memcpy does not allow.
    std::memmove(to.pixels.data() + at, from.pixels.data() + at, width);
  }
  if (target == DisplaySurface::Primary) MarkPrimaryRows(top, bottom);
  return true;
}

void SetDisplayPalette(const PaletteEntryRec entries[256]) {
  for (int i = 0; i < 256; ++i) {
    // Red 0x12, green 0x34 and blue 0x56 pack to 0x123456, the layout the texture format expects.
    gPaletteRgb[i] = static_cast<u32>(entries[i].red) << 16 | static_cast<u32>(entries[i].green) << 8 | entries[i].blue;
  }
  MarkWholePrimary();
}

void ReleaseDisplayPalette() { std::memset(gPaletteRgb, 0, sizeof gPaletteRgb); }

void DisplayPresentIfDue() {
  // The clock read below presents too; it must not come back in here.
  if (!gOpen || !gPrimaryChanged || gPresenting) return;
  gPresenting = true;
  const u32 now = timeGetTime();
  gPresenting = false;
  // Returning here keeps the change marked for a later call. The unsigned subtraction survives the
  // clock's wrap: from 0xFFFFFFF8 to 8 is 16 ms, so a present is due.
  if (gEverPresented && now - gLastPresentMs < kMinPresentIntervalMs) return;
  ConvertPrimary();
  ShowOnScreen();
  gPrimaryChanged = false;
  gDirtyTop = gDirtyBottom = 0;
  gEverPresented = true;
  gLastPresentMs = now;
  ++gPresentCount;
}

bool DisplayWindowToFrame(int wx, int wy, int* fx, int* fy) {
  int width = kDisplayWidth, height = kDisplayHeight;
  // With no window the frame's own size stands in, and points map to themselves.
  if (gWindow != nullptr) SDL_GetWindowSize(gWindow, &width, &height);
  return MapWindowToFrame(width, height, wx, wy, fx, fy);
}

bool MapWindowToFrame(int windowWidth, int windowHeight, int wx, int wy, int* fx, int* fy) {
  const SDL_Rect picture = PictureRect(windowWidth, windowHeight);
  bool inside = picture.w > 0 && picture.h > 0;
  i64 x = 0, y = 0;
  if (inside) {
    // Takes off the bar, then scales. With a picture 1440 wide at x 240, window x 960 is 720
    // pixels in, which is half the frame's width.
    x = (static_cast<i64>(wx) - picture.x) * kDisplayWidth / picture.w;
    y = (static_cast<i64>(wy) - picture.y) * kDisplayHeight / picture.h;
    // One pixel left of a picture drawn at double size gives -1 / 2 = 0, which would look like
    // column 0.
    if (wx < picture.x || wy < picture.y) inside = false;  // the division rounds toward zero
  }
  inside = inside && x < kDisplayWidth && y < kDisplayHeight;
  // The outputs are clamped even for points outside, and are 0 when the picture has no area.
  // Either pointer may be null.
  if (fx != nullptr) *fx = static_cast<int>(std::clamp<i64>(x, 0, kDisplayWidth - 1));
  if (fy != nullptr) *fy = static_cast<int>(std::clamp<i64>(y, 0, kDisplayHeight - 1));
  return inside;
}

// Tells a waiting caller how long it may sleep: all bits set when there is nothing to present, 0
// when a present is due, otherwise the rest of the interval, such as 11 after 5 ms.
u32 DisplayMsUntilPresent() {
  if (!gOpen || !gPrimaryChanged || gPresenting) return ~0u;
  if (!gEverPresented) return 0;
  gPresenting = true;
  const u32 elapsed = timeGetTime() - gLastPresentMs;
  gPresenting = false;
  return elapsed >= kMinPresentIntervalMs ? 0 : kMinPresentIntervalMs - elapsed;
}

u32 DisplayPresentedPixel(i32 x, i32 y) {
  if (gPresented.empty() || x < 0 || y < 0 || x >= kDisplayWidth || y >= kDisplayHeight) return 0;
  return gPresented[static_cast<std::size_t>(y) * kDisplayWidth + static_cast<std::size_t>(x)];
}

u32 DisplayPresentCount() { return gPresentCount; }

void ResetDisplayForTest() {
  // Does nothing if the display is already closed, so the state below is reset separately.
  CloseDisplay();
  for (SurfaceRec& s : gSurfaces) s.pixels.fill(0);
  gPresented.clear();
  gPresentCount = 0;
  gLastPresentMs = 0;
  gEverPresented = false;
  gPrimaryChanged = false;
  gDirtyTop = gDirtyBottom = 0;
}
