// Fixed-width integer names and the few byte-level helpers every module uses.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

// Stored records are memory images of a little-endian machine.
static_assert(std::endian::native == std::endian::little, "Korvan's file formats are little-endian");

// Copies at most cap - 1 bytes of src and always terminates dst; returns the length copied.
inline std::size_t CopyText(char* dst, std::size_t cap, const char* src) {
  if (cap == 0) return 0;
  std::size_t n = 0;
  if (src != nullptr) {
    while (n + 1 < cap && src[n] != '\0') {
      dst[n] = src[n];
      ++n;
    }
  }
  dst[n] = '\0';
  return n;
}

template <std::size_t N>
inline std::size_t CopyText(char (&dst)[N], const char* src) {
  return CopyText(dst, N, src);
}
