// The score screen: the units each main side has lost, class by class, in this scenario or over
// the campaign; both sides' victory totals; and the result the game is heading for.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kScoreScreenElements = 41;
inline constexpr i16 kScoreContinueId = 1;
inline constexpr i16 kScoreToggleId = 2;
inline constexpr i16 kScoreFirstCellIdPlayer0 = 3;
inline constexpr i16 kScoreFirstCellIdPlayer1 = 23;
inline constexpr u32 kVictoryTotalStop = 60000;  // no victory hex is added once a total reaches it

// The estimate, from the current player's view.
inline constexpr u8 kEstimateDraw = 0;
inline constexpr u8 kEstimateMinor = 1;
inline constexpr u8 kEstimateMajor = 2;
inline constexpr u8 kEstimateNotWinning = 3;

extern ElementRec* gScoreScreen;  // built once at start-up
extern u32 gScoreScreenCount;
extern u8 gScoreShowTotals;       // 1: the cells show the campaign's counts, 0 the scenario's

void DefineScoreScreen();
// Opens the screen: on the campaign's counts in a campaign, else on the scenario's.
void OpenScoreScreen();

// The player's score with 10 times the value of each victory hex it holds, added while the total
// is below 60,000.
u32 GetVictoryTotal(u8 player);
u8 EstimateVictoryLevel();

// Element callbacks.
i32 ScoreScreenDrawBackground(ElementRec* element);
i32 ScoreScreenDrawLossCell(ElementRec* element);
i32 ScoreScreenDrawToggle(ElementRec* element);
i32 ScoreScreenDrawHotText(ElementRec* element);
i32 ScoreScreenDrawVictoryLevel(ElementRec* element);
i32 ScoreScreenDrawSideTotal(ElementRec* element);
i32 ScoreScreenEnter(ElementRec* element);
i32 ScoreScreenLeave(ElementRec* element);
i32 ScoreScreenToggleTotals(ElementRec* element);
i32 ScoreScreenContinue(ElementRec* element);
