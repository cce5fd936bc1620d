// The join pop-up: the sessions of this program found on the network, refreshed every 10 s,
// one of which the player selects and joins.
#pragma once

#include "engine/types.h"

struct ElementRec;

inline constexpr u32 kGuestRows = 12;

extern ElementRec* gGuestScreen;
extern u32 gGuestScreenCount;

void DefineGuestPopUpScreen();
i32 DrawGuestPanel(ElementRec* element);
i32 DrawGuestStatus(ElementRec* element);
i32 DrawSessionRow(ElementRec* element);
i32 SessionRowClick(ElementRec* element);
i32 GuestButtonEnter(ElementRec* element);
i32 GuestButtonLeave(ElementRec* element);
i32 GuestBackClick(ElementRec* element);
i32 GuestJoinClick(ElementRec* element);
// RefreshSessionList while the join pop-up is the current screen (the idle pass and pumps).
void RefreshSessionListIfShown();
