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
// The peer clicked past the picture of its turn. It can be acted on while this machine still
// ends the turn before, so the wait for that picture here takes it whenever it came.
extern u8 gNetNextScreenPending;

extern u8 gNetQuitPending;      // a Quit Game or Scen End message waits for the peer's Okay
extern u8 gNetQuitReceived;     // the peer's Quit Game was stored
extern u8 gNetScenEndReceived;  // the peer's Scen End was stored
extern u8 gNetMessageIndex;     // chat lines the game screen has scrolled back
// How the session ended inside a wait: every network wait ends while it is set, and the next
// idle pass shows the news, closes the session and leaves for the main menu (kNetEnded*).
extern u8 gNetSessionEnded;
inline constexpr u8 kNetEndedNot = 0;
inline constexpr u8 kNetEndedLost = 1;      // lost, broken or left: "connection lost" box
inline constexpr u8 kNetEndedQuit = 2;      // the peer quit: "opponent quit" box
inline constexpr u8 kNetEndedScenario = 3;  // the peer's game ended: this side plays its end out
