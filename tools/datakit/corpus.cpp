#include "corpus.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "archive.h"

namespace datakit {
namespace {

std::string LowerExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The targets that read one demo file as it stands, by the file's extension.
struct KindRec {
  const char* extension;
  const char* target;
};
constexpr KindRec kKinds[] = {
    {"shp", "fuzz_shape_file"}, {"til", "fuzz_shape_file"},   {"dat", "fuzz_font_file"},
    {"eqp", "fuzz_equipment_file"}, {"map", "fuzz_map_file"}, {"txt", "fuzz_text_tables"},
    {"txt", "fuzz_read_lines"},  {"txt", "fuzz_map_file"},
};

class CorpusWriter {
 public:
  CorpusWriter(std::string outdir, std::string* error) : outdir_(std::move(outdir)), error_(error) {}
  bool Write(const std::string& target, const std::vector<u8>& bytes) {
    const std::filesystem::path folder = std::filesystem::path(outdir_) / target;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / ("demo_" + std::to_string(next_++));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      *error_ = "cannot write " + file.string();
      return false;
    }
    return true;
  }

 private:
  std::string outdir_;
  std::string* error_;
  u32 next_ = 0;
};

}  // namespace

bool WriteFuzzCorpus(const Kit& kit, const std::string& outdir, std::string* error) {
  CorpusWriter writer(outdir, error);
  for (const FileEntry& file : kit.Files()) {
    const std::string ext = LowerExtension(file.path);
    for (const KindRec& kind : kKinds) {
      if (ext == kind.extension && !writer.Write(kind.target, file.bytes)) return false;
    }
    if (LowerExtension(file.path) == "txt" && EndsWith(file.path, "toverror.txt") &&
        !writer.Write("fuzz_tov_messages", file.bytes))
      return false;
    // A bank, its length in front, with its first listed sample behind it.
    if (ext == "bnk" && file.bytes.size() >= 4) {
      u32 id;
      std::memcpy(&id, file.bytes.data(), 4);
      const FileEntry* sample = kit.Find("bnk\\" + std::to_string(id) + ".tov");
      const u32 length = static_cast<u32>(file.bytes.size());
      std::vector<u8> input(4);
      std::memcpy(input.data(), &length, 4);
      input.insert(input.end(), file.bytes.begin(), file.bytes.end());
      if (sample != nullptr) input.insert(input.end(), sample->bytes.begin(), sample->bytes.end());
      if (!writer.Write("fuzz_sound_bank", input)) return false;
    }
    // A scenario file behind the target's first byte, which picks the kind of file: 0 a scenario.
    if (ext == "scn") {
      std::vector<u8> input{0};
      input.insert(input.end(), file.bytes.begin(), file.bytes.end());
      if (!writer.Write("fuzz_scenario_file", input)) return false;
    }
  }
  // The two archive indexes as the index target reads them: the size of the first, then both.
  std::vector<u8> ext, names;
  for (const FileEntry& file : BuildArchives(kit)) {
    if (EndsWith(file.path, "EXT.IDX")) ext = file.bytes;
    if (EndsWith(file.path, "VLXDATA.IDX")) names = file.bytes;
  }
  if (!ext.empty() && !names.empty()) {
    std::vector<u8> input{static_cast<u8>(ext.size() & 0xFF), static_cast<u8>(ext.size() >> 8)};
    input.insert(input.end(), ext.begin(), ext.end());
    input.insert(input.end(), names.begin(), names.end());
    if (!writer.Write("fuzz_vlx_index", input)) return false;
  }
  return true;
}

}  // namespace datakit
