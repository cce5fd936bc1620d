/*
 * Runs ParseCommandLine over a table of command lines and checks the two globals it sets, the
 * stream buffer size and the sound flag. The fixture puts both back to their defaults before each
 * case, so a switch that is absent or has no digits shows as an unchanged default.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/startup.h"
#include "game/winmain.h"

namespace {

struct CommandLineCase {
  const char* name;
  const char* line;
  u32 streamSize;
  u32 sound;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {
 protected:
  void SetUp() override {
    gStreamBufferSize = kDefaultStreamBufferSize;
    gSoundAvailable = 1;
  }
};

TEST_P(CommandLineTest, ReadsSwitchesAnywhereInAnyCase) {
  std::string line = GetParam().line;
  ParseCommandLine(line.data());
  EXPECT_EQ(gStreamBufferSize, GetParam().streamSize);
  EXPECT_EQ(gSoundAvailable, GetParam().sound);
}

// A size is read up to its ninth digit, so the overlong number gives 999999999, which still fits a
// u32.
constexpr CommandLineCase kCases[] = {
    {"SizeFirst", "streamsize:65536", 65536, 1},
    {"SizeAfterAnotherSwitch", "NoSound StreamSize:65536", 65536, 0},
    {"NoDigits", "streamsize:", kDefaultStreamBufferSize, 1},
    {"NoDigitsRightBehind", "streamsize:x12", kDefaultStreamBufferSize, 1},
    {"InsideAWord", "xnosoundx", kDefaultStreamBufferSize, 0},
    {"TooManyDigits", "streamsize:99999999999999", 999999999, 1},
};

INSTANTIATE_TEST_SUITE_P(Switches, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
