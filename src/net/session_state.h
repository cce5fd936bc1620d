// The network session as this machine sees it: its role, its player id and the sessions found.
#pragma once

#include "engine/types.h"

extern u8 gNetHost;           // 1 when this machine hosts, 0 when it joins
extern u32 gNetLocalPlayerId; // session id of the local player; 0 none
extern u8 gNetSessionCount;   // sessions listed on the join pop-up
extern u8 gBlinkOn;           // blink phase of the network screens' status text
extern u32 gNetOpponentId;    // session id of the peer's player; every message goes to it
