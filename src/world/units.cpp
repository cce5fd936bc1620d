#include "world/units.h"

UnitRec gUnits[kUnitSlotCount][kPlayerCount];        // every unit, slot-major
UnitMapCellRec gHexUnits[kMaxMapSize][kMaxMapSize];  // the units standing on each hex
PlayerRec gPlayers[kPlayerCount];                    // the six players

UnitRec* GetUnit(u32 slot, u32 player) {
  if (slot >= kUnitSlotCount || player >= kPlayerCount) return nullptr;
  return &gUnits[slot][player];
}

void GetUnitSlotRange(i32 group, u32 player, u32* first, u32* end) {
  if (player >= kPlayerCount) return;
  if (group == 0) {
    *first = 0;
    *end = gPlayers[player].coreSlots;
  } else if (group == 1) {
    *first = kFirstAuxSlot;
    *end = kFirstAuxSlot + gPlayers[player].auxSlots;
  }
}

UnitRec* GetCarriedUnit(const UnitRec* unit, u32 index) {
  if (unit == nullptr || index >= kCarriedCount) return nullptr;
  return GetUnit(unit->carriedSlot[index], unit->carriedOwner[index]);
}

UnitRec* GetCapUnit(const UnitRec* unit, u32 index) {
  if (unit == nullptr || index >= kCapCount) return nullptr;
  return GetUnit(unit->capSlot[index], unit->capOwner[index]);
}

UnitRec* GetContainer(const UnitRec* unit) {
  if (unit == nullptr) return nullptr;
  return GetUnit(unit->containerSlot, unit->containerOwner);
}

UnitRec* GetCapOf(const UnitRec* unit) {
  if (unit == nullptr) return nullptr;
  return GetUnit(unit->capOfSlot, unit->capOfOwner);
}

void RebuildUnitPointers(UnitRec* unit) {
  // The live links are read from the slot bytes, so only the stored pointer fields are left:
  // they are meaningless here and kept at 0.
  if (unit == nullptr) return;
  unit->curEquipRaw = 0;
  for (u32& raw : unit->carriedRaw) raw = 0;
  for (u32& raw : unit->capRaw) raw = 0;
  unit->containerRaw = 0;
  unit->capOfRaw = 0;
}
