// The unit table's rules: slots, links between carriers, planes and cap fighters, and the class
// predicates every rule uses.
#pragma once

#include "world/map.h"
#include "world/units_state.h"

// Addressing and slots.
UnitRec* GetUnit(u32 slot, u32 player);
void GetUnitSlotRange(i32 group, u32 player, u32* first, u32* end);
u8 FindFreeUnitSlot(u32 player, u8 kind);
void CompactAuxSlots(u32 player);
void RebuildUnitPointers(UnitRec* unit);

// The live links of a unit, from the slot and owner bytes (null for none).
UnitRec* GetCarriedUnit(const UnitRec* unit, u32 index);
UnitRec* GetCapUnit(const UnitRec* unit, u32 index);
UnitRec* GetContainer(const UnitRec* unit);
UnitRec* GetCapOf(const UnitRec* unit);

struct EquipRec;
struct ViewportRec;

// The equipment record of the id the unit's mode selects; null for 9999 or a bad id.
const EquipRec* GetCurEquip(const UnitRec* unit);
// The equipment record of the unit's own equipment, whatever the mode; null for a bad id.
const EquipRec* GetUnitBaseEquip(const UnitRec* unit);
// The equipment record of an id; null for 9999 or an id past the table.
const EquipRec* GetEquip(u32 id);
// True when one of the equipment's four special abilities is n.
bool HasSpecialYN(const EquipRec* equip, u8 n);

// State predicates; a null unit is logged and answered false.
bool IsUnitOnMapYN(const UnitRec* unit);
bool IsUnitInPlayYN(const UnitRec* unit);
bool IsRepairableShipYN(const UnitRec* unit);
bool IsShipYN(const UnitRec* unit);
bool IsShipEquipYN(u32 equip);
bool IsPlaneYN(const UnitRec* unit);
// Position 0..4 of the nation in the player's nation list; 5 when it is not there.
u32 GetPlayerNationIndex(u8 nation, u32 player);

// The unit map.
void RebuildUnitMap();
UnitRec* GetUnitAtHex(u16 x, u16 y, i32 layer);
// The unit a map click at (x, y) addresses: with a unit selected, the enemy of a mixed hex.
UnitRec* PickUnitAtHex(u16 x, u16 y);
// Enters an on-map unit in its hex's cell of its layer (air for aircraft).
void EnterUnitMapCell(UnitRec* unit);
// Clears the layer's cell of the hex when it holds the unit.
void LeaveUnitMapCell(const UnitRec* unit, u16 x, u16 y, i32 layer);
// Where the unit map holds a unit: whether RebuildUnitMap enters it, and its hex and layer.
struct UnitMapPlaceRec {
  bool mapped;
  u16 x, y;
  bool air;
};
UnitMapPlaceRec UnitMapPlaceOf(const UnitRec* unit);
// After one unit changed from where `before` had it: the unit map as RebuildUnitMap would make
// it, touching only the cells the change concerns.
void UpdateUnitMapPlace(UnitRec* unit, const UnitMapPlaceRec& before);

// Container and cap lists.
i32 GetContainerSlot(const UnitRec* unit);
i32 GetCapIndex(const UnitRec* fighter);
i32 FindFreeCarriedPlace(const UnitRec* carrier);
i32 FindFreeCapPlace(const UnitRec* ship);
void AddToCap(UnitRec* ship, UnitRec* fighter, u8 direction);
void RemoveFromCap(UnitRec* fighter);

// Draws a unit icon frame facing the way the flags say; returns the x it was drawn at.
i32 DrawUnitShape(i32 x, i32 y, ViewportRec* view, const void* shapes, i32 frame, bool facing);

// Keeps carrier and cap links consistent when a unit changes slot (newSlot below 200) or leaves
// play (newSlot 200 or more, taken as 255).
void RelinkContainerAndCapLinks(UnitRec* unit, u8 newSlot);
// Called after a unit leaving play sent the planes aboard it off the map, so the waiting list of
// the placement screens takes them in; set at start-up (null: nothing more happens).
extern void (*gUnitsSentOffMapHook)();
