// Music by device type, the stored music volume and the fade engine: one active fade and one
// queued behind it, advanced one volume step per service call.
#include <algorithm>
#include <cstdio>

#include "platform/timers.h"
#include "tov_internal.h"

// One volume shared by all music types; TovGetMusicVolume ignores its type.
i32 gSndMusicVolume = kTovMaxMusicVolume;

namespace {

constexpr u32 kFadeOut = 0;
constexpr u32 kFadeIn = 1;
constexpr i32 kMinFadeMs = 1000;
constexpr i32 kMaxFadeMs = 32767;  // the duration is 16 bits wide
constexpr i32 kFadeSteps = 127;

// pending marks a fade waiting for the next service call to begin it, running one under way.
// followUp in gActive means that gQueued is filled.
struct TovFadeRec {
  u32 direction;
  i16 duration;
  u32 type;
  u32 track;
  u32 startTrack;
  u32 pending;
  u32 running;
  u32 followUp;
  i32 current;
  i32 starting;
  u32 startTime;
  i16 steps;
  i32 interval;
  u32 step;
};

TovFadeRec gActive = {};
TovFadeRec gQueued = {};

bool IsMusicType(u32 type) { return type == kTovMidi || type == kTovCdAudio || type == kTovStream; }

TovFadeRec MakeFade(u32 direction, u32 seconds, u32 type, u32 track, u32 startTrack) {
  TovFadeRec f{};
  f.direction = direction;
  // Multiplied in 64 bits and capped before narrowing: 40 seconds gives 40000, stored as 32767
  // rather than wrapping negative.
  f.duration = static_cast<i16>(std::min<u64>(u64{seconds} * 1000, kMaxFadeMs));
  f.type = type;
  f.track = track;
  f.startTrack = startTrack;
  return f;
}

// An idle engine takes the fade into gActive without marking it pending, which StartFade does
// next. Otherwise it goes to gQueued, already pending because nothing calls StartFade when it
// moves up. A third fade is refused with 0.
u32 QueueFade(u32 direction, u32 seconds, u32 type, u32 track, u32 startTrack) {
  if (gActive.pending == 0 && gActive.running == 0) {
    gActive = MakeFade(direction, seconds, type, track, startTrack);
    return 1;
  }
  if (gActive.followUp != 0) return 0;
  gQueued = MakeFade(direction, seconds, type, track, startTrack);
  gQueued.pending = 1;
  gActive.followUp = 1;
  return 1;
}

u32 StartFade() {
  if (!TovIsDeviceAvailableYN(gActive.type) || gActive.pending != 0 || gActive.running != 0) return 0;
  gActive.pending = 1;
  return 1;
}

void BeginFade(u32 now) {
  TovFadeRec& f = gActive;
  if (f.duration < kMinFadeMs) f.duration = kMinFadeMs;
  // Must be read before a fade-in sets the volume to 0, since that call overwrites the stored
  // volume which is the fade-in's target.
  f.starting = TovGetMusicVolume(f.type);
  f.startTime = now;
  f.running = 1;
  f.pending = 0;
  f.steps = 0;
  // 1000 ms gives 7 ms between steps. From volume 100 with step 1, the hundredth step reaches 0
  // and is due 99 * 7 = 693 ms after the start.
  f.interval = f.duration / kFadeSteps;
  f.step = std::max<u32>(static_cast<u32>(std::max(f.starting, 0)) / kFadeSteps, 1);
  if (f.direction == kFadeOut) {
    f.current = f.starting;
    return;
  }
  f.current = 0;
  TovSetMusicVolume(0, f.type);
  if (f.startTrack != 0) TovPlayMusicAtVolume(f.track, 0, f.type);
}

void EndFade() {
  gActive.running = 0;
  if (gActive.followUp == 0) return;
  // The queued record arrives with pending set, so the next TovFadeStep begins it.
  gActive = gQueued;
  gActive.followUp = 0;
  gQueued = TovFadeRec{};
}

void StepFade() {
  TovFadeRec& f = gActive;
  if (f.direction == kFadeOut) {
    f.current -= static_cast<i32>(f.step);
    if (f.current > 0) {
      TovSetMusicVolume(f.current, f.type);
      return;
    }
    const i32 starting = f.starting;
    const u32 type = f.type;
    TovSetMusicVolume(0, type);
    TovStopMusic(type);
    // Puts the stored volume back once the music has stopped, because a fade-in queued behind this
    // one reads it as its target.
    TovSetMusicVolume(starting, type);
    EndFade();
    return;
  }
  f.current += static_cast<i32>(f.step);
  if (f.current < f.starting) {
    TovSetMusicVolume(f.current, f.type);
    return;
  }
  // Sets the target itself, so a step larger than 1 cannot overshoot it.
  TovSetMusicVolume(f.starting, f.type);
  EndFade();
}

}  // namespace

void TovFadeStep() {
  if (gActive.pending == 0 && gActive.running == 0) return;
  const u32 now = timeGetTime();
  if (gActive.pending != 0) BeginFade(now);
  // Measured from the start of the fade, not from the last step, so late calls do not add up.
  // steps is 0 at first, making the first step due at once.
  const u32 due = static_cast<u32>(gActive.steps) * static_cast<u32>(gActive.interval);
  if (!TovTimeReached(now, gActive.startTime, due)) return;
  ++gActive.steps;
  StepFade();
}

u32 TovIsMusicFadingYN() { return gActive.pending != 0 || gActive.running != 0 ? 1 : 0; }

u32 TovFadeOutMusic(u32 seconds, u32 type) {
  if (!TovIsDeviceAvailableYN(type)) return 0;
  const u32 queued = QueueFade(kFadeOut, seconds, type, 0, 0);
  StartFade();
  return queued;
}

u32 TovCrossFadeMusic(u32 track, u32 seconds, u32 type) {
  if (!TovIsDeviceAvailableYN(type)) return 0;
  const u32 queued = QueueFade(kFadeOut, seconds, type, 0, 0);
  // Has to come between the two QueueFade calls: until the fade-out is pending the engine counts
  // as idle, and the fade-in would overwrite it in gActive instead of queueing behind it.
  StartFade();
  QueueFade(kFadeIn, seconds, type, track, 1);
  return queued;
}

u32 TovFadeInMusic(u32 track, u32 seconds, u32 type) {
  if (!TovIsDeviceAvailableYN(type)) return 0;
  const u32 queued = QueueFade(kFadeIn, seconds, type, track, 1);
  StartFade();
  return queued;
}

// Answers the volume now stored: unchanged for an unavailable type, 0 when the MIDI or CD call
// fails.
i32 TovSetMusicVolume(i32 volume, u32 type) {
  if (!IsMusicType(type) || !TovIsDeviceAvailableYN(type)) return gSndMusicVolume;
  volume = std::clamp(volume, 0, kTovMaxMusicVolume);
  if (type == kTovStream) {
    TovSetStreamVolumePan(volume, kTovCentrePan);
    gSndMusicVolume = volume;
  } else if (type == kTovMidi) {
    gSndMusicVolume = TovMidiSetVolume(volume) != 0 ? volume : 0;
  } else {
    gSndMusicVolume = TovSetCdVolume(volume) != 0 ? volume : 0;
  }
  return gSndMusicVolume;
}

i32 TovGetMusicVolume(u32 /*type*/) { return gSndMusicVolume; }

u32 TovIsMusicPlayingYN(u32 type) {
  if (!IsMusicType(type) || !TovIsDeviceAvailableYN(type)) return 0;
  if (type == kTovStream) return TovIsStreamPlayingYN();
  if (type == kTovMidi) return TovMidiPlaying();
  return TovCdPlaying();
}

u32 TovPlayMusicAtVolume(u32 track, i32 volume, u32 type) {
  if (!TovIsDeviceAvailableYN(type)) return 0;
  if (type == kTovStream) {
    char name[32];
    // Track 12 plays "12.mus".
    std::snprintf(name, sizeof name, "%lu.mus", static_cast<unsigned long>(track));
    return TovPlayStream(name, volume, kTovCentrePan);
  }
  if (type == kTovCdAudio) {
    return TovCdPlayTrack(track, volume);
  }
  return 0;
}

u32 TovPlayMusic(u32 track, u32 type) { return TovPlayMusicAtVolume(track, gSndMusicVolume, type); }

u32 TovStopMusic(u32 type) {
  if (!IsMusicType(type) || !TovIsDeviceAvailableYN(type)) return 0;
  if (type == kTovStream) return TovStopStream();
  if (type == kTovMidi) return TovMidiStop();
  return TovCdStop();
}

// Tests: forget both fades.
void TovResetFadesForTest() {
  // Only the records are cleared; music and stored volume stay as they are.
  gActive = TovFadeRec{};
  gQueued = TovFadeRec{};
}
