/*
 * Decides what a side may buy, prices purchases and upgrades, and turns the choices made on the
 * purchase screen into unit records. The selection lives in shared globals: owned slot and strip
 * row, nation tab, class, chosen equipment and chosen transport. Changing tab or class rebuilds
 * the buyable list, picks its first entry and then recomputes whether buying is allowed, which the
 * price functions read. Buying runs from price to free slot, filled record, rebuilt unit list and
 * prestige charge. During play it ends by leaving for the map to place the unit; in the editor and
 * campaign transit the unit stays off the map.
 */
#include "screens/purchase.h"

#include <cstdlib>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/dlgout.h"
#include "engine/draw.h"
#include "engine/equip.h"
#include "engine/graph.h"
#include "engine/prefs.h"
#include "engine/pump.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/texts.h"
#include "engine/tools.h"
#include "screens/deploy.h"
#include "screens/deploy_state.h"
#include "screens/gamescreen_state.h"
#include "screens/menucmds.h"
#include "screens/purchase_state.h"
#include "screens/purchasescr.h"
#include "world/combat.h"
#include "world/counters.h"
#include "world/equipavail.h"
#include "world/fog.h"
#include "world/map_state.h"
#include "world/scenario_state.h"
#include "world/scenfile.h"
#include "world/turn_state.h"
#include "world/units.h"

namespace {

constexpr const char* kModule = "purchase";
constexpr u32 kButtonPressedFrame = 30;
constexpr u32 kButtonUpFrame = 31;
constexpr u32 kListedClassCount = 20;   // equipment classes 0..19, the list's order
constexpr u8 kFirstSeaAirClass = 8;     // classes from here are shown on the sea and air page
constexpr u8 kMapTypeNoWater = 0;       // ships cannot be used
constexpr u8 kMapTypeAirOnly = 1;       // only aircraft and ships
constexpr u8 kTowedMoveMode = 3;        // foot and towed movement: offered a transport
constexpr u8 kFootMoveMode = 4;
constexpr u32 kFifth = 5;               // a purchase adds one fifth
constexpr i32 kAuxLimit = 120;          // the editor grows the auxiliary range up to this less the reinforcements
constexpr u32 kNoRoomTitle = 73, kNoRoomText = 149;
constexpr u32 kCursorLand = 1, kCursorAir = 2, kCursorShip = 3;

// An out-of-range current player falls back to 0, so the result can index the per-player arrays.
u32 Player() { return gCurrentPlayer < kPlayerCount ? gCurrentPlayer : 0; }
bool InEditorYN() { return IsGameModeYN(kModeScenarioEditor); }
bool InTransitYN() { return IsGameModeYN(kModeCampaignTransit); }

// The nation at a tab of the current side; kNoNation past the side's nations (tab 5 included).
u8 TabNation(u8 tab) {
  const u32 p = Player();
  if (tab >= kMaxNationsPerPlayer || tab >= gScenario.nationCount[p]) return kNoNation;
  return gScenario.nations[tab][p];
}

// The full strength of the equipment, not that of a live unit; negative or unknown equipment gives
// 0 and so adds nothing to a price.
u32 Strength(i32 equip) {
  const EquipRec* e = equip >= 0 ? GetEquip(static_cast<u32>(equip)) : nullptr;
  return e != nullptr ? e->maxStrength : 0;
}

// The cost of one strength point: callers multiply it by a strength to get a price. Negative
// equipment costs 0.
u32 Step(i32 equip) { return equip >= 0 ? GetEquipPurchaseCost(static_cast<u32>(equip), kAnyNation, kAnyClass) : 0; }

i32 ClassOfEquip(i32 equip) {
  const EquipRec* e = equip >= 0 ? GetEquip(static_cast<u32>(equip)) : nullptr;
  return e != nullptr ? e->unitClass : -1;
}

// Prices are summed in 32 bits: a u16 sum could wrap round to a cheap price.
u16 FinishPrice(u32 price) {
  const u16 capped = price >= kNotPossible ? kNotPossible : static_cast<u16>(price);
  return capped < kNotPossible && InEditorYN() ? 0 : capped;
}

// Strength 0 marks an empty slot, so a selection whose unit has since gone yields null here;
// callers need no check of their own for that.
UnitRec* SelectedUnit() {
  if (gPurchaseSelectedSlot < 0) return nullptr;
  UnitRec* unit = GetUnit(static_cast<u32>(gPurchaseSelectedSlot), Player());
  return unit != nullptr && unit->strength != 0 ? unit : nullptr;
}

// Both parts are needed: gPurchaseWithTransport only says that the shown equipment may take a
// transport, while the equipment index says that one was picked.
bool ChosenTransportYN() { return gPurchaseWithTransport == 1 && gPurchaseTransportEquip >= 0; }

// Relies on gPurchaseAllowedYN being up to date, so UpdatePurchaseAllowed must run after any
// change of the shown equipment. While an upgrade is in progress nothing can be bought.
u16 PurchasePrice() {
  if (gPurchaseAllowedYN == 0 || gPurchaseSelectedEquip < 0 || gPurchaseUpgradeMode != 0) return kNotPossible;
  const u32 strength = Strength(gPurchaseSelectedEquip);
  u32 price = strength * Step(gPurchaseSelectedEquip);
  // The transport is priced at the unit's strength, not its own.
  if (ChosenTransportYN()) price += strength * Step(gPurchaseTransportEquip);
  // With strength 10, a unit step of 12 and a transport step of 3, the sum is 120 + 30 = 150, and
  // the fifth brings it to 180. The division drops any remainder.
  return FinishPrice(price + price / kFifth);
}

// Passes a row of refusals first, then adds up two independent changes, new equipment and a new
// transport. At least one must be a real change, otherwise the answer is kNotPossible rather than
// a price of 0.
u16 UpgradePrice() {
  const UnitRec* unit = SelectedUnit();
  if (unit == nullptr) return kNotPossible;
  // Outside the editor and campaign transit, upgrades need upgrade mode to be on.
  if (!InEditorYN() && !InTransitYN() && gPurchaseUpgradeMode == 0) return kNotPossible;
  // In campaign transit only units in core slots can be upgraded.
  if (InTransitYN() && gPurchaseSelectedSlot >= static_cast<i32>(kFirstAuxSlot)) return kNotPossible;
  // The tab on show must be the unit's own nation, and below, any chosen equipment must belong to
  // the class on show; otherwise the choice does not fit the selected unit.
  if (unit->nation != TabNation(gPurchaseNationTab)) return kNotPossible;
  const i32 chosen = gPurchaseSelectedEquip;
  if (chosen >= 0 && ClassOfEquip(chosen) != gPurchaseClass) return kNotPossible;
  const i32 own = GetEquip(unit->equip) != nullptr ? unit->equip : -1;
  const i32 transport = unit->mountEquip == kNoEquip ? -1 : unit->mountEquip;
  bool possible = false;
  u32 price = 0;
  // New equipment counts only when it differs from the present one and stays in the same class. At
  // strength 10 and step 12 it costs the full 120.
  if (chosen >= 0 && chosen != own && ClassOfEquip(chosen) == ClassOfEquip(own)) {
    price = Strength(chosen) * Step(chosen);
    possible = true;
  }
  // Every negative value becomes -1, the same mark used above for a unit without a transport, so
  // that none against none compares as no change.
  const i32 newTransport = gPurchaseTransportEquip >= 0 ? gPurchaseTransportEquip : -1;
  if (gPurchaseWithTransport == 1 && newTransport != transport) {
    if (own < 0) return kNotPossible;
    // No transport has no step: removing one adds nothing.
    price += Strength(own) * Step(newTransport);
    possible = true;
  }
  // An upgrade adds no fifth and gives nothing back for the old equipment.
  return possible ? FinishPrice(price) : kNotPossible;
}

// The equipment the screen shows: the chosen one, else the selected unit's own.
i32 ShownEquip(bool needBuyable) {
  if (gPurchaseSelectedEquip >= 0) return gPurchaseSelectedEquip;
  const UnitRec* unit = SelectedUnit();
  if (unit == nullptr || (needBuyable && gBuyableCount == 0)) return -1;
  return unit->equip;
}

// The editor adds an auxiliary slot when every one is taken, up to its limit; 255 when full.
u8 GrowEditorAuxSlots(u32 player) {
  PlayerRec& p = gPlayers[player];
  const i32 limit = kAuxLimit - static_cast<i32>(gScenario.reinforcements[player]);
  if (limit > static_cast<i32>(p.auxSlots) && p.auxSlots < kAuxSlotCount) {
    const u8 slot = static_cast<u8>(kFirstAuxSlot + p.auxSlots);
    ++p.auxSlots;
    return slot;
  }
  DebugPrint("No room for another aux unit; %d returned.(maxaux is %d)\n", kNoFreeSlot, p.auxSlots);
  DlgOut(TempText(kNoRoomTitle), kDlgOutCentre, TempText(kNoRoomText));
  return kNoFreeSlot;
}

// Core units look for a naval or a land place depending on the equipment. Only auxiliary purchases
// in the editor can create a slot when none is free, so call this only when the purchase is going
// ahead: it can change auxSlots.
u8 ChooseNewSlot(u32 player) {
  if (gPurchaseCore == 1) {
    return FindFreeUnitSlot(player, IsShipEquipYN(static_cast<u32>(gPurchaseSelectedEquip)) ? kSlotNavalCore : kSlotLandCore);
  }
  const u8 slot = FindFreeUnitSlot(player, kSlotAux);
  if (slot != kNoFreeSlot || !InEditorYN()) return slot;
  return GrowEditorAuxSlots(player);
}

void FillNewUnit(UnitRec& u, u8 slot, u32 player) {
  // Clears whatever an earlier unit left in the slot. Zero would be a real slot number in the slot
  // links, which is why those are set to kNoSlot further down.
  std::memset(&u, 0, sizeof u);
  const EquipRec& equip = gEquipment[gPurchaseSelectedEquip];
  u.equip = static_cast<u16>(gPurchaseSelectedEquip);
  u.mountEquip = ChosenTransportYN() ? static_cast<u16>(gPurchaseTransportEquip) : kNoEquip;
  u.embarkEquip = kNoEquip;
  u.offMap = 1;
  u.nation = TabNation(gPurchaseNationTab);
  u.mode = kModeOwn;
  u.strength = equip.maxStrength;
  u.fuel = equip.maxFuel;
  // Equipment without fuel of its own starts with its transport's full tank: own fuel 0 and a
  // transport holding 50 give 50.
  if (u.fuel == 0 && u.mountEquip != kNoEquip && GetEquip(u.mountEquip) != nullptr) u.fuel = GetEquip(u.mountEquip)->maxFuel;
  u.slot = slot;
  u.owner = static_cast<u8>(player);
  SetDefaultUnitName(slot, player);
  std::memset(u.carriedSlot, kNoSlot, sizeof u.carriedSlot);
  std::memset(u.capSlot, kNoSlot, sizeof u.capSlot);
  u.containerSlot = kNoSlot;
  u.capOfSlot = kNoSlot;
  u.ammo = equip.maxAmmo;
  u.x = kUnplacedPos;
  u.y = kUnplacedPos;
  u.spotted = 1;
  u.done = 1;  // a new unit does not act in the turn it is bought
  // Only a standalone scenario gives the handicap's veterans.
  const i8 bonus = gPlayers[player].experienceBonus;
  // The sign test matters because the bonus is signed and the level is not: -1 would be stored as
  // 255.
  if (gGameMode == kModeScenarioGame && bonus > 0) u.experienceLevel = static_cast<u8>(bonus);
}

// Keeps the list position i in the four tiles shown, moving the strip when needed.
void ShowListPosition(i32 i, u32 player) {
  i32 top = gOwnedListTop[player];
  const i32 tiles = static_cast<i32>(kOwnedStripTiles);
  if (i < top || i >= top + tiles) top = i < tiles ? 0 : i - (tiles - 1);
  gOwnedListTop[player] = static_cast<u8>(top);
  gPurchaseSelectedRow = i - top;
}

// Needs a freshly built gUnitList. When the screen was opened during play that list is empty, so
// the new unit is not found and the selection is cleared.
void SelectNewUnit(u8 slot, u32 player) {
  gPurchaseSelectedSlot = slot;
  const i32 i = FindUnitListIndex(slot);
  if (i < 0) {
    gPurchaseSelectedSlot = kNoPurchaseChoice;
    gPurchaseSelectedRow = kNoPurchaseChoice;
    return;
  }
  ShowListPosition(i, player);
}

u32 PlacingCursor(const UnitRec* unit) {
  if (IsPlaneYN(unit)) return kCursorAir;
  return IsShipYN(unit) ? kCursorShip : kCursorLand;
}

// Accepts null, for a command that comes without a button element.
void ResetButton(ElementRec* element) {
  if (element != nullptr) element->value = kButtonUpFrame;
}

// After a disband: the unit at the same list position (or the last) becomes the selection.
void SelectAfterDisband(i32 position, u32 player) {
  BuildUnitList(true);
  if (gUnitListCount == 0) {
    gPurchaseSelectedSlot = kNoPurchaseChoice;
    gPurchaseSelectedRow = kNoPurchaseChoice;
    gOwnedListTop[player] = 0;
    return;
  }
  const i32 count = gUnitListCount;
  const i32 tiles = static_cast<i32>(kOwnedStripTiles);
  if (position >= count) position = count - 1;
  if (position < 0) position = 0;
  i32 top = gOwnedListTop[player];
  if (top + tiles > count) top = count < tiles ? 0 : count - tiles;
  if (position < top || position >= top + tiles) top = position < tiles ? 0 : position - (tiles - 1);
  gOwnedListTop[player] = static_cast<u8>(top);
  SelectOwnedUnit(gUnitList[position], static_cast<u32>(position - top));
}

}  // namespace

void ClearPurchaseSelection() {
  gPurchaseSelectedSlot = kNoPurchaseChoice;
  gPurchaseWithTransport = 0;
  gPurchaseTransportChoice = kNoPurchaseEquip;
  gPurchaseTransportEquip = kNoPurchaseEquip;
}

i32 PurchaseScreenButtonDown(ElementRec* element) {
  element->value = kButtonPressedFrame;
  gRedrawNeeded = 1;
  return 0;
}

i32 PurchaseScreenDrawButton(ElementRec* element) {
  DrawShape(&gScreenView, gButtonShapes, static_cast<i32>(element->value), element->x, element->y, __LINE__, kModule);
  return 0;
}

// Unknown equipment counts as restricted, which also keeps the table access below in range.
bool IsEquipmentRestrictedYN(u32 equip, bool allowNaval) {
  if (equip >= gEquipCount || equip >= kEquipCapacity) return true;
  const u8 c = gEquipment[equip].unitClass;
  if (c >= kClassFirstShip && c <= kClassLastShip) return gMap.mapType == kMapTypeNoWater || !allowNaval;
  // The range stops before kClassAirTransport, so air transports fall through to the last test and
  // are barred from a type 1 map like land units.
  if (c >= kClassFirstPlane && c < kClassAirTransport) return false;
  return gMap.mapType == kMapTypeAirOnly;
}

void UpdateTransportOffer() {
  const i32 shown = ShownEquip(true);
  const EquipRec* e = shown >= 0 ? GetEquip(static_cast<u32>(shown)) : nullptr;
  gPurchaseWithTransport = e != nullptr && (e->moveMode == kTowedMoveMode || e->moveMode == kFootMoveMode) ? 1 : 0;
}

void UpdatePurchaseAllowed() {
  UpdateTransportOffer();
  const i32 shown = ShownEquip(false);
  if (shown < 0) {
    gPurchaseAllowedYN = 0;
    return;
  }
  // Campaign transit is passed as allowNaval, so outside the editor ships can be bought only
  // there. The editor skips the map test altogether.
  gPurchaseAllowedYN = InEditorYN() || !IsEquipmentRestrictedYN(static_cast<u32>(shown), InTransitYN()) ? 1 : 0;
}

// Returns to the first class last remembered for that page, since land and sea and air keep
// separate scroll positions.
void SetPurchasePageFromClass(u8 unitClass) {
  const bool land = unitClass < kFirstSeaAirClass;
  gPurchaseSeaAirPage = land ? 0 : 1;
  gPurchasePageFirstClass = land ? gPurchaseLandFirstClass : gPurchaseSeaFirstClass;
}

// The class is not looked at: gBuyableList must already have been built for the class wanted.
i32 GetBuyableEquipAt(u8 /*unitClass*/, i32 index) {
  if (index < 0 || static_cast<u32>(index) >= gBuyableCount) return -1;
  return gBuyableList[index];
}

// When neither tab nor class changes it returns early and keeps the chosen equipment and the list
// position. A new tab drops the chosen transport, because that belonged to the previous nation's
// list; a new class alone keeps it unless the class has nothing to buy.
void SelectPurchaseNationAndClass(u8 tab, u8 unitClass) {
  bool changed = false;
  if (tab != gPurchaseNationTab) {
    gPurchaseNationTab = tab;
    BuildBuyableEquipList(kClassOrganicTransport, TabNation(tab));
    gPurchaseTransportEquip = kNoPurchaseEquip;
    gPurchaseTransportChoice = kNoPurchaseEquip;
    if (gPurchaseSelectedEquip != kNoPurchaseChoice) gStatsTransportEquip = kNoPurchaseEquip;
    changed = true;
  }
  if (unitClass != gPurchaseClass) {
    gPurchaseClass = unitClass;
    changed = true;
  }
  if (!changed) return;
  gBuyableTop = 0;
  BuildBuyableEquipList(unitClass, TabNation(gPurchaseNationTab));
  gPurchaseGridSelection = 0;
  gPurchaseSelectedEquip = GetBuyableEquipAt(unitClass, 0);
  gStatsEquip = static_cast<i16>(gPurchaseSelectedEquip);
  if (gPurchaseSelectedEquip < 0) {
    gPurchaseTransportEquip = kNoPurchaseEquip;
    gPurchaseTransportChoice = kNoPurchaseEquip;
  }
  SetPurchasePageFromClass(unitClass);
  // Must follow the new choice of equipment, since both the permission and the transport offer are
  // worked out from it.
  UpdatePurchaseAllowed();
  gRedrawNeeded = 1;
}

u16 GetPurchaseCost(bool upgrade) { return upgrade ? UpgradePrice() : PurchasePrice(); }

bool CanBuySelectedEquipYN() {
  const u16 price = GetPurchaseCost(false);
  if (price == kNotPossible) return false;
  const u32 player = Player();
  if (gPrestige[player] < price) return false;
  if (gPurchaseCore == 1 && gPurchaseNationTab != 0) return false;
  // The editor passes an auxiliary purchase without a free slot because ChooseNewSlot may add one;
  // if it cannot, BuyUnit stops there.
  if (gPurchaseCore != 1) return InEditorYN() || FindFreeUnitSlot(player, kSlotAux) != kNoFreeSlot;
  const bool ship = IsShipEquipYN(static_cast<u32>(gPurchaseSelectedEquip));
  return FindFreeUnitSlot(player, ship ? kSlotNavalCore : kSlotLandCore) != kNoFreeSlot;
}

i32 BuyUnit(ElementRec* element) {
  ResetButton(element);
  gRedrawNeeded = 1;
  // The price is taken once, before any state changes, and the same figure is charged and
  // remembered below.
  const u16 price = GetPurchaseCost(false);
  if (!CanBuySelectedEquipYN() || price == kNotPossible) return 0;
  const u32 player = Player();
  const u8 slot = ChooseNewSlot(player);
  if (slot == kNoFreeSlot || slot >= kUnitSlotCount) return 0;
  UnitRec& unit = gUnits[slot][player];
  gUndeployedTop = 0;
  FillNewUnit(unit, slot, player);
  // The new unit is still off the map, so the side's deployment is no longer complete.
  gDeployDone[player] = 0;
  // The record must be filled first, as the list skips slots with strength 0, and the list must be
  // built before the new unit can be found in it.
  BuildUnitList(true);
  SelectNewUnit(slot, player);
  ChangePrestige(price, player, -1);
  if (InEditorYN() || InTransitYN()) return 0;  // the unit waits in the undeployed list
  // From here on the purchase is made during play: the unit and its price are kept in globals, the
  // hexes where it may go are highlighted, and the player is sent to the map to place it.
  gPurchasedUnit = &unit;
  gPurchasedUnitPrice = price;
  HighlightPlacementHexes(&unit);
  gSelectedUnit = nullptr;
  gPurchaseFromGame = 0;
  gMenuBarEnabled = 1;
  SetMouseCursor(PlacingCursor(&unit));
  LeavePurchaseScreenForGame();
  return 0;
}

i32 UpgradeUnit(ElementRec* element) {
  ResetButton(element);
  gRedrawNeeded = 1;
  // The price has to be read before the record changes: once the unit holds the new equipment, the
  // same choice would no longer count as an upgrade.
  const u16 price = GetPurchaseCost(true);
  UnitRec* unit = SelectedUnit();
  if (price == kNotPossible || unit == nullptr) return 0;
  const u32 player = Player();
  if (gPrestige[player] < price) {
    DebugPrint("you're too poor.\n");
    return 0;
  }
  if (gPurchaseSelectedEquip >= 0) unit->equip = static_cast<u16>(gPurchaseSelectedEquip);
  // Without a chosen transport the unit loses the one it had, even when only its own equipment is
  // being changed.
  unit->mountEquip = ChosenTransportYN() ? static_cast<u16>(gPurchaseTransportEquip) : kNoEquip;
  // The mode's equipment may be gone with the old transport.
  if (GetCurEquip(unit) == nullptr) unit->mode = kModeOwn;
  if (unit->ownName == 0) SetDefaultUnitName(unit->slot, player);
  RefillFuelAmmo(unit);
  ChangePrestige(price, player, -1);
  // An upgrade during play uses up the unit's turn and closes the screen; in the editor and
  // campaign transit the screen stays open for more.
  if (gPurchaseUpgradeMode != 0) {
    unit->done = 1;
    PurchaseScreenExit(nullptr);
  }
  return 0;
}

i32 DisbandUnitInSetup(ElementRec* element) {
  ResetButton(element);
  if (!InEditorYN() && !InTransitYN()) return 0;
  UnitRec* unit = SelectedUnit();
  if (unit == nullptr) return 0;
  if (!ConfirmDisband(unit)) {
    gRedrawNeeded = 1;
    return 0;
  }
  const u32 player = Player();
  // Read before DestroyUnit, so the answer does not depend on what that leaves in the record.
  const bool aux = unit->slot >= kFirstAuxSlot;
  DestroyUnit(unit);
  if (InEditorYN() && aux) CompactAuxSlots(player);
  // The strip's top and row still describe the disbanded unit, and their sum is its old position
  // in the list.
  SelectAfterDisband(gOwnedListTop[player] + gPurchaseSelectedRow, player);
  // The disbanded unit may have been the last one waiting, which completes the deployment without
  // any further placement.
  if (AllUnitsPlacedYN(player)) gDeployDone[player] = 1;
  gDeploySelectedUnit = GetNthPlacedUnit(0);
  RebuildUnitMap();
  gRedrawNeeded = 1;
  return 0;
}

// An empty or invalid slot clears the selection and leaves the page as it is. A live unit also
// turns the screen to its nation and class; a nation not in the side's list falls back to tab 0.
void SelectOwnedUnit(i32 slot, u32 row) {
  const u32 player = Player();
  const UnitRec* unit = slot >= 0 ? GetUnit(static_cast<u32>(slot), player) : nullptr;
  if (unit == nullptr || unit->strength == 0) {
    gPurchaseSelectedSlot = kNoPurchaseChoice;
    return;
  }
  gPurchaseSelectedSlot = slot;
  gPurchaseSelectedRow = static_cast<i32>(row);
  gStatsEquip = static_cast<i16>(unit->equip);
  gStatsTransportEquip = unit->mountEquip == kNoEquip ? kNoPurchaseEquip : static_cast<i16>(unit->mountEquip);
  u32 tab = GetPlayerNationIndex(unit->nation, player);
  if (tab >= kMaxNationsPerPlayer) tab = 0;
  // Called here as well because SelectPurchaseNationAndClass does nothing when the unit's nation
  // and class are already on show.
  UpdatePurchaseAllowed();
  const i32 unitClass = ClassOfEquip(unit->equip);
  SelectPurchaseNationAndClass(static_cast<u8>(tab), unitClass >= 0 ? static_cast<u8>(unitClass) : gPurchaseClass);
  gRedrawNeeded = 1;
}

void BuildUnitList(bool includeOffMap) {
  gUnitListCount = 0;
  if (gPurchaseFromGame != 0) return;
  // Uses the raw player number, so an invalid one gives an empty list instead of player 0's units.
  const u32 player = gCurrentPlayer;
  if (player >= kPlayerCount) return;
  // One pass over the slots for each class gives the order without a sort. A unit riding its
  // transport is listed under the transport's class, and one whose current equipment is unknown is
  // left out.
  for (u32 unitClass = 0; unitClass < kListedClassCount; ++unitClass) {
    for (u32 slot = 0; slot < kUnitSlotCount && gUnitListCount < kUnitListSize; ++slot) {
      const UnitRec& unit = gUnits[slot][player];
      const EquipRec* current = GetCurEquip(&unit);
      if (unit.strength == 0 || current == nullptr || current->unitClass != unitClass) continue;
      if (unit.offMap != 0 && !includeOffMap) continue;
      gUnitList[gUnitListCount++] = static_cast<u16>(slot);
    }
  }
}

i32 FindUnitListIndex(i32 slot) {
  for (u32 i = 0; i < gUnitListCount; ++i) {
    if (gUnitList[i] == slot) return static_cast<i32>(i);
  }
  return -1;
}

// With a naval limit of 6, one heavy ship and one other ship take 3 + 1 = 4 places and leave 2.
// Units are sorted by their own equipment, not by a transport.
u32 CountFreeCoreSlots(u8 kind) {
  const u32 player = Player();
  u32 naval = 0, land = 0;
  for (u32 slot = 0; slot < gPlayers[player].coreSlots && slot < kCoreSlotCount; ++slot) {
    const UnitRec& u = gUnits[slot][player];
    if (u.strength == 0) continue;
    if (ClassOfEquip(u.equip) == kClassHeavyShip) {
      naval += kHeavyShipCoreCost;
    } else if (IsShipEquipYN(u.equip)) {
      ++naval;
    } else {
      ++land;
    }
  }
  const u32 count = kind == kSlotNavalCore ? naval : land;
  const u32 limit = kind == kSlotNavalCore ? gScenario.navalCoreLimit[player] : gScenario.coreLimit[player];
  // The comparison comes first because the subtraction is unsigned: 5 units against a limit of 4
  // would wrap to a huge number instead of giving 0.
  return count >= limit ? 0 : limit - count;
}

u32 CountFreeAuxSlots() {
  const u32 player = Player();
  u32 free = 0;
  for (u32 slot = kFirstAuxSlot; slot < kFirstAuxSlot + gPlayers[player].auxSlots && slot < kUnitSlotCount; ++slot) {
    if (gUnits[slot][player].strength == 0) ++free;
  }
  return free;
}

i16 CountPlayerUnits(u32 player) {
  if (player >= kPlayerCount) return 0;
  i16 count = 0;
  u32 first = 0, end = 0;
  for (i32 group = 0; group < 2; ++group) {
    // The range is filled in as first to end, with end itself not included.
    GetUnitSlotRange(group, player, &first, &end);
    for (u32 slot = first; slot < end && slot < kUnitSlotCount; ++slot) count += gUnits[slot][player].strength != 0 ? 1 : 0;
  }
  return count;
}

void ResetPurchaseScreen() {
  gPurchaseSeaAirPage = 0;
  gPurchasePageFirstClass = gPurchaseLandFirstClass;
  gPurchaseClass = 0;
  gPurchaseNationTab = 0;
  BuildUnitList(true);
  ResetPurchaseSelection();
}

// Reads gUnitList, so the list must be built beforehand, as ResetPurchaseScreen does.
void ResetPurchaseSelection() {
  LoadPurchaseShapes();
  const u8 tab = gPurchaseNationTab;
  // No real tab matches this value, which forces the selection calls below to rebuild the buyable
  // list even if tab and class are the same as before.
  gPurchaseNationTab = kNoNationTab;
  gPurchaseSelectedEquip = 0;
  gPurchaseGridSelection = 0;
  gOwnedListTop[Player()] = 0;
  if (gUnitListCount > 0) {
    SelectOwnedUnit(gUnitList[0], 0);
  } else {
    gPurchaseSelectedSlot = kNoPurchaseChoice;
    gPurchaseSelectedRow = 0;
  }
  // Selecting the first unit may have switched to that unit's tab and class. This brings back the
  // remembered tab but keeps the unit's class.
  SelectPurchaseNationAndClass(tab, gPurchaseClass);
}
