// Full-screen clips: the intro, the sides' introductions, briefings and the endings. A clip
// plays centred on a black screen with its own palette and sound, and ends at its last frame,
// on a key or on a left-button release; the program's palette ("day.pal") comes back after it.
#pragma once

#include "engine/types.h"
#include "platform/display.h"
#include "platform/movie.h"

inline constexpr u32 kMovieVolumeStep = 3000;  // movie volume per percent of the two volumes

extern HMOVIE gMovie;                           // the clip that plays; null when none is open
extern u8 gMovieDone;                           // a key, a click or the last frame ends the clip
extern PaletteEntryRec gMoviePalette[256];      // the clip's palette as the display takes it

// Plays the clip from the program folder's smack folder, else the CD's; afterwards the redraw
// request is set to redrawRequest. Nothing at all under "novid".
void PlayMovie(const char* name, u32 redrawRequest);
// The clip's volume from the audio settings: music x master / 100 x 3,000, at most 65,000.
u32 MovieVolume();
// The window procedure while a clip plays (game-mode bit 5).
i32 MovieWndProc(u32 message, u32 wParam, i32 lParam);
// Shows the current frame and advances; nothing while the program is inactive.
void PlayMovieFrame();
// The clip's palette into gMoviePalette and onto the display.
void ApplyMoviePalette();
// Fills the whole primary surface with colour 0.
void ClearPrimary();
// Begins and ends painting.
void ValidateWindow();
