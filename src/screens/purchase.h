// The purchase rules and screen, and what other screens share of them: the owned-unit list,
// the standard buttons' callbacks and the clearing of the selection when a scenario is set up.
#pragma once

#include "engine/types.h"

struct ElementRec;

// Forgets the owned unit chosen and the transport chosen with it.
void ClearPurchaseSelection();

// The standard buttons: buttons.shp frame `value` at the element (31 up, 30 pressed); the press
// shows the pressed frame and asks for a redraw.
i32 PurchaseScreenButtonDown(ElementRec* element);
i32 PurchaseScreenDrawButton(ElementRec* element);

// Fills gUnitList with the current player's live units, by the class of their current equipment
// and then by slot; units waiting off the map only with includeOffMap. Empty while the screen
// was opened to buy during play.
void BuildUnitList(bool includeOffMap);
// Position of the slot in gUnitList; -1 when it is not listed.
i32 FindUnitListIndex(i32 slot);
