/*
 * Checks that the demo kit can be written to a folder repeatedly with identical results, and that
 * its file names obey the rules of the archive index. The folder tests write into a temporary
 * directory, read the whole tree back into a sorted map and compare maps or digests. The manifest
 * tests need no disk: they go through the kit's entries and try names that must be accepted,
 * shortened or refused. Refusals in Add end the process, so they are checked with death tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "kit.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary path, made from the process id and the test's name, so
// parallel runs don't collide. The folder itself is not created here: WriteFolder or WriteFile has
// to do that before Contents is called, because iterating a missing directory throws.
class KitFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("korvan_kit_" + std::to_string(getpid()) + "_" + info->name());
    // Clears what an interrupted run with the same process id may have left, which would otherwise
    // appear in Contents.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every file under the folder with its bytes, keyed by its path relative to the folder.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_regular_file()) continue;
      // Binary mode keeps the bytes exact on platforms that translate line endings.
      std::ifstream in(entry.path(), std::ios::binary);
      files[fs::relative(entry.path(), dir_).string()] =
          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
  }

  // The map iterates in name order, so the digest doesn't depend on the order in which the file
  // system lists the folder.
  static u64 Digest(const std::map<std::string, std::string>& files) {
    u64 h = 14695981039346656037ull;  // FNV-1a over names and contents
    auto mix = [&](const std::string& s) {
      for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
      // Closes each string with an extra byte, so that moving a character across a boundary
      // matters: "ab" then "c" hashes differently from "a" then "bc".
      h = (h ^ 0xFF) * 1099511628211ull;
    };
    for (const auto& [name, bytes] : files) {
      mix(name);
      mix(bytes);
    }
    return h;
  }

  void WriteFile(const std::string& relative, const std::string& bytes) const {
    // An output stream doesn't create directories, so a path such as SAVE/quick.svg needs its
    // parent made first.
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// BuildKit runs anew for each write, so a difference between two builds is caught as well as one
// between two writes.
TEST_F(KitFolderTest, WritingTwiceGivesTheSameBytes) {
  std::string error;
  ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), dir_.string(), &error)) << error;
  const auto first = Contents();
  ASSERT_FALSE(first.empty());
  // The second write must start from nothing, or files left by the first could hide ones it failed
  // to produce.
  fs::remove_all(dir_);
  ASSERT_TRUE(datakit::WriteFolder(datakit::BuildKit(), dir_.string(), &error)) << error;
  EXPECT_EQ(Digest(Contents()), Digest(first));
}

TEST_F(KitFolderTest, RefreshKeepsWhatTheProgramWroteAndRepairsItsOwnFiles) {
  std::string error;
  const datakit::Kit kit = datakit::BuildKit();
  ASSERT_TRUE(datakit::WriteFolder(kit, dir_.string(), &error)) << error;
  const auto written = Contents();
  WriteFile("DATA/prefs.dat", "settings");
  WriteFile("SAVE/quick.svg", "a saved game");
  WriteFile("screen0.bmp", "BM");
  // This one belongs to the kit, unlike the three above, so the second write must replace it.
  WriteFile("main.pal", "damaged");
  ASSERT_TRUE(datakit::WriteFolder(kit, dir_.string(), &error)) << error;
  auto after = Contents();
  EXPECT_EQ(after["DATA/prefs.dat"], "settings");
  EXPECT_EQ(after["SAVE/quick.svg"], "a saved game");
  EXPECT_EQ(after["screen0.bmp"], "BM");
  // With the three foreign files taken out, the maps must match completely, which also shows that
  // the refresh added and dropped nothing.
  after.erase("DATA/prefs.dat");
  after.erase("SAVE/quick.svg");
  after.erase("screen0.bmp");
  EXPECT_EQ(after, written) << "the kit's own files are rewritten as they were";
}

TEST_F(KitFolderTest, AFailedWriteIsReported) {
  WriteFile("placeholder", "x");  // a file where the folder should be
  std::string error;
  EXPECT_FALSE(datakit::WriteFolder(datakit::BuildKit(), (dir_ / "placeholder").string(), &error));
  EXPECT_FALSE(error.empty());
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Paths are compared in lower case, so two entries that differ only in case count as one file.
// Loose files skip the archive checks, because only the others need a name the index can hold.
TEST(KitManifestTest, EveryFileHasOnePlaceAndAnArchiveNameThatFits) {
  const datakit::Kit kit = datakit::BuildKit();
  std::set<std::string> paths;
  std::set<std::string> keys;
  for (const datakit::FileEntry& file : kit.Files()) {
    SCOPED_TRACE(file.path);
    EXPECT_TRUE(paths.insert(Lower(file.path)).second) << "written twice";
    EXPECT_FALSE(file.purpose.empty());
    EXPECT_FALSE(datakit::IsProgramWrittenPath(file.path));
    if (file.placement == datakit::Placement::Loose) continue;
    EXPECT_TRUE(datakit::IsArchiveName(file.path));
    EXPECT_TRUE(keys.insert(datakit::ArchiveKey(file.path)).second) << "two files share an archive name";
  }
  const std::string report = datakit::ManifestReport(kit);
  for (const datakit::FileEntry& file : kit.Files()) EXPECT_NE(report.find(file.path), std::string::npos);
  EXPECT_NE(report.find("DATA\\EXT.IDX"), std::string::npos) << "the indexes are listed too";
}

// ArchiveKey gives a key even for names that don't fit. It splits at the first dot, upper-cases
// the part before it and cuts that to eight characters, leaving the extension alone:
// "longername.shp" becomes "LONGERNA.shp" and "a.b.c" becomes "A.b.c".
TEST(KitManifestTest, ArchiveNamesFollowTheIndexRules) {
  struct Case {
    const char* name;
    bool fits;
    const char* key;
  };
  constexpr Case kCases[] = {
      {"tfont1.dat", true, "TFONT1.dat"},     {"main.Pal", true, "MAIN.Pal"},
      {"mainmenu.shp", true, "MAINMENU.shp"}, {"longername.shp", false, "LONGERNA.shp"},
      {"noext", false, "NOEXT."},             {"a.b.c", false, "A.b.c"},
      {"DATA\\x.shp", false, "DATA\\X.shp"},  {".shp", false, ".shp"},
      {"x.extensionz", false, "X.extensionz"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(datakit::IsArchiveName(c.name), c.fits) << c.name;
    EXPECT_EQ(datakit::ArchiveKey(c.name), c.key);
  }
}

// Case is ignored, and prefs.dat is recognised with or without its folder. "savegame.txt" shows
// that merely starting with "save" isn't enough.
TEST(KitManifestTest, ProgramWrittenFilesAreRecognised) {
  for (const char* path : {"DATA\\prefs.dat", "data\\PREFS.DAT", "prefs.dat", "SAVE\\quick.svg", "debug.txt",
                           "screen12.bmp", "player0.rep", "lastmap.dat"})
    EXPECT_TRUE(datakit::IsProgramWrittenPath(path)) << path;
  for (const char* path : {"main.pal", "DATA\\EXT.IDX", "tfont1.dat", "savegame.txt"})
    EXPECT_FALSE(datakit::IsProgramWrittenPath(path)) << path;
}

TEST(KitManifestDeathTest, RefusesFilesOutsideItsOwn) {
  for (const char* path : {"DATA\\prefs.dat", "SAVE\\quick.svg", "..\\outside.txt", "C:\\x.txt", "a\\\\b.txt", "lastmap.dat", "grs.tnm"}) {
    // A new kit for each path, so that a refusal can't come from an earlier entry.
    datakit::Kit kit;
    EXPECT_DEATH(kit.Add(path, {}, datakit::Placement::Loose, "test"), "not a file of the kit") << path;
  }
  datakit::Kit kit;
  // This Add has to succeed; the repeat below then fails on the name alone, although its case
  // differs.
  kit.Add("a.txt", {}, datakit::Placement::Loose, "test");
  EXPECT_DEATH(kit.Add("A.TXT", {}, datakit::Placement::Loose, "test"), "written twice");
}

}  // namespace
