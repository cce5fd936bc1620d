// Tov, the in-house sound library: sound effects from banks of samples held in its own arena,
// one streamed music channel with fades and cross-fades, and a small error and configuration
// model. It knows nothing of the game; every call runs on the main thread and answers 0 when
// the library is not started or the device it needs is unavailable.
#pragma once

#include <cstdio>

#include "engine/types.h"
#include "platform/ail.h"

// Device bits, also the type argument of the music calls.
inline constexpr u32 kTovMidi = 1;
inline constexpr u32 kTovCdAudio = 2;
inline constexpr u32 kTovDigital = 4;
inline constexpr u32 kTovStream = 8;
inline constexpr u32 kTovStarted = 16;  // TovIsDeviceAvailableYN only: "started"

// Format flags.
inline constexpr u32 kTov8Bit = 1;
inline constexpr u32 kTov16Bit = 2;
inline constexpr u32 kTovMono = 4;
inline constexpr u32 kTovStereo = 8;

// Reserved sample handles.
inline constexpr u32 kTovEveryChannel = 2;
inline constexpr u32 kTovFirstChannel = 3;

inline constexpr u32 kTovFolderSize = 80;
inline constexpr u32 kTovNameSize = 96;  // 95 characters and the terminator
inline constexpr u32 kTovBankEntrySize = 36;
inline constexpr u32 kTovSampleHeaderSize = 24;
inline constexpr u32 kTovNoId = 0xFFFFFFFF;
inline constexpr u32 kTovRandomRate = 0xFFFFFFFF;
inline constexpr u32 kTovRefillPeriodMs = 54;
inline constexpr u32 kTovMinStreamBuffer = 4096;
inline constexpr const char* kTovBanner = "Tov 4.0.0.A 02/14/97";

// The one error record: which source reported what; severity 1 ordinary, 2 a missing callback
// or a failed allocation of the library's own structures.
struct TovErrorRec {
  const char* module;
  i32 line;
  i32 number;
  i32 severity;
};

enum TovErrorNumber : i32 {
  kTovErrUnknownFileKind = 5,
  kTovErrCannotOpen = 6,
  kTovErrShortRead = 7,
  kTovErrSeekEnd = 8,
  kTovErrNoFileCallbacks = 9,
  kTovErrNoSize = 10,
  kTovErrCannotRead = 11,
  kTovErrAllocFailed = 17,
  kTovErrArenaBlock = 18,
  kTovErrArenaRecords = 19,
  kTovErrArenaFull = 20,
  kTovErrNoArena = 21,
  kTovErrNoFreeRecord = 22,
  kTovErrCannotFit = 23,
  kTovErrArenaOrder = 24,
  kTovErrNotInBank = 28,
  kTovErrPurgeOwner = 29,
  kTovErrBankFull = 33,
  kTovErrAlreadyStarted = 34,
  kTovErrNotStarted = 35,
  kTovErrAfterStart = 36,
  kTovErrNullMemoryCallback = 37,
  kTovErrPurgeMode = 38,
  kTovErrDefaultFileCallbacks = 39,
  kTovErrDefaultMemoryCallbacks = 40,
  kTovErrMissingMemoryCallback = 41,
};

using TovAllocateFn = void* (*)(u32 size);
using TovReleaseFn = void* (*)(void* block);  // what the library stores back into its pointer
using TovReadFn = i32 (*)(const char* path, void* buffer, u32 size);
using TovSizeFn = u32 (*)(const char* path);

// Shared with the game: the stored music volume (0..127), the stream volume (0..100) and the
// digital driver (null while digital sound is not running).
extern i32 gSndMusicVolume;
extern i32 gSndStreamVolume;
extern HDIGDRIVER gSndDigitalDriver;

// ---- errors ----
const TovErrorRec* TovGetErrorRecord();
void TovClearError();
// The line defaults to the caller's own.
void TovRecordError(const char* module, i32 number, i32 severity = 1, i32 line = __builtin_LINE());

// ---- configuration (refused after start where noted: error 36 and 0) ----
u32 TovSetHeapSize(u32 bytes);          // before start only
u32 TovSetHeapRecordCount(u32 count);   // before start only
u32 TovSetSpareEntries(u32 count);      // before start only
u32 TovSetSpareSize(u32 bytes);         // before start only; nothing reads it
u32 TovSetStreamBufferSize(u32 bytes);  // before start only; whole frames, at least 4,096
u32 TovSetChannelCount(u32 count);
u32 TovSetDriverRate(u32 rate);
u32 TovSetDriverFormat(u32 flags);
u32 TovSetStreamRate(u32 rate);
u32 TovSetStreamFormat(u32 flags);
u32 TovSetSampleFormat(u32 flags);
u32 TovSetDeviceMask(u32 mask);
u32 TovSetMuteMask(u32 mask);  // clamped to 0..7
// Folders longer than 79 characters are cut to fit.
void TovSetBankFolder(const char* folder);
void TovSetXmiFolder(const char* folder);
void TovSetStreamFolder(const char* folder);
i32 TovSetDigitalMasterVolume(i32 volume);  // clamped to 0..100; the stored value
u32 TovGetHeapSize();
u32 TovGetHeapRecordCount();
u32 TovGetSpareEntries();
u32 TovGetSpareSize();
u32 TovGetStreamBufferSize();
u32 TovGetChannelCount();
u32 TovGetDriverRate();
u32 TovGetDriverFormat();
u32 TovGetStreamRate();
u32 TovGetDeviceMask();
const char* TovGetBankFolder();
const char* TovGetXmiFolder();
const char* TovGetStreamFolder();
i32 TovGetDigitalMasterVolume();
bool TovIsDriverFormatYN(u32 flag);
bool TovIsStreamFormatYN(u32 flag);
bool TovIsSampleFormatYN(u32 flag);

// ---- callbacks ----
u32 TovSetMemoryCallbacks(TovAllocateFn allocate, TovReleaseFn release);
u32 TovSetFileCallbacks(TovReadFn read, TovSizeFn size);
// What the program registers: whole-file reads and sizes through the audio layer; the read
// takes at most the size asked, so a file that grew since it was sized cannot overrun.
i32 TovAilFileRead(const char* path, void* buffer, u32 size);
u32 TovAilFileSize(const char* path);
// The locked-memory pair beside the default callbacks (plain allocations here).
void* TovLockedAllocate(u32 size);
void* TovLockedRelease(void* block);

// ---- devices, start and stop ----
bool TovIsDeviceEnabledYN(u32 bits);
bool TovIsDeviceAvailableYN(u32 type);
void TovToggleDevice(u32 bits);
u32 TovInit();
u32 TovShutdown();
// Per frame: the pan sweeps, then the music fade.
void TovService();

// The library's own 15-bit generator (the random sample rate); seeded at start-up.
void TovSeedRandom(u32 seed);
i32 TovRandom();

// ---- banks and samples ----
u32 TovLoadBank(u32 bank);
u32 TovPlaySample(u32 id, i32 volume, i32 pan);
u32 TovStopSample(u32 handle);
u32 TovIsSamplePlayingYN(u32 handle);
u32 TovSetSampleVolumePan(u32 handle, i32 volume, i32 pan);
u32 TovSetSamplePitch(u32 handle, i32 percent);
bool TovIsSampleInBankYN(u32 id);
i32 TovGetCurrentBank();

// ---- the music stream ----
u32 TovPlayStream(const char* name, i32 volume, i32 pan);
u32 TovStopStream();
u32 TovIsStreamPlayingYN();
u32 TovIsStreamOpenYN();
u32 TovSetStreamVolumePan(i32 volume, i32 pan);
void TovSetStreamVolume(i32 volume);
i32 TovGetStreamVolume();
// The refill timer's work, one buffer at most; tests call it by hand.
void TovRefillStream();

// ---- music by device type, and fades ----
i32 TovSetMusicVolume(i32 volume, u32 type);
i32 TovGetMusicVolume(u32 type);
u32 TovIsMusicPlayingYN(u32 type);
u32 TovPlayMusicAtVolume(u32 track, i32 volume, u32 type);
u32 TovPlayMusic(u32 track, u32 type);
u32 TovStopMusic(u32 type);
u32 TovFadeOutMusic(u32 seconds, u32 type);
u32 TovCrossFadeMusic(u32 track, u32 seconds, u32 type);
u32 TovFadeInMusic(u32 track, u32 seconds, u32 type);
u32 TovIsMusicFadingYN();

// ---- dormant facilities ----
// CD audio: no CD-audio device here, so the device never opens and these answer 0.
u32 TovSetCdVolume(i32 volume);
u32 TovGetCdVolume(i32* volume);
u32 TovSetAuxVolume(i32 volume);
u32 TovSetAuxVolumeLeftRight(i32 left, i32 right);
// A pan sweep over a band of width centred on 64; direction 0 left to right, 1 right to left.
u32 TovPanSweep(u32 sample, i32 volume, i32 width, u32 direction, u32 milliseconds);
// A box explaining error n from "toverror.txt"; 0 when the file or a line is missing.
u32 TovReportError(i32 number);
// Builds the box's caption and text without showing it; the reader behind TovReportError.
bool TovFormatErrorMessage(const char* path, i32 number, char* caption, u32 captionSize, char* text,
                           u32 textSize);
// The same from an open file (the fuzz target reads from memory).
bool TovFormatErrorMessageFrom(std::FILE* file, i32 number, char* caption, u32 captionSize, char* text,
                               u32 textSize);
// The error record's line on standard error, then the process ends with the error number.
[[noreturn]] void TovFatalError();
void LocalDebugf(const char* format, ...);
// The key-and-value text reader: the next meaningful line's key (upper-cased) and value.
bool TovReadKeyValue(const char* line, char comment, char* key, u32 keySize, char* value, u32 valueSize);
long TovReadNumber(const char* line);

// ---- tests ----
// The library as a fresh process has it (stopped first when started).
void TovResetForTest();
void TovSetHandleCounterForTest(u32 value);
void TovResetFadesForTest();
i32 TovSweepPanForTest(u32 index);
// The sample channels in use, and the layer's handle of one of them.
u32 TovChannelsInUseForTest();
HSAMPLE TovChannelSampleForTest(u32 index);
HSAMPLE TovStreamSampleForTest();
