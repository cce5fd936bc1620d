/*
 * Brings the sound library up at start-up and down at exit. StartSound first settles which folders
 * hold the streams and banks, then InitSound passes those folders to the library together with
 * formats, sizes and callbacks, and bank 1 is loaded last. The order counts, because InitSound
 * hands over gStreamFolder and gBankFolder as the probe left them.
 */
#include "game/soundsetup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/debuglog.h"
#include "engine/prefs.h"
#include "engine/startup.h"
#include "game/init.h"
#include "platform/files.h"
#include "sound/ambience.h"
#include "sound/music.h"
#include "tov.h"

namespace {

constexpr u32 kRate = 22050;
constexpr u32 k16BitStereo = kTov16Bit | kTovStereo;
constexpr u32 k16BitMono = kTov16Bit | kTovMono;
constexpr u32 kArenaSize = 1000000;
constexpr u32 kSpareSize = 100;
constexpr u32 kChannels = 6;
constexpr int kCallbackRefusedExitCode = 1;

// malloc(0) may return null, which would look like a failed allocation, so an empty request takes
// one byte.
void* SoundAlloc(u32 size) { return std::malloc(size == 0 ? 1 : size); }

void* SoundFree(void* block) {
  std::free(block);
  return nullptr;
}

// snprintf returns the length it wanted to write, so a result of sizeof path or more means a
// cut-off path, which counts as not found.
bool CanOpen(const char* folder, const char* file) {
  char path[kFolderSize + 16];
  const int n = std::snprintf(path, sizeof path, "%s%s", folder, file);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return false;
  return GameFileExists(path);
}

// The folder on the CD drive's root; kept as it was when the name does not fit.
void UseCdFolder(char (&folder)[kFolderSize], const char* name) {
  // Formed aside so that a name that does not fit cannot leave half a path in folder. Drive letter
  // D and "bnk\" give "D:\bnk\".
  char formed[kFolderSize];
  const int n = std::snprintf(formed, sizeof formed, "%c:\\%s", gCdDriveLetter, name);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof formed) return;
  std::snprintf(folder, sizeof folder, "%s", formed);
}

// The present folder wins when it holds the probe file. Otherwise the CD folder is set and stays
// set even if the file is missing there too; that is only logged.
void Probe(char (&folder)[kFolderSize], const char* probe, const char* name) {
  if (CanOpen(folder, probe)) return;
  UseCdFolder(folder, name);
  if (!CanOpen(folder, probe)) DebugPrint("we have path problems.\n");
}

// ShutDownGame has to come first, since std::exit does not return to any caller that could do it.
[[noreturn]] void EndForRefusedCallbacks() {
  std::fprintf(stderr, "korvan: the sound library refused its callbacks\n");
  ShutDownGame();
  std::exit(kCallbackRefusedExitCode);
}

}  // namespace

void ProbeSoundPaths() {
  Probe(gStreamFolder, "10.mus", "stream\\");
  Probe(gBankFolder, "1.tov", "bnk\\");
}

void InitSound() {
  TovSetMusicVolume(gSndMusicVolume, kTovStream);
  AmbiSetVolume(gAmbienceVolume);
  TovSetStreamRate(kRate);
  TovSetStreamFormat(k16BitStereo);
  TovSetSampleFormat(k16BitMono);
  TovSetDriverRate(kRate);
  TovSetDriverFormat(k16BitStereo);
  TovSetDeviceMask(kTovDigital);
  TovSetHeapSize(kArenaSize);
  TovSetSpareSize(kSpareSize);
  TovSetStreamBufferSize(gStreamBufferSize);
  TovSetBankFolder(gBankFolder);
  TovSetXmiFolder("\\");
  TovSetStreamFolder(gStreamFolder);
  TovSetDigitalMasterVolume(100);
  TovSetStreamVolume(100);
  TovSetChannelCount(kChannels);
  if (TovSetFileCallbacks(&TovAilFileRead, &TovAilFileSize) == 0) EndForRefusedCallbacks();
  if (TovSetMemoryCallbacks(&SoundAlloc, &SoundFree) == 0) EndForRefusedCallbacks();
  TovSeedRandom(static_cast<u32>(std::time(nullptr)));
  if (TovInit() != 0) return;
  // A missing device is only logged, and start-up goes on without it.
  if (!TovIsDeviceEnabledYN(kTovDigital)) DebugPrint("Unable to init digital sound.\n");
  if (!TovIsDeviceEnabledYN(kTovCdAudio)) DebugPrint("Unable to init CD system.\n");
}

void CloseAudio() {
  gMusicCommand = kMusicStopAfterFade;
  TovShutdown();
}

void StartSound() {
  if (gSoundAvailable == 0) return;
  DebugPrint("Before sound init\n");
  ProbeSoundPaths();
  InitSound();
  DebugPrint("Audio init'd\n");
  if (TovLoadBank(1) == 0) DebugPrint("Unable to load bank 1, you wank.  Hay, I'm a poet, dontcha knowit?\n");
}
