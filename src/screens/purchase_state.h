// The purchase screen's selection: what is chosen for buying or upgrading, and with which
// transport.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

struct UnitRec;

inline constexpr i32 kNoPurchaseChoice = -1;
inline constexpr i16 kNoPurchaseEquip = -1;
inline constexpr u32 kUnitListSize = 200;  // a player's slots
inline constexpr u32 kOwnedStripTiles = 4;  // owned units shown at once
inline constexpr u8 kNoNationTab = 5;        // gPurchaseNationTab: none, forces a rebuild
inline constexpr u8 kNoGridSelection = 255;
inline constexpr u32 kHelpLineSize = 256;
inline constexpr u8 kHelpColour = 3;         // the help line's normal colour
inline constexpr u8 kHelpWarningColour = 50; // an action that cannot be taken now

extern u8 gPurchaseUpgradeMode;       // the screen upgrades an owned unit instead of buying
extern u8 gPurchaseFromGame;          // the screen was opened during play
extern i32 gPurchaseSelectedEquip;    // chosen equipment id; -1 none
extern i32 gPurchaseSelectedSlot;     // chosen owned unit's slot; -1 none
extern i32 gPurchaseSelectedRow;      // chosen row of the list; -1 none
extern u32 gPurchaseWithTransport;    // the purchase includes an organic transport
extern i16 gPurchaseTransportChoice;  // chosen transport row; -1 none
extern u32 gPurchaseCore;             // buying into the core slots
extern i16 gStatsEquip;               // equipment shown in the statistics panel; -1 none
extern i16 gPurchaseTransportEquip;   // transport equipment id chosen; -1 none
extern i16 gStatsTransportEquip;      // transport shown in the statistics panel; -1 none
extern u8 gPurchaseAllowedYN;         // the chosen purchase can be paid and placed
extern u8 gPurchaseClass;             // class whose buyable list is shown
extern u8 gPurchaseNationTab;         // tab into the player's nations; 5 forces a rebuild
extern u8 gBuyableTop;                // first buyable entry shown in the grid
extern u8 gPurchaseGridSelection;     // selected tile 0..5 of the grid; 255 none
extern UnitRec* gPurchasedUnit;       // a unit bought on the purchase screen, waiting to be placed
extern u16 gPurchasedUnitPrice;       // the prestige it was charged, given back when it is refunded

// The current player's units by the class of their current equipment, then by slot (the count
// is gUnitListCount); shared by the purchase and go-to-unit screens.
extern u16 gUnitList[kUnitListSize];
extern u8 gOwnedListTop[kPlayerCount];  // per player: first gUnitList entry of the owned strip

// The purchase screen's own state.
extern u8 gPurchaseSeaAirPage;       // 0 the land page, 1 the sea and air page
extern u8 gPurchaseLandFirstClass;   // first class of the land page (0)
extern u8 gPurchaseSeaFirstClass;    // first class of the sea and air page (9)
extern u8 gPurchasePageFirstClass;   // first class of the page shown
extern u8 gStatsShowUnit;            // 1: the statistics show the equipment, 0 its transport
extern char gHelpLineText[kHelpLineSize];  // the help line, 255 characters at most
extern u8 gHelpLineColor;            // its palette colour
