// A small battle state built in code for the game-event records, and the capture of the records
// the writers produce.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "battlekit.h"
#include "net/netgame_state.h"
#include "screens/mapview_state.h"
#include "world/events.h"
#include "world/replay.h"
#include "world/replayflag.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world_fixture.h"

namespace eventfix {

using Bytes = std::vector<u8>;

// The records written while fn runs, each in its file form (length field first).
template <typename F>
std::vector<Bytes> CaptureRecords(F fn) {
  std::FILE* file = std::tmpfile();
  gReplayFile = file;
  fn();
  std::vector<Bytes> records;
  if (gReplayFile == nullptr) return records;  // the writer closed it
  std::fflush(file);
  const long size = std::ftell(file);
  Bytes all(static_cast<std::size_t>(size));
  std::rewind(file);
  if (size > 0 && std::fread(all.data(), 1, all.size(), file) != all.size()) all.clear();
  CloseReplayFile();
  for (std::size_t at = 0; at + 4 <= all.size();) {
    u32 length = 0;
    std::memcpy(&length, all.data() + at, 4);
    if (length < 8 || at + length > all.size()) break;
    records.emplace_back(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + length));
    at += length;
  }
  return records;
}

// The wire form of a file record: the length field left off.
inline Bytes Wire(const Bytes& record) { return Bytes(record.begin() + 4, record.end()); }

inline bool Apply(const Bytes& wire) { return ApplyReplayRecord(wire.data(), static_cast<u32>(wire.size())); }

// Little-endian record building for hand-made records.
struct Builder {
  Bytes bytes;
  template <typename T>
  Builder& Add(T value) {
    const u8* p = reinterpret_cast<const u8*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
    return *this;
  }
  Builder& Ref(u8 player, u8 slot) { return Add(player).Add(slot); }
};

// A 10 x 8 map of clear ground. Player 0: a carrier at (4,4) with a fighter aboard, a
// battleship at (6,4) under a fighter at direction 1 and a second fighter free at (1,1).
// Player 1: infantry at (2,2). Scripted, nothing recorded, no network.
class EventState : public WorldFolderTest {
 protected:
  void SetUp() override {
    WorldFolderTest::SetUp();
    BuildMap(10, 8);
    battlekit::ClearUnits();
    battlekit::ActivateSides(2, 10);
    gScenario = ScenarioRec{};
    gScenario.turns = 10;
    gNetworkGame = 0;
    gReplayPlaying = 0;
    gReplayFile = nullptr;
    gFogOfWarOn = 0;
    gViewingPlayer = 0;
    Put(0, 0, kCarrier, 4, 4);
    Put(1, 0, kFighter, 4, 4);
    gUnits[0][0].carriedSlot[0] = 1;
    gUnits[0][0].carriedOwner[0] = 0;
    gUnits[1][0].containerSlot = 0;
    gUnits[1][0].containerOwner = 0;
    Put(2, 0, kBattleship, 6, 4);
    Put(3, 0, kFighter, 7, 3);
    AddToCap(&gUnits[2][0], &gUnits[3][0], 1);
    Put(4, 0, kFighter, 1, 1);
    Put(0, 1, kInfantry, 2, 2);
    RebuildUnitMap();
  }
  void TearDown() override {
    CloseReplayFile();
    gReplayPlaying = 0;
    gMap = MapRec{};
    WorldFolderTest::TearDown();
  }
  void BuildMap(u16 w, u16 h) { battlekit::BuildOpenMap(hexes_, w, h, 2); }
  static UnitRec& Put(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = battlekit::Place(slot, player, equip, x, y);
    std::snprintf(u.name, sizeof u.name, "Unit %u/%u", slot, player);
    return u;
  }
  // Everything a record may change, to compare states byte for byte.
  struct Snapshot {
    Bytes units, hexes, players, scenario, vars;
    std::vector<u32> misc;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const {
    auto bytesOf = [](const void* p, std::size_t n) {
      const u8* b = static_cast<const u8*>(p);
      return Bytes(b, b + n);
    };
    Snapshot s;
    s.units = bytesOf(gUnits, sizeof gUnits);
    s.hexes = bytesOf(hexes_.data(), hexes_.size() * sizeof(HexRec));
    s.players = bytesOf(gPlayers, sizeof gPlayers);
    s.scenario = bytesOf(&gScenario, sizeof gScenario);
    s.vars = bytesOf(&gCommonVars, sizeof gCommonVars);
    s.misc = {gGameTurn, gWeather, gPrecipKind, gGroundWetness, gGroundCondition, gSunOutYN, gPrestige[0], gScore[0]};
    return s;
  }
  std::vector<HexRec> hexes_;
};

}  // namespace eventfix
