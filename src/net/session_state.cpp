#include "net/session_state.h"

u8 gNetHost = 0;            // chosen on the connection screen
u32 gNetLocalPlayerId = 0;  // set when the local player joins a session
u8 gNetSessionCount = 0;    // the first entries of the session list are in use
u8 gBlinkOn = 1;            // toggled every 500 ms; 1 after a reset
u32 gNetOpponentId = 0;     // set by the IAM message on the guest, by the join on the host
