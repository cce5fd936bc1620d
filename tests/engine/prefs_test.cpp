#include <gtest/gtest.h>

#include "engine/prefs.h"

namespace {

// GetGameMode over raw words: the lowest of bits 0..9, else 0.
struct ModeWordCase {
  u32 word;
  u32 mode;
};

constexpr ModeWordCase kModeWords[] = {
    {0u, 0},
    {1u << 4 | 1u << 9, 4},
    {1u << 12, 0},
    {1u << 9, 9},
    {1u << 1 | 1u << 31, 1},
    {1u << 10 | 1u << 8, 8},
};

TEST(GameModeTest, GetGameModeReturnsLowestOfFirstTenBits) {
  for (const ModeWordCase& c : kModeWords) {
    gGameMode = c.word;
    EXPECT_EQ(GetGameMode(), c.mode) << "word " << std::hex << c.word;
  }
}

TEST(GameModeTest, SetGameModeReplacesTheWholeWord) {
  gGameMode = 0xFFFFFFFFu;
  SetGameMode(kModeTextEntry);
  EXPECT_EQ(gGameMode, 1u << kModeTextEntry);
  EXPECT_TRUE(IsGameModeYN(kModeTextEntry));
  EXPECT_FALSE(IsGameModeYN(kModeScenarioGame));
  SetGameMode(kModeMainMenu + 32);  // taken modulo 32
  EXPECT_EQ(gGameMode, 1u << kModeMainMenu);
  EXPECT_TRUE(IsGameModeYN(kModeMainMenu + 64));
}

// One step of a bit helper on a start value and what it leaves or answers.
enum class Op { Set, Clear, Test, SetByte, ClearByte, TestByte };

struct BitCase {
  Op op;
  u32 start;
  u32 bit;
  u32 after;   // the flag word afterwards (Set/Clear)
  bool answer; // the test's answer (Test)
};

constexpr BitCase kBitCases[] = {
    {Op::Set, 0x0, 0, 0x1, false},
    {Op::Set, 0x0, 31, 0x80000000u, false},
    {Op::Set, 0x0, 33, 0x2, false},  // modulo 32
    {Op::Clear, 0xFFFFFFFFu, 31, 0x7FFFFFFFu, false},
    {Op::Clear, 0x4, 34, 0x0, false},
    {Op::Test, 0x8, 3, 0x8, true},
    {Op::Test, 0x8, 35, 0x8, true},
    {Op::Test, 0x8, 4, 0x8, false},
    {Op::SetByte, 0x00, 7, 0x80, false},
    {Op::SetByte, 0x00, 9, 0x00, false},  // out of range: nothing
    {Op::SetByte, 0x00, 8, 0x00, false},
    {Op::ClearByte, 0xFF, 0, 0xFE, false},
    {Op::ClearByte, 0xFF, 8, 0xFF, false},
    {Op::TestByte, 0x80, 7, 0x80, true},
    {Op::TestByte, 0xFF, 8, 0xFF, false},
    {Op::TestByte, 0x01, 1, 0x01, false},
};

TEST(BitHelpersTest, Table) {
  for (const BitCase& c : kBitCases) {
    u32 word = c.start;
    u8 byte = static_cast<u8>(c.start);
    bool answer = false;
    switch (c.op) {
      case Op::Set: SetBit(&word, c.bit); break;
      case Op::Clear: ClearBit(&word, c.bit); break;
      case Op::Test: answer = IsBitSetYN(word, c.bit); break;
      case Op::SetByte: SetByteBit(&byte, c.bit); word = byte; break;
      case Op::ClearByte: ClearByteBit(&byte, c.bit); word = byte; break;
      case Op::TestByte: answer = IsByteBitSetYN(byte, c.bit); break;
    }
    EXPECT_EQ(word, c.after) << "op " << static_cast<int>(c.op) << " bit " << c.bit;
    EXPECT_EQ(answer, c.answer) << "op " << static_cast<int>(c.op) << " bit " << c.bit;
  }
}

}  // namespace
