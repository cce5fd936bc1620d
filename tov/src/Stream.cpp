// The music stream: a raw PCM file read piece by piece into two buffers that the audio layer
// plays in turn, refilled from a 54 ms window-system timer on the main thread.
#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "tov_internal.h"

// Starting a track opens its file and sets up the sample, but no audio is read until a refill call
// finds a free buffer and fills it. handedOver links the steps: 0 after a successful start, one
// more for each buffer loaded, -1 after a failed open or a stop that cut playback. Reaching the
// end of the file does not close it, so an open stream may have finished playing.
TovStreamRec gTovStream;
i32 gSndStreamVolume = kTovMaxVolume;

namespace {

// Subtracts the master's distance from 100 instead of scaling: with a master of 70, a volume of 80
// gives 50 and 20 gives 0.
i32 Mastered(i32 volume) {
  return std::max(std::min(volume, kTovMaxVolume) - (kTovMaxVolume - gTovConfig.masterVolume), 0);
}

void EndIfPlaying() {
  if (gTovStream.sample != nullptr && AIL_sample_status(gTovStream.sample) == SMP_PLAYING)
    AIL_end_sample(gTovStream.sample);
}

}  // namespace

void TovCloseStreamFile() {
  if (gTovStream.file != nullptr) std::fclose(gTovStream.file);
  gTovStream.file = nullptr;
}

u32 TovPlayStream(const char* name, i32 volume, i32 pan) {
  if (!TovIsDeviceAvailableYN(kTovStream) || gTovStream.sample == nullptr || name == nullptr) return 0;
  // Anything below zero becomes -1, which further down selects the stored volume or the centre
  // pan.
  volume = std::clamp(volume, -1, kTovMaxVolume);
  pan = std::clamp(pan, -1, kTovMaxPan);
  TovClearError();
  if (gTovStream.file != nullptr) {
    EndIfPlaying();
    TovCloseStreamFile();
  }
  AIL_init_sample(gTovStream.sample);
  i32 format = 0;
  u32 flags = 0;
  TovSampleType(gTovConfig.streamFormat, false, &format, &flags);
  AIL_set_sample_type(gTovStream.sample, format, flags);
  AIL_set_sample_playback_rate(gTovStream.sample, static_cast<i32>(gTovConfig.streamRate));
  char path[kTovNameSize];
  // A path that does not fit leaves file null and so fails like a missing file; the previous
  // stream has already ended by then.
  if (TovJoinPath(gTovConfig.streamFolder, name, path)) gTovStream.file = OpenGameFile(path, "rb");
  if (gTovStream.file == nullptr) {
    gTovStream.handedOver = -1;
    return 0;
  }
  AIL_set_sample_pan(gTovStream.sample, pan == -1 ? kTovCentrePan : pan);
  AIL_set_sample_volume(gTovStream.sample, volume == -1 ? std::min(gSndStreamVolume, kTovMaxVolume) : volume);
  gTovStream.handedOver = 0;
  return 1;
}

u32 TovStopStream() {
  if (!TovIsDeviceAvailableYN(kTovStream) || gTovStream.file == nullptr) return 0;
  if (gTovStream.sample != nullptr && AIL_sample_status(gTovStream.sample) == SMP_PLAYING) {
    AIL_end_sample(gTovStream.sample);
    TovCloseStreamFile();
    gTovStream.handedOver = -1;
    return 1;
  }
  TovCloseStreamFile();
  return 0;
}

u32 TovIsStreamPlayingYN() {
  if (!TovIsDeviceAvailableYN(kTovStream) || gTovStream.file == nullptr) return 0;
  // Until two buffers are loaded the stream counts as playing whatever the sample status, which
  // covers the gap between the start and the first refills.
  return gTovStream.handedOver < 2 || AIL_sample_status(gTovStream.sample) == SMP_PLAYING ? 1 : 0;
}

u32 TovIsStreamOpenYN() { return gTovStream.file != nullptr ? 1 : 0; }

u32 TovSetStreamVolumePan(i32 volume, i32 pan) {
  if (!TovIsDeviceAvailableYN(kTovStream) || gTovStream.sample == nullptr) return 0;
  volume = std::clamp(volume, -1, kTovMaxVolume);
  pan = std::clamp(pan, -1, kTovMaxPan);
  // Here -1 leaves the current setting alone.
  if (pan != -1) AIL_set_sample_pan(gTovStream.sample, pan);
  if (volume != -1) AIL_set_sample_volume(gTovStream.sample, Mastered(volume));
  return 1;
}

void TovSetStreamVolume(i32 volume) {
  gSndStreamVolume = std::clamp(volume, 0, kTovMaxVolume);
  if (gTovStream.sample != nullptr) AIL_set_sample_volume(gTovStream.sample, gSndStreamVolume);
}

i32 TovGetStreamVolume() { return gSndStreamVolume; }

// The slot offered is one the mixer is not reading, so the file is read straight into it.
void TovRefillStream() {
  if (gTovStream.file == nullptr || gTovStream.sample == nullptr) return;
  const i32 slot = AIL_sample_buffer_ready(gTovStream.sample);
  if (slot < 0) return;
  u8* buffer = gTovStream.buffers[slot];
  if (buffer == nullptr) return;
  // At the default 10,000 bytes and 22,050 one-byte samples a second, a buffer lasts about 450 ms,
  // some eight timer periods. Past the end got is 0, and that empty buffer is still handed over
  // and counted.
  const std::size_t got = std::fread(buffer, 1, gTovConfig.streamBufferSize, gTovStream.file);
  AIL_load_sample_buffer(gTovStream.sample, static_cast<u32>(slot), buffer, static_cast<u32>(got));
  ++gTovStream.handedOver;
}

void TovRefillTick(u32 /*id*/) { TovRefillStream(); }
