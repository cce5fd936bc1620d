/*
 * Tests how the game's text files become string tables, in three layers. The parsing functions are
 * fed strings held in memory, which pins down line ends, comments, capacities and hot key codes.
 * The demo's own files then go through the same functions, to show that they fit the tables. Last,
 * LoadTextResources runs on a temp folder with a real heap, from archives and from loose files,
 * with a hook that turns fatal errors into exceptions. The misc, hot key and resource tables are
 * globals, so a parse has to overwrite or clear what an earlier one left.
 */
#include <gtest/gtest.h>

#include "game_folder.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "platform/files.h"

namespace {

// The pointer is valid only while the string lives. Together with Size it passes a counted range,
// so a NUL inside the text reaches the parser.
const u8* Bytes(const std::string& text) { return reinterpret_cast<const u8*>(text.data()); }
u32 Size(const std::string& text) { return static_cast<u32>(text.size()); }

// n CR LF lines "<prefix><i>".
std::string Lines(const char* prefix, int n, int first = 0) {
  // The third argument shifts the numbering, not the count: Lines("Tip", 19, 3) gives Tip3 to
  // Tip21.
  std::string text;
  for (int i = first; i < first + n; ++i) text += prefix + std::to_string(i) + "\r\n";
  return text;
}

// The result flag is optional because many cases look only at the lines; pass ok where refusal and
// success must be told apart.
std::vector<std::string> List(const std::string& text, u32 capacity, TextOverflow overflow, bool* ok = nullptr) {
  std::vector<std::string> out;
  const bool parsed = ParseStringList(Bytes(text), Size(text), capacity, overflow, &out);
  if (ok != nullptr) *ok = parsed;
  return out;
}

TEST(TextLinesTest, LineEndsAndEndsOfFile) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // LF alone ends a line and CRs are dropped wherever they stand, so "o\rne\r\r\n" reads as "one".
  // The NUL case gives its length of 11 because a string built from the bare literal would stop at
  // the NUL; its unfinished "b" is dropped like a last line without a line end.
  const Case cases[] = {
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
      {"lf only", "one\ntwo\nthree\n", {"one", "two", "three"}},
      {"stray cr inside a line", "o\rne\r\r\ntwo\n", {"one", "two"}},
      {"empty line ends the file", "a\r\nb\r\nc\r\n\r\nd\r\n", {"a", "b", "c"}},
      {"a line of only CRs is empty", "a\r\n\r\r\nb\r\n", {"a"}},
      {"last line without a line end is not used", "a\r\nb", {"a"}},
      {"NUL ends the file and its line", std::string("a\r\nb\0c\r\nd\r\n", 11), {"a"}},
      {"comments do not count", "#x\r\na\r\n#y\r\nb\r\n", {"a", "b"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(List(c.text, 10, TextOverflow::kRefuse), c.lines) << c.name;
}

// The characters beyond kTextLineMax must be skipped up to the LF. If they came back as a line of
// their own, there would be more than two lines and "next" would move down.
TEST(TextLinesTest, OverlongLineIsCutAndTheNextLineStillRead) {
  const std::string text = std::string(5000, 'x') + "\r\nnext\r\n";
  const std::vector<std::string> lines = List(text, 10, TextOverflow::kRefuse);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kTextLineMax, 'x'));
  EXPECT_EQ(lines[1], "next");
}

// Room is checked before a line is looked at: once the list is full, even a comment is refused
// under kRefuse, although comments take no entry elsewhere. An empty line is still accepted
// because it ends the file, and what follows it is not read.
TEST(StringListTest, FullListMayEndButTakesNoFurtherLine) {
  bool ok = false;
  const std::string full = Lines("Nation", kNationNameCapacity);
  EXPECT_EQ(List(full, kNationNameCapacity, TextOverflow::kRefuse, &ok).size(), kNationNameCapacity);
  EXPECT_TRUE(ok);
  EXPECT_EQ(List(full + "\r\nafter the end\r\n", kNationNameCapacity, TextOverflow::kRefuse, &ok).size(),
            kNationNameCapacity);
  EXPECT_TRUE(ok);
  List(full + "# a comment\r\n", kNationNameCapacity, TextOverflow::kRefuse, &ok);
  EXPECT_FALSE(ok);
  List(full + "one too many\r\n", kNationNameCapacity, TextOverflow::kRefuse, &ok);
  EXPECT_FALSE(ok);
}

// With kStop the third line ends the reading without an error, so ok stays true and the two stored
// names are kept.
TEST(StringListTest, StanceKeepsTheFirstTwo) {
  bool ok = false;
  const std::vector<std::string> stances = List("Wary\r\nBold\r\nMad\r\n", kStanceNameKept, TextOverflow::kStop, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(stances, (std::vector<std::string>{"Wary", "Bold"}));
}

// The slots are left uninitialised on purpose of the tests' reach: an unused slot that reads as
// empty was cleared by the parser. The count starts at -1, a value no successful parse gives.
class NameSlotsTest : public ::testing::Test {
 protected:
  char slots_[kClassNameCapacity][kNameSlotSize];
  i32 count_ = -1;
};

// One byte of a slot belongs to the end NUL, so 60 letters are cut to kNameSlotSize - 1. The slot
// after the last name has to read as empty.
TEST_F(NameSlotsTest, LongNamesAreCutToTheSlot) {
  const std::string text = "Infantry\r\n" + std::string(60, 'A') + "\r\n";
  ASSERT_TRUE(ParseNameSlots(Bytes(text), Size(text), slots_, kClassNameCapacity, &count_, TextOverflow::kRefuse));
  EXPECT_EQ(count_, 2);
  EXPECT_STREQ(slots_[0], "Infantry");
  EXPECT_EQ(std::string(slots_[1]), std::string(kNameSlotSize - 1, 'A'));
  EXPECT_STREQ(slots_[2], "");
}

// The text runs from Class0 to Class20, one more than the 20 slots. The same input fails under
// kRefuse and succeeds under kStop, which keeps Class0 to Class19.
TEST_F(NameSlotsTest, OverfullClassesAreRefusedAndTerrainStops) {
  const std::string text = Lines("Class", kClassNameCapacity + 1);
  EXPECT_FALSE(ParseNameSlots(Bytes(text), Size(text), slots_, kClassNameCapacity, &count_, TextOverflow::kRefuse));
  EXPECT_TRUE(ParseNameSlots(Bytes(text), Size(text), slots_, kClassNameCapacity, &count_, TextOverflow::kStop));
  EXPECT_EQ(count_, static_cast<i32>(kClassNameCapacity));
  EXPECT_STREQ(slots_[kClassNameCapacity - 1], "Class19");
}

// The section sizes in file order, and one table of each to look at.
std::string MiscWithSideNames(const std::string& sideSection) {
  // Sections have no separators; only their line counts tell them apart, so one line too many or
  // too few shifts the tables behind it. The caller supplies the ten side names. The tool tips
  // take 22 lines: Tip0, two that start with "!!!" and Tip3 to Tip21.
  return sideSection + Lines("Ground", 3) + Lines("S3-", 8) + Lines("Move", 11) + Lines("Map", 3) +
         "Day\r\nNight\r\n" + "Tip0\r\n!!!\r\n!!!ignored\r\n" + Lines("Tip", 19, 3) + Lines("Target", 5) +
         Lines("S9-", 5) + Lines("Kind", 4) + "Surface\r\nAir\r\n" + Lines("Phase", 8);
}

// The comments stand before and inside the side names, where counting them would push names into
// the next section. Checking last entries such as Side9, Move10 and Tip21 catches a shift. Lines
// starting with "!!!" use up their tip number but leave the text empty.
TEST(MiscTextTest, CommentsDoNotShiftTheSections) {
  const std::string text = MiscWithSideNames("# sides\r\n" + Lines("Side", 5) + "# more sides\r\n" + Lines("Side", 5, 5));
  ParseMiscText(Bytes(text), Size(text));
  EXPECT_STREQ(gSideNames[9], "Side9");
  EXPECT_STREQ(gGroundConditionNames[0], "Ground0");
  EXPECT_STREQ(gMoveTypeNames[10], "Move10");
  EXPECT_STREQ(gDayNightText[1], "Night");
  EXPECT_STREQ(gToolTipText[0], "Tip0");
  EXPECT_STREQ(gToolTipText[1], "");
  EXPECT_STREQ(gToolTipText[2], "");
  EXPECT_STREQ(gToolTipText[21], "Tip21");
  EXPECT_STREQ(gMediumNames[1], "Air");
  EXPECT_STREQ(gDeployPhaseTips[7], "Phase7");
}

// "Twelve chars" has twelve characters and is cut to "Twelve ch". Side1 right behind it shows that
// the cut name does not spill into the next one.
TEST(MiscTextTest, LongSideNameKeepsNineCharacters) {
  const std::string text = MiscWithSideNames("Twelve chars\r\n" + Lines("Side", 9, 1));
  ParseMiscText(Bytes(text), Size(text));
  EXPECT_STREQ(gSideNames[0], "Twelve ch");
  EXPECT_STREQ(gSideNames[1], "Side1");
}

// The full text is parsed first so that the tables hold old names. The second text ends after
// eleven lines, and entries it does not reach must be emptied, not left with the earlier values.
TEST(MiscTextTest, ShortFileLeavesTheRestEmpty) {
  const std::string full = MiscWithSideNames(Lines("Side", 10));
  ParseMiscText(Bytes(full), Size(full));
  const std::string text = Lines("Side", 10) + "Dry\r\n";
  ParseMiscText(Bytes(text), Size(text));
  EXPECT_STREQ(gGroundConditionNames[0], "Dry");
  EXPECT_STREQ(gGroundConditionNames[1], "");
  EXPECT_STREQ(gDeployPhaseTips[7], "");
}

TEST(HotKeyTest, CodesOfEachForm) {
  struct Case {
    const char* line;
    bool stored;
    u32 code;
  };
  // ALT- adds 0x1000 to the character: 'S' is 0x53, giving 0x1053. CTL- turns a letter into its
  // control code, 0x53 - 0x40 = 0x13, while a digit gives 0 but is still stored. Without a prefix
  // only a single character counts, so "F1" and the empty line are not stored.
  const Case cases[] = {
      {"ALT-S", true, 0x1053}, {"CTL-S", true, 0x13}, {"+", true, 0x2B},   {"F1", false, 0},
      {"ALT-", true, 0x1000},  {"CTL-1", true, 0},    {"N", true, 'N'},    {"", false, 0},
  };
  for (const Case& c : cases) {
    u32 code = 0;
    EXPECT_EQ(HotKeyCode(c.line, &code), c.stored) << c.line;
    // The code is compared only for stored lines; for the others the test makes no demand on it.
    if (c.stored) {
      EXPECT_EQ(code, c.code) << c.line;
    }
  }
}

// The comment and "F1" take no entry, so ALT-S lands in entry 1 and CTL-L in entry 2, as 0x4C -
// 0x40 = 0x0C. Entry 3 must read 0 since the text has no key for it.
TEST(HotKeyTest, LinesWithoutAKeyDoNotCount) {
  const std::string text = "Q\r\n#comment\r\nF1\r\nALT-S\r\nCTL-L\r\n";
  ParseHotKeys(Bytes(text), Size(text));
  EXPECT_EQ(gHotKeys[0], static_cast<u32>('Q'));
  EXPECT_EQ(gHotKeys[1], 0x1053u);
  EXPECT_EQ(gHotKeys[2], 0x0Cu);
  EXPECT_EQ(gHotKeys[3], 0u);
}

// An "ALT-" or "CTL-" line takes its entry even without a usable key, so later keys keep theirs.
TEST(HotKeyTest, PrefixLinesWithoutAKeyKeepTheirPlace) {
  const std::string text = "CTL-1\r\nALT-\r\nQ\r\n";
  ParseHotKeys(Bytes(text), Size(text));
  EXPECT_EQ(gHotKeys[0], 0u);
  EXPECT_EQ(gHotKeys[1], 0x1000u);
  EXPECT_EQ(gHotKeys[2], static_cast<u32>('Q'));
}


// The demo's text files, read through the parsing cores.
class DemoTextsTest : public ::testing::Test {
 protected:
  // Built on the first call and kept until the program ends, so the references that File returns
  // into its bytes stay valid between tests.
  static const datakit::Kit& DemoKit() {
    static const datakit::Kit kit = datakit::BuildKit();
    return kit;
  }
  // A missing file is recorded as a failure but still yields an empty vector, so the caller can go
  // on without a null check. That vector is static because it is returned by reference.
  static const std::vector<u8>& File(const char* name) {
    const datakit::FileEntry* file = DemoKit().Find(name);
    EXPECT_NE(file, nullptr) << name;
    static const std::vector<u8> kNone;
    return file == nullptr ? kNone : file->bytes;
  }
  // Uses kRefuse, so a file with more lines than its table fails here even where the program
  // itself would stop quietly.
  static std::vector<std::string> ListOf(const char* name, u32 capacity) {
    const std::vector<u8>& bytes = File(name);
    std::vector<std::string> out;
    EXPECT_TRUE(ParseStringList(bytes.data(), static_cast<u32>(bytes.size()), capacity, TextOverflow::kRefuse, &out))
        << name;
    return out;
  }
};

// A text file added to the demo gets the line end check below only once its name is listed here.
constexpr const char* kTextFileNames[] = {"misc.txt",     "classes.txt",  "terrain.txt", "nations.txt",
                                          "bignats.txt",  "stance.txt",   "latitude.txt", "Weather.txt",
                                          "months.txt",   "research.txt", "specials.txt", "tilefile.txt",
                                          "menutext.txt", "combat.txt",   "temp.txt",     "hotkeys.txt"};

// Walks the file from one CR LF to the next. An empty line would end the file early for the
// parser, and a stray CR or LF left inside a line is caught by the character search.
TEST_F(DemoTextsTest, EveryFileIsCleanCrLfText) {
  for (const char* name : kTextFileNames) {
    const std::string text(File(name).begin(), File(name).end());
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      // Must be an ASSERT: with npos, end + 2 would wrap round to 1 and the loop would start over.
      ASSERT_NE(end, std::string::npos) << name;
      const std::string line = text.substr(start, end - start);
      EXPECT_FALSE(line.empty()) << name << " has an empty line";
      EXPECT_NE(line[0], '#') << name << ": " << line;
      EXPECT_EQ(line.find_first_of("@%}\r\n"), std::string::npos) << name << ": " << line;
      start = end + 2;
    }
  }
}

// Puts the demo files through the capacities the program uses. Tables read by fixed index need an
// exact or minimum number of lines: 303 temp texts make index 302 the last one guaranteed. Texts
// copied into fixed buffers must be strictly shorter than the buffer, which leaves a byte for the
// end NUL.
TEST_F(DemoTextsTest, TablesHoldWhatTheProgramReads) {
  const std::vector<u8>& misc = File("misc.txt");
  ParseMiscText(misc.data(), static_cast<u32>(misc.size()));
  EXPECT_STREQ(gSideNames[1], "Allies");
  EXPECT_STRNE(gDeployPhaseTips[kDeployPhaseTipCount - 1], "");
  EXPECT_STRNE(gMediumNames[1], "");

  const std::vector<u8>& classes = File("classes.txt");
  i32 count = 0;
  ASSERT_TRUE(ParseNameSlots(classes.data(), static_cast<u32>(classes.size()), gClassNames, kClassNameCapacity, &count,
                             TextOverflow::kRefuse));
  EXPECT_EQ(count, static_cast<i32>(kClassNameCapacity));
  const std::vector<u8>& terrain = File("terrain.txt");
  ASSERT_TRUE(ParseNameSlots(terrain.data(), static_cast<u32>(terrain.size()), gTerrainNames, kTerrainNameCapacity,
                             &count, TextOverflow::kRefuse));
  EXPECT_EQ(count, static_cast<i32>(kTerrainNameCapacity));

  const std::vector<std::string> nations = ListOf("nations.txt", kNationNameCapacity);
  ASSERT_EQ(nations.size(), kNationNameCapacity);
  EXPECT_EQ(ListOf("bignats.txt", kNationNameCapacity).size(), kNationNameCapacity);
  // The list is read with a capacity of two under kRefuse, so the demo file must hold exactly two
  // stances; a third line would fail.
  EXPECT_EQ(ListOf("stance.txt", kStanceNameKept).size(), kStanceNameKept);
  EXPECT_EQ(ListOf("months.txt", kMonthNameCapacity).size(), kMonthNameCapacity);
  EXPECT_EQ(ListOf("Weather.txt", kWeatherNameCapacity).size(), kWeatherNameCapacity);
  EXPECT_EQ(ListOf("latitude.txt", kClimateNameCapacity).size(), kClimateNameCapacity);
  EXPECT_EQ(ListOf("specials.txt", kSpecialNameCapacity).size(), kSpecialNameCapacity);
  EXPECT_EQ(ListOf("combat.txt", kCombatTextCapacity).size(), kCombatTextCapacity);
  for (const std::string& message : ListOf("combat.txt", kCombatTextCapacity)) EXPECT_LT(message.size(), 128u);
  EXPECT_GE(ListOf("menutext.txt", kMenuTextCapacity).size(), 41u);
  for (const std::string& name : ListOf("tilefile.txt", kTileSetNameCapacity)) EXPECT_LE(name.size(), 3u) << name;

  const std::vector<std::string> temp = ListOf("temp.txt", kTempTextCapacity);
  ASSERT_GE(temp.size(), 303u);
  EXPECT_LT(temp[kOnText].size(), kOnOffSize);
  EXPECT_LT(temp[kOffText].size(), kOnOffSize);
  for (u32 mode = 0; mode < kDeployModeCount; ++mode) EXPECT_LT(temp[kFirstDeployModeText + mode].size(), kNameSlotSize);

  const std::vector<u8>& keys = File("hotkeys.txt");
  ParseHotKeys(keys.data(), static_cast<u32>(keys.size()));
  EXPECT_EQ(gHotKeys[31], static_cast<u32>('Y'));
  EXPECT_EQ(gHotKeys[32], static_cast<u32>('N'));
  for (u32 i = 17; i <= 30; ++i) EXPECT_NE(gHotKeys[i], 0u) << i;
}

struct FatalErrorThrown {
  std::string message;
};

// Throwing leaves LoadTextResources at the point of the error, so that FatalMessage can catch it
// and the test can carry on.
void ThrowFatal(const char* message) { throw FatalErrorThrown{message}; }

// A game folder in a temp directory with a fresh heap; the text tables start empty.
class TextResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = UseFreshGameFolder("texts");
    // Closes a heap that an earlier test in the same process may have left, so that InitHeap
    // starts from nothing.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
    ClearTextTables();
    gFatalErrorTestHook = &ThrowFatal;
  }
  void TearDown() override {
    gFatalErrorTestHook = nullptr;
    // The loaded strings are heap blocks, so the tables are emptied before the heap goes;
    // otherwise they would keep pointers into freed memory.
    ClearTextTables();
    CloseVlx();
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }
  // The demo's text files, loose in the folder (no archives).
  void WriteLooseDemoTexts() const {
    const datakit::Kit kit = datakit::BuildKit();
    for (const datakit::FileEntry& file : kit.Files()) {
      // A backslash in the path marks a file in a subfolder; only text files at the top level are
      // copied.
      if (file.path.find(".txt") == std::string::npos || file.path.find('\\') != std::string::npos) continue;
      WriteLoose(file.path, std::string(file.bytes.begin(), file.bytes.end()));
    }
  }
  void WriteLoose(const std::string& name, const std::string& text) const {
    // Binary mode keeps LF and CR LF as given on platforms that translate line ends. The stream is
    // a temporary, so the file is closed before the next statement reads it.
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  // If loading returns normally, the failure is recorded here, so a caller's comparison alone need
  // not detect it.
  std::string FatalMessage() {
    try {
      LoadTextResources();
    } catch (const FatalErrorThrown& fatal) {
      return fatal.message;
    }
    ADD_FAILURE() << "LoadTextResources did not end the program";
    return "";
  }

  std::filesystem::path root_;
};

TEST_F(TextResourcesTest, LoadsTheDemoFolderThroughTheArchives) {
  std::string error;
  ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), root_.string(), &error)) << error;
  ASSERT_TRUE(InitVlx(&VlxReadFile, &VlxFreeFile));
  // Taken after the archive system is up, so the later comparison measures only what loading the
  // texts adds.
  const u32 usedBefore = MemUsed();
  LoadTextResources();
  EXPECT_EQ(gNationNameCount, static_cast<i32>(kNationNameCapacity));
  EXPECT_STREQ(gBigNationNames[14], "Empire of Japan");
  EXPECT_STREQ(gBigNationNames[28], "United States");
  EXPECT_EQ(gStanceNameCount, 2);
  EXPECT_STREQ(gMonthNames[2], "February");
  EXPECT_GE(gTempTextCount, 303);
  EXPECT_STREQ(gTempText[102], "Loading...");
  EXPECT_STREQ(gTempText[kTempTextCapacity - 1], "");
  EXPECT_STREQ(gOnOffText[0], ": on");
  EXPECT_STREQ(gDeployModeNames[3], gTempText[64]);
  EXPECT_EQ(gClassNameCount, static_cast<i32>(kClassNameCapacity));
  EXPECT_EQ(gTerrainNameCount, static_cast<i32>(kTerrainNameCapacity));
  EXPECT_STREQ(gMoveTypeNames[10], "Submerged");
  EXPECT_EQ(gHotKeys[31], static_cast<u32>('Y'));
  EXPECT_GT(gTileSetCount, 0);
  EXPECT_GT(gMenuTextCount, 40);
  // The file buffers went back to the heap; only the strings stay.
  EXPECT_TRUE(IsMemBlockLiveYN(gTempText[0]));
  EXPECT_GT(MemUsed(), usedBefore);
}

// InitVlx is not called here, so the files come straight from the folder. Only Weather.txt is
// rewritten with bare LF; the others keep CR LF.
TEST_F(TextResourcesTest, LooseLfOnlyFilesLoadToo) {
  WriteLooseDemoTexts();
  WriteLoose("Weather.txt", "Fair\nCloudy\nWet\nWhite\n");
  LoadTextResources();
  EXPECT_EQ(gWeatherNameCount, 4);
  EXPECT_STREQ(gWeatherNames[3], "White");
}

// One file at a time is broken and then repaired, so a fatal error can come only from the file
// just changed: nations with a comment after a full list, classes one line over, combat missing.
// The last load follows three broken-off ones and must still succeed with correct counts.
TEST_F(TextResourcesTest, FailuresEndTheProgram) {
  WriteLooseDemoTexts();
  std::string nations;
  for (u32 i = 0; i < kNationNameCapacity; ++i) nations += "Nation\r\n";
  WriteLoose("nations.txt", nations + "# one line too many\r\n");
  EXPECT_EQ(FatalMessage(), "");

  WriteLoose("nations.txt", nations);
  std::string classes;
  // The <= is intended: it writes one line more than the table holds.
  for (u32 i = 0; i <= kClassNameCapacity; ++i) classes += "Class\r\n";
  WriteLoose("classes.txt", classes);
  EXPECT_EQ(FatalMessage(), "");

  WriteLoose("classes.txt", "Infantry\r\n");
  std::filesystem::remove(root_ / "combat.txt");
  EXPECT_EQ(FatalMessage(), "");

  WriteLoose("combat.txt", "Ambush!\r\n");
  LoadTextResources();
  EXPECT_EQ(gNationNameCount, static_cast<i32>(kNationNameCapacity));
  EXPECT_EQ(gClassNameCount, 1);
  EXPECT_STREQ(gCombatText[0], "Ambush!");
  EXPECT_STREQ(gCombatText[1], "");
}

}  // namespace
