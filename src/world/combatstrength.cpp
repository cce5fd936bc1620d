// The attack and defence values of two sides against each other, the assault bonus, rugged
// defence and initiative.
#include <algorithm>

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "world/attack.h"
#include "world/combat.h"
#include "world/combatpanel.h"
#include "engine/dice.h"
#include "world/turn_state.h"
#include "world/unitrules.h"

namespace {

constexpr u8 kAirTerrain = 4;        // the terrain a plane fights in
constexpr u8 kTerrainRiver = 24;     // the side fighting out of it gives its enemy +4
constexpr i32 kRiverBonus = 4;
constexpr i32 kAmbushBonus = 4;
constexpr i32 kShoreBonus = 8;       // a ship firing on land units defends +8
constexpr i32 kRangedWeatherBonus = 3;
constexpr i32 kReconBonus = 2;
constexpr i32 kArtilleryBonus = 3;
constexpr i32 kFortBusterBonus = 4;
constexpr i32 kAssaultBonus = 4;
constexpr u32 kMsgAssault = 13;  // combat.txt
constexpr i32 kRuggedRollPreview = 50;
constexpr i32 kRuggedDie = 100;
constexpr i32 kRuggedSpecialBonus = 20;
constexpr u16 kInitiativeFirst = 99;
constexpr u8 kNoInitiativeCap = 99;
constexpr u8 kNightNavalInitiativeCap = 8;
constexpr u16 kInitiativeLead = 4;
constexpr u16 kInitiativeShortLead = 3;  // a lead of one, in a preview

bool IsNight() { return gSunOutYN == 0; }

bool IsSubmergedSubYN(const CombatSideRec& side) {
  return SideClass(side) == kClassSubmarine && side.unit.submerged != 0;
}

bool IsSurfaceNavalClassYN(u8 c) { return (c >= kClassFirstShip && c <= 13) || c == kClassSeaTransport; }

bool IsCloseTerrainYN(u8 terrain) { return terrain < kTerrainCount && gCloseTerrain[terrain] != 0; }

// A plane's hex is ignored, so a plane over a river never triggers the river bonus in
// ApplyModifiers.
u8 CombatTerrain(const CombatSideRec& side) {
  return side.category == kCategoryAir ? kAirTerrain : GetHexTerrain(side.unit.x, side.unit.y);
}

// The attack value of `from` on `to` (before the situational modifiers).
i32 BaseAttack(const CombatSideRec& from, const CombatSideRec& to) {
  // A submerged submarine is attacked with the anti-submarine value whatever its equipment's
  // target type says.
  if (IsSubmergedSubYN(to)) return GetAttackValue(from.equip, kAttackSub) + from.unit.experienceLevel;
  i32 attack = to.equip != nullptr ? GetAttackValue(from.equip, to.equip->targetType) : 0;
  if (SideHasSpecialYN(from, kSpecialFortBuster) && SideClass(to) == kClassFortification) attack += kFortBusterBonus;
  return attack + from.unit.experienceLevel;
}

// The defence kind side a uses against b's fire (chosen by b's class).
u32 DefenceKindOfA(const CombatSideRec& a, const CombatSideRec& b, u8 s, bool bClose) {
  const u8 ac = SideClass(a);
  const u8 bc = SideClass(b);
  if (bc == kClassInfantry) return (s != 0 || bClose) && a.category == kCategoryGround ? kDefendAssault : kDefendGround;
  if (bc == kClassEscort) {
    if (ac == kClassSubmarine) return a.unit.submerged != 0 ? kDefendDepthCharge : kDefendTorpedo;
    return IsSurfaceNavalClassYN(ac) ? kDefendTorpedo : kDefendGround;
  }
  if (IsSurfaceNavalClassYN(bc)) return IsSubmergedSubYN(a) ? kDefendDepthCharge : kDefendGround;
  if (bc == kClassSubmarine) return kDefendTorpedo;
  if (bc >= kClassFighter && bc <= kClassLevelBomber) return kDefendAir;
  return kDefendGround;
}

// The defence kind side b uses against a's fire (chosen by a's class; a's surface ships other
// than class 9 give the plain kind here).
u32 DefenceKindOfB(const CombatSideRec& a, const CombatSideRec& b, u8 s, bool bClose) {
  const u8 ac = SideClass(a);
  const u8 bc = SideClass(b);
  if (ac == kClassInfantry) return s == 0 && (bc == kClassFortification || bClose) ? kDefendAssault : kDefendGround;
  if (ac == kClassEscort) {
    if (bc == kClassSubmarine) return b.unit.submerged != 0 ? kDefendDepthCharge : kDefendTorpedo;
    return IsSurfaceNavalClassYN(bc) ? kDefendTorpedo : kDefendGround;
  }
  if (ac == kClassSubmarine) return kDefendTorpedo;
  if (ac >= kClassFighter && ac <= kClassLevelBomber) return kDefendAir;
  return kDefendGround;
}

i32 Defence(const CombatSideRec& self, u32 kind) {
  i32 defence = GetDefenceValue(self.equip, kind) + self.unit.experienceLevel;
  // Damage halves the value after experience is added, rounding down: 5 plus level 2 is 7 and
  // becomes 3.
  if (self.unit.damage == kDamageTorpedoDefence && kind == kDefendTorpedo) defence >>= 1;
  if (self.unit.damage == kDamageAllDefence) defence >>= 1;
  return defence;
}

// Working values for both sides, signed and wider than the stored fields, so that modifiers can be
// summed before ToU16 clamps them. An attack of 0 stands for a side that cannot shoot.
struct Strengths {
  i32 attA, attB, defA, defB;
};

// Both sides' situational modifiers, in the order the rules apply them.
void ApplyModifiers(const CombatSideRec& a, const CombatSideRec& b, u32 bIndex, u8 s, u8 ta, u8 tb, Strengths& v) {
  const u8 ac = SideClass(a);
  const u8 bc = SideClass(b);
  // Each river test rewards the opponent: with b in the river, a gains 4 attack and 4 defence. The
  // attack is raised only when it is not 0; otherwise a side unable to fire would gain a shot. The
  // ambush bonus keeps the same guard.
  if (tb == kTerrainRiver) {
    if (v.attA != 0) v.attA += kRiverBonus;
    v.defA += kRiverBonus;
  }
  if (ta == kTerrainRiver) {
    if (v.attB != 0) v.attB += kRiverBonus;
    v.defB += kRiverBonus;
  }
  // The ambush favours b alone, which is the side being attacked into.
  if (s != 0) {
    if (v.attB != 0) v.attB += kAmbushBonus;
    v.defB += kAmbushBonus;
  }
  if (a.category == kCategoryNaval && b.category == kCategoryGround && bc != kClassFortification) v.defA += kShoreBonus;
  if (b.category == kCategoryNaval && a.category == kCategoryGround && ac != kClassFortification) v.defB += kShoreBonus;
  // Rain and snow leave a ranged side's attack as it is and raise its opponent's defence instead.
  if (gWeatherRuleOn != 0 && (gWeather == kWeatherRain || gWeather == kWeatherSnow)) {
    if (IsRangedSideYN(a)) v.defB += kRangedWeatherBonus;
    if (IsRangedSideYN(b)) v.defA += kRangedWeatherBonus;
  }
  if (ac == kClassInfantry && bc == kClassRecon) v.defA += kReconBonus;
  if (bc == kClassInfantry && ac == kClassRecon) v.defB += kReconBonus;
  if (bc == kClassArtillery) v.defA += kArtilleryBonus;
  if (ac == kClassArtillery && s != 0) v.defB += kArtilleryBonus;
  // Entrenchment counts only for b, and not when b is the attacker's side. Infantry attacking it
  // halves the value, rounding down: 5 adds 2.
  if (bIndex != kSideAttacker && !SideHasSpecialYN(a, kSpecialIgnoresEntrench)) {
    v.defB += ac == kClassInfantry ? b.unit.entrench >> 1 : b.unit.entrench;
  }
}

// Halves the attack of artillery and ships without the night special, then gives ground fights an
// experience bonus. The base values already hold the level once, so at level 3 the defence gains 6
// more and a non-ranged attack 3 more.
void ApplyNight(const CombatSideRec& a, const CombatSideRec& b, Strengths& v) {
  if (!IsNight()) return;
  auto halve = [](const CombatSideRec& side, i32& attack) {
    // An attack of 1 is left alone, as halving it to 0 would mean the side cannot fire at all.
    if ((SideClass(side) == kClassArtillery || IsShipSideYN(side)) && attack > 1 &&
        !SideHasSpecialYN(side, kSpecialNight)) {
      attack >>= 1;
    }
  };
  halve(a, v.attA);
  halve(b, v.attB);
  const bool shipsOrPlanes = IsShipSideYN(a) || IsPlaneSideYN(a) || IsShipSideYN(b) || IsPlaneSideYN(b);
  if (shipsOrPlanes) return;
  v.defA += 2 * a.unit.experienceLevel;
  v.defB += 2 * b.unit.experienceLevel;
  if (v.attA != 0 && !IsRangedSideYN(a)) v.attA += a.unit.experienceLevel;
  if (v.attB != 0 && !IsRangedSideYN(b)) v.attB += b.unit.experienceLevel;
}

// Clamping before the cast keeps a negative sum from wrapping to a huge strength.
u16 ToU16(i32 v) { return static_cast<u16>(std::clamp<i32>(v, 0, 0xFFFF)); }

// A class beyond the table counts as 0; RuggedDefenceYN adds 1 to each factor, so its divisor does
// not become zero.
u8 RuggedFactor(u8 unitClass) { return unitClass < kClassCount ? gRuggedClassFactor[unitClass] : 0; }

void AddAssaultBonus(CombatSideRec& stormer, CombatSideRec& target, u8 preview) {
  if (!SideHasSpecialYN(stormer, kSpecialAssault) || SideClass(target) != kClassInfantry) return;
  // The trade is made only when the raised attack still does not exceed the target's defence.
  // Attack 6 against defence 10 qualifies and becomes 10, while a stormer's defence of 8 falls to
  // 4; against defence 9 nothing changes.
  if (stormer.attack == 0 || stormer.attack + kAssaultBonus > target.defence) return;
  if (preview == 0) ShowCombatMessage(kMsgAssault);
  stormer.attack = static_cast<u16>(stormer.attack + kAssaultBonus);
  stormer.defence = stormer.defence > kAssaultBonus ? static_cast<u16>(stormer.defence - kAssaultBonus) : 0;
}

// In a real fight a lead of any size earns 4 and a tie nothing. A preview softens the close cases:
// a lead of one earns 3, and a tie gives each side 1.
u16 InitiativeBonus(u16 own, u16 other, u8 preview) {
  if (own > other) return preview != 0 && own - other == 1 ? kInitiativeShortLead : kInitiativeLead;
  if (own == other && preview != 0) return 1;
  return 0;
}

u8 InitiativeCap(const CombatSideRec& a, const CombatSideRec& d) {
  // Only ground against ground is capped, by the terrain of a's hex.
  if (a.category != kCategoryGround || d.category != kCategoryGround) return kNoInitiativeCap;
  const u8 terrain = GetHexTerrain(a.unit.x, a.unit.y);
  return terrain < kTerrainCount ? gInitiativeCap[terrain] : kNoInitiativeCap;
}

}  // namespace

// Works out both sides' attack and defence against each other and stores them only at the end, so
// a false return leaves the old values in place. It must run before the assault bonus, the
// initiative and the volleys, which use those values.
bool ComputeCombatStrengths(u32 ai, u32 bi, u8 s) {
  if (ai >= kCombatSideCount || bi >= kCombatSideCount) return false;
  CombatSideRec& a = gCombatSides[ai];
  CombatSideRec& b = gCombatSides[bi];
  Strengths v{};
  if (CanAttackYN(&a.unit, &b.unit, ai == kSideAttacker ? 1 : 0, s)) {
    // When a cannot attack, an ambush still goes on with a's attack at 0, so that b can fire;
    // without an ambush the fight ends there.
    v.attA = BaseAttack(a, b);
  } else if (s == 0) {
    return false;
  }
  if (CanAttackYN(&b.unit, &a.unit, 0, s)) {
    v.attB = BaseAttack(b, a);
    if (b.unit.halveVsNaval != 0 && IsShipSideYN(a)) v.attB >>= 1;
  }
  if (v.attA == 0 && v.attB == 0) {
    DebugPrint("neither side can shoot \n");
    return false;
  }
  const u8 ta = CombatTerrain(a);
  const u8 tb = CombatTerrain(b);
  const bool bClose = IsCloseTerrainYN(tb);
  const u32 kindA = DefenceKindOfA(a, b, s, bClose);
  const u32 kindB = DefenceKindOfB(a, b, s, bClose);
  v.defA = Defence(a, kindA);
  v.defB = Defence(b, kindB);
  ApplyModifiers(a, b, bi, s, ta, tb, v);
  ApplyNight(a, b, v);
  a.attack = ToU16(v.attA);
  a.defence = ToU16(v.defA);
  b.attack = ToU16(v.attB);
  b.defence = ToU16(v.defB);
  return true;
}

void ApplyAssaultBonus(u8 preview) {
  // The attacker goes first, so the defender's test is made against a defence the attacker may
  // just have lowered.
  AddAssaultBonus(gCombatSides[kSideAttacker], gCombatSides[kSideDefender], preview);
  AddAssaultBonus(gCombatSides[kSideDefender], gCombatSides[kSideAttacker], preview);
}

// Only an entrenched ground unit facing a non-ranged ground attacker can qualify, and certain
// attacker specials rule it out. A preview compares a fixed 50 with the chance, so it answers yes
// from a chance of 50 upward.
bool RuggedDefenceYN(u32 ai, u32 di, u8 preview) {
  if (ai >= kCombatSideCount || di >= kCombatSideCount) return false;
  const CombatSideRec& a = gCombatSides[ai];
  const CombatSideRec& d = gCombatSides[di];
  if (d.unit.entrench == 0) return false;
  if (a.category != kCategoryGround || d.category != kCategoryGround || IsRangedSideYN(a)) return false;
  if (SideHasSpecialYN(a, kSpecialIgnoresEntrench) || SideHasSpecialYN(a, kSpecialRugged)) return false;
  if (SideHasSpecialYN(a, kSpecialFortBuster) && SideClass(d) == kClassFortification) return false;
  // r is the experience ratio, with 50 meaning equal levels. At equal levels and equal class
  // factors, entrenchment 4 gives a chance of 4 * 5 = 20 percent; a level 2 defender against a
  // level 0 attacker has r = 100, which doubles it to 40.
  const i32 r = ((d.unit.experienceLevel + 2) * 50) / (a.unit.experienceLevel + 2);
  i32 chance = (d.unit.entrench * (RuggedFactor(SideClass(d)) + 1) * r * 5) / ((RuggedFactor(SideClass(a)) + 1) * 50);
  if (SideHasSpecialYN(d, kSpecialRugged)) chance += kRuggedSpecialBonus;
  const i32 roll = preview != 0 ? kRuggedRollPreview : RollDice(1, kRuggedDie);
  return roll <= chance;
}

// Decides who leads and pays the lead out as extra defence. The order value 0 puts the attacker
// first, 1 the defender, and 2 or a null pointer leaves it to the rules; *order is read but not
// written back. The computed attack and defence must already be in both sides.
void ResolveInitiative(u8 s, u8 preview, u8* order) {
  CombatSideRec& a = gCombatSides[kSideAttacker];
  CombatSideRec& d = gCombatSides[kSideDefender];
  u8 o = order != nullptr ? *order : 2;
  if (o == 2) {
    // Tested before the recon rule, so a submerged submarine on either side settles the order
    // first.
    if (IsSubmergedSubYN(a) || IsSubmergedSubYN(d)) {
      o = 0;
    } else if (SideClass(a) == kClassRecon && (SideClass(d) == 1 || SideClass(d) == 2)) {
      o = 1;
    }
  }
  if (o == 0) {
    a.initiative = kInitiativeFirst;
    d.initiative = 0;
  } else if (o == 1) {
    a.initiative = 0;
    d.initiative = kInitiativeFirst;
  } else {
    u8 ia = a.equip != nullptr ? a.equip->initiative : 0;
    u8 id = d.equip != nullptr ? d.equip->initiative : 0;
    const bool bothGround = a.category == kCategoryGround && d.category == kCategoryGround;
    // At night ships without a night special are held to 8, and two ground units lose their
    // equipment's initiative altogether, leaving experience and crowding to decide.
    if (IsNight()) {
      if (a.category == kCategoryNaval && d.category == kCategoryNaval) {
        auto cap = [](const CombatSideRec& side, u8& value) {
          if (!SideHasSpecialYN(side, kSpecialNight) && !SideHasSpecialYN(side, kSpecialNightRange)) {
            value = std::min(value, kNightNavalInitiativeCap);
          }
        };
        cap(a, ia);
        cap(d, id);
      } else if (bothGround) {
        ia = id = 0;
      }
    }
    // In an ambush the attacker keeps only what experience, crowding and the die add.
    if (s != 0) ia = 0;
    const u8 c = InitiativeCap(a, d);
    // Enemies crowding a unit give its opponent the initiative.
    a.initiative = static_cast<u16>(std::min(ia, c) + (a.unit.experienceLevel + 1) / 2 +
                                    CountUnitsAround(&d.unit, false, false));
    d.initiative = static_cast<u16>(std::min(id, c) + (d.unit.experienceLevel + 1) / 2 +
                                    CountUnitsAround(&a.unit, false, false));
    // A preview adds no die, so its result repeats for the same position.
    if (preview == 0) {
      a.initiative = static_cast<u16>(a.initiative + RollDice(1, 3));
      d.initiative = static_cast<u16>(d.initiative + RollDice(1, 3));
    }
  }
  const u16 bonusA = InitiativeBonus(a.initiative, d.initiative, preview);
  const u16 bonusD = InitiativeBonus(d.initiative, a.initiative, preview);
  // The bonus is granted only to a side whose attack comes near the enemy's defence: attack 5
  // against defence 9 gives 9 > 9, which fails. Both sides hold a bonus only on a preview tie, and
  // then the second test sees the defence raised by the first.
  if (a.attack + kInitiativeLead > d.defence) a.defence = static_cast<u16>(a.defence + bonusA);
  if (d.attack + kInitiativeLead > a.defence) d.defence = static_cast<u16>(d.defence + bonusD);
}
