/*
 * Guards the constant combat tables and the result record against unnoticed changes. Tables are
 * reduced to a CRC-32 of their raw bytes and compared with stored values, and the damage kinds are
 * also compared field by field. As the checksums cover memory, a different element type, order or
 * padding fails just like a changed number.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/combat.h"

namespace {

// CRC-32 with the zlib polynomial, bit by bit.
u32 Crc32(const u8* data, size_t size) {
  u32 crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Taking the table by reference keeps its array type, so sizeof gives the whole table and not the
// size of a pointer.
template <typename T>
u32 CrcOf(const T& table) {
  return Crc32(reinterpret_cast<const u8*>(&table), sizeof table);
}

TEST(CombatTables, MatchTheirChecksums) {
  // The standard check value comes first, so a broken routine is not mistaken for changed tables.
  EXPECT_EQ(Crc32(reinterpret_cast<const u8*>("123456789"), 9), 0xCBF43926u) << "the checksum itself";
  EXPECT_EQ(CrcOf(gInitiativeCap), 0xb542e24eu);
  EXPECT_EQ(CrcOf(gCloseTerrain), 0xfaec0f1du);
  static_assert(sizeof gRuggedClassFactor == 20);
  EXPECT_EQ(CrcOf(gRuggedClassFactor), 0x3f700297u);
  EXPECT_EQ(CrcOf(gCriticalDamageTable.heavy), 0x805e7a35u);
  EXPECT_EQ(CrcOf(gCriticalDamageTable.carrier), 0x75372736u);
  static_assert(sizeof gCriticalDamageTable.submarine == 18);
  EXPECT_EQ(CrcOf(gCriticalDamageTable.submarine), 0xf5d34143u);
  static_assert(sizeof gRetreatDirOrder == 16);
  EXPECT_EQ(CrcOf(gRetreatDirOrder), 0xfc8eb9d2u);
  static_assert(sizeof gCombatHitTable == 8);
  EXPECT_EQ(CrcOf(gCombatHitTable), 0x7ff0b779u) << "four little-endian i16";
}

TEST(CombatTables, DamageKindsLastAndStrikeAsListed) {
  struct Row {
    u8 kind, turns, turnsDie, kills, permanent;
  };
  const Row rows[] = {{1, 1, 0, 15, 0}, {4, 2, 4, 0, 0},  {6, 1, 0, 4, 0},  {8, 3, 0, 0, 1}, {11, 1, 0, 0, 15},
                      {12, 2, 4, 0, 0}, {17, 6, 0, 1, 0}, {18, 5, 0, 1, 0}, {21, 1, 0, 6, 0}, {22, 1, 0, 3, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    const DamageKindRec& d = gDamageKinds[r.kind];
    EXPECT_EQ(d.turns, r.turns);
    EXPECT_EQ(d.turnsDie, r.turnsDie);
    EXPECT_EQ(d.kills, r.kills);
    EXPECT_EQ(d.permanent, r.permanent);
  }
  // Indexed by kind, with kind 0 lasting no turns, hence one entry more than kDamageKindCount.
  const u8 turns[kDamageKindCount + 1] = {0, 1, 2, 3, 2, 3, 1, 4, 3, 1, 3, 1, 2, 3, 4, 3, 2, 6, 5, 2, 1, 1, 1};
  for (u8 k = 0; k <= kDamageKindCount; ++k) EXPECT_EQ(gDamageKinds[k].turns, turns[k]) << int(k);
  // Every kind the critical rolls can give exists in the kind table.
  for (u8 k : gCriticalDamageTable.heavy) EXPECT_LE(k, kDamageKindCount);
  for (u8 k : gCriticalDamageTable.carrier) EXPECT_LE(k, kDamageKindCount);
  for (u8 k : gCriticalDamageTable.submarine) EXPECT_LE(k, kDamageKindCount);
}

TEST(CombatTables, ResultRecordIsSixPackedBytes) {
  CombatResultRec r{};
  r.kills = 1;
  r.permanentKills = 2;
  r.suppression = 3;
  r.criticalHit = 1;
  r.value = -2;
  u8 bytes[sizeof r];
  std::memcpy(bytes, &r, sizeof r);
  // No padding is allowed, and -2 as a little-endian 16-bit value is FE FF.
  const u8 expected[] = {1, 2, 3, 1, 0xFE, 0xFF};
  EXPECT_EQ(std::vector<u8>(bytes, bytes + sizeof bytes), std::vector<u8>(expected, expected + 6));
}

}  // namespace
