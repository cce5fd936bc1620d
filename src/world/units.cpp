/*
 * Resolves units by slot and player, classifies them by the equipment their transport mode
 * selects, and maintains the grid that tells which ground and air unit stands on a hex. Links
 * between ships, planes and cap fighters are slot and owner bytes, turned into pointers on demand.
 * The grid holds pointers into the unit table instead, so it has to follow when a unit moves,
 * dies, goes aboard or changes slot. For one changed unit, take UnitMapPlaceOf before the change
 * and pass it to UpdateUnitMapPlace afterwards; RebuildUnitMap redoes the whole grid from the
 * table.
 */
#include "world/units.h"

#include <cstring>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/resources.h"
#include "engine/tools.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "world/events.h"
#include "world/hexgrid.h"
#include "world/attack.h"
#include "world/iconfacing.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"


// An empty link byte (kNoSlot, 255) is past the 200 slots, so the link accessors get null from the
// range test alone. Strength is not tested: an empty slot still yields its record.
UnitRec* GetUnit(u32 slot, u32 player) {
  if (slot >= kUnitSlotCount || player >= kPlayerCount) return nullptr;
  return &gUnits[slot][player];
}

// Group 0 is core and 1 auxiliary, with end exclusive: 5 auxiliary slots give 80 to 85. For a bad
// player or another group the outputs stay untouched, so callers preset both to 0 to get an empty
// range.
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
  std::memset(unit->carriedRaw, 0, sizeof unit->carriedRaw);
  std::memset(unit->capRaw, 0, sizeof unit->capRaw);
  unit->containerRaw = 0;
  unit->capOfRaw = 0;
}

namespace {

constexpr const char* kModule = "unit";
constexpr i32 kIconCellWidth = 60;
constexpr i32 kNarrowIconWidth = 61;     // unit icons below frame 76 count as this wide
constexpr i32 kNarrowIconFrames = 76;

// A predicate given no unit says so in the developer log, naming this file and the caller's line.
bool ReportNullUnit(u32 line) {
  DebugPrint("Function called with NULL arg ... %s %d\n", "unit", line);
  return false;
}

constexpr u8 kSpecialAirDefenceLayer = 6;  // a unit with it is looked for in the ground layer

u8 ClassOf(const EquipRec* equip) { return equip != nullptr ? equip->unitClass : 0xFF; }

bool IsShipClassYN(u8 unitClass) { return unitClass >= kClassFirstShip && unitClass <= kClassLastShip; }

// May return kNoEquip when the mode names a transport the unit lacks; GetEquip turns that into
// null.
u16 ModeEquipId(const UnitRec* unit) {
  switch (unit->mode) {
    case kModeMounted: return unit->mountEquip;
    case kModeEmbarked: return unit->embarkEquip;
    default: return unit->equip;
  }
}

void ClearUnitMap() {
  for (auto& column : gHexUnits) {
    for (UnitMapCellRec& cell : column) cell = UnitMapCellRec{};
  }
}

void EnterUnit(UnitRec* unit) {
  if (!IsUnitOnMapYN(unit) || unit->x >= kMaxMapSize || unit->y >= kMaxMapSize) return;
  UnitMapCellRec& cell = gHexUnits[unit->x][unit->y];
  if (IsPlaneYN(unit)) {
    cell.air = unit;
  } else {
    cell.ground = unit;
  }
}

// The layer a map lookup prefers: the selected unit's own, else the one shown.
i32 PreferredLayer() {
  if (gSelectedUnit == nullptr) return gAirLayerShown != 0 ? kLayerAir : kLayerGround;
  const EquipRec* equip = GetCurEquip(gSelectedUnit);
  // The class is tested before the special ability, so an air defence unit that also has the
  // ability still prefers the air layer.
  if (ClassOf(equip) == kClassAirDefence) return kLayerAir;
  if (HasSpecialYN(equip, kSpecialAirDefenceLayer)) return kLayerGround;
  return equip != nullptr && equip->medium == 1 ? kLayerAir : kLayerGround;
}

}  // namespace

const EquipRec* GetEquip(u32 id) {
  if (id == kNoEquip || id >= gEquipCount) return nullptr;
  return &gEquipment[id];
}

const EquipRec* GetCurEquip(const UnitRec* unit) {
  if (unit == nullptr) return nullptr;
  return GetEquip(ModeEquipId(unit));
}

const EquipRec* GetUnitBaseEquip(const UnitRec* unit) {
  if (unit == nullptr) return nullptr;
  return GetEquip(unit->equip);
}

bool HasSpecialYN(const EquipRec* equip, u8 n) {
  if (equip == nullptr) return false;
  for (u8 special : equip->specials) {
    if (special == n) return true;
  }
  return false;
}

bool IsUnitOnMapYN(const UnitRec* unit) {
  if (unit == nullptr) return ReportNullUnit(__LINE__);
  // Stricter than IsUnitInPlayYN: a plane aboard a carrier is in play but has no hex of its own on
  // the map.
  return unit->strength > 0 && unit->offMap == 0 && GetContainer(unit) == nullptr;
}

bool IsUnitInPlayYN(const UnitRec* unit) {
  if (unit == nullptr) return ReportNullUnit(__LINE__);
  return unit->strength > 0 && unit->offMap == 0;
}

bool IsRepairableShipYN(const UnitRec* unit) {
  if (unit == nullptr) return ReportNullUnit(__LINE__);
  const u8 c = ClassOf(GetCurEquip(unit));
  return c == kClassHeavyShip || c == kClassCarrier || c == kClassRepairable12 || c == kClassSubmarine;
}

bool IsShipYN(const UnitRec* unit) {
  if (unit == nullptr) return ReportNullUnit(__LINE__);
  const u8 c = ClassOf(GetCurEquip(unit));
  // The current equipment decides, so a land unit embarked on a sea transport counts as a ship
  // here. IsShipEquipYN leaves the sea transport class out.
  return IsShipClassYN(c) || c == kClassSeaTransport;
}

bool IsShipEquipYN(u32 equip) { return IsShipClassYN(ClassOf(GetEquip(equip))); }

bool IsPlaneYN(const UnitRec* unit) {
  if (unit == nullptr) return ReportNullUnit(__LINE__);
  const EquipRec* equip = GetCurEquip(unit);
  // Without a valid record the unit is no plane, so the map code files it in the ground layer.
  if (equip == nullptr) {
    DebugPrint("Hay buddy! You have some bad data in IsPlaneYN!\n");
    return false;
  }
  return equip->unitClass >= kClassFirstPlane && equip->unitClass <= kClassLastPlane;
}

u32 GetPlayerNationIndex(u8 nation, u32 player) {
  if (player >= kPlayerCount) return kMaxNationsPerPlayer;
  const u32 count = gScenario.nationCount[player];
  for (u32 k = 0; k < count && k < kMaxNationsPerPlayer; ++k) {
    if (gScenario.nations[k][player] == nation) return k;
  }
  return kMaxNationsPerPlayer;
}

// Returns the lowest empty slot inside the player's present range and never widens that range. The
// auxiliary kind needs a hole among auxSlots; the core kinds also need their count to be below the
// scenario's limit.
u8 FindFreeUnitSlot(u32 player, u8 kind) {
  if (player >= kPlayerCount) return kNoFreeSlot;
  const PlayerRec& p = gPlayers[player];
  if (kind == kSlotAux) {
    u32 used = 0;
    u8 found = kNoFreeSlot;
    for (u32 slot = kFirstAuxSlot; slot < kFirstAuxSlot + p.auxSlots && slot < kUnitSlotCount; ++slot) {
      if (gUnits[slot][player].strength > 0) {
        ++used;
      } else if (found == kNoFreeSlot) {
        found = static_cast<u8>(slot);
      }
    }
    return used >= p.auxSlots ? kNoFreeSlot : found;
  }
  u32 naval = 0;
  u32 land = 0;
  u8 found = kNoFreeSlot;
  for (u32 slot = 0; slot < p.coreSlots && slot < kCoreSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][player];
    if (u.strength == 0) {
      if (found == kNoFreeSlot) found = static_cast<u8>(slot);
      continue;
    }
    // Own equipment is read, not the current mode's, so an embarked land unit still counts as
    // land. A heavy ship weighs three: one of them plus two other ships make 5, which passes a
    // naval limit of 6 but not one of 5.
    if (ClassOf(GetEquip(u.equip)) == kClassHeavyShip) {
      naval += kHeavyShipCoreCost;
    } else if (IsShipEquipYN(u.equip)) {
      ++naval;
    } else {
      ++land;
    }
  }
  const u32 count = kind == kSlotNavalCore ? naval : land;
  const u32 limit = kind == kSlotNavalCore ? gScenario.navalCoreLimit[player] : gScenario.coreLimit[player];
  return count >= limit ? kNoFreeSlot : found;
}

// Fills holes in the auxiliary range by moving the last unit down. With slots 80 to 83 in use and
// 81 empty, unit 83 moves to 81 and auxSlots drops to 3. Pointers to auxiliary units held across
// this call may then name another unit.
void CompactAuxSlots(u32 player) {
  if (player >= kPlayerCount) return;
  PlayerRec& p = gPlayers[player];
  if (p.auxSlots == 0) {
    RebuildUnitMap();
    return;
  }
  u32 last = kFirstAuxSlot + p.auxSlots - 1;
  for (u32 slot = kFirstAuxSlot; slot < last && last < kUnitSlotCount;) {
    if (gUnits[slot][player].strength > 0) {
      ++slot;
      continue;
    }
    UnitRec& hole = gUnits[slot][player];
    UnitRec& moved = gUnits[last][player];
    // Links of the dead unit are cut before its slot number passes to the moved one, and both
    // relinks come before the copy, while each record still stands in its old slot.
    RelinkContainerAndCapLinks(&hole, kNoSlot);
    RelinkContainerAndCapLinks(&moved, static_cast<u8>(slot));
    // The copy brings the old slot byte along, so it is set again. The source is then emptied, or
    // the unit would exist twice. The loop does not advance, because the moved record may itself
    // be empty and need filling in turn.
    hole = moved;
    hole.slot = static_cast<u8>(slot);
    if (hole.ownName == 0) SetDefaultUnitName(slot, player);
    moved.strength = 0;
    --p.auxSlots;
    --last;
  }
  // Grid cells point at table records, so a moved unit's cell would otherwise still show its old
  // slot.
  RebuildUnitMap();
}

namespace {

// RebuildUnitMap enters a present player's core and auxiliary slots, players and slots in turn;
// where two units claim one cell the later one holds it.
bool InMappedSlotYN(const UnitRec* unit) {
  const u32 player = unit->owner;
  // Dormant and eliminated players keep their units on the map; just the absent state excludes
  // them.
  if (player >= kPlayerCount || gPlayers[player].state == kPlayerAbsent) return false;
  for (i32 group = 0; group < 2; ++group) {
    u32 first = 0;
    u32 end = 0;
    GetUnitSlotRange(group, player, &first, &end);
    if (unit->slot >= first && unit->slot < end) return true;
  }
  return false;
}

// Ranks units in the order the rebuild enters them: player 1 slot 5 gives 205 and so beats player
// 0 slot 199.
u32 MapOrder(const UnitRec* unit) { return u32{unit->owner} * kUnitSlotCount + unit->slot; }

UnitRec*& CellOf(u16 x, u16 y, bool air) { return air ? gHexUnits[x][y].air : gHexUnits[x][y].ground; }

// The unit the rebuild would leave in the cell, or null.
UnitRec* LastMappedAt(u16 x, u16 y, bool air) {
  UnitRec* found = nullptr;
  for (u32 player = 0; player < kPlayerCount; ++player) {
    for (u32 slot = 0; slot < kUnitSlotCount; ++slot) {
      UnitRec* u = &gUnits[slot][player];
      if (u->x != x || u->y != y) continue;
      const UnitMapPlaceRec place = UnitMapPlaceOf(u);
      if (place.mapped && place.air == air) found = u;
    }
  }
  return found;
}

}  // namespace

// Applies the same conditions as RebuildUnitMap and EnterUnit together; a change to one must be
// made in the other, or single updates and full rebuilds will disagree.
UnitMapPlaceRec UnitMapPlaceOf(const UnitRec* unit) {
  const bool mapped = unit != nullptr && unit->slot < kUnitSlotCount && IsUnitOnMapYN(unit) &&
                      unit->x < kMaxMapSize && unit->y < kMaxMapSize && InMappedSlotYN(unit);
  if (!mapped) return UnitMapPlaceRec{false, 0, 0, false};
  return UnitMapPlaceRec{true, unit->x, unit->y, IsPlaneYN(unit)};
}

void UpdateUnitMapPlace(UnitRec* unit, const UnitMapPlaceRec& before) {
  const UnitMapPlaceRec now = UnitMapPlaceOf(unit);
  const bool stays = before.mapped && now.mapped && before.x == now.x && before.y == now.y && before.air == now.air;
  // A unit that stayed but does not hold its cell goes on, since its rank may now win the cell.
  if (stays && CellOf(now.x, now.y, now.air) == unit) return;
  if (before.mapped) {
    UnitRec*& cell = CellOf(before.x, before.y, before.air);
    // Another unit may have been hidden under this one, so the table is searched for it instead of
    // just clearing the cell.
    if (cell == unit) cell = LastMappedAt(before.x, before.y, before.air);
  }
  if (!now.mapped) return;
  UnitRec*& cell = CellOf(now.x, now.y, now.air);
  // A higher-ranked occupant keeps the cell, as it would after a rebuild.
  if (cell == nullptr || MapOrder(cell) <= MapOrder(unit)) cell = unit;
}

void RebuildUnitMap() {
  ClearUnitMap();
  for (u32 player = 0; player < kPlayerCount; ++player) {
    if (gPlayers[player].state == kPlayerAbsent) continue;
    for (i32 group = 0; group < 2; ++group) {
      u32 first = 0;
      u32 end = 0;
      GetUnitSlotRange(group, player, &first, &end);
      // auxSlots is a byte, so 80 + 255 could reach 335; the second test stops at the table's 200
      // slots.
      for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) EnterUnit(&gUnits[slot][player]);
    }
  }
}

UnitRec* GetUnitAtHex(u16 x, u16 y, i32 layer) {
  if (x >= kMaxMapSize || y >= kMaxMapSize) return nullptr;
  const UnitMapCellRec& cell = gHexUnits[x][y];
  if (layer == kLayerGround) return cell.ground;
  if (layer == kLayerAir) return cell.air;
  if (layer != kLayerPreferred) return nullptr;
  UnitRec* preferred = PreferredLayer() == kLayerAir ? cell.air : cell.ground;
  UnitRec* other = PreferredLayer() == kLayerAir ? cell.ground : cell.air;
  // When the preferred unit is the selected one itself, the other layer's unit is returned, so a
  // lookup on the selected unit's own hex can reach its neighbour in the other layer.
  if (other != nullptr && (preferred == nullptr || preferred == gSelectedUnit)) return other;
  return preferred;
}

// With nothing selected this is the preferred-layer lookup. Otherwise a lone unit is returned
// whoever owns it, and two units are told apart by owner first.
UnitRec* PickUnitAtHex(u16 x, u16 y) {
  if (gSelectedUnit == nullptr) return GetUnitAtHex(x, y, kLayerPreferred);
  UnitRec* ground = GetUnitAtHex(x, y, kLayerGround);
  UnitRec* air = GetUnitAtHex(x, y, kLayerAir);
  if (ground == nullptr || air == nullptr) return ground != nullptr ? ground : air;
  const bool groundOwn = ground->owner == gCurrentPlayer;
  const bool airOwn = air->owner == gCurrentPlayer;
  if (groundOwn != airOwn) return groundOwn ? air : ground;
  // Between two enemies the one the selected unit can attack is meant, when only one can be.
  if (!groundOwn) {
    const bool groundTarget = CanAttackYN(gSelectedUnit, ground, 1, 0);
    const bool airTarget = CanAttackYN(gSelectedUnit, air, 1, 0);
    if (groundTarget != airTarget) return groundTarget ? ground : air;
  }
  // Reached when both units are the current player's, or when both or neither of two enemies can
  // be attacked.
  return gAirLayerShown != 0 ? air : ground;
}

void EnterUnitMapCell(UnitRec* unit) { EnterUnit(unit); }

// The hex is passed in, so this also works after the unit's own coordinates have changed. Unlike
// UpdateUnitMapPlace, it leaves the cell empty without looking for another unit there.
void LeaveUnitMapCell(const UnitRec* unit, u16 x, u16 y, i32 layer) {
  if (x >= kMaxMapSize || y >= kMaxMapSize) return;
  UnitRec*& entry = layer == kLayerAir ? gHexUnits[x][y].air : gHexUnits[x][y].ground;
  if (entry == unit) entry = nullptr;
}

i32 GetContainerSlot(const UnitRec* unit) {
  const UnitRec* container = GetContainer(unit);
  // The result is also -1 when the carrier's list does not name the unit back.
  if (container == nullptr) return -1;
  for (u32 i = 0; i < kCarriedCount; ++i) {
    if (GetCarriedUnit(container, i) == unit) return static_cast<i32>(i);
  }
  return -1;
}

i32 GetCapIndex(const UnitRec* fighter) {
  const UnitRec* ship = GetCapOf(fighter);
  if (ship == nullptr) return -1;
  for (u32 i = 0; i < kCapCount; ++i) {
    if (ship->capSlot[i] == fighter->slot && ship->capOwner[i] == fighter->owner) return static_cast<i32>(i);
  }
  return -1;
}

i32 FindFreeCarriedPlace(const UnitRec* carrier) {
  const EquipRec* equip = GetCurEquip(carrier);
  if (equip == nullptr) return -1;
  // The equipment's containerMax caps the search, and the record's 10 places cap it again.
  for (u32 i = 0; i < equip->containerMax && i < kCarriedCount; ++i) {
    if (GetCarriedUnit(carrier, i) == nullptr) return static_cast<i32>(i);
  }
  return -1;
}

i32 FindFreeCapPlace(const UnitRec* ship) {
  if (ship == nullptr) return -1;
  for (u32 i = 0; i < kCapCount; ++i) {
    if (GetCapUnit(ship, i) == nullptr) return static_cast<i32>(i);
  }
  return -1;
}

// Links both sides: the ship's list names the fighter and the fighter names the ship. With all 7
// places taken nothing changes and nothing is recorded. The fighter must not cover another ship
// already, since its back link is overwritten and that ship's list would keep the entry.
void AddToCap(UnitRec* ship, UnitRec* fighter, u8 direction) {
  if (ship == nullptr || fighter == nullptr) return;
  const i32 place = FindFreeCapPlace(ship);
  if (place < 0) return;
  ship->capSlot[place] = fighter->slot;
  ship->capOwner[place] = fighter->owner;
  fighter->capDirection = direction;
  fighter->capOfSlot = ship->slot;
  fighter->capOfOwner = ship->owner;
  RecordAddToCap(fighter, ship);
}

void RemoveFromCap(UnitRec* fighter) {
  UnitRec* ship = GetCapOf(fighter);
  if (ship == nullptr) return;
  // The index is looked up through the fighter's back link, so this has to come before that link
  // is cleared. The back link goes even when the ship's list lacks the fighter.
  const i32 index = GetCapIndex(fighter);
  if (index >= 0) {
    ship->capRaw[index] = 0;
    ship->capSlot[index] = kNoSlot;
  }
  fighter->capOfRaw = 0;
  fighter->capOfSlot = kNoSlot;
  RecordDeleteFromCap(fighter);
}

i32 DrawUnitShape(i32 x, i32 y, ViewportRec* view, const void* shapes, i32 frame, bool facing) {
  bool right = facing;
  // The two flips are independent and cancel each other when both apply. The strategic map never
  // mirrors.
  if (gFlipUnitIcons != 0) right = !right;
  if (gScenario.facing == 1) right = !right;
  const bool mirrored = !right && gStrategicMapOn == 0;
  i32 width = GetShapeWidth(shapes, frame);
  // Narrow unit icons are raised to 61 so that they take the wide placement below; a width of
  // exactly 60 stays a single cell.
  if (shapes == gUnitIconShapes && frame < kNarrowIconFrames && width < kIconCellWidth) width = kNarrowIconWidth;
  const bool wide = width > kIconCellWidth;
  // For x = 100 a wide icon is drawn at 40, or at 220 mirrored; a single-cell one at 100, or at
  // 160 mirrored. Both pairs lie evenly about x + 30, the middle of the cell.
  const i32 at = wide ? (mirrored ? x + 2 * kIconCellWidth : x - kIconCellWidth) : (mirrored ? x + kIconCellWidth : x);
  if (mirrored) {
    DrawShapeFlip(view, shapes, frame, at, y);
  } else {
    DrawShape(view, shapes, frame, at, y, __LINE__, kModule);
  }
  return at;
}
