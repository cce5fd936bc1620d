/*
 * Tests how Windows-style paths are turned into files below a game folder, and how files are read,
 * replaced and searched there. Each test gets a fresh temporary folder holding Data/MAIN.PAL,
 * which the paths then spell in other cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("korvan_files_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Data");
    std::ofstream(root_ / "Data" / "MAIN.PAL") << "x";
    SetGameFolderForTest(root_.string());
    // With no CD folder set, paths on drive D have nothing to resolve to.
    SetCdFolderForTest("");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(FilesTest, ResolvesWindowsFormPathsCaseInsensitively) {
  const std::string expected = (root_ / "Data" / "MAIN.PAL").string();
  EXPECT_EQ(ResolvePath("C:\\DATA\\main.Pal"), expected);
  EXPECT_EQ(ResolvePath("c:\\data\\MAIN.PAL"), expected);
  EXPECT_EQ(ResolvePath("DATA\\Main.pal"), expected);
  // The folder takes its spelling from disk, so DATA becomes Data. The file does not exist yet and
  // keeps the name as given.
  EXPECT_EQ(ResolvePath("C:\\DATA\\new.dat"), (root_ / "Data" / "new.dat").string());
}

TEST_F(FilesTest, RefusesPathsThatLeaveTheGameFolder) {
  // An empty result means refused; here the path would climb above the game folder.
  EXPECT_EQ(ResolvePath("C:\\..\\etc\\passwd"), "");
  EXPECT_EQ(ResolvePath("E:\\x"), "");
  EXPECT_EQ(ResolvePath("D:\\stream\\10.mus"), "") << "no CD folder set";
  EXPECT_FALSE(IsSafeFileName("..\\x"));
  EXPECT_FALSE(IsSafeFileName("a/b"));
  EXPECT_FALSE(IsSafeFileName(""));
  EXPECT_TRUE(IsSafeFileName("quick"));
}

TEST_F(FilesTest, AtomicWriteReplacesOrKeepsTheOldFile) {
  const char data[] = "new";
  // The length 3 leaves out the string's terminator. The existing MAIN.PAL must be replaced,
  // whatever case the name is written in.
  ASSERT_TRUE(WriteGameFileAtomic("C:\\DATA\\main.pal", data, 3));
  std::vector<u8> back;
  ASSERT_TRUE(ReadGameFile("c:\\data\\MAIN.PAL", back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "new");
  // A missing folder is not created; the write fails instead.
  EXPECT_FALSE(WriteGameFileAtomic("C:\\NOFOLDER\\x.dat", data, 3));
}

TEST_F(FilesTest, FindsFilesByPattern) {
  std::ofstream(root_ / "Data" / "a.svg") << "1";
  std::ofstream(root_ / "Data" / "b.SVE") << "1";
  std::ofstream(root_ / "Data" / "c.scn") << "1";
  // The question mark takes exactly one character and case is ignored, so .svg and .SVE match
  // while .scn does not. Names come back without their folder.
  EXPECT_EQ(FindGameFiles("C:\\DATA\\*.sv?"), (std::vector<std::string>{"a.svg", "b.SVE"}));
}

}  // namespace
