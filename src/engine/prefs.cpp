#include "engine/prefs.h"

u32 gGameMode = 0;

namespace {

constexpr u32 kWordBits = 32;
constexpr u32 kByteBits = 8;
constexpr u32 kLastReportedMode = 9;

constexpr u32 WordMask(u32 bit) { return 1u << (bit % kWordBits); }

}  // namespace

bool IsGameModeYN(u32 mode) { return IsBitSetYN(gGameMode, mode); }

void SetGameMode(u32 mode) { gGameMode = WordMask(mode); }

u32 GetGameMode() {
  for (u32 mode = 0; mode <= kLastReportedMode; ++mode) {
    if (IsGameModeYN(mode)) return mode;
  }
  return 0;
}

void SetBit(u32* flags, u32 bit) { *flags |= WordMask(bit); }

void ClearBit(u32* flags, u32 bit) { *flags &= ~WordMask(bit); }

bool IsBitSetYN(u32 value, u32 bit) { return (value & WordMask(bit)) != 0; }

void SetByteBit(u8* flags, u32 bit) {
  if (bit >= kByteBits) return;
  *flags = static_cast<u8>(*flags | (1u << bit));
}

void ClearByteBit(u8* flags, u32 bit) {
  if (bit >= kByteBits) return;
  *flags = static_cast<u8>(*flags & ~(1u << bit));
}

bool IsByteBitSetYN(u8 value, u32 bit) { return bit < kByteBits && (value & (1u << bit)) != 0; }
