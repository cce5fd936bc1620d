// What the scenario editor's panels (prestige, night, transports) share: their Done button.
#pragma once

#include "engine/screens.h"

inline constexpr u32 kPanelDoneUp = 45;  // buttons.shp frame of the Done button when up

// Element e as a panel's Done button at (x, y): drawn by the shared Yes-button drawer, pressed
// on the left press, up again on leaving, onClick on the release.
void DefinePanelDoneButton(ElementRec& e, i16 id, i32 x, i32 y, ElementCallback onClick);
