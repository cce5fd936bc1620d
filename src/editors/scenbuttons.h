// The scenario editor's two button behaviours, which the purchase, go-to-unit and deploy
// screens share: a push button whose value holds its pressed state, and the debug-mode buttons
// drawn by state.
#pragma once

#include "engine/types.h"

struct ElementRec;

i32 CreateScenarioScreenButtonDown(ElementRec* element);
i32 CreateScenarioScreenDrawButton(ElementRec* element);
i32 CreateScenarioScreenStateButtonDown(ElementRec* element);
i32 CreateScenarioScreenStateButtonUp(ElementRec* element);
