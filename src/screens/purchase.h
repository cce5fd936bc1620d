// The purchase rules: which equipment a side may buy or upgrade to on this map, the prices, the
// buy test, the slot a new unit takes and how its record is filled, upgrades, disbanding in
// set-up, the owned-unit list and the slot counts; with what other screens share of the
// purchase screen (its standard buttons, and the clearing of the selection at a scenario's set-up).
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u16 kNotPossible = 0xFFFF;  // a price: the purchase or upgrade cannot be made

// Forgets the owned unit chosen and the transport chosen with it.
void ClearPurchaseSelection();

// The standard buttons: buttons.shp frame `value` at the element (31 up, 30 pressed); the press
// shows the pressed frame and asks for a redraw.
i32 PurchaseScreenButtonDown(ElementRec* element);
i32 PurchaseScreenDrawButton(ElementRec* element);

// True when the equipment may not be used on the current map (ships need a map with water and
// allowNaval; aircraft go anywhere; everything else is barred from a map of type 1).
bool IsEquipmentRestrictedYN(u32 equip, bool allowNaval);
// Whether the shown equipment may be bought here, and whether it may take a transport.
void UpdatePurchaseAllowed();
void UpdateTransportOffer();
// Switches the nation tab and/or the class shown and rebuilds the lists that hang on them.
void SelectPurchaseNationAndClass(u8 tab, u8 unitClass);
void SetPurchasePageFromClass(u8 unitClass);
// The equipment at position index of the buyable list; -1 when there is none there.
i32 GetBuyableEquipAt(u8 unitClass, i32 index);
// The price of buying the chosen equipment (upgrade false) or of upgrading the selected unit to
// it; kNotPossible when it cannot be done. Free in the scenario editor.
u16 GetPurchaseCost(bool upgrade);
// The buy test: price, prestige, core units only for the side's first nation, and a free slot.
bool CanBuySelectedEquipYN();
// The buy, upgrade and disband buttons (disband also on the Delete key).
i32 BuyUnit(ElementRec* element);
i32 UpgradeUnit(ElementRec* element);
i32 DisbandUnitInSetup(ElementRec* element);
// Makes the live unit in the slot (shown at strip row) the selection.
void SelectOwnedUnit(i32 slot, u32 row);

// Fills gUnitList with the current player's live units, by the class of their current equipment
// and then by slot; units waiting off the map only with includeOffMap. Empty while the screen
// was opened to buy during play.
void BuildUnitList(bool includeOffMap);
// Position of the slot in gUnitList; -1 when it is not listed.
i32 FindUnitListIndex(i32 slot);

// Free core places of the current player, naval (kind 0) or land (kind 1); a class-10 ship fills
// three naval places.
u32 CountFreeCoreSlots(u8 kind);
// Empty slots in the current player's auxiliary range.
u32 CountFreeAuxSlots();
// The player's live units in its core and auxiliary ranges.
i16 CountPlayerUnits(u32 player);

// Land page, class 0, first nation, the owned-unit list with waiting units, then a fresh selection.
void ResetPurchaseScreen();
// Loads the screen's art (defining the screen once), then selects the first owned unit and the
// first buyable equipment of the class for the remembered tab.
void ResetPurchaseSelection();
