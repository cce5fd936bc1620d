// The carrier screen: a pop-up over the map with the selected carrier's deck, its plane places,
// the chosen plane's picture and figures, Launch and Done; it takes part in next-unit cycling.
// Also the button drawer that several dialogs share.
#pragma once

#include "engine/types.h"

struct ElementRec;
struct UnitRec;

inline constexpr u32 kCarrierScreenElements = 15;
inline constexpr u32 kCarrierShownPlaces = 8;  // places 8 and 9 of a record have no place here
inline constexpr i16 kCarrierDoneId = 1;
inline constexpr i16 kCarrierLaunchId = 2;
inline constexpr i16 kCarrierFirstPlaceId = 10;

extern ElementRec* gCarrierScreen;  // built once at start-up
extern u32 gCarrierScreenCount;

void DefineCarrierScreen();
// The carrier whose deck the screen shows: the selected unit when it is a carrier, else null
// (the window is drawn and Done works, nothing else does).
UnitRec* GetShownCarrier();
// Selects the carrier a plane rides, with the deck to show the plane's place when it opens and
// next-unit cycling to go on from the plane.
void SelectCarrierOfPlane(UnitRec* plane);
// Opens the deck of the selected carrier with no place chosen.
void OpenCarrierScreen();

// The buttons.shp frame held in the element's value, at the element.
i32 CarrierScreenDrawButton(ElementRec* element);

// Element callbacks.
i32 CarrierScreenPanelDraw(ElementRec* element);
i32 CarrierHotTextDraw(ElementRec* element);
i32 CarrierSlotDraw(ElementRec* element);
i32 CarrierPlaneInfoDraw(ElementRec* element);
i32 CarrierPlaneTextDraw(ElementRec* element);
i32 CarrierSlotEnter(ElementRec* element);
i32 CarrierSlotLeave(ElementRec* element);
i32 CarrierButtonEnter(ElementRec* element);
i32 CarrierHotTextClear(ElementRec* element);
i32 CarrierSlotClick(ElementRec* element);
i32 CarrierScreenLaunchClick(ElementRec* element);
i32 CarrierScreenDoneClick(ElementRec* element);
i32 CarrierScreenNextKey(ElementRec* element);
i32 CarrierScreenRightClick(ElementRec* element);
