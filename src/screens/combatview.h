// The map view's services to the combat display: where a hex is drawn, centring the view on a
// fight and redrawing the game screen under the combat panel.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"

// The hex's reference point on the screen and the screen rectangle of the map viewport; false
// when the hex is not among the shown columns and rows.
bool CombatHexOnScreen(u16 x, u16 y, i32* sx, i32* sy, RectRec* clip);
// True when the hex lies outside the view's margin.
bool CombatHexOutsideView(u16 x, u16 y);
// Centres the view on the hex, for the map and the view counts alike.
void CentreCombatViewOn(u16 x, u16 y);
// Redraws the main game screen as entered, with or without its side bars.
void RedrawGameScreenForCombat();

// Start-up: hands these to the combat display.
void InstallCombatView();
