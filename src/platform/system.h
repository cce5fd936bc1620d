// System services the game asks Windows for: the registered owner, memory status and named
// mutexes.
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
