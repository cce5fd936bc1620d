/*
 * Saves the global equipment table to real files, then compares the bytes on disk, the message
 * boxes shown and the table loaded back. A test takes a snapshot before saving and swaps in
 * another table before loading, so what it finds afterwards must have come from the files.
 * Failures are forced by placing a folder where a temporary file would go. An equipment file and
 * its names file form a pair, and the failure tests check which half may change without the other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "equip_table_fixture.h"
#include "editors/eqpedit_state.h"
#include "editors/eqpfile.h"
#include "engine/equip.h"
#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/startup.h"

namespace {

// The demo folder with its equipment loaded; saves go to SAVE (and folders made on demand).
class EquipSaveTest : public EquipTableTest {
 protected:
  std::vector<u8> Bytes(const std::string& rel) const { return ReadFile(rel); }
  // Binary mode keeps the line ends as given. The stream is a temporary, so it is closed and its
  // bytes are written before the function returns.
  void Put(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  // A folder where the save would put its temporary: that file cannot be made.
  void Block(const std::string& rel) const { std::filesystem::create_directories(root_ / (rel + ".tmp")); }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(root_ / rel); }

};

TEST_F(EquipSaveTest, TheDemoTableSavesAndLoadsBackWhole) {
  // A table with a single entry or none would make the round trip prove very little.
  ASSERT_GT(+gEquipCount, 1u);
  const Snapshot before = Take();
  EXPECT_EQ(BoxesBy([] { EXPECT_TRUE(SaveEquipmentFileAs("C:\\SAVE\\copy.eqp")); }), Texts{"C:\\SAVE\\copy.eqp saved.\n"});
  EXPECT_EQ(Bytes("SAVE/copy.eqp"), before.records);
  EXPECT_FALSE(Exists("SAVE/copy.eqp.tmp"));
  EXPECT_FALSE(Exists("SAVE/copy.TXT.tmp"));
  // Empties the table, so a load that did nothing could not pass the comparison below.
  SetTable({});
  ASSERT_EQ(LoadEquipmentFile("C:\\SAVE\\copy.eqp"), 1);
  ExpectTableIs(before);
}

// Small tables written and read back through the loader, every byte equal; the names file sits
// beside the file where the loader looks, whatever dots the folders hold.
TEST_F(EquipSaveTest, SmallTablesRoundTripByteForByte) {
  // In the dotted folder case the extension must be swapped after the last dot: MY.DIR\X.EQP gives
  // MY.DIR\X.TXT, not a name cut at the folder's dot.
  struct Case {
    const char* label;
    std::vector<std::string> names;
    const char* path;
    const char* eqpFile;
    const char* namesFile;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "C:\\SAVE\\empty.eqp", "SAVE/empty.eqp", "SAVE/empty.TXT"},
      {"a free entry", {"Base", kDeletedEquipName, "Gunboat"}, "C:\\SAVE\\free.eqp", "SAVE/free.eqp", "SAVE/free.TXT"},
      {"dotted folder", {"Base", "Rifles"}, "C:\\MY.DIR\\X.EQP", "MY.DIR/X.EQP", "MY.DIR/X.TXT"},
      {"empty name", {"", "Tank"}, "C:\\SAVE\\blank.eqp", "SAVE/blank.eqp", "SAVE/blank.TXT"},
  };
  std::filesystem::create_directories(root_ / "MY.DIR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetTable(c.names);
    const Snapshot before = Take();
    ASSERT_TRUE(SaveEquipmentFileAs(c.path));
    // The file is a count followed by fixed-size records: three names give the count plus three
    // records, and the empty table gives the count alone.
    EXPECT_EQ(Bytes(c.eqpFile).size(), kEquipCountSize + kEquipRecordSize * c.names.size());
    std::string expectedNames;
    for (const std::string& name : c.names) expectedNames += name + "\r\n";
    const std::vector<u8> names = Bytes(c.namesFile);
    EXPECT_EQ(std::string(names.begin(), names.end()), expectedNames);
    // One entry with another name is put in the way, so the load has to replace both the count and
    // the contents.
    SetTable({"stale"});
    ASSERT_EQ(LoadEquipmentFile(c.path), 1);
    ExpectTableIs(before);
    EXPECT_EQ(Bytes(c.eqpFile), before.records);
  }
}

// The names are tried first, as the order of the boxes shows. Their failure is reported but does
// not stop the records, and the result follows the equipment file alone.
TEST_F(EquipSaveTest, ANamesFileThatCannotBeMadeStillSavesTheEquipmentFile) {
  SetTable({"Base", "Rifles"});
  const Snapshot table = Take();
  Put("SAVE/copy.TXT", "Old\r\nNames\r\n");
  Block("SAVE/copy.TXT");
  bool saved = false;
  EXPECT_EQ(BoxesBy([&] { saved = SaveEquipmentFileAs("C:\\SAVE\\copy.eqp"); }),
            (Texts{"Unable to save equipment strings.\n", "C:\\SAVE\\copy.eqp saved.\n"}));
  EXPECT_TRUE(saved);
  EXPECT_EQ(Bytes("SAVE/copy.eqp"), table.records);
  const std::vector<u8> names = Bytes("SAVE/copy.TXT");
  EXPECT_EQ(std::string(names.begin(), names.end()), "Old\r\nNames\r\n");
}

// The old names must survive too. New names beside old records would no longer match them entry by
// entry, so the names may not be replaced when the records cannot be written.
TEST_F(EquipSaveTest, AFailedEquipmentWriteLeavesTheOldPairAsItWas) {
  Put("SAVE/copy.eqp", "old records");
  Put("SAVE/copy.TXT", "Old\r\n");
  Block("SAVE/copy.eqp");
  bool saved = true;
  EXPECT_EQ(BoxesBy([&] { saved = SaveEquipmentFileAs("C:\\SAVE\\copy.eqp"); }), Texts{"Unable to save C:\\SAVE\\copy.eqp.\n"});
  EXPECT_FALSE(saved);
  const std::vector<u8> records = Bytes("SAVE/copy.eqp");
  const std::vector<u8> names = Bytes("SAVE/copy.TXT");
  EXPECT_EQ(std::string(records.begin(), records.end()), "old records");
  EXPECT_EQ(std::string(names.begin(), names.end()), "Old\r\n");
  EXPECT_FALSE(Exists("SAVE/copy.TXT.tmp"));
}

// The path climbs above the game folder, so both writes are refused with a box each. A null path
// also returns false.
TEST_F(EquipSaveTest, APathThatCannotNameAFileSavesNothing) {
  const Snapshot table = Take();
  bool saved = true;
  EXPECT_EQ(BoxesBy([&] { saved = SaveEquipmentFileAs("C:\\..\\escape.eqp"); }),
            (Texts{"Unable to save equipment strings.\n", "Unable to save C:\\..\\escape.eqp.\n"}));
  EXPECT_FALSE(saved);
  EXPECT_FALSE(SaveEquipmentFileAs(nullptr));
  EXPECT_FALSE(std::filesystem::exists(root_.parent_path() / "escape.eqp"));
  ExpectTableIs(table);
}

TEST_F(EquipSaveTest, SaveNamesAloneWritesBesideTheFileOrSaysItCannot) {
  SetTable({"Base", "Rifles"});
  // Takes the equipment file's path and derives the names file from it. Success shows no box,
  // unlike a full save.
  EXPECT_EQ(BoxesBy([] { EXPECT_TRUE(SaveEquipmentNames("C:\\SAVE\\n.eqp")); }), Texts{});
  const std::vector<u8> names = Bytes("SAVE/n.TXT");
  EXPECT_EQ(std::string(names.begin(), names.end()), "Base\r\nRifles\r\n");
  Block("SAVE/m.TXT");
  EXPECT_EQ(BoxesBy([] { EXPECT_FALSE(SaveEquipmentNames("C:\\SAVE\\m.eqp")); }), Texts{"Unable to save equipment strings.\n"});
}

}  // namespace
