#include "screens/purchase_state.h"

u8 gPurchaseUpgradeMode = 0;                          // 1 = upgrade mode
u8 gPurchaseFromGame = 0;                             // 1 = opened from the game screen
i32 gPurchaseSelectedEquip = kNoPurchaseChoice;       // equipment of the chosen row
i32 gPurchaseSelectedSlot = kNoPurchaseChoice;        // slot of the chosen owned unit
i32 gPurchaseSelectedRow = kNoPurchaseChoice;         // list row of the choice
u32 gPurchaseWithTransport = 0;                       // 1 = with transport
i16 gPurchaseTransportChoice = kNoPurchaseEquip;      // row in the transport list
u32 gPurchaseCore = 0;                                // 1 = core purchase
i16 gStatsEquip = kNoPurchaseEquip;                   // statistics panel's equipment
i16 gPurchaseTransportEquip = kNoPurchaseEquip;       // the transport bought with the unit
i16 gStatsTransportEquip = kNoPurchaseEquip;          // statistics panel's transport
u8 gPurchaseAllowedYN = 0;                            // the buy button is live
u8 gPurchaseClass = 0;                                // equipment class of the buyable list
u8 gPurchaseNationTab = 0;                            // nation tab 0..4, 5 none
u8 gBuyableTop = 0;                                   // first shown entry of gBuyableList
u8 gPurchaseGridSelection = 0;                        // grid tile 0..5, 255 none
UnitRec* gPurchasedUnit;  // bought, not yet placed
u16 gPurchasedUnitPrice;  // set by the purchase with gPurchasedUnit
u16 gUnitList[kUnitListSize];         // slots, sorted by class then slot
u8 gOwnedListTop[kPlayerCount];       // scroll position of the owned strip
u8 gPurchaseSeaAirPage = 0;            // land page first
u8 gPurchaseLandFirstClass = 0;        // classes 0..7
u8 gPurchaseSeaFirstClass = 9;         // classes 9..17
u8 gPurchasePageFirstClass = 0;        // of the page shown
u8 gStatsShowUnit = 1;                 // the equipment, not its transport
char gHelpLineText[kHelpLineSize];     // empty on entry
u8 gHelpLineColor = kHelpColour;       // 3 or 50
