// The facilities the game never switches on: pan sweeps, the error-message file and its reader.
#include <cstring>

#include "tov_fixture.h"

namespace {

using tovfix::TovTest;

TEST_F(TovTest, APanSweepCrossesItsBandOneStepAtATime) {
  Flat(1, 22050, 1000, 0);
  Bank(1, {1});
  ASSERT_EQ(Start(), 1u);
  ASSERT_EQ(TovLoadBank(1), 1u);
  // The band is 40 wide around the centre 64, so the sweep runs from 44 to 84, and 1270 ms over
  // the 127 pan steps gives the step time.
  EXPECT_EQ(TovPanSweep(1, 100, 40, 0, 1270), 1u);  // a step each 10 ms
  EXPECT_EQ(TovSweepPanForTest(0), 0) << "waits for the service";
  TovService();
  EXPECT_EQ(TovSweepPanForTest(0), 44) << "starts at the band's left end";
  for (int i = 0; i < 5; ++i) {
    tovfix::gNow += 10;
    TovService();
  }
  EXPECT_EQ(TovSweepPanForTest(0), 49);
  // Thirty-five steps remain from 49 to 84; sixty passes are more than enough to reach the end and
  // free the record.
  for (int i = 0; i < 60; ++i) {
    tovfix::gNow += 10;
    TovService();
  }
  EXPECT_EQ(TovSweepPanForTest(0), -1) << "done at the right end: the record is free";
  const std::vector<i16> out = Render(1);
  EXPECT_GT(out[1], out[0]) << "left at pan 84";
  // Right to left, and no more sweeps than channels.
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(TovPanSweep(1, 100, 20, 1, 1000), 1u);
  // Six sweeps are already waiting, one for each channel, so the seventh finds no free record.
  EXPECT_EQ(TovPanSweep(1, 100, 20, 1, 1000), 0u);
  TovService();
  // Direction 1 starts at the right end: 64 plus half the width of 20.
  EXPECT_EQ(TovSweepPanForTest(0), 74);
}

// The language line sets the prefix of the later keys: number 0 is the caption, and any other
// number is the text of that error. Upper and lower case in keys make no difference, and the
// character on the cr line stands for a line break in the texts.
constexpr const char kMessages[] =
    "; comment line\n"
    "[Language] [English]\n"
    "[cr] [|]\n"
    "[ENGLISH0] [Sound trouble]   ; the caption\n"
    "no brackets here\n"
    "[english21] [No arena.|Nothing plays.]\n";

TEST_F(TovTest, TheMessageFileGivesTheCaptionAndTheTextWithLineBreaks) {
  // The array ends with a zero byte that does not belong in the file, hence the minus 1.
  Write("toverror.txt", std::vector<u8>(kMessages, kMessages + sizeof kMessages - 1));
  char caption[128], text[600];
  ASSERT_TRUE(TovFormatErrorMessage("toverror.txt", 21, caption, sizeof caption, text, sizeof text));
  EXPECT_STREQ(caption, "Sound trouble");
  // The text opens with the library's version line and an empty line; the message from the file
  // follows with its bar turned into a line break.
  EXPECT_STREQ(text, "Tov 4.0.0.A 02/14/97\n\nNo arena.\nNothing plays.");
  EXPECT_FALSE(TovFormatErrorMessage("toverror.txt", 22, caption, sizeof caption, text, sizeof text))
      << "a line missing";
  EXPECT_EQ(TovReportError(22), 0u);
  EXPECT_EQ(TovReportError(21), 1u) << "headless: the box is logged";
  std::filesystem::remove(folder_ / "toverror.txt");
  EXPECT_EQ(TovReportError(21), 0u) << "no file";
  // The lines must come in order: a caption before the language is not found.
  const char outOfOrder[] = "[english0] [Caption]\n[language] [english]\n[cr] [|]\n[english5] [Five]\n";
  Write("toverror.txt", std::vector<u8>(outOfOrder, outOfOrder + sizeof outOfOrder - 1));
  EXPECT_FALSE(TovFormatErrorMessage("toverror.txt", 5, caption, sizeof caption, text, sizeof text));
}

TEST_F(TovTest, ALineTooLongEndsTheReading) {
  // The 600-character value sits before the entry asked for, so reading stops there and error 5 is
  // not reached.
  std::string file = "[language] [english]\n[cr] [|]\n[english0] [C]\n[x] [" + std::string(600, 'y') + "]\n";
  file += "[english5] [Five]\n";
  Write("toverror.txt", std::vector<u8>(file.begin(), file.end()));
  char caption[128], text[600];
  EXPECT_FALSE(TovFormatErrorMessage("toverror.txt", 5, caption, sizeof caption, text, sizeof text));
}

TEST(TovTextReader, KeysValuesAndNumbers) {
  char key[32], value[64];
  const struct {
    const char* line;
    bool found;
    const char* key;
    const char* value;
  } cases[] = {
      {"[Key] [Value]", true, "KEY", "Value"},
      {"  junk [a] [b] ; note [c]", true, "A", "b"},
      {"; [hidden] [x]", false, "", ""},
      {"plain text", false, "", ""},
      {"[only]", true, "ONLY", ""},
      {"[unclosed", false, "", ""},
      {"[k] [v ; cut]", true, "K", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TovReadKeyValue(c.line, ';', key, sizeof key, value, sizeof value), c.found) << c.line;
    if (!c.found) continue;
    EXPECT_STREQ(key, c.key) << c.line;
    EXPECT_STREQ(value, c.value) << c.line;
  }
  EXPECT_EQ(TovReadNumber("[n] [42]"), 42);
  EXPECT_EQ(TovReadNumber("[n] [-17]"), -17);
  EXPECT_EQ(TovReadNumber("[n] [0x1F]"), 31);
  // A line without a number answers 0, the same as a line that holds 0.
  EXPECT_EQ(TovReadNumber("none"), 0);
}

}  // namespace
