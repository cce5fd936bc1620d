// What the computer buys and where: the equipment it would buy in each class for each of its
// nations this turn, the spending phase in its fixed order, garrisons bought on or sent to its
// objectives, refits, defenders around threatened objectives, the units its army plan calls for,
// the placement hexes around a centre, and the creation of a bought unit.
#pragma once

#include "engine/types.h"
#include "world/units_state.h"

inline constexpr u32 kAiBuyClasses = 18;
inline constexpr u32 kAiBuyNations = 5;
inline constexpr u32 kAiDeployHexMax = 7;
inline constexpr u32 kAiMaxOptions = 5;
inline constexpr u16 kAiNoType = 0xFFFF;
inline constexpr u8 kAiNoOption = 255;
inline constexpr u32 kAiMinBuyPrestige = 20;

// The equipment chosen for each class of one nation and its full price; cost 0 = nothing.
struct AiBuyTypeRec {
  u16 equip[kAiBuyClasses];
  u32 cost[kAiBuyClasses];  // at most 65,535: a dearer type is never stored
};

struct AiDeployHexRec {
  u16 x;
  u16 y;
  u16 classes;  // bit m: movement class m may stand there
  u8 priority;
};

// One way to buy a planned unit.
struct AiOptionRec {
  u16 equip;
  u32 cost;
  u8 nation;
  u16 transport;  // kNoEquip = none
  u32 transportCost;
};

struct AiPosRec {
  u16 x;
  u16 y;
};

extern AiBuyTypeRec gAiBuyTypes[kAiBuyNations];
extern AiDeployHexRec gAiDeployHexes[kAiDeployHexMax];
extern u8 gAiDeployHexCount;
extern u16 gAiDeployHexClasses;

void AiChooseBuyTypes();
void AiSpendPrestige();
// kind 1: victory hexes; 0: the other objectives.
void AiBuyAtObjectives(u8 kind);
void AiRefitUnits();
u16 AiPickGarrisonType(u16 x, u16 y, u32* cost);
// Creates a bought unit; false (nothing created) for a slot past the table or a held layer cell.
bool AiCreateUnit(u8 slot, u16 equip, u16 transport, u8 nation, u16 x, u16 y);

void AiBuyDefenders();
void AiBuyByArmyPlan();
void AiGatherDeployHexes(u16 x, u16 y);
void AiAddDeployHex(u16 x, u16 y);
void AiTakeDeployHex(u16* x, u16* y, u8 moveClass);
u8 AiPlacePlannedUnit(AiPosRec* pos, u32 n, AiOptionRec* options);
u8 AiPlaceOption(AiPosRec* pos, u32 n, const AiOptionRec* options, u8 nation);
// Planned aircraft: the first airfield in list order with an empty air layer that takes the
// first option's equipment and has an option of its nation; that option, or 255.
u8 AiPlacePlannedPlane(AiPosRec* pos, u32 n, const AiOptionRec* options);
