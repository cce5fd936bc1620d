// State of a network game: the chat ring, the agreed scenario and the turn end in progress.
#pragma once

#include "engine/types.h"

inline constexpr u8 kChatLineRing = 5;

extern u8 gChatLineCount;      // lines in the chat ring, 0..5
extern u8 gChatFirstLine;      // ring index of the oldest line
extern u8 gNetScenarioIndex;   // the chosen network scenario; 100 a custom file
extern i8 gNetScenarioTop;     // first row shown on the setup screen
extern u8 gNetScenarioLoaded;  // this machine has loaded the agreed scenario
extern u8 gNetWaiting;        // waiting for the peer: input is dropped and the wait cursor shows
extern u8 gNetTurnEnding;      // a network turn end is between its two barriers
