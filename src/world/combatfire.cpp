// The d20 fire exchange, its expected-value preview, critical hits on ships and the application
// of a side's losses.
#include <algorithm>

#include "engine/equip.h"
#include "world/combat.h"
#include "world/combatanim.h"
#include "world/combatpanel.h"
#include "world/combatstate.h"
#include "world/events.h"
#include "engine/dice.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/unitsounds.h"

namespace {

constexpr u32 kDirectFire = 0;
constexpr u32 kIndirectFire = 1;
constexpr i32 kHitDie = 20;
constexpr i32 kNaturalMiss = 1;
constexpr i32 kNaturalHit = 20;
constexpr i32 kDiffKnee = 4;            // differences above it count less
constexpr i32 kSuicideLoss = 15;        // what return fire does to a special-16 attacker
constexpr i32 kMaxExperienceGain = 15;
constexpr i32 kPlainLossDie = 4;        // a d4 of 1 makes a ship's loss permanent
constexpr i32 kCriticalKindDie = 20;
constexpr i32 kSubmarineKindDie = 18;
constexpr i32 kSinkDie = 10;            // kind 4: a d10 of 1 sinks for 15 kills
constexpr i32 kSinkKills = 15;
constexpr u8 kSideByteMax = 255;

// A side's counters are bytes; sums are counted in int and stored saturated.
u8 Saturate(i32 v) { return static_cast<u8>(std::clamp<i32>(v, 0, kSideByteMax)); }

// The row decides both roll limits in FireVolley. Artillery, fortifications and level bombers take
// the indirect row against any target, while a ship takes it only when the target is not a ship
// side, so ship against ship is direct fire.
u32 HitTableRow(const CombatSideRec& firer, const CombatSideRec& target) {
  const u8 c = SideClass(firer);
  if (c == kClassArtillery || c == kClassFortification || c == kClassLevelBomber) return kIndirectFire;
  if (c >= kClassFirstShip && c <= kClassLastShip && !IsShipSideYN(target)) return kIndirectFire;
  return kDirectFire;
}

i32 VolleyShots(const CombatSideRec& firer, const CombatSideRec& target) {
  i32 n = firer.shots;
  // In mud a non-ranged ground unit firing on a ground unit gets half its shots, rounded up: 5
  // shots become 3, and a single shot stays 1.
  if (gGroundCondition == kGroundMud && firer.category == kCategoryGround && target.category == kCategoryGround &&
      n != 0 && !IsRangedSideYN(firer)) {
    n = (n + 1) / 2;
  }
  return n;
}

// The attack-defence difference; above 4 it grows at two fifths the rate.
i32 FireDifference(const CombatSideRec& firer, const CombatSideRec& target) {
  i32 diff = static_cast<i32>(firer.attack) - static_cast<i32>(target.defence);
  // Whole-number division flattens the curve just above the knee: 5 gives (10 - 8) / 5 + 4 = 4, 7
  // gives 5 and 14 gives 8. Negative differences pass through unchanged.
  if (diff > kDiffKnee) diff = (2 * diff - 2 * kDiffKnee) / 5 + kDiffKnee;
  return diff;
}

// One volley's tally, kept apart from the target's byte counters so that FireVolley can cut it to
// the strength left before adding it.
struct Volley {
  i32 kills = 0;
  i32 permanent = 0;
  i32 suppression = 0;
};

// Rolls n separate shots, where k is the lowest roll that kills and s the lowest that only
// suppresses. The target's damage is read again on each hit, because ApplyCriticalHit may set it
// in mid-volley; once it is non-zero, the remaining hits count as plain kills.
void RollVolley(u32 t, i32 n, i32 diff, i32 s, i32 k, bool suppressor, Volley& v) {
  const CombatSideRec& target = gCombatSides[t];
  for (i32 shot = 0; shot < n; ++shot) {
    i32 roll = RollDice(1, kHitDie);
    // A natural 1 or 20 is compared as rolled, so a large positive difference cannot turn a 1 into
    // a hit, nor a negative one spoil a 20.
    if (roll != kNaturalMiss && roll != kNaturalHit) roll += diff;
    if (roll >= k) {
      v.suppression += suppressor ? 2 : 1;
      if (target.unit.damage == 0 && IsRepairableShipYN(&target.unit)) {
        ApplyCriticalHit(t, &v.kills, &v.permanent);
      } else {
        ++v.kills;
      }
    } else if (roll >= s) {
      v.suppression += suppressor ? 3 : 2;
    }
  }
}

// Replaces the dice with a count of faces at 5 percent each: k faces kill, m faces only suppress.
// With n = 10, diff = 2, s = 11 and k0 = 16, k is 7 and m is 5, so kills = 400 / 100 = 4 and
// suppression = 275 / 50 + 4 = 9. Dividing by 50 instead of 100 counts a suppressing face twice,
// as RollVolley does.
void ExpectVolley(i32 n, i32 diff, i32 s, i32 k0, bool suppressor, Volley& v) {
  i32 k = (kHitDie + 1 - k0) + diff;
  i32 m = k0 - s;
  const i32 room = (kHitDie - 1) - m;
  // One killing face stays for the natural 20, and the shortfall comes off the suppressing faces:
  // k = -2 with m = 5 becomes k = 1 with m = 2.
  if (k < 1) {
    m = m + k - 1;
    k = 1;
  }
  // Keeps k + m within 19 faces, which leaves the natural 1 as a miss.
  if (k > room) m = m - (k - room);
  k = std::min(k, kHitDie - 1);
  m = std::max(m, 0);
  v.kills = (n * k * 5 + 50) / 100;
  v.suppression = (n * m * 5 + 25) / 50 + v.kills;
  if (suppressor) v.suppression += v.kills + (n * m * 5 + 25) / 100;
}

// Scales the firer's reward by how dangerous and how hard to hit the target was. Firer attack 10
// and defence 8 against target attack 9, defence 7 and 10 shots gives g1 = 7 and g2 = 3; 4 points
// lost then earn 4 * 10 * 3 / 4 = 30, and the target gets 8. The target's shots are read before
// ApplyCombatLosses reduces them.
void GainExperience(u32 f, u32 t, i32 lost) {
  CombatSideRec& firer = gCombatSides[f];
  const CombatSideRec& target = gCombatSides[t];
  i32 g1 = 0;
  if (target.attack != 0 && f != kSideSupport) {
    g1 = std::max(1, target.attack + 6 - firer.defence) * target.shots / 10;
  }
  const i32 g2 = std::max(1, target.defence + 6 - firer.attack);
  const i32 g = std::min(kMaxExperienceGain, g1 + g2);
  AddExperience(lost * g * 3 / 4, &firer.unit);
  AddExperience(2 * lost, &gCombatSides[t].unit);
}

// Zero sides means no roll and a result of 0, so an empty die field in the damage table adds
// nothing.
i32 Roll(i32 sides) { return sides > 0 ? RollDice(1, sides) : 0; }

// Subtracts without wrapping the byte: 3 less 5 gives 0, not 254.
u8 LessFloor(u8 value, u8 less) { return value > less ? static_cast<u8>(value - less) : 0; }

// The immediate effects of a critical hit of `kind` on the side's unit copy; the carrier's
// planes are real units reached through the copy's links.
void StrikeDamage(CombatSideRec& side, u8 kind, i32* kills, i32* permanent) {
  const DamageKindRec& d = gDamageKinds[kind];
  UnitRec& u = side.unit;
  u.damageTurns = static_cast<u8>(d.turns + Roll(d.turnsDie));
  *kills += d.kills;
  *permanent += d.permanent;
  if (d.movesLess != 0) {
    u.movesWithFuel = LessFloor(u.movesWithFuel, d.movesLess);
    u.movesLeft = LessFloor(u.movesLeft, d.movesLess);
  }
  // A unit with no moves left stays at 0; setting 1 unconditionally would hand it a move.
  if (d.movesToOne != 0) {
    if (u.movesWithFuel != 0) u.movesWithFuel = 1;
    if (u.movesLeft != 0) u.movesLeft = 1;
  }
  if (d.movesHalved != 0) {
    // The test above 1 matters because shifting 1 would give 0 and take away the last move.
    if (u.movesWithFuel > 1) u.movesWithFuel = static_cast<u8>(u.movesWithFuel >> 1);
    if (u.movesLeft > 1) u.movesLeft = static_cast<u8>(u.movesLeft >> 1);
  }
  u.ammo = LessFloor(u.ammo, d.ammoLess);
  u.fuel = LessFloor(u.fuel, d.fuelLess);
  if (d.surfaces != 0) u.submerged = 0;
  if (d.planesHit != 0) {
    for (u32 i = 0; i < kCarriedCount; ++i) {
      UnitRec* plane = GetCarriedUnit(&u, i);
      if (plane == nullptr) continue;
      ++*permanent;
      // Each plane adds a permanent loss to the carrier's tally, even one at strength 1, which is
      // not halved any further.
      if (plane->strength > 1) plane->strength = static_cast<u8>(plane->strength >> 1);
      // The planes are real units, not the side's copy: a replay or the peer must see them change.
      RecordReplaceUnit(plane->slot, plane->owner);
    }
  }
  if (d.killsDie != 0) *kills += Roll(d.killsDie);
  // A sinking roll replaces the permanent-loss roll; when it misses, that roll is still made. The
  // 15 kills may exceed the ship's strength, and FireVolley trims the excess.
  if (d.sinkChance != 0 && Roll(kSinkDie) == 1) {
    *kills += kSinkKills;
  } else if (d.permanentDie != 0) {
    *permanent += Roll(d.permanentDie);
  }
}

// With the d20 passed in, a heavy ship is struck on 1 roll in 20, a carrier or class 12 on 2 and a
// submarine on 4. Other classes never are, and ApplyCriticalHit gives them a plain loss.
bool CriticalStrikesYN(u8 unitClass, i32 roll) {
  switch (unitClass) {
    case kClassHeavyShip: return roll == 1;
    case kClassCarrier:
    case kClassRepairable12: return roll < 3;
    case kClassSubmarine: return roll < 5;
    default: return false;
  }
}

u8 CriticalKind(u8 unitClass) {
  // Dice start at 1 and the tables at 0, hence the minus one; a table must have as many entries as
  // its die has sides.
  if (unitClass == kClassSubmarine) return gCriticalDamageTable.submarine[Roll(kSubmarineKindDie) - 1];
  if (unitClass == kClassCarrier) return gCriticalDamageTable.carrier[Roll(kCriticalKindDie) - 1];
  return gCriticalDamageTable.heavy[Roll(kCriticalKindDie) - 1];
}

// Caps what the side lost at its counted strength: suppression goes first, then plain losses.
void CapLosses(CombatSideRec& side, i32& suppressed, i32& kills, i32& permanent) {
  // With strength 10, losses of 5 suppressed, 4 kills and 2 permanent keep both loss counts and
  // cut suppression to 4. With 9 kills and 3 permanent, suppression drops to 0 and kills to 7.
  const i32 st = side.startStrength;
  if (suppressed + kills + permanent <= st) return;
  if (kills + permanent <= st) {
    suppressed = st - (kills + permanent);
    return;
  }
  suppressed = 0;
  if (permanent <= st) {
    kills = st - permanent;
  } else {
    kills = 0;
    permanent = st;
  }
}

bool ForcesRetreatClassYN(u8 c) { return c <= kClassLastAssault || c == kClassAssault8; }

// The equipment's index in the table, for the update-combat-report record.
u32 EquipIndexOf(const EquipRec* equip) {
  if (equip == nullptr || equip < gEquipment || equip >= gEquipment + gEquipCount) return kNoEquipIndex;
  return static_cast<u32>(equip - gEquipment);
}

}  // namespace

// Adds one side's fire to the target's pending counters; strength and shots change only when
// ApplyCombatLosses consumes them. A preview fills the same counters, but without dice, loss
// credit or experience.
void FireVolley(u32 f, u32 t, u8 preview) {
  if (f >= kCombatSideCount || t >= kCombatSideCount) return;
  CombatSideRec& firer = gCombatSides[f];
  CombatSideRec& target = gCombatSides[t];
  if (firer.attack == 0) return;
  const u32 row = HitTableRow(firer, target);
  const i32 s = gCombatHitTable[row][0];
  const i32 k = gCombatHitTable[row][1];
  const i32 n = VolleyShots(firer, target);
  const i32 diff = FireDifference(firer, target);
  const bool suppressor = SideHasSpecialYN(firer, kSpecialSuppressor);
  Volley v;
  // The defender's return fire on such a unit skips the hit table and the dice, though the cap
  // below still applies.
  if (SideHasSpecialYN(target, kSpecialSuicide) && f == kSideDefender) {
    v.kills = kSuicideLoss;
  } else if (preview == 0) {
    RollVolley(t, n, diff, s, k, suppressor, v);
  } else {
    ExpectVolley(n, diff, s, k, suppressor, v);
  }
  const i32 already = target.kills + target.permanentKills;
  if (target.startStrength <= already + v.kills + v.permanent) {
    // The killer is credited once, by the volley that takes the last point.
    if (already < target.startStrength && preview == 0) CountUnitLoss(&firer.unit, &target.unit);
    // Strength 10 with 7 already lost leaves room for 3, so a volley of 5 is booked as 3 plain
    // kills, and its permanent share is dropped.
    v.kills = std::max(0, target.startStrength - already);
    v.permanent = 0;
  }
  target.kills = Saturate(target.kills + v.kills);
  target.permanentKills = Saturate(target.permanentKills + v.permanent);
  target.suppressed = Saturate(target.suppressed + v.suppression);
  const i32 lost = v.kills + v.permanent;
  if (preview == 0 && lost != 0) GainExperience(f, t, lost);
}

// Turns one hit into either a critical or a plain loss, adding to the caller's tallies and not to
// the side's counters. A unit that already carries damage cannot be struck again.
void ApplyCriticalHit(u32 t, i32* kills, i32* permanentKills) {
  if (t >= kCombatSideCount || kills == nullptr || permanentKills == nullptr) return;
  CombatSideRec& side = gCombatSides[t];
  if (side.unit.damage == 0 && !SideHasSpecialYN(side, kSpecialNoCritical)) {
    const u8 c = SideClass(side);
    if (CriticalStrikesYN(c, Roll(kHitDie))) {
      side.criticalHit = 1;
      side.unit.damage = CriticalKind(c);
      StrikeDamage(side, side.unit.damage, kills, permanentKills);
      return;
    }
  }
  if (Roll(kPlainLossDie) == 1) {
    ++*permanentKills;
  } else {
    ++*kills;
  }
}

// Turns the pending counters into lost strength and shots, then clears them. A preview changes the
// side too, but returns before anything is shown, recorded or destroyed.
void ApplyCombatLosses(u32 si, u8 preview, u8 keep) {
  if (si >= kCombatSideCount) return;
  CombatSideRec& side = gCombatSides[si];
  UnitRec& u = side.unit;
  // A mounted defender that takes losses is caught on its trucks and dismounts.
  if (preview == 0 && si == kSideDefender && u.mode == kModeMounted && side.kills != 0 &&
      CanSetTransportModeYN(&u, kModeOwn)) {
    DismountUnit(&u);
    // The pointer has to follow the dismount, because the hit sound and the report below use it.
    side.equip = GetCurEquip(&u);
  }
  i32 suppressed = side.suppressed;
  i32 kills = side.kills;
  i32 permanent = side.permanentKills;
  if (preview == 0 && suppressed + kills + permanent != 0) PlayHitSound(side.equip);
  CapLosses(side, suppressed, kills, permanent);
  const i32 lost = kills + permanent;
  const i32 hit = suppressed + lost;
  // Suppressed points lose their shot but live on: with 10 shots and strength 10, 2 suppressed, 3
  // kills and 1 permanent leave 4 shots and strength 6.
  side.shots = Saturate(side.shots - (suppressed + lost));
  u.strength = Saturate(u.strength - lost);
  side.startStrength = Saturate(side.startStrength - lost);
  u.permanentLoss = Saturate(u.permanentLoss + permanent);
  // A ground defender left alive without a shot pays one further point when its special and the
  // attacker's class both match; the point is reported as a kill.
  if (si == kSideDefender && side.shots == 0 && side.startStrength != 0 && u.strength != 0 &&
      side.category == kCategoryGround && ForcesRetreatClassYN(SideClass(gCombatSides[kSideAttacker])) &&
      SideHasSpecialYN(side, kSpecialHoldsGround)) {
    u.strength = static_cast<u8>(u.strength - 1);
    side.startStrength = static_cast<u8>(side.startStrength - 1);
    ++kills;
  }
  // New and standing suppression together may not exceed the strength left, and the new goes
  // first: strength 4 with 3 new and 2 standing leaves 2 new.
  while (side.startStrength < suppressed + u.suppression) {
    if (suppressed > 0) {
      --suppressed;
    } else if (u.suppression > 0) {
      --u.suppression;
    } else {
      break;
    }
  }
  if (keep != 0 && si == kSideDefender) {
    u.suppression = Saturate(u.suppression + suppressed);
  } else {
    suppressed = 0;
  }
  // The panel reports the critical hit that struck; the flag itself only lasts until now.
  const u8 critical = side.criticalHit;
  // These cuts come after the losses, so they act on the shots that survived them.
  if (side.criticalHit != 0) {
    side.criticalHit = 0;
    if (u.damage == kDamageNoShots || u.damage == kDamageNoAttack) side.shots = 0;
    if (u.damage == kDamageHalfShots) side.shots = static_cast<u8>(side.shots >> 1);
  }
  if (preview == 0 && si != kSideSupport) {
    CombatResultRec& result = si == kSideAttacker ? gAttackerCombatResult : gDefenderCombatResult;
    result.kills = Saturate(kills);
    result.permanentKills = Saturate(permanent);
    result.suppression = si == kSideAttacker ? 0 : Saturate(suppressed);
    result.criticalHit = critical;
    RecordUpdateCombatReport(static_cast<u8>(si), reinterpret_cast<const u8*>(&result), EquipIndexOf(side.equip));
    if (gOverlayPanelShown != 0 && gCombatView.redrawGameScreen != nullptr) gCombatView.redrawGameScreen();
  }
  // FireVolley counts these as losses already taken, so they must be zero before the next
  // exchange, after a preview as well.
  side.kills = side.permanentKills = side.suppressed = 0;
  if (preview != 0) return;
  if (hit != 0) PlayExplosionAnim(si);
  // DestroyUnit overwrites the unit's hex, so it comes after the report and the explosion for this
  // side.
  if (u.strength == 0) DestroyUnit(&u);
}
