// What other screens share of the purchase screen: its standard buttons' callbacks and the
// clearing of its selection when a scenario is set up.
#pragma once

#include "engine/types.h"

struct ElementRec;

// Forgets the owned unit chosen and the transport chosen with it.
void ClearPurchaseSelection();

// The standard buttons: buttons.shp frame `value` at the element (31 up, 30 pressed); the press
// shows the pressed frame and asks for a redraw.
i32 PurchaseScreenButtonDown(ElementRec* element);
i32 PurchaseScreenDrawButton(ElementRec* element);
