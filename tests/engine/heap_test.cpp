/*
 * Checks the engine's fixed-size heap: how requests are rounded and split, which free block is
 * chosen, how freed neighbours join, and how bad frees and failed requests are reported. Each test
 * gets a fresh 1024-byte heap, small enough to work out the block sizes by hand, and reads the
 * outcome back through MemFree, MemUsed and GetMemBlockSize. The line and module passed with a
 * request come back in the failure texts. A hook turns fatal errors into C++ exceptions, so a test
 * can catch them and carry on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/heap.h"

#if KORVAN_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr const char* kModule = "heap_test";
constexpr u32 kSmallHeap = 1024;

struct FatalErrorThrown {
  std::string message;
};

// Throwing leaves the fatal-error path without ending the test program. The text is copied into a
// std::string, so it does not depend on the buffer it was built in.
void ThrowFatal(const char* message) { throw FatalErrorThrown{message}; }

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // InitHeap leaves an existing heap as it is, so one still open from elsewhere would keep its
    // old size unless it is shut down first.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kSmallHeap));
    gFatalErrorTestHook = &ThrowFatal;
  }
  void TearDown() override {
    gFatalErrorTestHook = nullptr;
    ShutDownHeap();
  }
  // Used bytes include each block's overhead, so the two sums cover the heap exactly. A block lost
  // from a list, or counted in both, breaks the equality.
  static void ExpectListsAddUp() { EXPECT_EQ(MemUsed() + MemFree(), gHeapSize); }
};

// The block a request of n bytes takes from a fresh heap, and what stays free.
struct FreshAllocCase {
  u32 request;
  // Counts the whole block, overhead included, as GetMemBlockSize reports it.
  u32 blockSize;  // 0: refused
  // Not read for refused requests, where the test expects the whole heap to stay free.
  u32 freeLeft;
};

// GoogleTest finds this by its name and shows the request in failure output instead of the raw
// bytes of the struct.
void PrintTo(const FreshAllocCase& c, std::ostream* os) { *os << "request " << c.request; }

class FreshAllocTest : public HeapTest, public ::testing::WithParamInterface<FreshAllocCase> {};

TEST_P(FreshAllocTest, TakesTheRoundedBlockAndSplitsOnlyUsefulRests) {
  const FreshAllocCase& c = GetParam();
  void* p = MemAlloc(c.request, __LINE__, kModule);
  if (c.blockSize == 0) {
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(MemFree(), kSmallHeap);
    return;
  }
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetMemBlockSize(p), c.blockSize);
  EXPECT_EQ(MemFree(), c.freeLeft);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kMemBlockAlign, 0u);
  EXPECT_TRUE(IsMemBlockLiveYN(p));
  ExpectListsAddUp();
}

// A block is the request plus 13 bytes, rounded up to 8. 995 gives 1008 and leaves 16, just enough
// for a block of its own; 996 gives 1016 and leaves 8, too little, so the block takes all 1024.
// 0xFFFFFFF5 + 13 wraps to 2 in 32 bits and would pass for a tiny request if the sum were not
// guarded.
INSTANTIATE_TEST_SUITE_P(Heap, FreshAllocTest,
                         ::testing::Values(FreshAllocCase{0, 0, 0},          // nothing asked: nothing given
                                           FreshAllocCase{100, 120, 904},    // 100 + 13 rounded to 8
                                           FreshAllocCase{1, 16, 1008},      // the smallest block
                                           FreshAllocCase{995, 1008, 16},    // a 16-byte rest is split off
                                           FreshAllocCase{996, 1024, 0},     // an 8-byte rest goes with the block
                                           FreshAllocCase{1011, 1024, 0},    // exactly the whole heap
                                           FreshAllocCase{1012, 0, 0},       // one byte too many
                                           FreshAllocCase{0xFFFFFFF5u, 0, 0}  // size + overhead would wrap
                                           ));

TEST_F(HeapTest, BestFitTakesTheSmallestBlockAndTheFirstOfEqualOnes) {
  void* a[5];
  for (void*& p : a) ASSERT_NE(p = MemAlloc(100, __LINE__, kModule), nullptr);
  // The two holes have live blocks on both sides, so they cannot join each other or the tail.
  Freemem(a[1], __LINE__, kModule);
  Freemem(a[3], __LINE__, kModule);
  // Both holes are 120 bytes; the one freed last heads the free list.
  EXPECT_EQ(MemAlloc(100, __LINE__, kModule), a[3]);
  // 60 + 13 rounds to 80, which fits both the 120-byte hole and the 424 bytes left at the end;
  // best fit takes the hole.
  EXPECT_EQ(MemAlloc(60, __LINE__, kModule), a[1]) << "the hole fits better than the rest of the heap";
  ExpectListsAddUp();
}

TEST_F(HeapTest, FreeingNeighboursInAnyOrderLeavesOneBlock) {
  // Between them these orders free the middle block last, first and in between, so joining with
  // the block before, the block after and both at once is covered.
  const int orders[][3] = {{0, 2, 1}, {0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
  for (const auto& order : orders) {
    void* p[3];
    for (void*& q : p) ASSERT_NE(q = MemAlloc(200, __LINE__, kModule), nullptr);
    for (int i : order) Freemem(p[i], __LINE__, kModule);
    EXPECT_EQ(MemFree(), kSmallHeap);
    // MemFree would show 1024 for scattered pieces too. A request of 1011 bytes succeeds only if a
    // single block spans the heap.
    void* whole = MemAlloc(kSmallHeap - kMemBlockOverhead, __LINE__, kModule);
    EXPECT_NE(whole, nullptr) << "one free block spans the heap again";
    Freemem(whole, __LINE__, kModule);
  }
}

TEST_F(HeapTest, RefusesDoubleAndForeignFrees) {
  void* p = MemAlloc(40, __LINE__, kModule);
  void* q = MemAlloc(40, __LINE__, kModule);
  ASSERT_NE(q, nullptr);
  Freemem(p, __LINE__, kModule);
  const u32 freeBefore = MemFree();
  int onStack = 0;
  // In order: a block already freed, a stack address, an aligned and a misaligned address inside a
  // live block, the heap's own start, and an address beyond its end.
  void* foreign[] = {p, &onStack, static_cast<u8*>(q) + 8, static_cast<u8*>(q) + 1, gHeapBlock,
                     reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(gHeapBlock) + gHeapSize + 64)};
  for (void* bad : foreign) {
    // Emptied each time so that the text compared below must come from this very call.
    gScratchText[0] = '\0';
    EXPECT_EQ(Freemem(bad, 77, "victim"), 0u);
    EXPECT_STREQ(gScratchText, "*** Corrupted mem block. Module:victim\nLine:77\n");
    EXPECT_EQ(MemFree(), freeBefore);
  }
  EXPECT_TRUE(IsMemBlockLiveYN(q));
  EXPECT_FALSE(IsMemBlockLiveYN(p));
  EXPECT_EQ(GetMemBlockSize(&onStack), 0u);
  EXPECT_EQ(Freemem(nullptr, __LINE__, kModule), 0u);
  ExpectListsAddUp();
}

TEST_F(HeapTest, EveryPayloadIsAlignedAndTheListsAlwaysAddUp) {
  std::vector<void*> live;
  for (u32 size = 1; size < 60; size += 3) {
    void* p = MemAlloc(size, __LINE__, kModule);
    if (p == nullptr) break;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kMemBlockAlign, 0u) << size;
    EXPECT_EQ(GetMemBlockSize(p) % kMemBlockAlign, 0u);
    EXPECT_GE(GetMemBlockSize(p), size + kMemBlockOverhead);
    live.push_back(p);
    // From the third allocation on, the middle one of three live blocks is freed each time, so
    // later requests meet holes of differing sizes. The free comes before the erase, which would
    // shift the entry at that index.
    if (live.size() % 3 == 0) {
      Freemem(live[live.size() / 2], __LINE__, kModule);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(live.size() / 2));
    }
    ExpectListsAddUp();
  }
  for (void* p : live) Freemem(p, __LINE__, kModule);
  EXPECT_EQ(MemFree(), kSmallHeap);
}

TEST_F(HeapTest, FailureTextsNameTheCaller) {
  void* all = MemAlloc(kSmallHeap - kMemBlockOverhead, __LINE__, kModule);
  ASSERT_NE(all, nullptr);
  // MemAlloc reports failure by returning null and leaving a text in gScratchText, while MemCalloc
  // below treats the same shortage as fatal.
  EXPECT_EQ(MemAlloc(10, 321, "purchase"), nullptr);
  EXPECT_STREQ(gScratchText, "alloc failed for 10, only 0 left\nmodule:purchase, line:321\n");
  try {
    MemCalloc(1420, 1, 55, "screens");
    FAIL() << "MemCalloc returned on an exhausted heap";
  } catch (const FatalErrorThrown& fatal) {
    EXPECT_EQ(fatal.message, "tried to alloc 1420 * 1  = 1420bytes...(module:screens, line:55)\n");
  }
}

TEST_F(HeapTest, CallocZeroesAndRefusesProductsThatWrap) {
  u8* p = static_cast<u8*>(MemAlloc(64, __LINE__, kModule));
  // Leaves non-zero bytes behind. Once freed, the heap is one block again, so the 8 x 8 request
  // lands on the same memory and has to clear it.
  std::fill(p, p + 64, 0xAB);
  Freemem(p, __LINE__, kModule);
  u8* z = static_cast<u8*>(MemCalloc(8, 8, __LINE__, kModule));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(std::count(z, z + 64, 0), 64);
  // The true product is 0x100010000, which 32 bits cut to 0x10000, so the size asked for would be
  // wrong. A zero count is fatal as well, in line with MemAlloc giving nothing for 0 bytes.
  EXPECT_THROW(MemCalloc(0x10000, 0x10001, __LINE__, kModule), FatalErrorThrown);
  EXPECT_THROW(MemCalloc(0, 5, __LINE__, kModule), FatalErrorThrown);
}

TEST_F(HeapTest, InitTwiceKeepsTheHeapAndShutDownEndsIt) {
  void* p = MemAlloc(10, __LINE__, kModule);
  // A second init reports success but ignores the new size, so blocks handed out earlier stay
  // valid.
  EXPECT_TRUE(InitHeap(4096));
  EXPECT_EQ(gHeapSize, kSmallHeap);
  EXPECT_TRUE(IsMemBlockLiveYN(p));
  ShutDownHeap();
  EXPECT_EQ(gHeapReady, 0);
  EXPECT_EQ(MemAlloc(10, __LINE__, kModule), nullptr);
  EXPECT_EQ(Freemem(p, __LINE__, kModule), 0u);
}

#if KORVAN_ASAN
TEST_F(HeapTest, TheSanitizerSeesOnlyTheCallersBytes) {
  u8* p = static_cast<u8*>(MemAlloc(20, __LINE__, kModule));
  // The sanitizer call returns the first poisoned address or null, so false means that all 20
  // bytes are usable. The block itself is 40 bytes, 20 + 13 rounded up, and the byte right after
  // the request must already be off limits.
  EXPECT_FALSE(__asan_region_is_poisoned(p, 20));
  EXPECT_TRUE(__asan_address_is_poisoned(p + 20)) << "slack and guard";
  EXPECT_TRUE(__asan_address_is_poisoned(p - 1)) << "header";
  Freemem(p, __LINE__, kModule);
  EXPECT_TRUE(__asan_address_is_poisoned(p)) << "freed bytes";
}
#endif

}  // namespace
