// Hot-seat passwords: each side's 20-byte entry of the saved game, kept as a salted slow digest
// of the typed text, so the player holding the file cannot read the other side's password.
//
// An entry is empty (byte 0 is 0), clear text as older saved games hold it, or marked:
//   byte 0      0x0D (Enter ends the input, so no typed password starts with it)
//   byte 1      scheme 1
//   bytes 2-9   salt
//   bytes 10-18 the first 9 bytes of the digest
//   byte 19     0 (the loader forces a terminator there)
// Entries are copied as 20 raw bytes, never as strings.
#pragma once

#include "engine/types.h"
#include "world/turnchange.h"

inline constexpr u8 kPasswordMark = 0x0D;
inline constexpr u8 kPasswordScheme = 1;
inline constexpr u32 kPasswordSaltOffset = 2;
inline constexpr u32 kPasswordSaltSize = 8;
inline constexpr u32 kPasswordDigestOffset = 10;
inline constexpr u32 kPasswordDigestKept = 9;

using HotSeatEntry = char[kHotSeatPasswordSize];

bool IsMarkedPasswordYN(const HotSeatEntry entry);
bool IsEmptyPasswordYN(const HotSeatEntry entry);

// The first turn's password: the marked form of the typed line under a new salt; an empty line
// leaves the entry empty.
void StoreHotSeatPassword(HotSeatEntry entry, const char* typed);
// Whether the typed line opens the entry: a marked entry by digest under its own salt, a clear
// one byte for byte after upper-casing, an empty one only by an empty line.
bool HotSeatPasswordMatchesYN(const HotSeatEntry entry, const char* typed);
// Turns clear entries of both players into the marked form and wipes their text, so later saves
// hold digests only.
void MarkClearHotSeatPasswords();

// The typed line upper-cased (a-z) into out, at most kHotSeatPasswordSize - 1 characters.
void UpperCasePassword(const char* typed, char (&out)[kHotSeatPasswordSize]);
// Overwrites a buffer that held a password.
void WipePassword(void* bytes, u32 size);
