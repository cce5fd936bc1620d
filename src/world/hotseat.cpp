/*
 * Turns typed hot-seat passwords into 20-byte marked entries and checks typed lines against them.
 * Storing and checking both go through DigestOf, which upper-cases the line and hashes it under
 * the entry's salt, so both must keep the same folding, salt layout and hashing limits. Clear
 * entries are still accepted until MarkClearHotSeatPasswords converts them.
 */
#include "world/hotseat.h"

#include <sodium.h>

#include <cstring>

#include "engine/debuglog.h"
#include "engine/texts.h"

namespace {

// 16 bytes is the shortest digest crypto_pwhash produces; only the first 9 fit into an entry.
constexpr u32 kDigestSize = 16;
constexpr u32 kSaltSize = crypto_pwhash_SALTBYTES;  // 16: the stored 8 bytes and the pepper
constexpr char kSaltPepper[] = "KORVANHS";
static_assert(sizeof kSaltPepper - 1 + kPasswordSaltSize == kSaltSize);
// 10 bytes before the digest, 9 of digest and a closing zero make up the 20 bytes.
static_assert(kPasswordDigestOffset + kPasswordDigestKept + 1 == kHotSeatPasswordSize);
// The library's interactive limits, written out so a library update cannot change stored digests.
constexpr unsigned long long kPasses = 2;
constexpr std::size_t kMemoryBytes = 64u * 1024u * 1024u;
constexpr u32 kOutOfMemoryText = 19;

// The digest of the upper-cased line under the stored salt; fatal when the memory cannot be had.
void DigestOf(const char* typed, const u8* storedSalt, u8 (&digest)[kDigestSize]) {
  char upper[kHotSeatPasswordSize];
  UpperCasePassword(typed, upper);
  u8 salt[kSaltSize];
  std::memcpy(salt, storedSalt, kPasswordSaltSize);
  std::memcpy(salt + kPasswordSaltSize, kSaltPepper, sizeof kSaltPepper - 1);
  const int result = crypto_pwhash(digest, sizeof digest, upper, std::strlen(upper), salt, kPasses, kMemoryBytes,
                                   crypto_pwhash_ALG_ARGON2ID13);
  // Wiped before the result is tested, because the failure path ends in FatalError.
  WipePassword(upper, sizeof upper);
  if (result != 0) FatalError("%s", TempText(kOutOfMemoryText));
}

// The entry is built in a zeroed local and copied whole, so its last byte stays 0. The salt is
// stored beside the digest because checking needs it to repeat the hash.
void MarkWithSalt(HotSeatEntry entry, const char* typed, const u8* salt) {
  u8 digest[kDigestSize];
  DigestOf(typed, salt, digest);
  u8 marked[kHotSeatPasswordSize] = {};
  marked[0] = kPasswordMark;
  marked[1] = kPasswordScheme;
  std::memcpy(marked + kPasswordSaltOffset, salt, kPasswordSaltSize);
  std::memcpy(marked + kPasswordDigestOffset, digest, kPasswordDigestKept);
  std::memcpy(entry, marked, sizeof marked);
  WipePassword(digest, sizeof digest);
}

}  // namespace

bool IsMarkedPasswordYN(const HotSeatEntry entry) {
  return static_cast<u8>(entry[0]) == kPasswordMark && static_cast<u8>(entry[1]) == kPasswordScheme;
}

bool IsEmptyPasswordYN(const HotSeatEntry entry) { return entry[0] == '\0'; }

// Null gives an empty string. The zero fill supplies the terminator, as at most 19 characters are
// copied.
void UpperCasePassword(const char* typed, char (&out)[kHotSeatPasswordSize]) {
  std::memset(out, 0, sizeof out);
  for (u32 k = 0; typed != nullptr && typed[k] != '\0' && k + 1 < kHotSeatPasswordSize; ++k) {
    const char c = typed[k];
    out[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

// sodium_memzero is used because a plain memset on a buffer about to go out of scope may be
// optimised away.
void WipePassword(void* bytes, u32 size) { sodium_memzero(bytes, size); }

void StoreHotSeatPassword(HotSeatEntry entry, const char* typed) {
  if (typed == nullptr || typed[0] == '\0') {
    std::memset(entry, 0, kHotSeatPasswordSize);
    return;
  }
  // Fresh salt from the system, never the game's dice, which would shift every later roll.
  u8 salt[kPasswordSaltSize];
  randombytes_buf(salt, sizeof salt);
  MarkWithSalt(entry, typed, salt);
}

bool HotSeatPasswordMatchesYN(const HotSeatEntry entry, const char* typed) {
  const bool typedEmpty = typed == nullptr || typed[0] == '\0';
  if (IsEmptyPasswordYN(entry)) return typedEmpty;
  if (!IsMarkedPasswordYN(entry)) {
    char upper[kHotSeatPasswordSize];
    UpperCasePassword(typed, upper);
    char stored[kHotSeatPasswordSize] = {};
    // The copy takes 19 bytes and leaves a zero after them, so strcmp stops even when the entry
    // has no terminator.
    std::memcpy(stored, entry, kHotSeatPasswordSize - 1);
    const bool same = std::strcmp(upper, stored) == 0;
    WipePassword(upper, sizeof upper);
    WipePassword(stored, sizeof stored);
    return same;
  }
  if (typedEmpty) return false;
  u8 digest[kDigestSize];
  DigestOf(typed, reinterpret_cast<const u8*>(entry) + kPasswordSaltOffset, digest);
  // Compares only the 9 stored bytes, in time that does not depend on where they differ.
  const bool same = sodium_memcmp(digest, reinterpret_cast<const u8*>(entry) + kPasswordDigestOffset,
                                  kPasswordDigestKept) == 0;
  WipePassword(digest, sizeof digest);
  return same;
}

void MarkClearHotSeatPasswords() {
  for (HotSeatEntry& entry : gHotSeatPasswords) {
    // A marked entry must be skipped: hashing it again would replace the password with one made
    // from its own bytes.
    if (IsEmptyPasswordYN(entry) || IsMarkedPasswordYN(entry)) continue;
    char clear[kHotSeatPasswordSize] = {};
    // The text is copied out first because the entry is wiped before it is stored again.
    std::memcpy(clear, entry, kHotSeatPasswordSize - 1);
    WipePassword(entry, kHotSeatPasswordSize);
    StoreHotSeatPassword(entry, clear);
    WipePassword(clear, sizeof clear);
  }
}
