// The demo's equipment file and its names file: a spread of types over every class, for the
// three main nations and their friends, buyable from the first months of the war and with
// better models later.
#include <cstring>
#include <string>
#include <vector>

#include "art.h"
#include "engine/equip.h"
#include "kit.h"

namespace datakit {
namespace {

// uniticon.shp holds two icons per class: frame 2 x class for the Imperial and Red Army
// models, 2 x class + 1 for the Allied ones; the records point at each type's own frame after
// them, drawn from those.
constexpr u32 kClassCount = 20;

// Nation numbers of the nations text table.
constexpr u32 kJapan = 14;
constexpr u32 kUsa = 28;
constexpr u32 kSoviets = 23;
constexpr u32 kAllies[] = {kUsa, 1, 5, 6, 10, 17, 19, 22};

constexpr u8 kYearEarly = 38;  // 1938: available at every default date
constexpr u8 kYearLate = 43;
constexpr u32 kClassTransport = 8;     // the organic transports units mount
constexpr u8 kTransportLateYear = 41;  // the second transport of a side comes before 1942
constexpr u8 kEndYear = 50;

struct ClassTemplate {
  const char* noun;
  u8 attack[5];   // soft, hard, air, sea, submerged
  u8 defend[5];   // ground, air, assault, torpedo, depth charge
  u8 targetType;
  u8 initiative;
  u8 range;
  u8 spotRange;
  u8 medium;
  u8 moveMode;
  u8 maxMove;
  u8 maxFuel;
  u8 maxAmmo;
  u8 prestigeMultiple;
  u8 transportable;
  u8 containerMax;
  u8 special;
};

constexpr ClassTemplate kClasses[kClassCount] = {
    {"Infantry", {6, 2, 0, 0, 0}, {5, 4, 6, 0, 0}, 0, 3, 0, 2, 0, 3, 3, 0, 8, 12, 2, 0, 0},
    {"Medium Tank", {8, 7, 1, 0, 0}, {9, 6, 3, 0, 0}, 1, 6, 0, 1, 0, 1, 5, 50, 6, 30, 2, 0, 9},
    {"Scout Car", {5, 3, 1, 0, 0}, {4, 3, 3, 0, 0}, 1, 8, 0, 3, 0, 1, 7, 60, 6, 18, 1, 0, 15},
    {"Anti-tank Gun", {3, 9, 0, 0, 0}, {3, 3, 2, 0, 0}, 0, 5, 0, 1, 0, 4, 3, 0, 6, 16, 1, 0, 0},
    {"Field Artillery", {8, 5, 0, 0, 0}, {3, 3, 2, 0, 0}, 0, 4, 2, 1, 0, 4, 2, 0, 6, 24, 1, 0, 11},
    {"Assault Gun", {7, 6, 0, 0, 0}, {8, 5, 3, 0, 0}, 1, 5, 0, 1, 0, 1, 4, 45, 6, 26, 2, 0, 4},
    {"Flak Battery", {2, 1, 9, 0, 0}, {3, 5, 2, 0, 0}, 0, 6, 1, 2, 0, 2, 3, 0, 8, 18, 1, 0, 0},
    {"Fortress", {10, 8, 4, 6, 0}, {14, 10, 8, 0, 0}, 1, 2, 1, 2, 0, 11, 0, 0, 10, 40, 0, 0, 13},
    {"Transport", {0, 0, 0, 0, 0}, {3, 2, 2, 0, 0}, 0, 1, 0, 1, 0, 8, 6, 40, 0, 8, 1, 0, 0},
    {"Destroyer", {4, 2, 5, 6, 8}, {6, 6, 6, 6, 6}, 3, 8, 1, 3, 0, 7, 9, 60, 10, 45, 0, 0, 8},
    {"Battleship", {16, 14, 8, 20, 0}, {20, 14, 18, 14, 12}, 3, 4, 3, 3, 0, 6, 5, 80, 10, 110, 0, 0, 0},
    {"Fleet Carrier", {2, 1, 6, 2, 0}, {12, 10, 10, 10, 10}, 3, 3, 0, 4, 0, 6, 6, 80, 6, 120, 0, 4, 7},
    {"Heavy Cruiser", {10, 8, 8, 12, 2}, {12, 10, 10, 10, 10}, 3, 6, 2, 3, 0, 6, 7, 70, 10, 70, 0, 0, 0},
    {"Escort Ship", {3, 1, 4, 4, 6}, {5, 5, 5, 5, 5}, 3, 7, 1, 2, 0, 7, 8, 50, 8, 30, 0, 0, 17},
    {"Submarine", {0, 0, 0, 12, 4}, {6, 0, 6, 8, 4}, 3, 8, 0, 2, 0, 6, 5, 60, 6, 50, 0, 0, 0},
    {"Fighter", {3, 1, 10, 1, 0}, {8, 9, 0, 0, 0}, 2, 10, 0, 4, 1, 5, 9, 50, 6, 40, 1, 0, 0},
    {"Dive Bomber", {8, 6, 4, 6, 0}, {6, 5, 0, 0, 0}, 2, 6, 0, 3, 1, 5, 8, 45, 4, 45, 1, 0, 5},
    {"Heavy Bomber", {10, 5, 2, 4, 0}, {7, 6, 0, 0, 0}, 2, 4, 0, 3, 1, 5, 7, 60, 3, 60, 0, 0, 0},
    {"Transport Plane", {0, 0, 0, 0, 0}, {4, 3, 0, 0, 0}, 2, 2, 0, 2, 1, 5, 8, 60, 0, 30, 0, 0, 0},
    {"Freighter", {0, 0, 0, 0, 0}, {4, 2, 2, 3, 3}, 3, 2, 0, 2, 0, 7, 6, 60, 0, 30, 0, 0, 0},
};

struct ModelRec {
  const char* maker;
  u32 variant;     // which of the class's two icons
  u8 year;
  u8 month;
  u8 improvement;  // added to every attack and defence value
  bool allied;     // else the single nation below
  u32 nation;
};

constexpr ModelRec kModels[] = {
    {"Imperial", 0, kYearEarly, 1, 0, false, kJapan},
    {"Allied", 1, kYearEarly, 1, 0, true, 0},
    {"Red Army", 0, kYearEarly, 1, 0, false, kSoviets},
    {"Imperial", 0, kYearLate, 6, 2, false, kJapan},
    {"Allied", 1, kYearLate, 3, 2, true, 0},
};

// Appended after the first models, so the scenarios' units keep their ids: a second type of
// every class for each buyer, dated before 1942 (so units can be upgraded), and more infantry
// for the two sides, so that one class of each side fills more than the purchase grid's six tiles.
struct LaterModelRec {
  ModelRec model;
  const char* mark;
  bool infantryOnly;
};
constexpr u32 kClassInfantry = 0;
constexpr LaterModelRec kLaterModels[] = {
    {{"Imperial", 0, 40, 1, 1, false, kJapan}, "Mk IB", false},
    {{"Allied", 1, 40, 1, 1, true, 0}, "Mk IB", false},
    {{"Red Army", 0, 40, 1, 1, false, kSoviets}, "Mk IB", false},
    {{"Imperial", 0, 39, 4, 0, false, kJapan}, "Reserve", true},
    {{"Imperial", 0, 40, 6, 1, false, kJapan}, "Marine", true},
    {{"Imperial", 0, 41, 2, 1, false, kJapan}, "Guards", true},
    {{"Imperial", 0, 41, 5, 1, false, kJapan}, "Mountain", true},
    {{"Imperial", 0, 41, 9, 2, false, kJapan}, "Assault", true},
    {{"Allied", 1, 39, 4, 0, true, 0}, "Reserve", true},
    {{"Allied", 1, 40, 6, 1, true, 0}, "Marine", true},
    {{"Allied", 1, 41, 2, 1, true, 0}, "Guards", true},
    {{"Allied", 1, 41, 5, 1, true, 0}, "Mountain", true},
    {{"Allied", 1, 41, 9, 2, true, 0}, "Assault", true},
};

constexpr u32 kClassLevelBomber = 17;
constexpr u16 kLevelBombSize = 50;      // 10 shots: a 50 % chance to neutralise a hex
constexpr u32 kClassBattleship = 10;
constexpr u16 kBattleshipSalvo = 2100;  // the battleships fire with their own sound
constexpr u32 kClassFighter = 15;
constexpr u8 kSpecialNightFighter = 7;

// Appended last, so every earlier id stays: a fighter and a dive bomber of each side that fly
// from airfields (transportable 2), where the computer places the planes its army plan buys;
// the carrier types (transportable 1) may not be bought onto an airfield.
// They cost less than the carrier types: the computer keeps the first type it can afford, so
// a side that cannot yet pay for a carrier plane takes one of these.
struct LandBasedRec {
  ModelRec model;
  u32 unitClass;
  u8 prestigeMultiple;
};
constexpr u32 kClassDiveBomber = 16;
constexpr u8 kTransportableLandBased = 2;
constexpr u8 kLandFighterPrice = 38;
constexpr u8 kLandBomberPrice = 34;
constexpr LandBasedRec kLandBased[] = {
    {{"Imperial", 0, 40, 3, 1, false, kJapan}, kClassFighter, kLandFighterPrice},
    {{"Imperial", 0, 40, 3, 1, false, kJapan}, kClassDiveBomber, kLandBomberPrice},
    {{"Allied", 1, 40, 3, 1, true, 0}, kClassFighter, kLandFighterPrice},
    {{"Allied", 1, 40, 3, 1, true, 0}, kClassDiveBomber, kLandBomberPrice},
};

// What the combat shows and hears of some types: the battleships' own fire sound, and the late
// allied fighter that flies and intercepts at night.
void AddCombatTraits(u32 unitClass, const ModelRec& model, EquipDataRec& r) {
  if (unitClass == kClassBattleship) r.attackSound = kBattleshipSalvo;
  if (unitClass == kClassFighter && model.allied && model.year == kYearLate) r.specials[1] = kSpecialNightFighter;
}

u8 Improved(u8 value, u8 improvement) { return value == 0 ? 0 : static_cast<u8>(value + improvement); }

EquipDataRec MakeRecord(u32 unitClass, const ModelRec& model) {
  const ClassTemplate& t = kClasses[unitClass];
  EquipDataRec r{};
  r.unitClass = static_cast<u8>(unitClass);
  r.attackSoft = Improved(t.attack[0], model.improvement);
  r.attackHard = Improved(t.attack[1], model.improvement);
  r.attackAir = Improved(t.attack[2], model.improvement);
  r.attackSea = Improved(t.attack[3], model.improvement);
  r.attackSub = Improved(t.attack[4], model.improvement);
  r.defendGround = Improved(t.defend[0], model.improvement);
  r.defendAir = Improved(t.defend[1], model.improvement);
  r.defendAssault = Improved(t.defend[2], model.improvement);
  r.defendTorpedo = Improved(t.defend[3], model.improvement);
  r.defendDepthCharge = Improved(t.defend[4], model.improvement);
  r.targetType = t.targetType;
  r.bomberSize = unitClass == kClassLevelBomber ? kLevelBombSize : 0;
  r.initiative = static_cast<u8>(t.initiative + model.improvement / 2);
  r.range = t.range;
  r.spotRange = t.spotRange;
  r.medium = t.medium;
  r.moveMode = t.moveMode;
  r.maxMove = t.maxMove;
  r.maxFuel = t.maxFuel;
  r.maxAmmo = t.maxAmmo;
  r.maxStrength = 10;
  r.prestigeMultiple = static_cast<u8>(t.prestigeMultiple + model.improvement * 2);
  r.shape = static_cast<u16>(unitClass * 2 + model.variant);  // the class icon, until Produce gives each its own
  r.month = model.month;
  r.year = model.year;
  if (unitClass == kClassTransport) {
    // Every transport costs the same per step; the later one only comes sooner.
    r.prestigeMultiple = t.prestigeMultiple;
    if (model.year == kYearLate) r.year = kTransportLateYear;
  }
  r.endYear = kEndYear;
  r.transportable = t.transportable;
  r.containerMax = t.containerMax;
  if (model.allied) {
    for (u32 nation : kAllies) r.nations |= 1u << nation;
  } else {
    r.nations = 1u << model.nation;
  }
  r.specials[0] = t.special;
  AddCombatTraits(unitClass, model, r);
  return r;
}

std::vector<u8> Bytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

void Produce(Kit& kit) {
  std::vector<EquipDataRec> records;
  std::string names;
  for (u32 unitClass = 0; unitClass < kClassCount; ++unitClass) {
    for (const ModelRec& model : kModels) {
      records.push_back(MakeRecord(unitClass, model));
      const char* mark = model.year == kYearEarly ? "Mk I" : "Mk II";
      names += std::string(model.maker) + " " + kClasses[unitClass].noun + " " + mark + "\r\n";
    }
  }
  for (const LaterModelRec& later : kLaterModels) {
    for (u32 unitClass = 0; unitClass < kClassCount; ++unitClass) {
      // The organic transports stay at two per side by 1942.
      if (unitClass == kClassTransport || (later.infantryOnly && unitClass != kClassInfantry)) continue;
      records.push_back(MakeRecord(unitClass, later.model));
      names += std::string(later.model.maker) + " " + kClasses[unitClass].noun + " " + later.mark + "\r\n";
    }
  }
  for (const LandBasedRec& land : kLandBased) {
    EquipDataRec r = MakeRecord(land.unitClass, land.model);
    r.transportable = kTransportableLandBased;
    r.prestigeMultiple = land.prestigeMultiple;
    records.push_back(r);
    names += std::string(land.model.maker) + " " + kClasses[land.unitClass].noun + " Land\r\n";
  }
  // Each type shows its own icon (its class silhouette with its model's number).
  for (std::size_t id = 0; id < records.size(); ++id) records[id].shape = static_cast<u16>(kFirstTypeIconFrame + id);
  std::vector<u8> file = {static_cast<u8>(records.size() & 0xFF), static_cast<u8>(records.size() >> 8)};
  for (const EquipDataRec& record : records) {
    const u8* raw = reinterpret_cast<const u8*>(&record);
    file.insert(file.end(), raw, raw + sizeof record);
  }
  kit.Add("DATA\\korequip.eqp", std::move(file), Placement::Loose, "LoadDataResources (LoadEquipmentFile)");
  kit.Add("DATA\\korequip.TXT", Bytes(names), Placement::Loose, "LoadEquipmentFile (the names file)");
}

const Registrar kRegistrar("equipment", &Produce);

}  // namespace
}  // namespace datakit
