/*
 * Directs the music by polling: each UpdateMusic call compares the wanted theme and command with
 * those last acted on, and takes at most one step towards them. A change of theme thus spans
 * several calls: one starts the fade, those during the fade return at once, and one after it
 * starts the new theme. While the gameplay theme lasts, each piece that ends is followed by an
 * announcer clip or a music track. A change is asked for by setting the theme, variant and command
 * globals.
 */
#include "sound/music.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "engine/debuglog.h"
#include "engine/dice.h"
#include "engine/soundfx.h"
#include "engine/startup.h"
#include "platform/timers.h"
#include "sound/ambience.h"
#include "tov.h"
#include "world/scenfile.h"

u32 gMusicTheme = kMusicThemeNone;  // nothing plays until the main menu asks for the title
u32 gMusicVariant = kMusicVariantAxis;
u32 gMusicCommand = kMusicPlay;
u32 gMusicLastTheme = kMusicThemeNone;
u32 gMusicLastCommand = kMusicPlay;
// 0 means an announcer clip is due next; 1 to 4 mean music.
i16 gMusicPieceCount = 0;

namespace {

constexpr u32 kMainTracks[] = {1, 2, 3, 4, 5, 6, 7};
constexpr u32 kAlternateTracks[] = {10, 11, 12};
constexpr u32 kOneShotA[] = {20, 30};  // variant 2, else
constexpr u32 kOneShotB[] = {21, 31};
// Draws run from 0 to 1999 and those from 1001 up choose the alternate tracks, so nearly half do.
constexpr i32 kAlternateDraw = 2000;
constexpr i32 kAlternateAbove = 1000;
constexpr i32 kPiecesPerAnnouncer = 4;
constexpr std::size_t kAudioLineSize = 100;

// Only the first count entries of clips are filled; the rest are 0 and must not be drawn.
struct AnnouncerGroupRec {
  u32 count;
  u32 clips[8];
};

// Group 2 keeps 201 and lacks 210, as the clips were numbered.
constexpr AnnouncerGroupRec kAnnouncers[] = {
    {6, {300, 301, 302, 303, 304, 305}},
    {5, {208, 209, 201, 211, 212}},
    {2, {400, 401}},
    {4, {500, 501, 502, 503}},
    {5, {600, 601, 602, 603, 604}},
    {4, {700, 701, 702, 703}},
    {4, {800, 801, 802, 803}},
    {4, {900, 901, 902, 903}},
    {8, {200, 201, 202, 203, 204, 205, 206, 207}},
};
constexpr i32 kAnnouncerGroups = static_cast<i32>(std::size(kAnnouncers));

// Groups count from 1, and no clip or track is numbered 0, so the first group, clip and track are
// not taken for repeats.
i16 gLastAnnouncerGroup = 0;
i16 gLastAnnouncerClip = 0;
i16 gLastGameplayTrack = 0;
i16 gLastPick = 0;

void PlayNextPiece(u32 variant) {
  AudioDebugf("DJ - gameplay music stopped ready to pick announcer=%d or music...\n", gMusicPieceCount);
  if (gMusicPieceCount == 0) {
    const u32 clip = MusicGetRandomAnnouncer(gScenarioNumber);
    MusicDoPlay(clip);
    AudioDebugf("DJ - Playing ANNOUNCER #: %ld\n", static_cast<long>(clip));
    gMusicPieceCount = 1;
    return;
  }
  // After an announcer the count is 1; four tracks take it through 2, 3 and 4 and back to 0, and
  // the next piece is an announcer again.
  if (++gMusicPieceCount > kPiecesPerAnnouncer) gMusicPieceCount = 0;
  const u32 track = MusicPickTrack(kMusicThemeGameplay, variant);
  MusicDoPlay(track);
  AudioDebugf("DJ - Playing MUSIC #: %ld\n", static_cast<long>(track));
}

// Step 5: what plays against what is wanted.
void FollowTheme(u32 variant, u32* theme) {
  const bool playing = TovIsMusicPlayingYN(kTovStream) != 0;
  // While the old music fades, gMusicLastTheme stays as it was, so later calls come back here and
  // start the new theme once the stream is silent.
  if (*theme != gMusicLastTheme) {
    if (playing) {
      AudioDebugf("DJ - Starting %d second fade out\n", static_cast<int>(kMusicFadeSeconds));
      TovFadeOutMusic(kMusicFadeSeconds, kTovStream);
      return;
    }
    MusicDoPlay(MusicPickTrack(*theme, variant));
    AudioDebugf("DJ - theme has changed and music has stopped...\n");
    // A one-shot hands over to gameplay by rewriting the caller's theme. If gameplay was also the
    // last theme, the next call sees no change, lets the piece play out and goes on with
    // PlayNextPiece.
    if (*theme == kMusicThemeOneShotA || *theme == kMusicThemeOneShotB)
      *theme = kMusicThemeGameplay;
    else
      gMusicLastTheme = *theme;
    return;
  }
  if (playing) return;
  if (*theme == kMusicThemeTitle) {
    if (TovIsStreamPlayingYN() != 0) return;
    AudioDebugf("DJ - Repeat playing title theme\n");
    MusicDoPlay(kTitleTrack);
  } else if (*theme == kMusicThemeGameplay) {
    PlayNextPiece(variant);
  }
}

}  // namespace

// Lines are cut to 99 characters. The finished text goes out through "%s", so a percent sign in it
// is not read as a format again.
void AudioDebugf(const char* format, ...) {
  char line[kAudioLineSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  DebugPrint("%s", line);
}

// The last value is shared by every kind of draw here: after announcer group 2 is drawn, the next
// draw cannot give clip index 2.
i32 MusicPick(i32 upper, i32 lower) {
  const i32 span = upper - lower > 1 ? upper - lower : 1;
  i32 value = lower + GetPresentationRandom(span);
  // A span of one has nothing else to give.
  while (span > 1 && value == gLastPick) value = lower + GetPresentationRandom(span);
  gLastPick = static_cast<i16>(value);
  return value;
}

// The track itself is compared, because the index MusicPick remembers may come from another table
// or from an announcer draw. The limit of one repeat test per draw is why this loops.
u32 MusicMakeRandomSelection(u32 variant) {
  for (;;) {
    u32 track;
    if (variant == kMusicVariantAllied)
      track = kMainTracks[MusicPick(std::size(kMainTracks), 0)];
    else if (MusicPick(kAlternateDraw, 0) > kAlternateAbove)
      track = kAlternateTracks[MusicPick(std::size(kAlternateTracks), 0)];
    else
      track = kMainTracks[MusicPick(std::size(kMainTracks), 0)];
    if (static_cast<i16>(track) != gLastGameplayTrack) {
      gLastGameplayTrack = static_cast<i16>(track);
      return track;
    }
    AudioDebugf("DJ - MusicMakeRandomSelection() ***TRAPPED*** similer selection!!!\n");
  }
}

u32 MusicGetRandomAnnouncer(u32 /*scenario*/) {
  // The upper bound is exclusive, so this draws groups 1 to 9; the table is indexed with group -
  // 1.
  i32 group = MusicPick(kAnnouncerGroups + 1, 1);
  while (group == gLastAnnouncerGroup) {
    AudioDebugf("DJ -  MusicGetRandomAnnouncer() - REROLL SIDE - side=%d lastSide=%d\n", group, gLastAnnouncerGroup);
    group = MusicPick(kAnnouncerGroups + 1, 1);
  }
  gLastAnnouncerGroup = static_cast<i16>(group);
  const AnnouncerGroupRec& clips = kAnnouncers[group - 1];
  AudioDebugf("DJ -  MusicGetRandomAnnouncer() - side=%d\n", group);
  u32 clip = clips.clips[MusicPick(static_cast<i32>(clips.count), 0)];
  // Needed across groups as well: clip 201 is in both group 2 and group 9.
  while (static_cast<i16>(clip) == gLastAnnouncerClip) {
    AudioDebugf("DJ -  MusicGetRandomAnnouncer() - REROLL SELECTION - selection=%d lastSelection=%d\n",
                static_cast<int>(clip), gLastAnnouncerClip);
    AudioDebugf("DJ -  MusicGetRandomAnnouncer() - side=%d\n", group);
    clip = clips.clips[MusicPick(static_cast<i32>(clips.count), 0)];
  }
  gLastAnnouncerClip = static_cast<i16>(clip);
  AudioDebugf("DJ -  MusicGetRandomAnnouncer() - selection=%d side=%d\n", static_cast<int>(clip), group);
  return clip;
}

u32 MusicPickTrack(u32 theme, u32 variant) {
  // Picks the column of the one-shot tables: kMusicThemeOneShotA gives 20 for the Allied variant
  // and 30 for any other.
  const u32 side = variant == kMusicVariantAllied ? 0 : 1;
  switch (theme) {
    case kMusicThemeGameplay: return MusicMakeRandomSelection(variant);
    case kMusicThemeTitle: return kTitleTrack;
    case kMusicThemeOneShotA: return kOneShotA[side];
    case kMusicThemeOneShotB: return kOneShotB[side];
    default: return 0;
  }
}

// Serves tracks and announcer clips alike: clip 300 is the stream "300.mus". Music that is still
// playing is cross-faded rather than cut off.
void MusicDoPlay(u32 track) {
  if (TovIsMusicPlayingYN(kTovStream) != 0) {
    TovCrossFadeMusic(track, kMusicFadeSeconds, kTovStream);
    AudioDebugf("DJ - MusicDoPlay() - XFade Playing %ld\n", static_cast<long>(track));
    return;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%d.mus", static_cast<int>(track));
  if (TovPlayStream(name, TovGetMusicVolume(kTovStream), -1) != 0)
    AudioDebugf("DJ - MusicDoPlay() - Playing %s\n", name);
  else
    AudioDebugf("DJ - MusicDoPlay() - Error starting stream: %s\n", name);
}

void MusicRunDJ(u32 variant, u32* theme, u32* command) {
  // Nothing is decided during a fade; the theme and command stay set and are handled by a later
  // call.
  if (TovIsMusicFadingYN() != 0) return;
  if (*command == kMusicStopAfterFade) {
    // The fade starts only on the first call with this command; later calls find it already noted
    // and keep the silence.
    if (gMusicLastCommand != kMusicStopAfterFade && TovIsMusicPlayingYN(kTovStream) != 0)
      TovFadeOutMusic(kMusicFadeSeconds, kTovStream);
    gMusicLastCommand = kMusicStopAfterFade;
    return;
  }
  if (*command == kMusicStopAtOnce) {
    // The command is rewritten to kMusicStopAfterFade, so the stop happens once and the music
    // stays off until kMusicPlay is set.
    gMusicLastTheme = kMusicThemeNone;
    *command = kMusicStopAfterFade;
    gMusicLastCommand = kMusicStopAfterFade;
    if (TovIsStreamPlayingYN() != 0) TovStopStream();
    return;
  }
  if (*command == kMusicPlay && gMusicLastCommand == kMusicStopAfterFade) {
    // Forgetting the last theme makes FollowTheme see a change, so the wanted theme starts anew
    // even if it is the one that was stopped.
    gMusicLastTheme = kMusicThemeNone;
    gMusicLastCommand = kMusicPlay;
  }
  FollowTheme(variant, theme);
}

void UpdateMusic() {
  if (gSoundAvailable == 0) return;
  MusicRunDJ(gMusicVariant, &gMusicTheme, &gMusicCommand);
  TovService();
}

void StopMusicAndAmbience() {
  gMusicCommand = kMusicStopAtOnce;
  AmbiHalt();
  PlaySoundEffect(kClosingSound, kClosingSoundVolume, kSoundDefault);
  // Holds the program for kMusicStopWaitMs before the stream is stopped. The unsigned difference
  // survives a wrap of the timer: from 0xFFFFFFF0 to 0x10 is still 32 ms.
  const u32 start = timeGetTime();
  while (timeGetTime() - start < kMusicStopWaitMs) {
  }
  MusicRunDJ(gMusicVariant, &gMusicTheme, &gMusicCommand);
}

void ResetMusicDirectorForTest() {
  gMusicTheme = kMusicThemeNone;
  gMusicVariant = kMusicVariantAxis;
  gMusicCommand = kMusicPlay;
  gMusicLastTheme = kMusicThemeNone;
  gMusicLastCommand = kMusicPlay;
  gMusicPieceCount = 0;
  gLastAnnouncerGroup = 0;
  gLastAnnouncerClip = 0;
  gLastGameplayTrack = 0;
  gLastPick = 0;
}
