// What switching screens means to the game beyond the switch: the main menu's music, palette and
// wipe of the game in hand.
#pragma once

struct ElementRec;

// switchToScreen's hook: runs before entering is made the current screen.
void OnScreenSwitch(ElementRec* leaving, ElementRec* entering);
