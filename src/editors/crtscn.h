// The create-scenario screen's button callbacks that other screens share: a push button whose
// element value holds its pressed state, and buttons drawn by state.
#pragma once

#include "engine/types.h"

struct ElementRec;

// Left press: value := 1 (drawn pressed) and a redraw.
i32 CreateScenarioScreenButtonDown(ElementRec* element);
// Draws buttons.shp frame 30 when value is not 0, else 31, at the element.
i32 CreateScenarioScreenDrawButton(ElementRec* element);
// Left press of a button drawn by state: 2 -> 3, 4 -> 5, 6 -> 7, and a redraw.
i32 CreateScenarioScreenStateButtonDown(ElementRec* element);
