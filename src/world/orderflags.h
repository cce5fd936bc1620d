// The enable flags of the selected unit's orders, the ships a fighter may cover and the rule
// that lets the selected unit upgrade.
#pragma once

#include "engine/types.h"
#include "world/units.h"

// Indexes of gUnitActionEnabled, one per unit order.
enum UnitAction : u8 {
  kActionReplacements = 0,
  kActionEliteReplacements = 1,
  kActionUpgrade = 2,
  kActionDisband = 3,
  kActionRename = 4,
  kActionResupply = 5,
  kActionUndo = 6,
  kActionMountOrDive = 7,
  kActionEmbarkOrDebark = 8,
  kActionRepair = 9,
  kActionCarrierOrCap = 10,
  kActionCloseMenu = 11,
  kUnitActionCount = 12,
};

extern u8 gUnitActionEnabled[kUnitActionCount];
extern UnitRec* gCapCandidates[kCapCount];  // ships the fighter may cover
extern u8 gCapCandidateSlots[kCapCount];    // direction from each ship to the fighter; kCapSameHex

void UpdateUnitActionFlags(UnitRec* unit);
bool FindCapShips(const UnitRec* fighter);
u32 CountCapShips();
bool CanUpgradeSelectedUnitYN();
