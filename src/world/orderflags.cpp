/*
 * Works out which orders the selected unit may be given and leaves the answers in
 * gUnitActionEnabled, one flag per order. UpdateUnitActionFlags clears the table, stops early for
 * a unit that cannot take orders, and otherwise lets SetFlags ask one rule per order. The
 * carrier-or-cap rule may run FindCapShips, which refills the shared gCapCandidates arrays, so
 * CountCapShips reports on the latest search. CanUpgradeSelectedUnitYN reads gSelectedUnit instead
 * of a parameter; it fits the other flags because the update goes on only when its unit is the
 * selected one.
 */
#include "world/orderflags.h"

#include "engine/equip.h"
#include "screens/gamescreen_state.h"
#include "screens/mapview_state.h"
#include "world/hexgrid.h"
#include "world/movestate.h"
#include "world/turn_state.h"
#include "world/undo.h"
#include "world/unitrules.h"

u8 gUnitActionEnabled[kUnitActionCount];  // the orders the selected unit may be given
UnitRec* gCapCandidates[kCapCount];       // filled by FindCapShips
u8 gCapCandidateSlots[kCapCount];         // their directions to the fighter

namespace {

// Directions 2 and 6 are left out: these six numbers reach the six neighbours of a hex.
constexpr u8 kNeighbourDirs[] = {0, 1, 3, 4, 5, 7};
constexpr u8 kClassAntiTank = 7;  // never upgrades
constexpr u32 kTooManyEnemies = 3;

u8 ClassOf(const EquipRec* equip) { return equip != nullptr ? equip->unitClass : 0xFF; }

bool IsPortYN(u8 t) { return t == kTerrainPort || t == kTerrainPort2; }
bool IsAirfieldYN(u8 t) { return t == kTerrainAirfield || t == kTerrainAirbase; }

// The second argument is the state wanted, the opposite of the present one: a submerged submarine
// asks for 0, a surfaced one for 1.
bool MayToggleMountOrDiveYN(UnitRec* unit) {
  if (CanToggleMountYN(unit)) return true;
  return ClassOf(GetCurEquip(unit)) == kClassSubmarine && CanSetSubmergedYN(unit, unit->submerged != 0 ? 0 : 1);
}

bool MayEmbarkOrDebarkYN(UnitRec* unit) {
  if (unit->mode != kModeEmbarked) return CanSetTransportModeYN(unit, kModeEmbarked);
  return unit->moved == 0 && unit->done == 0 && FindDebarkHexes(unit);
}

// Old damage turns are enough by themselves; otherwise some of the missing strength must not be
// permanent. With a maximum of 10 and a strength of 7, 3 are missing: a permanent loss of 1 allows
// repair, a permanent loss of 3 does not.
bool MayRepairYN(const UnitRec* unit) {
  if (!IsRepairableShipYN(unit) || unit->attacked != 0 || unit->moved != 0) return false;
  if (CountUnitsAround(unit, true, false) >= kTooManyEnemies) return false;
  const EquipRec* equip = GetCurEquip(unit);
  const i32 missing = (equip != nullptr ? equip->maxStrength : 0) - unit->strength;
  return unit->damageTurns != 0 || unit->permanentLoss < missing;
}

// A unit with container room returns before the search, so the candidate arrays then keep what an
// earlier search left in them.
bool MayUseCarrierOrCapYN(const UnitRec* unit) {
  const EquipRec* equip = GetCurEquip(unit);
  if (equip != nullptr && equip->containerMax != 0) return true;
  return FindCapShips(unit) || GetCapOf(unit) != nullptr;
}

void SetFlags(UnitRec* unit) {
  u8* f = gUnitActionEnabled;
  f[kActionCloseMenu] = 1;
  f[kActionRename] = 1;
  // The two amounts are required outputs that nobody reads here; only whether a replacement is
  // possible matters.
  u32 experience = 0;
  u32 cost = 0;
  f[kActionReplacements] = ComputeReplacements(unit, &experience, &cost, false) != 0;
  f[kActionEliteReplacements] = ComputeReplacements(unit, &experience, &cost, true) != 0;
  f[kActionUpgrade] = CanUpgradeSelectedUnitYN();
  f[kActionDisband] = unit->moved == 0 && unit->attacked == 0;
  u8 fuel = 0;
  u8 ammo = 0;
  f[kActionResupply] = ComputeResupply(unit, &fuel, &ammo);
  f[kActionUndo] = HasMovedSinceUndoYN(unit);
  f[kActionMountOrDive] = MayToggleMountOrDiveYN(unit);
  f[kActionEmbarkOrDebark] = MayEmbarkOrDebarkYN(unit);
  f[kActionRepair] = MayRepairYN(unit);
  f[kActionCarrierOrCap] = MayUseCarrierOrCapYN(unit);
}

}  // namespace

void UpdateUnitActionFlags(UnitRec* unit) {
  // Cleared before the checks, so a null, finished or foreign unit leaves every order off, closing
  // the menu and renaming included.
  for (u8& flag : gUnitActionEnabled) flag = 0;
  if (unit == nullptr || gStrategicMapOn != 0 || unit != gSelectedUnit || unit->owner != gCurrentPlayer) return;
  if (unit->strength == 0 || unit->done != 0 || unit->offMap != 0) return;
  SetFlags(unit);
  if (gMapHoverRefreshHook != nullptr) gMapHoverRefreshHook();
}

bool FindCapShips(const UnitRec* fighter) {
  // Emptied before the fighter is checked, so a refused search cannot leave another fighter's
  // ships in the list.
  for (u32 i = 0; i < kCapCount; ++i) {
    gCapCandidates[i] = nullptr;
    gCapCandidateSlots[i] = 0;
  }
  if (fighter == nullptr || !IsUnitOnMapYN(fighter) || ClassOf(GetCurEquip(fighter)) != kClassFighter) return false;
  u32 found = 0;
  auto consider = [&](u16 x, u16 y, u8 direction) {
    UnitRec* ship = GetUnitAtHex(x, y, kLayerGround);
    // The test on found keeps the writes below inside the arrays; ships beyond kCapCount are
    // dropped.
    if (ship == nullptr || ship->owner != fighter->owner || found >= kCapCount) return;
    const u8 c = ClassOf(GetCurEquip(ship));
    if (c != kClassHeavyShip && c != kClassCarrier) return;
    gCapCandidates[found] = ship;
    gCapCandidateSlots[found] = direction;
    ++found;
  };
  for (u8 dir : kNeighbourDirs) {
    u16 x = fighter->x;
    u16 y = fighter->y;
    // Adding 4 turns the direction round, since the slot is seen from the ship: a ship found in
    // direction 1 is stored with 5.
    if (StepHex(dir, &x, &y)) consider(x, y, static_cast<u8>((dir + 4) % kDirCount));
  }
  // The fighter's own hex comes last, so neighbouring ships take the slots first.
  consider(fighter->x, fighter->y, kCapSameHex);
  return found != 0;
}

u32 CountCapShips() {
  u32 count = 0;
  for (const UnitRec* ship : gCapCandidates) count += ship != nullptr ? 1 : 0;
  return count;
}

bool CanUpgradeSelectedUnitYN() {
  const UnitRec* unit = gSelectedUnit;
  if (unit == nullptr || unit->moved != 0 || GetContainer(unit) != nullptr) return false;
  if (CountUnitsAround(unit, true, false) != 0) return false;
  const HexRec* hex = GetHex(unit->x, unit->y);
  if (hex->owner != static_cast<i8>(gCurrentPlayer) || hex->bombed != 0) return false;
  const u8 c = ClassOf(GetCurEquip(unit));
  const u8 t = hex->terrain;
  // Has to come before the general ship test, which turns away the ships of other classes.
  if (c == kClassFirstShip) return IsPortYN(t);
  if (IsShipYN(unit) || c == kClassAntiTank) return false;
  if (IsPlaneYN(unit)) return IsAirfieldYN(t);
  return t == kTerrainCity || IsPortYN(t) || IsAirfieldYN(t);
}
