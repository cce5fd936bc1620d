// The purchase screen: its 78 elements, what each draws, what each click does, the help line
// and the floating name labels of the tiles.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kPurchaseScreenElements = 78;
inline constexpr i16 kPurchaseHelpLineId = 3;

extern ElementRec* gPurchaseScreen;  // built once, on the first load of its art
extern u32 gPurchaseScreenCount;

// Builds the element array once.
void DefinePurchaseScreen();
// Entering the screen: an empty help line in its normal colour, and buying core units except in
// the scenario editor.
void EnterPurchaseScreen();
// Frees the screen's art and enters the game screen in the form the side bars give.
void LeavePurchaseScreenForGame();

// The help line: the text (cut at 255 characters) or nothing, redrawn at once.
void SetPurchaseHelpLine(const char* text);
void ClearPurchaseHelpLine();
// What the statistics show: the chosen equipment, else the selected unit's, with its transport.
void UpdateStatsEquip();
// The equipment of the statistic table: the unit's or its transport's; -1 none.
i32 GetStatsEquip();
// Every hex whose nation is not one of its owner's takes the owner's first nation.
void FixHexNations();

// Clicks.
i32 PurchaseScreenExit(ElementRec* element);
i32 PurchaseScreenDone(ElementRec* element);
i32 PurchaseScreenTogglePage(ElementRec* element);
i32 PurchaseScreenClassClick(ElementRec* element);
i32 PurchaseScreenNationClick(ElementRec* element);
i32 PurchaseScreenEquipClick(ElementRec* element);
i32 PurchaseScreenScrollEquip(ElementRec* element);
i32 PurchaseScreenOwnedClick(ElementRec* element);
i32 PurchaseScreenScrollOwned(ElementRec* element);
i32 PurchaseScreenTransportClick(ElementRec* element);
i32 PurchaseScreenSwitchSide(ElementRec* element);
i32 PurchaseScreenToggleCore(ElementRec* element);
i32 ToggleStatsUnitTransport(ElementRec* element);

// Drawing.
i32 PurchaseScreenDrawBackground(ElementRec* element);
i32 PurchaseScreenDrawHelpLine(ElementRec* element);
i32 PurchaseScreenDrawClassButton(ElementRec* element);
i32 PurchaseScreenDrawClassMarker(ElementRec* element);
i32 PurchaseScreenDrawPageToggle(ElementRec* element);
i32 PurchaseScreenDrawCoreToggle(ElementRec* element);
i32 PurchaseScreenDrawStatsToggle(ElementRec* element);
i32 PurchaseScreenDrawSideSwitch(ElementRec* element);
i32 PurchaseScreenDrawDoneButton(ElementRec* element);
i32 PurchaseScreenDrawEquipTile(ElementRec* element);
i32 PurchaseScreenDrawOwnedEquipment(ElementRec* element);
i32 PurchaseScreenDrawNationFlag(ElementRec* element);
i32 PurchaseScreenDrawTransportTile(ElementRec* element);
i32 PurchaseScreenDrawStatsHeader(ElementRec* element);
i32 PurchaseScreenDrawTransportPanel(ElementRec* element);
i32 PurchaseScreenDrawSlotCounters(ElementRec* element);
i32 PurchaseScreenDrawCost(ElementRec* element);
i32 PurchaseScreenDrawStatField(ElementRec* element);

// The floating name labels of the tiles, and their removal.
i32 ShowEquipNameLabel(ElementRec* element);
i32 ShowOwnedUnitNameLabel(ElementRec* element);
i32 ShowTransportNameLabel(ElementRec* element);
i32 HideNameLabel(ElementRec* element);

// The statistic fields: id, place and what each shows.
enum class StatKind : u8 { kPrice, kNumber, kTransportable, kTargetType, kMoveClass, kSpecials, kAttack, kDefence };
struct StatFieldRec {
  i16 id;
  i16 x, y, w, h;
  StatKind kind;
  u8 field;  // the number shown (kNumber), or the target type (kAttack, kDefence)
  i16 dx;
  u16 help;  // the help text entry
};
inline constexpr u32 kStatFieldCount = 22;
// The field record of a statistic element (its value indexes the table).
const StatFieldRec& StatFieldOf(const ElementRec* element);
// The number a kNumber field shows of the equipment.
i32 StatNumber(u32 equip, u8 field);
// The help entries of the two icon fields, by the shown equipment's value.
u16 TransportableHelp(i32 equip);
u16 TargetTypeHelp(i32 equip);
