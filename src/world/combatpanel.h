// The combat panel over the map: where it goes, when it shows, the messages in it, and what it
// needs of the map view.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"

struct UnitRec;

// Panel positions (gOverlayPanelPos) and the panel's rectangle, which animations keep off.
inline constexpr u8 kPanelTop = 0;
inline constexpr u8 kPanelMiddle = 1;
inline constexpr u8 kPanelBottom = 2;
inline constexpr i32 kPanelTopY = 68;
inline constexpr i32 kPanelMiddleY = 120;
inline constexpr i32 kPanelBottomY = 356;
inline constexpr i32 kPanelLeft = 122;
inline constexpr i32 kPanelRight = 518;
inline constexpr i32 kPanelHeight = 120;

inline constexpr u32 kCombatPumpPeriodMs = 250;   // the panel's pump timer
inline constexpr u32 kCombatMessageMs = 2500;     // a combat message stays this long
inline constexpr u32 kCombatPanelWaitMs = 3500;   // the longest the panel stays after a combat

extern u8 gOverlayPanelPos;  // kPanelTop, kPanelMiddle, else the bottom

// The panel's top row on the screen for a position.
constexpr i32 PanelTopY(u8 pos) {
  return pos == kPanelTop ? kPanelTopY : pos == kPanelMiddle ? kPanelMiddleY : kPanelBottomY;
}

// What the combat display needs of the map view and the game screen, which sit above the world;
// the game screen fills it in at start-up. An entry left unset shows nothing.
struct CombatViewRec {
  // The hex's reference point on the screen and the screen rectangle (right and bottom
  // exclusive) of the viewport it is drawn in; false when the hex is not in the shown view.
  bool (*hexOnScreen)(u16 x, u16 y, i32* sx, i32* sy, RectRec* clip);
  // True when the hex lies outside the map view.
  bool (*hexOutsideView)(u16 x, u16 y);
  // Centres the map view on the hex.
  void (*centreViewOn)(u16 x, u16 y);
  // Redraws the main game screen, with or without its side bars.
  void (*redrawGameScreen)();
  // Redraws the game screen's map and copies it to the display.
  void (*redrawMap)();
};
extern CombatViewRec gCombatView;

// Whether the viewing player may see what happens on the hex.
bool IsCombatHexShownYN(u16 x, u16 y);

// Chooses the panel position that keeps the two units in sight (top or bottom, never middle).
void PlaceCombatPanel(const UnitRec* attacker, const UnitRec* defender);

// Opens the panel for a combat the viewing player may see (either hex shown): the view is
// centred on the attacker when either unit lies outside it, the pump timer starts and the game
// screen is redrawn with the panel. Nothing shows when both hexes are hidden.
void ShowCombatPanel(const UnitRec* attacker, const UnitRec* defender);

// Shows combat text n in the open panel for 2.5 s, after the message before it has gone (or the
// panel was closed). Texts longer than the panel's message are cut.
void ShowCombatMessage(u32 n);

// Draws the combat panel with both units, their results and the message into the off-screen
// frame. The screen redraw calls it while the panel is up.
void DrawUnitPairPanel();
