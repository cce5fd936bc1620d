// The create-scenario screen's value fields: what each shows of gScenario and gPlayers, the
// rules by which a click or a typed number changes it, the transport candidates the
// set-transports panel offers and the debug-mode fields. The start date is editors/scendate.
#pragma once

#include "engine/types.h"
#include "world/map_state.h"

struct ElementRec;

inline constexpr u32 kTransportChoiceRoom = 4;

// Display choices of the screen; they last for the program's run.
extern u32 gTransportKindShown[kPlayerCount];  // 0 sea, 1 air transports in the side's field
extern u32 gVictoryKindShown[kPlayerCount];    // 0 points lost, 1 victory hexes left, 2 units left
extern u32 gTurnLengthMode;                    // 0 turns, 1 turns per day, 2 days per turn

// Transport candidates of the edited side, lowest equipment ids first.
extern u16 gSeaTransportChoices[kTransportChoiceRoom];
extern u8 gSeaTransportChoiceCount;
extern u16 gAirTransportChoices[kTransportChoiceRoom];
extern u8 gAirTransportChoiceCount;

void CollectSeaTransportChoices();
void CollectAirTransportChoices();

// The rules of the typed numbers: true when n may be stored (the field keeps its value otherwise).
bool IsPrestigeAcceptedYN(i32 n);
bool IsReinforcementsAcceptedYN(u32 side, i32 n);
bool IsTransportCountAcceptedYN(i32 n);
bool IsVictoryConditionAcceptedYN(u32 kind, i32 n);
bool IsTurnFigureAcceptedYN(u32 mode, i32 n);
// A core (naval false) or naval core limit for the side: below 10,000 and, with the side's other
// limit, no more core slots than a scenario may have.
bool IsCoreLimitAcceptedYN(u32 side, bool naval, i32 n);
bool IsWeatherDaysAcceptedYN(i32 n);
// The bonus date's two answers (65535 is a cancel and is kept as the file has always had it).
bool IsBonusMonthAcceptedYN(u32 answer);
bool IsBonusYearAcceptedYN(u32 answer);

// Stores n in the field the side's element shows (after the rule above); false when refused.
bool StoreVictoryCondition(u32 side, i32 n);
bool StoreTurnFigure(i32 n);

i32 CreateScenarioScreenDrawPrestige(ElementRec* element);
i32 CreateScenarioScreenEditPrestige(ElementRec* element);
i32 CreateScenarioScreenDrawReinforcements(ElementRec* element);
i32 CreateScenarioScreenEditReinforcements(ElementRec* element);
i32 CreateScenarioScreenDrawTransports(ElementRec* element);
i32 CreateScenarioScreenEditTransports(ElementRec* element);
i32 CreateScenarioScreenDrawVictoryCondition(ElementRec* element);
i32 CreateScenarioScreenEditVictoryCondition(ElementRec* element);
i32 CreateScenarioScreenDrawThreeWay(ElementRec* element);
i32 CreateScenarioScreenDrawToggle(ElementRec* element);
i32 CreateScenarioScreenToggleTransportKind(ElementRec* element);
i32 CreateScenarioScreenCycleVictoryKind(ElementRec* element);
i32 CreateScenarioScreenCycleStance(ElementRec* element);
i32 CreateScenarioScreenDrawStance(ElementRec* element);
i32 CreateScenarioScreenDrawNationPanel(ElementRec* element);
i32 CreateScenarioScreenDrawNationFlag(ElementRec* element);
i32 CreateScenarioScreenMakeMainNation(ElementRec* element);
i32 CreateScenarioScreenCycleWeather(ElementRec* element);
i32 CreateScenarioScreenDrawWeather(ElementRec* element);
i32 CreateScenarioScreenCycleGround(ElementRec* element);
i32 CreateScenarioScreenDrawGround(ElementRec* element);
i32 CreateScenarioScreenCycleClimate(ElementRec* element);
i32 CreateScenarioScreenDrawClimate(ElementRec* element);
i32 CreateScenarioScreenCycleTurnMode(ElementRec* element);
i32 CreateScenarioScreenDrawTurnMode(ElementRec* element);
i32 CreateScenarioScreenDrawTurns(ElementRec* element);
i32 CreateScenarioScreenEditTurns(ElementRec* element);
i32 CreateScenarioScreenToggleFirstPlayer(ElementRec* element);
i32 CreateScenarioScreenDrawFirstPlayer(ElementRec* element);
i32 CreateScenarioScreenDrawFirstPlayerName(ElementRec* element);
i32 CreateScenarioScreenToggleFacing(ElementRec* element);
i32 CreateScenarioScreenDrawFacing(ElementRec* element);
i32 CreateScenarioScreenDrawBonusDate(ElementRec* element);
i32 CreateScenarioScreenEditBonusDate(ElementRec* element);
i32 CreateScenarioScreenDrawWeatherDays(ElementRec* element);
i32 CreateScenarioScreenEditWeatherDays(ElementRec* element);
i32 CreateScenarioScreenDrawCoreLimit(ElementRec* element);
i32 CreateScenarioScreenEditCoreLimit(ElementRec* element);
i32 CreateScenarioScreenDrawNavalCoreLimit(ElementRec* element);
i32 CreateScenarioScreenEditNavalCoreLimit(ElementRec* element);

// Draws batlscrn.shp frame 3 at the element with text centred on it: a number box.
void DrawCreateScenNumberBox(const ElementRec* element, const char* text);
// The name at index of a text table, or "" past its end or for a missing entry.
const char* NameOrEmpty(char* const* names, u32 capacity, u32 index);
