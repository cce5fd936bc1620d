// The library's own state, shared between its source files.
#pragma once

#include <cstdio>

#include "tov.h"

inline constexpr i32 kTovMaxVolume = 100;
inline constexpr i32 kTovMaxMusicVolume = 127;
inline constexpr i32 kTovCentrePan = 64;
inline constexpr i32 kTovMaxPan = 127;

struct TovConfigRec {
  u32 heapSize = 64000;
  u32 recordCount = 100;
  u32 spareEntries = 30;
  u32 spareSize = 24000;
  u32 streamBufferSize = 10000;
  u32 channelCount = 4;
  u32 driverRate = 22050;
  u32 driverFormat = kTov8Bit | kTovMono;
  u32 streamRate = 22050;
  u32 streamFormat = kTov8Bit | kTovMono;
  u32 sampleFormat = kTov8Bit | kTovMono;
  u32 deviceMask = kTovMidi | kTovCdAudio | kTovDigital;
  u32 muteMask = 0;
  char bankFolder[kTovFolderSize] = {};
  char xmiFolder[kTovFolderSize] = {};
  char streamFolder[kTovFolderSize] = {};
  i32 masterVolume = kTovMaxVolume;
};

// One sample channel: the layer's handle, and what the library last started on it.
struct TovChannelRec {
  HSAMPLE sample = nullptr;
  u32 handle = 0;
  u32 startRate = 0;
  const u8* data = nullptr;  // the arena bytes it reads, so a purge can end it first
  u32 length = 0;
};

// Arena record kinds.
inline constexpr u32 kTovFree = 0;
inline constexpr u32 kTovPermanent = 1;
inline constexpr u32 kTovPurgeable = 2;

struct TovArenaRecord {
  u8* address;
  u32 size;
  u32 kind;
};

struct TovArenaRec {
  u8* block = nullptr;
  u32 size = 0;
  TovArenaRecord* records = nullptr;
  u32 recordCount = 0;
  u32 used = 0;
};

struct TovStreamRec {
  HSAMPLE sample = nullptr;
  u8* buffers[2] = {nullptr, nullptr};
  std::FILE* file = nullptr;
  i32 handedOver = -1;
  u32 refillTimer = 0;
};

extern TovConfigRec gTovConfig;
extern bool gTovStarted;
extern TovChannelRec gTovChannels[];
extern u32 gTovChannelsInUse;
extern TovArenaRec gTovArena;
extern TovStreamRec gTovStream;
extern TovAllocateFn gTovAllocate;
extern TovReleaseFn gTovRelease;
extern TovReadFn gTovRead;
extern TovSizeFn gTovSize;

inline constexpr u32 kTovMaxChannels = 32;

// Api: the sample type of a format (8/16 bit, mono/stereo).
void TovSampleType(u32 flags, bool stereoFlagIsStereo, i32* format, u32* sampleFlags);
// Memory: the hooks around the library's big blocks (they do nothing).
void TovLockHook(void* block, u32 size);
void TovUnlockHook(void* block, u32 size);
void* TovAllocateBlock(u32 size);
void TovReleaseBlock(u8*& block);
bool TovInstallDefaultMemoryCallbacks();
// File: names of the library's files; false when the kind is unknown (error 5) or the name
// does not fit (it then counts as a file that cannot be opened).
inline constexpr u32 kTovSampleFile = 0;
inline constexpr u32 kTovBankFile = 1;
inline constexpr u32 kTovXmiFile = 2;
inline constexpr u32 kTovTalkFile = 3;
bool TovMakeFileName(u32 kind, u32 number, char* out);
bool TovJoinPath(const char* folder, const char* name, char* out);
bool TovInstallDefaultFileCallbacks();
u32 TovFileSize(const char* path);
bool TovFileRead(const char* path, void* buffer, u32 size);
// Heap: the arena.
bool TovCreateArena();
void TovDestroyArena();
bool TovResetArena();
u8* TovTakeBlock(u32 size, u32 kind);
u32 TovPurgeArena(u32 size, u32 mode);
u32 TovArenaFree();
// Gives back the last block taken when it is the one at address (a read into it failed).
void TovDropTopBlock(const u8* address);
// Bank: forget the bank table (at shut-down and before the arena goes).
void TovForgetBank();
bool TovFreeEntryOwning(const u8* address);
void TovEndChannelsReading(const u8* start, u32 size);
void TovEndEveryChannel();
// Stream: the refill timer's callback and the shut-down of the stream.
void TovRefillTick(u32 id);
void TovCloseStreamFile();
// Music: one step of the fade engine.
void TovFadeStep();
// Pan: one step of the sweeps; the sweep table's reset.
void TovPanStep();
void TovResetPanSweeps();
// Cd: open and close the CD device.
bool TovOpenCd();
void TovCloseCd();
u32 TovCdPlaying();
u32 TovCdPlayTrack(u32 track, i32 volume);
u32 TovCdStop();
// Midi.
u32 TovMidiPlaying();
u32 TovMidiSetVolume(i32 volume);
u32 TovMidiStop();
void TovMidiRelease();
// Unsigned clock differences survive the 32-bit millisecond wrap.
inline bool TovTimeReached(u32 now, u32 start, u32 offset) { return now - start >= offset; }
