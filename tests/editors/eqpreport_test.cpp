/*
 * Builds small equipment tables by hand and compares the text report made from them, first as a
 * string and then as a file in a temporary game folder. The report reads global tables for the
 * equipment and for the class, movement and transport names, so the fixture fills these before
 * each test and restores the names and the count afterwards. Entry 0 is left out of the report,
 * which is why tests add a filler entry first. Some tests compare whole blocks, while others pick
 * out the names or a fragment of a row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "editors/eqpreport.h"
#include "engine/equip.h"
#include "engine/texts.h"
#include "platform/files.h"

namespace {

const std::string kHeader =
    "\r\n #      NAME         DATE  END VAL  SPT MOV MOVE_MODE MEDM FUEL AMMO INT RNG AS  AH  AA  AS  AU  BMB GD"
    "  AD  CD  TD  DD  TYP  Transport   CNT Life\r\n\r\n";

// A few hand-made equipment types and the text tables the report names them from; the
// table and texts are put back afterwards.
class EquipReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCount_ = gEquipCount;
    std::memcpy(savedClasses_, gClassNames, sizeof gClassNames);
    std::memcpy(savedMoves_, gMoveTypeNames, sizeof gMoveTypeNames);
    std::memcpy(savedTransports_, gTransportKindNames, sizeof gTransportKindNames);
    // Each slot gets a name with its own index in it, so a lookup that is off by one prints a
    // visibly different word.
    for (u32 i = 0; i < kClassNameCapacity; ++i) std::snprintf(gClassNames[i], kNameSlotSize, "Class%u", i);
    std::strcpy(gClassNames[0], "Infantry");
    for (u32 i = 0; i < kMoveTypeCount; ++i) std::snprintf(gMoveTypeNames[i], kNameSlotSize, "Mv%u", i);
    std::strcpy(gMoveTypeNames[0], "Leg");
    for (u32 i = 0; i < kTransportKindCount; ++i) std::snprintf(gTransportKindNames[i], kNameSlotSize, "Tr%u", i);
    std::strcpy(gTransportKindNames[1], "Truck");
    gEquipCount = 0;
  }
  void TearDown() override {
    // Clears the slots the tests used, so no entry keeps a pointer to a test's string. A test that
    // adds more than kTableSize entries would leave the rest behind.
    for (u32 i = 0; i < kTableSize; ++i) gEquipment[i] = EquipRec{};
    gEquipCount = savedCount_;
    std::memcpy(gClassNames, savedClasses_, sizeof gClassNames);
    std::memcpy(gMoveTypeNames, savedMoves_, sizeof gMoveTypeNames);
    std::memcpy(gTransportKindNames, savedTransports_, sizeof gTransportKindNames);
  }
  // Appends an entry of the class with the date; names live in the fixture.
  EquipRec& Add(u8 unitClass, const char* name, u8 month = 1, u8 year = 40) {
    // The first call after SetUp fills entry 0, which the report skips, so the entries a test
    // wants listed start with its second call.
    EquipRec& e = gEquipment[gEquipCount++];
    e = EquipRec{};
    e.unitClass = unitClass;
    e.month = month;
    e.year = year;
    // The name is borrowed, not a heap block, so it must outlive the report call and must never be
    // freed through the entry.
    e.name = const_cast<char*>(name);
    return e;
  }
  // A form feed opens each class block, followed by the class name, the column header and the
  // rows.
  static std::string Block(const char* className, const std::string& rows) {
    return std::string(1, '\f') + className + "\r\n" + kHeader + rows;
  }
  // The row's leading "%3d; %13s; ".
  static std::vector<std::string> RowNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
      const std::size_t start = at + 2;
      // A row needs 3 characters of number, 2 of separator and 13 of name, hence 18. Header lines
      // fail the separator test, and a line starting with a form feed is the next class.
      if (start + 18 > text.size() || text.compare(start + 3, 2, "; ") != 0 || text[start] == '\f') continue;
      std::string name = text.substr(start + 5, 13);
      // Removes the padding on the left. For "  1;        Rifles; " the 13 characters hold seven
      // spaces and Rifles. A blank name becomes empty, since the search then returns npos and
      // everything is erased.
      name.erase(0, name.find_first_not_of(' '));
      names.push_back(name);
    }
    return names;
  }

  static constexpr u32 kTableSize = 16;
  u16 savedCount_ = 0;
  char savedClasses_[kClassNameCapacity][kNameSlotSize]{};
  char savedMoves_[kMoveTypeCount][kNameSlotSize]{};
  char savedTransports_[kTransportKindCount][kNameSlotSize]{};
};

TEST_F(EquipReportTest, ARowIsWrittenExactlyAsTheColumnsAsk) {
  Add(0, "Base");  // entry 0 is never listed
  EquipRec& e = Add(0, "Rifles", 5, 39);
  e.endYear = 45;
  e.prestigeMultiple = 12;
  e.spotRange = 2;
  e.maxMove = 3;
  e.maxAmmo = 10;
  e.initiative = 4;
  e.range = 1;
  e.attackSoft = 6;
  e.attackHard = 2;
  e.defendGround = 5;
  e.defendAir = 4;
  e.defendAssault = 3;
  e.transportable = 1;
  e.maxStrength = 10;
  // Fields left unset print as 0, or as the first item of their table: move mode 0 gives Leg,
  // medium 0 gives Sur and target type 0 gives S. Transport 1 gives Truck.
  const std::string row =
      "  1;        Rifles;  5//39; 45;  12;  2;  3;      Leg; Sur;   0;  10;  4;  1;  6;  2;  0;  0;  0;  0;  5;  4;"
      "  3;  0;  0;   S;      Truck;  0; 10;\r\n";
  EXPECT_EQ(EquipmentReportText(), Block("Infantry", row));
}

TEST_F(EquipReportTest, EmptyClassesEntryZeroAndClassesPastTheTableGiveNoBlock) {
  // The only entry of class 2 is entry 0, so the class has nothing to list and even its header is
  // left out.
  Add(2, "Zero");
  EXPECT_EQ(EquipmentReportText(), "");
  Add(20, "Beyond");
  Add(255, "Far");
  EXPECT_EQ(EquipmentReportText(), "");
  Add(19, "Last");
  const std::string text = EquipmentReportText();
  // Searching backwards from position 0 can match only at the start, so this also proves that no
  // other block comes before Class19.
  EXPECT_EQ(text.rfind("\fClass19\r\n", 0), 0u);
  EXPECT_EQ(RowNames(text), std::vector<std::string>{"Last"});
}

TEST_F(EquipReportTest, RowsComeInDateOrderAndEqualDatesAsTheListIsShuffled) {
  Add(3, "Base");
  Add(3, "a");
  Add(3, "b");
  Add(3, "c");
  Add(3, "d");
  // The order is that of a list where the earliest item is taken out and the last one fills its
  // gap. From a b c d, a leaves and d moves to the front; d leaves and c moves up; then c and b
  // follow.
  EXPECT_EQ(RowNames(EquipmentReportText()), (std::vector<std::string>{"a", "d", "c", "b"}));
  // The key is month + 12 × year: December 1939 comes before January 1940. With the later entry
  // moved into the first gap, the equal dates now come out a, b, d, c.
  Add(3, "early", 12, 39);
  Add(3, "late", 2, 40);
  EXPECT_EQ(RowNames(EquipmentReportText()), (std::vector<std::string>{"early", "a", "b", "d", "c", "late"}));
}

TEST_F(EquipReportTest, LookupsPastTheirTablesPrintAQuestionMark) {
  // An expected fragment spans two neighbouring columns with their padding, so a question mark in
  // some other column would not match.
  struct Case {
    const char* label;
    u8 moveMode, medium, targetType, transportable;
    const char* expected;
  };
  const Case cases[] = {
      {"in range", 10, 1, 3, 3, "     Mv10; Air; "},
      {"cannot move", 11, 0, 0, 0, "        ?; Sur; "},
      {"bad medium", 0, 2, 0, 0, "      Leg; Err; "},
      {"bad target", 0, 0, 4, 0, "  ?;        Tr0; "},
      {"bad transport", 0, 0, 2, 4, "  P;          ?; "},
      {"all 255", 255, 255, 255, 255, "        ?; Err; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts the table again for each case. Add clears the slot it takes, so no field carries over
    // from the case before.
    gEquipCount = 0;
    Add(0, "Base");
    EquipRec& e = Add(1, "Unit");
    e.moveMode = c.moveMode;
    e.medium = c.medium;
    e.targetType = c.targetType;
    e.transportable = c.transportable;
    EXPECT_NE(EquipmentReportText().find(c.expected), std::string::npos) << EquipmentReportText();
  }
}

TEST_F(EquipReportTest, ALongNameWidensItsColumnAndWideNumbersPrintUnsigned) {
  Add(0, "Base");
  EquipRec& e = Add(0, "A very long equipment name");
  // The largest values of a word and a byte: read as signed, both would print as -1.
  e.bomberSize = 65535;
  e.attackSoft = 255;
  const std::string text = EquipmentReportText();
  EXPECT_NE(text.find("  1; A very long equipment name; "), std::string::npos);
  EXPECT_NE(text.find("255; "), std::string::npos);
  EXPECT_NE(text.find("65535; "), std::string::npos);
}

// report.txt in the game folder, replaced whole; a write that fails leaves the old report.
class EquipReportFileTest : public EquipReportTest {
 protected:
  // The base must run first, because it sets the count to 0 and would otherwise drop the two
  // entries added here.
  void SetUp() override {
    EquipReportTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("korvan_report_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    SetGameFolderForTest(root_.string());
    Add(0, "Base");
    Add(0, "Rifles");
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    EquipReportTest::TearDown();
  }
  // A missing file reads as an empty string, so a report that was never written fails the
  // comparison instead of stopping the test.
  std::string Report() const {
    std::ifstream in(root_ / "report.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root_;
};

TEST_F(EquipReportFileTest, WritesTheReportIntoTheGameFolder) {
  std::ofstream(root_ / "report.txt") << "an older and much longer report than the new one will be, surely";
  WriteEquipmentReport();
  EXPECT_EQ(Report(), EquipmentReportText());
}

TEST_F(EquipReportFileTest, AFailedWriteLeavesTheOldReport) {
  std::ofstream(root_ / "report.txt") << "old";
  // A folder of this name keeps the temporary file from being created, so the write fails before
  // report.txt is touched.
  std::filesystem::create_directories(root_ / "report.txt.tmp");
  WriteEquipmentReport();
  EXPECT_EQ(Report(), "old");
}

}  // namespace
