// The campaign table and the campaign choice screen: the file's layout, the starts it refuses,
// and the scripted way from the main menu through the choice to the options.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/prefs.h"
#include "engine/texts.h"
#include "frontend/campaign_state.h"
#include "frontend/pickcamp.h"
#include "program_fixture.h"
#include "world/scenfile.h"
#include "world/turn.h"
#include "world/units_state.h"

namespace {

// Returns a copy that tests may alter freely. A missing file records a failure and gives an empty
// vector; EXPECT is used because ASSERT cannot return from a function with a result.
std::vector<u8> DemoCampaignFile() {
  const datakit::FileEntry* file = programfix::DemoKit().Find("DATA\\campaign.bin");
  EXPECT_NE(file, nullptr);
  return file != nullptr ? file->bytes : std::vector<u8>{};
}

// The file stores the low byte first: FE FF reads as 0xFFFE, which is -2 as an i16.
i16 I16At(const std::vector<u8>& b, std::size_t at) { return static_cast<i16>(b[at] | b[at + 1] << 8); }
u16 U16At(const std::vector<u8>& b, std::size_t at) { return static_cast<u16>(b[at] | b[at + 1] << 8); }
// The top byte is widened to u32 before its shift, because as an int a value of 0x80 or more would
// run into the sign bit.
u32 U32At(const std::vector<u8>& b, std::size_t at) {
  return static_cast<u32>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<u32>(b[at + 3]) << 24;
}

TEST(CampaignFileTest, TheTablesHoldTheFileBytesAtTheirOffsets) {
  const std::vector<u8> bytes = DemoCampaignFile();
  // A fatal check, since the offsets below index the vector without bounds checks.
  ASSERT_EQ(bytes.size(), kCampaignFileBytes);
  EXPECT_EQ(ParseCampaignBytes(bytes.data(), bytes.size()), kCampaignFileBytes);
  for (u32 c = 0; c < kCampaignCount; ++c) {
    EXPECT_EQ(+gCampaigns[c].humanSide, bytes[65 * c + 62]) << c;
    EXPECT_EQ(+gCampaigns[c].firstScenario, I16At(bytes, 65 * c + 63)) << c;
  }
  for (u32 s = 0; s < kCampaignScenarioCount; ++s) {
    // Campaign records of 65 bytes come first, then scenario records of 45 from offset 650. Each
    // has its result at 2 and three outcomes of 13 bytes from 6, ending at 45. For scenario 3 the
    // record starts at 785, outcome 2 at 817 and its next[1] at 822.
    const std::size_t rec = 650 + 45 * s;
    EXPECT_EQ(+gCampaignScenarios[s].result, U32At(bytes, rec + 2)) << s;
    for (u32 r = 0; r < 3; ++r) {
      const std::size_t out = rec + 6 + 13 * r;
      const CampaignOutcomeRec& o = gCampaignScenarios[s].outcome[r];
      EXPECT_EQ(+o.firstOnly, static_cast<i8>(bytes[out + 2])) << s << "/" << r;
      for (u32 k = 0; k < 4; ++k) EXPECT_EQ(+o.next[k], I16At(bytes, out + 3 + 2 * k)) << s << "/" << r << "/" << k;
      EXPECT_EQ(+o.prestigeBonus, U16At(bytes, out + 11)) << s << "/" << r;
    }
  }
  // The demo's two campaigns: the right half plays side 0 from row 3, the left side 1 from row 7.
  EXPECT_EQ(+gCampaigns[0].humanSide, 0);
  EXPECT_EQ(+gCampaigns[0].firstScenario, 3);
  EXPECT_EQ(+gCampaigns[1].humanSide, 1);
  EXPECT_EQ(+gCampaigns[1].firstScenario, 7);
  // The other records are empty, marked by a first scenario of -1, which InitCampaign refuses.
  for (u32 c = 2; c < kCampaignCount; ++c) EXPECT_EQ(+gCampaigns[c].firstScenario, -1) << c;
  EXPECT_EQ(+gCampaignScenarios[3].outcome[2].next[1], 7);
  EXPECT_EQ(+gCampaignScenarios[7].outcome[1].firstOnly, 1);
  EXPECT_EQ(+gCampaignScenarios[7].outcome[2].next[0], -2);
}

TEST(CampaignFileTest, AShortFileLeavesTheRestOfTheTablesAsTheyWere) {
  std::memset(gCampaigns, 0x11, sizeof gCampaigns);
  std::memset(gCampaignScenarios, 0x22, sizeof gCampaignScenarios);
  const std::vector<u8> bytes = DemoCampaignFile();
  struct Case {
    std::size_t size;
  };
  // The sizes cut at telling places: nothing at all, one byte short of the first campaign record,
  // exactly the end of the campaign table, and 50 bytes into the scenario table, which is one
  // record and 5 bytes of the next.
  for (Case c : {Case{0}, Case{64}, Case{650}, Case{700}, Case{2899}}) {
    // Both tables are filled again for each size, with a different value each, so bytes left by
    // the previous row cannot pass for untouched ones.
    std::memset(gCampaigns, 0x11, sizeof gCampaigns);
    std::memset(gCampaignScenarios, 0x22, sizeof gCampaignScenarios);
    EXPECT_EQ(ParseCampaignBytes(bytes.data(), c.size), c.size);
    const u8* table = reinterpret_cast<const u8*>(gCampaigns);
    const u8* scen = reinterpret_cast<const u8*>(gCampaignScenarios);
    // Walks both tables as one run of file bytes, which works because the records have the file's
    // layout without padding. With size 700, byte 699 must come from the file and byte 700 must
    // still be 0x22.
    for (std::size_t i = 0; i < kCampaignFileBytes; ++i) {
      const u8 now = i < kCampaignTableBytes ? table[i] : scen[i - kCampaignTableBytes];
      const u8 before = i < kCampaignTableBytes ? 0x11 : 0x22;
      ASSERT_EQ(now, i < c.size ? bytes[i] : before) << "size " << c.size << " byte " << i;
    }
  }
}

struct FatalSeen {
  std::string message;
};
// Stands in for the program's end: the throw unwinds out of the start handler, so the test can
// read the message and go on to its next row.
void ThrowFatal(const char* message) { throw FatalSeen{message}; }

class PickCampaignTest : public programfix::ProgramTest {
 protected:
  ElementRec& Element(i16 id) { return ElementOf(gPickCampScreen, gPickCampScreenCount, id); }
  // Replaces the table in the test's own folder, creating the file again if an earlier row removed
  // it.
  void WriteCampaignFile(const std::vector<u8>& bytes) {
    std::ofstream out(folder_ / "DATA" / "campaign.bin", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Both corners are included. Pixels are gathered row by row, so two results for the same corners
  // are equal only if every pixel matches.
  std::vector<u8> Region(i32 x0, i32 y0, i32 x1, i32 y1) {
    std::vector<u8> pixels;
    for (i32 y = y0; y <= y1; ++y)
      for (i32 x = x0; x <= x1; ++x) pixels.push_back(FramePixel(x, y));
    return pixels;
  }
  std::vector<u8> Half(i16 id) {
    const ElementRec& e = Element(id);
    // Region includes its last column and row, hence the - 1.
    return Region(e.x, e.y, e.x + e.w - 1, e.y + e.h - 1);
  }
};

TEST_F(PickCampaignTest, ARecordThatCannotStartEndsTheProgramWithItsMessage) {
  struct Case {
    const char* what;
    bool missing;
    u32 campaign;
    u8 side;
    i16 first;
  };
  // Each row has one reason to fail. The first keeps a good side and row and removes the file; the
  // others write the file with one campaign record spoiled.
  const Case cases[] = {
      {"no file", true, 0, 0, 3},      {"an empty record", false, 2, 0, -1}, {"side 2", false, 0, 2, 3},
      {"side 5", false, 0, 5, 3},      {"row 40", false, 0, 0, 40},          {"row -3", false, 0, 0, -3},
  };
  for (const Case& c : cases) {
    std::vector<u8> bytes = DemoCampaignFile();
    // Patches the side at 62 and the first scenario at 63 and 64, low byte first: 40 becomes 28 00
    // and -3 becomes FD FF.
    bytes[65 * c.campaign + 62] = c.side;
    bytes[65 * c.campaign + 63] = static_cast<u8>(c.first & 0xFF);
    bytes[65 * c.campaign + 64] = static_cast<u8>((c.first >> 8) & 0xFF);
    if (c.missing)
      std::filesystem::remove(folder_ / "DATA" / "campaign.bin");
    else
      WriteCampaignFile(bytes);
    EXPECT_EQ(InitCampaign(c.campaign), 0) << c.what;
    // The start handler takes the campaign from this index, so the same refusal is checked twice:
    // as a 0 from InitCampaign and as the fatal message from the button.
    gCampaignIndex = static_cast<u16>(c.campaign);
    gFatalErrorTestHook = &ThrowFatal;
    std::string message;
    try {
      ElementRec& start = Element(kPickCampStartId);
      start.onLeftUp(&start);
    } catch (const FatalSeen& seen) {
      message = seen.message;
    }
    gFatalErrorTestHook = nullptr;
    EXPECT_EQ(message, "Unable to initialize campaign.\n") << c.what;
  }
  // The index is a global and the rows above move it; the scripted run below requires 0 at its
  // beginning.
  gCampaignIndex = 0;
}

TEST_F(PickCampaignTest, InitCampaignMarksEveryScenarioUnplayedAndStartsAtTheFirst) {
  // Filled with values that differ from the expected ones, so the checks show that InitCampaign
  // wrote every result and the start word.
  for (CampaignScenarioRec& s : gCampaignScenarios) s.result = 1;
  gCampaignStartWord = 0;
  ASSERT_EQ(InitCampaign(1), 1);
  EXPECT_EQ(gCampaignSide, 1);
  EXPECT_EQ(gScenarioNumber, 7);
  EXPECT_EQ(gCampaignStartWord, 0xFFFF);
  for (const CampaignScenarioRec& s : gCampaignScenarios) EXPECT_EQ(+s.result, kResultNotPlayed);
}

TEST_F(PickCampaignTest, HoverTextsByElement) {
  struct Case {
    i16 id;
    u32 text;
  };
  for (Case c : {Case{kPickCampBackId, 21}, Case{kPickCampLeftId, 133}, Case{kPickCampRightId, 132},
                 Case{kPickCampStartId, 239}}) {
    ElementRec& e = Element(c.id);
    e.onEnter(&e);
    EXPECT_STREQ(gHotText, gTempText[c.text]) << c.id;
    e.onLeave(&e);
    EXPECT_STREQ(gHotText, "") << c.id;
  }
}

TEST_F(PickCampaignTest, AFirstScenarioThatCannotBeLoadedGoesBackToTheMainMenu) {
  // The campaign table stays intact, so the campaign itself starts and the failure comes later, at
  // the scenario load. That must lead back to the main menu and not to the fatal error.
  std::filesystem::remove(folder_ / "SCEN" / "midway.scn");
  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuCampaignId)));
  ASSERT_EQ(gCurrentScreen, gPickCampScreen);
  gCampaignIndex = 0;
  ASSERT_TRUE(Click(Element(kPickCampStartId)));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
}

// Main menu -> campaign -> each half -> start -> the options of the first scenario -> back.
TEST_F(PickCampaignTest, ScriptedRunFromTheMainMenuToTheOptionsAndBack) {
  ASSERT_EQ(gCampaignIndex, 0);
  ASSERT_TRUE(Click(ElementOf(gMainMenuScreen, gMainMenuScreenCount, kMainMenuCampaignId)));
  ASSERT_EQ(gCurrentScreen, gPickCampScreen);
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));
  // Taken while campaign 0, the right half, is chosen; the later comparisons rest on these
  // pictures.
  const std::vector<u8> leftDimmed = Half(kPickCampLeftId), rightLit = Half(kPickCampRightId);
  const std::vector<u8> between = Region(300, 100, 340, 300);

  ASSERT_TRUE(Click(Element(kPickCampLeftId)));
  EXPECT_EQ(gCampaignIndex, 1);
  EXPECT_NE(Half(kPickCampLeftId), leftDimmed) << "the chosen half is drawn plain";
  EXPECT_NE(Half(kPickCampRightId), rightLit) << "the other half is drawn through the remap table";
  EXPECT_EQ(Region(300, 100, 340, 300), between) << "nothing between the halves changes";
  EXPECT_STREQ(gHotText, gTempText[133]) << "the pointer rests on the left half";

  ASSERT_TRUE(Click(Element(kPickCampRightId)));
  EXPECT_EQ(gCampaignIndex, 0);
  // Returning to campaign 0 must give the first pictures back exactly, so a half dimmed twice
  // over, or not restored before drawing, would show here.
  EXPECT_EQ(Half(kPickCampLeftId), leftDimmed);
  EXPECT_EQ(Half(kPickCampRightId), rightLit);

  ASSERT_TRUE(Click(Element(kPickCampStartId)));
  ASSERT_EQ(gCurrentScreen, gOptionScreen);
  EXPECT_EQ(gScenarioNumber, 3);
  EXPECT_EQ(gCampaignSide, 0);
  // The campaign's human side is 0, so player 0 is left to the human and player 1 goes to the
  // computer.
  EXPECT_EQ(+gPlayers[0].computer, 0);
  EXPECT_EQ(+gPlayers[1].computer, 1);
  EXPECT_TRUE(IsGameModeYN(kModeCampaign));

  // In campaign mode, back leads to the campaign choice, where a single scenario would return to
  // the scenario choice.
  ASSERT_TRUE(Click(ElementOf(gOptionScreen, gOptionScreenCount, kOptionBackId)));
  EXPECT_EQ(gCurrentScreen, gPickCampScreen);
  ASSERT_TRUE(Click(Element(kPickCampBackId)));
  EXPECT_EQ(gCurrentScreen, gMainMenuScreen);
  EXPECT_EQ(gCampaignSide, 0) << "the main menu keeps the campaign state";
}

}  // namespace
