// Whole combats with their supporters: what they change, what they record, and that the panel's
// pump tick running inside their waits changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat_fixture.h"
#include "engine/gametimers.h"
#include "engine/pump.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "event_fixture.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "world/combatpanel.h"
#include "world/events.h"
#include "world/replayflag.h"
#include "world/supportfire.h"

namespace {

using eventfix::Bytes;

u32 gNow = 0;
u32 SteppingClock() { return gNow += 5; }
u32 gPanelRedraws = 0;
u32 gHoverPreviews = 0;
UnitRec* gHoverAttacker = nullptr;
UnitRec* gHoverTarget = nullptr;

// The map's hover: an odds preview of the selected unit on the unit under the pointer.
i32 HoverPreview(ElementRec*) {
  ++gHoverPreviews;
  ResolveCombat(gHoverAttacker, gHoverTarget, 0, 1);
  return 0;
}

char gText[] = "message";

class SupportCombatTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    KillAllTimers();
    ResetWindowForTest();
    gNow = 50000;
    SetTimerClock(SteppingClock);
    for (u32 i = 0; i < kCombatTextCapacity; ++i) gCombatText[i] = gText;
    gCombatTextCount = kCombatTextCapacity;
    gCombatView = {};
    gCombatView.redrawGameScreen = [] { ++gPanelRedraws; };
    gOverlayPanelShown = 0;
    gReplayPlaying = 0;
    gHoverRepeatActive = 0;
    gHoverRepeatElement = nullptr;
    gEquipment[kEqLevelBomber].bomberSize = 50;
  }
  void TearDown() override {
    KillAllTimers();
    gCombatTimerId = gQuickMessageTimerId = gPanelTimerId = 0;
    gCombatView = {};
    gOverlayPanelShown = 0;
    gQuickMessage[0] = '\0';
    gHoverRepeatActive = 0;
    gHoverRepeatElement = nullptr;
    for (u32 i = 0; i < kCombatTextCapacity; ++i) gCombatText[i] = nullptr;
    gCombatTextCount = 0;
    SetTimerClock(nullptr);
    CombatTest::TearDown();
  }

  // An air attack met by a fighter and air defence, a land attack met by artillery and a level
  // bomber neutralising the town below it: three combats, as a turn would have them.
  void BuildBattle() {
    Hex(6, 6).terrain = kTerrainCity;
    Hex(6, 6).owner = 1;
    // A plane attacks the ground unit of its own hex.
    Put(0, 0, kEqTacBomber, 4, 4);
    Put(0, 1, kEqInfantry, 4, 4);
    Put(1, 1, kEqFighter, 4, 3).strength = 2;  // it hurts the bomber without stopping it
    Put(2, 1, kEqFlak, 4, 5);
    Put(1, 0, kEqTank, 2, 2);
    Put(3, 1, kEqInfantry, 2, 3);
    Put(4, 1, kEqArtillery, 3, 3);
    Put(2, 0, kEqLevelBomber, 6, 6);
  }
  void FightBattle() {
    ResolveCombat(&gUnits[0][0], &gUnits[0][1], 0, 0);
    ResolveCombat(&gUnits[1][0], &gUnits[3][1], 0, 0);
    ResolveCombat(&gUnits[2][0], &gUnits[2][0], 0, 0);
  }
  // The points an attacker has left are worked out anew on the player's own machine after the
  // fight (its reach for the rest of the turn); the records carry the fight itself.
  std::vector<u8> UnitsAndHexes() const {
    std::vector<UnitRec> units(&gUnits[0][0], &gUnits[0][0] + kUnitSlotCount * kPlayerCount);
    for (UnitRec& u : units) u.movesLeft = u.movesWithFuel = 0;
    const u8* b = reinterpret_cast<const u8*>(units.data());
    std::vector<u8> bytes(b, b + units.size() * sizeof(UnitRec));
    // Of the hexes, what the rules own; what each player sees and has lit is the view's.
    for (const HexRec& hex : hexes_) {
      HexRec rules = hex;
      std::memset(rules.visible, 0, sizeof rules.visible);
      std::memset(rules.highlight, 0, sizeof rules.highlight);
      const u8* h = reinterpret_cast<const u8*>(&rules);
      bytes.insert(bytes.end(), h, h + sizeof rules);
    }
    return bytes;
  }
};

TEST_F(SupportCombatTest, TheSupportersFireAndAreChangedOnTheirOwnRecords) {
  BuildBattle();
  SeedRandom(99);
  FightBattle();
  EXPECT_EQ(gUnits[1][1].interceptorUsed, 1) << "the fighter intercepted";
  EXPECT_EQ(gUnits[1][1].ammo, gEquipment[kEqFighter].maxAmmo - 1);
  EXPECT_EQ(gUnits[2][1].ammo, gEquipment[kEqFlak].maxAmmo - 1) << "the air defence fired";
  EXPECT_EQ(gUnits[4][1].ammo, gEquipment[kEqArtillery].maxAmmo - 1) << "the artillery fired";
  EXPECT_EQ(gUnits[0][0].attacked, 1);
  EXPECT_EQ(gUnits[2][0].attacked, 1) << "the bomber attacked its own hex";
  EXPECT_EQ(gUnits[2][0].ammo, gEquipment[kEqLevelBomber].maxAmmo - 1);
  EXPECT_EQ(gCombatInProgress, 0);
}

TEST_F(SupportCombatTest, ACombatReplayedFromItsRecordsEndsTheSame) {
  BuildBattle();
  // A town the bomber neutralises for certain: chance 50 + 10 x level 5.
  gUnits[2][0].experienceLevel = 5;
  const std::vector<u8> start = UnitsAndHexes();
  const std::vector<HexRec> startHexes = hexes_;
  std::vector<UnitRec> startUnits(&gUnits[0][0], &gUnits[0][0] + kUnitSlotCount * kPlayerCount);
  SeedRandom(5);
  const std::vector<Bytes> records = eventfix::CaptureRecords([&] { FightBattle(); });
  const std::vector<u8> end = UnitsAndHexes();
  ASSERT_EQ(Hex(6, 6).bombed, 1) << "the bomb run neutralised the town";
  ASSERT_NE(start, end);
  hexes_ = startHexes;
  gMap.hexes = hexes_.data();
  std::memcpy(gUnits, startUnits.data(), sizeof gUnits);
  RebuildUnitMap();
  for (const Bytes& record : records) ASSERT_TRUE(eventfix::Apply(eventfix::Wire(record)));
  EXPECT_EQ(UnitsAndHexes(), end);
}

TEST_F(SupportCombatTest, ThePumpTickInsideACombatChangesNothing) {
  struct Run {
    std::vector<u8> state;
    std::vector<Bytes> records;
  };
  auto fight = [this](bool hover) {
    ResetWorld();
    BuildBattle();
    gHoverAttacker = &gUnits[1][0];
    gHoverTarget = &gUnits[3][1];
    static ElementRec map{};
    map.onHover = HoverPreview;
    gHoverRepeatElement = &map;
    gHoverRepeatActive = hover ? 1 : 0;
    SeedRandom(77);
    Run run;
    run.records = eventfix::CaptureRecords([&] { FightBattle(); });
    run.state = UnitsAndHexes();
    const u8* counts = reinterpret_cast<const u8*>(gLossCounts);
    run.state.insert(run.state.end(), counts, counts + sizeof gLossCounts);
    const u8* kills = reinterpret_cast<const u8*>(gKillCounts);
    run.state.insert(run.state.end(), kills, kills + sizeof gKillCounts);
    return run;
  };
  gHoverPreviews = 0;
  const Run quiet = fight(false);
  EXPECT_EQ(gHoverPreviews, 0u);
  const Run hovered = fight(true);
  EXPECT_GT(gHoverPreviews, 10u) << "the ticks ran the hover inside the combats' waits";
  EXPECT_EQ(hovered.state, quiet.state);
  EXPECT_EQ(hovered.records, quiet.records);
}

TEST_F(SupportCombatTest, ACombatTheViewerCannotSeeShowsNothingAndRecordsTheSame) {
  struct Run {
    std::vector<u8> state;
    std::vector<Bytes> records;
    u32 redraws;
  };
  auto fight = [this](bool hidden) {
    ResetWorld();
    BuildBattle();
    gFogOfWarOn = 1;
    // A watching third player, whose view the fights' own spotting leaves alone, sees every
    // hex or none.
    gViewingPlayer = 2;
    for (HexRec& hex : hexes_) hex.visible[2] = hidden ? 0 : 1;
    gPanelRedraws = 0;
    SeedRandom(31);
    Run run;
    run.records = eventfix::CaptureRecords([&] { FightBattle(); });
    run.state = UnitsAndHexes();
    run.redraws = gPanelRedraws;
    return run;
  };
  const Run seen = fight(false);
  EXPECT_GT(seen.redraws, 0u) << "the panel showed";
  gQuickMessage[0] = '\0';
  const Run hidden = fight(true);
  EXPECT_EQ(hidden.redraws, 0u) << "no panel";
  EXPECT_EQ(gOverlayPanelShown, 0);
  EXPECT_STREQ(gQuickMessage, "") << "no message";
  EXPECT_EQ(hidden.state, seen.state);
  EXPECT_EQ(hidden.records, seen.records);
  gViewingPlayer = 0;
}

}  // namespace
