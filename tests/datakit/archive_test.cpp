/*
 * Builds kits of files, writes them to a fresh game folder and reads the archived ones back
 * through the engine's own loader, comparing size and bytes. The heap must be up before the
 * archives are started, and the folder must be written before that too. Other cases check that the
 * archives come out the same whatever order the files were added in, and that names the archives
 * cannot take stop the build.
 */
#include "archive.h"

#include <gtest/gtest.h>

#include "game_folder.h"
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/vlxsys.h"
#include "kit.h"
#include "platform/files.h"

namespace {

constexpr const char* kModule = "archive_test";

// Byte i is seed * 31 + i, cut to 8 bits, so files with different seeds differ from their first
// byte. A size of 300 gives seed 44 and starts with 84, which exposes data read from the wrong
// file or offset.
std::vector<u8> Pattern(std::size_t size, u8 seed) {
  std::vector<u8> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<u8>(seed * 31 + i);
  return bytes;
}

// Kit paths use backslashes, so "DATA\main.pal" gives "main.pal". A path without one is returned
// whole.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether an archived file has the same archive base name as this one.
bool SharesArchivedBaseName(const datakit::Kit& kit, const std::string& name) {
  // The base is the key up to its first dot. A key with no dot is used whole, because substr then
  // gets npos as its length.
  const std::string base = datakit::ArchiveKey(name).substr(0, datakit::ArchiveKey(name).find('.'));
  for (const datakit::FileEntry& other : kit.Files()) {
    if (other.placement == datakit::Placement::Loose) continue;
    const std::string key = datakit::ArchiveKey(FileName(other.path));
    if (key.substr(0, key.find('.')) == base) return true;
  }
  return false;
}

class ArchiveKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = UseFreshGameFolder("archive");
    // A heap left by an earlier test is shut down first, so that InitHeap starts from nothing.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
  }
  void TearDown() override {
    // The archives are closed while the heap still exists, the reverse of the order they were
    // started in.
    CloseVlx();
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }

  // Writes the kit, starts the archives and loads every archived file back by its name.
  void ExpectEveryArchivedFileLoads(const datakit::Kit& kit) {
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(kit, root_.string(), &error)) << error;
    // A kit without archived files leaves nothing to start, so the test is marked skipped and this
    // helper returns before InitVlx.
    if (datakit::BuildArchives(kit).empty()) GTEST_SKIP() << "the kit archives nothing";
    ASSERT_TRUE(InitVlx(&VlxReadFile, &VlxFreeFile));
    for (const datakit::FileEntry& file : kit.Files()) {
      const std::string name = FileName(file.path);
      if (file.placement == datakit::Placement::Loose) {
        // An extension the archives do not hold searches every entry by base name.
        if (!SharesArchivedBaseName(kit, name)) {
          EXPECT_EQ(VlxGetFileSize(name.c_str()), -1) << name << " is loose only";
        }
        continue;
      }
      // A file placed in both must also lie loose in the folder, while one placed only in the
      // archives must not.
      EXPECT_EQ(GameFileExists(file.path.c_str()), file.placement == datakit::Placement::Both) << file.path;
      ASSERT_EQ(VlxGetFileSize(name.c_str()), static_cast<i32>(file.bytes.size())) << name;
      u8* data = LoadDataFile(name.c_str(), nullptr, 0, __LINE__, kModule);
      // An empty file still has to give a real pointer: misc.txt has size 0, and null would mean
      // that it was not found.
      ASSERT_NE(data, nullptr) << name;
      EXPECT_EQ(std::vector<u8>(data, data + file.bytes.size()), file.bytes) << name;
      Freemem(data, __LINE__, kModule);
    }
  }

  std::filesystem::path root_;
};

datakit::Kit SmallKit(bool reversed) {
  struct File {
    const char* path;
    std::size_t size;
    datakit::Placement placement;
  };
  const File files[] = {
      {"DATA\\main.pal", 768, datakit::Placement::Both},
      {"buttons.shp", 70000, datakit::Placement::Archive},  // more than one read chunk
      {"BORD_LCJ.SHP", 300, datakit::Placement::Archive},
      {"misc.txt", 0, datakit::Placement::Archive},
      {"tfont1.dat", 900, datakit::Placement::Archive},
      {"readme.txt", 12, datakit::Placement::Loose},
  };
  datakit::Kit kit;
  const std::size_t count = std::size(files);
  for (std::size_t i = 0; i < count; ++i) {
    // Reversed takes the same table from its end, so i = 0 picks readme.txt. Contents depend only
    // on the size, so both kits hold equal files.
    const File& f = files[reversed ? count - 1 - i : i];
    kit.Add(f.path, Pattern(f.size, static_cast<u8>(f.size)), f.placement, "test");
  }
  return kit;
}

TEST_F(ArchiveKitTest, EveryArchivedFileOfASmallKitLoadsBack) { ExpectEveryArchivedFileLoads(SmallKit(false)); }

TEST_F(ArchiveKitTest, TheArchivesDoNotDependOnTheOrderOfAdding) {
  const std::vector<datakit::FileEntry> a = datakit::BuildArchives(SmallKit(false));
  const std::vector<datakit::FileEntry> b = datakit::BuildArchives(SmallKit(true));
  // The five archived files have four extensions between them: pal, shp, txt and dat. The count is
  // asserted first because the loop below indexes both lists together.
  ASSERT_EQ(a.size(), 6u) << "four archives and two indexes";
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].path, b[i].path);
    EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].path;
  }
}

TEST_F(ArchiveKitTest, EveryArchivedFileOfTheDemoKitLoadsBack) { ExpectEveryArchivedFileLoads(datakit::BuildKit()); }

TEST(ArchiveKitDeathTest, ANameTheArchiveCannotHoldIsAKitBug) {
  datakit::Kit kit;
  kit.Add("toolongname.shp", {1}, datakit::Placement::Archive, "test");
  // The build runs inside the macro because it ends the process, which only the child started for
  // the death test may do.
  EXPECT_DEATH(datakit::BuildArchives(kit), "cannot be archived");
  datakit::Kit twins;
  twins.Add("a.shp", {1}, datakit::Placement::Archive, "test");
  // Folder and letter case do not tell archived files apart, so both names come down to the same
  // key and the second one is refused.
  twins.Add("DATA\\A.shp", {2}, datakit::Placement::Archive, "test");
  EXPECT_DEATH(datakit::BuildArchives(twins), "another file has its name");
}

}  // namespace
