#include "net/netgame_state.h"

u8 gNetworkGame;  // a network game is set up
