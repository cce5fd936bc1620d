// A fresh game folder and program heap for the world tests, and a small map built in code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/equip.h"
#include "engine/heap.h"
#include "engine/startup.h"
#include "platform/files.h"
#include "screens/mapgeom.h"
#include "world/map.h"

// Equipment ids of the test table.
enum TestEquip : u16 {
  kInfantry = 0,     // class 0, no fuel, transportable 2
  kFighter = 1,      // class 15
  kCarrier = 2,      // class 11, holds 4 planes
  kSeaTransport = 3, // class 19
  kAirTransport = 4, // class 18
  kSubmarine = 5,    // class 14
  kDestroyer = 6,    // class 9, special 15
  kBattleship = 7,   // class 10
  kTruck = 8,        // class 0 organic transport, fuel 40, transportable 1
  kRecon = 9,        // class 0, special 7, spotting 4
  kTestEquipCount = 10,
};

// Fills the first ten equipment records and sets the count to match. A row's position in the table
// is its equipment id, so rows must stay in the order of TestEquip.
inline void InstallTestEquipment() {
  struct Type {
    u8 unitClass, spotRange, medium, maxFuel, maxAmmo, maxStrength, transportable, containerMax, special;
  };
  const Type types[kTestEquipCount] = {
      {0, 2, 0, 0, 6, 10, 2, 0, 0},   {15, 3, 1, 60, 8, 10, 0, 0, 0}, {11, 3, 0, 90, 4, 10, 0, 4, 0},
      {19, 1, 0, 0, 0, 10, 0, 0, 0},  {18, 1, 1, 50, 0, 10, 0, 0, 0}, {14, 3, 0, 70, 8, 10, 0, 0, 0},
      {9, 3, 0, 80, 9, 10, 0, 0, 15}, {10, 4, 0, 90, 7, 15, 0, 0, 0}, {0, 1, 0, 40, 0, 10, 1, 0, 0},
      {0, 4, 0, 30, 4, 8, 2, 0, 7},
  };
  for (u32 i = 0; i < kTestEquipCount; ++i) {
    EquipRec& e = gEquipment[i];
    // Clears whatever an earlier test left, so that a field not set below is zero.
    e = EquipRec{};
    e.unitClass = types[i].unitClass;
    e.spotRange = types[i].spotRange;
    e.medium = types[i].medium;
    e.maxFuel = types[i].maxFuel;
    e.maxAmmo = types[i].maxAmmo;
    e.maxStrength = types[i].maxStrength;
    e.transportable = types[i].transportable;
    e.containerMax = types[i].containerMax;
    e.specials[0] = types[i].special;
    e.nations = 0x7FFFFFFF;  // every nation may buy it
    e.prestigeMultiple = 12;
    e.year = 30;
    e.month = 1;
    e.endYear = 99;
    // Eight bytes hold "Type 0" to "Type 9" with the terminator; snprintf would cut the name from
    // id 100 on.
    static char names[kTestEquipCount][8];
    std::snprintf(names[i], sizeof names[i], "Type %u", i);
    e.name = names[i];
  }
  gEquipCount = kTestEquipCount;
}

class WorldFolderTest : public ::testing::Test {
 protected:
  // Makes the folder first, then points the game at it, then starts the heap and the shared
  // tables. A derived fixture calls this before it loads anything.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      // Parameterised tests have slashes in their names, which would otherwise nest folders under
      // the temporary one.
      if (c == '/') c = '_';
    }
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("korvan_world_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    for (const char* folder : {"SAVE", "SCEN", "MAPS"}) std::filesystem::create_directories(root_ / folder);
    SetGameFolderForTest(root_.string());
    SetCdFolderForTest("");
    CopyText(gInstallPath, "C:\\");
    // Ends a heap still open from earlier, so that each test starts on a new one.
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
    gMap = MapRec{};
    gPlaceNameCount = 0;
    InstallTestEquipment();
  }
  // Runs even when an assertion stopped SetUp, so it must cope with a half-made fixture. The map
  // records are reset before the heap goes.
  void TearDown() override {
    gEquipCount = 0;
    gMap = MapRec{};
    gShownMap = MapRec{};
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }

  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::vector<unsigned char> ReadFile(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  // Makes the parent folders as needed and replaces an existing file.
  void WriteFile(const std::string& rel, const std::vector<unsigned char>& bytes) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream out(root_ / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Writes the characters byte for byte: no newline translation and no terminator.
  void WriteText(const std::string& rel, const std::string& text) const {
    WriteFile(rel, std::vector<unsigned char>(text.begin(), text.end()));
  }

  std::filesystem::path root_;
};
