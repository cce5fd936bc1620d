/*
 * Puts units on the map and takes them off, keeps the current player's list of waiting units, and
 * lights the hexes open to a choice. CanPlaceUnitYN decides about a hex and names the transport
 * needed; PlaceUndeployedUnit then applies that answer to gUndeployedUnitPtr, and TakeUnitOffMap
 * undoes it. RebuildUndeployedList refills gUndeployedList and picks gUndeployedUnitPtr from it.
 * Choosing a ship for a cap fighter is a mode of its own, entered by BeginCapShipChoice and left
 * through EndCapShipChoice. The scenario editor and campaign transit change the rules at many of
 * these steps, above all for deploy hexes and transport pools.
 */
#include "screens/placement.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "screens/deploy_state.h"
#include "screens/entrench.h"
#include "screens/gamescr.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "screens/purchase.h"
#include "world/hexgrid.h"
#include "world/map.h"
#include "world/movecost.h"
#include "world/movement.h"
#include "world/orderflags.h"
#include "world/scenario_state.h"
#include "world/turn_state.h"
#include "world/unitrules.h"
#include "world/units.h"

namespace {

constexpr u8 kClassArmour = 1;  // entrenches at most kArmourEntrenchLimit when placed
constexpr u8 kArmourEntrenchLimit = 2;
constexpr u32 kListedClasses = 20;  // the waiting list's order: classes 0..19
constexpr u8 kOwnableTerrains[] = {kTerrainCity, kTerrainPort, kTerrainPort2, kTerrainAirfield, kTerrainAirbase};

bool InEditorYN() { return IsGameModeYN(kModeScenarioEditor); }
bool InTransitYN() { return IsGameModeYN(kModeCampaignTransit); }

bool AirCellFreeYN(u16 x, u16 y) { return GetUnitAtHex(x, y, kLayerAir) == nullptr; }
bool GroundCellFreeYN(u16 x, u16 y) { return GetUnitAtHex(x, y, kLayerGround) == nullptr; }

// Whether equipment of this id may enter the terrain under the ground condition.
bool EquipCanEnterYN(u32 equip, u8 terrain, u32 ground) {
  const EquipRec* e = GetEquip(equip);
  return e != nullptr && IsEnterableCostYN(GetMoveCost(e->moveMode, terrain, ground));
}

// Judges the unit's own equipment, not the mount or transport it is using, because the question is
// whether it could stand there by itself.
bool OwnCanEnterYN(const UnitRec* unit, u8 terrain, u32 ground) {
  const EquipRec* e = GetUnitBaseEquip(unit);
  return e != nullptr && IsEnterableCostYN(GetMoveCost(e->moveMode, terrain, ground));
}

bool IsValidTransportYN(u16 equip) { return equip != kNoEquip && equip < gEquipCount; }

UnitRec* CurrentPlayersUnit(u32 slot) {
  if (gCurrentPlayer >= kPlayerCount || slot >= kUnitSlotCount) return nullptr;
  return &gUnits[slot][gCurrentPlayer];
}

// A unit without equipment gets kListedClasses, a value the class loop of AppendWaitingUnits does
// not reach, so it is left out of the list.
u32 CurrentClassOf(const UnitRec& unit) {
  const EquipRec* e = GetCurEquip(&unit);
  return e != nullptr ? e->unitClass : kListedClasses;
}

// Strength 0 marks an empty slot, so offMap alone does not make a unit a waiting one.
bool IsWaitingYN(const UnitRec& unit) { return unit.strength != 0 && unit.offMap != 0; }

// Appends the current player's waiting units, class by class and slot by slot.
template <typename Filter>
void AppendWaitingUnits(Filter keep) {
  if (gCurrentPlayer >= kPlayerCount) return;
  // Rescanning the slots for each class does the sorting: with class 2 in slot 3 and class 1 in
  // slot 9, the list reads 9, 3. The count is not reset here; the caller does that.
  for (u32 unitClass = 0; unitClass < kListedClasses; ++unitClass) {
    for (u32 slot = 0; slot < kUnitSlotCount && gUndeployedCount < kUnitSlotCount; ++slot) {
      const UnitRec& unit = gUnits[slot][gCurrentPlayer];
      if (!IsWaitingYN(unit) || CurrentClassOf(unit) != unitClass || !keep(unit)) continue;
      gUndeployedList[gUndeployedCount++] = static_cast<u16>(slot);
    }
  }
}

void Embark(UnitRec* unit, u16 transport) {
  unit->embarkEquip = transport;
  unit->mode = kModeEmbarked;
}

// A land unit takes the terrain's entrenchment; armour digs in only so far.
void EntrenchOnPlacement(UnitRec* unit, u8 terrain) {
  u8 entrench = terrain < kTerrainCount ? gTerrainEntrenchment[terrain] : 0;
  const EquipRec* own = GetUnitBaseEquip(unit);
  // The limit only lowers: terrain worth 5 gives armour 2, while terrain worth 1 still gives 1.
  if (own != nullptr && own->unitClass == kClassArmour) entrench = std::min(entrench, kArmourEntrenchLimit);
  unit->entrench = entrench;
}

void LandOnCarrierIfAny(UnitRec* plane, u16 x, u16 y) {
  DebugPrint("is plane.\n");
  if (UnitRec* carrier = FindCarrierForPlane(plane, x, y); carrier != nullptr) {
    DebugPrint("Found a carrier.\n");
    LandPlaneOnCarrier(plane, carrier);
  } else {
    DebugPrint("Counldn't find valid carrier.\n");
  }
}

// The fighters over a ship follow it to its new hex; one that cannot stay in the air there
// leaves the patrol.
void MoveCapAlong(UnitRec* ship, u16 x, u16 y) {
  gShownMap = gMap;
  for (u32 i = 0; i < kCapCount; ++i) {
    UnitRec* fighter = GetCapUnit(ship, i);
    if (fighter == nullptr) continue;
    u16 fx = x, fy = y;
    u16 unused = kNoEquip;
    // Each fighter keeps its direction, one step from the ship's new hex. Outside the editor
    // CanPlaceUnitYN also demands one of the current player's deploy hexes, so a fighter can lose
    // its patrol for that reason as well as for a taken air cell.
    if (!StepHex(fighter->capDirection, &fx, &fy) || !CanPlaceUnitYN(fighter, fx, fy, &unused)) {
      RemoveFromCap(fighter);
      continue;
    }
    // The old cell must be left before x and y change; EnterUnitMapCell then goes by the new
    // position.
    LeaveUnitMapCell(fighter, fighter->x, fighter->y, kLayerAir);
    fighter->x = fx;
    fighter->y = fy;
    EnterUnitMapCell(fighter);
  }
}

// The pool of the transport class, or null for equipment of another class.
u8* PoolOf(u32 owner, u16 transport) {
  const EquipRec* e = GetEquip(transport);
  if (e == nullptr || owner >= kPlayerCount) return nullptr;
  // A pointer into gScenario is returned so that the caller can take from the pool in place.
  if (e->unitClass == kClassAirTransport) return &gScenario.airTransports[owner];
  if (e->unitClass == kClassSeaTransport) return &gScenario.seaTransports[owner];
  return nullptr;
}

void HighlightHexForAll(u16 x, u16 y) {
  // The ship's position comes from its record and may lie off the map, so it is checked before the
  // hex is looked up.
  if (x >= gMap.width || y >= gMap.height) return;
  HexRec* hex = GetHex(x, y);
  for (u8& h : hex->highlight) h = kHighlightLit;
}

// The editor and the game keep their selected unit in different globals.
UnitRec* CapChoiceFighter() { return InEditorYN() ? gDeploySelectedUnit : gSelectedUnit; }

// Rebuilds the waiting list when a removed carrier sent its planes off the map.
void OnUnitsSentOffMap() { RebuildUndeployedList(); }

}  // namespace

bool CanPlaceUnitYN(UnitRec* unit, u16 x, u16 y, u16* transportEquip) {
  *transportEquip = kNoEquip;
  // The transport was set to kNoEquip before this test, so a refusal here does not leave the
  // caller with an old value.
  if (unit == nullptr || !IsHexInMapInteriorYN(x, y)) return false;
  const HexRec* hex = GetHex(x, y);
  if (hex->owner == kTrueNeutralOwner) return false;
  if (!InEditorYN()) {
    i32 player = -1;
    // A negative answer refuses the hex, and the editor skips the whole test. Only the current
    // player's own entries yield an index into the deploy list.
    if (FindDeployHex(x, y, &player) < 0) {
      DebugPrint(
          "You can't put a unit here because it's a deploy hex for someone else (or it isn't even a deploy hex. "
          "sheesh). Chump.\n");
      return false;
    }
  }
  // A plane needs nothing but a free air cell; terrain and ground condition don't count for it.
  if (IsPlaneYN(unit)) return AirCellFreeYN(x, y);
  const EquipRec* own = GetUnitBaseEquip(unit);
  if (own == nullptr) return false;
  const EquipRec* organic = unit->mountEquip != kNoEquip ? GetEquip(unit->mountEquip) : nullptr;
  const u32 owner = unit->owner < kPlayerCount ? unit->owner : 0;
  const bool airDropTime = InEditorYN() || InTransitYN();
  // Tested before the ground cell, so in the editor or in transit an air-drop unit goes into an
  // air transport even where it could stand on the ground. A mount must be air-transportable too,
  // and outside the editor the owner's pool must not be empty.
  if (airDropTime && EquipHasSpecialYN(own, kSpecialAirDrop) && own->transportable >= kTransportableByAir &&
      (organic == nullptr || organic->transportable >= kTransportableByAir) &&
      (InEditorYN() || gScenario.airTransports[owner] != 0) && AirCellFreeYN(x, y)) {
    *transportEquip = gScenario.airTransportEquip[owner];
    return true;
  }
  if (!GroundCellFreeYN(x, y)) return false;
  // A transportable land unit on water needs a sea transport. Outside the editor an empty pool
  // refuses at once; a transport that can't enter the hex leaves the decision to the unit's own
  // move cost below.
  if (!IsShipYN(unit) && IsWaterTerrainYN(hex->terrain) && own->transportable > 0) {
    if (!InEditorYN() && gScenario.seaTransports[owner] == 0) return false;
    const EquipRec* sea = GetEquip(gScenario.seaTransportEquip[owner]);
    if (sea != nullptr && GetMoveCost(sea->moveMode, hex->terrain, gGroundCondition) <= kMoveCostFirstStep) {
      *transportEquip = gScenario.seaTransportEquip[owner];
      return true;
    }
  }
  return IsEnterableCostYN(GetMoveCost(own->moveMode, hex->terrain, gGroundCondition));
}

void PlaceUndeployedUnit(u16 x, u16 y, u16 transportEquip) {
  UnitRec* unit = gUndeployedUnitPtr;
  if (unit == nullptr) return;
  unit->x = x;
  unit->y = y;
  unit->offMap = 0;
  if (IsValidTransportYN(transportEquip)) {
    // The editor embarks units without touching the pools, as CanPlaceUnitYN ignores them there;
    // transit takes one transport from the pool.
    if (InEditorYN()) {
      Embark(unit, transportEquip);
    } else if (InTransitYN()) {
      // The test for more than 0 keeps the unsigned byte from wrapping round to 255.
      if (u8* pool = PoolOf(unit->owner, transportEquip); pool != nullptr && *pool > 0) --*pool;
      Embark(unit, transportEquip);
    }
  }
  // This must stay after Embark: TakeUnitOffMap tells air from sea transport by IsPlaneYN, so a
  // unit just put into an air transport counts as a plane here and gets no entrenchment.
  const bool plane = IsPlaneYN(unit);
  gAirLayerShown = plane ? 1 : 0;
  if (plane) {
    LandOnCarrierIfAny(unit, x, y);
  } else if (!IsShipYN(unit)) {
    EntrenchOnPlacement(unit, GetHexTerrain(x, y));
  }
  // The carrier landing comes first so that this test sees its result; a unit that is not on the
  // map must not claim a cell.
  if (!IsUnitOnMapYN(unit)) return;
  EnterUnitMapCell(unit);
  if (InTransitYN()) return;
  // The unit first leaves any patrol it belonged to, then the fighters over it are moved to its
  // new hex. Transit returns before both steps.
  RemoveFromCap(unit);
  MoveCapAlong(unit, x, y);
}

// The pool stops at kMaxTransportPool: a full one is returned unchanged.
u8 AddToTransportPool(u8 pool) { return pool < kMaxTransportPool ? static_cast<u8>(pool + 1) : pool; }

void TakeUnitOffMap(UnitRec* unit) {
  if (unit == nullptr) return;
  gUndeployedUnitPtr = unit;
  // The flag is set before the rebuild so that the new unit map is made with the unit already off
  // it; the position is cleared only afterwards.
  unit->offMap = 1;
  RebuildUnitMap();
  unit->x = kUnplacedPos;
  unit->y = kUnplacedPos;
  if (unit->mode == kModeEmbarked) {
    if (!InEditorYN() && unit->owner < kPlayerCount) {
      // IsPlaneYN is asked while the unit is still embarked, which is what picks the air or the
      // sea pool; clearing embarkEquip or mode earlier would lose that. The editor refunds nothing
      // because it charged nothing.
      u8& pool = IsPlaneYN(unit) ? gScenario.airTransports[unit->owner] : gScenario.seaTransports[unit->owner];
      pool = AddToTransportPool(pool);
    }
    unit->embarkEquip = kNoEquip;
  }
  unit->mode = kModeOwn;
}

void ClampUndeployedTop() {
  // A top left over from a longer list would make the carousel read past this one.
  if (gUndeployedCount == 0) {
    gUndeployedTop = 0;
  } else if (gUndeployedTop >= gUndeployedCount) {
    // With 3 units left, a top of 5 becomes 2, the last index.
    gUndeployedTop = static_cast<u16>(gUndeployedCount - 1);
  }
}

UnitRec* RebuildUndeployedList() {
  // Both append functions add to the list, so the count must go back to 0 here or units would be
  // listed twice.
  gUndeployedCount = 0;
  if (InTransitYN()) {
    AppendOffMapPurchasedUnits();
  } else {
    AppendWaitingUnits([](const UnitRec&) { return true; });
  }
  ClampUndeployedTop();
  // Row 1 holds the unit at gUndeployedTop; with an empty list the pointer becomes null.
  gUndeployedUnitPtr = GetUndeployedListUnit(1);
  return gUndeployedUnitPtr;
}

void AppendOffMapPurchasedUnits() {
  // Units the map does not allow wait out this scenario: ships on a land map, for one.
  AppendWaitingUnits([](const UnitRec& unit) {
    // The equipment in use is what the restriction is tested on: the mount when mounted, the
    // transport when embarked, otherwise the unit's own.
    const u16 current = unit.mode == kModeMounted    ? unit.mountEquip
                        : unit.mode == kModeEmbarked ? unit.embarkEquip
                                                     : unit.equip;
    return !IsEquipmentRestrictedYN(current, true);
  });
}

UnitRec* GetUndeployedListUnit(u32 row) {
  const u32 count = std::min<u32>(gUndeployedCount, kUnitSlotCount);
  if (count == 0 || row >= kCarouselRows) return nullptr;
  // Short lists leave rows blank so that no unit shows twice in rows 0 to 2: a single unit stands
  // in row 1, two units in rows 1 and 2.
  if (count == 1 && row != 1) return nullptr;
  if (count == 2 && row == 0) return nullptr;
  // Adding count before taking 1 keeps the unsigned sum from going below zero. With 5 units and
  // top 0, row 0 gives 4, row 1 gives 0 and row 2 gives 1.
  const u32 index = (gUndeployedTop % count + row + count - 1) % count;
  return CurrentPlayersUnit(gUndeployedList[index]);
}

bool CanUseTransportYN(const UnitRec* unit, bool needAir) {
  const EquipRec* own = GetUnitBaseEquip(unit);
  if (own == nullptr) return false;
  // The transportable values are ordered: 0 bars transport, and kTransportableByAir or more allows
  // air as well. A mounted unit passes only if its mount passes the same test.
  const auto allows = [needAir](u8 t) { return t != 0 && (!needAir || t >= kTransportableByAir); };
  if (!allows(own->transportable)) return false;
  if (unit->mountEquip == kNoEquip) return true;
  const EquipRec* organic = GetEquip(unit->mountEquip);
  return organic != nullptr && allows(organic->transportable);
}

bool CanSwitchTransportHereYN(UnitRec* unit, u8* mode, u8* air) {
  *mode = kModeOwn;
  *air = 0;
  if (unit == nullptr || gCurrentPlayer >= kPlayerCount) return false;
  const u8 terrain = GetHexTerrain(unit->x, unit->y);
  const u16 seaType = gScenario.seaTransportEquip[gCurrentPlayer];
  const u16 airType = gScenario.airTransportEquip[gCurrentPlayer];
  // The switch is judged on dry ground whatever gGroundCondition says, unlike the placement test.
  const bool ownEnters = OwnCanEnterYN(unit, terrain, kGroundDry);
  // Embarked and a plane means riding an air transport. The unit comes down to the ground layer,
  // on its own if the terrain allows, otherwise in a sea transport; *mode tells the caller which.
  if (unit->mode == kModeEmbarked && IsPlaneYN(unit)) {
    if (!GroundCellFreeYN(unit->x, unit->y)) return false;
    if (ownEnters) return true;
    if (seaType != kNoEquip && EquipCanEnterYN(seaType, terrain, kGroundDry)) {
      *mode = kModeEmbarked;
      return true;
    }
    return false;
  }
  // What remains embarked is in a sea transport. It can only change to an air transport, and only
  // where it couldn't stand by itself.
  if (unit->mode == kModeEmbarked) {
    if (ownEnters) return false;
    if (AirCellFreeYN(unit->x, unit->y) && CanUseTransportYN(unit, true)) {
      *mode = kModeEmbarked;
      *air = 1;
      return true;
    }
    return false;
  }
  // A unit not embarked is offered the air transport first and the sea transport second, so where
  // both would do, air wins.
  if (IsShipYN(unit) || IsPlaneYN(unit)) return false;
  if (airType != kNoEquip && AirCellFreeYN(unit->x, unit->y) && CanUseTransportYN(unit, true)) {
    *mode = kModeEmbarked;
    *air = 1;
    return true;
  }
  if (IsValidTransportYN(seaType) && CanUseTransportYN(unit, false) && EquipCanEnterYN(seaType, terrain, kGroundDry)) {
    *mode = kModeEmbarked;
    return true;
  }
  return false;
}

i32 FindDeployHex(u16 x, u16 y, i32* player) {
  *player = -1;
  u32 lister = 0, index = 0;
  // The player who lists the hex is reported even when it is not the current one; the return value
  // is an index only for the current player's own entries.
  if (!FindDeployHexEntry(x, y, &lister, &index)) return kNotADeployHex;
  *player = static_cast<i32>(lister);
  return lister == gCurrentPlayer ? static_cast<i32>(index) : kOtherPlayersDeployHex;
}

u8 GetVictoryValueAt(u16 x, u16 y, u8* owner) {
  *owner = 255;
  const HexRec* hex = GetHex(x, y);
  // A signed owner of -1 also turns into 255, the value given for a hex without victory points, so
  // the return value must be used to tell the two apart.
  if (hex->victoryValue != 0) *owner = static_cast<u8>(hex->owner);
  return hex->victoryValue;
}

bool IsNationOfPlayerYN(u32 player, u8 nation) {
  if (player >= kPlayerCount) return false;
  // The stored count is held to the array's room before it bounds the loop.
  const u32 count = std::min<u32>(gScenario.nationCount[player], kMaxNationsPerPlayer);
  for (u32 k = 0; k < count; ++k) {
    if (gScenario.nations[k][player] == nation) return true;
  }
  return false;
}

bool IsOwnableTerrainYN(u8 terrain) {
  return std::find(std::begin(kOwnableTerrains), std::end(kOwnableTerrains), terrain) != std::end(kOwnableTerrains);
}

u8 GetLayNation(u32 player) {
  if (player >= kPlayerCount) return kNoNation;
  // The choice outlives the scenario it was made in; past this side's list it means the first.
  const u32 count = std::min<u32>(gScenario.nationCount[player], kMaxNationsPerPlayer);
  const u32 k = gLayNationIndex[player] < count ? gLayNationIndex[player] : 0;
  return gScenario.nations[k][player];
}

void HighlightDeployHexes(u32 player) {
  if (player >= kPlayerCount || gMap.hexes == nullptr) return;
  // Lights are only added here; callers that want nothing else lit run ClearHexHighlights first,
  // as EndCapShipChoice does.
  const u32 count = std::min<u32>(gScenario.deployHexCount[player], kDeployHexRoom);
  for (u32 i = 0; i < count; ++i) {
    const DeployHexRec& entry = gScenario.deployHexes[i][player];
    // Entries come from files: one off the map names no hex.
    if (entry.x >= gMap.width || entry.y >= gMap.height) continue;
    GetHex(static_cast<u16>(entry.x), static_cast<u16>(entry.y))->highlight[player] = kHighlightLit;
  }
}

void HighlightVictoryHexes(u32 player) {
  if (player >= kPlayerCount || gMap.hexes == nullptr) return;
  const u32 total = u32{gMap.width} * gMap.height;
  for (u32 i = 0; i < total; ++i) {
    HexRec& hex = gMap.hexes[i];
    if (hex.victoryValue != 0 && hex.owner == static_cast<i8>(player)) hex.highlight[player] = kHighlightLit;
  }
}

void ClearHexHighlights() {
  if (gMap.hexes == nullptr) return;
  const u32 total = u32{gMap.width} * gMap.height;
  for (u32 i = 0; i < total; ++i) {
    for (u8& h : gMap.hexes[i].highlight) h = kHighlightNone;
  }
}

void BeginCapShipChoice() {
  gDeployMode = kDeployCapShipChoice;
  gFogShown = 1;
  // The old lights must go before the candidates are lit, or deploy hexes would look like ships to
  // choose.
  ClearHexHighlights();
  DebugPrint("Looking for ships to go on cap...\n");
  // The candidates are those the caller's FindCapShips just found.
  for (UnitRec* ship : gCapCandidates) {
    if (ship == nullptr) continue;
    DebugPrint("Found a ship to go on cap..\n");
    HighlightHexForAll(ship->x, ship->y);
  }
}

void ChooseCapShipAt(u16 x, u16 y) {
  UnitRec* fighter = CapChoiceFighter();
  if (fighter != nullptr) {
    for (u32 i = 0; i < kCapCount; ++i) {
      UnitRec* ship = gCapCandidates[i];
      // gCapCandidateSlots runs parallel to gCapCandidates and holds the cap slot for the ship of
      // the same index. A click on a hex without a candidate adds nothing, yet the choice still
      // ends below.
      if (ship != nullptr && ship->x == x && ship->y == y) AddToCap(ship, fighter, gCapCandidateSlots[i]);
    }
  }
  if (InTransitYN()) {
    // The phase keeps its deployment hexes lit: the game screen's deselection would light the
    // visible ones instead.
    gSelectedUnit = nullptr;
  } else if (!InEditorYN()) {
    DeselectUnit();
  }
  DebugPrint("Added plane to cap.\n");
  EndCapShipChoice();
}

void EndCapShipChoice() {
  if (InEditorYN() || InTransitYN()) {
    if (InEditorYN()) gFogShown = 0;
    ClearHexHighlights();
    HighlightDeployHexes(gCurrentPlayer);
    // Transit goes back to placing while units are still waiting; the editor, and transit with an
    // empty list, go back to selecting.
    gDeployMode = InTransitYN() && gUndeployedCount > 0 ? kDeployPlaceUndeployed : kDeploySelectMove;
    if (InTransitYN()) gSelectedUnit = nullptr;
    gRedrawNeeded = 1;
    return;
  }
  gFogShown = 1;
  gDeployMode = kDeploySelectMove;
  DeselectUnit();
}

u32 CountUnitsForPurchase(u32 player) {
  if (player >= kPlayerCount) return 0;
  u32 n = 0;
  // The auxiliary count stops at the first empty slot, while the core slots are counted across
  // gaps: with slots 80, 81 and 83 filled, this loop adds 2.
  for (u32 slot = kFirstAuxSlot; slot < kUnitSlotCount && gUnits[slot][player].strength != 0; ++slot) ++n;
  for (u32 slot = 0; slot < kCoreSlotCount; ++slot) n += gUnits[slot][player].strength != 0 ? 1 : 0;
  return n;
}

u32 CountAuxUnitsWithReserve(u32 player) {
  if (player >= kPlayerCount) return 0;
  // The last slot counted is 80 + auxSlots itself; a full table would put it past the end.
  const u32 last = std::min<u32>(kFirstAuxSlot + gPlayers[player].auxSlots, kUnitSlotCount - 1);
  u32 n = 0;
  for (u32 slot = kFirstAuxSlot; slot <= last; ++slot) n += gUnits[slot][player].strength != 0 ? 1 : 0;
  // Reinforcements still to come count towards the total in play but not in the editor.
  if (!InEditorYN()) n += gScenario.reinforcements[player];
  return n;
}

u32 CountCoreUnits(u32 player) {
  if (player >= kPlayerCount) return 0;
  // Only the core slots granted to the player are searched, held to the size of the core part of
  // the table.
  const u32 end = std::min<u32>(gPlayers[player].coreSlots, kCoreSlotCount);
  u32 n = 0;
  for (u32 slot = 0; slot < end; ++slot) n += gUnits[slot][player].strength != 0 ? 1 : 0;
  return n;
}

// Until this has run, sending a removed carrier's planes off the map does not refresh the waiting
// list or gUndeployedUnitPtr.
void InstallPlacementHooks() { gUnitsSentOffMapHook = &OnUnitsSentOffMap; }
