/*
 * Drives ResolveCombat through real attacks, ambushes, previews and refusals, and checks what each
 * leaves in the units, players and result globals. The third argument marks an ambush and the
 * fourth a preview, which writes only gPredictedAttackerLoss and gPredictedDefenderLoss. Exact
 * outcomes come from dice queued in the order the combat draws them. Where no dice may be used,
 * the test seeds the generator, notes its next number and seeds it again, so a single draw would
 * show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat_fixture.h"
#include "engine/debuglog.h"
#include "engine/pump.h"

namespace {

// Snapshot and the dice helpers serve the tests below. The predicted losses are left out of the
// snapshot on purpose, since a preview is meant to change them.
class ResolveTest : public CombatTest {
 protected:
  // Everything a preview must leave alone, as bytes.
  std::vector<u8> Snapshot() const {
    std::vector<u8> bytes;
    auto add = [&bytes](const void* p, size_t n) {
      const u8* b = static_cast<const u8*>(p);
      bytes.insert(bytes.end(), b, b + n);
    };
    add(gUnits, sizeof gUnits);
    add(gHexUnits, sizeof gHexUnits);
    // hexes_ is a container, so its elements are copied through data(); its own sizeof would cover
    // only the handle.
    add(hexes_.data(), hexes_.size() * sizeof(HexRec));
    add(gPlayers, sizeof gPlayers);
    add(gLossCounts, sizeof gLossCounts);
    add(gKillCounts, sizeof gKillCounts);
    add(gPrestige, sizeof gPrestige);
    add(gScore, sizeof gScore);
    add(gPointsLost, sizeof gPointsLost);
    add(&gAttackerCombatResult, sizeof gAttackerCombatResult);
    add(&gDefenderCombatResult, sizeof gDefenderCombatResult);
    add(&gCombatInProgress, sizeof gCombatInProgress);
    add(&gRedrawNeeded, sizeof gRedrawNeeded);
    return bytes;
  }
  static std::vector<i32> Repeat(i32 roll, u32 n) { return std::vector<i32>(n, roll); }
  // Tests name die faces counted from 1 while the generator yields values from 0, so a roll of 20
  // is queued as 19 and a roll of 1 as 0.
  static void Queue(const std::vector<i32>& rolls) {
    std::vector<i32> raw;
    for (i32 r : rolls) raw.push_back(r - 1);
    QueueRandomForTest(raw.data(), static_cast<u32>(raw.size()));
  }
  static std::vector<i32> Join(std::initializer_list<std::vector<i32>> parts) {
    std::vector<i32> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};

TEST_F(ResolveTest, BothFireAtOnceAndTheLosesAreWrittenBack) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  // Initiative d3s, then the defender's ten shots (all miss), then the attacker's.
  Queue(Join({{1, 1}, Repeat(1, 10), {20, 20, 20}, Repeat(1, 7)}));
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  // 2 initiative dice, 10 defender shots and 3 + 7 attacker shots make 22 rolls, and the combat
  // used them all.
  EXPECT_EQ(QueuedRandomCountForTest(), 0u);
  EXPECT_EQ(d.strength, 7);
  EXPECT_EQ(a.strength, 10);
  EXPECT_EQ(a.attacked, 1);
  EXPECT_EQ(a.done, 0) << "it had not moved";
  EXPECT_EQ(a.ammo, 5);
  EXPECT_EQ(d.ammo, 5);
  // A side's result counts the strength that side lost, not what it inflicted: the attacker's
  // three 20s took the defender from 10 to 7.
  EXPECT_EQ(gDefenderCombatResult.kills, 3);
  EXPECT_EQ(gAttackerCombatResult.kills, 0);
  EXPECT_GT(a.experience, 0);
  EXPECT_EQ(gCombatInProgress, 0);
  // A real attack makes the two players hostile in both directions.
  EXPECT_EQ(gPlayers[0].hostile[1], 1);
  EXPECT_EQ(gPlayers[1].hostile[0], 1);
}

TEST_F(ResolveTest, TogetherBothVolleysUseTheValuesFromBeforeEitherLoss) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  // Strength 3 gives three shots, hence the three rolls after the defender's ten.
  a.strength = 3;
  a.moved = 1;
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  Queue(Join({{1, 1}, Repeat(20, 10), Repeat(20, 3)}));
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(a.strength, 0) << "wiped out by the defender's volley";
  EXPECT_EQ(a.offMap, 1);
  // Three hits from a unit already at strength 0 show that its shots were counted before the
  // defender's volley was applied.
  EXPECT_EQ(d.strength, 7) << "yet its own three shots went off";
  EXPECT_EQ(u16{d.killCount}, 1);
  EXPECT_EQ(GetUnitAtHex(3, 3, kLayerGround), nullptr);
}

TEST_F(ResolveTest, InAnAmbushTheDefenderFiresFirstAndAWipedOutAttackerDoesNot) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  a.strength = 2;
  a.done = 1;  // the having acted checks are skipped in an ambush
  UnitRec& d = Put(0, 1, kEqTank, 4, 3);
  // An ambush rolls no initiative, and the attacker is gone before its turn to fire, so the
  // defender's ten shots are the only dice.
  Queue(Repeat(20, 10));
  ASSERT_TRUE(ResolveCombat(&a, &d, 1, 0));
  EXPECT_EQ(QueuedRandomCountForTest(), 0u);
  SeedRandom(5);
  const i32 expected = NextRandom();
  SeedRandom(5);
  EXPECT_EQ(NextRandom(), expected);
  EXPECT_EQ(a.strength, 0);
  EXPECT_EQ(d.strength, 10);
  EXPECT_EQ(d.ammo, 7) << "the defender fired";
  // Zero because the defender lost nothing; its own hits are counted in the attacker's result.
  EXPECT_EQ(gDefenderCombatResult.kills, 0);
}

TEST_F(ResolveTest, AnAmbushedAttackerThatSurvivesFiresBack) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& d = Put(0, 1, kEqTank, 4, 3);
  // The defender's ten shots miss, so the attacker keeps all ten of its own and each one hits.
  Queue(Join({Repeat(1, 10), Repeat(20, 10)}));
  ASSERT_TRUE(ResolveCombat(&a, &d, 1, 0));
  EXPECT_EQ(QueuedRandomCountForTest(), 0u);
  EXPECT_EQ(d.strength, 0);
}

TEST_F(ResolveTest, AnAttackerWithoutShotsHasAttackedAndNothingIsFired) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  // Suppression equal to the full strength of 10 leaves no shots.
  a.suppression = 10;
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  SeedRandom(9);
  const i32 next = NextRandom();
  SeedRandom(9);
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  // Not even the initiative dice are rolled, so the generator stands where it was seeded.
  EXPECT_EQ(NextRandom(), next) << "no dice";
  EXPECT_EQ(a.attacked, 1);
  EXPECT_EQ(d.halveVsNaval, 1);
  EXPECT_EQ(d.strength, 10);
  // Ammunition stays at 6; in the first test a volley brought it down to 5.
  EXPECT_EQ(a.ammo, 6);
}

TEST_F(ResolveTest, PlanesLoseShotsInOvercastAndAtNight) {
  // Tactical bomber: hard 7 on the tank's air defence 6 + 3 (the tank's initiative lead of one,
  // in a preview), direct fire, k 4.
  UnitRec& a = Put(0, 0, kEqTacBomber, 4, 3);
  // The tank shares the bomber's hex, as air and ground units occupy separate layers. Previews
  // take no strength from it, so it serves as an undamaged target for both bombers.
  UnitRec& d = Put(0, 1, kEqTank, 4, 3);
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 1));
  // (10 shots x k 4 x 5 + 50) / 100 is 250 / 100, cut to 2. With 5 shots it is 150 / 100, cut to
  // 1.
  EXPECT_EQ(gPredictedDefenderLoss, 2) << "10 shots: 250 / 100";
  gWeather = kWeatherOvercast;
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 1));
  EXPECT_EQ(gPredictedDefenderLoss, 1) << "5 shots: 150 / 100";
  // Level bomber: hard 8 on 6, indirect fire, k 4.
  gWeather = kWeatherClear;
  UnitRec& b = Put(1, 0, kEqLevelBomber, 4, 3);
  ASSERT_TRUE(ResolveCombat(&b, &d, 0, 1));
  EXPECT_EQ(gPredictedDefenderLoss, 2) << "10 shots: 250 / 100";
  // The weather is clear again by now, so the night alone halves the shots.
  gSunOutYN = 0;
  ASSERT_TRUE(ResolveCombat(&b, &d, 0, 1));
  EXPECT_EQ(gPredictedDefenderLoss, 1) << "5 shots at night: 150 / 100";
  // Two planes: only the defender is halved.
  gSunOutYN = 1;
  UnitRec& f = Put(2, 1, kEqFighter, 5, 3);
  UnitRec& g = Put(2, 0, kEqFighter, 6, 3);
  ASSERT_TRUE(ResolveCombat(&g, &f, 0, 1));
  const i16 attackerLoss = gPredictedAttackerLoss;
  EXPECT_LT(attackerLoss, gPredictedDefenderLoss) << "equal fighters: the defender fires half";
}

TEST_F(ResolveTest, APreviewChangesNothingButThePrediction) {
  UnitRec& a = Put(0, 0, kEqTank, 3, 3);
  a.moved = 1;
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  d.entrench = 2;
  // A real attack would wake this player; the snapshot covers gPlayers, so a preview that did so
  // would be caught.
  gPlayers[1].state = kPlayerDormant;
  // No loss can be -1, so both predictions must have been written for the checks at the end to
  // hold.
  gPredictedAttackerLoss = gPredictedDefenderLoss = -1;
  const std::vector<u8> before = Snapshot();
  SeedRandom(31);
  const i32 next = NextRandom();
  SeedRandom(31);
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 1));
  EXPECT_EQ(NextRandom(), next) << "no number taken from the generator";
  EXPECT_TRUE(Snapshot() == before) << "units, hexes, players, counters and results untouched";
  // Tank: soft 10 on defence 5 + entrenchment 2 (no rugged defence: chance 20 < 50), diff 3,
  // k 9: (10 x 9 x 5 + 50) / 100 = 5. Its initiative lead of 4 gives it defence 14; the
  // infantry's 2 hard is 12 short: k floors at 1, (10 x 1 x 5 + 50) / 100 = 1.
  EXPECT_EQ(gPredictedDefenderLoss, 5);
  EXPECT_EQ(gPredictedAttackerLoss, 1);
}

TEST_F(ResolveTest, APreviewDuringACombatAnswersFalseAndTouchesNothing) {
  UnitRec& a = Put(0, 0, kEqTank, 3, 3);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  // Fills side 0 as a combat under way would, giving the preview something to overwrite if it went
  // ahead.
  ASSERT_TRUE(SetUpCombatSide(0, &a));
  const CombatSideRec running = gCombatSides[0];
  gCombatInProgress = 1;
  gPredictedAttackerLoss = gPredictedDefenderLoss = 7;
  EXPECT_FALSE(ResolveCombat(&a, &d, 0, 1));
  EXPECT_EQ(std::memcmp(&gCombatSides[0], &running, sizeof running), 0);
  // The earlier prediction of 7 stands, so a caller must look at the return value before using
  // these numbers.
  EXPECT_EQ(gPredictedAttackerLoss, 7);
  EXPECT_EQ(gPredictedDefenderLoss, 7);
  // No combat is really running that would lower the flag, so the test does it by hand.
  gCombatInProgress = 0;
}

TEST_F(ResolveTest, RefusedAttacksAndBadSidesReturnFalse) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& d = Put(0, 1, kEqInfantry, 7, 3);
  EXPECT_FALSE(ResolveCombat(&a, &d, 0, 0)) << "out of range";
  // A refusal must leave the flag down, or later previews would be turned away as if a combat were
  // running.
  EXPECT_EQ(gCombatInProgress, 0);
  EXPECT_FALSE(ResolveCombat(&a, nullptr, 0, 0));
  UnitRec& near = Put(1, 1, kEqInfantry, 4, 3);
  // This unit is adjacent, so being off the map is what gets the attack refused, not the range.
  near.offMap = 1;
  EXPECT_FALSE(ResolveCombat(&a, &near, 0, 0));
  EXPECT_EQ(gCombatInProgress, 0);
  // Refused attacks don't make the players hostile, unlike the accepted one in the first test.
  EXPECT_EQ(gPlayers[0].hostile[1], 0);
}

TEST_F(ResolveTest, ADormantDefenderWakesUp) {
  UnitRec& a = Put(0, 0, kEqInfantry, 3, 3);
  UnitRec& d = Put(0, 2, kEqInfantry, 4, 3);
  gPlayers[2].state = kPlayerDormant;
  // No rolls are queued, so the losses are left to the generator and only the player's state is
  // checked.
  ASSERT_TRUE(ResolveCombat(&a, &d, 0, 0));
  EXPECT_EQ(gPlayers[2].state, kPlayerActive);
}

}  // namespace
