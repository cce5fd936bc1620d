// The connection screen: player and session names, host or join, the service provider and OK
// (the backdrop the network screens share lives in frontend/transitbg).
#pragma once

#include "engine/screens.h"
#include "engine/types.h"
#include "frontend/transitbg.h"

inline constexpr u32 kNetButtonUp = 31;
inline constexpr u32 kNetButtonPressed = 30;
inline constexpr u32 kNetNameChars = 29;
inline constexpr i32 kNetPushButtonW = 39, kNetPushButtonH = 29;  // the buttons without a frame size

extern ElementRec* gMultiplayerStartScreen;
extern u32 gMultiplayerStartScreenCount;
// frame of shapes at the element, then gHotText centred with its shadow, copied to the display.
void DrawNetStatusBox(ElementRec* element, const u8* shapes, i32 frame);
// The transit backdrop (failure as DrawTransitionBackground takes it), then frame 0 of shapes at
// the element: the panel of a network screen.
void DrawNetPanel(const ElementRec* element, const u8* shapes, const char* failure);

// The layout the network screens share.
struct PanelOriginRec {
  i32 x, y;
};
// Where a frame of shapes stands centred on the 640x480 screen (halves rounded down).
PanelOriginRec CentredPanelOrigin(const u8* shapes, i32 frame);
// Element 0 of a network screen: the whole screen, with no shape of its own.
void PlaceScreenElement(ElementRec& element, i16 id);
// A push button: shown released, pressed and drawn the purchase screen's way, with its click.
void WirePushButton(ElementRec& element, ElementCallback onLeftUp);
// Leaves the network screens for the connection screen: the session closed, providers anew.
void ReturnToConnectionScreen();
// The main menu's multiplayer button.
void OpenConnectionScreen();

void DefineMultiplayerStartScreen();
i32 DrawMultiStartPanel(ElementRec* element);
i32 DrawMultiStartStatus(ElementRec* element);
i32 DrawPlayerNameField(ElementRec* element);
i32 DrawSessionNameField(ElementRec* element);
i32 DrawHostBox(ElementRec* element);
i32 DrawJoinBox(ElementRec* element);
i32 DrawProviderRow(ElementRec* element);
i32 HostJoinClick(ElementRec* element);
i32 ProviderRowClick(ElementRec* element);
i32 EditPlayerName(ElementRec* element);
i32 EditSessionName(ElementRec* element);
i32 MultiStartEnter(ElementRec* element);
i32 MultiStartLeave(ElementRec* element);
i32 MultiStartBackClick(ElementRec* element);
i32 MultiStartOkClick(ElementRec* element);
