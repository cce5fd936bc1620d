// Every computer attack is chosen here: the enemy units one unit could attack with the hex it
// would fire from, the pick by the exchange of values within the stance's odds limits, the
// attack decision that prefers counter-battery fire and firing without moving, and the level
// bombers' own search for enemy objectives to bomb.
#pragma once

#include "engine/types.h"

struct HexRec;
struct UnitRec;

inline constexpr u32 kAiMaxTargets = 200;
inline constexpr u8 kAiNoTarget = 255;
inline constexpr u8 kAiNoBombTarget = 6;  // AiBombPriority of a hex that is not worth a bomb
inline constexpr i32 kAiNoSpareFuel = -1;

// One attack candidate: the target and the hex the attacker would fire from.
struct AiTargetRec {
  UnitRec* unit;
  u16 x;
  u16 y;
  u8 cover;  // the firing hex's cover
};

extern AiTargetRec gAiTargets[kAiMaxTargets];
extern u8 gAiTargetCount;

// The exchange of one previewed combat: the value lost per value destroyed and the strength
// lost per strength destroyed, each times 10.
struct AiExchangeRec {
  i64 ratio;
  i64 lossRatio;
};

// Rates predicted losses: a loss that would destroy its side counts three times plus 6, the
// attacker's exposure adds to its loss. Values are AiUnitValue's.
AiExchangeRec AiRateExchange(u32 attackerValue, u32 targetValue, i32 attackerLoss, i32 defenderLoss,
                             u8 attackerStrength, u8 targetStrength, i64 exposure);
// Whether the stance accepts the exchange.
bool AiExchangeAcceptableYN(u8 stance, const AiExchangeRec& exchange);
// Appends a candidate, or gives a listed one the new firing hex when its cover is higher; a
// full list takes no more.
void AiAddTarget(UnitRec* target, u16 x, u16 y);

// flag: a garrison moved onward; spare: the spare fuel of a fuel-short plane, or -1.
void AiAttack(UnitRec* unit, u8 flag, i32 spare);
void AiListTargets(UnitRec* unit, bool moving, bool artilleryOnly);
u8 AiPickBestTarget(UnitRec* unit, bool moving);
u16 AiUnitValue(const UnitRec* unit);
bool AiFindBombingTarget(UnitRec* bomber, bool moving);
u8 AiBombPriority(const HexRec* hex);
bool AiHexUndefendedFromAirYN(const HexRec* hex, u16 x, u16 y);
