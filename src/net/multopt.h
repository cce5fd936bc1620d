// The network game-setup screen both machines show: the scenario (a stock one of the network
// list or a custom file), the weather, supply and fog rules, the two advantages and the chat.
// Every change is sent whole to the other machine; only the host starts.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kSetupListRows = 8;

extern ElementRec* gMultiOptionScreen;
extern u32 gMultiOptionScreenCount;
extern u8 gMultiOptionHelpDim;

// The network scenario shown in row k with the list's top at top (a ring of 29).
u32 SetupRowScenario(i32 top, u32 row);
// The list's top after a scroll arrow of the given value (0, 1, 1434, 1435).
i32 ScrollSetupList(i32 top, u32 arrow);
// scenchs.shp frame of the row showing network scenario n when c is chosen.
i32 SetupRowFrame(u32 n, u32 chosen);

void DefineMultiOptionScreen();
i32 MultiOptionEnter(ElementRec* element);
i32 MultiOptionLeave(ElementRec* element);
i32 DrawMultiOptionHelp(ElementRec* element);
i32 DrawMultiOptionPanel(ElementRec* element);
i32 DrawChatPanel(ElementRec* element);
i32 DrawSetupChat(ElementRec* element);
i32 DrawAdvantageValue(ElementRec* element);
i32 DrawAdvantageButton(ElementRec* element);
i32 ExperienceAdvantageClick(ElementRec* element);
i32 PrestigeAdvantageClick(ElementRec* element);
i32 WeatherRuleClick(ElementRec* element);
i32 SupplyRuleClick(ElementRec* element);
i32 FogRuleClick(ElementRec* element);
i32 DrawWeatherRule(ElementRec* element);
i32 DrawSupplyRule(ElementRec* element);
i32 DrawFogRule(ElementRec* element);
i32 DrawScenarioRow(ElementRec* element);
i32 DrawScenarioCaption(ElementRec* element);
i32 ScenarioRowClick(ElementRec* element);
i32 ScenarioScrollClick(ElementRec* element);
i32 CustomScenarioClick(ElementRec* element);
i32 EnterChatLine(ElementRec* element);
i32 MultiOptionStartClick(ElementRec* element);
i32 MultiOptionBackClick(ElementRec* element);
