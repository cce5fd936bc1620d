// Combat resolution: the side records one combat works on, its result records, the fixed tables
// of the fire exchange, and the per-class loss and kill counters that outlive one combat.
#pragma once

#include <cstddef>

#include "engine/types.h"
#include "world/map.h"
#include "engine/equip.h"
#include "world/units.h"

inline constexpr u32 kLossClassCount = 32;

// Equipment classes the combat rules name (beside those of the unit table).
inline constexpr u8 kClassInfantry = 0;      // defends against assault in close terrain
inline constexpr u8 kClassLastAssault = 3;   // classes 0..3 (and 8) force retreats
inline constexpr u8 kClassRecon = 3;
inline constexpr u8 kClassArtillery = 4;     // indirect fire
inline constexpr u8 kClassAntiAir = 5;       // may fire on a plane on its own hex
inline constexpr u8 kClassFortification = 7; // destroyed instead of retreating
inline constexpr u8 kClassAssault8 = 8;      // also forces retreats
inline constexpr u8 kClassEscort = 9;        // the ship that hunts submarines
inline constexpr u8 kClassTacBomber = 16;
inline constexpr u8 kClassLevelBomber = 17;
inline constexpr u8 kClassCount = 20;        // classes with a meaning; a file byte may be larger

// Special abilities the combat rules name.
inline constexpr u8 kSpecialIgnoresEntrench = 3;  // no rugged defence, entrenchment not counted
inline constexpr u8 kSpecialFortBuster = 4;       // +4 attack on fortifications
inline constexpr u8 kSpecialNoAirToAir = 5;     // a tactical bomber that does not fight planes
inline constexpr u8 kSpecialNavalStrike = 6;      // a plane that reaches ships
inline constexpr u8 kSpecialNight = 7;            // fights at night
inline constexpr u8 kSpecialNightRange = 8;       // keeps range 3 at night
inline constexpr u8 kSpecialAssault = 9;
inline constexpr u8 kSpecialSuppressor = 11;      // one more suppression per hit
inline constexpr u8 kSpecialRugged = 12;          // +20 rugged-defence chance, never causes one
inline constexpr u8 kSpecialHoldsGround = 13;     // never retreats, loses one point more instead
inline constexpr u8 kSpecialSuicide = 16;         // attacker always fires; wiped out by return fire
inline constexpr u8 kSpecialAirDefence = 17;
inline constexpr u8 kSpecialNoCritical = 18;      // no critical hits

#pragma pack(push, 1)
struct LossCountRec {
  u16 scenario;  // count in this scenario; the scenario loader clears it
  u16 total;     // count over the campaign
};
#pragma pack(pop)
static_assert(sizeof(LossCountRec) == 4);

extern LossCountRec gLossCounts[kPlayerCount][kLossClassCount];  // own units lost, by class
extern LossCountRec gKillCounts[kPlayerCount][kLossClassCount];  // enemy units destroyed, by class

inline constexpr u32 kRuggedClassCount = 20;
// How fast each equipment class digs in and fights in rugged terrain; 0 for ships and aircraft.
inline constexpr u8 gRuggedClassFactor[kRuggedClassCount] = {3, 1, 2, 2, 2, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Directions of a straight line from one hex to another (bits = StepHex directions): set when
// the target lies exactly along a row (two directions) or along a diagonal; 0 otherwise.
extern u8 gHexDirectionMask;

// The StepHex direction 0..7 from (x1, y1) towards (x2, y2); 0 for the same hex. Also sets
// gHexDirectionMask.
u8 GetHexDirection(i32 x1, i32 y1, i32 x2, i32 y2);

// ---- The side records ----

// Side numbers of gCombatSides.
inline constexpr u32 kSideAttacker = 0;
inline constexpr u32 kSideDefender = 1;
inline constexpr u32 kSideSupport = 2;  // interceptor, air-defence unit or artillery
inline constexpr u32 kCombatSideCount = 3;

// Combat categories (CombatSideRec.category).
inline constexpr u8 kCategoryGround = 0;
inline constexpr u8 kCategoryAir = 1;
inline constexpr u8 kCategoryNaval = 2;
inline constexpr u8 kCategoryHex = 3;      // a hex without unit: a level bomber bombing its own hex
inline constexpr u8 kCategoryNoEquip = 4;

// One side of a combat being resolved (memory only). Every rule reads and changes the copy of
// the unit; the real unit is written back once, when the combat is over.
struct CombatSideRec {
  const EquipRec* equip;  // the equipment of the unit's current mode
  UnitRec unit;           // a full copy of the unit
  u16 attack;             // attack value against the opposing side
  u16 defence;            // defence value against the opposing side
  u16 initiative;
  u16 value;              // equipment prestige times (level + 1), halved
  u8 suppressed;          // suppression inflicted in this combat, not yet applied
  u8 kills;               // strength lost in this combat, not yet applied
  u8 permanentKills;      // strength lost for good
  u8 criticalHit;         // a critical hit struck this side
  u8 startStrength;       // strength still counted; lowered as losses are applied
  u8 shots;               // shots fired in one volley
  u8 category;            // kCategoryGround .. kCategoryNoEquip
};

extern CombatSideRec gCombatSides[kCombatSideCount];  // attacker, defender, supporting unit

// What the rules ask of a side, read from its equipment (0xFF class without equipment).
inline u8 SideClass(const CombatSideRec& side) { return side.equip != nullptr ? side.equip->unitClass : 0xFF; }
inline bool IsRangedSideYN(const CombatSideRec& side) { return side.equip != nullptr && side.equip->range != 0; }
// Asked many times per preview, so it reads the four specials here.
inline bool SideHasSpecialYN(const CombatSideRec& side, u8 n) {
  if (side.equip == nullptr) return false;
  const u8* s = side.equip->specials;
  return s[0] == n || s[1] == n || s[2] == n || s[3] == n;
}
inline bool IsShipSideYN(const CombatSideRec& side) {
  const u8 c = SideClass(side);
  return (c >= kClassFirstShip && c <= kClassLastShip) || c == kClassSeaTransport;
}
inline bool IsPlaneSideYN(const CombatSideRec& side) {
  const u8 c = SideClass(side);
  return c >= kClassFirstPlane && c <= kClassLastPlane;
}

#pragma pack(push, 1)
// What one side suffered, for the combat panel and the update-combat-report record.
struct CombatResultRec {
  u8 kills;
  u8 permanentKills;  // second losses
  u8 suppression;
  u8 criticalHit;
  i16 value;          // prestige a bombed victory hex cost its owner
};
#pragma pack(pop)
static_assert(sizeof(CombatResultRec) == 6);
static_assert(offsetof(CombatResultRec, value) == 4);

extern CombatResultRec gAttackerCombatResult;
extern CombatResultRec gDefenderCombatResult;

// ---- The tables ----

// {suppress threshold, kill threshold} of a d20 shot: row 0 direct fire, row 1 indirect fire.
inline constexpr i16 gCombatHitTable[2][2] = {{11, 15}, {11, 19}};

// Initiative cap of two ground units by the attacker's terrain; 99 = no cap.
inline constexpr u8 gInitiativeCap[kTerrainCount] = {
    1, 1, 99, 99, 99, 3, 2, 2, 1, 4, 1, 3, 99, 8, 8, 99, 99, 8, 2,
    5, 5, 2, 1, 1, 8, 99, 8, 5, 1, 5, 99, 99, 2, 8, 8, 3, 8};

// Close terrain (1), where infantry defends against assault.
inline constexpr u8 gCloseTerrain[kTerrainCount] = {
    1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1,
    0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0};

// Retreat directions relative to "straight away from the enemy", tried in order; a coin toss
// picks the first or the second member of every pair.
inline constexpr u8 gRetreatDirOrder[8][2] = {{0, 0}, {7, 1}, {1, 7}, {6, 2},
                                              {2, 6}, {3, 5}, {5, 3}, {4, 4}};

// Damage kinds of a critical hit by the second roll (roll 1 first).
inline constexpr u8 kCriticalRollsHeavy = 20;  // classes 10 and 12, d20
inline constexpr u8 kCriticalRollsCarrier = 20;  // class 11, d20
inline constexpr u8 kCriticalRollsSubmarine = 18;  // class 14, d18
struct CriticalDamageTableRec {
  u8 heavy[kCriticalRollsHeavy];
  u8 carrier[kCriticalRollsCarrier];
  u8 submarine[kCriticalRollsSubmarine];
};
inline constexpr CriticalDamageTableRec gCriticalDamageTable = {
    {1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 5, 6, 7, 7, 20, 21, 22, 22},
    {1, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 7, 7, 8, 9, 10, 10, 10},
    {11, 11, 12, 12, 13, 14, 14, 14, 14, 15, 15, 15, 15, 16, 16, 17, 18, 19}};

// The 22 damage kinds: how long each lasts and what it does the moment it strikes.
inline constexpr u8 kDamageKindCount = 22;
inline constexpr u8 kDamageNoShots = 3;        // no shots in this combat
inline constexpr u8 kDamageTorpedoDefence = 5; // halves torpedo defence
inline constexpr u8 kDamageHalfShots = 7;      // halves shots, in this combat and later ones
inline constexpr u8 kDamageNoAttack = 14;      // forbids attacking; no shots in this combat
inline constexpr u8 kDamageAllDefence = 18;    // halves every defence
struct DamageKindRec {
  u8 turns;        // damageTurns
  u8 turnsDie;     // + a roll of 1..turnsDie when not 0
  u8 kills;        // kills added
  u8 permanent;    // permanent kills added
  u8 killsDie;     // kills + a roll of 1..killsDie
  u8 permanentDie; // permanent + a roll of 1..permanentDie
  u8 movesLess;    // movesWithFuel and movesLeft less this (floor 0)
  u8 movesToOne;   // moves left become 1 where not 0
  u8 movesHalved;  // moves halved where above 1
  u8 ammoLess;     // ammunition less this (floor 0)
  u8 fuelLess;     // fuel less this (floor 0)
  u8 surfaces;     // the submarine surfaces
  u8 planesHit;    // every plane aboard: permanent + 1, its strength halved when above 1
  u8 sinkChance;   // a d10 of 1 adds 15 kills instead of the permanent roll
};
inline constexpr DamageKindRec gDamageKinds[kDamageKindCount + 1] = {
    //  turns die kills perm kDie pDie moves one half ammo fuel surf planes sink
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 0: none
    {1, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 1
    {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},    // 2
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0},   // 3
    {2, 4, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 1},    // 4
    {3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},    // 5
    {1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0},   // 6
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 7
    {3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 8
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},    // 9
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 10
    {1, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // 11
    {2, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0},    // 12
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 13
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 14
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 15
    {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},    // 16
    {6, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 17
    {5, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 18
    {2, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},    // 19
    {1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 20
    {1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 21
    {1, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // 22
};

// ---- Combat rules ----

// Attack kinds (EquipRec.targetType, or kAttackSub against a submerged submarine).
inline constexpr u32 kAttackSub = 4;
// Defence kinds.
inline constexpr u32 kDefendGround = 0;
inline constexpr u32 kDefendAir = 1;
inline constexpr u32 kDefendAssault = 2;
inline constexpr u32 kDefendTorpedo = 3;
inline constexpr u32 kDefendDepthCharge = 4;

// The equipment's attack value of kind 0..4; a kind read from a bad file byte counts as 0.
u8 GetAttackValue(const EquipRec* equip, u32 kind);
// The equipment's defence value of kind 0..4.
u8 GetDefenceValue(const EquipRec* equip, u32 kind);
// The class of the unit's current equipment; 0xFF without equipment.
u8 GetUnitClass(const UnitRec* unit);

// One attack of attacker on defender. surprise 1: the attacker ran into the defender during a
// move (the defender fires first and the attacker's having acted is not checked). preview 1:
// only gPredictedAttackerLoss and gPredictedDefenderLoss change. False when the attack is not
// allowed, a side cannot be set up, or a preview is asked for while a combat runs.
bool ResolveCombat(UnitRec* attacker, UnitRec* defender, u8 surprise, u8 preview);

// Fills side record `side` from a copy of the unit; false for no unit, a side above 2 or a unit
// off the map.
bool SetUpCombatSide(u32 side, const UnitRec* unit);
// 4 without equipment, 2 for classes 9..14, 1 for 15..17, else 0.
u8 GetCombatCategory(const EquipRec* equip);
// Sum of the prestige multiples of the unit's own, mount and embark equipment.
u16 SumEquipPrestige(const UnitRec* unit);

// Attack and defence of sides a and b against each other; false (nothing written) when neither
// can shoot, or when a may not attack b outside an ambush.
bool ComputeCombatStrengths(u32 a, u32 b, u8 surprise);
// The assault bonus of a unit with special 9 against infantry, either way.
void ApplyAssaultBonus(u8 preview);
// Whether the defender's entrenchment turns the attack into a rugged defence.
bool RuggedDefenceYN(u32 attackerSide, u32 defenderSide, u8 preview);
// Initiative of attacker and defender and the defence bonus it gives; never changes *order.
void ResolveInitiative(u8 surprise, u8 preview, u8* order);

// One volley of side f at side t: dice, or expected values in a preview.
void FireVolley(u32 f, u32 t, u8 preview);
// A hit on a repairable ship: a critical hit of the ship's class, or a plain loss.
void ApplyCriticalHit(u32 side, i32* kills, i32* permanentKills);
// Applies the losses a side took; keep leaves the defender's suppression on the unit.
void ApplyCombatLosses(u32 side, u8 preview, u8 keepSuppression);
// The side fires no shots (the attacker with special 16 always counts as able to fire).
bool CannotFireYN(u32 side);
bool IsSideWipedOutYN(u32 side);

// Counts a lost unit and the units aboard it; a killer (or null) is credited.
void CountUnitLoss(UnitRec* killer, const UnitRec* lost);
// Experience points with level-ups, level at most 5 and points at most 99.
void AddExperience(i32 points, UnitRec* unit);

// After the fire exchange: 0 nothing, 1 the defender retreated, 2 it was destroyed.
i32 RetreatOrSurrender(u32 attackerSide, u32 defenderSide);
// The first free passable hex away from the enemy; false when none.
bool FindRetreatHex(const UnitRec* unit, const UnitRec* enemy, u16* x, u16* y);

struct ElementRec;
// The map element combat moves units on (id 1 among the game screen's first elements), or null.
ElementRec* CombatMapElement();
// Moves are animated on a human player's turn, and on a computer's when its moves are shown.
u8 CombatAnimate();

// Takes a unit (a real one or a side's copy) off the map with its planes and cap links.
void DestroyUnit(UnitRec* unit);
// Disbanding: counts the unit as lost without a killer, then destroys it.
void DestroyUnitAndCheckEnd(UnitRec* unit);
