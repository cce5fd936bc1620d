#include "world/turnchange.h"

u8 gHotSeatOn;                                       // hot-seat game
char gHotSeatPasswords[2][kHotSeatPasswordSize];     // hot-seat passwords of players 0 and 1
