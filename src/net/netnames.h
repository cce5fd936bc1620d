// The default names a network game offers for the local player and its session.
#pragma once

#include "engine/types.h"

inline constexpr u32 kNetNameSize = 30;
// At most this many characters of the machine owner's name go into each default name.
inline constexpr u32 kOwnerNameChars = 20;

extern char gDefaultPlayerName[kNetNameSize];   // "Torv and Esk" unless the owner's name was read
extern char gDefaultSessionName[kNetNameSize];  // "Korvan Session" unless the owner's name was read
