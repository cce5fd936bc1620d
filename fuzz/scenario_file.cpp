// Scenario and saved-game files from outside. The first byte picks the file kind and the
// controller flags the load starts from; the rest is the file.
#include <cstddef>
#include <cstdint>

#include "world/scenfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 21) return 0;
  ScenarioLoadFlags flags;
  flags.saveGame = (data[0] & 1) != 0;
  flags.namesInFile = (data[0] & 2) != 0;
  flags.networkGame = (data[0] & 4) != 0;
  flags.hotSeat = (data[0] & 8) != 0;
  ScenarioFileData file;
  ParseScenarioFile(data + 1, size - 1, flags, &file);
  return 0;
}
