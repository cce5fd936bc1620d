// A fresh, empty game folder for one test, and the start-up's folder globals pointing at it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/startup.h"
#include "platform/files.h"

// Unique per process and test (tests run in parallel processes); no CD folder.
inline std::filesystem::path UseFreshGameFolder(const std::string& tag) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("korvan_" + tag + "_" + std::to_string(::getpid()) + "_" + test);
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  SetGameFolderForTest(root.string());
  SetCdFolderForTest("");
  CopyText(gInstallPath, "C:\\");
  gCdDriveLetter = 'C';
  gRunningFromCd = 0;
  return root;
}
