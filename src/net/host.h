// The host's pop-up: a blinking waiting line until the other machine joins.
#pragma once

#include "engine/types.h"

struct ElementRec;

extern ElementRec* gHostScreen;
extern u32 gHostScreenCount;

void DefineHostPopUpScreen();
i32 DrawHostPanel(ElementRec* element);
i32 HostButtonLeave(ElementRec* element);
i32 HostCancelClick(ElementRec* element);
