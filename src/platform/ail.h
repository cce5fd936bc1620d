// The digital-audio layer the sound library plays through: one output driver, sample voices
// and a two-slot stream voice, mixed by our own mixer into 22,050 Hz signed 16-bit stereo.
//
// Two back ends: the device (SDL audio; the mixer runs in the audio callback's thread) and the
// capture back end (no device, no thread: tests render frames by hand and can make the layer
// refuse formats or run out of handles). Every call takes the device lock, which is all the
// mixer shares with the caller: once a call that ends a voice has returned, the mixer reads
// nothing of that voice's bytes again.
//
// Volumes are 0..127, pans 0 left, 64 centre, 127 right; rates are held to 1,000..96,000 Hz.
// A sample's status is 2 when done (also when never started) and 4 while playing. A loop count
// of 0 repeats until the voice is ended; n plays the sample n times. A stream voice starts with
// the first slot loaded, a 0-byte load ends it once both slots are drained, and an underrun
// plays silence and stays playing.
#pragma once

#include "engine/types.h"

inline constexpr u32 SMP_DONE = 2;
inline constexpr u32 SMP_PLAYING = 4;

// Sample types and flags.
inline constexpr i32 DIG_F_MONO_8 = 0;
inline constexpr i32 DIG_F_MONO_16 = 1;
inline constexpr i32 DIG_F_STEREO_8 = 2;
inline constexpr i32 DIG_F_STEREO_16 = 3;
inline constexpr u32 DIG_PCM_SIGN = 1;

inline constexpr u32 kAilOutputRate = 22050;
inline constexpr u32 kAilOutputChannels = 2;
inline constexpr i32 kAilMaxVolume = 127;
inline constexpr i32 kAilCentrePan = 64;
inline constexpr i32 kAilMaxPan = 127;
inline constexpr u32 kAilMinRate = 1000;
inline constexpr u32 kAilMaxRate = 96000;

struct AilDriver;
struct AilSample;
struct AilSequence;
struct AilMidiDriver;
using HDIGDRIVER = AilDriver*;
using HSAMPLE = AilSample*;
using HSEQUENCE = AilSequence*;
using HMDIDRIVER = AilMidiDriver*;

// The wave format a driver is asked for.
struct PCMWAVEFORMAT {
  u16 wFormatTag;  // 1: PCM
  u16 nChannels;
  u32 nSamplesPerSec;
  u32 nAvgBytesPerSec;
  u16 nBlockAlign;
  u16 wBitsPerSample;
};
inline constexpr u16 WAVE_FORMAT_PCM = 1;

i32 AIL_startup();
void AIL_shutdown();
// 0 and the driver on success; non-zero (and a null driver) when the format is refused.
i32 AIL_waveOutOpen(HDIGDRIVER* driver, void* reserved, i32 deviceId, const PCMWAVEFORMAT* format);
// Writes the driver's description ("Device: ...") into text (at least 128 bytes).
void AIL_digital_configuration(HDIGDRIVER driver, i32* rate, i32* format, char* text);
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
void AIL_release_sample_handle(HSAMPLE sample);
void AIL_init_sample(HSAMPLE sample);
void AIL_set_sample_type(HSAMPLE sample, i32 format, u32 flags);
// The bytes stay the caller's; they are read while the voice plays, until it is ended.
void AIL_set_sample_address(HSAMPLE sample, const void* start, u32 length);
void AIL_set_sample_playback_rate(HSAMPLE sample, i32 rate);
i32 AIL_sample_playback_rate(HSAMPLE sample);
void AIL_set_sample_volume(HSAMPLE sample, i32 volume);
void AIL_set_sample_pan(HSAMPLE sample, i32 pan);
void AIL_set_sample_loop_count(HSAMPLE sample, i32 count);
void AIL_start_sample(HSAMPLE sample);
void AIL_end_sample(HSAMPLE sample);
u32 AIL_sample_status(HSAMPLE sample);
// A stream slot (0 or 1) that may be loaded, -1 when both wait to be played. Only a slot the
// mixer is not reading is offered, so the caller may fill it without the lock.
i32 AIL_sample_buffer_ready(HSAMPLE sample);
void AIL_load_sample_buffer(HSAMPLE sample, u32 index, const void* buffer, u32 bytes);

// Whole-file helpers over the game folder's resolver: the size (0 when it cannot be had), and
// a read of at most capacity bytes into dest; true when exactly capacity bytes were read.
u32 AIL_file_size(const char* path);
bool AIL_file_read(const char* path, void* dest, u32 capacity);

// Blocks the layer can hand out; nothing here is locked into memory.
void* AIL_mem_alloc_lock(u32 size);
void AIL_mem_free_lock(void* block);

// MIDI: no synthesiser here, so no driver opens and every sequence call answers 0.
i32 AIL_midiOutOpen(HMDIDRIVER* driver, void* reserved, i32 deviceId);
HSEQUENCE AIL_allocate_sequence_handle(HMDIDRIVER driver);
void AIL_release_sequence_handle(HSEQUENCE sequence);
i32 AIL_init_sequence(HSEQUENCE sequence, const void* start, i32 number);
void AIL_start_sequence(HSEQUENCE sequence);
void AIL_end_sequence(HSEQUENCE sequence);
void AIL_set_sequence_volume(HSEQUENCE sequence, i32 volume, i32 ms);
i32 AIL_active_sequence_count(HMDIDRIVER driver);

// Tests: the capture back end, used from the next AIL_startup until AilUseDeviceBackEnd. The
// listed formats are refused by AIL_waveOutOpen; at most maxHandles sample handles are given.
struct AilFormatRec {
  u32 rate;
  u32 bits;
  u32 channels;
};
inline constexpr u32 kAilCaptureFormatSlots = 8;
struct AilCaptureOptionsRec {
  u32 maxHandles = 64;
  u32 refusedCount = 0;
  AilFormatRec refused[kAilCaptureFormatSlots] = {};
};
void AilUseCaptureBackEnd(const AilCaptureOptionsRec& options);
void AilUseDeviceBackEnd();
// Tests and the benchmark: mixes frames of 22,050 Hz stereo into out (2 x frames values), as
// the device's callback would. Only on the capture back end; false otherwise.
bool AilRenderFrames(i16* out, u32 frames);
// Tests: the format the driver was opened with (rate 0 when none is open).
AilFormatRec AilOpenedFormat();
