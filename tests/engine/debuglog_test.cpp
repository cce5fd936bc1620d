/*
 * Checks the debug log, the on-screen tail of its last lines, the fatal error path and the small
 * text and path helpers beside them. The log tests run in a scratch folder that stands in for the
 * game folder, and drive OpenDebugLog, DebugPrint and ShowMessageBox through the global
 * gDebugMode, which has to be set before the log is opened. Fatal errors are caught through a hook
 * that throws, except in the death test, which lets the process really exit. The line readers
 * leave their result in the shared gScratchText, so it has to be checked before the next read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/pump.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "platform/files.h"

namespace {

struct FatalErrorThrown {
  std::string message;
};

// Throwing carries control out of FatalError and back to the test, where it would otherwise go on
// to end the process.
void ThrowFatal(const char* message) { throw FatalErrorThrown{message}; }

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test an empty folder of its own, named after the process and the test so that
// parallel runs do not collide, and clears the tail that earlier tests may have filled.
class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = std::filesystem::temp_directory_path() / ("korvan_debuglog_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    SetGameFolderForTest(root_.string());
    CopyText(gInstallPath, "C:\\");
    savedMode_ = gDebugMode;
    std::memset(gDebugLines, 0, sizeof gDebugLines);
    gDebugLinesShown = 0;
  }
  void TearDown() override {
    gDebugMode = savedMode_;
    gDebugLinesShown = 0;
    gFatalErrorTestHook = nullptr;
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path LogPath() const { return root_ / "debug.txt"; }

  std::filesystem::path root_;
  u8 savedMode_ = 0;
};

TEST_F(DebugLogTest, ANormalRunWritesNoLog) {
  gDebugMode = 0;
  ASSERT_TRUE(OpenDebugLog());
  DebugPrint("Before init heap...\n");
  ShowMessageBox("hello");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(DebugLogTest, DeveloperModeTruncatesThenAppendsEachEntryAsGiven) {
  gDebugMode = 1;
  // An entry left by an earlier run, which opening the log has to wipe.
  std::ofstream(LogPath()) << "old run\n";
  ASSERT_TRUE(OpenDebugLog());
  DebugPrint("Heap size %lu... initialized.\n", 5500000ul);
  // The text holds a percent sign followed by a letter, so it would be misread if it were
  // formatted a second time.
  DebugPrint("%s", "100% text, not a format\n");
  ShowMessageBox("headless box");
  char caption[] = "Korvan";
  // This entry supplies the box's caption. While it is null the log shows empty brackets, as in
  // the first box. It points at a local array, so it is cleared before the test returns.
  gTempText[73] = caption;
  ShowMessageBox("100% captioned");
  gTempText[73] = nullptr;
  EXPECT_EQ(ReadAll(LogPath()),
            "Heap size 5500000... initialized.\n100% text, not a format\nMessage box (): headless box\n"
            "Message box (Korvan): 100% captioned\n");
}

TEST_F(DebugLogTest, AnUnwritableProgramFolderFallsBackToDriveC) {
  gDebugMode = 1;
  CopyText(gInstallPath, "E:\\KORVAN\\");
  ASSERT_TRUE(OpenDebugLog());
  DebugPrint("x\n");
  CopyText(gInstallPath, "C:\\");
  EXPECT_EQ(ReadAll(LogPath()), "x\n");
}

TEST_F(DebugLogTest, TheScreenTailKeepsTheLastFourTexts) {
  gDebugMode = 1;
  ASSERT_TRUE(OpenDebugLog());
  gRedrawNeeded = 0;
  DebugPrint("hidden\n");
  EXPECT_EQ(gRedrawNeeded, 0u) << "a line kept off the screen needs no redraw";
  gDebugLinesShown = 1;
  for (int i = 1; i <= 5; ++i) DebugPrint("line %d", i);
  EXPECT_EQ(gRedrawNeeded, 1u) << "a line on the screen is drawn by the next redraw";
  gRedrawNeeded = 0;
  EXPECT_STREQ(gDebugLines[0], "line 2");
  EXPECT_STREQ(gDebugLines[1], "line 3");
  EXPECT_STREQ(gDebugLines[2], "line 4");
  EXPECT_STREQ(gDebugLines[3], "line 5");
  const std::string longText(400, 'x');
  DebugPrint("%s", longText.c_str());
  EXPECT_EQ(std::string(gDebugLines[3]), longText.substr(0, kDebugLineSize - 1));
}

TEST_F(DebugLogTest, AnEntryTheLogCannotTakeLeavesTheScreenTailAndTheScreenAlone) {
  gDebugMode = 1;
  // The tail is switched on, so a redraw flag that stays 0 comes from the failed write and not
  // from hidden lines.
  gDebugLinesShown = 1;
  SetGameFolderForTest((root_ / "missing").string());  // neither the program folder nor C:
  gRedrawNeeded = 0;
  DebugPrint("entry\n");
  EXPECT_EQ(gRedrawNeeded, 0u);
  EXPECT_STREQ(gDebugLines[0], "");
  SetGameFolderForTest(root_.string());
}

TEST_F(DebugLogTest, AFatalErrorSaysWhyOnStandardErrorInEveryMode) {
  struct Case {
    u8 debugMode;
    const char* message;
    const char* expected;
  };
  // The message is flattened to one line: the line feed and the tab in the second case become one
  // space each, and the final line feed ends the output. An empty message falls back on the last
  // text given to DebugPrint, which is remembered even when no log is written.
  const Case cases[] = {
      {0, "couldn't init graph system.\n", "korvan: fatal error: couldn't init graph system.\n"},
      {1, "Bad error above.\n\tTwo lines\n", "korvan: fatal error: Bad error above.  Two lines\n"},
      {0, "", "korvan: fatal error at: Before init pal\n"},
  };
  gFatalErrorTestHook = &ThrowFatal;
  for (const Case& c : cases) {
    gDebugMode = c.debugMode;
    ASSERT_TRUE(OpenDebugLog());
    DebugPrint("Before init pal\n");
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(FatalError("%s", c.message), FatalErrorThrown);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
  }
  // Only the middle case runs in developer mode, so the file holds its two entries alone, with the
  // message's own line breaks kept. The last case neither truncates nor extends it.
  EXPECT_EQ(ReadAll(LogPath()), "Before init pal\nBad error above.\n\tTwo lines\n");
}

// Writes to standard error so that the death test can see it run after the message and before the
// exit.
void ShutDownForTest() { std::fputs("orderly shut-down\n", stderr); }

TEST(FatalErrorDeathTest, ShutsDownThenExitsWithANonzeroCode) {
  gFatalShutdownHook = &ShutDownForTest;
  // The statement runs in a child process, whose exit code and standard error are compared here.
  // The parent lives on and has to clear the hook itself.
  EXPECT_EXIT(FatalError("Unable to read %s", "main.pal"), ::testing::ExitedWithCode(kFatalExitCode),
              "korvan: fatal error: Unable to read main.pal\norderly shut-down\n");
  gFatalShutdownHook = nullptr;
}

struct MemLineCase {
  std::string data;
  u32 result;
  const char* line;
};

// Shows the text in test output, where the default for such a struct would be a dump of its raw
// bytes.
void PrintTo(const MemLineCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.data); }

class ReadMemLineTest : public ::testing::TestWithParam<MemLineCase> {};

TEST_P(ReadMemLineTest, CopiesOneLineWithinTheData) {
  const MemLineCase& c = GetParam();
  // Exactly the data's bytes, no terminator: a read past them is caught by the sanitizer.
  std::vector<char> bytes(c.data.begin(), c.data.end());
  EXPECT_EQ(ReadMemLine(bytes.data(), static_cast<u32>(bytes.size())), c.result);
  EXPECT_STREQ(gScratchText, c.line);
}

// The result counts the bytes up to and including the line feed, so "ab\r\n" gives 4 although only
// two characters are copied. It is 0 when no line feed is found, when a zero byte comes first, and
// also for an empty line. The zero byte case passes its length, since a plain literal would end
// there.
INSTANTIATE_TEST_SUITE_P(DebugLog, ReadMemLineTest,
                         ::testing::Values(MemLineCase{"ab\r\nnext", 4, "ab"},
                                           MemLineCase{"\r\nnext", 0, ""},
                                           MemLineCase{"ab", 0, "ab"},
                                           MemLineCase{"a\rb\n", 4, "ab"},
                                           MemLineCase{std::string("ab\0cd\n", 6), 0, "ab"},
                                           MemLineCase{"", 0, ""}));

TEST(ReadMemLineBounds, ALongLineIsCutButItsLengthCounts) {
  std::string data(3000, 'q');
  data += "\r\n";
  EXPECT_EQ(ReadMemLine(data.data(), static_cast<u32>(data.size())), 3002u);
  EXPECT_EQ(std::string(gScratchText), std::string(kScratchTextSize - 1, 'q'));
}

TEST_F(DebugLogTest, ReadTextLineKeepsTheLastLineAndDropsCarriageReturns) {
  const std::filesystem::path path = root_ / "names.txt";
  // The byte 0xFF equals EOF once it is narrowed to a signed char, so it checks that such a byte
  // does not end the file early. The last line has no line feed and must still be returned.
  std::string data = "one\r\n\ntw\xFFo\n";
  data += std::string(3000, 'z') + "\nlast";
  std::ofstream(path, std::ios::binary) << data;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> expected = {"one", "", "tw\xFFo", std::string(kScratchTextSize - 1, 'z'), "last"};
  for (const std::string& line : expected) {
    ASSERT_TRUE(ReadTextLine(file));
    EXPECT_EQ(std::string(gScratchText), line);
  }
  EXPECT_FALSE(ReadTextLine(file));
  std::fclose(file);
}

TEST(PathHelpers, CopyBaseNameCutsTheFileNamesLastDot) {
  const char* cases[][2] = {
      {"C:\\DATA\\v1.2\\korequip.eqp", "C:\\DATA\\v1.2\\korequip"},
      {"map.old.map", "map.old"},
      {"noext", "noext"},
      {"dir.x\\file", "dir.x\\file"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char out[64];
    CopyBaseName(c[0], out);
    EXPECT_STREQ(out, c[1]) << c[0];
  }
  // Room for four characters and the terminator, so the name is cut before its dot is reached.
  char tiny[5];
  CopyBaseName("longname.txt", tiny);
  EXPECT_STREQ(tiny, "long");
}

TEST(PathHelpers, StripFolderLeavesTheFileName) {
  const char* cases[][2] = {{"C:\\SCEN\\s01.scn", "s01.scn"}, {"s01.scn", "s01.scn"}, {"C:\\", ""}};
  for (const auto& c : cases) {
    char path[64];
    CopyText(path, c[0]);
    StripFolder(path);
    EXPECT_STREQ(path, c[1]) << c[0];
  }
}

}  // namespace
