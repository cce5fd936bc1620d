/*
 * Checks what is booked when a unit is lost and how a destroyed unit leaves the world. The tests
 * place units through the fixture, count or destroy one, and then read the global loss and kill
 * tables, prestige and score, and the links between a carrier, the planes aboard and its cap
 * fighter. CarrierGroup fills the four unit pointers, so a test must call it before using them.
 * Counting and destroying are separate calls, except where DestroyUnitAndCheckEnd does both.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/prefs.h"

namespace {

class LossTest : public CombatTest {
 protected:
  // A carrier of player 1 at (10, 4) with two fighters aboard (places 0 and 3) and a third
  // fighter flying cap over it from the next hex.
  void CarrierGroup() {
    carrier_ = &Put(0, 1, kEqCarrier, 10, 4);
    plane1_ = &Put(1, 1, kEqFighter, 10, 4);
    plane2_ = &Put(2, 1, kEqFighter, 10, 4);
    // Places 0 and 3 leave a gap, so code that stops at the first empty place would miss the
    // second plane.
    Board(*carrier_, *plane1_, 0);
    Board(*carrier_, *plane2_, 3);
    cap_ = &Put(3, 1, kEqFighter, 10, 5);
    AddToCap(carrier_, cap_, 4);
    RebuildUnitMap();
  }
  UnitRec* carrier_ = nullptr;
  UnitRec* plane1_ = nullptr;
  UnitRec* plane2_ = nullptr;
  UnitRec* cap_ = nullptr;
};

TEST_F(LossTest, ACarrierCountsWithItsPlanesAndCreditsTheKillerForEach) {
  CarrierGroup();
  // Slots are numbered per player: this submarine has slot 0 of player 0 while the carrier has
  // slot 0 of player 1.
  UnitRec& sub = Put(0, 0, kEqSubmarine, 10, 3);
  CountUnitLoss(&sub, carrier_);
  EXPECT_EQ(gLossCounts[1][kClassCarrier].scenario, 1);
  EXPECT_EQ(gLossCounts[1][kClassCarrier].total, 1);
  EXPECT_EQ(gLossCounts[1][kClassFighter].scenario, 2);
  EXPECT_EQ(gKillCounts[0][kClassCarrier].scenario, 1);
  EXPECT_EQ(gKillCounts[0][kClassFighter].total, 2);
  EXPECT_EQ(u16{sub.killCount}, 3) << "the carrier and the two planes aboard";
  EXPECT_EQ(gLossCounts[1][kClassFighter].scenario, 2) << "the cap fighter is not aboard";
  // Carrier 10 x 45 and two fighters 10 x 30: 1,050, a tenth to the killer, half lost.
  EXPECT_EQ(gPrestige[0], 105);
  EXPECT_EQ(gScore[0], 105u);
  EXPECT_EQ(gPointsLost[1], 525u);
  EXPECT_EQ(gPrestige[1], 0);
  // plane1_ was already counted with its carrier and is counted again here, from 2 to 3.
  // CountUnitLoss does not remember a unit, so the caller must count each loss once.
  CountUnitLoss(nullptr, plane1_);
  EXPECT_EQ(gLossCounts[1][kClassFighter].scenario, 3);
  EXPECT_EQ(gKillCounts[0][kClassFighter].scenario, 2) << "no killer, no kill";
}

TEST_F(LossTest, AClassAboveThirtyOneIsNotCounted) {
  UnitRec& odd = Put(0, 1, kEqBadClass, 4, 4);
  UnitRec& killer = Put(0, 0, kEqInfantry, 3, 4);
  CountUnitLoss(&killer, &odd);
  // Class 40 has no column in the count tables, so both stay zero, but the killer's own counter
  // still goes up by one.
  for (const auto& player : gLossCounts) {
    for (const LossCountRec& c : player) EXPECT_EQ(c.scenario, 0);
  }
  for (const auto& player : gKillCounts) {
    for (const LossCountRec& c : player) EXPECT_EQ(c.total, 0);
  }
  EXPECT_EQ(u16{killer.killCount}, 1);
}

TEST_F(LossTest, DestroyingACarrierTakesItsPlanesAndFreesItsCap) {
  CarrierGroup();
  gCurrentPlayer = 1;
  // The entry sits behind two null ones, so the carrier has to be searched for in the list to be
  // cleared from it.
  gCarrierList[2] = carrier_;
  ASSERT_EQ(GetUnitAtHex(10, 4, kLayerGround), carrier_);
  DestroyUnit(carrier_);
  EXPECT_EQ(GetUnitAtHex(10, 4, kLayerGround), nullptr);
  EXPECT_EQ(carrier_->strength, 0);
  EXPECT_EQ(carrier_->offMap, 1);
  EXPECT_EQ(u16{carrier_->x}, kDestroyedPos);
  EXPECT_EQ(gCarrierList[2], nullptr);
  for (UnitRec* plane : {plane1_, plane2_}) {
    EXPECT_EQ(plane->strength, 0);
    EXPECT_EQ(plane->offMap, 1);
    EXPECT_EQ(u16{plane->x}, kDestroyedPos);
    EXPECT_EQ(GetContainer(plane), nullptr);
  }
  for (u32 i = 0; i < kCarriedCount; ++i) EXPECT_EQ(carrier_->carriedSlot[i], kNoSlot);
  for (u32 i = 0; i < kCapCount; ++i) EXPECT_EQ(carrier_->capSlot[i], kNoSlot);
  EXPECT_EQ(GetCapOf(cap_), nullptr) << "the cap fighter flies on, free";
  EXPECT_EQ(cap_->strength, 10);
  EXPECT_EQ(GetUnitAtHex(10, 5, kLayerAir), cap_);
}

TEST_F(LossTest, TheScenarioEditorKeepsThePlanesOfADestroyedCarrier) {
  CarrierGroup();
  const u32 mode = gGameMode;
  // ResetWorld does not set the game mode, so the old value goes back straight after the call.
  SetGameMode(kModeScenarioEditor);
  DestroyUnit(carrier_);
  gGameMode = mode;
  EXPECT_EQ(plane1_->strength, 10);
  EXPECT_EQ(plane1_->offMap, 1);
  EXPECT_EQ(GetContainer(plane1_), nullptr);
}

TEST_F(LossTest, APlaneAboardLeavesItsCarrier) {
  CarrierGroup();
  DestroyUnit(plane2_);
  EXPECT_EQ(carrier_->carriedSlot[3], kNoSlot);
  EXPECT_EQ(carrier_->carriedSlot[0], plane1_->slot);
  EXPECT_EQ(GetContainer(plane2_), nullptr);
  EXPECT_EQ(GetUnitAtHex(10, 4, kLayerGround), carrier_) << "the carrier stays on the map";
}

TEST_F(LossTest, ACopyOfACapFighterFreesItsPlaceOverTheShip) {
  CarrierGroup();
  // A copy has another address but the same slot and owner. The map cell and the place over the
  // ship must be found by those two, while the strength change reaches only the copy.
  UnitRec copy = *cap_;
  DestroyUnit(&copy);
  EXPECT_EQ(GetUnitAtHex(10, 5, kLayerAir), nullptr) << "the copy clears the real unit's cell";
  for (u32 i = 0; i < kCapCount; ++i) EXPECT_EQ(carrier_->capSlot[i], kNoSlot);
  EXPECT_EQ(cap_->strength, 10) << "the real record waits for the copy to be written back";
  UnitRec planeCopy = *plane1_;
  DestroyUnit(&planeCopy);
  EXPECT_EQ(carrier_->carriedSlot[0], kNoSlot) << "found by slot and owner, not by address";
}

TEST_F(LossTest, ExperienceClimbsLevelsAndStopsAtFiveAndNinetyNine) {
  struct Row {
    u8 level, points;
    i32 add;
    u8 newLevel, newPoints;
  };
  // A level costs 100 points and the rest carries over: 99 + 1 gives level 1 with 0, and 50 + 49
  // stays at level 0 with 99. At level 5 there is nothing left to buy, so 90 + 20 stops at 99.
  const Row rows[] = {
      {4, 30, 250, 5, 99},  // 280: level 5 with 180, capped
      {0, 30, 250, 2, 80},  // 280: two levels
      {0, 99, 1, 1, 0},
      {0, 50, 49, 0, 99},
      {5, 90, 20, 5, 99},
      {2, 10, 0, 2, 10},
  };
  for (const Row& r : rows) {
    UnitRec u{};
    u.experienceLevel = r.level;
    u.experience = r.points;
    AddExperience(r.add, &u);
    EXPECT_EQ(u.experienceLevel, r.newLevel) << int(r.level) << "/" << int(r.points) << " + " << r.add;
    EXPECT_EQ(u.experience, r.newPoints) << int(r.level) << "/" << int(r.points) << " + " << r.add;
  }
}

TEST_F(LossTest, DisbandingCountsAndDestroys) {
  UnitRec& u = Put(0, 1, kEqInfantry, 4, 4);
  // This call books the loss itself, so counting the unit beforehand would enter it twice.
  DestroyUnitAndCheckEnd(&u);
  EXPECT_EQ(gLossCounts[1][kClassInfantry].scenario, 1);
  EXPECT_EQ(u.strength, 0);
  EXPECT_EQ(GetUnitAtHex(4, 4, kLayerGround), nullptr);
}

}  // namespace
