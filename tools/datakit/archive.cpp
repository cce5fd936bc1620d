/*
 * Packs the kit's files into one archive per extension and writes the two index files that locate
 * them. BuildArchives groups the files in sorted maps, then walks the groups once, so that archive
 * offsets, file index entries and extension ranges all follow the same order. NameOf checks and
 * cases each name before it is grouped, and a name that does not fit stops the program.
 * FilesWithArchives appends the result to the kit's own files.
 */
#include "archive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/vlxsys.h"

namespace datakit {
namespace {

struct ArchivedName {
  std::string ext;   // lower case, as the archive's file name and EXT.IDX give it
  std::string base;  // upper case, as VLXDATA.IDX gives it
};

[[noreturn]] void KitBug(const std::string& path, const char* why) {
  std::fprintf(stderr, "datakit: %s cannot be archived: %s\n", path.c_str(), why);
  std::abort();
}

// The lambda takes unsigned char because tolower and toupper are undefined for negative values.
std::string Cased(std::string text, int (*change)(int)) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [change](unsigned char c) { return static_cast<char>(change(c)); });
  return text;
}

// Drops the folder and splits at the first dot: "DATA\Tank.Shp" gives "shp" and "TANK". Files in
// different folders can therefore collide.
ArchivedName NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == file.size()) KitBug(path, "it needs a base name and an extension");
  const std::string base = file.substr(0, dot);
  const std::string ext = file.substr(dot + 1);
  if (base.size() > kVlxNameSize || ext.size() > kVlxNameSize) KitBug(path, "base and extension hold 8 characters");
  if (ext.find('.') != std::string::npos) KitBug(path, "the extension starts at the first dot");
  return {Cased(ext, std::tolower), Cased(base, std::toupper)};
}

// Least significant byte first: 0x0102 is written as 02 01 00 00.
void Put32(std::vector<u8>& out, u32 value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

// Pads with zeros to the fixed width; a name of full width has no terminator.
void PutName(std::vector<u8>& out, const std::string& name) {
  for (u32 i = 0; i < kVlxNameSize; ++i) out.push_back(i < name.size() ? static_cast<u8>(name[i]) : 0);
}

}  // namespace

std::vector<FileEntry> BuildArchives(const Kit& kit) {
  // ext -> base -> the kit file
  std::map<std::string, std::map<std::string, const FileEntry*>> byExtension;
  for (const FileEntry& file : kit.Files()) {
    if (file.placement == Placement::Loose) continue;
    const ArchivedName name = NameOf(file.path);
    // Names are already cased here, so two that differ only in case count as duplicates.
    if (!byExtension[name.ext].emplace(name.base, &file).second) KitBug(file.path, "another file has its name");
  }
  std::vector<FileEntry> out;
  if (byExtension.empty()) return out;
  std::vector<u8> extIndex, fileIndex;
  u32 entry = 0;
  u32 fileCount = 0;
  for (const auto& [ext, files] : byExtension) fileCount += static_cast<u32>(files.size());
  // The count stands before the entries, so it has to be summed in a pass of its own.
  Put32(fileIndex, fileCount);
  for (const auto& [ext, files] : byExtension) {
    std::vector<u8> archive;
    PutName(extIndex, ext);
    Put32(extIndex, entry);
    // The range is inclusive and runs on across extensions: groups of 3 and 2 files give 0 to 2
    // and 3 to 4. A group is never empty, so the subtraction cannot wrap.
    Put32(extIndex, entry + static_cast<u32>(files.size()) - 1);
    for (const auto& [base, file] : files) {
      PutName(fileIndex, base);
      Put32(fileIndex, static_cast<u32>(file->bytes.size()));
      // The archive's size before the append is the file's offset, so this must come before the
      // insert.
      Put32(fileIndex, static_cast<u32>(archive.size()));
      archive.insert(archive.end(), file->bytes.begin(), file->bytes.end());
      ++entry;
    }
    out.push_back({"DATA\\" + ext + ".VLX", std::move(archive), Placement::Loose, "the archive of the ." + ext + " files"});
  }
  out.push_back({"DATA\\EXT.IDX", std::move(extIndex), Placement::Loose, "InitVlx: the extension index"});
  out.push_back({"DATA\\VLXDATA.IDX", std::move(fileIndex), Placement::Loose, "InitVlx: the file index"});
  return out;
}

std::vector<FileEntry> FilesWithArchives(const Kit& kit) {
  std::vector<FileEntry> files = kit.Files();
  for (FileEntry& archive : BuildArchives(kit)) files.push_back(std::move(archive));
  return files;
}

}  // namespace datakit
