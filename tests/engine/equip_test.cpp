/*
 * Checks the equipment table on its way from file bytes to memory and back to disk. Two helpers
 * build records and byte images of an .eqp file, which go straight to the parser or, through a
 * fixture, into a temporary folder that stands for the C: drive. The fixture gives each test a
 * fresh heap, an empty table and a non-zero icon count, which the loader needs before it reads a
 * file. Later tests run the start-up loader, with its fallback to the CD and its fatal errors, and
 * end with the generated demo data.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editors/eqpedit_state.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/resources.h"
#include "engine/vfx.h"
#include "kit.h"
#include "platform/files.h"
#include "screens/purchase_state.h"
#include "engine/dice.h"

namespace {

// Carries the text of a fatal error out of the engine as an exception, so that a test can compare
// it.
struct FatalErrorThrown {
  std::string message;
};

// Leaves by throwing, so the code after the failing call doesn't run on and the test process
// survives the fatal error.
void ThrowFatal(const char* message) { throw FatalErrorThrown{message}; }

// Builds a record whose reserved bytes hold the pattern 1, 4, 7 and so on, cut to 8 bits. A
// reserved byte that is lost, shifted or zeroed on a load or save then shows up in a comparison.
EquipDataRec Record(u8 unitClass, u16 shape) {
  EquipDataRec record{};
  record.unitClass = unitClass;
  record.shape = shape;
  record.maxStrength = 10;
  record.reserved23 = 0xA5;
  for (u32 i = 0; i < kEquipReservedSize; ++i) record.reserved48[i] = static_cast<u8>(i * 3 + 1);
  return record;
}

// Lays out a file as a two-byte count, low byte first, followed by the raw records; a count of 300
// becomes 0x2C 0x01. The count is a separate argument so that a test can make it disagree with the
// records that follow.
std::vector<u8> FileImage(const std::vector<EquipDataRec>& records, u32 countField) {
  std::vector<u8> bytes = {static_cast<u8>(countField & 0xFF), static_cast<u8>(countField >> 8)};
  for (const EquipDataRec& record : records) {
    const u8* raw = reinterpret_cast<const u8*>(&record);
    // The record's memory layout is taken as its file layout, so a change to the struct's fields
    // or padding changes these images as well.
    bytes.insert(bytes.end(), raw, raw + sizeof record);
  }
  return bytes;
}

std::vector<u8> FileImage(const std::vector<EquipDataRec>& records) {
  return FileImage(records, static_cast<u32>(records.size()));
}

class EquipFileTest : public ::testing::Test {
 protected:
  // Builds the state that the loader depends on. The process id and test name in the folder's name
  // keep parallel runs apart, and removing the folder first clears what an aborted run left
  // behind.
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = std::filesystem::temp_directory_path() / ("korvan_equip_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "DATA");
    SetGameFolderForTest(root_.string());
    SetCdFolderForTest("");
    CopyText(gInstallPath, "C:\\");
    gCdDriveLetter = 'C';
    // The heap is closed and reopened before the table is cleared, so no test starts with names
    // allocated by an earlier one.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
    ResetTable();
    // With an icon count of 0 the loader ends in a fatal error. With 250, shapes 0 to 249 are kept
    // as they are.
    gUnitIconCount = 250;
    gFatalErrorTestHook = &ThrowFatal;
  }
  void TearDown() override {
    gFatalErrorTestHook = nullptr;
    // Clears the table before the heap closes, so that no entry is left pointing at a name in a
    // closed heap.
    ResetTable();
    gUnitIconCount = 0;
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }
  // Clears the entries and the count without freeing the names, whose blocks last until the heap
  // is shut down.
  static void ResetTable() {
    for (EquipRec& equip : gEquipment) equip = EquipRec{};
    gEquipCount = 0;
  }
  // Binary mode keeps CR LF pairs and zero bytes as given. The stream is a temporary that closes
  // at the end of the statement, so the file is complete before a load follows.
  void Write(const std::string& rel, const std::vector<u8>& bytes) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& rel, const std::string& text) const {
    Write(rel, std::vector<u8>(text.begin(), text.end()));
  }
  // A file that can't be opened reads as an empty vector.
  std::vector<u8> Read(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }
  // Runs a call that should end in a fatal error and returns its text. The parameter is a plain
  // function pointer, so a lambda passed here can't capture anything.
  std::string FatalMessage(void (*run)()) {
    try {
      run();
    } catch (const FatalErrorThrown& fatal) {
      return fatal.message;
    }
    return "(no fatal error)";
  }

  std::filesystem::path root_;
};

// The extension starts at the last dot after the last backslash. The dot in the folder X.Y must
// not count, so a file name without an extension gets .TXT appended, and a.b.eqp loses just its
// last part.
TEST(EquipmentNamesPathTest, OnlyTheFileNamesExtensionChanges) {
  EXPECT_EQ(EquipmentNamesPath("C:\\DATA\\korequip.eqp"), "C:\\DATA\\korequip.TXT");
  EXPECT_EQ(EquipmentNamesPath("C:\\X.Y\\DATA\\korequip.eqp"), "C:\\X.Y\\DATA\\korequip.TXT");
  EXPECT_EQ(EquipmentNamesPath("C:\\X.Y\\DATA\\korequip"), "C:\\X.Y\\DATA\\korequip.TXT");
  EXPECT_EQ(EquipmentNamesPath("a.b.eqp"), "a.b.TXT");
}

// A file is accepted when its length is exactly the count field plus that many records and the
// count is within the capacity. A count of 0 is valid, but a file too short to hold the count is
// not.
TEST(EquipmentParseTest, RefusesBadCountsAndSizes) {
  const std::vector<EquipDataRec> two = {Record(0, 1), Record(1, 2)};
  struct Case {
    const char* name;
    std::vector<u8> bytes;
    bool accepted;
  };
  std::vector<u8> trailing = FileImage(two);
  std::vector<u8> shortByOne = FileImage(two);
  shortByOne.pop_back();
  trailing.push_back(0);
  // The length here agrees with the count of one record too many, so the capacity check alone can
  // refuse it.
  std::vector<u8> overfull(kEquipCountSize + kEquipRecordSize * (kEquipCapacity + 1), 0);
  overfull[0] = static_cast<u8>((kEquipCapacity + 1) & 0xFF);
  overfull[1] = static_cast<u8>((kEquipCapacity + 1) >> 8);
  const Case cases[] = {
      {"two records", FileImage(two), true},
      {"count 0", FileImage({}), true},
      {"empty file", {}, false},
      {"one byte", {0}, false},
      {"short by a record", FileImage({Record(0, 1)}, 2), false},
      {"short by a byte", shortByOne, false},
      {"trailing byte", trailing, false},
      {"more than 1,500", overfull, false},
  };
  for (const Case& c : cases) {
    std::vector<EquipDataRec> records;
    // For the empty file, data() may be null, passed with a size of 0.
    EXPECT_EQ(ParseEquipmentFile(c.bytes.data(), static_cast<u32>(c.bytes.size()), 250, &records), c.accepted)
        << c.name;
  }
}

// With 250 icons, shapes 250 and 300 are out of range and replaced, while 249 and 0 stay.
TEST(EquipmentParseTest, IconsPastTheIconCountAreReplacedAtRandom) {
  const std::vector<u8> bytes = FileImage({Record(0, 250), Record(0, 300), Record(0, 249), Record(0, 0)});
  // Draws the two expected numbers first, then seeds again so that the parser gets the same
  // sequence. The match needs one draw for each bad record, in file order; a further draw in
  // between would shift the second.
  SeedRandom(77);
  const i32 first = GetRandom(250);
  const i32 second = GetRandom(250);
  SeedRandom(77);
  std::vector<EquipDataRec> records;
  ASSERT_TRUE(ParseEquipmentFile(bytes.data(), static_cast<u32>(bytes.size()), 250, &records));
  EXPECT_EQ(i32{records[0].shape}, first);
  EXPECT_EQ(i32{records[1].shape}, second);
  EXPECT_EQ(i32{records[2].shape}, 249);
  EXPECT_EQ(i32{records[3].shape}, 0);
}

// Lines may end in CR LF or a bare LF. The result has as many names as were asked for: asking for
// 4 from three lines adds an empty one, and asking for 1 ignores the rest.
TEST(EquipmentParseTest, NamesLinesDropTheirCrAndMissingOnesAreEmpty) {
  const std::string text = "Rifles\r\nTank\nGun\r\n";
  const std::vector<std::string> names =
      ParseEquipmentNames(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), 4);
  EXPECT_EQ(names, (std::vector<std::string>{"Rifles", "Tank", "Gun", ""}));
  EXPECT_EQ(ParseEquipmentNames(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), 1),
            (std::vector<std::string>{"Rifles"}));
}

TEST_F(EquipFileTest, CountZeroLoadsNothing) {
  Write("DATA/korequip.eqp", FileImage({}));
  Write("DATA/korequip.TXT", std::string());
  EXPECT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  EXPECT_EQ(gEquipCount, 0);
}

// The loader answers 0 here although it has replaced the table, so 0 doesn't mean that nothing
// changed. Each name is still a live heap block holding an empty string, not a null pointer.
TEST_F(EquipFileTest, MissingNamesFileKeepsTheRecordsWithEmptyNames) {
  Write("DATA/korequip.eqp", FileImage({Record(3, 7), Record(4, 8)}));
  EXPECT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 0);
  ASSERT_EQ(gEquipCount, 2);
  EXPECT_EQ(gEquipment[1].unitClass, 4);
  ASSERT_NE(gEquipment[1].name, nullptr);
  EXPECT_STREQ(gEquipment[1].name, "");
  EXPECT_TRUE(IsMemBlockLiveYN(gEquipment[1].name));
}

TEST_F(EquipFileTest, RefusedFileKeepsTheLoadedTable) {
  Write("DATA/korequip.eqp", FileImage({Record(3, 7), Record(4, 8)}));
  Write("DATA/korequip.TXT", "Rifles\r\nTank\r\n");
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  // Keeps the pointer and not just the text, to prove later that the refused loads neither freed
  // nor rebuilt the names.
  char* const tankName = gEquipment[1].name;
  // The count claims three records but one follows, so the file is refused for its length.
  Write("DATA/short.eqp", FileImage({Record(5, 1)}, 3));
  Write("DATA/short.TXT", "Gun\r\n");
  EXPECT_EQ(LoadEquipmentFile("C:\\DATA\\short.eqp"), 0);
  EXPECT_EQ(LoadEquipmentFile("C:\\DATA\\absent.eqp"), 0);
  ASSERT_EQ(gEquipCount, 2);
  EXPECT_EQ(gEquipment[1].name, tankName);
  EXPECT_STREQ(gEquipment[1].name, "Tank");
  EXPECT_EQ(gEquipment[0].unitClass, 3);
}

TEST_F(EquipFileTest, ReloadReplacesNamesAndFreesTheOldOnes) {
  Write("DATA/a.eqp", FileImage({Record(3, 7), Record(4, 8)}));
  Write("DATA/a.TXT", "Rifles\r\nTank\r\n");
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\a.eqp"), 1);
  char* const oldName = gEquipment[0].name;
  Write("DATA/b.eqp", FileImage({Record(9, 1)}));
  Write("DATA/b.TXT", "Destroyer\r\nextra line\r\n");
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\b.eqp"), 1);
  EXPECT_EQ(gEquipCount, 1);
  EXPECT_STREQ(gEquipment[0].name, "Destroyer");
  // The old pointer is looked up in the heap but never read, as its block has been freed.
  EXPECT_FALSE(IsMemBlockLiveYN(oldName));
}

TEST_F(EquipFileTest, WriteThenReadIsByteExact) {
  // Shape 249 is the highest that the loader keeps with 250 icons. A higher one would be replaced
  // at random and the copy could differ from the source.
  Write("DATA/korequip.eqp", FileImage({Record(3, 7), Record(15, 249), Record(19, 0)}));
  Write("DATA/korequip.TXT", "Rifles\r\nI'm dead\r\nFreighter\r\n");
  ASSERT_EQ(LoadEquipmentFile("C:\\DATA\\korequip.eqp"), 1);
  std::filesystem::create_directories(root_ / "SAVE.D");
  ASSERT_TRUE(WriteEquipmentFile("C:\\SAVE.D\\copy.eqp"));
  // The names writer takes the .eqp path and derives the .TXT path itself; the dot in SAVE.D must
  // survive that.
  ASSERT_TRUE(WriteEquipmentNamesFile("C:\\SAVE.D\\copy.eqp"));
  EXPECT_EQ(Read("SAVE.D/copy.eqp"), Read("DATA/korequip.eqp"));
  EXPECT_EQ(Read("SAVE.D/copy.TXT"), Read("DATA/korequip.TXT"));
  // Empties the table so that the checks below can pass only on what the second load brings in.
  ResetTable();
  ASSERT_EQ(LoadEquipmentFile("C:\\SAVE.D\\copy.eqp"), 1);
  EXPECT_EQ(gEquipment[1].reserved48[kEquipReservedSize - 1], static_cast<u8>((kEquipReservedSize - 1) * 3 + 1));
  EXPECT_EQ(gEquipment[1].reserved23, 0xA5);
  EXPECT_STREQ(gEquipment[2].name, "Freighter");
}

TEST_F(EquipFileTest, StartUpTriesTheCdAndEndsWhenBothFail) {
  EXPECT_EQ(FatalMessage(&LoadDataResources), "Unable to load equipment data file.\n");
  // The file is still absent, yet the icon count's message is expected, so that check comes before
  // the missing file matters.
  gUnitIconCount = 0;
  EXPECT_EQ(FatalMessage([] { LoadEquipmentFile("C:\\DATA\\korequip.eqp"); }),
            "Can't load equip data before equip shapes are initialized.\n");
  gUnitIconCount = 250;
  const std::filesystem::path cd = root_ / "cd";
  std::filesystem::create_directories(cd / "DATA");
  SetCdFolderForTest(cd.string());
  gCdDriveLetter = kCdDriveLetter;
  // Two zero bytes are a whole file with a count of 0. It exists on the CD side alone, so reading
  // it proves the fallback.
  std::ofstream(cd / "DATA" / "korequip.eqp", std::ios::binary) << std::string(2, '\0');
  std::ofstream(cd / "DATA" / "korequip.TXT", std::ios::binary);
  // Called without FatalMessage: the count was 0 already, so the real check is that no exception
  // escapes.
  LoadDataResources();
  EXPECT_EQ(gEquipCount, 0);
  SetCdFolderForTest("");
}

TEST_F(EquipFileTest, StartUpResetsTheEditorEntryOnlyWhenItLoadsAndAlwaysThePurchaseChoices) {
  // Sets values other than 0, so a reset that is skipped can be seen.
  const auto dirtyChoices = [] {
    gEquipEditIndex = 7;
    gPurchaseNationTab = 3;
    gPurchaseGridSelection = 4;
    gBuyableTop = 9;
    gPurchaseClass = 12;
  };
  const auto expectChoicesCleared = [] {
    EXPECT_EQ(gPurchaseNationTab, 0);
    EXPECT_EQ(gPurchaseGridSelection, 0);
    EXPECT_EQ(gBuyableTop, 0);
    EXPECT_EQ(gPurchaseClass, 0);
  };
  Write("DATA/korequip.eqp", FileImage({Record(3, 7)}));
  Write("DATA/korequip.TXT", "Rifles\r\n");
  dirtyChoices();
  LoadDataResources();
  ASSERT_EQ(gEquipCount, 1);
  EXPECT_EQ(gEquipEditIndex, 0);
  expectChoicesCleared();

  // The table is loaded by now, so this second start-up takes the path that keeps it.
  dirtyChoices();
  LoadDataResources();
  EXPECT_EQ(gEquipEditIndex, 7) << "a loaded table is kept, and the editor's entry with it";
  expectChoicesCleared();
}

// Available at a date by the availability rule: from its month and year, before its end year.
bool AvailableYN(const EquipRec& equip, u32 nation, u8 month, u8 year) {
  // Each nation has one bit in the mask, and the end year is already too late. A type from month 3
  // of year 41 is not available at 2/41, but is in month 3 and throughout year 42 if its end year
  // is 43 or later.
  if ((equip.nations >> nation & 1u) == 0 || equip.endYear <= year) return false;
  return equip.year < year || (equip.year == year && equip.month <= month);
}

TEST_F(EquipFileTest, TheDemoEquipmentLoadsAndCoversEveryClassAndIcon) {
  std::string error;
  const datakit::Kit kit = datakit::BuildKit();
  ASSERT_TRUE(datakit::WriteFolder(kit, root_.string(), &error)) << error;
  const datakit::FileEntry* icons = kit.Find("uniticon.shp");
  ASSERT_NE(icons, nullptr);
  const u32 demoIcons = GetShapeCount(icons->bytes.data());
  // Must be set before the load, because shapes are checked against this count and it has to fit
  // the demo's own icons.
  gUnitIconCount = demoIcons;
  LoadDataResources();
  ASSERT_GT(gEquipCount, 0);
  std::vector<bool> classSeen(20), iconSeen(demoIcons);
  for (u32 i = 0; i < gEquipCount; ++i) {
    // These are ASSERTs because the values index the vectors below.
    ASSERT_LT(gEquipment[i].unitClass, 20u);
    ASSERT_LT(u32{gEquipment[i].shape}, demoIcons);
    ASSERT_NE(gEquipment[i].name, nullptr);
    EXPECT_STRNE(gEquipment[i].name, "") << i;
    classSeen[gEquipment[i].unitClass] = true;
    // Tested before the mark is set, so the second type with the same shape is the one that fails.
    EXPECT_FALSE(iconSeen[gEquipment[i].shape]) << "type " << i << " has an icon of its own";
    iconSeen[gEquipment[i].shape] = true;
  }
  for (u32 c = 0; c < 20; ++c) EXPECT_TRUE(classSeen[c]) << "class " << c;
  struct DateRec {
    u8 month;
    u8 year;
  };
  // Three nations, two dates and two transport classes make 12 combinations, and each needs at
  // least one available type.
  constexpr DateRec kDates[] = {{2, 41}, {11, 43}};
  for (u32 nation : {14u, 28u, 23u}) {
    for (const DateRec& date : kDates) {
      for (u8 transportClass : {18, 19}) {
        bool found = false;
        for (u32 i = 0; i < gEquipCount; ++i)
          found = found || (gEquipment[i].unitClass == transportClass && AvailableYN(gEquipment[i], nation, date.month, date.year));
        EXPECT_TRUE(found) << "nation " << nation << " class " << int{transportClass} << " " << int{date.year};
      }
    }
  }
}

}  // namespace
