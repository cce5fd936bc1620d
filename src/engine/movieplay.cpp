/*
 * Plays one clip modally inside its own message loop. PlayMovie saves the game mode, switches to
 * movie mode, opens the clip and runs a loop that alternates between messages and frames until
 * gMovieDone is set. Input handled by MovieWndProc and the last frame in PlayMovieFrame both end
 * that loop through the flag. Afterwards the mode, screen and palette are put back, also when the
 * clip could not be opened or is too large.
 */
#include "engine/movieplay.h"

#include <algorithm>
#include <cstdio>

#include "engine/debuglog.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/tools.h"
#include "engine/wndproc.h"
#include "platform/window.h"
#include "sound/music_state.h"
#include "tov.h"

HMOVIE gMovie = nullptr;
u8 gMovieDone = 0;
PaletteEntryRec gMoviePalette[256] = {};

namespace {

constexpr u32 kMoviePathSize = 256;
constexpr u32 kPercent = 100;
constexpr u32 kPaletteChangedByUs = 0;  // WM_PALETTECHANGED's wParam when our window caused it

void CloseMovie() {
  if (gMovie == nullptr) return;
  MovieClose(gMovie);
  gMovie = nullptr;
}

// The program folder's smack folder, then the CD's.
HMOVIE OpenClip(const char* name) {
  char path[kMoviePathSize];
  const int n = std::snprintf(path, sizeof path, "%s\\smack\\%s", gInstallPath, name);
  if (n > 0 && static_cast<u32>(n) < sizeof path) {
    if (HMOVIE movie = MovieOpen(path, kMovieOpenAllTracks, -1)) return movie;
  }
  const int m = std::snprintf(path, sizeof path, "%c:\\smack\\%s", gCdDriveLetter, name);
  if (m <= 0 || static_cast<u32>(m) >= sizeof path) return nullptr;
  return MovieOpen(path, kMovieOpenAllTracks, -1);
}

bool FitsTheScreenYN(HMOVIE movie) { return movie->width <= kMovieMaxWidth && movie->height <= kMovieMaxHeight; }

// Messages first; a frame when one is due; otherwise a wait until the next message or frame.
void RunMovieLoop() {
  while (gMovieDone == 0) {
    MSG msg;
    if (PeekMessage(&msg)) {
      if (GetMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      continue;
    }
    if (gMovie == nullptr) return;
    // PlayMovieFrame does nothing while the program is inactive, so without this wait a due frame
    // would make the loop spin.
    if (gAppActive == 0) {
      WaitForMessageOrTimer(kMaxIdleWaitMs);
      continue;
    }
    if (MovieWait(gMovie) == 0) {
      PlayMovieFrame();
      continue;
    }
    // At least 1 ms, as a zero wait would turn this into a busy loop.
    WaitForMessageOrTimer(std::max<u32>(MovieMsUntilFrame(gMovie), 1));
  }
}

// The key that ended a clip also typed its character; it must not reach the screen that comes
// back (Esc in developer mode would end the program).
void DropTheEndingKeysCharacter() {
  MSG msg;
  // Peeking leaves the message queued, so the loop stops at the first message of another kind and
  // keeps it for the returning screen.
  while (PeekMessage(&msg) && (msg.message == WM_CHAR || msg.message == WM_SYSCHAR || msg.message == WM_KEYUP))
    GetMessage(&msg);
}

void AttachPalette() {
  // During a clip gPaletteEntries holds the clip's colours once ApplyMoviePalette has run, so this
  // puts those back.
  if (IsDisplayOpen() && LockDisplaySurface(DisplaySurface::Offscreen) != nullptr) SetDisplayPalette(gPaletteEntries);
}

void EndMovie() {
  gMovieDone = 1;
  CloseMovie();
}

}  // namespace

u32 MovieVolume() {
  const u32 music = static_cast<u32>(std::max<i16>(gMusicVolume, 0));
  const u32 master = static_cast<u32>(std::max<i16>(gMasterVolume, 0));
  // The division drops fractions before the step is applied: 10 x 35 / 100 gives 3, so 9,000,
  // while 9 x 11 / 100 gives 0 and silence. From 22 up the limit applies.
  return std::min(music * master / kPercent * kMovieVolumeStep, kMovieMaxVolume);
}

void PlayMovie(const char* name, u32 redrawRequest) {
  const u32 volume = MovieVolume();
  if (gMoviesOn == 0) return;
  if (TovIsStreamPlayingYN() != 0) TovStopStream();
  gMusicCommand = kMusicStopAfterFade;
  const u32 mode = GetGameMode();
  SetGameMode(kModeMovie);
  MovieUseSoundDriver(gSndDigitalDriver);
  gMovie = name != nullptr ? OpenClip(name) : nullptr;
  if (gMovie == nullptr) {
    DebugPrint("Unable to open ");
    DebugPrint("%s", name != nullptr ? name : "");
    DebugPrint("\n\n");
  } else if (FitsTheScreenYN(gMovie)) {
    MovieSetVolume(gMovie, kMovieAllTracks, volume, kMovieCentrePan);
    ClearPrimary();
    // An earlier clip leaves this set, and the loop would then end at once.
    gMovieDone = 0;
    RunMovieLoop();
    CloseMovie();
    DropTheEndingKeysCharacter();
  } else {
    CloseMovie();
  }
  SetGameMode(mode);
  ClearScreen();
  LoadPalette("day.pal");
  gRedrawNeeded = redrawRequest;
}

void PlayMovieFrame() {
  if (gMovie == nullptr || gAppActive == 0) return;
  if (gMovie->newPalette != 0) ApplyMoviePalette();
  // A surface that is gone skips the frame; the clip still advances.
  if (u8* primary = LockDisplaySurface(DisplaySurface::Primary)) {
    const i32 left = kScreenWidth / 2 - static_cast<i32>(gMovie->width / 2);
    const i32 top = kScreenHeight / 2 - static_cast<i32>(gMovie->height / 2);
    MovieSetTarget(gMovie, static_cast<u32>(left), static_cast<u32>(top), kDisplayPitch, gMovie->height, primary, 0);
    MovieDoFrame(gMovie);
    MarkDisplayRowsChanged(DisplaySurface::Primary, top, top + static_cast<i32>(gMovie->height));
  }
  // Frames count from 0: with 100 frames, frame 99 is the last and sets the flag instead of
  // advancing.
  if (gMovie->frameNum + 1 >= gMovie->frames)
    gMovieDone = 1;
  else
    MovieNextFrame(gMovie);
}

void ApplyMoviePalette() {
  if (gMovie == nullptr) return;
  // The clip's palette is packed in threes: entry 2 takes bytes 6, 7 and 8.
  for (u32 i = 0; i < 256; ++i)
    gMoviePalette[i] = PaletteEntryRec{gMovie->palette[i * 3], gMovie->palette[i * 3 + 1], gMovie->palette[i * 3 + 2], 0};
  std::copy(std::begin(gMoviePalette), std::end(gMoviePalette), std::begin(gPaletteEntries));
  SetDisplayPalette(gMoviePalette);
}

void ClearPrimary() { FillDisplaySurface(DisplaySurface::Primary, 0); }

void ValidateWindow() {
  // The pair validates the window; without it WM_PAINT would keep coming.
  BeginPaint();
  EndPaint();
}

i32 MovieWndProc(u32 message, u32 wParam, i32 lParam) {
  switch (message) {
    case WM_KEYDOWN: EndMovie(); return 0;
    case WM_LBUTTONUP:
      DebugPrint("I should be stopping the smacker.\n");
      EndMovie();
      return 0;
    case WM_QUERYNEWPALETTE: AttachPalette(); return 0;
    case WM_PALETTECHANGED:
      // Answering our own change would set the palette again and could bring on the same message
      // without end.
      if (wParam != kPaletteChangedByUs) AttachPalette();
      return 0;
    // Nonzero tells Windows the background is done, so no default erase covers the frame.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ValidateWindow(); return 0;
    case WM_ACTIVATEAPP:
      // Activation is still recorded, or a change during the clip would leave the display
      // believing the old state after it.
      gAppActive = wParam;
      return DefWindowProc(message, wParam, lParam);
    default: return DefWindowProc(message, wParam, lParam);
  }
}
