// The music director: a small state machine that runs a step on every idle pass and plays the
// title theme at the main menu and announcer clips and gameplay tracks during a game, steered
// only by the theme, the command and the variant below.
#pragma once

#include "engine/types.h"
#include "sound/music_state.h"

inline constexpr u32 kMusicThemeNone = 0;
inline constexpr u32 kMusicThemeTitle = 1;
inline constexpr u32 kMusicThemeOneShotA = 2;
inline constexpr u32 kMusicThemeOneShotB = 3;
inline constexpr u32 kMusicThemeGameplay = 4;

inline constexpr u32 kMusicVariantAxis = 1;
inline constexpr u32 kMusicVariantAllied = 2;  // the main table only

inline constexpr u32 kMusicFadeSeconds = 5;
inline constexpr u32 kTitleTrack = 100;

extern u32 gMusicTheme;    // kMusicTheme*
extern u32 gMusicVariant;  // the gameplay music's side: 1 axis, 2 allied, else the first side

// The director's own memory.
extern u32 gMusicLastTheme;    // the theme whose music was last started
extern u32 gMusicLastCommand;  // the command the last step saw
extern i16 gMusicPieceCount;   // 0: an announcer clip comes next; 1..4 tracks since the last one

inline constexpr i32 kClosingSound = 3002;      // played as music and ambience stop
inline constexpr i32 kClosingSoundVolume = 127;  // full volume: the library clamps it to 100
inline constexpr u32 kMusicStopWaitMs = 128;     // the stop takes hold within this wait

// The per-frame music pump: one director step and the library's service, when sound is
// available at all. Long operations call it too, so music and fades keep going.
void UpdateMusic();
// One step of the director; it may rewrite the theme (2 and 3 become 4) and the command (2
// becomes 0).
void MusicRunDJ(u32 variant, u32* theme, u32* command);
// Cross-fades to the track when music plays, else starts it.
void MusicDoPlay(u32 track);
u32 MusicPickTrack(u32 theme, u32 variant);
u32 MusicMakeRandomSelection(u32 variant);
u32 MusicGetRandomAnnouncer(u32 scenario);
// lower .. upper-1, never the value it returned last.
i32 MusicPick(i32 upper, i32 lower);
// A debug-log line of at most 99 characters.
void AudioDebugf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stops the music and the ambient loop with the closing effect, before a campaign's movies and
// briefings. Blocks the main thread for the wait.
void StopMusicAndAmbience();

// Tests: the director and its pickers as a fresh program has them.
void ResetMusicDirectorForTest();
