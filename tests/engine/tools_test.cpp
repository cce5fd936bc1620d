#include <gtest/gtest.h>

#include <string>

#include "engine/tools.h"

namespace {

TEST(ToolsTest, DecimalValueSaturatesInsteadOfOverflowing) {
  struct Case {
    const char* text;
    i32 value;
  };
  const Case cases[] = {{"", 0},           {" ", 0},          {" 15", 15},         {"407", 407},
                        {"12abc", 12},     {"-5", -5},        {"2147483647", 2147483647},
                        {"2147483648", 2147483647},           {"99999999999999999999", 2147483647},
                        {"-99999999999", -2147483647 - 1},    {"x1", 0}};
  for (const Case& c : cases) EXPECT_EQ(ReadDecimalSaturated(c.text), c.value) << '"' << c.text << '"';
}

TEST(ToolsTest, OrdinalSuffixes) {
  struct Case {
    u32 n;
    u32 entry;
  };
  const Case cases[] = {{1, 263},  {2, 264},  {3, 265},  {4, 262},   {10, 262},  {11, 262}, {12, 262},
                        {13, 262}, {21, 263}, {22, 264}, {111, 262}, {112, 262}, {123, 265}, {0, 262}};
  for (const Case& c : cases) EXPECT_EQ(OrdinalSuffixEntry(c.n), c.entry) << c.n;
}

TEST(ToolsTest, DefaultUnitNameIsCutTo39Characters) {
  char name[40];
  FormDefaultUnitName(name, sizeof name, 1, "st", "Tiger");
  EXPECT_STREQ(name, "1st Tiger");
  FormDefaultUnitName(name, sizeof name, 12, "th", std::string(60, 'x').c_str());
  EXPECT_EQ(std::string(name).size(), 39u);
  EXPECT_EQ(std::string(name).substr(0, 5), "12th ");
}

TEST(ToolsTest, CursorHotSpots) {
  for (u32 frame : {0u, 4u, 5u}) {
    EXPECT_EQ(CursorHotSpot(frame).x, 0);
    EXPECT_EQ(CursorHotSpot(frame).y, 0);
  }
  for (u32 frame : {1u, 7u, 12u}) {
    EXPECT_EQ(CursorHotSpot(frame).x, -21);
    EXPECT_EQ(CursorHotSpot(frame).y, -26);
  }
}

TEST(ToolsTest, PlayerColourGroups) {
  const u8 expected[] = {65, 64, 63, 62, 66};
  for (u32 g = 0; g < 5; ++g) EXPECT_EQ(PlayerColorOfGroup(g), expected[g]);
}

TEST(ToolsTest, DiskSpaceIsCountedIn64Bits) {
  EXPECT_TRUE(IsEnoughDiskSpaceYN((u64{1} << 32) + 1000));
  EXPECT_TRUE(IsEnoughDiskSpaceYN(500000));
  EXPECT_FALSE(IsEnoughDiskSpaceYN(499999));
}

TEST(ToolsTest, CampaignStages) {
  struct Case {
    u32 played;
    u32 player;
    u32 stage;
  };
  const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {3, 1, 0}, {4, 1, 1},
                        {6, 0, 1}, {7, 0, 2}, {7, 2, 2}, {50, 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(CampaignStageOf(c.played, c.player), c.stage) << c.played << "/" << c.player;
}

}  // namespace
