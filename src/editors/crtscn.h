// The create-scenario screen: the scenario editor's main screen, where the author sets the
// scenario-wide and per-side settings, names and describes the scenario, loads a scenario or map
// to start from, opens the editor's panels and goes on to buy units. The value fields themselves
// are in editors/scenfields.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kCreateScenCapacity = 100;   // the element block's room
inline constexpr u32 kCreateScenElements = 84;    // elements used outside debug mode
inline constexpr u32 kCreateScenDebugElements = 92;

// Element ids the screen's code looks up (the row markers, the buttons the tests press).
inline constexpr i16 kCreateScenExitId = 1;
inline constexpr i16 kCreateScenOkId = 2;
inline constexpr i16 kCreateScenHelpPanelId = 3;
inline constexpr i16 kCreateScenPrestigeMarker[2] = {4, 6};
inline constexpr i16 kCreateScenReinforcementsMarker[2] = {8, 10};
inline constexpr i16 kCreateScenTransportsMarker[2] = {12, 15};
inline constexpr i16 kCreateScenVictoryMarker[2] = {18, 21};
inline constexpr i16 kCreateScenTurnPrestigeMarker[2] = {24, 26};
inline constexpr i16 kCreateScenStanceMarker[2] = {28, 31};
inline constexpr i16 kCreateScenPrestigeId[2] = {5, 7};
inline constexpr i16 kCreateScenTurnPrestigeId[2] = {25, 27};
inline constexpr i16 kCreateScenNightId = 60;
inline constexpr i16 kCreateScenLoadScenarioId = 61;
inline constexpr i16 kCreateScenLoadMapId = 62;
inline constexpr i16 kCreateScenNameId = 63;
inline constexpr i16 kCreateScenDescriptionId = 64;
inline constexpr i16 kCreateScenPickNationsId = 42;
inline constexpr i16 kCreateScenSideToggleId = 57;

// The help panel's place (batlscrn.shp frame 2 is drawn there).
inline constexpr i32 kCreateScenHelpX = 335;
inline constexpr i32 kCreateScenHelpY = 26;

// The deploy screen's scenario save, which F2 runs here; set at start-up.
extern i32 (*gCreateScenSaveKey)(ElementRec* element);

// Builds the screen on its first call; later calls return at once. Reads element sizes from
// batlscrn.shp, so it runs after that is loaded.
void DefineCreateScenarioScreen();
// Marks the row of the side as edited (the marker element with that id).
void MarkCreateScenRowChanged(i16 markerId);


i32 CreateScenarioScreenDrawBackground(ElementRec* element);
i32 CreateScenarioScreenShowHelp(ElementRec* element);
i32 CreateScenarioScreenLeave(ElementRec* element);
i32 CreateScenarioScreenDrawHelpPanel(ElementRec* element);
i32 CreateScenarioScreenDrawRowMarker(ElementRec* element);
i32 CreateScenarioScreenDrawSideHeader(ElementRec* element);
i32 CreateScenarioScreenDrawSideToggle(ElementRec* element);
i32 CreateScenarioScreenToggleSide(ElementRec* element);
i32 CreateScenarioScreenExitClick(ElementRec* element);
i32 CreateScenarioScreenOkClick(ElementRec* element);
i32 CreateScenarioScreenLoadScenarioClick(ElementRec* element);
i32 CreateScenarioScreenLoadMapClick(ElementRec* element);
i32 CreateScenarioScreenNameClick(ElementRec* element);
i32 CreateScenarioScreenDescriptionClick(ElementRec* element);
i32 CreateScenarioScreenNightClick(ElementRec* element);
i32 CreateScenarioScreenTurnPrestigeClick(ElementRec* element);
i32 CreateScenarioScreenPickNationsClick(ElementRec* element);
i32 CreateScenarioScreenPickTransportClick(ElementRec* element);
i32 CreateScenarioScreenPress(ElementRec* element);
i32 CreateScenarioScreenDrawSeaTransportButton(ElementRec* element);
i32 CreateScenarioScreenDrawAirTransportButton(ElementRec* element);
// The hot key (hot-key entry 16) of the screen: the third-player dialog, then the sub-screen it
// asked for, edited for player 2.
i32 CreateScenarioScreenThirdPlayerKey(ElementRec* element);

// The help line's text for an element id (the victory and turn texts by what is shown).
void FormCreateScenHelp(i16 id, u32 side, char* out, u32 size);
