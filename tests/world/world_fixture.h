// A fresh game folder and program heap for the world tests, and a small map built in code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/init.h"
#include "platform/files.h"
#include "screens/mapgeom.h"
#include "world/map.h"

class WorldFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() /
            ("korvan_world_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    for (const char* folder : {"SAVE", "SCEN", "MAPS"}) std::filesystem::create_directories(root_ / folder);
    SetGameFolderForTest(root_.string());
    SetCdFolderForTest("");
    CopyText(gInstallPath, "C:\\");
    ShutDownHeap();
    ASSERT_TRUE(InitHeap(kHeapSize));
    gMap = MapRec{};
    gPlaceNameCount = 0;
  }
  void TearDown() override {
    gMap = MapRec{};
    gShownMap = MapRec{};
    ShutDownHeap();
    std::filesystem::remove_all(root_);
  }

  std::vector<unsigned char> ReadFile(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::string& rel, const std::vector<unsigned char>& bytes) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream out(root_ / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& rel, const std::string& text) const {
    WriteFile(rel, std::vector<unsigned char>(text.begin(), text.end()));
  }

  std::filesystem::path root_;
};
