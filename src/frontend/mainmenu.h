// The main menu: the screen the program starts on and every finished or abandoned game comes
// back to, and the settings a new, empty scenario gets when the editor opens from it.
#pragma once

#include "engine/screens.h"
#include "engine/types.h"

inline constexpr u32 kMainMenuElementCount = 10;
inline constexpr u32 kMainMenuDebugElementCount = 12;  // with the two developer buttons

// Element ids.
inline constexpr i16 kMainMenuCampaignId = 1;
inline constexpr i16 kMainMenuScenarioId = 2;
inline constexpr i16 kMainMenuEditorId = 3;
inline constexpr i16 kMainMenuMultiplayerId = 4;
inline constexpr i16 kMainMenuLoadId = 5;
inline constexpr i16 kMainMenuInfoId = 6;
inline constexpr i16 kMainMenuQuitId = 7;
inline constexpr i16 kMainMenuMapEditorId = 8;
inline constexpr i16 kMainMenuEquipEditorId = 9;
inline constexpr i16 kMainMenuTutorialId = 10;
inline constexpr i16 kMainMenuCaptionId = 11;

extern ElementRec* gMainMenuScreen;  // the main menu's elements
extern u32 gMainMenuScreenCount;     // 10, or 12 in developer mode

inline constexpr u32 kScenarioNameBufferSize = 256;
inline constexpr u32 kScenarioDescriptionBufferSize = 128;

// Builds the main menu once at start-up (developer mode adds the two developer buttons).
void DefineMainMenuScreen();

// The element callbacks.
i32 MainMenuDrawBackground(ElementRec* element);
i32 MainMenuDrawPicture(ElementRec* element);
i32 MainMenuDrawCaption(ElementRec* element);
i32 MainMenuHover(ElementRec* element);
i32 MainMenuLeave(ElementRec* element);
i32 MainMenuCampaignClick(ElementRec* element);
i32 MainMenuScenarioClick(ElementRec* element);
i32 MainMenuEditorClick(ElementRec* element);
// The network screens' way in (the providers found anew, the connection screen), set at start-up.
extern void (*gOpenNetworkScreensHook)();
i32 MainMenuMultiplayerClick(ElementRec* element);
i32 MainMenuLoadClick(ElementRec* element);
i32 MainMenuInfoClick(ElementRec* element);
i32 MainMenuTutorialClick(ElementRec* element);
i32 MainMenuQuitClick(ElementRec* element);
i32 MainMenuButtonDown(ElementRec* element);
i32 MainMenuButtonLeave(ElementRec* element);
i32 MainMenuMapEditorClick(ElementRec* element);
i32 MainMenuEquipEditorClick(ElementRec* element);

// Clears gScenario, gPlayers and gUnits and fills in the new scenario the editor starts from:
// a November 1943 scenario of eight turns with two active players, default nations and
// transports, and the default name and description when the scenario has none.
void SetNewScenarioDefaults();
