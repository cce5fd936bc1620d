// The end of a scenario: the game stops, the end picture shows the result, and the player may
// save, look at the whole map and then go on (the main menu, or the campaign's next step). It
// reaches the game screen, the menu bar, the save screen and the main menu, so it sits on top.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kEndGameScreenElements = 5;  // room allocated; one is used

// Built once by the start-up's screen definitions.
void DefineEndGameScreen();
i32 EndGameScreenDraw(ElementRec* element);
i32 EndGameScreenClick(ElementRec* element);

// The main loop's step for the scenario-finished request: the game stops and, once the final
// evaluation has decided it, the end screen shows.
void FinishScenario();
// Leaves the finished scenario, from the end screen or the revealed map.
void ProceedAfterScenario();

// Where leaving a finished scenario leads, by the game mode and the campaign's first next entry.
enum class AfterScenarioRoute : u8 { MainMenu, CampaignEnded, NextScenario };
AfterScenarioRoute RouteAfterScenario(bool campaign, i16 firstNext, u32 nextCount);
