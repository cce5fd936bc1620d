// State the scenario editor's dialogs hand to one another, and the create-scenario screen that
// the purchase and load/save screens go back to.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u8 kSetTransSea = 19;  // the set-transports dialog lists sea transports
inline constexpr u8 kSetTransAir = 18;  // ... or air transports

extern u8 gSetTransClass;        // which transports the set-transports dialog lists
extern u8 gThirdPlayerEditMode;  // which sub-screen the third-player dialog opened; 0 none
extern u8 gPickNationPlayer;     // the player whose nations the pick-nation screen edits

extern ElementRec* gCreateScenScreen;  // the scenario editor's main screen; null until first entry
extern u32 gCreateScenScreenCount;
