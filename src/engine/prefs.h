// The game-mode word, the bit helpers on flag words, and the preferences file that keeps the
// display and sound switches from one run to the next.
#pragma once

#include <cstddef>
#include <string>

#include "engine/types.h"

// The modes of gGameMode, one bit each; exactly one is set at a time.
inline constexpr u32 kModeScenarioGame = 0;
inline constexpr u32 kModeCampaign = 1;
inline constexpr u32 kModeScenarioEditor = 2;
inline constexpr u32 kModeTextEntry = 4;  // typed characters go to the open text input
inline constexpr u32 kModeMovie = 5;
inline constexpr u32 kModeMapEditor = 6;
inline constexpr u32 kModeCampaignTransit = 8;
inline constexpr u32 kModeMainMenu = 9;

extern u32 gGameMode;  // what the program is doing: one set bit, a kMode* number

// True when bit `mode` (taken modulo 32) of gGameMode is set.
bool IsGameModeYN(u32 mode);
// Makes `mode` the only mode.
void SetGameMode(u32 mode);
// The lowest set mode among 0..9, or 0 when none of them is set.
u32 GetGameMode();

// Bit helpers; 32-bit bit numbers are taken modulo 32, and a byte bit of 8 or more does nothing
// (sets and clears nothing, tests false).
void SetBit(u32* flags, u32 bit);
void ClearBit(u32* flags, u32 bit);
bool IsBitSetYN(u32 value, u32 bit);
void SetByteBit(u8* flags, u32 bit);
void ClearByteBit(u8* flags, u32 bit);
bool IsByteBitSetYN(u8 value, u32 bit);

// The preferences file: the display and sound switches, stored raw, little-endian, no header.
inline constexpr u32 kPrefsFileSize = 34;
inline constexpr u32 kPrefsPathSize = 64;
inline constexpr i16 kMaxVolume = 100;

#pragma pack(push, 1)
struct PrefsRec {
  u32 hexGridOn;
  u32 sideBarsOn;
  u32 animationsOn;
  u32 unitStrengthShown;
  u8 soundOn;
  u8 musicOn;
  u8 moveSoundsOn;
  u8 combatSoundsOn;
  u32 ambienceOn;
  i16 masterVolume;
  i16 musicVolume;
  i16 moveSoundVolume;
  i16 combatSoundVolume;
  i16 ambienceVolume;
};
#pragma pack(pop)
static_assert(sizeof(PrefsRec) == kPrefsFileSize);
static_assert(offsetof(PrefsRec, soundOn) == 16);
static_assert(offsetof(PrefsRec, ambienceOn) == 20);
static_assert(offsetof(PrefsRec, masterVolume) == 24);
static_assert(offsetof(PrefsRec, ambienceVolume) == 32);

// The stored settings; the values below are those in force when no file is read.
extern u32 gHexGridOn;          // hex outlines drawn on the map (0)
extern u32 gSideBarsOn;         // the main game screen shows its side bars (1)
extern u32 gAnimationsOn;       // combat and idle animations (1)
extern u32 gUnitStrengthShown;  // strength numbers drawn on the map (1)
extern u8 gSoundOn;             // master sound switch (1)
extern u8 gMusicOn;             // music (1)
extern u8 gMoveSoundsOn;        // unit-move sounds (1)
extern u8 gCombatSoundsOn;      // combat sounds (1)
extern u32 gAmbienceOn;         // ambient sounds (1)
extern i16 gMasterVolume;       // 0..100 (100)
extern i16 gMusicVolume;        // 0..100 (100)
extern i16 gMoveSoundVolume;    // 0..100 (100)
extern i16 gCombatSoundVolume;  // 0..100 (100)
extern i16 gAmbienceVolume;     // 0..100 (100)

// Reads the preferences into the globals; fields a short file does not reach, and every field
// when no file can be read, keep their values. The per-user file, when it exists, is read first.
void ReadPrefs();
// Writes the fourteen settings (34 bytes) where ReadPrefs will find them: the per-user file when
// it exists, else the game folder, else a new per-user file. Nothing is written when all fail.
void WritePrefs();
// Clamps the five volumes to 0..100.
void CheckAudioVolumes();

// The per-user preferences file: $XDG_DATA_HOME/korvan/prefs.dat, else
// $HOME/.local/share/korvan/prefs.dat; empty when neither variable is set.
std::string UserPrefsPath();
