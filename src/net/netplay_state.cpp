#include "net/netplay_state.h"

u8 gChatLineCount = 0;      // chat lines stored
u8 gChatFirstLine = 0;      // where the ring starts
u8 gNetScenarioIndex = 0;   // row of the network scenario list
i8 gNetScenarioTop = 0;     // scroll position of the list
u8 gNetScenarioLoaded = 0;  // set after a successful load
u8 gNetWaiting = 0;
u8 gNetTurnEnding = 0;      // set at the start of a network turn end
u8 gNetNextScreenPending = 0;
u8 gNetQuitPending = 0;
u8 gNetQuitReceived = 0;
u8 gNetScenEndReceived = 0;
u8 gNetMessageIndex = 0;
u8 gNetSessionEnded = 0;
