// A stock scenario's title or description file from outside: the loader's core, then what the
// pick screen does with the text (the help line behind its longest prefix, a list line, the
// wrapped description box), drawn headless into the off-screen frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/screens.h"
#include "engine/vfx.h"
#include "frontend/pickscen.h"
#include "frontend/scentable.h"
#include "fuzz_screen.h"

namespace {

constexpr const char* kLongestPrefix = "Two players at one machine:";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzscreen::Screen screen;
  char title[kScenarioTitleChars + 1];
  char description[kScenarioDescriptionChars + 1];
  CopyScenarioText(data, size, kScenarioTitleChars, title);
  CopyScenarioText(data, size, kScenarioDescriptionChars, description);

  SetPickScenarioHelp(kLongestPrefix, title, ".");
  DrawTextInRect(gHotText, 335, 25, 624, 56, 1, 0);
  DrawTextInRect(title, 58, 176, 284, 203, 1, 179);  // a list line
  i32 next = 0;
  DrawWrappedText(40, 28, 284, 168, 3, description, 0, kAlignLeft, &next);
  u32 end = 0;
  MeasureWrappedText(40, 28, 284, 168, description, 0, 0, &end);
  return 0;
}
