// A whole turn recorded as it is played and then applied to the state taken at its start: the
// records alone bring every unit, hex and turn counter to where the turn left them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <iterator>
#include <vector>

#include "engine/dice.h"
#include "event_fixture.h"
#include "rules_fixture.h"
#include "world/attack.h"
#include "world/capmove.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "world/movement.h"
#include "world/unitrules.h"

namespace {

using eventfix::Bytes;
using rulesfix::kCarrier;
using rulesfix::kFighter;
using rulesfix::kFoot;
using rulesfix::kTank;

constexpr u16 kTownX = 3, kTownY = 3;
constexpr u16 kCarrierX = 8, kCarrierY = 5;

// What a recorded turn must bring back: every unit but its `spotted` and `cannotMove` marks,
// the hexes' owner, nation, capture and bombing, the turn counters and the unit map.
struct TurnState {
  Bytes units;
  std::vector<u8> hexes;
  Bytes vars;
  Bytes unitMap;
  bool operator==(const TurnState&) const = default;
};

// Player 0 on a coast: infantry before an enemy town, a tank beside enemy infantry, a fighter
// in the air and a carrier at sea under a fighter on its cap. Player 1 holds the town.
class RecordedTurn : public rulesfix::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    for (u16 y = 0; y < kHeight; ++y)
      for (u16 x = 6; x < kWidth; ++x) Paint(x, y, kTerrainLastWater);
    HexRec& town = Hex(kTownX, kTownY);
    town.terrain = kTerrainCity;
    town.owner = 1;
    town.startOwner = 1;
    town.nation = 1;
    town.victoryValue = 1;
    gPlayers[0].computer = 0;
    gPlayers[1].computer = 0;  // two humans on one machine: every turn is recorded
    gNetworkGame = 0;
    gReplayPlaying = 0;
    gCombatView = {};
    gPrestige[0] = 100;
    foot_ = &Ready(0, 0, kFoot, kTownX, kTownY + 2);
    tank_ = &Ready(1, 0, kTank, 1, 1);
    plane_ = &Ready(2, 0, kFighter, 4, 6);
    carrier_ = &Ready(3, 0, kCarrier, kCarrierX, kCarrierY);
    cap_ = &Ready(4, 0, kFighter, kCarrierX, kCarrierY - 1);
    AddToCap(carrier_, cap_, 0);
    aboard_ = &Ready(5, 0, kFighter, kCarrierX, kCarrierY);
    carrier_->carriedSlot[0] = aboard_->slot;
    carrier_->carriedOwner[0] = aboard_->owner;
    aboard_->containerSlot = carrier_->slot;
    aboard_->containerOwner = carrier_->owner;
    gEquipment[kTank].attackSoft = 9;
    gEquipment[kTank].defendGround = 6;
    gEquipment[kFoot].attackSoft = 3;
    gEquipment[kFoot].defendGround = 2;
    enemy_ = &Ready(0, 1, kFoot, 1, 2);
    RebuildUnitMap();
  }
  UnitRec& Ready(u32 slot, u32 player, u16 equip, u16 x, u16 y) {
    UnitRec& u = Put(slot, player, equip, x, y);
    ResetUnitMovePoints(&u);
    return u;
  }

  TurnState Take() {
    TurnState s;
    for (const auto& row : gUnits)
      for (UnitRec u : row) {
        u.spotted = 0;
        u.cannotMove = 0;
        const u8* b = reinterpret_cast<const u8*>(&u);
        s.units.insert(s.units.end(), b, b + sizeof u);
      }
    for (const HexRec& h : hexes_) {
      s.hexes.push_back(h.bombed);
      s.hexes.push_back(static_cast<u8>(h.owner));
      s.hexes.insert(s.hexes.end(), std::begin(h.captured), std::end(h.captured));
      s.hexes.push_back(h.nation);
    }
    FillCommonVars();
    const u8* vars = reinterpret_cast<const u8*>(&gCommonVars);
    s.vars.assign(vars, vars + sizeof gCommonVars);
    const u8* map = reinterpret_cast<const u8*>(gHexUnits);
    s.unitMap.assign(map, map + sizeof gHexUnits);
    return s;
  }

  UnitRec* foot_ = nullptr;
  UnitRec* tank_ = nullptr;
  UnitRec* plane_ = nullptr;
  UnitRec* carrier_ = nullptr;
  UnitRec* cap_ = nullptr;
  UnitRec* enemy_ = nullptr;
  UnitRec* aboard_ = nullptr;
};

TEST_F(RecordedTurn, AppliedToItsStartItEndsWhereThePlayEnded) {
  // The state the turn starts from, kept whole as a playback keeps it.
  std::vector<UnitRec> startUnits(&gUnits[0][0], &gUnits[0][0] + kUnitSlotCount * kPlayerCount);
  const std::vector<HexRec> startHexes = hexes_;
  FillCommonVars();
  const CommonVarsRec startVars = gCommonVars;
  const TurnState before = Take();

  const auto records = eventfix::CaptureRecords([&] {
    // What the start of a recording writes.
    RecordAllUnits();
    RecordMarkedHexes();
    RecordCommonVariables();
    // A conquering move into the town.
    ComputeMoveRange(foot_);
    MoveUnit(nullptr, foot_, kTownX, kTownY, kMoveAlongPath, 0);
    // A fighter lands on the carrier; the one aboard is launched and joins the cap over the ship.
    ComputeMoveRange(plane_);
    MoveUnit(nullptr, plane_, kCarrierX, kCarrierY, kMoveAlongPath, 0);
    ASSERT_EQ(GetContainer(plane_), carrier_) << "landed";
    LaunchFromContainer(aboard_);
    ASSERT_EQ(GetContainer(aboard_), nullptr) << "launched";
    AddToCap(carrier_, aboard_, kCapSameHex);
    // The old cap fighter comes off and back on.
    RemoveFromCap(cap_);
    AddToCap(carrier_, cap_, 0);
    // A seeded attack on the enemy infantry.
    SeedRandom(11);
    ASSERT_TRUE(CanAttackYN(tank_, enemy_, 1, 0));
    ResolveCombat(tank_, enemy_, 0, 0);
    // The carrier sails north with both fighters.
    ComputeMoveRangeWithCap(carrier_);
    MoveUnitWithCap(nullptr, carrier_, kCarrierX, kCarrierY - 2, kMoveAlongPath, 0);
    gPrestige[0] = static_cast<u16>(gPrestige[0] + 7);
    RecordCommonVariables();
  });
  ASSERT_GT(records.size(), 10u);
  const TurnState after = Take();
  static UnitMapCellRec afterMap[kMaxMapSize][kMaxMapSize];
  std::memcpy(afterMap, gHexUnits, sizeof afterMap);

  // The turn changed what it should have.
  ASSERT_NE(after, before);
  EXPECT_EQ(Hex(kTownX, kTownY).owner, 0) << "the town was taken";
  EXPECT_EQ(+carrier_->y, kCarrierY - 2) << "the carrier sailed";
  EXPECT_EQ(+aboard_->y, kCarrierY - 2) << "the fighter over the ship went with it";
  EXPECT_EQ(GetContainer(plane_), carrier_) << "the landed one sails aboard";
  EXPECT_EQ(GetCapOf(cap_), carrier_);
  EXPECT_LT(enemy_->strength + tank_->strength, 20) << "the attack cost someone";

  // Back to the start, then the records alone.
  std::memcpy(gUnits, startUnits.data(), sizeof gUnits);
  hexes_ = startHexes;
  gCommonVars = startVars;
  RestoreCommonVars();
  RebuildUnitMap();
  ASSERT_EQ(Take(), before);
  for (const Bytes& record : records) EXPECT_TRUE(eventfix::Apply(eventfix::Wire(record)));
  const TurnState replayed = Take();
  for (u32 i = 0; i < kUnitSlotCount * kPlayerCount; ++i) {
    const std::size_t at = i * sizeof(UnitRec);
    EXPECT_EQ(std::memcmp(&replayed.units[at], &after.units[at], sizeof(UnitRec)), 0)
        << "unit " << i / kPlayerCount << " of player " << i % kPlayerCount;
  }
  EXPECT_EQ(replayed.hexes, after.hexes);
  EXPECT_EQ(replayed.vars, after.vars);
  EXPECT_EQ(replayed.unitMap, after.unitMap);
  for (u32 x = 0; x < kWidth; ++x)
    for (u32 y = 0; y < kHeight; ++y) {
      if (std::memcmp(&gHexUnits[x][y], &afterMap[x][y], sizeof afterMap[x][y]) == 0) continue;
      auto name = [](const UnitRec* u) { return u == nullptr ? std::string("none") : std::to_string(u->slot) + "/" + std::to_string(u->owner); };
      ADD_FAILURE() << "cell " << x << "," << y << ": ground " << name(gHexUnits[x][y].ground) << " vs " << name(afterMap[x][y].ground)
                    << ", air " << name(gHexUnits[x][y].air) << " vs " << name(afterMap[x][y].air);
    }
}

}  // namespace
