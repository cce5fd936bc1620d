/*
 * Runs the archive lookup and the file loader against small archive sets written to a temporary
 * directory, where one folder serves as the program's drive and another as the CD.
 * HandMadeArchives writes the indexes and archives byte by byte, independently of the engine, and
 * also supplies the expected contents. The fixture redirects the drives, starts an empty heap and
 * turns fatal errors into exceptions. Tests write their files first and then call Init, because
 * the indexes are read at that point. The engine's state is global, so TearDown has to undo it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/vlxsys.h"
#include "platform/files.h"

namespace {

constexpr const char* kModule = "vlxsys_test";

struct FatalErrorThrown {
  std::string message;
};

// Throwing leaves the failing load at once and carries the message to the test, which can then
// compare its exact text.
void ThrowFatal(const char* message) { throw FatalErrorThrown{message}; }

// Bytes go up by 7 modulo 256, so seed 1 gives 1, 8, 15 and so on. As 7 is odd, a value recurs
// only after 256 bytes, and data read from a slightly wrong offset does not match.
std::vector<u8> Pattern(std::size_t size, u8 seed) {
  std::vector<u8> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<u8>(seed + i * 7);
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<u8>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the engine opens it. An empty vector still creates a file, of length 0.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void Put32(std::vector<u8>& out, u32 value) {
  // Lowest byte first, whatever the byte order of the machine: 100 is written as 100, 0, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

void PutName(std::vector<u8>& out, const std::string& name) {
  // Names fill a fixed field: shorter ones are padded with zeros, longer ones are cut, and a name
  // of exactly kVlxNameSize letters has no terminator.
  for (u32 i = 0; i < kVlxNameSize; ++i) out.push_back(i < name.size() ? static_cast<u8>(name[i]) : 0);
}

// One archived file as the test lays it out by hand.
struct Archived {
  std::string ext;
  std::string name;
  std::vector<u8> bytes;
};

// The hand-made archive set: files grouped by extension in the order given.
class HandMadeArchives {
 public:
  explicit HandMadeArchives(std::vector<Archived> files) : files_(std::move(files)) {}

  // Writes DATA\EXT.IDX, DATA\VLXDATA.IDX and the archives under folder; extra bytes are added
  // to the offset of the file named corruptName.
  void Write(const std::filesystem::path& folder, const std::string& corruptName = "", u32 extra = 0) const {
    std::vector<u8> ext, index;
    // The file index starts with its number of entries. The extension index gets no such count,
    // just its records.
    Put32(index, static_cast<u32>(files_.size()));
    // A new group starts when the extension differs from the previous one. Files of one extension
    // must therefore stand together in the list; if they were split, the extension would be listed
    // twice and its files written twice.
    std::vector<std::string> order;
    for (const Archived& f : files_)
      if (order.empty() || order.back() != f.ext) order.push_back(f.ext);
    // Entry numbers run on across all the archives, while offsets start again from 0 in each
    // archive.
    u32 entry = 0;
    for (const std::string& e : order) {
      std::vector<u8> archive;
      const u32 first = entry;
      for (const Archived& f : files_) {
        if (f.ext != e) continue;
        PutName(index, f.name);
        Put32(index, static_cast<u32>(f.bytes.size()));
        // The offset is the archive's length before the file is appended, so LONGNAME gets 100,
        // after the 100 bytes of BUTTONS. The extra amount alters the index alone; the archive
        // keeps its correct contents.
        Put32(index, static_cast<u32>(archive.size()) + (f.name == corruptName ? extra : 0));
        archive.insert(archive.end(), f.bytes.begin(), f.bytes.end());
        ++entry;
      }
      PutName(ext, e);
      Put32(ext, first);
      // The last entry is inclusive: the test set gives 0..2 for shp and 3..3 for pal.
      Put32(ext, entry - 1);
      WriteFile(folder / "DATA" / (e + ".VLX"), archive);
    }
    WriteFile(folder / "DATA" / "EXT.IDX", ext);
    WriteFile(folder / "DATA" / "VLXDATA.IDX", index);
  }

  const std::vector<u8>& Bytes(const std::string& name) const {
    // Looks at the base name without its extension. An unknown name gives an empty vector, which
    // has to be static because a reference is returned.
    for (const Archived& f : files_)
      if (f.name == name) return f.bytes;
    static const std::vector<u8> none;
    return none;
  }

 private:
  std::vector<Archived> files_;
};

const HandMadeArchives& TestArchives() {
  static const HandMadeArchives archives({
      {"shp", "BUTTONS", Pattern(100, 1)},
      {"shp", "LONGNAME", Pattern(20, 2)},
      {"shp", "EMPTY", {}},
      {"pal", "MAIN", Pattern(kVlxReadChunk, 3)},
  });
  return archives;
}

class VlxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process number and test name keep tests that run at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() / ("korvan_vlx_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "game");
    std::filesystem::create_directories(root_ / "cd");
    SetGameFolderForTest((root_ / "game").string());
    SetCdFolderForTest((root_ / "cd").string());
    // Paths on drive C: resolve into the game folder. With the CD letter also C, a test starts
    // without a CD drive and sets another letter if it needs one.
    CopyText(gInstallPath, "C:\\");
    gCdDriveLetter = 'C';
    gRunningFromCd = 0;
    // Starting from a fresh heap makes MemUsed count just what the test itself allocates.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(1 << 20));
    gFatalErrorTestHook = &ThrowFatal;
  }
  void TearDown() override {
    // The indexes are heap blocks, so the archive system has to let go of them before the heap
    // goes away.
    CloseVlx();
    ShutDownHeap();
    gFatalErrorTestHook = nullptr;
    gCdDriveLetter = 'C';
    gRunningFromCd = 0;
    SetCdFolderForTest("");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path Game() const { return root_ / "game"; }
  std::filesystem::path Cd() const { return root_ / "cd"; }
  bool Init() { return InitVlx(&VlxReadFile, &VlxFreeFile); }

  std::filesystem::path root_;
};

std::vector<u8> BlockBytes(const u8* block, std::size_t size) { return std::vector<u8>(block, block + size); }

TEST_F(VlxTest, LooksNamesUpByExtensionAndEightCharacterBase) {
  TestArchives().Write(Game());
  ASSERT_TRUE(Init());
  struct Case {
    const char* name;
    i32 size;
  };
  const Case cases[] = {
      {"buttons.shp", 100},
      {"BUTTONS.SHP", 100},          // extensions compare without case
      {"Buttons.Shp", 100},
      {"main.Pal", kVlxReadChunk},
      {"longname123.shp", 20},       // the base is cut to 8 characters
      {"longname.shp", 20},
      {"empty.shp", 0},
      {"main.shp", -1},              // a listed extension is searched only in its own range
      {"main.xyz", kVlxReadChunk},   // an unlisted one searches the whole index
      {"main", kVlxReadChunk},       // no dot: an empty extension, not listed
      {"buttons.shpshpshp", 100},    // longer than 8: not listed
      {"missing.pal", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(VlxGetFileSize(c.name), c.size) << c.name;
  // Offsets count from the start of the extension's own archive. LONGNAME follows BUTTONS, whose
  // 100 bytes come first.
  EXPECT_EQ(VlxGetFileOffset("longname.shp"), 100);
  EXPECT_EQ(VlxFirstIndex("x.PAL"), 3);
  EXPECT_EQ(VlxLastIndex("x.shp"), 2);
  // An unlisted extension gets the range of the whole index, 0..3, which is why main.xyz is found
  // above.
  EXPECT_EQ(VlxFirstIndex("x.zzz"), 0);
  EXPECT_EQ(VlxLastIndex("x.zzz"), 3);
}

TEST_F(VlxTest, NameHelpersCutAndPad) {
  char ext[kVlxExtensionSize];
  GetExtension("tfont1.dat", ext);
  EXPECT_STREQ(ext, "dat");
  GetExtension("nodot", ext);
  EXPECT_STREQ(ext, "");
  GetExtension("a.abcdefghijkl", ext);
  EXPECT_STREQ(ext, "abcdefgh");
  char base[kVlxNameSize];
  GetBaseName8("tfont1.dat", base);
  // The whole field is compared, padding included, because the base name is not a C string: at
  // eight letters it has no terminator. The extension does end in one, even when cut to eight.
  EXPECT_EQ(std::string(base, kVlxNameSize), std::string("tfont1\0\0", kVlxNameSize));
  GetBaseName8("abcdefghij.shp", base);
  EXPECT_EQ(std::string(base, kVlxNameSize), "abcdefgh");
}

TEST_F(VlxTest, LoadsArchivedFilesWholeIntoNewBlocksOrTheCallersBuffer) {
  TestArchives().Write(Game());
  ASSERT_TRUE(Init());
  // A null buffer makes the loader allocate a block that the caller must release with Freemem.
  // With a caller's buffer, as further down, the same pointer comes back and there is nothing to
  // free.
  u8* main = LoadDataFile("main.pal", nullptr, 0, __LINE__, kModule);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(BlockBytes(main, kVlxReadChunk), TestArchives().Bytes("MAIN")) << "one full chunk, empty remainder";
  EXPECT_EQ(gLastReadSize, kVlxReadChunk);
  Freemem(main, __LINE__, kModule);

  u8* empty = LoadDataFile("EMPTY.shp", nullptr, 0, __LINE__, kModule);
  EXPECT_NE(empty, nullptr) << "an empty file is an empty block, not a failure";
  Freemem(empty, __LINE__, kModule);

  u8 buffer[100];
  EXPECT_EQ(LoadDataFile("Buttons.shp", buffer, sizeof buffer, __LINE__, kModule), buffer);
  EXPECT_EQ(BlockBytes(buffer, sizeof buffer), TestArchives().Bytes("BUTTONS"));
}

TEST_F(VlxTest, ACallersBufferTakesOnlyArchivedFilesThatFit) {
  TestArchives().Write(Game());
  WriteFile(Game() / "loose.shp", Pattern(10, 9));
  ASSERT_TRUE(Init());
  // Cleared so that a write would be noticed: the first byte of BUTTONS is 1, and the check below
  // expects 0.
  u8 buffer[100] = {};
  try {
    LoadDataFile("buttons.shp", buffer, 99, 12, "screens");
    FAIL() << "a file larger than the buffer was loaded";
  } catch (const FatalErrorThrown& fatal) {
    EXPECT_EQ(fatal.message, "File [buttons.shp] is 100 bytes; its buffer holds 99. mod:screens line:12\n");
  }
  EXPECT_EQ(buffer[0], 0) << "nothing was written";
  try {
    LoadDataFile("loose.shp", buffer, sizeof buffer, 13, "screens");
    FAIL() << "a loose file went into a caller's buffer";
  } catch (const FatalErrorThrown& fatal) {
    EXPECT_EQ(fatal.message, "Bad error above. Trying to load file [loose.shp]. mod:screens line:13\n");
  }
  // VlxLoad answers the same size conflict with null; it is LoadDataFile that makes it fatal.
  EXPECT_EQ(VlxLoad("buttons.shp", buffer, 99), nullptr);
}

TEST_F(VlxTest, FallsBackToLooseFilesThenTheCdDrive) {
  TestArchives().Write(Game());
  // Stored in mixed case and requested in lower case, so the lookup of loose files must ignore
  // case.
  WriteFile(Game() / "Loose.DAT", Pattern(30, 4));
  WriteFile(Cd() / "DATA" / "cdonly.dat", Pattern(40, 5));
  WriteFile(Game() / "DATA" / "gameonly.dat", Pattern(50, 6));
  ASSERT_TRUE(Init());
  struct Case {
    char cdLetter;
    u8 runningFromCd;
    const char* name;
    std::size_t size;  // 0: not found
  };
  const Case cases[] = {
      {'D', 0, "loose.dat", 30},
      {'D', 0, "cdonly.dat", 40},
      {'D', 1, "cdonly.dat", 0},       // running from the CD: no CD fallback
      {'C', 0, "gameonly.dat", 50},    // no CD drive: the fallback is drive C:
      {'C', 0, "cdonly.dat", 0},
      {'D', 0, "nowhere.dat", 0},
  };
  for (const Case& c : cases) {
    // The drive settings are read on each load, so they can change between cases without another
    // Init.
    gCdDriveLetter = c.cdLetter;
    gRunningFromCd = c.runningFromCd;
    u8* data = LoadDataFile(c.name, nullptr, 0, __LINE__, kModule);
    if (c.size == 0) {
      EXPECT_EQ(data, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(data, nullptr) << c.name;
    // The block also holds the heap's own overhead and may be rounded up, so its size is only a
    // lower bound check.
    EXPECT_GE(GetMemBlockSize(data), c.size + kMemBlockOverhead);
    Freemem(data, __LINE__, kModule);
  }
}

TEST_F(VlxTest, IndexesAndArchivesComeFromTheCdWhenTheProgramFolderLacksThem) {
  TestArchives().Write(Cd());
  gCdDriveLetter = 'D';
  gRunningFromCd = 1;
  EXPECT_FALSE(Init()) << "running from the CD tries no CD path";
  gRunningFromCd = 0;
  ASSERT_TRUE(Init());
  u8* main = LoadDataFile("MAIN.PAL", nullptr, 0, __LINE__, kModule);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(BlockBytes(main, kVlxReadChunk), TestArchives().Bytes("MAIN"));
  Freemem(main, __LINE__, kModule);
}

TEST_F(VlxTest, AnEntryBeyondItsArchiveIsRefusedNamingTheFile) {
  // The index now claims offset 100 + 1000 = 1100, although the shp archive holds just 120 bytes.
  TestArchives().Write(Game(), "LONGNAME", 1000);
  ASSERT_TRUE(Init());
  gDebugMode = 1;
  ASSERT_TRUE(OpenDebugLog());
  EXPECT_EQ(LoadDataFile("longname.shp", nullptr, 0, __LINE__, kModule), nullptr);
  // Debug mode is global and TearDown does not reset it, so it is switched off here.
  gDebugMode = 0;
  std::ifstream log(Game() / "debug.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("C:\\DATA\\shp.VLX"), std::string::npos) << text;
  u8 buffer[20];
  // The same bad entry gives null when the loader allocates, but is fatal with a caller's buffer.
  EXPECT_THROW(LoadDataFile("longname.shp", buffer, sizeof buffer, __LINE__, kModule), FatalErrorThrown);
  // After both failed loads, just the two index blocks may remain, so the block allocated for the
  // refused file must have been released.
  EXPECT_EQ(MemUsed(), GetMemBlockSize(gExtIndex) + GetMemBlockSize(gFileIndex)) << "no block leaked";
}

TEST_F(VlxTest, BadOrMissingIndexesLeaveTheSystemOff) {
  EXPECT_FALSE(Init()) << "no indexes at all";
  EXPECT_EQ(gVlxOn, 0);
  EXPECT_EQ(VlxGetFileSize("main.pal"), -1);
  EXPECT_EQ(VlxFirstIndex("main.pal"), -1);

  TestArchives().Write(Game());
  std::vector<u8> ext;
  PutName(ext, "shp");
  Put32(ext, 0);
  // The file index has four entries, 0..3, so a range of 0..4 would let a search read past its
  // end.
  Put32(ext, 4);  // one past the last file entry
  WriteFile(Game() / "DATA" / "EXT.IDX", ext);
  EXPECT_FALSE(Init());
  EXPECT_EQ(MemUsed(), 0u) << "a refused index is released";

  WriteFile(Game() / "DATA" / "EXT.IDX", {});
  EXPECT_FALSE(Init()) << "an empty index";
  TestArchives().Write(Game());
  EXPECT_TRUE(Init());
  // Once the system is on, the null callbacks are ignored and the earlier ones stay in force.
  EXPECT_TRUE(InitVlx(nullptr, nullptr)) << "a second init changes nothing";
  EXPECT_EQ(gVlxRead, &VlxReadFile);
  EXPECT_EQ(gVlxOn, 1);
}

TEST_F(VlxTest, DiskFileSizeOfFilesOnly) {
  WriteFile(Game() / "DATA" / "x.bin", Pattern(7, 0));
  // Neither the folder nor the file name matches the case on disk, and the size is found all the
  // same.
  EXPECT_EQ(GetDiskFileSize("C:\\data\\X.BIN"), 7);
  EXPECT_EQ(GetDiskFileSize("C:\\DATA"), -1) << "a folder is not a file";
  EXPECT_EQ(GetDiskFileSize("C:\\nothing"), -1);
}

}  // namespace
