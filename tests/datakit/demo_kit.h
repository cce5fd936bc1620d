// The demo kit built once per test process, and its files by name, for the tests that measure
// the demo data with the program's own calls.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "kit.h"

namespace demokit {

inline const datakit::Kit& DemoKit() {
  static const datakit::Kit kit = datakit::BuildKit();
  return kit;
}

// A kit file's bytes; empty (and a failure) when the kit has no such file.
inline const std::vector<u8>& File(const char* name) {
  const datakit::FileEntry* file = DemoKit().Find(name);
  EXPECT_NE(file, nullptr) << name;
  static const std::vector<u8> kEmpty;
  return file != nullptr ? file->bytes : kEmpty;
}

}  // namespace demokit
