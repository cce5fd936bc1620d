/*
 * Turns a scenario or saved game into bytes and back, and swaps a loaded one into the game's
 * globals. LoadScenarioFile reads the bytes, ParseScenarioFile checks them in a private record,
 * and then the commit steps overwrite the old game in a fixed order, since later steps read
 * globals that earlier ones set. SaveScenarioFile writes the same sections through
 * BuildScenarioFile, so writer and parser must agree on their order and on the gSaveGame and
 * gPlaceNamesInFile switches. Saved games add the game state and replay; scenarios without
 * embedded names keep their texts in side files.
 */
#include "world/scenfile.h"

#include <cstring>
#include <string_view>

#include "engine/equip.h"
#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/prefs.h"
#include "engine/gametimers.h"
#include "engine/resources.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "net/netgame_state.h"
#include "platform/files.h"
#include "screens/deploy_state.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "world/availability.h"
#include "world/bytes.h"
#include "engine/dice.h"
#include "world/turn.h"
#include "world/turn_state.h"
#include "world/equipavail.h"
#include "world/hotseat.h"

char gScenarioFileName[kScenarioFileNameSize];  // path of the scenario or game last loaded
u16 gScenarioNumber;                            // stock scenario row in play
UnitRec* gCarrierList[kMaxCarriers];            // carriers of the player BuildCarrierList was given
u8 gCarrierCount;                               // entries in gCarrierList

namespace {

constexpr const char* kModule = "scenfile";
constexpr u32 kMaxStemChars = 64;
constexpr u16 kNoEquipId = 0xFFFF;
constexpr u32 kSaveFailedTitleText = 59;
constexpr u32 kSaveFailedText = 68;
constexpr u32 kMapFileNameText = 67;
constexpr u32 kDefaultDescriptionText = 71;
constexpr u32 kDefaultTitleText = 72;

// ---- Paths ----

std::string_view FileNamePart(std::string_view path) {
  // A backslash is the one folder separator known here; a path without it is taken whole as the
  // file name.
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Gives the bare name used to find side files: scen\map01.scn becomes map01. A stem over 64
// characters, or one IsSafeFileName refuses, comes back empty, and the callers then skip the side
// files.
std::string StemOf(std::string_view path) {
  std::string_view name = FileNamePart(path);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.size() > kMaxStemChars || !IsSafeFileName(name)) return {};
  return std::string(name);
}

// The path without the extension of its file name.
std::string WithoutExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('\\');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last backslash belongs to a folder name, so a path like my.maps\first is
  // returned unchanged.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string CdScenPath(std::string_view fileName) {
  // Gives a path such as D:\scen\map01.scn; callers pass a bare file name, not a path.
  return std::string(1, gCdDriveLetter) + ":\\scen\\" + std::string(fileName);
}

// ---- Checks ----

// A link slot byte: a unit slot, or kNoSlot; 200..254 name nothing.
bool IsLinkOkYN(u8 slot, u8 owner) {
  // The owner byte of an empty link is not looked at, so it may hold any value.
  if (slot == kNoSlot) return true;
  return slot < kUnitSlotCount && owner < kPlayerCount;
}

void ForceTerminated(char* text, std::size_t size) {
  // Overwrites the last byte when the array holds no terminator at all; a text that fits is left
  // alone. The size must be at least 1.
  if (std::memchr(text, 0, size) == nullptr) text[size - 1] = '\0';
}

}  // namespace

// Refuses a unit whose values would later index outside a table. It compares against gEquipCount,
// so the equipment table must be loaded first; slot and player serve the messages only. The name
// is repaired rather than refused. A bad embarkEquip is not judged here, because FixUpLoadedUnits
// replaces it for embarked units.
bool CheckUnit(UnitRec& u, u32 slot, u32 player, u16 mapWidth, u16 mapHeight) {
  ForceTerminated(u.name, sizeof u.name);
  // The comma operator logs first and then yields false, so a refusal takes one statement; the
  // checks below use the same form.
  if (u.equip >= gEquipCount) return DebugPrint("Unit %u/%u: bad equipment %d.\n", slot, player, u.equip), false;
  if (u.mountEquip != kNoEquip && u.mountEquip >= gEquipCount) {
    return DebugPrint("Unit %u/%u: bad organic transport %d.\n", slot, player, u.mountEquip), false;
  }
  if (u.mode >= kModeCount) return DebugPrint("Unit %u/%u: bad mode %d.\n", slot, player, u.mode), false;
  if (u.nation >= kNationCount) return DebugPrint("Unit %u/%u: bad nation %d.\n", slot, player, u.nation), false;
  // The position matters for a unit standing on the map itself; one that is off the map or inside
  // a container may carry any coordinates.
  if (u.offMap == 0 && u.containerSlot == kNoSlot && (u.x >= mapWidth || u.y >= mapHeight)) {
    return DebugPrint("Unit %u/%u: on the map at %d,%d.\n", slot, player, u.x, u.y), false;
  }
  bool linksOk = IsLinkOkYN(u.containerSlot, u.containerOwner) && IsLinkOkYN(u.capOfSlot, u.capOfOwner);
  // The running result is part of the condition, so a good link cannot hide an earlier bad one.
  for (u32 i = 0; i < kCarriedCount; ++i) linksOk = linksOk && IsLinkOkYN(u.carriedSlot[i], u.carriedOwner[i]);
  for (u32 i = 0; i < kCapCount; ++i) linksOk = linksOk && IsLinkOkYN(u.capSlot[i], u.capOwner[i]);
  if (!linksOk) return DebugPrint("Unit %u/%u: bad link.\n", slot, player), false;
  return true;
}

namespace {

// Bounds the scenario's own values before anything uses them as table rows or loop limits.
bool CheckScenarioBlock(const ScenarioRec& s) {
  if (s.turns > kMaxTurns) return DebugPrint("Scenario has %d turns.\n", s.turns), false;
  if (s.climate >= kClimateCount) return DebugPrint("Bad climate %d.\n", s.climate), false;
  if (s.month < 1 || s.month > 12) return DebugPrint("Bad month %d.\n", s.month), false;
  if (s.startGround >= kGroundConditions) return DebugPrint("Bad ground %d.\n", s.startGround), false;
  if (s.firstPlayer > 1) return DebugPrint("Bad first player %d.\n", s.firstPlayer), false;
  if (s.startWeather >= kWeatherCount) return DebugPrint("Bad starting weather %d.\n", s.startWeather), false;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    if (s.nationCount[p] > kMaxNationsPerPlayer) return DebugPrint("Player %u: %d nations.\n", p, s.nationCount[p]), false;
    // The loop relies on the count test just above to stay inside the nation table; rows past
    // nationCount are not looked at.
    for (u32 k = 0; k < s.nationCount[p]; ++k) {
      if (s.nations[k][p] >= kNationCount) return DebugPrint("Player %u: bad nation %d.\n", p, s.nations[k][p]), false;
    }
    if (s.deployHexCount[p] > kMaxDeployHexes) {
      return DebugPrint("Player %u: %d deployment hexes.\n", p, s.deployHexCount[p]), false;
    }
  }
  return true;
}

// Shared by CheckUnits and BuildCarrierList so that both go by the same rule. It looks up the
// equipment, so a record from a file must pass CheckUnit first.
bool IsListedCarrierYN(const UnitRec& u, u32 player) {
  const EquipRec* equip = GetCurEquip(&u);
  return u.strength > 0 && equip != nullptr && equip->unitClass == kClassCarrier && u.offMap == 0 && u.owner == player;
}

bool CheckUnits(std::vector<UnitRec>& units, const MapData& map) {
  u32 carriers[kPlayerCount] = {};
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      // The vector is flat in the order of gUnits[slot][player], with the player innermost: with
      // six players, slot 2 of player 3 is entry 2 * 6 + 3 = 15.
      UnitRec& u = units[slot * kPlayerCount + p];
      // Strength 0 marks an empty slot, whose other bytes are ignored.
      if (u.strength == 0) continue;
      if (!CheckUnit(u, slot, p, map.width, map.height)) return false;
      // The counter moves only for a listed carrier. Exactly kMaxCarriers pass; one more refuses
      // the file, because gCarrierList has no room for it.
      if (IsListedCarrierYN(u, p) && ++carriers[p] > kMaxCarriers) {
        return DebugPrint("Player %u has more than %u carriers.\n", p, kMaxCarriers), false;
      }
    }
  }
  return true;
}

bool CheckPlayers(const PlayerRec* players) {
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // Both counts may equal their limits but not exceed them.
    if (players[p].coreSlots > kCoreSlotCount || players[p].auxSlots > kAuxSlotCount) {
      return DebugPrint("Player %u: %d core and %d auxiliary slots.\n", p, players[p].coreSlots,
                        players[p].auxSlots),
             false;
    }
  }
  return true;
}

bool IsSingleKnownModeYN(u32 mode) {
  // The mode constants are bit numbers; the mask collects those a saved game may hold.
  constexpr u32 kKnownModes = (1u << kModeScenarioGame) | (1u << kModeCampaign) | (1u << kModeScenarioEditor) |
                              (1u << kModeTextEntry) | (1u << kModeMovie) | (1u << kModeCampaignTransit) |
                              (1u << kModeMainMenu);
  // mode & (mode - 1) removes the lowest set bit, so it is zero for a single bit: 4 & 3 is 0 and
  // passes, while 6 & 5 is 4 and is refused.
  return mode != 0 && (mode & (mode - 1)) == 0 && (mode & kKnownModes) != 0;
}

// Range-checks values that RestoreGameState later copies straight into globals. The scenario block
// must have passed its own check, since the turn is compared with its length.
bool CheckGameState(GameStateRec& g, const ScenarioRec& s) {
  if (g.currentPlayer >= kPlayerCount || g.viewingPlayer >= kPlayerCount) {
    return DebugPrint("Bad player on turn %d or viewing %d.\n", g.currentPlayer, g.viewingPlayer), false;
  }
  // The turn may equal the scenario's length but must stay below 30, the size of the per-turn
  // tables. With 20 turns, 20 passes and 21 fails; with 30 turns, 29 passes and 30 fails.
  if (g.gameTurn > s.turns || g.gameTurn >= kMaxTurns) return DebugPrint("Turn %d of %d.\n", g.gameTurn, s.turns), false;
  if (g.scenarioNumber >= kStockScenarioCount) return DebugPrint("Bad scenario number %d.\n", g.scenarioNumber), false;
  if (g.campaignIndex >= kCampaignCount) return DebugPrint("Bad campaign %d.\n", g.campaignIndex), false;
  // One value outside the player range is legal here: kNoCampaignSide.
  if (g.campaignSide >= kPlayerCount && g.campaignSide != kNoCampaignSide) {
    return DebugPrint("Bad campaign side %d.\n", g.campaignSide), false;
  }
  if (!IsSingleKnownModeYN(g.gameMode)) return DebugPrint("Bad game mode 0x%x.\n", g.gameMode), false;
  if (g.weather >= kWeatherCount) return DebugPrint("Bad weather %d.\n", g.weather), false;
  if (g.groundCondition >= kGroundConditions) return DebugPrint("Bad ground %u.\n", g.groundCondition), false;
  if (g.precipKind >= kWeatherCount) return DebugPrint("Bad precipitation %u.\n", g.precipKind), false;
  if (g.groundWetness > kMaxGroundWetness) return DebugPrint("Bad ground wetness %d.\n", g.groundWetness), false;
  // Besides a player number, the two markers kWinnerRunning and kWinnerNone are accepted.
  if (g.winner >= kPlayerCount && g.winner != kWinnerRunning && g.winner != kWinnerNone) {
    return DebugPrint("Bad winner %d.\n", g.winner), false;
  }
  // The limit is the one BuildHexList keeps to, so a list built by this code passes.
  if (g.victoryHexCount > kSpecialHexListLimit || g.airfieldCount > kSpecialHexListLimit) {
    return DebugPrint("%d victory hexes, %d airfields.\n", g.victoryHexCount, g.airfieldCount), false;
  }
  for (auto& password : g.hotSeatPasswords) ForceTerminated(password, sizeof password);
  return true;
}

// The names of a file: entry by entry as stored; an entry without a terminator gets one.
bool ReadPlaceNames(ByteReader& in, PlaceNameTable* names) {
  u32 count = 0;
  if (!in.ReadValue(&count)) return false;
  // The count comes from the file, so it is limited before it sizes the read into the name table.
  if (count > kMaxPlaceNames) return DebugPrint("%u place names.\n", count), false;
  if (!in.Read(names->bytes, count * kPlaceNameSize)) return false;
  for (u32 i = 0; i < count; ++i) ForceTerminated(names->bytes + i * kPlaceNameSize, kPlaceNameSize);
  // Set last, so a failed read leaves the old count in place.
  names->count = count;
  return true;
}

bool ReadCountedText(ByteReader& in, std::string* text) {
  u16 length = 0;
  // A length beyond the bytes that are left is refused before the string grows. Length 0 is legal
  // and gives an empty text.
  if (!in.ReadValue(&length) || length > in.Remaining()) return false;
  text->resize(length);
  return in.Read(text->data(), length);
}

// Players 0 and 1 become human in a network or hot-seat game; player 2 is always the computer.
void ForceControllers(PlayerRec* players, const ScenarioLoadFlags& flags) {
  // In other games the controllers stored for players 0 and 1 stand.
  if (flags.networkGame || flags.hotSeat) {
    players[0].computer = 0;
    players[1].computer = 0;
  }
  players[2].computer = 1;
}

// ---- Committing ----

char* NewHeapText(const char* bytes, std::size_t length, std::size_t room) {
  // The buffer has at least room bytes and at least one byte beyond the text. With a room of 128,
  // a text of 5 characters gets 128 bytes and one of 200 gets 201.
  const std::size_t size = std::max(length + 1, room);
  auto* text = static_cast<char*>(MemCalloc(static_cast<u32>(size), 1, __LINE__, kModule));
  // An empty source may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (length != 0) std::memcpy(text, bytes, length);
  return text;
}

// The pointers are cleared as well because a load does not set new texts on every path; without
// this they would keep pointing at freed memory.
void FreeScenarioTexts() {
  Freemem(gScenarioName, __LINE__, kModule);
  Freemem(gScenarioDescription, __LINE__, kModule);
  gScenarioName = nullptr;
  gScenarioDescription = nullptr;
}

// A side text next to the scenario, else on the CD; the whole file and a terminator after it.
bool ReadSideText(const std::string& besidePath, const std::string& cdPath, std::vector<u8>* bytes) {
  return ReadGameFile(besidePath.c_str(), *bytes) || ReadGameFile(cdPath.c_str(), *bytes);
}

// Sets both text globals, which must already be freed. Description and title are looked up
// separately, so one can come from a file while the other falls back to its default text.
void ReadScenarioTextFiles(const char* path) {
  const std::string base = WithoutExtension(path);
  const std::string stem = StemOf(path);
  std::vector<u8> bytes;
  if (!stem.empty() && ReadSideText(base + ".des", CdScenPath(stem + ".des"), &bytes)) {
    gScenarioDescription = NewHeapText(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                       kMaxDescriptionChars + 1);
  } else {
    const char* text = TempText(kDefaultDescriptionText);
    // The copy stops one character short of the buffer size, which leaves the last byte for the
    // terminator.
    gScenarioDescription = NewHeapText(text, strnlen(text, kScenarioDescriptionDefaultSize - 1),
                                       kScenarioDescriptionDefaultSize);
  }
  if (!stem.empty() && ReadSideText(base + ".tit", CdScenPath(stem + ".tit"), &bytes)) {
    gScenarioName = NewHeapText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), kScenarioTitleRoom);
  } else {
    const char* text = TempText(kDefaultTitleText);
    gScenarioName = NewHeapText(text, strnlen(text, kScenarioTitleDefaultSize - 1), kScenarioTitleRoom);
  }
}

// Repairs the units just copied into gUnits. gScenario must already hold the new scenario, because
// a replacement transport id is taken from it.
void FixUpLoadedUnits() {
  // Outside debug mode this stays -1 and no unit is dropped below.
  const i32 deleted = gDebugMode != 0 ? FindFreeEquipmentSlot() : -1;
  for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
    for (u32 p = 0; p < kPlayerCount; ++p) {
      UnitRec& u = gUnits[slot][p];
      if (u.strength == 0) continue;
      // A unit using the equipment row that FindFreeEquipmentSlot returned is removed by setting
      // its strength to 0, the mark of an empty slot.
      if (deleted >= 0 && u.equip == static_cast<u32>(deleted)) {
        u.strength = 0;
        continue;
      }
      // The place in the table decides: the record at [slot][p] is made to name that slot and
      // owner, since later steps find units by those two fields.
      if (u.slot != slot || u.owner != p) {
        u.slot = static_cast<u8>(slot);
        u.owner = static_cast<u8>(p);
      }
      // The defaults are picked again first, so that the id read from gScenario below is a fresh
      // one.
      if (u.mode == kModeEmbarked && u.embarkEquip >= gEquipCount) {
        PickDefaultTransports();
        DebugPrint("Unit:%u has illegal nonorganic equip:%d. Setting to %d.\n", slot, u.embarkEquip,
                   gScenario.seaTransportEquip[p]);
        u.embarkEquip = gScenario.seaTransportEquip[p];
      }
      // Comes after the repairs so that it works from the final slot, owner and equipment values.
      RebuildUnitPointers(&u);
    }
  }
}

// Links are held twice, as a raw field and as a slot and owner pair, and both forms are emptied. A
// pair left behind would name whatever unit the new scenario has in that slot.
void ClearAllLinks(UnitRec& u) {
  for (u32 i = 0; i < kCarriedCount; ++i) {
    u.carriedRaw[i] = 0;
    u.carriedSlot[i] = kNoSlot;
    u.carriedOwner[i] = kNoSlot;
  }
  for (u32 i = 0; i < kCapCount; ++i) {
    u.capRaw[i] = 0;
    u.capSlot[i] = kNoSlot;
    u.capOwner[i] = kNoSlot;
  }
  u.containerRaw = 0;
  u.containerSlot = kNoSlot;
  u.containerOwner = kNoSlot;
  u.capOfRaw = 0;
  u.capOfSlot = kNoSlot;
  u.capOfOwner = kNoSlot;
}

// The human side keeps its core units from the previous scenario, off the map.
void CarryOverCampaignUnits(const std::vector<UnitRec>& fileUnits) {
  InitScenarioWeather();
  const u32 p = gCurrentPlayer;
  std::vector<UnitRec> kept(kCoreSlotCount);
  // The side's core units are copied out before the memcpy below overwrites the whole unit table,
  // their slots included.
  for (u32 slot = 0; slot < kCoreSlotCount; ++slot) kept[slot] = gUnits[slot][p];
  std::memcpy(gUnits, fileUnits.data(), kUnitTableBytes);
  FixUpLoadedUnits();
  // The scenario's own core units of that side give their transports back to the pools.
  for (u32 slot = 0; slot < kCoreSlotCount; ++slot) {
    const UnitRec& own = gUnits[slot][p];
    if (own.strength == 0 || own.mode != kModeEmbarked) continue;
    const EquipRec* transport = GetCurEquip(&own);
    if (transport == nullptr) continue;
    // The file's core units are about to be replaced, so a transport in use by one of them is
    // counted back: a pool of 3 with one unit aboard becomes 4.
    if (transport->unitClass == kClassAirTransport) ++gScenario.airTransports[p];
    if (transport->unitClass == kClassSeaTransport) ++gScenario.seaTransports[p];
  }
  for (u32 slot = 0; slot < kCoreSlotCount; ++slot) {
    UnitRec& u = kept[slot];
    // The kept units drop damage, entrenchment, turn flags and transport, so nothing from the last
    // battle carries into the new one.
    u.offMap = 1;
    u.permanentLoss = 0;
    u.damage = 0;
    u.damageTurns = 0;
    u.entrench = 0;
    u.entrenchProgress = 0;
    u.submerged = 0;
    u.done = 0;
    u.attacked = 0;
    u.moved = 0;
    u.mode = kModeOwn;
    u.embarkEquip = kNoEquip;
    ClearAllLinks(u);
    if (u.strength > 0) {
      RefillFuelAmmo(&u);
      const EquipRec* equip = GetUnitBaseEquip(&u);
      // Strength is raised to the maximum but not lowered: with a maximum of 10, a unit at 7 goes
      // to 10 and one at 13 stays at 13.
      if (equip != nullptr && u.strength < equip->maxStrength) u.strength = equip->maxStrength;
    }
    // Empty slots are written back too, so none of the file's own core units for this side
    // remains.
    gUnits[slot][p] = u;
  }
}

// Every unit with strength of every present player, except the carried-over core units.
template <typename Fn>
void ForEachLoadedUnit(bool continuation, Fn fn) {
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // The state is read from gPlayers, so the new file's players must be copied there before this
    // runs.
    if (gPlayers[p].state == kPlayerAbsent) continue;
    // The campaign side starts past its core slots, because CarryOverCampaignUnits has already
    // prepared those units and their names should stay.
    const u32 first = continuation && p == gCampaignSide ? kCoreSlotCount : 0;
    for (u32 slot = first; slot < kUnitSlotCount; ++slot) {
      if (gUnits[slot][p].strength > 0) fn(&gUnits[slot][p]);
    }
  }
}

// A sea or air transport id of players 0..2 that is none or past the table gets all picked again.
void CheckTransportEquipment() {
  constexpr u32 kTransportPlayers = 3;
  bool bad = false;
  for (u32 p = 0; p < kTransportPlayers; ++p) {
    for (u16 id : {gScenario.seaTransportEquip[p], gScenario.airTransportEquip[p]}) {
      if (id == kNoEquipId || id == kNoEquip || id >= gEquipCount) bad = true;
    }
  }
  if (bad) PickDefaultTransports();
}

bool IsCampaignContinuationYN(bool saveGame) {
  // A saved game brings its complete unit table, so it is not a continuation even in campaign
  // mode.
  if (saveGame || !IsGameModeYN(kModeCampaign) || gCampaignIndex >= kCampaignCount) return false;
  // The campaign's first scenario supplies its own core units; a later one takes over those still
  // in gUnits.
  return gCampaigns[gCampaignIndex].firstScenario != static_cast<i16>(gScenarioNumber);
}

// ---- Writing ----

void WriteMapSection(ByteWriter& out) {
  // The tile-set flags are written further down, so they are brought up to date first.
  RecomputeTileSetsUsed();
  out.WriteValue(gMap.width);
  out.WriteValue(gMap.height);
  // This is the same condition as namesInFile in ParseScenarioFile. The file carries no mark for
  // it, so it must be read under the same switches it was written with.
  if (gPlaceNamesInFile != 0 || gSaveGame != 0) {
    // Capped because ReadPlaceNames refuses a file with a larger count.
    const u32 count = std::min<u32>(gPlaceNameCount, kMaxPlaceNames);
    out.WriteValue(count);
    if (gMap.names != nullptr) {
      out.Write(gMap.names, count * kPlaceNameSize);
    } else {
      // Zero bytes stand in for a missing table, so the data still has the length the count
      // announces and the hexes start where the parser expects them.
      out.Write(std::vector<u8>(count * kPlaceNameSize).data(), count * kPlaceNameSize);
    }
  }
  if (gMap.hexes != nullptr) out.Write(gMap.hexes, static_cast<std::size_t>(gMap.width) * gMap.height * sizeof(HexRec));
  out.Write(gMap.tileSetUsed, sizeof gMap.tileSetUsed);
  out.WriteValue(gMap.islandRangeModifier);
  out.WriteValue(gMap.mapType);
}

void WriteCountedText(ByteWriter& out, const char* text) {
  // The length field is a u16, so a longer text is cut at 65,535 characters; a null text is
  // written as length 0.
  const u16 length = text != nullptr ? static_cast<u16>(strnlen(text, 0xFFFF)) : 0;
  out.WriteValue(length);
  out.Write(text, length);
}

void WriteScenarioSection(ByteWriter& out) {
  // Works on a copy, so the two pointer fields can be written as zero without touching the live
  // block.
  ScenarioRec block = gScenario;
  block.nameRaw = 0;
  block.descriptionRaw = 0;
  out.WriteValue(block);
  // Saved games leave the texts out although they do hold place names. The description goes first,
  // as the parser reads it first.
  if (gPlaceNamesInFile != 0 && gSaveGame == 0) {
    WriteCountedText(out, gScenarioDescription);
    WriteCountedText(out, gScenarioName);
  }
  out.Write(gUnits, kUnitTableBytes);
  out.Write(gDeployDone, sizeof gDeployDone);
}

void RecountAuxSlots() {
  // Players 0 and 1 get a fresh count of the units in their auxiliary slots; the others keep the
  // number they have.
  for (u32 p = 0; p < 2; ++p) {
    u32 count = 0;
    for (u32 slot = kFirstAuxSlot; slot < kUnitSlotCount; ++slot) {
      if (gUnits[slot][p].strength > 0) ++count;
    }
    gPlayers[p].auxSlots = static_cast<u8>(count);
  }
}

void WritePlayerSection(ByteWriter& out) {
  // A plain scenario has its slot counts derived from the units it holds, while a saved game keeps
  // the counts reached in play.
  if (gSaveGame == 0) {
    RecountAuxSlots();
    RebuildUnitMap();
  }
  out.Write(gPlayers, sizeof gPlayers);
}

void WriteGameState(ByteWriter& out) {
  // Starts zeroed, so a field that FillGameState does not set is written as zero and not as stray
  // memory.
  GameStateRec state{};
  FillGameState(&state);
  out.WriteValue(state);
}

void WriteScenarioTextFiles(const char* path) {
  const std::string base = WithoutExtension(path);
  const struct {
    const char* extension;
    const char* text;
  } files[] = {{".des", gScenarioDescription}, {".tit", gScenarioName}};
  for (const auto& file : files) {
    if (file.text == nullptr) continue;
    const std::string name = base + file.extension;
    // The terminator is written along with the text. A failure is logged and the other file is
    // still tried; the save itself still counts as done.
    if (!WriteGameFileAtomic(name.c_str(), file.text, std::strlen(file.text) + 1)) {
      DebugPrint("\nUnable to save description string.\n");
    }
  }
}

constexpr const char* kReportSeparator = "====================================================\n\n";

template <typename... Args>
void AppendFormat(std::string& out, const char* format, Args... args) {
  char line[256];
  // snprintf cuts a line at 255 characters and terminates it, so a long name cannot overrun the
  // buffer.
  std::snprintf(line, sizeof line, format, args...);
  out += line;
}

// The developer's readable report of the units and victory hexes of a saved scenario.
void WriteScenarioReport(const char* path) {
  std::string out;
  for (u32 p = 0; p < kPlayerCount; ++p) {
    // A side past the end of the name table is printed with an empty name.
    AppendFormat(out, "Side: %s\n", p < kSideNameCount ? gSideNames[p] : "");
    AppendFormat(out, "%-30s %-2s,%-2s  %-2s  %-2s  %-2s\n", "Name", "x", "y", "Ent", "Exp", "Strength");
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      const UnitRec& u = gUnits[slot][p];
      if (u.strength == 0) continue;
      if (slot < kCoreSlotCount) out += "*";
      const EquipRec* equip = GetUnitBaseEquip(&u);
      const char* equipName = equip != nullptr && equip->name != nullptr ? equip->name : "";
      AppendFormat(out, u.ownName != 0 ? "Renamed:%-30s %-2d,%-2d  %-2d  %-2d  %-2d\n" : "%-30s %-2d,%-2d  %-2d  %-2d  %-2d\n",
                   u.ownName != 0 ? u.name : equipName, u.x, u.y, u.entrench, u.experienceLevel, u.strength);
    }
    out += kReportSeparator;
  }
  out += "\n\nNote: * = Core unit.\n";
  out += kReportSeparator;
  out += "Vic Hexes\n\n";
  out += kReportSeparator;
  for (u16 x = 0; x < gMap.width && gMap.hexes != nullptr; ++x) {
    for (u16 y = 0; y < gMap.height; ++y) {
      const HexRec* hex = GetHex(x, y);
      if (hex->victoryValue != 0) AppendFormat(out, "%d, %d    Value: %d\n", x, y, hex->victoryValue);
    }
  }
  const std::string name = WithoutExtension(path) + ".nfo";
  if (!WriteGameFileAtomic(name.c_str(), out.data(), out.size())) DlgOut("Error", kDlgOutCentre, "Cant save the nfo file.");
}

}  // namespace

// ---- Parsing ----

bool ParseScenarioFile(const u8* data, std::size_t size, const ScenarioLoadFlags& flags, ScenarioFileData* out) {
  // Reads the sections strictly in file order and checks them as it goes, since later checks use
  // earlier sections. The work is done in a local record, so a refusal leaves *out as it was.
  ByteReader in(data, size);
  ScenarioFileData file;
  MapData& map = file.map;
  auto shortFile = [&](const char* section) {
    DebugPrint("Scenario file ends in its %s (%zu bytes).\n", section, size);
    return false;
  };
  if (!in.ReadValue(&map.width) || !in.ReadValue(&map.height)) return shortFile("map size");
  // Limiting both sides first bounds the hex count, and with it the allocation made below.
  if (map.width == 0 || map.height == 0 || map.width > kMaxMapSize || map.height > kMaxMapSize) {
    return DebugPrint("Too big of a map is sucking my will to live....(%dx%d)\n", map.width, map.height), false;
  }
  file.namesInFile = flags.saveGame || flags.namesInFile;
  if (file.namesInFile && !ReadPlaceNames(in, &file.names)) return shortFile("place names");
  const std::size_t hexCount = static_cast<std::size_t>(map.width) * map.height;
  // The bytes are known to be there before the vector grows, which is why the read that follows
  // needs no test of its own.
  if (in.Remaining() < hexCount * sizeof(HexRec)) return shortFile("hexes");
  map.hexes.resize(hexCount);
  in.Read(map.hexes.data(), hexCount * sizeof(HexRec));
  if (!in.Read(map.tileSetUsed, sizeof map.tileSetUsed) || !in.ReadValue(&map.islandRangeModifier) ||
      !in.ReadValue(&map.mapType)) {
    return shortFile("map settings");
  }
  // CheckMapData is told whether the names are known yet. When they are not, LoadScenarioFile
  // checks the map again after reading the side file.
  if (!CheckMapData(map, file.names.count, file.namesInFile) || !CheckMapTileSets(map)) return false;

  if (!in.ReadValue(&file.scenario)) return shortFile("scenario block");
  if (!CheckScenarioBlock(file.scenario)) return false;
  // A plain scenario holds both names and texts or neither; a saved game holds names without
  // texts.
  file.hasTexts = flags.namesInFile && !flags.saveGame;
  if (file.hasTexts && (!ReadCountedText(in, &file.description) || !ReadCountedText(in, &file.title))) {
    return shortFile("texts");
  }
  if (in.Remaining() < kUnitTableBytes) return shortFile("units");
  file.units.resize(kUnitSlotCount * kPlayerCount);
  in.Read(file.units.data(), kUnitTableBytes);
  if (!CheckUnits(file.units, map)) return false;
  if (!in.Read(file.deployDone, sizeof file.deployDone)) return shortFile("deployment flags");
  if (!in.Read(file.players, sizeof file.players)) return shortFile("players");
  if (!CheckPlayers(file.players)) return false;
  // Done before the replay block is parsed, because that step is handed these players.
  ForceControllers(file.players, flags);

  file.hasGameState = flags.saveGame;
  if (flags.saveGame) {
    if (!in.ReadValue(&file.state)) return shortFile("game state");
    if (!CheckGameState(file.state, file.scenario)) return false;
    if (!ParseReplayBlock(in, file.players, flags.networkGame, &file.replays)) return false;
  }
  *out = std::move(file);
  return true;
}

// ---- The game state ----

void FillGameState(GameStateRec* g) {
  // RestoreGameState is the other half of this list. A value added to one function must be added
  // to the other, or it is lost between saving and loading.
  g->currentPlayer = gCurrentPlayer;
  g->viewX = gMap.viewX;
  g->viewY = gMap.viewY;
  g->animationsOn = gAnimationsOn;
  g->fogOfWarOn = gFogOfWarOn;
  g->hexGridOn = gHexGridOn;
  g->supplyRuleOn = gSupplyRuleOn;
  g->weatherRuleOn = gWeatherRuleOn;
  g->unitStrengthShown = gUnitStrengthShown;
  g->sideBarsOn = gSideBarsOn;
  g->precipKind = gPrecipKind;
  g->weather = gWeather;
  g->groundCondition = gGroundCondition;
  g->weatherTurnsLeft = gWeatherTurnsLeft;
  g->groundWetness = gGroundWetness;
  g->sunOutYN = gSunOutYN;
  g->scenarioNumber = gScenarioNumber;
  g->gameTurn = gGameTurn;
  g->majorVictoryYN = gMajorVictoryYN;
  // The copies here are sized by the record's arrays and those in RestoreGameState by the globals,
  // so each pair must keep the same size.
  std::memcpy(g->victoryHexes, gVictoryHexes, sizeof g->victoryHexes);
  std::memcpy(g->airfieldList, gAirfieldList, sizeof g->airfieldList);
  g->victoryHexCount = gVictoryHexCount;
  g->airfieldCount = gAirfieldCount;
  std::memcpy(g->prestige, gPrestige, sizeof g->prestige);
  g->winner = gWinner;
  std::memcpy(g->score, gScore, sizeof g->score);
  std::memcpy(g->pointsLost, gPointsLost, sizeof g->pointsLost);
  g->campaignScore = gCampaignScore;
  g->campaignSide = gCampaignSide;
  std::memcpy(g->avgExperience, gAvgExperience, sizeof g->avgExperience);
  std::memcpy(g->aiPlanBuilt, gAiPlanBuilt, sizeof g->aiPlanBuilt);
  g->showAiMovesOn = gShowAiMovesOn;
  std::memcpy(g->aiFocusList, gAiFocusList, sizeof g->aiFocusList);
  std::memcpy(g->aiArmyPlan, gAiArmyPlan, sizeof g->aiArmyPlan);
  std::memcpy(g->killCounts, gKillCounts, sizeof g->killCounts);
  std::memcpy(g->lossCounts, gLossCounts, sizeof g->lossCounts);
  g->viewingPlayer = gViewingPlayer;
  std::memcpy(g->aiLossPoints, gAiLossPoints, sizeof g->aiLossPoints);
  g->gameMode = gGameMode;
  std::memcpy(g->campaigns, gCampaigns, sizeof g->campaigns);
  std::memcpy(g->campaignScenarios, gCampaignScenarios, sizeof g->campaignScenarios);
  g->campaignStartWord = gCampaignStartWord;
  g->campaignIndex = gCampaignIndex;
  g->hotSeatOn = gHotSeatOn;
  std::memcpy(g->hotSeatPasswords, gHotSeatPasswords, sizeof g->hotSeatPasswords);
}

void RestoreGameState(const GameStateRec& g) {
  gCurrentPlayer = g.currentPlayer;
  gMap.viewX = g.viewX;
  gMap.viewY = g.viewY;
  // Follows the two view assignments so that the copy carries the restored view position.
  gShownMap = gMap;
  gAnimationsOn = g.animationsOn;
  gFogOfWarOn = g.fogOfWarOn;
  gHexGridOn = g.hexGridOn;
  gSupplyRuleOn = g.supplyRuleOn;
  gWeatherRuleOn = g.weatherRuleOn;
  gUnitStrengthShown = g.unitStrengthShown;
  // g.sideBarsOn is dropped: the side-bar setting in force stays.
  gPrecipKind = g.precipKind;
  gWeather = g.weather;
  gGroundCondition = g.groundCondition;
  gWeatherTurnsLeft = g.weatherTurnsLeft;
  gGroundWetness = g.groundWetness;
  gSunOutYN = g.sunOutYN;
  gScenarioNumber = g.scenarioNumber;
  gGameTurn = g.gameTurn;
  gMajorVictoryYN = g.majorVictoryYN;
  std::memcpy(gVictoryHexes, g.victoryHexes, sizeof gVictoryHexes);
  std::memcpy(gAirfieldList, g.airfieldList, sizeof gAirfieldList);
  gVictoryHexCount = g.victoryHexCount;
  gAirfieldCount = g.airfieldCount;
  std::memcpy(gPrestige, g.prestige, sizeof gPrestige);
  gWinner = g.winner;
  std::memcpy(gScore, g.score, sizeof gScore);
  std::memcpy(gPointsLost, g.pointsLost, sizeof gPointsLost);
  gCampaignScore = g.campaignScore;
  gCampaignSide = g.campaignSide;
  std::memcpy(gAvgExperience, g.avgExperience, sizeof gAvgExperience);
  std::memcpy(gAiPlanBuilt, g.aiPlanBuilt, sizeof gAiPlanBuilt);
  gShowAiMovesOn = g.showAiMovesOn;
  std::memcpy(gAiFocusList, g.aiFocusList, sizeof gAiFocusList);
  std::memcpy(gAiArmyPlan, g.aiArmyPlan, sizeof gAiArmyPlan);
  std::memcpy(gKillCounts, g.killCounts, sizeof gKillCounts);
  std::memcpy(gLossCounts, g.lossCounts, sizeof gLossCounts);
  gViewingPlayer = g.viewingPlayer;
  std::memcpy(gAiLossPoints, g.aiLossPoints, sizeof gAiLossPoints);
  gGameMode = g.gameMode;
  std::memcpy(gCampaigns, g.campaigns, sizeof gCampaigns);
  std::memcpy(gCampaignScenarios, g.campaignScenarios, sizeof gCampaignScenarios);
  gCampaignStartWord = g.campaignStartWord;
  gCampaignIndex = g.campaignIndex;
  gHotSeatOn = g.hotSeatOn;
  std::memcpy(gHotSeatPasswords, g.hotSeatPasswords, sizeof gHotSeatPasswords);
  // The saved setting can switch these three animations on; when it is 0 they are left as they
  // are, not switched off.
  if (gAnimationsOn != 0) {
    gWeatherBoxAnimOn = 1;
    gFuelBoxAnimOn = 1;
    gWeatherAnimOn = 1;
  }
  // gUnits must already hold the loaded units, and gCurrentPlayer is restored above, because the
  // carrier list is built for that player.
  RebuildUnitMap();
  BuildCarrierList(gCurrentPlayer);
}

// ---- Lists ----

namespace {

template <typename Pred>
u8 BuildHexList(HexPosRec* list, Pred wanted) {
  // The whole list is reset to the empty marker first, so a shorter new list leaves nothing of the
  // old one behind.
  for (u32 i = 0; i < kSpecialHexListSize; ++i) list[i] = {kNoHexEntry, kNoHexEntry};
  u8 count = 0;
  for (u16 x = 0; x < gMap.width; ++x) {
    // Once the limit is reached the inner loop ends at once for the remaining columns, so further
    // matching hexes are dropped. Entries run down each column: (0,0), (0,1) and so on, then
    // (1,0).
    for (u16 y = 0; y < gMap.height && count < kSpecialHexListLimit; ++y) {
      if (wanted(*GetHex(x, y))) list[count++] = {x, y};
    }
  }
  return count;
}

}  // namespace

void BuildVictoryHexList() {
  gVictoryHexCount = BuildHexList(gVictoryHexes, [](const HexRec& hex) { return hex.victoryValue != 0; });
}

void BuildAirfieldList() {
  gAirfieldCount = BuildHexList(gAirfieldList, [](const HexRec& hex) {
    return hex.terrain == kTerrainAirfield || hex.terrain == kTerrainAirbase;
  });
}


// ---- Game-screen art ----

namespace {

// Loads a shape file into a work buffer; a file that is missing or larger than the buffer ends
// the program before anything is read.
}  // namespace

// The entries point into gUnits, so the list must be built again once that table is replaced. It
// follows slot order and stops at kMaxCarriers; a player number out of range leaves it empty.
void BuildCarrierList(u32 player) {
  for (UnitRec*& entry : gCarrierList) entry = nullptr;
  gCarrierCount = 0;
  if (player >= kPlayerCount) return;
  for (u32 slot = 0; slot < kUnitSlotCount && gCarrierCount < kMaxCarriers; ++slot) {
    UnitRec& u = gUnits[slot][player];
    if (IsListedCarrierYN(u, player)) gCarrierList[gCarrierCount++] = &u;
  }
}

// Does nothing for a null unit or an empty slot, and leaves both values alone when the unit's own
// equipment cannot be found.
void RefillFuelAmmo(UnitRec* unit) {
  if (unit == nullptr || unit->strength == 0) return;
  const EquipRec* own = GetUnitBaseEquip(unit);
  if (own == nullptr) return;
  unit->fuel = own->maxFuel;
  // A unit without fuel of its own takes its transport's: with an own maximum of 0 and a mount
  // maximum of 40, fuel becomes 40. Ammunition comes from the unit's own equipment either way.
  if (own->maxFuel == 0 && unit->mountEquip != kNoEquip) {
    if (const EquipRec* mount = GetEquip(unit->mountEquip)) unit->fuel = mount->maxFuel;
  }
  unit->ammo = own->maxAmmo;
}

// ---- Files ----

std::vector<u8> BuildScenarioFile() {
  ByteWriter out;
  WriteMapSection(out);
  WriteScenarioSection(out);
  WritePlayerSection(out);
  if (gSaveGame != 0) {
    WriteGameState(out);
    SaveReplayWithFile(out);
  }
  return std::move(out.Bytes());
}

// Returns 1 once the main file is written and 0 otherwise. The side texts and the debug report
// come afterwards and do not change the result.
int SaveScenarioFile(const char* path) {
  if (path == nullptr) return 0;
  // A scenario without hexes could never be read back.
  if (gMap.hexes == nullptr || gMap.width == 0 || gMap.height == 0) {
    DebugPrint("No map to save with %s\n", path);
    DlgOut(TempText(kSaveFailedTitleText), kDlgOutCentre, TempText(kSaveFailedText));
    return 0;
  }
  const std::vector<u8> bytes = BuildScenarioFile();
  if (!WriteGameFileAtomic(path, bytes.data(), bytes.size())) {
    DebugPrint("Unable to save %s\n", path);
    DlgOut(TempText(kSaveFailedTitleText), kDlgOutCentre, TempText(kSaveFailedText));
    return 0;
  }
  // A scenario saved without names has no place for its texts either, so they go into .des and
  // .tit files next to it.
  if (gPlaceNamesInFile == 0 && gSaveGame == 0) WriteScenarioTextFiles(path);
  if (gDebugMode != 0) WriteScenarioReport(path);
  DebugPrint("Saved %s\n", path);
  return 1;
}

// The four hooks start null and are tested before each call, so any of them may be left unset.
void (*gSavedGameLoadedHook)() = nullptr;
void (*gMapTablesHook)() = nullptr;
void (*gResetGameStateHook)() = nullptr;
void (*gMusicServiceHook)() = nullptr;

namespace {

void ServiceMusic() {
  if (gMusicServiceHook != nullptr) gMusicServiceHook();
}

}  // namespace

// Returns 1 when the new game is in place, and 0 when the file is unreadable or refused. The
// refusals all come before the first commit step, so they leave the map, units and settings in
// force.
int LoadScenarioFile(const char* path) {
  if (path == nullptr) return 0;
  std::vector<u8> bytes;
  // The path is tried as given; if that fails, the same file name is looked for in the CD's scen
  // folder.
  if (!ReadGameFile(path, bytes) && !ReadGameFile(CdScenPath(FileNamePart(path)).c_str(), bytes)) return 0;

  ServiceMusic();
  ScenarioLoadFlags flags;
  // The switches are read once, up front. RestoreGameState overwrites gHotSeatOn further down, but
  // this load keeps going by the value it started with.
  flags.saveGame = gSaveGame != 0;
  flags.namesInFile = gPlaceNamesInFile != 0;
  flags.networkGame = gNetworkGame != 0;
  flags.hotSeat = gHotSeatOn != 0;
  ScenarioFileData file;
  if (!ParseScenarioFile(bytes.data(), bytes.size(), flags, &file)) {
    DebugPrint("Refused scenario file %s\n", path);
    return 0;
  }
  // A built-in scenario's names come from its side file.
  if (!file.namesInFile) {
    const std::string stem = StemOf(path);
    std::vector<u8> text;
    const std::string tst = std::string(gInstallPath) + "scen\\s" + stem + ".tst";
    // A missing .tst file is accepted and the load goes on; one that is there but fails its checks
    // refuses the scenario.
    if (!stem.empty() && ReadGameFile(tst.c_str(), text)) {
      // The map is checked a second time because its first check ran without the names.
      if (!ParsePlaceNameText(text.data(), text.size(), false, &file.names) ||
          !CheckMapData(file.map, file.names.count, true)) {
        DebugPrint("Refused place names of %s\n", path);
        return 0;
      }
    }
  }

  ServiceMusic();
  // Everything is checked: the new game replaces the old one from here on.
  if (!flags.saveGame) {
    // In a new scenario the present owner of a hex is also its starting owner. A saved game keeps
    // the startOwner it stored, since hexes may have changed hands.
    for (HexRec& hex : file.map.hexes) hex.startOwner = hex.owner;
  }
  // file.map is moved from here on; the steps below must use gMap.
  CommitMapData(std::move(file.map), file.names, "Out of memory.\n");
  CopyText(gScenarioFileName, path);
  CopyText(gMapFileName, TempText(kMapFileNameText));
  DebugPrint("\n\n\t\tFileName: %s,   Map Type is %s\n\n", path,
             gMap.mapType < kMapTypes ? gMapTypeNames[gMap.mapType] : "");

  // The old texts are freed before the pointers are set again, or that memory would be lost.
  FreeScenarioTexts();
  gScenario = file.scenario;
  // Tests the ids in gScenario, so it follows the copy. It also precedes the unit repairs, which
  // may hand out the sea transport id.
  CheckTransportEquipment();
  // A pointer value read from a file means nothing in this run.
  gScenario.nameRaw = 0;
  gScenario.descriptionRaw = 0;
  // The texts come from the file itself or from side files. A saved game takes neither branch, so
  // both pointers are still null after this step.
  if (file.hasTexts) {
    gScenarioDescription = NewHeapText(file.description.data(), file.description.size(), kMaxDescriptionChars + 1);
    gScenarioName = NewHeapText(file.title.data(), file.title.size(), kScenarioTitleRoom);
  } else if (!file.namesInFile) {
    ReadScenarioTextFiles(path);
  }

  ServiceMusic();
  // Decided before gUnits is overwritten, because a continuation still needs the old units there.
  const bool continuation = IsCampaignContinuationYN(flags.saveGame);
  if (continuation) {
    CarryOverCampaignUnits(file.units);
  } else {
    std::memcpy(gUnits, file.units.data(), kUnitTableBytes);
    FixUpLoadedUnits();
  }
  std::memcpy(gDeployDone, file.deployDone, sizeof gDeployDone);
  std::memcpy(gPlayers, file.players, sizeof gPlayers);
  if (continuation) {
    // The campaign side is human and its opponent is the computer: with gCampaignSide 0, player 0
    // gets 0 and player 1 gets 1.
    gPlayers[0].computer = gCampaignSide == 1 ? 1 : 0;
    gPlayers[1].computer = gCampaignSide == 0 ? 1 : 0;
    ForceControllers(gPlayers, flags);  // a hot-seat or network game still has two human sides
  }
  // Looks units up by slot and owner, which FixUpLoadedUnits has made match the table. Units with
  // a name of their own keep it.
  ForEachLoadedUnit(continuation, [](UnitRec* unit) {
    if (unit->ownName == 0) SetDefaultUnitName(unit->slot, unit->owner);
  });
  // A saved game keeps the fuel and ammunition its units had left.
  if (!flags.saveGame) ForEachLoadedUnit(continuation, [](UnitRec* unit) { RefillFuelAmmo(unit); });
  // A saved game gets its scores back from RestoreGameState below.
  for (u32& score : gScore) score = 0;

  if (!flags.saveGame) {
    // Players 0 and 1 both start out not hostile to player 2, whatever the file stored.
    gPlayers[0].hostile[2] = 0;
    gPlayers[1].hostile[2] = 0;
    for (u32 p = 0; p < kPlayerCount; ++p) {
      for (u32 c = 0; c < kLossClassCount; ++c) {
        gLossCounts[p][c].scenario = 0;
        gKillCounts[p][c].scenario = 0;
        // Totals run on through a campaign continuation; the per-scenario counts start again at
        // zero in either case.
        if (!continuation) {
          gLossCounts[p][c].total = 0;
          gKillCounts[p][c].total = 0;
        }
      }
    }
    // The flag is the first turn's night entry turned round: night[0] of 1 gives 0, and 0 gives 1.
    gSunOutYN = gScenario.night[0] == 0 ? 1 : 0;
    gGroundCondition = gScenario.startGround;
  } else {
    // Runs after the map and units are in place, since it writes the view into gMap and builds its
    // lists from gUnits.
    RestoreGameState(file.state);
    // Older games keep the passwords in clear: from here on they are held as digests only.
    MarkClearHotSeatPasswords();
    LoadReplayWithFile(file.replays);
  }

  // RestoreGameState has done this for a saved game already; a new scenario gets its unit map
  // here.
  RebuildUnitMap();
  if (gMapTablesHook != nullptr) gMapTablesHook();
  // Both lists are built from the map now in gMap, which replaces the copies a saved game restored
  // above.
  BuildVictoryHexList();
  BuildAirfieldList();
  // The old game's selection and hover would name slots of the new one.
  gCycleUnit = nullptr;
  gSelectedUnit = nullptr;
  gUnitButtonsShown = 0;
  gHoverUnit = nullptr;
  gHoverHexX = kNoHoverHex;
  gHoverHexY = kNoHoverHex;
  gHoverMouseX = kNoHoverMouse;
  gHoverMouseY = kNoHoverMouse;
  if (!flags.saveGame) {
    if (gResetGameStateHook != nullptr) gResetGameStateHook();
    CreateEmptyReplayFiles();
  }
  // Called last, so the hook finds the loaded game complete.
  if (flags.saveGame && gSavedGameLoadedHook != nullptr) gSavedGameLoadedHook();
  return 1;
}
