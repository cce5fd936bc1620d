/*
 * Turns the demo kit into seed files for the fuzz targets, one folder per target. WriteFuzzCorpus
 * walks the kit's files, sends each to the targets its extension calls for, and builds combined
 * inputs where a target expects more than one plain file. The archive indexes and hand-built
 * network traffic follow. Writing goes through one CorpusWriter, and the first failure ends the
 * run with the error text set, leaving the seeds already written in place.
 */
#include "corpus.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "archive.h"
#include "net/netmsg.h"
#include "net/session.h"
#include "platform/dplay.h"
#include "world/events.h"

namespace datakit {
namespace {

// Takes what follows the last dot, in lower case so that the comparisons ignore the case of the
// extension; a path without a dot gives an empty string.
std::string LowerExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Case-sensitive. The size test comes first because the subtraction would wrap round for a string
// shorter than the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The targets that read one demo file as it stands, by the file's extension.
struct KindRec {
  const char* extension;
  const char* target;
};
// An extension may have several rows, and a file goes to the target of each: a .txt table seeds
// three.
constexpr KindRec kKinds[] = {
    {"shp", "fuzz_shape_file"}, {"til", "fuzz_shape_file"},   {"dat", "fuzz_font_file"},
    {"eqp", "fuzz_equipment_file"}, {"map", "fuzz_map_file"}, {"txt", "fuzz_text_tables"},
    {"txt", "fuzz_read_lines"},  {"txt", "fuzz_map_file"},  {"bin", "fuzz_campaign_file"},
    {"smk", "fuzz_movie_file"},
    {"tnm", "fuzz_terrain_ids"}, {"geo", "fuzz_geo_file"}, {"geo", "fuzz_map_file"},
};

// "%d.txt": an equipment type's description.
bool IsDescriptionFile(const std::string& path) {
  // The name up to the first dot must be digits alone, so "17.txt" matches while "brf_02.txt" does
  // not; a folder in front also rules a path out.
  const std::size_t dot = path.find('.');
  if (dot == 0 || dot == std::string::npos || LowerExtension(path) != "txt") return false;
  for (std::size_t k = 0; k < dot; ++k)
    if (path[k] < '0' || path[k] > '9') return false;
  return true;
}

// Writes seeds as outdir/target/demo_N. N counts across the targets, so names never clash within
// one writer, but numbers in a single folder can have gaps. The error string belongs to the caller
// and must outlive the writer.
class CorpusWriter {
 public:
  CorpusWriter(std::string outdir, std::string* error) : outdir_(std::move(outdir)), error_(error) {}
  bool Write(const std::string& target, const std::vector<u8>& bytes) {
    const std::filesystem::path folder = std::filesystem::path(outdir_) / target;
    std::error_code ec;
    // This overload reports through ec and does not throw; a folder that could not be made shows
    // up below, when the file fails to open.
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

void Append(std::vector<u8>& out, const std::vector<u8>& more) { out.insert(out.end(), more.begin(), more.end()); }

// One channel message with a u16 length before it, as the message targets read them.
std::vector<u8> Framed(u32 kind, const std::vector<u8>& body) {
  // Counts the header and body but not the two length bytes themselves. The header written below
  // is 12 bytes, so kNetHeaderSize must match that; a 5-byte body then gives 17, stored low byte
  // first as 0x11, 0x00. The total must fit in 16 bits.
  const u32 length = static_cast<u32>(kNetHeaderSize + body.size());
  std::vector<u8> out{static_cast<u8>(length & 0xFF), static_cast<u8>(length >> 8)};
  const u32 header[3] = {kind, 0, 0};
  const u8* h = reinterpret_cast<const u8*>(header);
  out.insert(out.end(), h, h + sizeof header);
  Append(out, body);
  return out;
}

// Lays the words out in the host's byte order, four bytes each with no padding.
std::vector<u8> Words(std::initializer_list<u32> words) {
  std::vector<u8> out;
  for (u32 w : words) {
    const u8* p = reinterpret_cast<const u8*>(&w);
    out.insert(out.end(), p, p + 4);
  }
  return out;
}

// What a peer says: the session layer's frames and datagrams, and the channel's messages.
bool WriteNetworkSeeds(CorpusWriter& writer) {
  const HelloRec hello{gNetApplicationGuid, GUID{{7}}};
  const WelcomeRec welcome{1, 2};
  // Six frames are joined into one seed, so the reader has to find where each ends and the next
  // begins.
  std::vector<u8> frames = BuildFrame(FrameType::Hello, &hello, sizeof hello);
  Append(frames, BuildFrame(FrameType::Welcome, &welcome, sizeof welcome));
  std::vector<u8> create = Words({2});
  // Fills the name field to its full size with letters and puts the closing zero in its very last
  // byte, the longest name that fits.
  create.resize(4 + kDplayNameSize, 'n');
  create.back() = 0;
  Append(frames, BuildFrame(FrameType::CreatePlayer, create.data(), create.size()));
  const std::vector<u8> data = Words({1, 2, kNetKindChat, 0, 1000});
  Append(frames, BuildFrame(FrameType::Data, data.data(), data.size()));
  Append(frames, BuildFrame(FrameType::KeepAlive, nullptr, 0));
  const u32 id = 2;
  Append(frames, BuildFrame(FrameType::Destroy, &id, sizeof id));
  if (!writer.Write("fuzz_net_frames", frames) || !writer.Write("fuzz_net_frames", BuildQuery(gNetApplicationGuid)) ||
      !writer.Write("fuzz_net_frames", BuildReply(gNetApplicationGuid, GUID{{3}}, kDplayPort, 1, "Korvan Session")))
    return false;

  NetScenMsgRec setup{};
  setup.weatherRule = setup.supplyRule = setup.fogOfWar = 1;
  CopyText(setup.scenario, "guadcnl");
  // Framed writes a header of its own, so the record's header is skipped and only the body is
  // passed on.
  const u8* body = reinterpret_cast<const u8*>(&setup) + kNetHeaderSize;
  std::vector<u8> inSetup{0};
  Append(inSetup, Framed(kNetKindScen, {body, body + kNetScenSize - kNetHeaderSize}));
  Append(inSetup, Framed(kNetKindChat, {'P', '>', 'h', 'i', 0}));
  std::vector<u8> iam = Words({kProgIAm, 1});
  // Pads the two words up to the message's full body size.
  iam.resize(kNetIAmSize - kNetHeaderSize, 'h');
  Append(inSetup, Framed(kNetKindProg, iam));
  std::vector<u8> inPlay{0x40};
  Append(inPlay, Framed(kNetKindProg, Words({kProgCodeStop, 1})));
  Append(inPlay, Framed(kNetKindReplay, Words({kRecDrawMap, 0x00020002})));
  Append(inPlay, Framed(kNetKindProg, Words({kProgEndTurn})));
  Append(inPlay, Framed(kNetKindConfirm, Words({kConfirmOkay})));
  std::vector<u8> replay{0};
  Append(replay, Framed(kNetKindReplay, Words({kRecDrawMap, 0x00030003})));
  return writer.Write("fuzz_net_messages", inSetup) && writer.Write("fuzz_net_messages", inPlay) &&
         writer.Write("fuzz_net_replay", replay) && writer.Write("fuzz_net_replay", {0x10, 0, 0, 0, 0, 0});
}

// A geo as the map editor writes one: a 12 x 12 map file cut from the top-left of a demo map,
// rows it lacks left empty.
std::vector<u8> GeoFrom(const std::vector<u8>& map) {
  // The result has a fixed size: 4 bytes of dimensions, 144 hexes of 37 bytes and the 101-byte
  // tail make 5433 bytes.
  constexpr u16 kGeo = 12;
  constexpr std::size_t kHexBytes = 37;
  constexpr std::size_t kTail = 98 + 1 + 2;
  if (map.size() < 4) return {};
  const u16 w = static_cast<u16>(map[0] | map[1] << 8), h = static_cast<u16>(map[2] | map[3] << 8);
  // A map too short for its stated size gives an empty result, which the caller takes as no seed.
  // Widening w first keeps the product out of int arithmetic.
  if (map.size() < 4 + std::size_t{w} * h * kHexBytes + kTail) return {};
  std::vector<u8> geo{kGeo, 0, kGeo, 0};
  std::vector<u8> empty(kHexBytes, 0);
  empty[0] = 0xFF, empty[1] = 0x7F;    // no place name
  empty[12] = 0xFF, empty[13] = 0xFF;  // no tile
  empty[14] = 0xFF;                    // no tile set
  empty[4] = 0xFF;                     // neutral
  empty[16] = 0xFF;                    // no nation
  for (u16 y = 0; y < kGeo; ++y) {
    for (u16 x = 0; x < kGeo; ++x) {
      const auto at = map.begin() + static_cast<std::ptrdiff_t>(4 + (std::size_t{y} * w + x) * kHexBytes);
      // Hexes are stored row by row, so the index uses the source map's width, not the geo's.
      // Columns or rows past the map's edge get the empty hex.
      if (x < w && y < h) {
        geo.insert(geo.end(), at, at + kHexBytes);
      } else {
        Append(geo, empty);
      }
    }
  }
  // The tail is found by counting back from the end and copied unchanged.
  geo.insert(geo.end(), map.end() - static_cast<std::ptrdiff_t>(kTail), map.end());
  return geo;
}

}  // namespace

bool WriteFuzzCorpus(const Kit& kit, const std::string& outdir, std::string* error) {
  CorpusWriter writer(outdir, error);
  for (const FileEntry& file : kit.Files()) {
    const std::string ext = LowerExtension(file.path);
    // The glossary's descriptions are plain prose, not tables: they seed their own target only.
    if (IsDescriptionFile(file.path)) {
      if (!writer.Write("fuzz_glossary_text", file.bytes)) return false;
      continue;
    }
    // There is no break, because later rows may name the same extension again.
    for (const KindRec& kind : kKinds) {
      if (ext == kind.extension && !writer.Write(kind.target, file.bytes)) return false;
    }
    if (LowerExtension(file.path) == "txt" && EndsWith(file.path, "toverror.txt") &&
        !writer.Write("fuzz_tov_messages", file.bytes))
      return false;
    // A bank, its length in front, with its first listed sample behind it.
    if (ext == "bnk" && file.bytes.size() >= 4) {
      // The bank's first four bytes are the number of its first sample, which names the file to
      // look up: 12 leads to bnk\12.tov. Without that file the seed is the bank alone.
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
    if (ext == "map") {
      // Each map also yields a cut-down geo, which seeds both the map and the geo target, on top
      // of the map itself written above.
      const std::vector<u8> geo = GeoFrom(file.bytes);
      if (!geo.empty() && (!writer.Write("fuzz_map_file", geo) || !writer.Write("fuzz_geo_file", geo))) return false;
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
    // The length prefix has two bytes, low one first, so an index of 300 bytes begins 0x2C, 0x01.
    // The reader needs it to tell where the second index starts.
    std::vector<u8> input{static_cast<u8>(ext.size() & 0xFF), static_cast<u8>(ext.size() >> 8)};
    input.insert(input.end(), ext.begin(), ext.end());
    input.insert(input.end(), names.begin(), names.end());
    if (!writer.Write("fuzz_vlx_index", input)) return false;
  }
  // These seeds are built from constants and do not depend on the kit's files.
  return WriteNetworkSeeds(writer);
}

}  // namespace datakit
