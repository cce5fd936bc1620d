/*
 * Turns the game's Windows-form paths into real ones and does the file work on them with POSIX and
 * C library calls. The path functions go through ResolvePath, which picks the game or CD folder by
 * drive letter and matches each component against the disk without regard to case; an empty result
 * means failure and stops the caller. The two root folders are read from the environment once, on
 * first use, and kept in globals. Safe replacement of a file takes two steps, staging a temporary
 * and then renaming it over the target.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

std::string gGameFolderPath;
std::string gCdFolderPath;
bool gFoldersRead = false;

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Runs once; later changes to the environment are not seen. The test setters call it before they
// assign, since a first read afterwards would overwrite their folder.
void ReadFolderSettings() {
  if (gFoldersRead) return;
  gFoldersRead = true;
  gGameFolderPath = FromEnvironment("KORVAN_HOME");
  if (gGameFolderPath.empty()) {
    // The error_code form does not throw. On failure the path is empty, and ResolvePath then uses
    // "." as the root.
    std::error_code ec;
    gGameFolderPath = std::filesystem::current_path(ec).string();
  }
  gCdFolderPath = FromEnvironment("KORVAN_CD");
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The entry of folder whose name equals component case-insensitively; the component itself
// when nothing matches (a file about to be created keeps the spelling it was given).
std::string MatchComponent(const std::string& folder, std::string_view component) {
  // An exact match ends the search at once and wins over names that differ only in case. With
  // several such names and no exact one, the last that readdir returns is taken. A folder that
  // cannot be opened gives the component back unchanged.
  DIR* dir = opendir(folder.c_str());
  std::string found(component);
  if (dir == nullptr) return found;
  bool exact = false;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name == component) {
      exact = true;
      break;
    }
    if (EqualNoCase(name, component)) found = std::string(name);
  }
  closedir(dir);
  return exact ? std::string(component) : found;
}

// Matches greedily and goes back only to the latest '*'. star is its place in the pattern and mark
// the first name character it has not swallowed; on a mismatch it swallows one more and retries.
// With "*.sv?" and "a.b.sv1" the first '.' fails at 'b', so the star grows until the '.' at index
// 3 fits, and '?' takes the '1'.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         std::tolower(static_cast<unsigned char>(pattern[p])) == std::tolower(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars may match nothing; other pattern characters left over mean the name was too
  // short.
  return p == pattern.size();
}

}  // namespace

// The 13 characters of the path need a size of at least 14 for the terminator. With less, nothing
// is written and the result is 0.
u32 GetModuleFileNameA(char* buf, u32 size) {
  const std::size_t length = std::strlen(kModulePath);
  if (buf == nullptr || size <= length) return 0;
  std::memcpy(buf, kModulePath, length + 1);
  return static_cast<u32>(length);
}

u32 GetDriveTypeA(const char* root) {
  if (root == nullptr || root[0] == '\0' || root[1] != ':') return DRIVE_NO_ROOT_DIR;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
  if (letter == 'C') return DRIVE_FIXED;
  // Without a CD folder the CD letter counts as no drive, in line with ResolvePath, which refuses
  // it then.
  if (letter == kCdDriveLetter && !CdFolder().empty()) return DRIVE_CDROM;
  return DRIVE_NO_ROOT_DIR;
}

const std::string& GameFolder() {
  ReadFolderSettings();
  return gGameFolderPath;
}

const std::string& CdFolder() {
  ReadFolderSettings();
  return gCdFolderPath;
}

void SetGameFolderForTest(const std::string& folder) {
  ReadFolderSettings();
  gGameFolderPath = folder;
}

void SetCdFolderForTest(const std::string& folder) {
  ReadFolderSettings();
  gCdFolderPath = folder;
}

// Builds the path one component at a time, so each is matched inside the folder already found on
// disk. With root "/g" and a folder "data" there, "C:\DATA\new.dat" loses its "C:", skips the
// empty part before the first backslash, and gives "/g/data/new.dat". A path without a drive
// starts at the game folder.
std::string ResolvePath(std::string_view winPath) {
  std::string root = GameFolder();
  if (winPath.size() >= 2 && winPath[1] == ':') {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(winPath[0])));
    if (letter == kCdDriveLetter && !CdFolder().empty()) {
      root = CdFolder();
    } else if (letter != 'C') {
      return std::string();
    }
    winPath.remove_prefix(2);
  }
  std::string path = root.empty() ? std::string(".") : root;
  std::size_t start = 0;
  // At the last component end is the size, so start becomes size + 1 and the loop ends.
  while (start <= winPath.size()) {
    std::size_t end = winPath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = winPath.size();
    const std::string_view component = winPath.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    // Refusing ".." outright keeps a path from climbing out of its root by its components.
    if (component == "..") return std::string();
    path += '/';
    // The slash just added is cut off again to name the folder to search.
    path += MatchComponent(path.substr(0, path.size() - 1), component);
  }
  return path;
}

std::FILE* OpenGameFile(const char* winPath, const char* mode) {
  if (winPath == nullptr) return nullptr;
  const std::string path = ResolvePath(winPath);
  if (path.empty()) return nullptr;
  return std::fopen(path.c_str(), mode);
}

bool ReadGameFile(const char* winPath, std::vector<u8>& out) {
  std::FILE* file = OpenGameFile(winPath, "rb");
  if (file == nullptr) return false;
  std::vector<u8> data;
  u8 chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + got);
  // The read loop ends the same way at end of file and on an error, so ferror must tell them
  // apart, before fclose. out is replaced only after a full read and keeps its old contents
  // otherwise.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (ok) out = std::move(data);
  return ok;
}

namespace {

// Stage, commit and discard each work out this name afresh, so they must be given the same
// winPath. The temporary lies in the target's own folder, which lets rename replace the file
// without copying across disks.
std::string StagedPath(const char* winPath) {
  if (winPath == nullptr) return std::string();
  const std::string path = ResolvePath(winPath);
  return path.empty() ? path : path + ".tmp";
}

}  // namespace

bool StageGameFile(const char* winPath, const void* data, std::size_t size) {
  const std::string temp = StagedPath(winPath);
  if (temp.empty()) return false;
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  // With size 0 data is not touched, so it may be null and an empty file is written.
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  // Buffered data may fail to reach the disk only at the flush or close, so both results count.
  // The call stands before "&& ok" so that it runs, and the file is closed, even after an earlier
  // failure.
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool CommitStagedGameFile(const char* winPath) {
  const std::string temp = StagedPath(winPath);
  if (temp.empty()) return false;
  // Cuts the 4 characters of ".tmp" to get the target back.
  const std::string path = temp.substr(0, temp.size() - 4);
  // POSIX rename replaces an existing target in one step, so a reader finds either the old file or
  // the new one.
  if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

void DiscardStagedGameFile(const char* winPath) {
  const std::string temp = StagedPath(winPath);
  if (!temp.empty()) std::remove(temp.c_str());
}

bool WriteGameFileAtomic(const char* winPath, const void* data, std::size_t size) {
  return StageGameFile(winPath, data, size) && CommitStagedGameFile(winPath);
}

bool GameFileExists(const char* winPath) {
  if (winPath == nullptr) return false;
  const std::string path = ResolvePath(winPath);
  // F_OK asks only whether the name exists, so a folder gives true as well.
  return !path.empty() && access(path.c_str(), F_OK) == 0;
}

bool CreateGameFolder(const char* winPath) {
  if (winPath == nullptr) return false;
  const std::string path = ResolvePath(winPath);
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) == 0) return true;
  struct stat info{};
  // mkdir also fails when the name is already there; that counts as success only if it is a
  // folder, not a plain file.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveGameFile(const char* winPath) {
  if (winPath == nullptr) return false;
  const std::string path = ResolvePath(winPath);
  return !path.empty() && std::remove(path.c_str()) == 0;
}

// Splits at the last separator: "C:\SAVE\*.sv?" searches "C:\SAVE\" for "*.sv?". Wildcards work
// only in the last part. A folder that does not resolve or open gives an empty list, the same as
// no match.
std::vector<std::string> FindGameFiles(const char* winPattern) {
  std::vector<std::string> names;
  if (winPattern == nullptr) return names;
  std::string_view pattern(winPattern);
  const std::size_t cut = pattern.find_last_of("\\/");
  const std::string folderPart(cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1));
  const std::string_view namePart = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  // A pattern without a folder searches ".", which ResolvePath skips as a component, leaving the
  // game folder.
  std::string folder = ResolvePath(folderPart.empty() ? std::string_view(".") : std::string_view(folderPart));
  if (folder.empty()) return names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (WildcardMatch(namePart, name)) names.emplace_back(name);
  }
  closedir(dir);
  // readdir gives names in no set order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// Holds kRealFreeDiskBytes while the real disk is to be asked; another value, 0 included, is
// returned as it stands.
u64 gFreeDiskBytesForTest = kRealFreeDiskBytes;
}  // namespace

void SetFreeDiskBytesForTest(u64 bytes) { gFreeDiskBytesForTest = bytes; }

std::vector<std::string> FindGameFolders(const char* winFolder) {
  std::vector<std::string> names;
  const std::string folder = ResolvePath(winFolder != nullptr ? winFolder : "C:\\");
  if (folder.empty()) return names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name(entry->d_name);
    if (name == "." || name == "..") continue;
    struct stat info{};
    // stat follows symbolic links, so a link to a folder is listed as a folder.
    if (stat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

u64 GetFreeDiskBytes(const char* winPath) {
  if (gFreeDiskBytesForTest != kRealFreeDiskBytes) return gFreeDiskBytesForTest;
  const std::string path = ResolvePath(winPath != nullptr ? winPath : "C:\\");
  if (path.empty()) return 0;
  struct statvfs info{};
  if (statvfs(path.c_str(), &info) != 0) return 0;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // give 4,096,000 bytes. Both are widened first so the product is made in 64 bits.
  return static_cast<u64>(info.f_bavail) * static_cast<u64>(info.f_frsize);
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Two dots in a row are refused anywhere, so "a..b" fails too, while "a.b" passes.
  return name.find_first_of("\\/:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}
