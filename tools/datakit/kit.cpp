#include "kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "archive.h"

namespace datakit {
namespace {

std::map<std::string, Producer>& Producers() {
  static std::map<std::string, Producer> producers;
  return producers;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::filesystem::path DiskPath(const std::string& outdir, const std::string& winPath) {
  std::string relative = winPath;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return std::filesystem::path(outdir) / relative;
}

bool SameBytes(const std::filesystem::path& path, const std::vector<u8>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<u8> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

}  // namespace

void Kit::Add(std::string path, std::vector<u8> bytes, Placement placement, std::string purpose) {
  if (Find(path) != nullptr) {
    std::fprintf(stderr, "datakit: %s is written twice\n", path.c_str());
    std::abort();
  }
  files_.push_back({std::move(path), std::move(bytes), placement, std::move(purpose)});
}

const FileEntry* Kit::Find(const std::string& path) const {
  const std::string key = Lower(path);
  for (const FileEntry& file : files_)
    if (Lower(file.path) == key) return &file;
  return nullptr;
}

Registrar::Registrar(const char* name, Producer producer) { Producers()[name] = producer; }

Kit BuildKit() {
  Kit kit;
  for (const auto& [name, producer] : Producers()) producer(kit);
  return kit;
}

bool WriteFolder(const Kit& kit, const std::string& outdir, std::string* error) {
  for (const FileEntry& file : FilesWithArchives(kit)) {
    if (file.placement == Placement::Archive) continue;
    const std::filesystem::path path = DiskPath(outdir, file.path);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (SameBytes(path, file.bytes)) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      if (error != nullptr) *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace datakit
