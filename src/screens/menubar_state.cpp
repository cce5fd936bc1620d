/*
 * Holds the menu bar's shared state, zero or null until menubar.cpp fills it.
 */
#include "screens/menubar_state.h"

MenuButtonRec gMenuButtons[kMenuButtons] = {};
u8 gMenuButtonEnables[kMenuCommands] = {};
ElementRec* gRightMenuScreen = nullptr;
u32 gRightMenuScreenCount = 0;
ElementRec* gLeftMenuScreen = nullptr;
u32 gLeftMenuScreenCount = 0;
