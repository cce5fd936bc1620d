/*
 * These tests run one side's fire at the other and check the losses, with dice fed from a queue so
 * that each result can be worked out by hand. SetUpCombatSide fills gCombatSides from the units, a
 * test then overwrites single values, FireVolley adds kills and suppression to the side fired at,
 * and ApplyCombatLosses turns them into lost strength and shots. Rolls are used in strict order:
 * the hit roll of a shot, then any critical-hit rolls, then the next shot. In preview mode
 * FireVolley uses expected values and draws no numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat_fixture.h"
#include "event_fixture.h"

namespace {

class FireTest : public CombatTest {
 protected:
  // Side 0 fires with the given attack and shots at side 1 with the given defence.
  void Arrange(u16 firerEquip, u16 targetEquip, i32 attack, i32 defence, u8 shots) {
    UnitRec& a = Put(0, 0, firerEquip, 3, 3);
    const u8 c = gEquipment[targetEquip].unitClass;
    // A ship is placed at (9, 3) and other targets at (4, 3). The distance to the firer does not
    // matter here, because FireVolley is called directly.
    UnitRec& d = Put(0, 1, targetEquip, c >= kClassFirstShip && c <= kClassLastShip ? 9 : 4, 3);
    ASSERT_TRUE(SetUpCombatSide(kSideAttacker, &a));
    ASSERT_TRUE(SetUpCombatSide(kSideDefender, &d));
    // Must follow SetUpCombatSide, which would otherwise replace these values with the ones from
    // the equipment.
    gCombatSides[0].attack = static_cast<u16>(attack);
    gCombatSides[1].defence = static_cast<u16>(defence);
    gCombatSides[0].shots = shots;
  }
};

// The rows fit one rule: above 4, only two fifths of the excess count, rounded down. Difference 13
// gives 4 + 18 / 5 = 7, and 14 gives 4 + 20 / 5 = 8. Difference 30 counts as 14, so a roll of 1
// would total 15 and kill if a natural 1 were not a miss.
TEST_F(FireTest, DifferencesAboveFourCountLessAndNaturalRollsStand) {
  struct Row {
    i32 diff;
    i32 roll;
    u8 kills;
    u8 suppressed;
  };
  // Direct fire: 11 suppresses (2), 15 kills (1 suppression with it).
  const Row rows[] = {
      {4, 11, 1, 1},    // 15
      {5, 10, 0, 2},    // 5 counts as 4: 14
      {6, 10, 0, 2},    // 6 too
      {7, 10, 1, 1},    // 7 counts as 5: 15
      {8, 10, 1, 1},
      {13, 7, 0, 2},    // 13 counts as 7: 14
      {14, 7, 1, 1},    // 14 counts as 8: 15
      {-1, 12, 0, 2},   // 11
      {-1, 11, 0, 0},   // 10
      {30, 1, 0, 0},    // a natural 1 never even suppresses
      {30, 2, 1, 1},
      {-30, 20, 1, 1},  // a natural 20 always kills
      {-30, 19, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "diff " << r.diff << " roll " << r.roll);
    ResetWorld();
    // The base of 40 keeps the attack positive even at a difference of -30, since the field is
    // unsigned.
    Arrange(kEqInfantry, kEqInfantry, 40 + r.diff, 40, 1);
    QueueRolls({r.roll});
    FireVolley(0, 1, 0);
    EXPECT_EQ(gCombatSides[1].kills, r.kills);
    EXPECT_EQ(gCombatSides[1].suppressed, r.suppressed);
    // An empty queue shows that the shot took exactly one roll.
    EXPECT_EQ(QueuedRandomCountForTest(), 0u);
  }
}

// Both values are 10, so the rolls count as they are: 18 only suppresses (2), 19 kills and
// suppresses 1, and 11 suppresses 2.
TEST_F(FireTest, IndirectFireNeedsNineteenToKill) {
  Arrange(kEqArtillery, kEqInfantry, 10, 10, 3);
  QueueRolls({18, 19, 11});
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].kills, 1);
  EXPECT_EQ(gCombatSides[1].suppressed, 2 + 1 + 2);
}

// k is the number of faces of a d20 that kill and m the number that only suppress, each face worth
// 5 percent. With 10 shots and k 6, kills are (10 x 6 x 5 + 50) / 100 = 3. With m 4, suppression
// is (10 x 4 x 5 + 25) / 50 = 4, as such a hit counts double, plus 1 for each kill, 7 in all. The
// added 50 and 25 round to the nearest.
TEST_F(FireTest, PreviewUsesExpectedValues) {
  struct Row {
    u16 firer;
    i32 diff;
    u8 shots;
    u8 kills;
    u8 suppressed;
  };
  // Worked by hand: direct k = 6 + diff, m = 4, room 15; indirect k = 2 + diff, m = 8, room 11.
  const Row rows[] = {
      {kEqInfantry, 0, 10, 3, 7},     // k 6: 350/100, 225/50 + 3
      {kEqInfantry, 5, 10, 5, 9},     // diff 4: k 10
      {kEqInfantry, 7, 10, 6, 10},    // diff 5: k 11
      {kEqInfantry, 14, 10, 7, 11},   // diff 8: k 14
      {kEqInfantry, -8, 10, 1, 2},    // k -2: m 1, k 1
      {kEqInfantry, 60, 10, 10, 10},  // diff 26: k 32 clamps to 19, m 0
      {kEqArtillery, 0, 10, 1, 9},    // k 2: 150/100, 425/50 + 1
      {kEqArtillery, 12, 10, 5, 13},  // diff 7: k 9
      {kEqArtillery, 20, 10, 6, 13},  // diff 10: k 12 > 11: m 7
      {kEqInfantry, 0, 7, 2, 5},      // odd shots: 260/100, 165/50 + 2
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "firer " << r.firer << " diff " << r.diff);
    ResetWorld();
    Arrange(r.firer, kEqInfantry, 40 + r.diff, 40, r.shots);
    const u32 before = QueuedRandomCountForTest();
    // Notes the number that seed 77 yields first and then seeds again, so that after the volley
    // the generator must still give that same number.
    SeedRandom(77);
    const i32 next = NextRandom();
    SeedRandom(77);
    FireVolley(0, 1, 1);
    EXPECT_EQ(gCombatSides[1].kills, r.kills);
    EXPECT_EQ(gCombatSides[1].suppressed, r.suppressed);
    EXPECT_EQ(NextRandom(), next) << "a preview takes no number from the generator";
    EXPECT_EQ(QueuedRandomCountForTest(), before);
    EXPECT_EQ(gCombatSides[0].unit.experience, 0) << "no experience in a preview";
  }
}

// The special adds one point of suppression to every hit: a kill brings 2 instead of 1, a
// suppressing roll 3 instead of 2. In the preview that is the usual 7, plus 3 for the kills, plus
// 2 for the expected suppressing hits.
TEST_F(FireTest, SpecialElevenSuppressesMore) {
  gEquipment[kEqInfantry].specials[1] = kSpecialSuppressor;
  Arrange(kEqInfantry, kEqTank, 40, 40, 10);
  FireVolley(0, 1, 1);
  EXPECT_EQ(gCombatSides[1].kills, 3);
  EXPECT_EQ(gCombatSides[1].suppressed, 7 + 3 + 225 / 100);
  ResetWorld();
  // Set again because ResetWorld restores the equipment table.
  gEquipment[kEqInfantry].specials[1] = kSpecialSuppressor;
  Arrange(kEqInfantry, kEqTank, 40, 40, 2);
  QueueRolls({15, 12});
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].suppressed, 2 + 3);
}

TEST_F(FireTest, MudHalvesTheShotsOfDirectGroundFire) {
  gGroundCondition = kGroundMud;
  Arrange(kEqInfantry, kEqTank, 40, 40, 5);
  QueueRolls({20, 20, 20, 20, 20});
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].kills, 3) << "(5 + 1) / 2 shots";
  // Three shots use three of the five rolls, so the two left over confirm that the shots were
  // halved and not the kills.
  EXPECT_EQ(QueuedRandomCountForTest(), 2u);
}

// A start strength of 2 against three certain hits leaves the third with nothing to take. The
// second volley meets a side that is already wiped out and must not count the kill again.
TEST_F(FireTest, TheLastPointCreditsTheKillerOnceAndLossesStopAtStrength) {
  Arrange(kEqTank, kEqInfantry, 40, 40, 3);
  gCombatSides[1].startStrength = 2;
  QueueRolls({20, 20, 20});
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].kills, 2);
  EXPECT_EQ(u16{gCombatSides[0].unit.killCount}, 1);
  EXPECT_EQ(gKillCounts[0][0].scenario, 1);
  EXPECT_EQ(gLossCounts[1][0].scenario, 1);
  QueueRolls({20, 20, 20});
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].kills, 2) << "nothing more to lose";
  EXPECT_EQ(u16{gCombatSides[0].unit.killCount}, 1) << "credited once";
  EXPECT_GT(gCombatSides[0].unit.experience, 0);
}

// The defender gets an attack of only 1, so the loss of the full strength comes from the special
// and not from good shooting.
TEST_F(FireTest, ReturnFireWipesOutASuicideAttacker) {
  gEquipment[kEqTank].specials[1] = kSpecialSuicide;
  UnitRec& a = Put(0, 0, kEqTank, 3, 3);
  UnitRec& d = Put(0, 1, kEqInfantry, 4, 3);
  SetUpCombatSide(0, &a);
  SetUpCombatSide(1, &d);
  gCombatSides[1].attack = 1;
  gCombatSides[0].shots = 0;
  EXPECT_FALSE(CannotFireYN(0)) << "special 16 always fires";
  // The side indices are swapped, since the defender fires back at the attacker, and the last
  // argument makes it a preview.
  FireVolley(1, 0, 1);
  EXPECT_EQ(gCombatSides[0].kills, 10) << "15, capped at its strength";
}

// With k at its limit of 19, 255 shots give (255 x 95 + 50) / 100 = 242 kills. Suppression doubles
// through the special to 484, which in 8 bits would wrap to 228 instead of staying at 255.
TEST_F(FireTest, AFullStrength255SideSaturatesInsteadOfWrapping) {
  gEquipment[kEqInfantry].specials[1] = kSpecialSuppressor;
  gEquipment[kEqTank].maxStrength = 255;
  Arrange(kEqInfantry, kEqTank, 200, 0, 255);
  ASSERT_EQ(gCombatSides[1].startStrength, 255);
  FireVolley(0, 1, 1);
  EXPECT_EQ(gCombatSides[1].kills, 242);
  EXPECT_EQ(gCombatSides[1].suppressed, 255) << "242 + 242 saturates";
  ApplyCombatLosses(1, 1, 0);
  EXPECT_EQ(gCombatSides[1].unit.strength, 13);
  EXPECT_EQ(gCombatSides[1].shots, 0);
}

// Critical hits: the first roll decides whether one strikes, the second picks the kind.
TEST_F(FireTest, CriticalHitKindsStrikeAtOnce) {
  // Kind 1 on a battleship: roll 1 strikes, second roll 1 gives kind 1 (15 kills).
  Arrange(kEqTank, kEqBattleship, 40, 40, 1);
  QueueRolls({20, 1, 1});
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].unit.damage, 1);
  EXPECT_EQ(gCombatSides[1].unit.damageTurns, 1);
  EXPECT_EQ(gCombatSides[1].criticalHit, 1);
  EXPECT_EQ(gCombatSides[1].kills, 15) << "capped at the start strength 15";

  // Kind 4: moves - 2, 2 + d4 turns, d10 = 1 sinks (15 kills) else permanent + d2.
  ResetWorld();
  Arrange(kEqTank, kEqBattleship, 40, 40, 1);
  gCombatSides[1].unit.movesLeft = 3;
  // One point less 2 has to stop at 0, as an unsigned count would otherwise wrap to a huge number
  // of moves.
  gCombatSides[1].unit.movesWithFuel = 1;
  QueueRolls({20, 1, 9, 3, 4, 2});  // hit, strike, kind 4, turns d4 3, d10 4, d2 2
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].unit.damage, 4);
  EXPECT_EQ(gCombatSides[1].unit.damageTurns, 5);
  EXPECT_EQ(gCombatSides[1].unit.movesLeft, 1);
  EXPECT_EQ(gCombatSides[1].unit.movesWithFuel, 0);
  EXPECT_EQ(gCombatSides[1].permanentKills, 2);
  // The hit roll of 20 would normally be a kill, but this kind replaces it with the permanent
  // points.
  EXPECT_EQ(gCombatSides[1].kills, 0);

  // Kind 9 on a carrier: every plane aboard costs a permanent point and is halved.
  ResetWorld();
  // Built by hand because the planes must be aboard before SetUpCombatSide reads the carrier.
  UnitRec& carrier = Put(0, 1, kEqCarrier, 9, 3);
  UnitRec& p1 = Put(1, 1, kEqFighter, 9, 3);
  UnitRec& p2 = Put(2, 1, kEqFighter, 9, 3);
  Board(carrier, p1, 0);
  Board(carrier, p2, 2);
  // Half of 1 rounds down to 0, so this plane tests that halving leaves at least 1.
  p2.strength = 1;
  UnitRec& a = Put(0, 0, kEqBattleship, 9, 4);
  SetUpCombatSide(0, &a);
  SetUpCombatSide(1, &carrier);
  gCombatSides[0].attack = 40;
  gCombatSides[0].shots = 1;
  QueueRolls({20, 2, 17});  // hit, 2 < 3 strikes a carrier, carrier roll 17 is kind 9
  const std::vector<eventfix::Bytes> records = eventfix::CaptureRecords([] { FireVolley(0, 1, 0); });
  std::vector<u8> replacedSlots;
  for (const eventfix::Bytes& r : records) {
    u32 type = 0;
    // The type is copied out with memcpy because the record is a plain byte buffer with no promise
    // of alignment for a u32.
    std::memcpy(&type, r.data() + 4, sizeof type);
    // In these records byte 8 is the player and byte 9 the slot. The carrier has slot 0, so the
    // expected list of 1 and 2 holds the planes alone.
    if (type == kRecReplaceUnit && r[8] == 1) replacedSlots.push_back(r[9]);
  }
  EXPECT_EQ(replacedSlots, (std::vector<u8>{1, 2})) << "each plane aboard is recorded as it changes";
  EXPECT_EQ(gCombatSides[1].unit.damage, 9);
  EXPECT_EQ(gCombatSides[1].permanentKills, 2);
  EXPECT_EQ(p1.strength, 5) << "the real plane aboard is halved";
  EXPECT_EQ(p2.strength, 1) << "a plane of strength 1 keeps it";

  // Kind 12 on a submarine: it surfaces, 2 + d4 turns, permanent + d2.
  ResetWorld();
  Arrange(kEqDestroyer, kEqSubmarine, 40, 40, 1);
  // Set on the side's own copy of the unit, which is what the volley reads and changes.
  gCombatSides[1].unit.submerged = 1;
  QueueRolls({20, 4, 3, 1, 1});  // hit, 4 < 5 strikes, sub roll 3 = kind 12, d4 1, d2 1
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].unit.damage, 12);
  EXPECT_EQ(gCombatSides[1].unit.submerged, 0);
  EXPECT_EQ(gCombatSides[1].unit.damageTurns, 3);
  EXPECT_EQ(gCombatSides[1].permanentKills, 1);
}

// A hit on a ship that brings no critical hit takes one more d4: a 1 makes the lost point
// permanent, anything else a plain kill.
TEST_F(FireTest, WithoutACriticalAShipHitIsPlainOrPermanent) {
  Arrange(kEqTank, kEqBattleship, 40, 40, 2);
  QueueRolls({20, 2, 1, 20, 7, 2});  // hit, no strike (2), d4 1: permanent; hit, no strike, d4 2
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].permanentKills, 1);
  EXPECT_EQ(gCombatSides[1].kills, 1);
  EXPECT_EQ(gCombatSides[1].unit.damage, 0);
  gEquipment[kEqBattleship].specials[1] = kSpecialNoCritical;
  i32 kills = 0, permanent = 0;
  QueueRolls({2});
  // With special 18 the strike roll is skipped, so the single queued 2 is read as the d4 and gives
  // a plain kill.
  ApplyCriticalHit(1, &kills, &permanent);
  EXPECT_EQ(kills, 1) << "special 18: only the d4";
  EXPECT_EQ(QueuedRandomCountForTest(), 0u);
}

TEST_F(FireTest, ACriticalHitOnAWeakShipNeverTakesMoreThanItsStrength) {
  Arrange(kEqTank, kEqTorpedoBoat, 40, 40, 2);
  // Both values are lowered: the start strength caps the kills, and the unit's strength is what
  // the losses come off.
  gCombatSides[1].unit.strength = gCombatSides[1].startStrength = 3;
  QueueRolls({20, 1, 1, 20});  // hit, strike, heavy roll 1 = kind 1 (15 kills); second shot hits
  FireVolley(0, 1, 0);
  EXPECT_EQ(gCombatSides[1].kills, 3);
  ApplyCombatLosses(1, 0, 0);
  EXPECT_EQ(gCombatSides[1].unit.strength, 0);
  EXPECT_EQ(gDefenderCombatResult.kills, 3);
  EXPECT_EQ(gDefenderCombatResult.criticalHit, 1) << "the panel hears of the critical hit";
  // The flag moves into the result and is cleared on the side, so it is not reported a second
  // time.
  EXPECT_EQ(gCombatSides[1].criticalHit, 0);
  EXPECT_EQ(gCombatSides[1].unit.offMap, 1) << "destroyed";
}

// Losses come first and suppression gets what is left. Of 6 points, 4 kills and 1 permanent take
// 5, so only 1 of the 5 suppression counts. Strength falls from 10 to 5.
TEST_F(FireTest, LossesAreCappedSuppressionFirst) {
  Arrange(kEqTank, kEqInfantry, 40, 40, 1);
  CombatSideRec& d = gCombatSides[1];
  d.startStrength = 6;
  d.kills = 4;
  d.permanentKills = 1;
  d.suppressed = 5;
  ApplyCombatLosses(1, 1, 0);
  EXPECT_EQ(d.unit.strength, 5);
  EXPECT_EQ(d.unit.permanentLoss, 1);
  EXPECT_EQ(d.startStrength, 1);
  EXPECT_EQ(d.shots, 4) << "10 shots less the capped suppression 1 and 5 losses";
  d.kills = 3;
  // One point remains against 3 kills and 2 permanent. The permanent loss is served first, so it
  // rises by 1 and the kills find nothing left.
  d.permanentKills = 2;
  ApplyCombatLosses(1, 1, 0);
  EXPECT_EQ(d.unit.strength, 4) << "only the one counted point goes";
  EXPECT_EQ(d.unit.permanentLoss, 2);
}

TEST_F(FireTest, KeptSuppressionLastsOnTheDefender) {
  Arrange(kEqTank, kEqInfantry, 40, 40, 1);
  gCombatSides[1].suppressed = 3;
  // The last argument asks for suppression to be kept: it moves from the side into the unit and
  // the result, and the side's counter goes back to 0.
  ApplyCombatLosses(1, 0, 1);
  EXPECT_EQ(gCombatSides[1].unit.suppression, 3);
  EXPECT_EQ(gDefenderCombatResult.suppression, 3);
  EXPECT_EQ(gCombatSides[1].suppressed, 0);
  gCombatSides[0].suppressed = 2;
  ApplyCombatLosses(0, 0, 1);
  EXPECT_EQ(gCombatSides[0].unit.suppression, 0) << "only the defender keeps it";
  EXPECT_EQ(gAttackerCombatResult.suppression, 0);
}

// Two losses and 8 suppressed use up all 10 shots. A holding unit in that state pays one point
// more, so 10 - 2 - 1 = 7, and the result reports 3 kills.
TEST_F(FireTest, AHoldingDefenderOutOfShotsLosesOneMore) {
  Arrange(kEqInfantry, kEqGuards, 40, 40, 1);
  CombatSideRec& d = gCombatSides[1];
  d.kills = 2;
  d.suppressed = 8;
  ApplyCombatLosses(1, 0, 0);
  EXPECT_EQ(d.shots, 0);
  EXPECT_EQ(d.unit.strength, 7);
  EXPECT_EQ(gDefenderCombatResult.kills, 3);
}

}  // namespace
