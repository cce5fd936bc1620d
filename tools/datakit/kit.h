// The demo data kit: every producer adds the files of its part of the game folder to one Kit,
// which is then written out (loose files, and the archives for files placed inside them).
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

namespace datakit {

// Where a file goes: inside the archives (loaded through the archive index into a caller's
// buffer), loose in the folder (opened directly by the program), or both.
enum class Placement { Archive, Loose, Both };

struct FileEntry {
  std::string path;  // Windows-form, relative to the game folder: "DATA\\EXT.IDX", "main.pal"
  std::vector<u8> bytes;
  Placement placement;
  std::string purpose;  // what in the program loads it (for the manifest)
};

class Kit {
 public:
  // Adds a file. A second file of the same path (case-insensitively), a path that leaves the game
  // folder, or one of the files the program writes itself (the preferences, saved games,
  // screenshots, replays, the developer log) is a kit bug and aborts.
  void Add(std::string path, std::vector<u8> bytes, Placement placement, std::string purpose);
  const std::vector<FileEntry>& Files() const { return files_; }
  const FileEntry* Find(const std::string& path) const;

 private:
  std::vector<FileEntry> files_;
};

using Producer = void (*)(Kit&);

// Producers register themselves from their own source file; they run in name order.
struct Registrar {
  Registrar(const char* name, Producer producer);
};

// The lines of a text file of the kit (CR LF or LF; a last line without its end counts too);
// none for a null file.
std::vector<std::string> LinesOf(const FileEntry* file);

// Runs every registered producer into a fresh kit.
Kit BuildKit();

// The manifest: one line per file (the archives and their indexes too) with its placement, size,
// path and what loads it.
std::string ManifestReport(const Kit& kit);

// The name a file is found by inside the archives: the base name before the first '.', cut to 8
// characters and upper-cased, a '.', and the extension as written ("tfont1.dat" -> "TFONT1.dat").
std::string ArchiveKey(const std::string& name);

// Whether a name can go inside the archives whole: no folder, a base name of 1 to 8 characters, one
// dot and an extension of 1 to 8 characters.
bool IsArchiveName(const std::string& name);

// Whether the path is one of the files the program writes into its game folder.
bool IsProgramWrittenPath(const std::string& path);

// Writes the kit's files into outdir, creating folders, rewriting only files whose bytes
// changed and touching nothing else that is there. False and a message when a write fails.
bool WriteFolder(const Kit& kit, const std::string& outdir, std::string* error);

}  // namespace datakit
