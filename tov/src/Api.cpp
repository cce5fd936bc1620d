// Configuration, devices, start-up and shut-down, the error record and the per-frame service.
#include <algorithm>
#include <cstring>

#include "platform/timers.h"
#include "tov_internal.h"

// Holds the settings, opens and closes the audio devices, and keeps the error record that other
// calls fill. The setters write into gTovConfig; TovInit reads it, installs file and memory
// callbacks where a pair is incomplete, opens the devices and then creates the arena. A device
// that fails to open has its bit in deviceMask switched off, and later steps test that bit before
// touching the device. TovShutdown closes the devices first, then drops the bank and the arena.
// TovService moves pan sweeps and fades on by one step per call.
TovConfigRec gTovConfig;
bool gTovStarted = false;
TovChannelRec gTovChannels[kTovMaxChannels];
// Number of leading gTovChannels entries that hold an allocated sample handle. Loops over the
// channels stop here, because entries beyond it may be blank.
u32 gTovChannelsInUse = 0;
HDIGDRIVER gSndDigitalDriver = nullptr;

namespace {

constexpr const char* kModule = "Api";
constexpr i32 kRandomMax = 0x7FFF;

TovErrorRec gError = {};
// Without a call to TovSeedRandom, each run yields the same sequence.
u32 gRandomState = 1;

// A before-start-only setting: refused once started.
u32 SetBeforeStart(u32& setting, u32 value) {
  // Clearing first means the record is blank after a return of 1 and gives the reason after a
  // return of 0.
  TovClearError();
  if (gTovStarted) {
    TovRecordError(kModule, kTovErrAfterStart);
    return 0;
  }
  setting = value;
  return 1;
}

void CopyFolder(char* to, const char* from) {
  // Zeroing the whole buffer and copying at most kTovFolderSize - 1 characters keeps a terminator
  // at the end. A longer folder is cut without an error, and null leaves an empty string.
  std::memset(to, 0, kTovFolderSize);
  if (from == nullptr) return;
  std::strncpy(to, from, kTovFolderSize - 1);
}

struct AttemptRec {
  u32 rate;
  bool eightBit;
  bool stereo;
};

// Yields one width flag and one channel flag, so a configuration that named neither or both of a
// pair is stored back in plain form.
u32 FormatFlags(const AttemptRec& a) {
  return (a.eightBit ? kTov8Bit : kTov16Bit) | (a.stereo ? kTovStereo : kTovMono);
}

// Sets gSndDigitalDriver only on success, so a failed attempt leaves it as it was for the next
// one.
bool OpenDriver(const AttemptRec& a) {
  PCMWAVEFORMAT format{};
  const u16 bytes = a.eightBit ? 1 : 2;
  const u16 channels = a.stereo ? 2 : 1;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = a.rate;
  // For 16-bit stereo at 22050 Hz, 2 bytes times 2 channels times 22050 gives 88200 bytes a
  // second, and a block of 4 bytes.
  format.nAvgBytesPerSec = bytes * channels * a.rate;
  format.nBlockAlign = static_cast<u16>(bytes * channels);
  format.wBitsPerSample = static_cast<u16>(bytes * 8);
  HDIGDRIVER driver = nullptr;
  if (AIL_waveOutOpen(&driver, nullptr, -1, &format) != 0 || driver == nullptr) return false;
  gSndDigitalDriver = driver;
  char description[128] = "Device: ";
  AIL_digital_configuration(driver, nullptr, nullptr, description);
  return true;
}

// The configured format first, then the fallbacks the older cards take.
void OpenDigitalDriver() {
  const AttemptRec attempts[] = {
      {gTovConfig.driverRate, TovIsDriverFormatYN(kTov8Bit), TovIsDriverFormatYN(kTovStereo)},
      {22050, true, true},
      {11025, true, true},
      {22050, true, false},
  };
  for (const AttemptRec& a : attempts) {
    if (!OpenDriver(a)) continue;
    // The format that opened replaces the configured one, because PrepareStreamSample later takes
    // the stream sample's type and rate from these fields.
    gTovConfig.driverRate = a.rate;
    gTovConfig.driverFormat = FormatFlags(a);
    return;
  }
  TovToggleDevice(kTovDigital);
}

void AllocateChannels() {
  gTovChannelsInUse = 0;
  const u32 wanted = std::min(gTovConfig.channelCount, kTovMaxChannels);
  for (u32 i = 0; i < wanted; ++i) {
    HSAMPLE sample = AIL_allocate_sample_handle(gSndDigitalDriver);
    // The handles taken so far stay counted in gTovChannelsInUse, so CloseDevices still releases
    // them although digital is now off.
    if (sample == nullptr) {
      TovToggleDevice(kTovDigital);
      return;
    }
    gTovChannels[i] = TovChannelRec{sample, 0, 0, nullptr, 0};
    ++gTovChannelsInUse;
  }
}

// Stops at the first block that cannot be had. Blocks taken before it stay in gTovStream.buffers,
// where ReleaseStreamBuffers finds them on closing.
bool AllocateStreamBuffers() {
  for (u8*& buffer : gTovStream.buffers) {
    buffer = static_cast<u8*>(TovAllocateBlock(gTovConfig.streamBufferSize));
    if (buffer == nullptr) return false;
    TovLockHook(buffer, gTovConfig.streamBufferSize);
  }
  return true;
}

void PrepareStreamSample() {
  gTovStream.sample = AIL_allocate_sample_handle(gSndDigitalDriver);
  if (gTovStream.sample == nullptr) {
    TovToggleDevice(kTovDigital);
    return;
  }
  AIL_init_sample(gTovStream.sample);
  i32 format = 0;
  u32 flags = 0;
  TovSampleType(gTovConfig.driverFormat, true, &format, &flags);
  AIL_set_sample_type(gTovStream.sample, format, flags);
  AIL_set_sample_playback_rate(gTovStream.sample, static_cast<i32>(gTovConfig.driverRate));
}

u32 OpenDevices() {
  // The steps below switch off the bits of devices that fail, so the mask as asked is kept for the
  // comparison at the end.
  const u32 asked = gTovConfig.deviceMask;
  AIL_startup();
  if (TovIsDeviceEnabledYN(kTovDigital)) OpenDigitalDriver();
  // The bit is tested again before each digital step, since the step before may have switched it
  // off. The driver must be open before sample handles are allocated on it.
  if (TovIsDeviceEnabledYN(kTovDigital)) AllocateChannels();
  // With a null window the timer gets a new id, and CloseDevices needs that returned id for
  // KillTimer.
  gTovStream.refillTimer = SetTimer(nullptr, 0, kTovRefillPeriodMs, &TovRefillTick);
  if (TovIsDeviceEnabledYN(kTovDigital) && !AllocateStreamBuffers()) TovToggleDevice(kTovDigital);
  if (TovIsDeviceEnabledYN(kTovDigital)) PrepareStreamSample();
  if (TovIsDeviceEnabledYN(kTovMidi)) TovToggleDevice(kTovMidi);
  if (TovIsDeviceEnabledYN(kTovCdAudio) && !TovOpenCd()) TovToggleDevice(kTovCdAudio);
  return gTovConfig.deviceMask == asked ? 1 : 0;
}

void ReleaseStreamBuffers() {
  for (u8*& buffer : gTovStream.buffers) {
    if (buffer == nullptr) continue;
    // The size must equal the one given to TovLockHook. It does while the library is started,
    // because SetBeforeStart then refuses a new buffer size.
    TovUnlockHook(buffer, gTovConfig.streamBufferSize);
    TovReleaseBlock(buffer);
  }
}

void CloseDevices() {
  if (TovIsDeviceEnabledYN(kTovCdAudio)) TovCloseCd();
  // Playback ends before any memory goes: the channels read their samples in place from the arena,
  // not from copies.
  TovEndEveryChannel();
  if (gTovStream.sample != nullptr) {
    if (AIL_sample_status(gTovStream.sample) == SMP_PLAYING) AIL_end_sample(gTovStream.sample);
    AIL_release_sample_handle(gTovStream.sample);
    gTovStream.sample = nullptr;
  }
  TovCloseStreamFile();
  gTovStream.handedOver = -1;
  // Whatever the devices did, the buffers and the timer go.
  ReleaseStreamBuffers();
  if (gTovStream.refillTimer != 0) KillTimer(nullptr, gTovStream.refillTimer);
  gTovStream.refillTimer = 0;
  for (u32 i = 0; i < gTovChannelsInUse; ++i) AIL_release_sample_handle(gTovChannels[i].sample);
  // Blanks the whole array, not just the channels in use, so no old handle number or data pointer
  // survives into the next start.
  for (TovChannelRec& channel : gTovChannels) channel = TovChannelRec{};
  gTovChannelsInUse = 0;
  TovMidiRelease();
  AIL_shutdown();
  gSndDigitalDriver = nullptr;
}

}  // namespace

// Returns the live record, not a copy: the next call that clears or records an error changes what
// the caller sees through it.
const TovErrorRec* TovGetErrorRecord() { return &gError; }

void TovClearError() { gError = TovErrorRec{}; }

// There is one record, so a newer error replaces an older one. The parameters come in a different
// order from the record's fields, which start with module and line.
void TovRecordError(const char* module, i32 number, i32 severity, i32 line) {
  gError = TovErrorRec{module, line, number, severity};
}

u32 TovSetHeapSize(u32 bytes) { return SetBeforeStart(gTovConfig.heapSize, bytes); }
u32 TovSetHeapRecordCount(u32 count) { return SetBeforeStart(gTovConfig.recordCount, count); }
u32 TovSetSpareEntries(u32 count) { return SetBeforeStart(gTovConfig.spareEntries, count); }
u32 TovSetSpareSize(u32 bytes) { return SetBeforeStart(gTovConfig.spareSize, bytes); }

// A size of 0 would end every stream at once, and one that is no multiple of 4 splits frames.
u32 TovSetStreamBufferSize(u32 bytes) {
  // 4099 is first cut to 4096. Sizes 0 to 3 are cut to 0 and then raised to kTovMinStreamBuffer.
  return SetBeforeStart(gTovConfig.streamBufferSize, std::max(bytes - bytes % 4, kTovMinStreamBuffer));
}

u32 TovSetChannelCount(u32 count) {
  // Accepted while running too, but AllocateChannels reads it during TovInit, so channels already
  // open stay as they are. The limit kTovMaxChannels is applied there, not here.
  gTovConfig.channelCount = count;
  return 1;
}
u32 TovSetDriverRate(u32 rate) {
  gTovConfig.driverRate = rate;
  return 1;
}
u32 TovSetDriverFormat(u32 flags) {
  gTovConfig.driverFormat = flags;
  return 1;
}
u32 TovSetStreamRate(u32 rate) {
  gTovConfig.streamRate = rate;
  return 1;
}
u32 TovSetStreamFormat(u32 flags) {
  gTovConfig.streamFormat = flags;
  return 1;
}
u32 TovSetSampleFormat(u32 flags) {
  gTovConfig.sampleFormat = flags;
  return 1;
}
u32 TovSetDeviceMask(u32 mask) {
  gTovConfig.deviceMask = mask;
  return 1;
}
u32 TovSetMuteMask(u32 mask) {
  // Bits 1, 2 and 4 are the ones TovIsDeviceAvailableYN tests. A larger value becomes 7, which
  // mutes everything, rather than being reduced to its low bits.
  gTovConfig.muteMask = std::min<u32>(mask, 7);
  return 1;
}
void TovSetBankFolder(const char* folder) { CopyFolder(gTovConfig.bankFolder, folder); }
void TovSetXmiFolder(const char* folder) { CopyFolder(gTovConfig.xmiFolder, folder); }
void TovSetStreamFolder(const char* folder) { CopyFolder(gTovConfig.streamFolder, folder); }

i32 TovSetDigitalMasterVolume(i32 volume) {
  // Returns the value after clamping. Samples already playing keep their volume until it is next
  // set through TovSetSampleVolumePan.
  gTovConfig.masterVolume = std::clamp(volume, 0, kTovMaxVolume);
  return gTovConfig.masterVolume;
}

u32 TovGetHeapSize() { return gTovConfig.heapSize; }
u32 TovGetHeapRecordCount() { return gTovConfig.recordCount; }
u32 TovGetSpareEntries() { return gTovConfig.spareEntries; }
u32 TovGetSpareSize() { return gTovConfig.spareSize; }
u32 TovGetStreamBufferSize() { return gTovConfig.streamBufferSize; }
u32 TovGetChannelCount() { return gTovConfig.channelCount; }
u32 TovGetDriverRate() { return gTovConfig.driverRate; }
u32 TovGetDriverFormat() { return gTovConfig.driverFormat; }
u32 TovGetStreamRate() { return gTovConfig.streamRate; }
u32 TovGetDeviceMask() { return gTovConfig.deviceMask; }
const char* TovGetBankFolder() { return gTovConfig.bankFolder; }
const char* TovGetXmiFolder() { return gTovConfig.xmiFolder; }
const char* TovGetStreamFolder() { return gTovConfig.streamFolder; }
i32 TovGetDigitalMasterVolume() { return gTovConfig.masterVolume; }
bool TovIsDriverFormatYN(u32 flag) { return (gTovConfig.driverFormat & flag) != 0; }
bool TovIsStreamFormatYN(u32 flag) { return (gTovConfig.streamFormat & flag) != 0; }
bool TovIsSampleFormatYN(u32 flag) { return (gTovConfig.sampleFormat & flag) != 0; }

void TovSampleType(u32 flags, bool stereoFlagIsStereo, i32* format, u32* sampleFlags) {
  const bool eightBit = (flags & kTov8Bit) != 0;
  // The two modes differ when neither channel flag is set: with true the result is mono, with
  // false it is stereo. The driver format uses the first, the sample format the second.
  const bool stereo = stereoFlagIsStereo ? (flags & kTovStereo) != 0 : (flags & kTovMono) == 0;
  if (eightBit)
    *format = stereo ? DIG_F_STEREO_8 : DIG_F_MONO_8;
  else
    *format = stereo ? DIG_F_STEREO_16 : DIG_F_MONO_16;
  *sampleFlags = eightBit ? 0 : DIG_PCM_SIGN;
}

// True when at least one of the given bits is set, not necessarily all of them.
bool TovIsDeviceEnabledYN(u32 bits) { return (gTovConfig.deviceMask & bits) != 0; }

// Stricter than the enabled test: the library must be started and the device not muted as well.
// MIDI and CD audio share mute bit 1.
bool TovIsDeviceAvailableYN(u32 type) {
  if (!gTovStarted) return false;
  const u32 mask = gTovConfig.deviceMask;
  const u32 mute = gTovConfig.muteMask;
  switch (type) {
    case kTovStarted: return true;
    case kTovMidi: return (mask & kTovMidi) != 0 && (mute & 1) == 0;
    case kTovCdAudio: return (mask & kTovCdAudio) != 0 && (mute & 1) == 0;
    // Samples also need a fully loaded bank. Streams use the same digital bit but have their own
    // mute bit and need no bank.
    case kTovDigital: return (mask & kTovDigital) != 0 && TovGetCurrentBank() >= 0 && (mute & 2) == 0;
    case kTovStream: return (mask & kTovDigital) != 0 && (mute & 4) == 0;
    default: return false;
  }
}

// Flips the bits rather than clearing them, so a call on a device that is already off would switch
// it on. The callers in this file test the bit first.
void TovToggleDevice(u32 bits) { gTovConfig.deviceMask ^= bits; }

// A result of 0 does not by itself mean that nothing started. When a device was dropped, start-up
// still completes and 0 reports the smaller mask; with missing callbacks or no arena, the library
// stays stopped. TovIsDeviceAvailableYN(kTovStarted) tells the two apart.
u32 TovInit() {
  TovClearError();
  if (gTovStarted) {
    TovRecordError(kModule, kTovErrAlreadyStarted);
    return 1;
  }
  // A pair with one callback missing counts as not installed.
  if ((gTovRead == nullptr || gTovSize == nullptr) && !TovInstallDefaultFileCallbacks()) {
    TovRecordError(kModule, kTovErrDefaultFileCallbacks, 2);
    return 0;
  }
  if ((gTovAllocate == nullptr || gTovRelease == nullptr) && !TovInstallDefaultMemoryCallbacks()) {
    TovRecordError(kModule, kTovErrDefaultMemoryCallbacks, 2);
    return 0;
  }
  TovResetPanSweeps();
  const u32 all = OpenDevices();
  // The arena is created only if digital sound survived OpenDevices. On failure the bit stays off
  // in the configuration, so a later TovInit skips digital unless the mask is set again.
  if (TovIsDeviceEnabledYN(kTovDigital) && !TovCreateArena()) {
    TovToggleDevice(kTovDigital);
    CloseDevices();
    return 0;
  }
  gTovStarted = true;
  return all;
}

u32 TovShutdown() {
  TovClearError();
  if (!gTovStarted) {
    TovRecordError(kModule, kTovErrNotStarted);
    return 0;
  }
  // Must come before TovDestroyArena, since a playing channel still reads arena memory.
  CloseDevices();
  TovForgetBank();
  TovDestroyArena();
  gTovStarted = false;
  return 1;
}

void TovService() {
  TovIsStreamOpenYN();
  TovPanStep();
  TovFadeStep();
}

void TovSeedRandom(u32 seed) { gRandomState = seed; }

i32 TovRandom() {
  // A linear congruential step that wraps at 32 bits; bits 16 to 30 form the result, 0 to 32767.
  // From state 1 it gives 2745024, which shifted right by 16 is 41.
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<i32>((gRandomState >> 16) & kRandomMax);
}

u32 TovChannelsInUseForTest() { return gTovChannelsInUse; }
HSAMPLE TovChannelSampleForTest(u32 index) { return index < gTovChannelsInUse ? gTovChannels[index].sample : nullptr; }
HSAMPLE TovStreamSampleForTest() { return gTovStream.sample; }

void TovResetForTest() {
  // Shuts down while the callbacks are still in place, because closing still has memory to
  // release.
  if (gTovStarted) TovShutdown();
  gTovConfig = TovConfigRec{};
  gTovAllocate = nullptr;
  gTovRelease = nullptr;
  gTovRead = nullptr;
  gTovSize = nullptr;
  gSndMusicVolume = kTovMaxMusicVolume;
  gSndStreamVolume = kTovMaxVolume;
  TovForgetBank();
  TovResetFadesForTest();
  TovResetPanSweeps();
  TovSetHandleCounterForTest(4);
  TovClearError();
}
