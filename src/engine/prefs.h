// The game-mode word, the bit helpers on flag words, and the preferences file that keeps the
// display and sound switches from one run to the next.
#pragma once

#include "engine/types.h"

// The modes of gGameMode, one bit each; exactly one is set at a time.
inline constexpr u32 kModeScenarioGame = 0;
inline constexpr u32 kModeCampaign = 1;
inline constexpr u32 kModeScenarioEditor = 2;
inline constexpr u32 kModeTextEntry = 4;  // typed characters go to the open text input
inline constexpr u32 kModeMovie = 5;
inline constexpr u32 kModeMapEditor = 6;  // never set
inline constexpr u32 kModeCampaignTransit = 8;
inline constexpr u32 kModeMainMenu = 9;

extern u32 gGameMode;  // what the program is doing: one set bit, a kMode* number

// True when bit `mode` (taken modulo 32) of gGameMode is set.
bool IsGameModeYN(u32 mode);
// Makes `mode` the only mode.
void SetGameMode(u32 mode);
// The lowest set mode among 0..9, or 0 when none of them is set.
u32 GetGameMode();

// Bit helpers; 32-bit bit numbers are taken modulo 32, and a byte bit of 8 or more does nothing
// (sets and clears nothing, tests false).
void SetBit(u32* flags, u32 bit);
void ClearBit(u32* flags, u32 bit);
bool IsBitSetYN(u32 value, u32 bit);
void SetByteBit(u8* flags, u32 bit);
void ClearByteBit(u8* flags, u32 bit);
bool IsByteBitSetYN(u8 value, u32 bit);
