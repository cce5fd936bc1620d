// The load and save screen's name-to-path rules with names from outside: listed and typed names
// under every pattern, mode, OK screen and hot-seat setting. A formed path never leaves the save
// or map folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/startup.h"
#include "engine/types.h"
#include "frontend/loadsave.h"
#include "world/turnchange.h"

namespace {

constexpr const char* kPatterns[] = {"*.sv?", "*.svg", "*.sve", "*.scn", "*.map"};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if ((s[i] | 0x20) != (prefix[i] | 0x20)) return false;
  return true;
}

// "C:\SAVE\" or "C:\MAPS\" followed by one plain name.
void CheckInsideItsFolder(const char* path) {
  const std::string_view p(path);
  if (!StartsWithNoCase(p, "C:\\SAVE\\") && !StartsWithNoCase(p, "C:\\MAPS\\")) std::abort();
  const std::string_view name = p.substr(8);
  if (name.empty() || name == "." || name == "..") std::abort();
  if (name.find_first_of("\\/:") != std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 256) return 0;
  CopyText(gInstallPath, "C:\\");
  const u8 setting = data[0];
  CopyText(gLoadSavePattern, kPatterns[(setting & 7) % 5]);
  gLoadSaveMode = (setting >> 3) & 1;
  gHotSeatOn = (setting >> 4) & 1;
  const bool okIsGameScreen = ((setting >> 5) & 1) != 0;
  const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  char path[kLoadSavePathSize];
  if (FormListedPath(name.c_str(), path, sizeof path)) CheckInsideItsFolder(path);
  u32 saveGame = 0;
  if (FormTypedPath(name.c_str(), okIsGameScreen, path, sizeof path, &saveGame)) CheckInsideItsFolder(path);
  return 0;
}
