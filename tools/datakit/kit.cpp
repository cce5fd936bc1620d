/*
 * Gathers the files that registered producers make into one Kit, then lists them or writes them to
 * a folder. Registrar objects fill a shared table of producers, normally before main starts;
 * BuildKit then runs them in name order on the same kit, so a later producer can look up what an
 * earlier one added. Kit::Add is the gate that every file passes, and it ends the program on a
 * repeated or forbidden path. ManifestReport and WriteFolder both work from FilesWithArchives
 * rather than from the kit's own list. Paths use backslashes and are compared without regard to
 * case.
 */
#include "kit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "archive.h"

namespace datakit {
namespace {

// A static inside the function is built on first use, so a Registrar in another source file can
// register even if its initialisation runs before this file's. The map's key order is the running
// order.
std::map<std::string, Producer>& Producers() {
  static std::map<std::string, Producer> producers;
  return producers;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The length test must come first, since the unsigned subtraction would wrap for a text shorter
// than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Stays inside the game folder: relative, no empty, "." or ".." component, no drive.
bool IsFolderPath(const std::string& path) {
  if (path.empty() || path.front() == '\\' || path.find('/') != std::string::npos ||
      path.find(':') != std::string::npos)
    return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('\\', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty part also catches a doubled or trailing backslash: "SAVE\" splits into "SAVE" and
    // "", and is refused.
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

const char* PlacementName(Placement placement) {
  switch (placement) {
    case Placement::Archive: return "archive";
    case Placement::Loose: return "loose";
    case Placement::Both: return "both";
  }
  return "?";
}

// Backslashes become slashes so that the folders nest on systems where a backslash is an ordinary
// file name character.
std::filesystem::path DiskPath(const std::string& outdir, const std::string& winPath) {
  std::string relative = winPath;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return std::filesystem::path(outdir) / relative;
}

// A file that is missing or cannot be opened counts as different, which makes WriteFolder try to
// write it.
bool SameBytes(const std::filesystem::path& path, const std::vector<u8>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<u8> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

}  // namespace

// Find ignores case, so "A.shp" and "a.SHP" count as the same file here.
void Kit::Add(std::string path, std::vector<u8> bytes, Placement placement, std::string purpose) {
  if (Find(path) != nullptr) {
    std::fprintf(stderr, "datakit: %s is written twice\n", path.c_str());
    std::abort();
  }
  // The map editor writes terrain-id files loose at the root; the kit's own sit in the archives.
  const bool looseTerrainIds = placement != Placement::Archive && path.find('\\') == std::string::npos &&
                               EndsWith(Lower(path), ".tnm");
  if (!IsFolderPath(path) || IsProgramWrittenPath(path) || looseTerrainIds) {
    std::fprintf(stderr, "datakit: %s is not a file of the kit\n", path.c_str());
    std::abort();
  }
  // Growing the list may move its entries, so a pointer from Find must not be used after another
  // Add.
  files_.push_back({std::move(path), std::move(bytes), placement, std::move(purpose)});
}

const FileEntry* Kit::Find(const std::string& path) const {
  const std::string key = Lower(path);
  for (const FileEntry& file : files_)
    if (Lower(file.path) == key) return &file;
  return nullptr;
}

std::string ManifestReport(const Kit& kit) {
  const std::vector<FileEntry> all = FilesWithArchives(kit);
  std::vector<const FileEntry*> files;
  for (const FileEntry& file : all) files.push_back(&file);
  // Sorts pointers, so the file contents are not copied; they point into all, which has to live
  // until the report is built.
  std::sort(files.begin(), files.end(), [](const FileEntry* a, const FileEntry* b) { return Lower(a->path) < Lower(b->path); });
  std::string report;
  for (const FileEntry* file : files) {
    char line[64];
    // Only the placement and size pass through the fixed buffer. The path and purpose are appended
    // as strings, so their length cannot cut the line.
    std::snprintf(line, sizeof line, "%-8s %8zu  ", PlacementName(file->placement), file->bytes.size());
    report += line + file->path + "  " + file->purpose + "\n";
  }
  return report;
}

// Cuts the base to eight characters and upper-cases it, but leaves the extension's case:
// "description.txt" becomes "DESCRIPT.txt". A name without a dot still gets one at the end.
std::string ArchiveKey(const std::string& name) {
  const std::size_t dot = name.find('.');
  std::string base = name.substr(0, std::min<std::size_t>(dot, 8));
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return base + "." + (dot == std::string::npos ? std::string() : name.substr(dot + 1));
}

// Wants exactly one dot, no folder, and 1 to 8 characters on each side of the dot. "BORD_LCJ.shp"
// just fits, with a base of eight.
bool IsArchiveName(const std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos || name.find('.', dot + 1) != std::string::npos) return false;
  if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos) return false;
  const std::size_t ext = name.size() - dot - 1;
  return dot >= 1 && dot <= 8 && ext >= 1 && ext <= 8;
}

// Add refuses these names. The patterns are tied to the start of the path, so "screen1.bmp"
// matches at the root but not inside DATA.
bool IsProgramWrittenPath(const std::string& path) {
  const std::string p = Lower(path);
  return p == "prefs.dat" || p == "data\\prefs.dat" || p == "debug.txt" || p == "lastmap.dat" || StartsWith(p, "save\\") ||
         (StartsWith(p, "screen") && EndsWith(p, ".bmp")) || (StartsWith(p, "player") && EndsWith(p, ".rep"));
}

// Carriage returns are dropped and blank lines kept: "a\r\n\r\nb" gives "a", "" and "b". A final
// newline adds no extra line, and a null file gives an empty list.
std::vector<std::string> LinesOf(const FileEntry* file) {
  std::vector<std::string> lines;
  if (file == nullptr) return lines;
  std::string line;
  for (u8 b : file->bytes) {
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (b != '\r') {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Registering a name again replaces the earlier producer without notice, so names must be unique.
Registrar::Registrar(const char* name, Producer producer) { Producers()[name] = producer; }

Kit BuildKit() {
  Kit kit;
  for (const auto& [name, producer] : Producers()) producer(kit);
  return kit;
}

// Stops at the first file it cannot write and leaves those already written in place. The error
// pointer may be null.
bool WriteFolder(const Kit& kit, const std::string& outdir, std::string* error) {
  for (const FileEntry& file : FilesWithArchives(kit)) {
    if (file.placement == Placement::Archive) continue;
    const std::filesystem::path path = DiskPath(outdir, file.path);
    std::error_code ec;
    // The error code is not examined, since a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Leaves an identical file untouched, which also keeps its modification time.
    if (SameBytes(path, file.bytes)) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    // Catches a failed open as well, because writing to a stream that did not open leaves it in
    // the failed state.
    if (!out) {
      if (error != nullptr) *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace datakit
