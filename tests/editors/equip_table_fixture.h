// The demo folder with its equipment loaded, and what tests of the equipment table's writers and
// editor share: the message boxes a call showed, a table's snapshot, and a small table of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../world/world_dialog_fixture.h"
#include "engine/debuglog.h"
#include "engine/equip.h"
#include "engine/heap.h"
#include "engine/texts.h"

class EquipTableTest : public DemoFolderTest {
 protected:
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
