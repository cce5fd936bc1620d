// The program heap: one zero-filled block taken at start-up, served best-fit from a free list,
// with a used list, a guard byte per block and a consistency check after every change.
//
// A block is a 12-byte header {size, next, prev} (next and prev are offsets into the heap, so
// the header is 12 bytes on every host), the caller's bytes and a guard byte ('w' live, 'f'
// freed) as its last byte. The heap starts 4 bytes into its host block and block sizes are
// multiples of 8, so every payload is 8-byte aligned.
#pragma once

#include "engine/types.h"

inline constexpr u32 kMemBlockHeaderSize = 12;
inline constexpr u32 kMemBlockOverhead = kMemBlockHeaderSize + 1;  // header and guard byte
inline constexpr u32 kMemBlockAlign = 8;
inline constexpr u8 kGuardLive = 'w';
inline constexpr u8 kGuardFreed = 'f';

extern u8 gHeapReady;    // 1 once the heap exists
extern u8* gHeapBlock;   // the C run-time block that holds the heap (size + 4 bytes)
extern u32 gHeapSize;    // the heap's size in bytes (a multiple of 8)
extern u32 gFreeTotal;   // the last computed sum of the free blocks' sizes
extern u32 gUsedTotal;   // the last computed sum of the used blocks' sizes

// Creates the heap once (start-up asks for 5,500,000 bytes; a size is rounded down to a
// multiple of 8). A second call answers true and changes nothing.
bool InitHeap(u32 size);

// size bytes (8-byte aligned) or null; line and module name the caller in the failure text
// formatted into gScratchText.
void* MemAlloc(u32 size, u32 line, const char* module);

// a x b zeroed bytes; never null: a failure is a fatal error naming the caller.
void* MemCalloc(u32 a, u32 b, u32 line, const char* module);

// Returns a block; null is ignored, and a pointer that is not a live block of this heap is
// refused (heap unchanged) with the corruption text in gScratchText. Always 0.
u32 Freemem(void* p, u32 line, const char* module);

// The block's size field (header, caller's bytes and guard); 0 for null or a foreign pointer.
u32 GetMemBlockSize(const void* p);

// The block's guard byte says live; false for null or a foreign pointer.
bool IsMemBlockLiveYN(const void* p);

// Sums of the block sizes on each list (they refresh gUsedTotal and gFreeTotal).
u32 MemUsed();
u32 MemFree();

// Returns the heap to the C run-time; every heap pointer is dead afterwards.
void ShutDownHeap();
