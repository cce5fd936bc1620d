// The world's demo data: tile sets in their day/night and dry/frozen variants, the demo maps with
// their place names, the weather-box and ammunition-box animations.
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "kit.h"
#include "palette.h"
#include "shapefile.h"
#include "engine/equip.h"
#include "world/combat.h"
#include "world/equipavail.h"
#include "world/map.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace datakit {
namespace {

constexpr u8 kTerrainFrames = kTerrainCount;  // tile t shows terrain t
constexpr u8 kTerrainBrokenGround = 22;


// ---- Demo maps ----

// Map legend: '~' ocean, '-' shallow water, '.' clear, 'f' woods, 'h' hills, 'm' mountains,
// 'x' broken ground (terrain 22: a move's first step only), 'C' city (a victory hex), 'E' a
// city held by the other side, 'P' port, 'A' airfield. Land left of splitColumn belongs to
// player 0 (nation 14), the rest to player 1 (nation 28).
// A road from (x, y) in StepHex direction dir to the next hex; both hexes get their bit.
struct RoadStep {
  u16 x;
  u16 y;
  u8 dir;
};

struct DemoMap {
  const char* stem;
  u16 width;
  u16 height;
  u16 splitColumn;
  const char* const* rows;
  const char* const* names;  // given in scan order to the cities, ports and airfields
  u32 nameCount;
  const RoadStep* roads = nullptr;
  u32 roadCount = 0;
};

constexpr const char* kIslesRows[] = {
    "~~~~~~~~~~~~",
    "~~.fh~~~~~~~",
    "~~PC.f~~.h.~",
    "~~.A.~~~fCP~",
    "~~hx.~~~.A.~",
    "~~~fE~~~.h.~",
    "~~~~~~~~~~~~",
    "~~~~--~~~~~~",
    "~~~~~~~~~~~~",
    "~~~~~~~~~~~~",
};
constexpr const char* kIslesNames[] = {"Port Esk", "Esk", "Esk Field", "Torvhaven", "Torv", "Torv Field", "Skarn"};
// Esk's roads to its port, its field and its hills; Torvhaven's to its port, field and woods.
constexpr RoadStep kIslesRoads[] = {{3, 2, 7}, {3, 2, 4}, {3, 2, 1}, {4, 2, 4}, {9, 3, 1}, {9, 3, 4}, {9, 3, 7}, {8, 3, 4}};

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
// A road west from Fenwick (7,16) along row 16, past the hill where an enemy waits.
constexpr RoadStep kStraitsRoads[] = {{7, 16, 7}, {6, 16, 5}, {5, 16, 7}, {4, 16, 5}};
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
  std::vector<std::string> names;  // every set tilefile.txt names
};

bool IsPortTerrainYN(u8 terrain) { return terrain == kTerrainPort || terrain == kTerrainPort2; }

u8 TerrainOf(char c) {
  switch (c) {
    case '~': return 31;
    case '-': return 30;
    case 'f': return 5;
    case 'h': return 11;
    case 'm': return 7;
    case 'x': return kTerrainBrokenGround;
    case 'C':
    case 'E': return kTerrainCity;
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

// The neighbour of (x, y) in direction dir, as StepHex finds it on a map of this width.
bool RoadNeighbour(const DemoMap& map, u16 x, u16 y, u8 dir, u16* nx, u16* ny) {
  const i32 dc = dir == 1 || dir == 3 ? 1 : (dir == 5 || dir == 7 ? -1 : 0);
  const i32 c = x + dc;
  const bool odd = (c & 1) != 0;
  i32 dr = 0;
  if (dir == 0) dr = -1;
  if (dir == 4) dr = 1;
  if (dir == 1 || dir == 7) dr = odd ? -1 : 0;
  if (dir == 3 || dir == 5) dr = odd ? 0 : 1;
  const i32 r = y + dr;
  if (c < 0 || c >= map.width || r < 0 || r >= map.height || dir == 2 || dir == 6 || dir > 7) return false;
  *nx = static_cast<u16>(c);
  *ny = static_cast<u16>(r);
  return true;
}

void AddRoad(BuiltMap& built, const DemoMap& map, const RoadStep& step) {
  u16 nx = 0, ny = 0;
  if (!RoadNeighbour(map, step.x, step.y, step.dir, &nx, &ny)) {
    std::fprintf(stderr, "datakit: road of map %s leaves the map at %u,%u\n", map.stem, step.x, step.y);
    std::abort();
  }
  built.hexes[static_cast<u32>(step.y) * map.width + step.x].roads |= static_cast<u8>(1u << step.dir);
  built.hexes[static_cast<u32>(ny) * map.width + nx].roads |= static_cast<u8>(1u << ((step.dir + 4) % 8));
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
      const u8 splitSide = x < map.splitColumn ? 0 : 1;
      const u8 side = c == 'E' ? static_cast<u8>(1 - splitSide) : splitSide;
      hex.owner = water ? kNeutralOwner : static_cast<i8>(side);
      hex.startOwner = hex.owner;
      hex.nation = water ? kNoNation : (side == 0 ? 14 : 28);
      if (c == 'C' || c == 'E') hex.victoryValue = 1;
      if (c == 'C' || c == 'E' || c == 'P' || c == 'A') {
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
  for (u32 i = 0; i < map.roadCount; ++i) AddRoad(built, map, map.roads[i]);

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

const DemoMap kIsles{"isles", 12, 10, 6, kIslesRows, kIslesNames, std::size(kIslesNames), kIslesRoads, std::size(kIslesRoads)};
const DemoMap kStraits{"straits",     30, 24, 15, kStraitsRows, kStraitsNames, std::size(kStraitsNames),
                       kStraitsRoads, std::size(kStraitsRoads)};
const DemoMap* const kDemoMaps[] = {&kIsles, &kStraits};

// The tile-set names come from tilefile.txt, which the text tables put in the kit first.
constexpr u8 kLandTileSet = 0;
constexpr u8 kWaterTileSet = 9;

DemoTileSets TileSetsOf(const Kit& kit) {
  const std::vector<std::string> lines = LinesOf(kit.Find("tilefile.txt"));
  if (lines.size() <= kWaterTileSet) {
    std::fprintf(stderr, "datakit: tilefile.txt must name tile sets %u and %u\n", kLandTileSet, kWaterTileSet);
    std::abort();
  }
  return DemoTileSets{kLandTileSet, kWaterTileSet, lines[kLandTileSet], lines[kWaterTileSet], lines};
}


// ---- Demo scenarios ----

// One unit of a demo scenario. Ships stand on water, the rest on land (aircraft in the air
// layer of an airfield or any land hex); a plane with aboard set rides the carrier listed just
// before it; an embarked unit stands at sea on the side's sea transport; a fighter on cap flies
// over a ship of its side listed before it, the one it stands in its cap direction from.
enum class Kind { Land, Plane, Ship, Carrier, Aboard, Embarked, Sub, Cap };

struct DemoUnit {
  u8 unitClass;
  u8 side;
  u16 x;
  u16 y;
  Kind kind;
  bool auxiliary;
  bool truck = false;  // carries the side's organic transport
  u8 capDir = kCapSameHex;  // a fighter on cap: its direction from the ship
  bool mounted = false;     // starts on its organic transport
};

struct DemoScenario {
  const char* stem;
  const DemoMap* map;
  const char* title;
  const char* description;
  u8 day, month, year;
  u8 turns;
  u16 startPrestige[2];
  u16 turnPrestige;
  u16 aiPrestige;
  const DemoUnit* units;
  u32 unitCount;
  u8 firstPlayer = 0;  // the side that moves first; the human's unless hot seat or network
  u8 startWeather = 0;     // a rain or snow spell the scenario opens with
  u8 minVictoryHexes = 0;  // a side holding fewer is eliminated
  u8 computerStance = 0;   // the stance of the side the computer plays by default
};

constexpr DemoUnit kMidwayUnits[] = {
    {0, 0, 4, 2, Kind::Land, false, true}, {1, 0, 4, 3, Kind::Land, false},    {4, 0, 2, 3, Kind::Land, false},
    {15, 0, 4, 3, Kind::Plane, false},    {9, 0, 2, 6, Kind::Ship, false},     {11, 0, 4, 6, Kind::Carrier, false},
    {15, 0, 4, 6, Kind::Aboard, false},   {0, 0, 5, 4, Kind::Embarked, false}, {14, 0, 6, 4, Kind::Sub, false},
    {6, 0, 3, 4, Kind::Land, true},
    // A landing party in the woods of Torv, next to its garrison and its fort; a destroyer on
    // the enemy submarine.
    {0, 0, 8, 3, Kind::Land, false},      {9, 0, 7, 7, Kind::Ship, false},
    {0, 1, 8, 2, Kind::Land, false, true, kCapSameHex, true}, {1, 1, 8, 4, Kind::Land, false},     {4, 1, 10, 4, Kind::Land, false},
    {15, 1, 9, 5, Kind::Plane, false},    {16, 1, 10, 2, Kind::Plane, false},  {9, 1, 7, 6, Kind::Ship, false},
    {11, 1, 9, 6, Kind::Carrier, false},  {15, 1, 9, 6, Kind::Aboard, false},  {0, 1, 7, 1, Kind::Embarked, false},
    {14, 1, 8, 7, Kind::Sub, false},      {6, 1, 9, 5, Kind::Land, true},
    // Esk's woods hold an enemy landing next to the town and in the guns' reach; Torv is
    // fortified; a bomber flies over Esk's fighters and flak.
    {0, 1, 3, 1, Kind::Land, false, true}, {7, 1, 9, 3, Kind::Land, false},
    {17, 1, 4, 4, Kind::Plane, false},
    // A level bomber on each side's airfield, and a second truck-borne unit of Esk on its hills.
    {17, 0, 3, 3, Kind::Plane, false},    {17, 1, 9, 4, Kind::Plane, false},
    {0, 0, 2, 4, Kind::Land, false, true, kCapSameHex, true},
    // Esk's carrier sails under two fighters, north-east and south of it, and a cruiser to the
    // south-west under one over its own hex; both are free to sail west and south.
    {15, 0, 5, 5, Kind::Cap, false, false, 1}, {15, 0, 4, 7, Kind::Cap, false, false, 4},
    {10, 0, 2, 8, Kind::Ship, false},     {15, 0, 2, 8, Kind::Cap, false, false, kCapSameHex},
    // A dive bomber beside the fighter on each carrier's deck.
    {16, 0, 4, 6, Kind::Aboard, false},   {16, 1, 9, 6, Kind::Aboard, false},
};

constexpr DemoUnit kGuadalcanalUnits[] = {
    {0, 0, 4, 2, Kind::Land, false},       {0, 0, 7, 9, Kind::Land, false, true},
    {0, 0, 4, 13, Kind::Land, false, true, kCapSameHex, true},
    {1, 0, 9, 6, Kind::Land, false},       {1, 0, 6, 10, Kind::Land, false},     {4, 0, 8, 8, Kind::Land, false},
    {6, 0, 3, 5, Kind::Land, false},       {15, 0, 3, 5, Kind::Plane, false},    {15, 0, 8, 10, Kind::Plane, false},
    {16, 0, 7, 18, Kind::Plane, false},    {9, 0, 12, 6, Kind::Ship, false},     {11, 0, 12, 9, Kind::Carrier, false},
    {15, 0, 12, 9, Kind::Aboard, false},   {16, 0, 12, 9, Kind::Aboard, false},  {14, 0, 13, 12, Kind::Sub, false},
    {10, 0, 12, 14, Kind::Ship, false},    {0, 0, 13, 18, Kind::Embarked, false}, {3, 0, 5, 16, Kind::Land, true},
    // A landing next to the enemy's fortified town and a destroyer on the enemy submarine.
    {0, 0, 24, 4, Kind::Land, false},      {9, 0, 16, 13, Kind::Ship, false},
    {0, 0, 6, 18, Kind::Land, false},  // on the airfield, where an air transport can take it
    {0, 1, 3, 15, Kind::Land, true},  // waits on the hill above the Fenwick road
    {0, 1, 23, 3, Kind::Land, false, true, kCapSameHex, true}, {0, 1, 22, 9, Kind::Land, false, true},
    {0, 1, 23, 13, Kind::Land, false},
    {1, 1, 21, 6, Kind::Land, false},      {1, 1, 23, 16, Kind::Land, false},    {4, 1, 22, 11, Kind::Land, false},
    {6, 1, 25, 4, Kind::Land, false},      {15, 1, 21, 4, Kind::Plane, false},   {15, 1, 21, 10, Kind::Plane, false},
    {16, 1, 21, 18, Kind::Plane, false},   {9, 1, 18, 6, Kind::Ship, false},     {11, 1, 17, 10, Kind::Carrier, false},
    {15, 1, 17, 10, Kind::Aboard, false},  {16, 1, 17, 10, Kind::Aboard, false}, {14, 1, 17, 13, Kind::Sub, false},
    {10, 1, 18, 15, Kind::Ship, false},    {0, 1, 17, 20, Kind::Embarked, false}, {3, 1, 24, 18, Kind::Land, true},
    // A landing next to the enemy's guns, a fort on a town of the east coast and a bomber over the
    // enemy's fighter field.
    {0, 1, 9, 8, Kind::Land, false},       {7, 1, 24, 3, Kind::Land, false},     {17, 1, 9, 10, Kind::Plane, false},
    // Support on both sides. West: infantry between its guns and the enemy landing, flak beside
    // the infantry the enemy bomber can reach with its fighter next to it, a destroyer in port
    // beside enemy infantry, an enemy destroyer on the submarine, an enemy bomber by a town.
    {0, 0, 8, 9, Kind::Land, false},       {6, 0, 6, 9, Kind::Land, false},      {9, 0, 10, 12, Kind::Ship, false},
    {0, 1, 9, 12, Kind::Land, false},      {9, 1, 14, 12, Kind::Ship, false},    {17, 1, 3, 9, Kind::Plane, false},
    // East: the same the other way round, with a bomber beside the enemy's town.
    {0, 1, 22, 12, Kind::Land, false},     {0, 0, 21, 12, Kind::Land, false},    {6, 1, 22, 10, Kind::Land, false},
    {15, 1, 23, 9, Kind::Plane, false},    {17, 0, 21, 7, Kind::Plane, false},   {9, 1, 20, 12, Kind::Ship, false},
    // The western carrier under two fighters, north-east and south of it; the cruiser south of
    // it under one over its own hex.
    {15, 0, 13, 8, Kind::Cap, false, false, 1}, {15, 0, 12, 10, Kind::Cap, false, false, 4},
    {15, 0, 12, 14, Kind::Cap, false, false, kCapSameHex},
    // A level bomber on each side's airfield.
    {17, 0, 3, 4, Kind::Plane, false},     {17, 1, 15, 16, Kind::Plane, false},
    // An escort ship beside each carrier.
    {13, 0, 13, 9, Kind::Ship, false},     {13, 1, 18, 10, Kind::Ship, false},
};

constexpr DemoUnit kHarbourUnits[] = {
    {0, 0, 4, 2, Kind::Land, false},  {1, 0, 4, 4, Kind::Land, false},  {4, 0, 2, 3, Kind::Land, false},
    {15, 0, 3, 3, Kind::Plane, false}, {9, 0, 2, 6, Kind::Ship, false},  {6, 0, 3, 4, Kind::Land, true},
    {0, 1, 8, 2, Kind::Land, false},  {0, 1, 10, 4, Kind::Land, false}, {1, 1, 8, 4, Kind::Land, false},
    {15, 1, 9, 4, Kind::Plane, false}, {9, 1, 7, 6, Kind::Ship, false},  {4, 1, 10, 2, Kind::Land, true},
};

constexpr DemoUnit kHillRoadUnits[] = {
    {0, 0, 4, 2, Kind::Land, false},   {0, 0, 7, 9, Kind::Land, false},  {1, 0, 9, 6, Kind::Land, false},
    {4, 0, 8, 8, Kind::Land, false},   {6, 0, 3, 5, Kind::Land, false},  {15, 0, 3, 4, Kind::Plane, false},
    {3, 0, 5, 16, Kind::Land, true},
    {0, 1, 23, 3, Kind::Land, false},  {0, 1, 22, 9, Kind::Land, false}, {1, 1, 21, 6, Kind::Land, false},
    {4, 1, 22, 11, Kind::Land, false}, {6, 1, 25, 4, Kind::Land, false}, {15, 1, 21, 4, Kind::Plane, false},
    {3, 1, 24, 18, Kind::Land, true},
};

// The tutorials, on the isles. Land: the west island's forces against a small garrison that
// holds the town in their south. Naval: the east side's carrier group against a few ships and a
// garrison on the west island.
constexpr DemoUnit kLandTutorialUnits[] = {
    {0, 0, 4, 4, Kind::Land, false, true}, {1, 0, 4, 2, Kind::Land, false}, {4, 0, 3, 4, Kind::Land, false},
    {0, 0, 2, 4, Kind::Land, false},        {15, 0, 3, 3, Kind::Plane, false},
    {0, 1, 4, 5, Kind::Land, false},        {0, 1, 3, 5, Kind::Land, false}, {0, 1, 9, 3, Kind::Land, false},
};

constexpr DemoUnit kNavalTutorialUnits[] = {
    {9, 1, 7, 6, Kind::Ship, false},      {11, 1, 9, 6, Kind::Carrier, false}, {15, 1, 9, 6, Kind::Aboard, false},
    {16, 1, 9, 6, Kind::Aboard, false},   {12, 1, 8, 7, Kind::Ship, false},    {15, 1, 9, 4, Kind::Plane, false},
    {0, 1, 9, 3, Kind::Land, false},      {0, 1, 8, 6, Kind::Embarked, false},
    {9, 0, 2, 6, Kind::Ship, false},      {14, 0, 5, 6, Kind::Sub, false},     {0, 0, 3, 2, Kind::Land, false},
};

// The island fortress of Esk under attack from Torv and the sea; the attacker moves first.
constexpr DemoUnit kFortressUnits[] = {
    {0, 0, 3, 2, Kind::Land, false},  {4, 0, 2, 3, Kind::Land, false},   {7, 0, 4, 3, Kind::Land, false},
    {15, 0, 3, 3, Kind::Plane, false}, {9, 0, 2, 6, Kind::Ship, false},   {6, 0, 4, 2, Kind::Land, true},
    {0, 1, 9, 3, Kind::Land, false},  {1, 1, 8, 2, Kind::Land, false},   {15, 1, 9, 4, Kind::Plane, false},
    {17, 1, 10, 4, Kind::Plane, false}, {11, 1, 7, 6, Kind::Carrier, false}, {15, 1, 7, 6, Kind::Aboard, false},
    {16, 1, 7, 6, Kind::Aboard, false}, {9, 1, 6, 5, Kind::Ship, false},  {10, 1, 8, 6, Kind::Ship, false},
    {0, 1, 5, 4, Kind::Embarked, false}, {14, 1, 7, 7, Kind::Sub, false}, {4, 1, 10, 2, Kind::Land, true},
};

const DemoScenario kDemoScenarios[] = {
    {"landtut", &kIsles, "Land Tutorial",
     "Your infantry, tanks and guns hold the north of Esk. Drive the small garrison out of the town "
     "in the south before the turns run out.",
     1, 6, 42, 6, {400, 300}, 20, 40, kLandTutorialUnits, std::size(kLandTutorialUnits)},
    {"navtut", &kIsles, "Naval Tutorial",
     "Your carrier group sails south of Torv. Sink the enemy ships, then land the troops at sea "
     "and take Esk.",
     1, 6, 42, 8, {300, 400}, 20, 40, kNavalTutorialUnits, std::size(kNavalTutorialUnits), 1},
    {"frisco", &kIsles, "Harbour of the Golden Gate",
     "A fleet appears off a great harbour city. Land the troops, hold the bridgeheads and take the "
     "city before its reserves arrive.",
     12, 3, 42, 6, {500, 500}, 30, 90, kHarbourUnits, std::size(kHarbourUnits)},
    {"Burma42", &kStraits, "Road through the Hills",
     "The invader moves first along the jungle road. Hold the river crossings and the hill towns "
     "until the monsoon breaks.",
     20, 1, 42, 8, {700, 800}, 40, 120, kHillRoadUnits, std::size(kHillRoadUnits), 1},
    {"midway", &kIsles, "Isles of Esk and Torv",
     "Two island garrisons face each other across a narrow sound. Each side has a carrier group, "
     "a destroyer screen and a landing force at sea. Hold your own towns and take the enemy's "
     "before the monsoon turns end.",
     4, 6, 42, 10, {600, 600}, 40, 400, kMidwayUnits, std::size(kMidwayUnits), 0, kWeatherRain, 1},
    {"guadcnl", &kStraits, "The Straits",
     "Two coasts divided by a strait dotted with small islands. Both fleets are at sea, the "
     "airfields are full and the landing craft wait offshore. Whoever controls the straits "
     "controls the war.",
     7, 8, 42, 16, {900, 900}, 60, 600, kGuadalcanalUnits, std::size(kGuadalcanalUnits), 0, 0, 1, 1},
    {"hawai44", &kIsles, "The Island Fortress",
     "The mid-ocean bastion is attacked again, this time by a fleet that knows its waters. Bomb the "
     "airfield, sink the guard ships and put the troops ashore before the fortress recovers.",
     15, 6, 43, 8, {600, 700}, 40, 300, kFortressUnits, std::size(kFortressUnits), 1, 0, 1},
};

constexpr u8 kSideNations[2] = {14, 28};

// The equipment ids of the demo equipment file, by class and buyer.
class EquipIndex {
 public:
  explicit EquipIndex(const Kit& kit) {
    const FileEntry* file = kit.Find("DATA\\korequip.eqp");
    if (file == nullptr || file->bytes.size() < 2) Fail("the equipment file is not in the kit");
    const u32 count = file->bytes[0] | (file->bytes[1] << 8);
    records_.resize(count);
    if (file->bytes.size() < 2 + count * sizeof(EquipDataRec)) Fail("the equipment file is short");
    std::memcpy(records_.data(), file->bytes.data() + 2, count * sizeof(EquipDataRec));
  }
  // The first type of the class the nation may buy at the date.
  u16 Find(u8 unitClass, u8 nation, u8 year, u8 month) const {
    for (u32 id = 0; id < records_.size(); ++id) {
      const EquipDataRec& r = records_[id];
      const bool available = r.year < year || (r.year == year && r.month <= month);
      if (r.unitClass == unitClass && (r.nations >> nation & 1) != 0 && available && r.endYear > year) {
        return static_cast<u16>(id);
      }
    }
    Fail("no equipment of a class the demo scenarios need");
  }
  const EquipDataRec& Get(u16 id) const { return records_[id]; }

 private:
  [[noreturn]] static void Fail(const char* why) {
    std::fprintf(stderr, "datakit: %s\n", why);
    std::abort();
  }
  std::vector<EquipDataRec> records_;
};

void ClearUnitLinks(UnitRec& u) {
  std::memset(u.carriedSlot, kNoSlot, sizeof u.carriedSlot);
  std::memset(u.carriedOwner, kNoSlot, sizeof u.carriedOwner);
  std::memset(u.capSlot, kNoSlot, sizeof u.capSlot);
  std::memset(u.capOwner, kNoSlot, sizeof u.capOwner);
  u.containerSlot = kNoSlot;
  u.containerOwner = kNoSlot;
  u.capOfSlot = kNoSlot;
  u.capOfOwner = kNoSlot;
}

[[noreturn]] void BadUnit(const DemoScenario& s, const DemoUnit& d, const char* why) {
  std::fprintf(stderr, "datakit: scenario %s, unit at %u,%u: %s\n", s.stem, d.x, d.y, why);
  std::abort();
}

bool IsInCapDirectionYN(const DemoUnit& ship, const DemoUnit& fighter) {
  const bool same = ship.x == fighter.x && ship.y == fighter.y;
  if (fighter.capDir == kCapSameHex) return same;
  return !same && GetHexDistance(ship.x, ship.y, fighter.x, fighter.y) == 1 &&
         GetHexDirection(ship.x, ship.y, fighter.x, fighter.y) == fighter.capDir;
}

// The fighter joins the ship's cap.
void PutOnCap(const DemoScenario& s, const DemoUnit& d, UnitRec* ship, UnitRec& fighter) {
  if (ship == nullptr) BadUnit(s, d, "no ship of its side in its cap direction");
  u32 place = 0;
  while (place < kCapCount && ship->capSlot[place] != kNoSlot) ++place;
  if (place == kCapCount) BadUnit(s, d, "the cap is full");
  ship->capSlot[place] = fighter.slot;
  ship->capOwner[place] = fighter.owner;
  fighter.capOfSlot = ship->slot;
  fighter.capOfOwner = ship->owner;
  fighter.capDirection = d.capDir;
}

std::vector<u8> BuildScenarioFile(const DemoScenario& s, const BuiltMap& map, const EquipIndex& equip) {
  ScenarioRec block{};
  std::vector<UnitRec> table(kUnitSlotCount * kPlayerCount);
  auto unitAt = [&](u32 slot, u32 side) -> UnitRec& { return table[slot * kPlayerCount + side]; };
  PlayerRec players[kPlayerCount] = {};
  for (UnitRec& u : table) {
    u.equip = 0xFFFF;
    ClearUnitLinks(u);
  }
  for (u8 side = 0; side < 2; ++side) {
    block.nations[0][side] = kSideNations[side];
    block.nationCount[side] = 1;
    block.startPrestige[side] = s.startPrestige[side];
    block.reinforcements[side] = 10;
    block.airTransports[side] = 1;
    block.seaTransports[side] = 2;
    block.coreLimit[side] = 30;
    block.navalCoreLimit[side] = 12;
    block.lossLimit[side] = 3000;
    block.minUnits[side] = 1;
    block.minVictoryHexes[side] = s.minVictoryHexes;
    block.airTransportEquip[side] = equip.Find(kClassAirTransport, kSideNations[side], s.year, s.month);
    block.seaTransportEquip[side] = equip.Find(kClassSeaTransport, kSideNations[side], s.year, s.month);
    for (u32 t = 0; t < kMaxTurns; ++t) {
      block.turnPrestige[t][side] = s.turnPrestige;
      block.aiPrestige[t][side] = s.aiPrestige;
    }
    players[side].state = kPlayerActive;
    players[side].side = side;
    players[side].computer = side == s.firstPlayer ? 0 : 1;  // the human moves first
    if (players[side].computer != 0) players[side].stance = s.computerStance;
    players[side].hostile[1 - side] = 1;
  }
  block.day = s.day;
  block.month = s.month;
  block.year = s.year;
  block.turns = s.turns;
  block.firstPlayer = s.firstPlayer;
  block.turnsPerDay = 2;
  block.climate = 5;
  block.night[s.turns / 2] = 1;
  block.startWeather = s.startWeather;
  block.startWeatherDays = 2;
  block.bonusMonth = 12;
  block.bonusYear = 44;

  // Units, core slots from 0 and auxiliary slots from 80 per side.
  u32 nextCore[2] = {0, 0};
  u32 nextAux[2] = {kFirstAuxSlot, kFirstAuxSlot};
  UnitRec* lastCarrier[2] = {nullptr, nullptr};
  u32 carried[2] = {0, 0};
  auto hexAt = [&](u16 x, u16 y) -> const HexRec& {
    if (x >= map.width || y >= map.height) BadUnit(s, DemoUnit{0, 0, x, y, Kind::Land, false}, "off the map");
    return map.hexes[static_cast<u32>(y) * map.width + x];
  };
  for (u32 i = 0; i < s.unitCount; ++i) {
    const DemoUnit& d = s.units[i];
    // Ships also lie in ports.
    const u8 terrain = hexAt(d.x, d.y).terrain;
    const bool water = IsWaterTerrainYN(terrain) || (d.kind == Kind::Ship && IsPortTerrainYN(terrain));
    const bool wantsWater = d.kind == Kind::Ship || d.kind == Kind::Carrier || d.kind == Kind::Aboard ||
                            d.kind == Kind::Embarked || d.kind == Kind::Sub;
    if (d.kind != Kind::Cap && water != wantsWater) BadUnit(s, d, wantsWater ? "a ship on land" : "a land unit at sea");
    const u32 slot = d.auxiliary ? nextAux[d.side]++ : nextCore[d.side]++;
    UnitRec& u = unitAt(slot, d.side);
    u.equip = equip.Find(d.unitClass, kSideNations[d.side], s.year, s.month);
    u.mountEquip = d.truck ? equip.Find(kClassOrganicTransport, kSideNations[d.side], s.year, s.month) : kNoEquip;
    u.embarkEquip = kNoEquip;
    u.nation = kSideNations[d.side];
    u.x = d.x;
    u.y = d.y;
    u.strength = equip.Get(u.equip).maxStrength;
    u.experienceLevel = 1;
    u.fuel = equip.Get(u.equip).maxFuel;
    u.ammo = equip.Get(u.equip).maxAmmo;
    u.slot = static_cast<u8>(slot);
    u.owner = d.side;
    u.capDirection = kCapSameHex;
    // Submarines start surfaced: the computer dives its own at its first turn.
    if (d.mounted && !d.truck) BadUnit(s, d, "mounted without a truck");
    if (d.mounted) u.mode = kModeMounted;
    if (d.kind == Kind::Embarked) {
      u.mode = kModeEmbarked;
      u.embarkEquip = block.seaTransportEquip[d.side];
      --block.seaTransports[d.side];
    }
    if (d.kind == Kind::Carrier) {
      lastCarrier[d.side] = &u;
      carried[d.side] = 0;
    }
    if (d.kind == Kind::Cap) {
      UnitRec* ship = nullptr;
      for (u32 k = 0; k < i && ship == nullptr; ++k) {
        const DemoUnit& o = s.units[k];
        if (o.side != d.side || (o.kind != Kind::Ship && o.kind != Kind::Carrier) || !IsInCapDirectionYN(o, d)) continue;
        for (u32 slot = 0; slot < kUnitSlotCount && ship == nullptr; ++slot) {
          UnitRec& c = unitAt(slot, d.side);
          const u8 cls = c.strength > 0 ? equip.Get(c.equip).unitClass : 0;
          if (c.x == o.x && c.y == o.y && cls >= kClassFirstShip && cls <= kClassLastShip) ship = &c;
        }
      }
      PutOnCap(s, d, ship, u);
    }
    if (d.kind == Kind::Aboard) {
      UnitRec* carrier = lastCarrier[d.side];
      if (carrier == nullptr || carrier->x != d.x || carrier->y != d.y) BadUnit(s, d, "no carrier under the plane");
      if (carried[d.side] >= equip.Get(carrier->equip).containerMax) BadUnit(s, d, "the carrier is full");
      carrier->carriedSlot[carried[d.side]] = u.slot;
      carrier->carriedOwner[carried[d.side]] = d.side;
      ++carried[d.side];
      u.containerSlot = carrier->slot;
      u.containerOwner = d.side;
    }
  }
  for (u8 side = 0; side < 2; ++side) {
    players[side].coreSlots = static_cast<u8>(nextCore[side]);
    players[side].auxSlots = static_cast<u8>(nextAux[side] - kFirstAuxSlot);
  }

  // Deployment hexes, as many as the side has core units: its first airfield, then sea hexes
  // beside its ports, then clear land, all inside the map's border.
  auto addDeployHex = [&](u8 side, u16 x, u16 y) {
    u8& count = block.deployHexCount[side];
    for (u8 i = 0; i < count; ++i) {
      if (block.deployHexes[i][side].x == x && block.deployHexes[i][side].y == y) return;
    }
    if (count < nextCore[side]) block.deployHexes[count++][side] = DeployHexRec{x, y};
  };
  auto isOwn = [&](u16 x, u16 y, u8 side, std::initializer_list<u8> terrains) {
    const HexRec& hex = hexAt(x, y);
    if (hex.owner != static_cast<i8>(side)) return false;
    for (u8 t : terrains) {
      if (hex.terrain == t) return true;
    }
    return false;
  };
  auto nextToOwnPort = [&](u16 x, u16 y, u8 side) {
    for (i32 dy = -1; dy <= 1; ++dy) {
      for (i32 dx = -1; dx <= 1; ++dx) {
        const i32 nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= map.width || ny >= map.height) continue;
        if (isOwn(static_cast<u16>(nx), static_cast<u16>(ny), side, {1, 26})) return true;
      }
    }
    return false;
  };
  auto forInterior = [&](auto visit) {
    for (u16 y = 1; y + 1 < map.height; ++y) {
      for (u16 x = 2; x + 2 < map.width; ++x) visit(x, y);
    }
  };
  constexpr u32 kSeaDeployHexes = 2;
  for (u8 side = 0; side < 2; ++side) {
    bool airfield = false;
    forInterior([&](u16 x, u16 y) {
      if (!airfield && isOwn(x, y, side, {33})) {
        addDeployHex(side, x, y);
        airfield = true;
      }
    });
    u32 sea = 0;
    forInterior([&](u16 x, u16 y) {
      const u8 t = hexAt(x, y).terrain;
      if (sea < kSeaDeployHexes && t >= 28 && t <= 31 && nextToOwnPort(x, y, side)) {
        addDeployHex(side, x, y);
        ++sea;
      }
    });
    forInterior([&](u16 x, u16 y) {
      if (isOwn(x, y, side, {2})) addDeployHex(side, x, y);
    });
  }
  // A side with nothing waiting off the map has deployed.
  u32 deployDone[kPlayerCount] = {};
  for (u8 side = 0; side < 2; ++side) {
    deployDone[side] = 1;
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec& u = unitAt(slot, side);
      if (u.strength > 0 && u.offMap != 0) deployDone[side] = 0;
    }
  }

  std::vector<u8> out;
  Append(out, map.width);
  Append(out, map.height);
  for (const HexRec& hex : map.hexes) Append(out, hex);
  out.insert(out.end(), map.tileSetUsed, map.tileSetUsed + kTileSetCount);
  Append(out, map.islandRangeModifier);
  Append(out, map.mapType);
  Append(out, block);
  const auto* unitBytes = reinterpret_cast<const u8*>(table.data());
  out.insert(out.end(), unitBytes, unitBytes + table.size() * sizeof(UnitRec));
  Append(out, deployDone);
  Append(out, players);
  return out;
}

std::vector<u8> TextWithTerminator(const char* text) {
  std::vector<u8> bytes(text, text + std::strlen(text));
  bytes.push_back(0);
  return bytes;
}

void AddScenarios(Kit& kit, const DemoTileSets& sets) {
  const EquipIndex equip(kit);
  for (const DemoScenario& s : kDemoScenarios) {
    const BuiltMap map = BuildDemoMap(*s.map, sets);
    const std::string base = std::string("SCEN\\") + s.stem;
    kit.Add(base + ".scn", BuildScenarioFile(s, map, equip), Placement::Loose, "LoadScenarioFile (stock scenario)");
    kit.Add(std::string("SCEN\\s") + s.stem + ".tst", map.namesFile, Placement::Loose,
            "LoadScenarioFile: place names of a stock scenario");
    kit.Add(base + ".tit", TextWithTerminator(s.title), Placement::Loose, "LoadScenarioFile and LoadScenarioTexts: title");
    kit.Add(base + ".des", TextWithTerminator(s.description), Placement::Loose,
            "LoadScenarioFile and LoadScenarioTexts: description");
  }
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

// The sets no demo map lays get a pattern of their own, so the map editor's palettes tell
// them apart: n dots along the hex's top edge for set n.
void MarkTileSet(Canvas& tile, u32 set, bool tactical) {
  if (!tactical) return;
  for (u32 i = 0; i < set; ++i) tile.FillRect(14 + static_cast<i32>(i % 8) * 4, 6 + static_cast<i32>(i / 8) * 4, 2, 2, pal::kGreys + 2);
}

std::vector<u8> TileFile(bool tactical, bool night, bool frozen, bool coast, u32 markSet) {
  std::vector<Frame> frames;
  for (u8 t = 0; t < kTerrainFrames; ++t) {
    Canvas tile = HexTile(t, tactical, coast);
    MarkTileSet(tile, markSet, tactical);
    if (frozen) tile.Remap(FrozenTable());
    if (night) tile.Remap(NightTable());
    frames.push_back(Frame{tile, 0, 0});
  }
  return WriteShapeFile(frames);
}

// A set's terrain ids: tile t is terrain t, as every demo map lays them.
std::vector<u8> TerrainIdFile(u8 set) {
  std::vector<u8> out{kTerrainFrames, 0};
  for (u8 t = 0; t < kTerrainFrames; ++t) {
    HexRec hex{};
    hex.name = kNoPlaceName;
    hex.owner = -1;
    hex.tile = t;
    hex.tileSet = set;
    hex.terrain = t;
    hex.nation = kNoNation;
    Append(out, hex);
  }
  return out;
}

// Every set tilefile.txt names: the map editor loads them all, and a missing tactical file is
// fatal there.
void AddTileSets(Kit& kit, const DemoTileSets& sets) {
  for (u32 set = 0; set < sets.names.size(); ++set) {
    const std::string& name = sets.names[set];
    const bool coast = set == sets.water;
    const u32 mark = set == sets.land || set == sets.water ? 0 : set;
    for (bool night : {false, true}) {
      for (bool frozen : {false, true}) {
        const std::string variant = std::string(1, night ? 'D' : 'L') + (frozen ? 'S' : 'D');
        kit.Add("t_" + name + "_" + variant + ".til", TileFile(true, night, frozen, coast, mark), Placement::Archive,
                "LoadMapTileSets, LoadEditorTileSets: tactical tiles");
        kit.Add("s_" + name + "_" + variant + ".til", TileFile(false, night, frozen, coast, mark), Placement::Archive,
                "LoadMapTileSets, LoadEditorTileSets: strategic-map tiles");
      }
    }
    kit.Add(name + ".TNM", TerrainIdFile(static_cast<u8>(set)), Placement::Archive,
            "LoadEditorTileSets: the palette's terrain ids");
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

// ---- The map editor's demo geo ----

constexpr const char* kIsletRows[] = {
    "~~~~~~~~~~~~", "~~~~----~~~~", "~~~-hhff-~~~", "~~-f..C.f-~~", "~~-f.hh.f-~~", "~-ff.ff.ff-~",
    "~-fm.mm.mf-~", "~~-f....f-~~", "~~-hffffh-~~", "~~~-ffff-~~~", "~~~~----~~~~", "~~~~~~~~~~~~",
};
constexpr const char* kIsletNames[] = {"Islet"};
const DemoMap kIslet{"islet", 12, 12, 12, kIsletRows, kIsletNames, 1};

bool IsDemoRoadYN(u8 terrain) { return terrain == 2 || terrain == 3 || terrain == 12 || terrain == 32; }
bool TakesRoadsYN(u8 terrain) { return IsDemoRoadYN(terrain) || terrain == kTerrainCity || terrain == kTerrainPort || terrain == kTerrainAirfield || terrain == 34; }

// A 12 x 12 geo as the editor writes one: no place names, the road bits the autoroad sets.
std::vector<u8> IsletGeo(const DemoTileSets& sets) {
  BuiltMap built = BuildDemoMap(kIslet, sets);
  for (u16 y = 0; y < built.height; ++y) {
    for (u16 x = 0; x < built.width; ++x) {
      HexRec& hex = built.hexes[static_cast<u32>(y) * built.width + x];
      hex.name = kNoPlaceName;
      if (!TakesRoadsYN(hex.terrain)) continue;
      for (u8 dir : {0, 1, 3, 4, 5, 7}) {
        u16 nx = 0, ny = 0;
        if (RoadNeighbour(kIslet, x, y, dir, &nx, &ny) && IsDemoRoadYN(built.hexes[static_cast<u32>(ny) * built.width + nx].terrain))
          hex.roads = static_cast<u8>(hex.roads | 1u << dir);
      }
    }
  }
  std::vector<u8> out;
  Append(out, built.width);
  Append(out, built.height);
  for (const HexRec& hex : built.hexes) Append(out, hex);
  out.insert(out.end(), built.tileSetUsed, built.tileSetUsed + kTileSetCount);
  Append(out, u8{0});
  Append(out, u16{1});
  return out;
}

void AddGeos(Kit& kit, const DemoTileSets& sets) {
  kit.Add("MAPS\\islet.geo", IsletGeo(sets), Placement::Loose, "the map editor's geo placement (ReadGeoFile)");
  kit.Add("MAPS\\sislet.tst", {}, Placement::Loose, "the geo's place-name file: a geo has none");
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
  AddGeos(kit, sets);
  AddScenarios(kit, sets);
  AddWeatherShapes(kit);
  AddAmpShapes(kit);
}

const Registrar kRegistrar("world", &Produce);

}  // namespace
}  // namespace datakit
