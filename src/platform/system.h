// System services the game asks Windows for: the registered owner, memory status, named
// mutexes and the long date of the user's locale.
#pragma once

#include <cstddef>

#include "engine/types.h"

// A named mutex handle; null when none.
struct NamedMutex;
using MutexHandle = NamedMutex*;

// Wait results of WaitForSingleObject.
inline constexpr u32 WAIT_OBJECT_0 = 0;
inline constexpr u32 WAIT_TIMEOUT = 258;
inline constexpr u32 WAIT_FAILED = 0xFFFFFFFF;

// Creates (or opens, when the name is already in use) a named mutex, not owned.
MutexHandle CreateMutexA(const char* name);
// Takes the mutex within timeoutMs (recursive for the owning thread, as on Windows).
u32 WaitForSingleObject(MutexHandle mutex, u32 timeoutMs);
bool ReleaseMutex(MutexHandle mutex);
// Drops one reference; the mutex is destroyed with its last handle.
bool CloseHandle(MutexHandle mutex);

// The machine owner's name: the full name of the user's passwd entry, up to its first ','.
// False when there is none; buf is then left as it was.
bool ReadRegisteredOwnerName(char* buf, std::size_t cap);

// Physical memory in bytes: total and available.
struct MemoryStatusRec {
  u64 totalPhys;
  u64 availPhys;
};
MemoryStatusRec GlobalMemoryStatus();

// A calendar date as the date formatter takes it (the other fields of the Windows record are
// not read).
struct SystemTimeRec {
  u16 year;   // e.g. 1943
  u16 month;  // 1..12
  u16 day;    // 1..31
};

inline constexpr u32 LOCALE_USER_DEFAULT = 0x0400;
inline constexpr u32 DATE_LONGDATE = 2;

// The long date of the user's locale: weekday, month, day and year in the LC_TIME names
// ("Monday, November 8, 1943" in the C locale), the weekday worked out from the date itself, so
// any year works. Written in Latin-1 (characters outside it are dropped) and cut to fit cap with
// its terminator. Returns the characters written with the terminator, 0 for a bad date, a
// format other than the long date, or no room.
i32 GetDateFormatA(u32 locale, u32 flags, const SystemTimeRec* date, const char* format, char* out, i32 cap);
