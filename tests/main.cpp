// The test runner: every test runs headless, without a display or a sound card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The per-user preferences of whoever runs the tests must not leak into them.
  const std::string dataHome =
      (std::filesystem::temp_directory_path() / ("korvan_xdg_" + std::to_string(::getpid()))).string();
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(dataHome, ignored);
  return result;
}
