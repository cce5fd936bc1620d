#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../world/world_dialog_fixture.h"
#include "editors/eqpedit_state.h"
#include "editors/eqpfile.h"
#include "engine/equip.h"
#include "engine/debuglog.h"
#include "engine/heap.h"
#include "engine/startup.h"

namespace {

// The demo folder with its equipment loaded; saves go to SAVE (and folders made on demand).
class EquipSaveTest : public DemoFolderTest {
 protected:
  std::vector<u8> Bytes(const std::string& rel) const { return ReadFile(rel); }
  void Put(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  // A folder where the save would put its temporary: that file cannot be made.
  void Block(const std::string& rel) const { std::filesystem::create_directories(root_ / (rel + ".tmp")); }
  // The message boxes the call showed (a headless box is only logged, so the log's tail is read).
  template <typename F>
  static std::vector<std::string> BoxesBy(F call) {
    const u8 mode = gDebugMode;
    const u8 shown = gDebugLinesShown;
    std::memset(gDebugLines, 0, sizeof gDebugLines);
    gDebugMode = 1;
    gDebugLinesShown = 1;
    call();
    gDebugMode = mode;
    gDebugLinesShown = shown;
    std::vector<std::string> boxes;
    for (const char* line : gDebugLines) {
      const char* text = std::strstr(line, "): ");
      if (std::strncmp(line, "Message box", 11) == 0 && text != nullptr) boxes.emplace_back(text + 3);
    }
    return boxes;
  }
  using Texts = std::vector<std::string>;
  bool Exists(const std::string& rel) const { return std::filesystem::exists(root_ / rel); }

  struct Snapshot {
    std::vector<u8> records;
    std::vector<std::string> names;
  };
  static Snapshot Take() {
    Snapshot s{EquipmentFileBytes(), {}};
    for (u32 i = 0; i < gEquipCount; ++i) s.names.emplace_back(gEquipment[i].name != nullptr ? gEquipment[i].name : "");
    return s;
  }
  static void ExpectTableIs(const Snapshot& s) {
    EXPECT_EQ(EquipmentFileBytes(), s.records);
    ASSERT_EQ(+gEquipCount, s.names.size());
    for (u32 i = 0; i < gEquipCount; ++i) EXPECT_STREQ(gEquipment[i].name, s.names[i].c_str()) << "entry " << i;
  }
  // Drops the loaded table's names and entries, as a fresh start would.
  static void SetTable(const std::vector<std::string>& names) {
    for (u32 i = 0; i < gEquipCount; ++i) if (gEquipment[i].name != nullptr) Freemem(gEquipment[i].name, __LINE__, "test");
    gEquipCount = static_cast<u16>(names.size());
    for (u32 i = 0; i < gEquipCount; ++i) {
      static_cast<EquipDataRec&>(gEquipment[i]) = EquipDataRec{};
      gEquipment[i].unitClass = static_cast<u8>(i % kClassNameCapacity);
      gEquipment[i].shape = static_cast<u16>(i);
      gEquipment[i].reserved23 = static_cast<u8>(0xC0 + i);
      for (u32 b = 0; b < kEquipReservedSize; ++b) gEquipment[i].reserved48[b] = static_cast<u8>(b ^ i);
      gEquipment[i].name = static_cast<char*>(MemAlloc(static_cast<u32>(names[i].size() + 1), __LINE__, "test"));
      std::memcpy(gEquipment[i].name, names[i].c_str(), names[i].size() + 1);
    }
  }
};

TEST_F(EquipSaveTest, TheDemoTableSavesAndLoadsBackWhole) {
  ASSERT_GT(+gEquipCount, 1u);
  const Snapshot before = Take();
  EXPECT_EQ(BoxesBy([] { EXPECT_TRUE(SaveEquipmentFileAs("C:\\SAVE\\copy.eqp")); }), Texts{"C:\\SAVE\\copy.eqp saved.\n"});
  EXPECT_EQ(Bytes("SAVE/copy.eqp"), before.records);
  EXPECT_FALSE(Exists("SAVE/copy.eqp.tmp"));
  EXPECT_FALSE(Exists("SAVE/copy.TXT.tmp"));
  SetTable({});
  ASSERT_EQ(LoadEquipmentFile("C:\\SAVE\\copy.eqp"), 1);
  ExpectTableIs(before);
}

// Small tables written and read back through the loader, every byte equal; the names file sits
// beside the file where the loader looks, whatever dots the folders hold.
TEST_F(EquipSaveTest, SmallTablesRoundTripByteForByte) {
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
    EXPECT_EQ(Bytes(c.eqpFile).size(), kEquipCountSize + kEquipRecordSize * c.names.size());
    std::string expectedNames;
    for (const std::string& name : c.names) expectedNames += name + "\r\n";
    const std::vector<u8> names = Bytes(c.namesFile);
    EXPECT_EQ(std::string(names.begin(), names.end()), expectedNames);
    SetTable({"stale"});
    ASSERT_EQ(LoadEquipmentFile(c.path), 1);
    ExpectTableIs(before);
    EXPECT_EQ(Bytes(c.eqpFile), before.records);
  }
}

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
  EXPECT_EQ(BoxesBy([] { EXPECT_TRUE(SaveEquipmentNames("C:\\SAVE\\n.eqp")); }), Texts{});
  const std::vector<u8> names = Bytes("SAVE/n.TXT");
  EXPECT_EQ(std::string(names.begin(), names.end()), "Base\r\nRifles\r\n");
  Block("SAVE/m.TXT");
  EXPECT_EQ(BoxesBy([] { EXPECT_FALSE(SaveEquipmentNames("C:\\SAVE\\m.eqp")); }), Texts{"Unable to save equipment strings.\n"});
}

}  // namespace
