// The Windows file world the game assumes, mapped onto the disk.
//
// The program forms short Windows-form paths ("C:\DATA\prefs.dat", "c:\player0.rep",
// "main.Pal"); one resolver maps them to real files: drive C: (any case) and relative
// paths are the game folder, the CD drive's letter is the CD folder, '\' becomes '/',
// and every component is matched case-insensitively against what is on disk.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

// What the module-path stand-in answers: the game lives at the root of drive C:.
inline constexpr const char* kModulePath = "C:\\KORVAN.EXE";

// The drive letter that stands for the CD folder when KORVAN_CD names one.
inline constexpr char kCdDriveLetter = 'D';

// Windows drive types the start-up asks about.
inline constexpr u32 DRIVE_NO_ROOT_DIR = 1;
inline constexpr u32 DRIVE_FIXED = 3;
inline constexpr u32 DRIVE_CDROM = 5;

// Copies the module path into buf (cut to size); returns its length, 0 when it does not fit.
u32 GetModuleFileNameA(char* buf, u32 size);

// The drive type of a root such as "C:\".
u32 GetDriveTypeA(const char* root);

// The game folder (KORVAN_HOME, else the working folder) and the CD folder (KORVAN_CD, else none).
const std::string& GameFolder();
const std::string& CdFolder();
void SetGameFolderForTest(const std::string& folder);
void SetCdFolderForTest(const std::string& folder);
// Tests make the drive look full (or give it back its real space with kRealFreeDiskBytes).
inline constexpr u64 kRealFreeDiskBytes = ~u64{0};
void SetFreeDiskBytesForTest(u64 bytes);

// The real path of a Windows-form path; empty when it cannot name a file here (another drive,
// a ".." component, no CD folder for the CD letter).
std::string ResolvePath(std::string_view winPath);

// fopen through the resolver; null when the path does not resolve or the file cannot be opened.
std::FILE* OpenGameFile(const char* winPath, const char* mode);

// Reads a whole file; false when it cannot be opened or read.
bool ReadGameFile(const char* winPath, std::vector<u8>& out);

// Writes a file through a temporary beside it and a rename, so a failed write leaves the old
// file whole. False when any step fails.
bool WriteGameFileAtomic(const char* winPath, const void* data, std::size_t size);

// The two halves of that write, for files that must be replaced together: the new contents
// go to a temporary beside the file (false, and no temporary left, when that fails), and a
// commit renames it over the file (false, the temporary removed, when the rename fails).
bool StageGameFile(const char* winPath, const void* data, std::size_t size);
bool CommitStagedGameFile(const char* winPath);
void DiscardStagedGameFile(const char* winPath);

// True when the file exists.
bool GameFileExists(const char* winPath);

// Makes a folder (its parent must exist); true when it exists afterwards.
bool CreateGameFolder(const char* winPath);

// Removes a file; false when it did not exist or could not be removed.
bool RemoveGameFile(const char* winPath);

// Names (not paths) of the files in a folder whose names match a pattern with '*' and '?',
// case-insensitively, sorted. The pattern is a Windows-form path such as "C:\SAVE\*.sv?".
std::vector<std::string> FindGameFiles(const char* winPattern);

// Names of the sub-folders of a Windows-form folder ("C:\SCEN\"), sorted; "." and ".." left out.
std::vector<std::string> FindGameFolders(const char* winFolder);

// Free bytes on the disk that holds the path's folder; 0 when unknown.
u64 GetFreeDiskBytes(const char* winPath);

// True when a name taken from a user, a file or the network may be pasted into a path:
// not empty, no separator, no drive colon, not "." or "..".
bool IsSafeFileName(std::string_view name);
