#include "net/netgame.h"

u8 gNetworkGame;  // a network game is set up
