/*
 * Hands out memory from one host block by moving blocks between a free list and a used list.
 * MemAlloc takes the smallest free block that fits, splits off a useful remainder and links the
 * block as used; Freemem verifies a pointer, links its block back and joins it with free
 * neighbours. Together the two lists must cover the whole heap, so both functions compare the sum
 * of all block sizes with the heap size after a change. InitHeap must come first, and until then
 * allocations fail and frees do nothing.
 */
#include "engine/heap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/debuglog.h"

#if KORVAN_ASAN
#include <sanitizer/asan_interface.h>
#endif

u8 gHeapReady = 0;
u8* gHeapBlock = nullptr;
u32 gHeapSize = 0;
u32 gFreeTotal = 0;
u32 gUsedTotal = 0;

namespace {

constexpr const char* kModule = "heap";

// The heap starts this far into its host block, so that payloads (12 bytes into a block whose
// offset is a multiple of 8) land on 8-byte boundaries of the 16-aligned host block.
constexpr u32 kHeapStartOffset = 4;
// Marks the end of a list and a failed search or sum. Offset 0 cannot serve, as it is the first
// block; this value is no multiple of 8, so it is never a block offset or heap size.
constexpr u32 kNoBlock = 0xFFFFFFFF;
// The smallest block worth splitting off: a header and a guard, rounded to the alignment.
constexpr u32 kMinBlockSize = 16;

constexpr u32 kSizeField = 0;
constexpr u32 kNextField = 4;
constexpr u32 kPrevField = 8;

u32 gFreeList = kNoBlock;  // offset of the first free block
u32 gUsedList = kNoBlock;  // offset of the first used block

u8* HeapBase() { return gHeapBlock + kHeapStartOffset; }

// Headers and guard bytes stay poisoned in the sanitizer build; only the heap itself touches
// them, through these byte-wise accessors that the sanitizer leaves alone.
__attribute__((no_sanitize_address)) u32 Load32(u32 at) {
  const volatile u8* p = HeapBase() + at;
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}

__attribute__((no_sanitize_address)) void Store32(u32 at, u32 value) {
  volatile u8* p = HeapBase() + at;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}

__attribute__((no_sanitize_address)) u8 Load8(u32 at) { return static_cast<const volatile u8*>(HeapBase())[at]; }

__attribute__((no_sanitize_address)) void Store8(u32 at, u8 value) { static_cast<volatile u8*>(HeapBase())[at] = value; }

void Poison([[maybe_unused]] u32 at, [[maybe_unused]] u32 size) {
#if KORVAN_ASAN
  __asan_poison_memory_region(HeapBase() + at, size);
#endif
}

void Unpoison([[maybe_unused]] u32 at, [[maybe_unused]] u32 size) {
#if KORVAN_ASAN
  __asan_unpoison_memory_region(HeapBase() + at, size);
#endif
}

u32 SizeOf(u32 block) { return Load32(block + kSizeField); }
u32 NextOf(u32 block) { return Load32(block + kNextField); }
u32 PrevOf(u32 block) { return Load32(block + kPrevField); }
void SetSize(u32 block, u32 size) { Store32(block + kSizeField, size); }
void SetNext(u32 block, u32 next) { Store32(block + kNextField, next); }
void SetPrev(u32 block, u32 prev) { Store32(block + kPrevField, prev); }
// The guard is found through the size field, so a block's size must be final before its guard is
// set. In a 24-byte block it is byte 23.
u8 GuardOf(u32 block) { return Load8(block + SizeOf(block) - 1); }
void SetGuard(u32 block, u8 guard) { Store8(block + SizeOf(block) - 1, guard); }

// Overwrites the block's own links, so the block must already be off any other list.
void PushHead(u32& head, u32 block) {
  SetNext(block, head);
  SetPrev(block, kNoBlock);
  if (head != kNoBlock) SetPrev(head, block);
  head = block;
}

// The block's own links are left stale, and PushHead sets them anew. The caller must pass the head
// of the list the block is really on.
void Unlink(u32& head, u32 block) {
  const u32 next = NextOf(block);
  const u32 prev = PrevOf(block);
  if (prev != kNoBlock) SetNext(prev, next);
  if (next != kNoBlock) SetPrev(next, prev);
  if (head == block) head = next;
}

bool IsPlausibleBlock(u32 block) {
  // The offset is checked before the size is read, so the read stays inside the heap, and
  // gHeapSize - block cannot wrap.
  if (block >= gHeapSize || block % kMemBlockAlign != 0) return false;
  const u32 size = SizeOf(block);
  return size >= kMinBlockSize && size % kMemBlockAlign == 0 && size <= gHeapSize - block;
}

// Sum of the block sizes on a list; a list that leaves the heap or loops gives a sum that
// cannot match the heap size.
u32 SumList(u32 head) {
  u64 total = 0;
  // No sound list has more blocks than the heap has 16-byte units. A heap of 160 bytes holds at
  // most 10, so the walk allows 11 visits and takes a twelfth for a loop.
  u32 steps = gHeapSize / kMinBlockSize + 1;
  for (u32 block = head; block != kNoBlock; block = NextOf(block)) {
    if (steps-- == 0 || !IsPlausibleBlock(block)) return kNoBlock;
    total += SizeOf(block);
  }
  return total > gHeapSize ? kNoBlock : static_cast<u32>(total);
}

// Added in 64 bits so that a failed sum, 0xFFFFFFFF, cannot wrap round to a matching total.
bool ListsAddUp() { return static_cast<u64>(MemUsed()) + MemFree() == gHeapSize; }

// The sure test for a live block: a pointer into the middle of a payload may happen to look like a
// block with a live guard, but it is not on the list.
bool IsOnList(u32 head, u32 block) {
  u32 steps = gHeapSize / kMinBlockSize + 1;
  for (u32 at = head; at != kNoBlock && steps-- > 0; at = NextOf(at)) {
    if (at == block) return true;
    if (!IsPlausibleBlock(at)) return false;
  }
  return false;
}

// The block whose payload p is; kNoBlock when p cannot be one of this heap's payloads.
u32 BlockOf(const void* p) {
  if (gHeapReady == 0 || p == nullptr) return kNoBlock;
  // Compared as integers, because ordering pointers into unrelated objects is not defined in C++.
  // A payload at base + 36 gives block 24; base + 40 gives 28, which is refused as misaligned.
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(HeapBase());
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  if (at < base + kMemBlockHeaderSize || at >= base + gHeapSize) return kNoBlock;
  const u32 block = static_cast<u32>(at - base) - kMemBlockHeaderSize;
  return IsPlausibleBlock(block) ? block : kNoBlock;
}

// Scans the whole free list. Among equal sizes the block nearest the head wins, which is the one
// linked in last.
u32 BestFit(u32 need) {
  u32 best = kNoBlock;
  for (u32 block = gFreeList; block != kNoBlock; block = NextOf(block)) {
    const u32 size = SizeOf(block);
    if (size >= need && (best == kNoBlock || size < SizeOf(best))) best = block;
  }
  return best;
}

// Both parts end up on the free list. Cutting 24 from a 64-byte block leaves 40 at block + 24. The
// remainder's size has to be computed before the block's own size is reduced.
void SplitOff(u32 block, u32 need) {
  const u32 rest = block + need;
  SetSize(rest, SizeOf(block) - need);
  SetSize(block, need);
  PushHead(gFreeList, rest);
}

// Joins the freed block with the free blocks right before and after it.
void Coalesce(u32 block) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (u32 other = gFreeList; other != kNoBlock; other = NextOf(other)) {
      if (other == block) continue;
      // The lower block absorbs the upper one, because the header of the joined block is the one
      // at its start.
      if (other + SizeOf(other) == block) {
        SetSize(other, SizeOf(other) + SizeOf(block));
        Unlink(gFreeList, block);
        block = other;
        merged = true;
        break;
      }
      if (block + SizeOf(block) == other) {
        Unlink(gFreeList, other);
        SetSize(block, SizeOf(block) + SizeOf(other));
        merged = true;
        break;
      }
    }
  }
}

void* PayloadOf(u32 block) { return HeapBase() + block + kMemBlockHeaderSize; }

}  // namespace

bool InitHeap(u32 size) {
  if (gHeapReady != 0) return true;
  // A size of 100 becomes 96, so that the block sizes can add up to the heap size exactly.
  const u32 heapSize = size - size % kMemBlockAlign;
  if (heapSize < kMinBlockSize) return false;
  gHeapBlock = static_cast<u8*>(std::calloc(static_cast<std::size_t>(heapSize) + kHeapStartOffset, 1));
  if (gHeapBlock == nullptr) return false;
  // Ready flag and size are set before the sums below, which give 0 for a heap that is not ready.
  gHeapReady = 1;
  gHeapSize = heapSize;
  gFreeList = 0;
  gUsedList = kNoBlock;
  SetSize(0, heapSize);
  SetNext(0, kNoBlock);
  SetPrev(0, kNoBlock);
  // In the sanitizer build the whole heap starts off limits, and MemAlloc opens just the bytes a
  // caller asked for.
  Poison(0, heapSize);
  MemUsed();
  MemFree();
  return true;
}

void* MemAlloc(u32 size, u32 line, const char* module) {
  // The size limit also keeps the rounding below from overflowing: the sum there is at most
  // gHeapSize + 7.
  if (gHeapReady == 0 || size == 0 || gFreeList == kNoBlock || size > gHeapSize - kMemBlockOverhead) {
    std::snprintf(gScratchText, sizeof gScratchText, "alloc failed for %lu, only %lu left\nmodule:%s, line:%u\n",
                  static_cast<unsigned long>(size), static_cast<unsigned long>(gFreeTotal), module, line);
    return nullptr;
  }
  // Rounds up to a multiple of 8: 10 bytes give 10 + 13 + 7 = 30, so 24, while 3 bytes give 16.
  const u32 need = (size + kMemBlockOverhead + kMemBlockAlign - 1) / kMemBlockAlign * kMemBlockAlign;
  const u32 block = BestFit(need);
  if (block == kNoBlock) return nullptr;
  // A remainder of 8 bytes could not hold a header and guard, so it stays with the block, which is
  // then larger than needed.
  if (SizeOf(block) - need >= kMinBlockSize) SplitOff(block, need);
  SetGuard(block, kGuardLive);
  // Unlinking comes first, since it needs the free-list links that PushHead overwrites.
  Unlink(gFreeList, block);
  PushHead(gUsedList, block);
  if (!ListsAddUp()) {
    // Broken lists: hand nothing out and keep the block off the used list.
    SetGuard(block, kGuardFreed);
    Unlink(gUsedList, block);
    PushHead(gFreeList, block);
    std::snprintf(gScratchText, sizeof gScratchText, "alloc failed for %lu, heap lists broken\nmodule:%s, line:%u\n",
                  static_cast<unsigned long>(size), module, line);
    return nullptr;
  }
  // Opens the requested bytes only, so the sanitizer also reports a touch on the rounding bytes
  // before the guard.
  Unpoison(block + kMemBlockHeaderSize, size);
  return PayloadOf(block);
}

void* MemCalloc(u32 a, u32 b, u32 line, const char* module) {
  // Multiplied in 64 bits: 65,536 * 65,536 would wrap to 0 in 32 bits. A product of 0 is refused
  // by MemAlloc and so ends in the fatal error.
  const u64 total = static_cast<u64>(a) * b;
  void* p = total <= 0xFFFFFFFFu ? MemAlloc(static_cast<u32>(total), __LINE__, kModule) : nullptr;
  if (p == nullptr) {
    std::snprintf(gMessageText, sizeof gMessageText, "tried to alloc %lu * %lu  = %llubytes...(module:%s, line:%u)\n",
                  static_cast<unsigned long>(a), static_cast<unsigned long>(b), static_cast<unsigned long long>(total),
                  module, line);
    FatalError("%s", gMessageText);
  }
  // Needed because a reused block still holds its former owner's bytes.
  std::memset(p, 0, static_cast<std::size_t>(total));
  return p;
}

u32 Freemem(void* p, u32 line, const char* module) {
  if (gHeapReady == 0 || p == nullptr) return 0;
  const u32 block = BlockOf(p);
  // BlockOf has to pass first, as the guard's place depends on a plausible size. A block that sits
  // on the free list is refused here, so freeing it twice changes nothing.
  if (block == kNoBlock || GuardOf(block) != kGuardLive || !IsOnList(gUsedList, block)) {
    std::snprintf(gScratchText, sizeof gScratchText, "*** Corrupted mem block. Module:%s\nLine:%u\n", module, line);
    return 0;
  }
  Poison(block, SizeOf(block));
  SetGuard(block, kGuardFreed);
  Unlink(gUsedList, block);
  PushHead(gFreeList, block);
  // Runs after PushHead because it may have to unlink this block from the free list.
  Coalesce(block);
  if (!ListsAddUp()) std::snprintf(gScratchText, sizeof gScratchText, "Freemem Error: %s (%u)", module, line);
  return 0;
}

// Gives the rounded size, 24 for a request of 10. The guard is not checked, so a freed block may
// still answer.
u32 GetMemBlockSize(const void* p) {
  const u32 block = BlockOf(p);
  return block == kNoBlock ? 0 : SizeOf(block);
}

// Lighter than the test in Freemem, as the used list is not searched.
bool IsMemBlockLiveYN(const void* p) {
  const u32 block = BlockOf(p);
  return block != kNoBlock && GuardOf(block) == kGuardLive;
}

// Walks the list on each call, so the cost grows with the number of blocks. A damaged list gives
// 0xFFFFFFFF.
u32 MemUsed() {
  gUsedTotal = gHeapReady != 0 ? SumList(gUsedList) : 0;
  return gUsedTotal;
}

u32 MemFree() {
  gFreeTotal = gHeapReady != 0 ? SumList(gFreeList) : 0;
  return gFreeTotal;
}

void ShutDownHeap() {
  DebugPrint("Freeing heap.\n");
  if (gHeapReady == 0) return;
  // Lifts the marks before the host block goes back, while its address and size are still known.
  Unpoison(0, gHeapSize);
  std::free(gHeapBlock);
  gHeapBlock = nullptr;
  gHeapReady = 0;
  gHeapSize = 0;
  // With everything reset, InitHeap can create a new heap later.
  gFreeList = gUsedList = kNoBlock;
  gFreeTotal = gUsedTotal = 0;
  DebugPrint("Heap completely de-initialized.\n");
}
