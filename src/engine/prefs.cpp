/*
 * Keeps the game-mode word and its bit helpers, and moves the settings between their globals and a
 * packed 34-byte file. One table, kPrefsFields, ties each file offset to a global, and both
 * ReadPrefs and PackPrefs walk it, so a change there affects both directions. Reading takes the
 * first file that opens, copies the fields it holds, clamps the volumes and only then passes them
 * to the sound side. Writing prefers a per-user file that already exists, because reading looks
 * there first.
 */
#include "engine/prefs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/graph.h"
#include "engine/startup.h"
#include "platform/files.h"
#include "screens/gamescreen_state.h"
#include "tov.h"

u32 gGameMode = 0;

namespace {

constexpr u32 kWordBits = 32;
constexpr u32 kByteBits = 8;
constexpr u32 kLastReportedMode = 9;

// The remainder keeps the shift below 32, as a larger one would be undefined: bit 33 gives 33 % 32
// = 1, so mask 2.
constexpr u32 WordMask(u32 bit) { return 1u << (bit % kWordBits); }

}  // namespace

bool IsGameModeYN(u32 mode) { return IsBitSetYN(gGameMode, mode); }

void SetGameMode(u32 mode) { gGameMode = WordMask(mode); }

u32 GetGameMode() {
  // A mode added above kLastReportedMode would read back as 0, and PlayMovie, which saves and
  // restores the mode through this, would lose it.
  for (u32 mode = 0; mode <= kLastReportedMode; ++mode) {
    if (IsGameModeYN(mode)) return mode;
  }
  return 0;
}

void SetBit(u32* flags, u32 bit) { *flags |= WordMask(bit); }

void ClearBit(u32* flags, u32 bit) { *flags &= ~WordMask(bit); }

bool IsBitSetYN(u32 value, u32 bit) { return (value & WordMask(bit)) != 0; }

void SetByteBit(u8* flags, u32 bit) {
  if (bit >= kByteBits) return;
  *flags = static_cast<u8>(*flags | (1u << bit));
}

void ClearByteBit(u8* flags, u32 bit) {
  if (bit >= kByteBits) return;
  *flags = static_cast<u8>(*flags & ~(1u << bit));
}

bool IsByteBitSetYN(u8 value, u32 bit) { return bit < kByteBits && (value & (1u << bit)) != 0; }

u32 gHexGridOn = 0;
u32 gSideBarsOn = 1;
u32 gAnimationsOn = 1;
u32 gUnitStrengthShown = 1;
u8 gSoundOn = 1;
u8 gMusicOn = 1;
u8 gMoveSoundsOn = 1;
u8 gCombatSoundsOn = 1;
u32 gAmbienceOn = 1;
i16 gMasterVolume = kMaxVolume;
i16 gMusicVolume = kMaxVolume;
i16 gMoveSoundVolume = kMaxVolume;
i16 gCombatSoundVolume = kMaxVolume;
i16 gAmbienceVolume = kMaxVolume;

namespace {

constexpr const char* kGameFolderPrefsFormat = "%sDATA\\prefs.dat";
constexpr const char* kRootPrefsPath = "c:\\prefs.dat";
constexpr const char* kUserFolderName = "korvan";
constexpr const char* kUserFileName = "prefs.dat";

// Where one stored field lives: its offset in the file and its global.
struct PrefsFieldRec {
  u32 offset;
  u32 size;
  void* global;
};

// Must stay in ascending offset order, since ReadPrefs stops at the first field beyond the file's
// end, and each size must equal that of its global.
const PrefsFieldRec kPrefsFields[] = {
    {offsetof(PrefsRec, hexGridOn), 4, &gHexGridOn},
    {offsetof(PrefsRec, sideBarsOn), 4, &gSideBarsOn},
    {offsetof(PrefsRec, animationsOn), 4, &gAnimationsOn},
    {offsetof(PrefsRec, unitStrengthShown), 4, &gUnitStrengthShown},
    {offsetof(PrefsRec, soundOn), 1, &gSoundOn},
    {offsetof(PrefsRec, musicOn), 1, &gMusicOn},
    {offsetof(PrefsRec, moveSoundsOn), 1, &gMoveSoundsOn},
    {offsetof(PrefsRec, combatSoundsOn), 1, &gCombatSoundsOn},
    {offsetof(PrefsRec, ambienceOn), 4, &gAmbienceOn},
    {offsetof(PrefsRec, masterVolume), 2, &gMasterVolume},
    {offsetof(PrefsRec, musicVolume), 2, &gMusicVolume},
    {offsetof(PrefsRec, moveSoundVolume), 2, &gMoveSoundVolume},
    {offsetof(PrefsRec, combatSoundVolume), 2, &gCombatSoundVolume},
    {offsetof(PrefsRec, ambienceVolume), 2, &gAmbienceVolume},
};

// "%sDATA\prefs.dat" in its 64-byte buffer; false when the install folder is too long for it.
bool FormGameFolderPrefsPath(char (&path)[kPrefsPathSize]) {
  // A result of 64 or more means the path was cut. The fixed part takes 14 characters, so an
  // install path of 49 fits (63 and the terminator) and one of 50 does not.
  const int n = std::snprintf(path, sizeof path, kGameFolderPrefsFormat, gInstallPath);
  return n > 0 && static_cast<u32>(n) < sizeof path;
}

// Up to kPrefsFileSize bytes of the first file that opens: the per-user file, then the game
// folder's two places. False when none opens.
bool ReadStoredPrefs(u8 (&bytes)[kPrefsFileSize], u32& got) {
  const std::string user = UserPrefsPath();
  std::FILE* file = user.empty() ? nullptr : std::fopen(user.c_str(), "rb");
  char path[kPrefsPathSize];
  if (file == nullptr && FormGameFolderPrefsPath(path)) file = OpenGameFile(path, "rb");
  if (file == nullptr) file = OpenGameFile(kRootPrefsPath, "rb");
  if (file == nullptr) return false;
  // A short read is not a failure; got tells ReadPrefs where to stop.
  got = static_cast<u32>(std::fread(bytes, 1, sizeof bytes, file));
  std::fclose(file);
  return true;
}

void PackPrefs(u8 (&bytes)[kPrefsFileSize]) {
  for (const PrefsFieldRec& field : kPrefsFields) std::memcpy(bytes + field.offset, field.global, field.size);
}

// Temporary file and rename, as for the game folder, so a failed write keeps the old file.
bool WriteUserPrefs(const std::string& path, const u8 (&bytes)[kPrefsFileSize]) {
  std::error_code ec;
  // The error code keeps a file-system failure from throwing; a folder that could not be made
  // shows up as a failed fopen.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  // The call stands before "&& ok" so that it runs even after a failed write; for fclose below,
  // that also releases the file.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

bool WriteGameFolderPrefs(const u8 (&bytes)[kPrefsFileSize]) {
  char path[kPrefsPathSize];
  if (FormGameFolderPrefsPath(path) && WriteGameFileAtomic(path, bytes, sizeof bytes)) return true;
  return WriteGameFileAtomic(kRootPrefsPath, bytes, sizeof bytes);
}

i16 ClampVolume(i16 volume) { return std::clamp<i16>(volume, 0, kMaxVolume); }

}  // namespace

std::string UserPrefsPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::string folder;
  // A relative XDG_DATA_HOME is ignored and HOME is tried instead.
  if (dataHome != nullptr && dataHome[0] == '/') {
    folder = dataHome;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.local/share";
  } else {
    return std::string();
  }
  return folder + "/" + kUserFolderName + "/" + kUserFileName;
}

void ReadPrefs() {
  u8 bytes[kPrefsFileSize];
  u32 got = 0;
  if (!ReadStoredPrefs(bytes, got)) return;
  for (const PrefsFieldRec& field : kPrefsFields) {
    // Takes whole fields only. A 20-byte file sets everything up to combatSoundsOn (19 + 1 = 20);
    // ambienceOn would need 24 and ends the loop.
    if (field.offset + field.size > got) break;
    std::memcpy(field.global, bytes + field.offset, field.size);
    // The full-screen map flag is the opposite of the side bars, and the per-player copies follow
    // the stored value, but only when the file held this field.
    if (field.global == &gSideBarsOn) {
      gFullScreenMap = gSideBarsOn == 0 ? 1 : 0;
      for (u32& perPlayer : gSideBarsOnByPlayer) perPlayer = gSideBarsOn;
    }
  }
  CheckAudioVolumes();
  // The library gets the volumes once they are clamped, and only those the file held.
  if (offsetof(PrefsRec, masterVolume) + sizeof(i16) <= got) TovSetDigitalMasterVolume(gMasterVolume);
  // musicVolume ends at byte 28, so a shorter file leaves the stream and music volumes as they
  // were.
  if (offsetof(PrefsRec, musicVolume) + sizeof(i16) <= got) {
    gSndStreamVolume = gMusicVolume;
    gSndMusicVolume = gMusicVolume;
  }
}

void WritePrefs() {
  u8 bytes[kPrefsFileSize];
  PackPrefs(bytes);
  const std::string user = UserPrefsPath();
  const bool userFileExists = !user.empty() && std::filesystem::exists(user);
  if (userFileExists && WriteUserPrefs(user, bytes)) return;
  if (WriteGameFolderPrefs(bytes)) return;
  // Reached when neither the game folder nor the root of C took the write.
  if (!user.empty()) WriteUserPrefs(user, bytes);
}

void CheckAudioVolumes() {
  gMasterVolume = ClampVolume(gMasterVolume);
  gMusicVolume = ClampVolume(gMusicVolume);
  gMoveSoundVolume = ClampVolume(gMoveSoundVolume);
  gCombatSoundVolume = ClampVolume(gCombatSoundVolume);
  gAmbienceVolume = ClampVolume(gAmbienceVolume);
}
