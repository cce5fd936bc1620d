// The sample arena: one block handed out as a stack, permanent blocks (the bank) below
// purgeable ones (samples loaded on demand).
#include <cstring>

#include "tov_internal.h"

TovArenaRec gTovArena;

namespace {

constexpr const char* kModule = "Heap";

// Permanent records must all come before the purgeable and free ones.
bool OrderIsSound() {
  bool pastPermanent = false;
  for (u32 i = 0; i < gTovArena.recordCount; ++i) {
    const TovArenaRecord& r = gTovArena.records[i];
    if (r.kind == kTovPermanent && pastPermanent) return false;
    if (r.kind != kTovPermanent) pastPermanent = true;
  }
  return true;
}

// Whatever plays from the block stops before the block is handed to another sample; then the
// bank entry that owns it is freed (false when none does).
bool FreeOwningEntry(const u8* address, u32 size) {
  TovEndChannelsReading(address, size);
  return TovFreeEntryOwning(address);
}

}  // namespace

bool TovCreateArena() {
  const u32 count = gTovConfig.recordCount;
  auto* records = static_cast<TovArenaRecord*>(TovAllocateBlock(count * sizeof(TovArenaRecord)));
  if (records == nullptr) {
    TovRecordError(kModule, kTovErrArenaRecords, 2);
    return false;
  }
  TovLockHook(records, count * sizeof(TovArenaRecord));
  auto* block = static_cast<u8*>(TovAllocateBlock(gTovConfig.heapSize));
  if (block == nullptr) {
    u8* table = reinterpret_cast<u8*>(records);
    TovReleaseBlock(table);
    TovRecordError(kModule, kTovErrArenaBlock, 2);
    return false;
  }
  TovLockHook(block, gTovConfig.heapSize);
  gTovArena = TovArenaRec{block, gTovConfig.heapSize, records, count, 0};
  return TovResetArena();
}

void TovDestroyArena() {
  if (gTovArena.block != nullptr) {
    TovUnlockHook(gTovArena.block, gTovArena.size);
    TovReleaseBlock(gTovArena.block);
  }
  if (gTovArena.records != nullptr) {
    u8* table = reinterpret_cast<u8*>(gTovArena.records);
    TovUnlockHook(table, gTovArena.recordCount * sizeof(TovArenaRecord));
    TovReleaseBlock(table);
  }
  gTovArena = TovArenaRec{};
}

bool TovResetArena() {
  if (gTovArena.block == nullptr || gTovArena.records == nullptr) {
    TovRecordError(kModule, kTovErrNoArena);
    return false;
  }
  // The mixer may still be reading samples in the arena: end every voice before it is wiped.
  TovEndEveryChannel();
  for (u32 i = 0; i < gTovArena.recordCount; ++i) gTovArena.records[i] = TovArenaRecord{nullptr, 0, kTovFree};
  std::memset(gTovArena.block, 0, gTovArena.size);
  gTovArena.used = 0;
  return true;
}

u32 TovArenaFree() { return gTovArena.size - gTovArena.used; }

u8* TovTakeBlock(u32 size, u32 kind) {
  if (gTovArena.block == nullptr) {
    TovRecordError(kModule, kTovErrNoArena);
    return nullptr;
  }
  if (TovArenaFree() < size) {
    TovRecordError(kModule, kTovErrArenaFull);
    return nullptr;
  }
  for (u32 i = 0; i < gTovArena.recordCount; ++i) {
    TovArenaRecord& r = gTovArena.records[i];
    if (r.address != nullptr || r.kind != kTovFree) continue;
    u8* start = i == 0 ? gTovArena.block : gTovArena.records[i - 1].address + gTovArena.records[i - 1].size;
    r = TovArenaRecord{start, size, kind};
    gTovArena.used += size;
    return start;
  }
  TovRecordError(kModule, kTovErrNoFreeRecord);
  return nullptr;
}

// Mode 1 counts what a purge could free; mode 0 frees purgeable blocks from the top down until
// the space asked is reached. Either answers the space counted.
u32 TovPurgeArena(u32 size, u32 mode) {
  if (mode > 1) {
    TovRecordError(kModule, kTovErrPurgeMode);
    return 0;
  }
  if (!OrderIsSound()) {
    TovRecordError(kModule, kTovErrArenaOrder);
    return 0;
  }
  u64 counted = TovArenaFree();
  for (u32 i = gTovArena.recordCount; i-- > 0;) {
    TovArenaRecord& r = gTovArena.records[i];
    if (r.kind != kTovPurgeable) continue;
    counted += r.size;
    if (mode == 0) {
      if (!FreeOwningEntry(r.address, r.size)) {
        TovRecordError(kModule, kTovErrPurgeOwner);
        return 0;
      }
      gTovArena.used -= r.size;
      r = TovArenaRecord{nullptr, 0, kTovFree};
      if (counted >= size) break;
    }
  }
  return counted > UINT32_MAX ? UINT32_MAX : static_cast<u32>(counted);
}

void TovDropTopBlock(const u8* address) {
  for (u32 i = gTovArena.recordCount; i-- > 0;) {
    TovArenaRecord& r = gTovArena.records[i];
    if (r.address == nullptr) continue;
    if (r.address == address) {
      gTovArena.used -= r.size;
      r = TovArenaRecord{nullptr, 0, kTovFree};
    }
    return;
  }
}
