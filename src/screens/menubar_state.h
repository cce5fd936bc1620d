// State of the game screen's menu bar: the 33 command buttons, which of the game commands may be
// used now, and the two pop-up menus that stand in for the side bars when these are hidden.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kMenuButtons = 33;
inline constexpr u32 kMenuCommands = 22;   // buttons 0..21; 22..32 are the unit orders
inline constexpr u32 kFirstUnitOrder = 22;
inline constexpr u8 kMenuLeft = 0;
inline constexpr u8 kMenuRight = 1;

// Buttons the program names.
inline constexpr u32 kMenuAnimations = 7;
inline constexpr u32 kMenuAiMoves = 11;
inline constexpr u32 kMenuFogOfWar = 12;
inline constexpr u32 kMenuHexGrid = 13;
inline constexpr u32 kMenuTerrainOnly = 14;
inline constexpr u32 kMenuSupplyRule = 15;
inline constexpr u32 kMenuWeatherRule = 16;
inline constexpr u32 kMenuStrength = 17;
inline constexpr u32 kMenuStrategicMap = 20;
inline constexpr u32 kMenuAirLayer = 21;

#pragma pack(push, 1)
// One command button, in memory only.
struct MenuButtonRec {
  u32 enabled;  // takes clicks at all
  u32 on;       // a toggle's state, mirroring its option
  u32 toggle;   // an on/off button, whose "on" look is its last frame
  u8 menu;      // the column that shows it: kMenuLeft or kMenuRight
};
#pragma pack(pop)
static_assert(sizeof(MenuButtonRec) == 13);

extern MenuButtonRec gMenuButtons[kMenuButtons];  // the command buttons
extern u8 gMenuButtonEnables[kMenuCommands];      // commands 0..21 may be used now
extern ElementRec* gRightMenuScreen;              // the right column's pop-up menu
extern u32 gRightMenuScreenCount;
extern ElementRec* gLeftMenuScreen;               // the left column's pop-up menu
extern u32 gLeftMenuScreenCount;
