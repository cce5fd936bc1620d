// The memory callbacks through which the library takes its arena and stream buffers.
#include <cstdlib>

#include "tov_internal.h"

TovAllocateFn gTovAllocate = nullptr;
TovReleaseFn gTovRelease = nullptr;

namespace {

constexpr const char* kModule = "Memory";

// malloc(0) may answer null, which TovAllocateBlock would report as a failed allocation, so at
// least one byte is asked for.
void* DefaultAllocate(u32 size) { return std::malloc(size == 0 ? 1 : size); }

// The null answer is what TovReleaseBlock stores back into the caller's pointer.
void* DefaultRelease(void* block) {
  std::free(block);
  return nullptr;
}

}  // namespace

// Both are replaced together or not at all, because a block must be released by the partner of the
// function that allocated it.
u32 TovSetMemoryCallbacks(TovAllocateFn allocate, TovReleaseFn release) {
  if (allocate == nullptr || release == nullptr) {
    TovRecordError(kModule, kTovErrNullMemoryCallback);
    return 0;
  }
  gTovAllocate = allocate;
  gTovRelease = release;
  return 1;
}

bool TovInstallDefaultMemoryCallbacks() { return TovSetMemoryCallbacks(&DefaultAllocate, &DefaultRelease) == 1; }

void* TovLockedAllocate(u32 size) { return AIL_mem_alloc_lock(size); }

void* TovLockedRelease(void* block) {
  AIL_mem_free_lock(block);
  return nullptr;
}

void TovLockHook(void* /*block*/, u32 /*size*/) {}

void TovUnlockHook(void* /*block*/, u32 /*size*/) {}

void* TovAllocateBlock(u32 size) {
  if (gTovAllocate == nullptr) {
    TovRecordError(kModule, kTovErrMissingMemoryCallback, 2);
    return nullptr;
  }
  void* block = gTovAllocate(size);
  if (block == nullptr) TovRecordError(kModule, kTovErrAllocFailed);
  return block;
}

// Clears the caller's pointer through the reference, so a second call does nothing. Without a
// release callback the pointer is kept.
void TovReleaseBlock(u8*& block) {
  if (block == nullptr) return;
  if (gTovRelease == nullptr) {
    TovRecordError(kModule, kTovErrMissingMemoryCallback, 2);
    return;
  }
  block = static_cast<u8*>(gTovRelease(block));
}
