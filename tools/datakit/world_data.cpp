// The world's demo data: tile sets in their day/night and dry/frozen variants, the demo maps with
// their place names, the weather-box and ammunition-box animations.
#include <array>
#include <cstdlib>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"
#include "world/map.h"

namespace datakit {
namespace {

constexpr u8 kTerrainFrames = kTerrainCount;  // tile t shows terrain t


// ---- Demo maps ----

// Map legend: '~' ocean, '-' shallow water, '.' clear, 'f' woods, 'h' hills, 'm' mountains,
// 'C' city (a victory hex), 'P' port, 'A' airfield. Land left of splitColumn belongs to player 0
// (nation 14), the rest to player 1 (nation 28).
struct DemoMap {
  const char* stem;
  u16 width;
  u16 height;
  u16 splitColumn;
  const char* const* rows;
  const char* const* names;  // given in scan order to the cities, ports and airfields
  u32 nameCount;
};

constexpr const char* kIslesRows[] = {
    "~~~~~~~~~~~~",
    "~~.fh~~~~~~~",
    "~~PC.f~~.h.~",
    "~~.A.~~~fCP~",
    "~~h..~~~.A.~",
    "~~~f.~~~.h.~",
    "~~~~~~~~~~~~",
    "~~~~--~~~~~~",
    "~~~~~~~~~~~~",
    "~~~~~~~~~~~~",
};
constexpr const char* kIslesNames[] = {"Port Esk", "Esk", "Esk Field", "Torvhaven", "Torv", "Torv Field"};

constexpr const char* kStraitsRows[] = {
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~..ff.hh..~~~~~~~~~..hhmm.~~~",
    "~..f.C..h.P~~~~~~~~P..fmm..~~~",
    "~.ff...hh..~~~~~~~~~.f..C..h~~",
    "~..A..f.....~~~~~~~..A...f..~~",
    "~.m..h..C...~~--~~~..h...ff.~~",
    "~.mm......P~~-.-~~~~P....f..~~",
    "~..h..ff..~~~-P~~~~~..hh....~~",
    "~....f.....~~~~~~~~...C.m...~~",
    "~.C...hh....~~~~~~~.......f.~~",
    "~..ff...A...~~~~~~~..A..hh..~~",
    "~.....m.....~~~~~~~~....f...~~",
    "~..hh..f..P~~~~~~~~~P..m....~~",
    "~.f..C......~~~~~~~.....C...~~",
    "~.....hh....~~~~~~~..f.hh...~~",
    "~..ff....f..~~--~~~..f......~~",
    "~..m...C....~~-A~~~...C...m.~~",
    "~.......hh..~~..~~~.....ff..~~",
    "~.ff..A.....~~~~~~~..A..h...~~",
    "~....hh..P~~~~~~~~~~~P.f....~~",
    "~..f.....~~~~~~~~~~~~~...hh.~~",
    "~~......~~~~~~~~~~~~~~~...~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
};
constexpr const char* kStraitsNames[] = {
    "Kell",        "North Kell Docks", "Varn",         "Ostry Field", "Brenmoor",    "Arden",
    "Mill Quay",   "Hollin",          "Sorrow Isle",  "Dunmere",     "Carrow",      "Lisk Field",
    "Gale Point",  "Hatter",          "Ebb Harbour",  "Reddin",      "Fenwick",     "Tarn",
    "Corrie",      "Strand Field",    "Isle Wend",    "Mossgate",    "Ulver Field", "Skerry",
    "Wester Quay", "Rook",            "South Strand", "Halver",      "Ness Field",  "Pike",
};

struct BuiltMap {
  u16 width = 0;
  u16 height = 0;
  std::vector<HexRec> hexes;
  std::vector<std::string> names;
  u8 tileSetUsed[kTileSetCount] = {};
  u8 mapType = 2;
  u16 islandRangeModifier = 1;
  std::vector<u8> mapFile;
  std::vector<u8> namesFile;
};

struct DemoTileSets {
  u8 land;
  u8 water;
  std::string landName;
  std::string waterName;
};

u8 TerrainOf(char c) {
  switch (c) {
    case '~': return 31;
    case '-': return 30;
    case 'f': return 5;
    case 'h': return 11;
    case 'm': return 7;
    case 'C': return kTerrainCity;
    case 'P': return kTerrainPort;
    case 'A': return kTerrainAirfield;
    case '.': return 2;
    default: std::fprintf(stderr, "datakit: bad map character '%c'\n", c); std::abort();
  }
}

template <typename T>
void Append(std::vector<u8>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const u8*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

BuiltMap BuildDemoMap(const DemoMap& map, const DemoTileSets& sets) {
  BuiltMap built;
  built.width = map.width;
  built.height = map.height;
  u32 nextName = 0;
  for (u16 y = 0; y < map.height; ++y) {
    if (std::strlen(map.rows[y]) != map.width) {
      std::fprintf(stderr, "datakit: row %u of map %s is not %u wide\n", y, map.stem, map.width);
      std::abort();
    }
    for (u16 x = 0; x < map.width; ++x) {
      const char c = map.rows[y][x];
      HexRec hex{};
      hex.name = kNoPlaceName;
      hex.terrain = TerrainOf(c);
      const bool water = IsWaterTerrainYN(hex.terrain);
      hex.tileSet = water ? sets.water : sets.land;
      hex.tile = hex.terrain;
      const u8 side = x < map.splitColumn ? 0 : 1;
      hex.owner = water ? kNeutralOwner : static_cast<i8>(side);
      hex.startOwner = hex.owner;
      hex.nation = water ? kNoNation : (side == 0 ? 14 : 28);
      if (c == 'C') hex.victoryValue = 1;
      if (c == 'C' || c == 'P' || c == 'A') {
        if (nextName >= map.nameCount) {
          std::fprintf(stderr, "datakit: map %s needs more place names\n", map.stem);
          std::abort();
        }
        hex.name = static_cast<u16>(nextName++);
      }
      built.tileSetUsed[hex.tileSet] = 1;
      built.hexes.push_back(hex);
    }
  }
  for (u32 i = 0; i < nextName; ++i) built.names.push_back(map.names[i]);

  Append(built.mapFile, built.width);
  Append(built.mapFile, built.height);
  for (const HexRec& hex : built.hexes) Append(built.mapFile, hex);
  built.mapFile.insert(built.mapFile.end(), built.tileSetUsed, built.tileSetUsed + kTileSetCount);
  Append(built.mapFile, built.mapType);
  Append(built.mapFile, built.islandRangeModifier);
  for (const std::string& name : built.names) {
    built.namesFile.insert(built.namesFile.end(), name.begin(), name.end());
    built.namesFile.push_back('\n');
  }
  return built;
}

const DemoMap kIsles{"isles", 12, 10, 6, kIslesRows, kIslesNames, std::size(kIslesNames)};
const DemoMap kStraits{"straits", 30, 24, 15, kStraitsRows, kStraitsNames, std::size(kStraitsNames)};
const DemoMap* const kDemoMaps[] = {&kIsles, &kStraits};

// The tile-set names come from tilefile.txt, which the text tables put in the kit first.
constexpr u8 kLandTileSet = 0;
constexpr u8 kWaterTileSet = 9;

DemoTileSets TileSetsOf(const Kit& kit) {
  const FileEntry* file = kit.Find("tilefile.txt");
  std::vector<std::string> lines;
  if (file != nullptr) {
    std::string line;
    for (u8 b : file->bytes) {
      if (b == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (b != '\r') {
        line += static_cast<char>(b);
      }
    }
  }
  if (lines.size() <= kWaterTileSet) {
    std::fprintf(stderr, "datakit: tilefile.txt must name tile sets %u and %u\n", kLandTileSet, kWaterTileSet);
    std::abort();
  }
  return DemoTileSets{kLandTileSet, kWaterTileSet, lines[kLandTileSet], lines[kWaterTileSet]};
}

// ---- Hex tiles ----

// The hex outline at the tactical zoom (60 x 50) and at the strategic zoom (11 x 8).
constexpr Point kTacticalHex[] = {{15, 0}, {44, 0}, {59, 24}, {59, 25}, {44, 49}, {15, 49}, {0, 25}, {0, 24}};
constexpr Point kStrategicHex[] = {{3, 0}, {7, 0}, {10, 3}, {10, 4}, {7, 7}, {3, 7}, {0, 4}, {0, 3}};

enum class Look { Sea, Shallow, Reef, Grass, Farm, Forest, Jungle, Hills, Mountains, Desert, Marsh, City, Port,
                  Airfield, River, Rough };

Look LookOf(u8 terrain) {
  switch (terrain) {
    case 0: case 25: case 36: return Look::City;
    case 1: case 26: return Look::Port;
    case 4: case 19: case 20: case 27: return Look::Farm;
    case 5: return Look::Forest;
    case 6: return Look::Jungle;
    case 7: case 8: case 22: case 23: case 35: return Look::Mountains;
    case 9: case 21: case 32: return Look::Rough;
    case 10: return Look::Marsh;
    case 11: return Look::Hills;
    case 14: case 18: case 24: return Look::River;
    case 15: case 16: case 17: return Look::Desert;
    case 28: return Look::Reef;
    case 29: case 30: return Look::Shallow;
    case 31: return Look::Sea;
    case 33: case 34: return Look::Airfield;
    default: return Look::Grass;
  }
}

u8 BaseColour(Look look) {
  switch (look) {
    case Look::Sea: return pal::kSea + 3;
    case Look::Shallow: case Look::Reef: return pal::kSea + 9;
    case Look::Forest: return pal::kForest + 6;
    case Look::Jungle: return pal::kForest + 3;
    case Look::Hills: return pal::kEarth + 9;
    case Look::Mountains: return pal::kEarth + 6;
    case Look::Desert: return pal::kSand + 10;
    case Look::Marsh: return pal::kGrass + 4;
    case Look::Rough: return pal::kEarth + 11;
    case Look::Farm: return pal::kGrass + 10;
    default: return pal::kGrass + 8;
  }
}

// Details inside a tactical hex, scaled from the 60 x 50 design.
void DrawDetails(Canvas& c, Look look, bool coast) {
  switch (look) {
    case Look::Sea:
    case Look::Shallow:
      for (i32 i = 0; i < 3; ++i) c.Line(14 + i * 8, 14 + i * 11, 22 + i * 8, 14 + i * 11, pal::kSea + 13);
      if (coast) c.Line(5, 40, 20, 46, pal::kSand + 12);
      break;
    case Look::Reef:
      for (i32 i = 0; i < 5; ++i) c.FillCircle(14 + i * 7, 20 + (i % 2) * 9, 2, pal::kSand + 13);
      break;
    case Look::Forest:
    case Look::Jungle:
      for (i32 i = 0; i < 6; ++i) {
        const i32 x = 14 + (i % 3) * 12, y = 12 + (i / 3) * 16;
        c.FillCircle(x, y, 6, look == Look::Forest ? pal::kForest + 2 : pal::kForest + 1);
        c.Line(x, y + 5, x, y + 10, pal::kEarth + 3);
      }
      break;
    case Look::Hills:
      c.FillEllipse(10, 18, 20, 14, pal::kEarth + 12);
      c.FillEllipse(28, 24, 22, 16, pal::kEarth + 7);
      break;
    case Look::Mountains: {
      const Point peak[] = {{10, 42}, {24, 10}, {38, 42}};
      const Point peak2[] = {{26, 42}, {40, 16}, {52, 42}};
      c.FillPolygon(peak, pal::kEarth + 3);
      c.FillPolygon(peak2, pal::kEarth + 2);
      const Point snow[] = {{20, 19}, {24, 10}, {28, 19}};
      c.FillPolygon(snow, pal::kGreys + 15);
      break;
    }
    case Look::Desert:
      for (i32 i = 0; i < 3; ++i) c.Line(12, 14 + i * 10, 46, 18 + i * 10, pal::kSand + 6);
      break;
    case Look::Marsh:
      for (i32 i = 0; i < 6; ++i) c.Line(12 + i * 6, 30, 14 + i * 6, 22, pal::kGrass + 1);
      c.FillEllipse(18, 32, 20, 6, pal::kSea + 8);
      break;
    case Look::Rough:
      for (i32 i = 0; i < 7; ++i) c.FillCircle(12 + i * 6, 14 + (i * 13) % 24, 2, pal::kEarth + 4);
      break;
    case Look::Farm:
      for (i32 i = 0; i < 4; ++i) c.Line(10, 12 + i * 8, 50, 12 + i * 8, pal::kGrass + 5);
      break;
    case Look::River:
      c.Line(10, 40, 30, 22, pal::kSea + 10);
      c.Line(30, 22, 50, 10, pal::kSea + 10);
      c.Line(11, 40, 31, 22, pal::kSea + 10);
      break;
    case Look::City:
      for (i32 i = 0; i < 5; ++i) {
        const i32 x = 12 + i * 7, h = 10 + (i * 7) % 12;
        c.FillRect(x, 38 - h, 6, h, pal::kGreys + 6 + i);
        c.Rect(x, 38 - h, 6, h, pal::kBlack);
      }
      break;
    case Look::Port:
      c.FillRect(8, 28, 44, 14, pal::kSea + 6);
      c.FillRect(14, 12, 10, 14, pal::kGreys + 9);
      c.FillRect(28, 16, 10, 10, pal::kGreys + 7);
      c.Line(10, 28, 50, 28, pal::kGreys + 3);
      break;
    case Look::Airfield:
      c.FillRect(8, 22, 44, 6, pal::kGreys + 5);
      c.Line(10, 25, 50, 25, pal::kGreys + 14);
      c.FillRect(36, 10, 8, 8, pal::kGreys + 8);
      break;
    default:
      c.FillCircle(20, 18, 1, pal::kGrass + 12);
      c.FillCircle(38, 30, 1, pal::kGrass + 12);
      break;
  }
}

Canvas HexTile(u8 terrain, bool tactical, bool coast) {
  const i32 w = tactical ? 60 : 11;
  const i32 h = tactical ? 50 : 8;
  Canvas c(w, h);
  const Look look = LookOf(terrain);
  const u8 base = look == Look::City || look == Look::Port || look == Look::Airfield ? pal::kGrass + 7 : BaseColour(look);
  if (tactical) {
    c.FillPolygon(kTacticalHex, base);
    DrawDetails(c, look, coast);
  } else {
    c.FillPolygon(kStrategicHex, base);
    if (look == Look::City || look == Look::Port) c.FillRect(4, 2, 3, 3, pal::kGreys + 4);
    if (look == Look::Airfield) c.Line(2, 4, 8, 4, pal::kGreys + 6);
  }
  return c;
}

// Night: every ramp colour becomes the night tint of the same brightness.
std::array<u8, 256> NightTable() {
  std::array<u8, 256> table{};
  for (u32 i = 0; i < 256; ++i) {
    table[i] = static_cast<u8>(i);
    if (i >= pal::kGreys && i < pal::kFlags) table[i] = static_cast<u8>(pal::kNight + (i % pal::kRampSize));
  }
  return table;
}

// Frozen ground: greens, browns and sand turn to snow and ice; shallow water freezes.
std::array<u8, 256> FrozenTable() {
  std::array<u8, 256> table{};
  for (u32 i = 0; i < 256; ++i) {
    table[i] = static_cast<u8>(i);
    const bool land = i >= pal::kGrass && i < pal::kSea;
    const bool shallow = i >= pal::kSea + 8 && i < pal::kSea + 16;
    if (land) table[i] = static_cast<u8>(pal::kIce + 8 + (i % pal::kRampSize) / 2);
    if (shallow) table[i] = static_cast<u8>(pal::kIce + 6);
  }
  return table;
}

std::vector<u8> TileFile(bool tactical, bool night, bool frozen, bool coast) {
  std::vector<Frame> frames;
  for (u8 t = 0; t < kTerrainFrames; ++t) {
    Canvas tile = HexTile(t, tactical, coast);
    if (frozen) tile.Remap(FrozenTable());
    if (night) tile.Remap(NightTable());
    frames.push_back(Frame{tile, 0, 0});
  }
  return WriteShapeFile(frames);
}

void AddTileSets(Kit& kit, const DemoTileSets& sets) {
  for (const std::string* name : {&sets.landName, &sets.waterName}) {
    const bool coast = name == &sets.waterName;
    for (bool night : {false, true}) {
      for (bool frozen : {false, true}) {
        const std::string variant = std::string(1, night ? 'D' : 'L') + (frozen ? 'S' : 'D');
        kit.Add("t_" + *name + "_" + variant + ".til", TileFile(true, night, frozen, coast), Placement::Archive,
                "LoadMapTileSets: tactical tiles");
        kit.Add("s_" + *name + "_" + variant + ".til", TileFile(false, night, frozen, coast), Placement::Archive,
                "LoadMapTileSets: strategic-map tiles");
      }
    }
  }
}

// ---- Maps ----

void AddMaps(Kit& kit, const DemoTileSets& sets) {
  for (const DemoMap* map : kDemoMaps) {
    const BuiltMap built = BuildDemoMap(*map, sets);
    kit.Add(std::string("MAPS\\") + map->stem + ".map", built.mapFile, Placement::Loose, "LoadMapFile");
    kit.Add(std::string("MAPS\\s") + map->stem + ".tst", built.namesFile, Placement::Loose,
            "LoadMapFile: place names");
  }
}

// ---- Weather box and ammunition box ----

constexpr i32 kWeatherW = 44, kWeatherH = 42;
constexpr i32 kWeatherFrames = 8;
constexpr i32 kAmpW = 46, kAmpH = 40;
constexpr i32 kAmpFrames = 10;
constexpr u32 kAmpFileCount = 20;

Canvas WeatherFrame(u32 weather, i32 step) {
  Canvas c(kWeatherW, kWeatherH, pal::kIce + 10);
  if (weather == 0) {
    const i32 r = 9 + (step % 4 == 1 ? 1 : 0);
    c.FillCircle(22, 20, r, pal::kFire + 7);
    for (i32 i = 0; i < 8; ++i) {
      static constexpr Point kRay[] = {{0, -16}, {11, -11}, {16, 0}, {11, 11}, {0, 16}, {-11, 11}, {-16, 0}, {-11, -11}};
      const Point d = kRay[(i + step) % 8];
      if (i % 2 == 0) c.Line(22 + d.x * 3 / 4, 20 + d.y * 3 / 4, 22 + d.x, 20 + d.y, pal::kFire + 6);
    }
    return c;
  }
  c.Fill(pal::kGreys + 9);
  const i32 drift = step % 4;
  c.FillEllipse(4 + drift, 6, 26, 14, pal::kGreys + 12);
  c.FillEllipse(16 + drift, 10, 24, 12, pal::kGreys + 13);
  if (weather == 1) {
    c.FillRect(0, 32, kWeatherW, 10, pal::kEarth + 5);
    for (i32 i = 0; i < 5; ++i) c.FillEllipse(2 + i * 9 + step % 3, 34, 6, 3, pal::kEarth + 2);
  } else if (weather == 2) {
    for (i32 i = 0; i < 9; ++i) {
      const i32 x = 3 + i * 5, y = 24 + (i * 5 + step * 3) % 14;
      c.Line(x, y, x - 2, y + 4, pal::kSea + 12);
    }
  } else {
    for (i32 i = 0; i < 9; ++i) {
      const i32 x = 3 + i * 5, y = 24 + (i * 7 + step * 2) % 16;
      c.Plot(x, y, pal::kWhite);
      c.Plot(x + 1, y, pal::kWhite);
      c.Plot(x, y + 1, pal::kWhite);
    }
  }
  return c;
}

void AddWeatherShapes(Kit& kit) {
  const char* names[] = {"WTHRCLR.SHP", "WTHRMUD.SHP", "WTHRRAIN.SHP", "WTHRSNOW.SHP"};
  for (u32 weather = 0; weather < 4; ++weather) {
    std::vector<Frame> frames;
    for (i32 step = 0; step < kWeatherFrames; ++step) frames.push_back(Frame{WeatherFrame(weather, step), 0, 0});
    kit.Add(names[weather], WriteShapeFile(frames), Placement::Archive, "LoadWeatherShapes");
  }
}

// Ammunition and fuel: a crate of shells or a fuel drum whose contents rise and fall.
Canvas AmpFrame(u32 number, i32 step) {
  Canvas c(kAmpW, kAmpH, pal::kSteel + 4);
  c.Rect(0, 0, kAmpW, kAmpH, pal::kGolds + 6);
  const u8 accent = static_cast<u8>(pal::kFlags + number % 16);
  const i32 level = 6 + ((step < kAmpFrames / 2) ? step : kAmpFrames - step) * 3;
  if (number % 2 == 1) {
    c.FillRect(12, 6, 22, 30, pal::kGreys + 7);
    c.FillRect(12, 36 - level, 22, level, accent);
    c.Rect(12, 6, 22, 30, pal::kBlack);
    c.Line(12, 14, 34, 14, pal::kGreys + 3);
    c.Line(12, 28, 34, 28, pal::kGreys + 3);
  } else {
    c.FillRect(6, 22, 34, 14, pal::kEarth + 7);
    c.Rect(6, 22, 34, 14, pal::kBlack);
    for (i32 i = 0; i < 4; ++i) {
      const i32 x = 9 + i * 8, top = 22 - (i == step % 4 ? 14 : 10);
      c.FillRect(x, top, 5, 22 - top, accent);
      c.FillCircle(x + 2, top, 2, pal::kGolds + 12);
    }
  }
  return c;
}

void AddAmpShapes(Kit& kit) {
  for (u32 n = 1; n <= kAmpFileCount; ++n) {
    std::vector<Frame> frames;
    for (i32 step = 0; step < kAmpFrames; ++step) frames.push_back(Frame{AmpFrame(n, step), 0, 0});
    char name[16];
    std::snprintf(name, sizeof name, "AMP%02u.SHP", n);
    kit.Add(name, WriteShapeFile(frames), Placement::Archive, "LoadRandomAmpShapes");
  }
}

void Produce(Kit& kit) {
  const DemoTileSets sets = TileSetsOf(kit);
  AddTileSets(kit, sets);
  AddMaps(kit, sets);
  AddWeatherShapes(kit);
  AddAmpShapes(kit);
}

const Registrar kRegistrar("world", &Produce);

}  // namespace
}  // namespace datakit
