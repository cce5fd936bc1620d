#include "net/netgame_state.h"

u8 gNetworkGame;  // a network game is set up
u8 gLocalPlayer;  // this machine's player
