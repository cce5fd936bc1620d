/*
 * Mixes the game's sound samples in software to 16-bit stereo and passes the result to SDL's audio
 * callback, or to AilRenderFrames under the capture back end. After AIL_startup and
 * AIL_waveOutOpen a caller allocates a handle, sets it up, and either starts it on one block of
 * data or feeds it through two alternating buffers. The setters change an AilSample under gLock,
 * and the mixer picks the change up at its next block. MIDI is absent: opening it fails and the
 * sequence calls do nothing.
 */
#include "platform/ail.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/files.h"

// Has no state of its own; the address of gDriver serves as the handle that
// AIL_allocate_sample_handle checks.
struct AilDriver {
  int unused;
};

// One voice, which plays either a single block (data, length and the loop fields) or a stream
// (slots, order and queued). The first buffer load makes it a stream, and AIL_init_sample makes it
// a block voice again.
struct AilSample {
  // The sound data belongs to the caller and is not copied; bytes is already cut to whole frames.
  struct SlotRec {
    const u8* data;
    u32 bytes;
  };
  bool inUse = false;
  i32 type = DIG_F_MONO_16;
  u32 flags = DIG_PCM_SIGN;
  const u8* data = nullptr;
  u32 length = 0;
  u32 rate = kAilOutputRate;
  i32 volume = kAilMaxVolume;
  i32 pan = kAilCentrePan;
  // The number of times the block plays in all; 0 repeats it without end.
  i32 loopCount = 1;
  // Passes left including the current one, reloaded from loopCount at each start.
  i32 loopsLeft = 1;
  u32 status = SMP_DONE;
  u64 position = 0;  // in frames, 16 bits of fraction
  // A stream voice: the slots in the order they were loaded.
  bool stream = false;
  // Indexed by the caller's buffer number, 0 or 1, not by playing order.
  SlotRec slots[2] = {};
  // Only the first queued entries count; order[0] is the buffer playing now.
  u32 order[2] = {};
  u32 queued = 0;
  // An empty load has announced the end: no more buffers are taken, and the voice is done once the
  // queue drains.
  bool endQueued = false;
};

namespace {

constexpr u32 kFractionBits = 16;
constexpr u64 kFractionOne = u64{1} << kFractionBits;
constexpr u16 kDeviceFrames = 1024;
constexpr i32 kGainScale = kAilMaxVolume * kAilMaxVolume;  // full volume at either side
constexpr u32 kGainShift = 15;
constexpr i32 kPanSpanLeft = kAilCentrePan;               // 0..64 brings the right side up
constexpr i32 kPanSpanRight = kAilMaxPan - kAilCentrePan;  // 64..127 takes the left side down

// Device plays through SDL. Capture opens no device and mixes only when AilRenderFrames asks for
// it.
enum class BackEnd { Device, Capture };

// Everything AIL_shutdown discards. The back end choice and the capture options lie outside it and
// so survive a shutdown.
struct LayerRec {
  bool started = false;
  bool driverOpen = false;
  AilFormatRec opened = {};
  SDL_AudioDeviceID device = 0;
  bool sdlAudio = false;
  // Held by pointer because a handle is the record's address, which must not move when the vector
  // grows. Released records stay here for reuse.
  std::vector<std::unique_ptr<AilSample>> samples;
  std::vector<i32> mix;  // the mixer's sums, kept so the audio thread allocates once
};

// The device lock: the mixer in the audio thread and every call below take it.
std::mutex gLock;
LayerRec gLayer;
AilDriver gDriver;
BackEnd gBackEnd = BackEnd::Device;
AilCaptureOptionsRec gCapture;

// Looks the handle up instead of following it, so null, released and unknown handles give null.
// Once a record is reused, an old copy of its handle matches again and reaches the new voice. The
// caller holds gLock.
AilSample* Find(HSAMPLE sample) {
  if (sample == nullptr) return nullptr;
  for (const auto& s : gLayer.samples)
    if (s.get() == sample && s->inUse) return s.get();
  return nullptr;
}

// 1, 2 or 4 bytes. It has to agree with KindOf and FrameBytes, or the mixer would step through the
// data at the wrong stride.
u32 BytesPerFrame(const AilSample& s) {
  const u32 bytes = (s.type == DIG_F_MONO_8 || s.type == DIG_F_STEREO_8) ? 1 : 2;
  const u32 channels = (s.type == DIG_F_STEREO_8 || s.type == DIG_F_STEREO_16) ? 2 : 1;
  return bytes * channels;
}

struct GainRec {
  i32 left;
  i32 right;
};

// Q15 gains of both sides from the volume and the pan.
GainRec Gains(const AilSample& s) {
  // Works as a balance control: the centre leaves both sides full, and moving away lowers only the
  // far side. At full volume and pan 64 both gains are 32768, which the later shift by 15 turns
  // into exactly 1; pan 32 keeps the left and roughly halves the right.
  const i32 panLeft = s.pan <= kAilCentrePan ? kAilMaxVolume : (kAilMaxPan - s.pan) * kAilMaxVolume / kPanSpanRight;
  const i32 panRight = s.pan >= kAilCentrePan ? kAilMaxVolume : s.pan * kAilMaxVolume / kPanSpanLeft;
  const i64 scale = i64{1} << kGainShift;
  return GainRec{static_cast<i32>(i64{s.volume} * panLeft * scale / kGainScale),
                 static_cast<i32>(i64{s.volume} * panRight * scale / kGainScale)};
}

// Source frames per output frame, in the same fixed point as position: a sample at half the output
// rate gives 32768, one at the full rate 65536.
u64 Step(const AilSample& s) { return (u64{s.rate} << kFractionBits) / kAilOutputRate; }

// Past the end: loop back, or the sample is done (false).
bool SettleSample(AilSample& s, u64 end) {
  // Subtracting the length instead of zeroing keeps the overshoot, so a loop does not drift. The
  // loop may wrap more than once when the sample is shorter than one step.
  while (s.position >= end) {
    // With loopCount 2 the first end lowers loopsLeft to 1 and wraps, and the second lowers it to
    // 0 and stops. A loopCount of 0 skips the countdown.
    if (s.loopCount != 0 && --s.loopsLeft <= 0) {
      s.status = SMP_DONE;
      return false;
    }
    s.position -= end;
  }
  return true;
}

// One value at p: 16-bit values may sit at any address, so they are copied out.
enum class Kind { Mono8, Stereo8, Mono16, Stereo16 };

template <Kind K>
inline i32 Value(const u8* p, bool signed8) {
  if constexpr (K == Kind::Mono8 || K == Kind::Stereo8) {
    // 8-bit values are brought to the 16-bit range, with unsigned data resting at 128: unsigned
    // 192 becomes 64 * 256 = 16384.
    return signed8 ? static_cast<i32>(static_cast<i8>(p[0])) * 256 : (static_cast<i32>(p[0]) - 128) * 256;
  } else {
    i16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
}

template <Kind K>
constexpr u32 FrameBytes() {
  return K == Kind::Mono8 ? 1 : (K == Kind::Mono16 || K == Kind::Stereo8) ? 2 : 4;
}

// n frames from data (total frames long) at the position, stepping it; the caller has made sure
// the position stays inside the data for all n. Linear interpolation with the next frame, when
// there is one; a 15-bit fraction keeps the products inside 32 bits.
template <Kind K>
void MixRun(const u8* data, u32 total, u64* position, u64 step, GainRec gain, bool signed8, i32* mix, u32 n) {
  constexpr bool kStereo = K == Kind::Stereo8 || K == Kind::Stereo16;
  constexpr u32 kBytes = FrameBytes<K>();
  // Offset of the right value within a stereo frame: 1 byte for 8-bit data, 2 for 16-bit.
  constexpr u32 kHalf = kBytes / 2;
  u64 pos = *position;
  // The position is tested as well as the step, since a voice whose rate changed while playing can
  // stand between two frames.
  if (step == kFractionOne && (pos & (kFractionOne - 1)) == 0) {
    // At the output's own rate every frame falls on a source frame: nothing to interpolate.
    const u8* at = data + static_cast<std::size_t>(pos >> kFractionBits) * kBytes;
    for (u32 f = 0; f < n; ++f, at += kBytes) {
      const i32 l = Value<K>(at, signed8);
      const i32 r = kStereo ? Value<K>(at + kHalf, signed8) : l;
      // Added, not stored, because mix already holds the other voices.
      mix[2 * f] += (l * gain.left) >> kGainShift;
      mix[2 * f + 1] += (r * gain.right) >> kGainShift;
    }
    *position = pos + u64{n} * step;
    return;
  }
  for (u32 f = 0; f < n; ++f) {
    const u32 index = static_cast<u32>(pos >> kFractionBits);
    // Drops one bit to get a 15-bit fraction: position 98304 gives index 1 and fraction 16384,
    // halfway between frames 1 and 2.
    const i32 fraction = static_cast<i32>((pos & (kFractionOne - 1)) >> 1);
    const u8* at = data + static_cast<std::size_t>(index) * kBytes;
    // The last frame is paired with itself, so nothing past the data is read; the start of a loop
    // or of the next buffer is not blended in.
    const u8* next = index + 1 < total ? at + kBytes : at;
    const i32 l0 = Value<K>(at, signed8);
    // Two values differ by at most 65535, and 65535 * 32767 = 2147385345 just fits in an i32.
    const i32 l = l0 + (((Value<K>(next, signed8) - l0) * fraction) >> 15);
    i32 r = l;
    if constexpr (kStereo) {
      const i32 r0 = Value<K>(at + kHalf, signed8);
      r = r0 + (((Value<K>(next + kHalf, signed8) - r0) * fraction) >> 15);
    }
    mix[2 * f] += (l * gain.left) >> kGainShift;
    mix[2 * f + 1] += (r * gain.right) >> kGainShift;
    pos += step;
  }
  *position = pos;
}

Kind KindOf(const AilSample& s) {
  switch (s.type) {
    case DIG_F_MONO_8: return Kind::Mono8;
    case DIG_F_STEREO_8: return Kind::Stereo8;
    case DIG_F_STEREO_16: return Kind::Stereo16;
    default: return Kind::Mono16;
  }
}

// Picks the mixing loop compiled for the voice's format once per run, so the loop has no format
// test per frame.
void Run(const AilSample& s, const u8* data, u32 total, u64* position, u64 step, GainRec gain, i32* mix, u32 n) {
  const bool signed8 = (s.flags & DIG_PCM_SIGN) != 0;
  switch (KindOf(s)) {
    case Kind::Mono8: MixRun<Kind::Mono8>(data, total, position, step, gain, signed8, mix, n); break;
    case Kind::Stereo8: MixRun<Kind::Stereo8>(data, total, position, step, gain, signed8, mix, n); break;
    case Kind::Mono16: MixRun<Kind::Mono16>(data, total, position, step, gain, signed8, mix, n); break;
    case Kind::Stereo16: MixRun<Kind::Stereo16>(data, total, position, step, gain, signed8, mix, n); break;
  }
}

// Output frames until the position reaches end, at most left.
u32 FramesBefore(u64 position, u64 end, u64 step, u32 left) {
  // Rounds up, because a frame starting anywhere before end still counts: 100000 units left at
  // step 65536 give 2. Callers settle the position below end first, so the result is at least 1
  // and their loops advance.
  const u64 before = (end - position + step - 1) / step;
  return before < left ? static_cast<u32>(before) : left;
}

void MixSample(AilSample& s, i32* mix, u32 frames) {
  const u32 total = s.length / BytesPerFrame(s);
  // With an end of 0, SettleSample could never bring an endless loop's position below it.
  if (total == 0) {
    s.status = SMP_DONE;
    return;
  }
  const GainRec gain = Gains(s);
  const u64 step = Step(s);
  const u64 end = u64{total} << kFractionBits;
  u32 f = 0;
  // Each turn runs to the end of the sample or of the block, whichever comes first, so one block
  // can hold several loops.
  while (f < frames) {
    if (!SettleSample(s, end)) return;
    const u32 n = FramesBefore(s.position, end, step, frames - f);
    Run(s, s.data, total, &s.position, step, gain, mix + 2 * static_cast<std::size_t>(f), n);
    f += n;
  }
  // A sample that has just played its last frame reports done at once.
  SettleSample(s, end);
}

// Leaves the old order[1] behind; the lowered count makes it meaningless. The popped buffer number
// can now be loaded again.
void PopSlot(AilSample& s) {
  s.order[0] = s.order[1];
  --s.queued;
}

// Drained slots go back to the caller at once; false on an empty queue, which is the end once
// a 0-byte load came, else an underrun (silence, still playing).
bool SettleStream(AilSample& s, u32 frameBytes) {
  while (s.queued > 0) {
    const AilSample::SlotRec& slot = s.slots[s.order[0]];
    const u64 end = u64{slot.bytes / frameBytes} << kFractionBits;
    if (s.position < end) return true;
    // The overshoot carries into the next buffer: a 100-frame buffer left at 100.5 continues at
    // 0.5 in the one after.
    s.position -= end;
    PopSlot(s);
  }
  // After a gap the next buffer loaded starts at its first frame.
  s.position = 0;
  if (s.endQueued) s.status = SMP_DONE;
  return false;
}

void MixStream(AilSample& s, i32* mix, u32 frames) {
  const GainRec gain = Gains(s);
  const u64 step = Step(s);
  const u32 frameBytes = BytesPerFrame(s);
  u32 f = 0;
  while (f < frames) {
    // The end, or an underrun: silence for the rest of this mix.
    if (!SettleStream(s, frameBytes)) return;
    const AilSample::SlotRec& slot = s.slots[s.order[0]];
    const u32 total = slot.bytes / frameBytes;
    const u32 n = FramesBefore(s.position, u64{total} << kFractionBits, step, frames - f);
    Run(s, slot.data, total, &s.position, step, gain, mix + 2 * static_cast<std::size_t>(f), n);
    f += n;
  }
  // Frees a buffer that ended exactly with this block now, so AIL_sample_buffer_ready offers it
  // before the next mix.
  SettleStream(s, frameBytes);
}

// Caller holds the lock.
void MixLocked(i16* out, u32 frames) {
  std::vector<i32>& mix = gLayer.mix;
  // Zeroes the sums, since the voices only add to them.
  mix.assign(static_cast<std::size_t>(frames) * kAilOutputChannels, 0);
  for (const auto& s : gLayer.samples) {
    if (!s->inUse || s->status != SMP_PLAYING) continue;
    if (s->stream)
      MixStream(*s, mix.data(), frames);
    else
      MixSample(*s, mix.data(), frames);
  }
  // Clamped once, after all voices are summed: 30000 + 10000 becomes 32767 instead of wrapping to
  // a negative value.
  for (std::size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<i16>(std::clamp(mix[i], i32{INT16_MIN}, i32{INT16_MAX}));
}

// Runs on SDL's audio thread. SDL gives the size in bytes, so 4096 bytes of 16-bit stereo are 1024
// frames.
void DeviceCallback(void* /*user*/, Uint8* stream, int bytes) {
  std::lock_guard<std::mutex> lock(gLock);
  MixLocked(reinterpret_cast<i16*>(stream), static_cast<u32>(bytes) / (kAilOutputChannels * sizeof(i16)));
}

// The basic limits hold for both back ends; the list of refused formats counts only under capture
// and needs an exact match of all three fields.
bool FormatIsRefused(const AilFormatRec& f) {
  if (f.bits != 8 && f.bits != 16) return true;
  if (f.channels != 1 && f.channels != 2) return true;
  if (f.rate < kAilMinRate || f.rate > kAilMaxRate) return true;
  if (gBackEnd != BackEnd::Capture) return false;
  for (u32 i = 0; i < gCapture.refusedCount && i < kAilCaptureFormatSlots; ++i) {
    const AilFormatRec& r = gCapture.refused[i];
    if (r.rate == f.rate && r.bits == f.bits && r.channels == f.channels) return true;
  }
  return false;
}

// Call without gLock: the callback can run as soon as the device is unpaused, and it takes the
// lock.
bool OpenDevice() {
  if (!gLayer.sdlAudio) return false;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kAilOutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(kAilOutputChannels);
  want.samples = kDeviceFrames;
  want.callback = &DeviceCallback;
  SDL_AudioSpec have{};
  // SDL converts our fixed output to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) return false;
  gLayer.device = device;
  // SDL opens a device paused, so without this no callback would come.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseDevice() {
  SDL_AudioDeviceID device = 0;
  {
    // Taking the id and zeroing it in one locked step means a second close finds nothing to do.
    std::lock_guard<std::mutex> lock(gLock);
    device = gLayer.device;
    gLayer.device = 0;
  }
  // Closing waits for the audio thread, which may be waiting for the lock: never hold it here.
  if (device != 0) SDL_CloseAudioDevice(device);
}

u32 InUseCount() {
  u32 n = 0;
  for (const auto& s : gLayer.samples) n += s->inUse ? 1 : 0;
  return n;
}

// A negative rate is made 0 first; cast directly it would become a huge number and clamp to the
// maximum.
u32 ClampRate(i32 rate) { return std::clamp<u32>(rate < 0 ? 0 : static_cast<u32>(rate), kAilMinRate, kAilMaxRate); }

}  // namespace

// Returns 1 even when SDL audio does not start; that failure shows up later, when AIL_waveOutOpen
// cannot open a device. Repeated calls change nothing.
i32 AIL_startup() {
  std::lock_guard<std::mutex> lock(gLock);
  if (gLayer.started) return 1;
  gLayer.started = true;
  if (gBackEnd == BackEnd::Device) gLayer.sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return 1;
}

void AIL_shutdown() {
  // Stops the audio thread before the samples are destroyed, and before the lock is taken.
  CloseDevice();
  std::lock_guard<std::mutex> lock(gLock);
  if (!gLayer.started) return;
  if (gLayer.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Destroys every voice record, so handles from before are no longer found.
  gLayer = LayerRec{};
}

i32 AIL_waveOutOpen(HDIGDRIVER* driver, void* /*reserved*/, i32 /*deviceId*/, const PCMWAVEFORMAT* format) {
  // Returns 0 on success and 1 on any refusal, with *driver left null in that case when there is
  // one to write.
  if (driver == nullptr) return 1;
  *driver = nullptr;
  if (format == nullptr || format->wFormatTag != WAVE_FORMAT_PCM) return 1;
  std::unique_lock<std::mutex> lock(gLock);
  // One driver at a time; it stays open until AIL_shutdown.
  if (!gLayer.started || gLayer.driverOpen) return 1;
  // The requested format is checked and remembered for the queries, but the mixer's output stays
  // the same whatever is asked for.
  const AilFormatRec asked{format->nSamplesPerSec, format->wBitsPerSample, format->nChannels};
  if (FormatIsRefused(asked)) return 1;
  if (gBackEnd == BackEnd::Device) {
    lock.unlock();  // the device's callback takes the lock as soon as it runs
    if (!OpenDevice()) return 1;
    lock.lock();
  }
  gLayer.driverOpen = true;
  gLayer.opened = asked;
  *driver = &gDriver;
  return 0;
}

void AIL_digital_configuration(HDIGDRIVER driver, i32* rate, i32* format, char* text) {
  std::lock_guard<std::mutex> lock(gLock);
  if (rate != nullptr) *rate = static_cast<i32>(gLayer.opened.rate);
  // Follows the requested bit depth but reports stereo even when mono was asked for. A text buffer
  // must hold 128 bytes.
  if (format != nullptr) *format = gLayer.opened.bits == 8 ? DIG_F_STEREO_8 : DIG_F_STEREO_16;
  if (text != nullptr)
    std::snprintf(text, 128, "Device: %s mixer, %u Hz 16-bit stereo out", driver == nullptr ? "no" : "korvan",
                  kAilOutputRate);
}

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
  std::lock_guard<std::mutex> lock(gLock);
  if (driver != &gDriver || !gLayer.driverOpen) return nullptr;
  // Only the capture back end limits the number of handles; otherwise the list grows as needed.
  if (gBackEnd == BackEnd::Capture && InUseCount() >= gCapture.maxHandles) return nullptr;
  for (const auto& s : gLayer.samples) {
    if (!s->inUse) {
      *s = AilSample{};
      // The wipe cleared inUse along with the old voice's settings, so it has to be set again.
      s->inUse = true;
      return s.get();
    }
  }
  gLayer.samples.push_back(std::make_unique<AilSample>());
  gLayer.samples.back()->inUse = true;
  return gLayer.samples.back().get();
}

// The record stays in the list as a free one. A playing voice falls silent at once, and its data
// is not read again.
void AIL_release_sample_handle(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  if (AilSample* s = Find(sample)) *s = AilSample{};
}

// Back to the defaults under the same handle, including leaving stream mode.
void AIL_init_sample(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  if (AilSample* s = Find(sample)) {
    *s = AilSample{};
    s->inUse = true;
  }
}

void AIL_set_sample_type(HSAMPLE sample, i32 format, u32 flags) {
  std::lock_guard<std::mutex> lock(gLock);
  AilSample* s = Find(sample);
  // A format out of range leaves both the type and the flags as they were.
  if (s == nullptr || format < DIG_F_MONO_8 || format > DIG_F_STEREO_16) return;
  s->type = format;
  s->flags = flags;
}

void AIL_set_sample_address(HSAMPLE sample, const void* start, u32 length) {
  std::lock_guard<std::mutex> lock(gLock);
  AilSample* s = Find(sample);
  if (s == nullptr) return;
  // Only the pointer is kept, so the block must stay valid while the voice can play it.
  s->data = static_cast<const u8*>(start);
  s->length = start == nullptr ? 0 : length;
}

// Also works during play: the position is kept and the pitch changes from the next mix.
void AIL_set_sample_playback_rate(HSAMPLE sample, i32 rate) {
  std::lock_guard<std::mutex> lock(gLock);
  if (AilSample* s = Find(sample)) s->rate = ClampRate(rate);
}

i32 AIL_sample_playback_rate(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  const AilSample* s = Find(sample);
  return s == nullptr ? 0 : static_cast<i32>(s->rate);
}

void AIL_set_sample_volume(HSAMPLE sample, i32 volume) {
  std::lock_guard<std::mutex> lock(gLock);
  if (AilSample* s = Find(sample)) s->volume = std::clamp(volume, 0, kAilMaxVolume);
}

void AIL_set_sample_pan(HSAMPLE sample, i32 pan) {
  std::lock_guard<std::mutex> lock(gLock);
  if (AilSample* s = Find(sample)) s->pan = std::clamp(pan, 0, kAilMaxPan);
}

void AIL_set_sample_loop_count(HSAMPLE sample, i32 count) {
  std::lock_guard<std::mutex> lock(gLock);
  // A negative count becomes 0, an endless loop. During play, setting 0 stops the countdown, while
  // another count is loaded only at the next start.
  if (AilSample* s = Find(sample)) s->loopCount = std::max(count, 0);
}

void AIL_start_sample(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  AilSample* s = Find(sample);
  // Streams are skipped because loading a buffer is what starts them.
  if (s == nullptr || s->stream || s->data == nullptr) return;
  // A voice already playing starts over from its first frame.
  s->position = 0;
  s->loopsLeft = s->loopCount;
  s->status = SMP_PLAYING;
}

// Empties the queue and forgets the end marker, so a stream can be loaded afresh with either
// buffer.
void AIL_end_sample(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  AilSample* s = Find(sample);
  if (s == nullptr) return;
  s->status = SMP_DONE;
  s->queued = 0;
  s->endQueued = false;
  s->position = 0;
}

u32 AIL_sample_status(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  const AilSample* s = Find(sample);
  // An unknown handle reads as done, so a caller waiting for the end does not wait for ever.
  return s == nullptr ? SMP_DONE : s->status;
}

// Gives the buffer to load next, or -1 for none. An empty queue asks for 0; with one buffer queued
// it is the other one, so 0 playing gives 1.
i32 AIL_sample_buffer_ready(HSAMPLE sample) {
  std::lock_guard<std::mutex> lock(gLock);
  const AilSample* s = Find(sample);
  if (s == nullptr || s->endQueued || s->queued >= 2) return -1;
  if (s->queued == 0) return 0;
  return static_cast<i32>(1 - s->order[0]);
}

void AIL_load_sample_buffer(HSAMPLE sample, u32 index, const void* buffer, u32 bytes) {
  std::lock_guard<std::mutex> lock(gLock);
  AilSample* s = Find(sample);
  if (s == nullptr || index > 1 || s->endQueued) return;
  for (u32 i = 0; i < s->queued; ++i)
    if (s->order[i] == index) return;  // still queued: the mixer may be reading it
  if (!s->stream) {
    s->stream = true;
    s->position = 0;
  }
  // Cut to whole frames: with 4-byte frames, 1003 bytes give 1000. A load smaller than one frame
  // therefore counts as the end marker.
  const u32 usable = bytes - bytes % BytesPerFrame(*s);
  if (buffer == nullptr || usable == 0) {
    s->endQueued = true;
    // With nothing queued the stream is over now; otherwise SettleStream ends it after the last
    // buffer.
    if (s->queued == 0) s->status = SMP_DONE;
    return;
  }
  s->slots[index] = AilSample::SlotRec{static_cast<const u8*>(buffer), usable};
  // Cannot overflow: only numbers 0 and 1 are accepted, and one already queued was turned away
  // above.
  s->order[s->queued++] = index;
  s->status = SMP_PLAYING;
}

// Returns 0 for a missing, empty or unreadable file and for one too large for a u32, so 0 cannot
// tell these apart.
u32 AIL_file_size(const char* path) {
  if (path == nullptr) return 0;
  std::FILE* f = OpenGameFile(path, "rb");
  if (f == nullptr) return 0;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fclose(f);
  return size <= 0 || static_cast<unsigned long>(size) > UINT32_MAX ? 0 : static_cast<u32>(size);
}

// True only when capacity bytes were read. A shorter file gives false with dest partly filled; a
// longer one is read up to capacity.
bool AIL_file_read(const char* path, void* dest, u32 capacity) {
  if (path == nullptr || dest == nullptr) return false;
  std::FILE* f = OpenGameFile(path, "rb");
  if (f == nullptr) return false;
  const std::size_t got = std::fread(dest, 1, capacity, f);
  std::fclose(f);
  return got == capacity;
}

// A zero size still asks for one byte, so null can only mean that memory ran out.
void* AIL_mem_alloc_lock(u32 size) { return std::malloc(size == 0 ? 1 : size); }

void AIL_mem_free_lock(void* block) { std::free(block); }

// Refuses every time, so no valid MIDI driver handle ever comes from here.
i32 AIL_midiOutOpen(HMDIDRIVER* driver, void* /*reserved*/, i32 /*deviceId*/) {
  if (driver != nullptr) *driver = nullptr;
  return 1;
}

HSEQUENCE AIL_allocate_sequence_handle(HMDIDRIVER /*driver*/) { return nullptr; }
void AIL_release_sequence_handle(HSEQUENCE /*sequence*/) {}
i32 AIL_init_sequence(HSEQUENCE /*sequence*/, const void* /*start*/, i32 /*number*/) { return 0; }
void AIL_start_sequence(HSEQUENCE /*sequence*/) {}
void AIL_end_sequence(HSEQUENCE /*sequence*/) {}
void AIL_set_sequence_volume(HSEQUENCE /*sequence*/, i32 /*volume*/, i32 /*ms*/) {}
i32 AIL_active_sequence_count(HMDIDRIVER /*driver*/) { return 0; }

// Call before AIL_startup, which initialises SDL audio only for the device back end.
void AilUseCaptureBackEnd(const AilCaptureOptionsRec& options) {
  std::lock_guard<std::mutex> lock(gLock);
  gBackEnd = BackEnd::Capture;
  gCapture = options;
}

// Must likewise come before AIL_startup, or the device cannot be opened. The capture limits and
// refusals are dropped.
void AilUseDeviceBackEnd() {
  std::lock_guard<std::mutex> lock(gLock);
  gBackEnd = BackEnd::Device;
  gCapture = AilCaptureOptionsRec{};
}

// Mixes on the caller's thread and advances the voices by that many frames. out needs room for
// both channels; false means nothing was written.
bool AilRenderFrames(i16* out, u32 frames) {
  std::lock_guard<std::mutex> lock(gLock);
  if (gBackEnd != BackEnd::Capture || out == nullptr) return false;
  MixLocked(out, frames);
  return true;
}

// Gives the format that was asked for at opening, or a default record while no driver is open.
AilFormatRec AilOpenedFormat() {
  std::lock_guard<std::mutex> lock(gLock);
  return gLayer.driverOpen ? gLayer.opened : AilFormatRec{};
}
