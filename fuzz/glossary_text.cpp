// A glossary description file from outside: read through the glossary's own loader from a loose
// file in a scratch game folder, split into the box's lines, and drawn from its first line and
// from the farthest the box's arrows reach, headless into the off-screen frame.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "engine/heap.h"
#include "engine/resources.h"
#include "frontend/glossary.h"
#include "frontend/glossary_state.h"
#include "fuzz_screen.h"
#include "platform/files.h"
#include "shapefile.h"

namespace {

constexpr u32 kFuzzHeapSize = 1u << 20;
constexpr i32 kBoxW = 360, kBoxH = 155;  // the demo's description box
constexpr u16 kEquipId = 7;

struct Setting {
  fuzzscreen::Screen screen;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korvan_fuzz_glossary_" + std::to_string(::getpid()));
  std::vector<u8> shapes;
  ElementRec box{};
  ElementRec down{};
  ElementRec up{};
  Setting() {
    std::filesystem::create_directories(folder);
    SetGameFolderForTest(folder.string());
    InitHeap(kFuzzHeapSize);
    std::vector<datakit::Frame> frames;
    for (int k = 0; k < 5; ++k) frames.push_back({datakit::Canvas(kBoxW, kBoxH, 20), 0, 0});
    shapes = datakit::WriteShapeFile(frames);
    gGlossaryShapes = shapes.data();
    box.x = 243;
    box.y = 280;
    box.w = kBoxW;
    box.h = kBoxH;
    down.value = 0;
    up.value = 1;
  }
  ~Setting() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setting setting;
  {
    std::ofstream out(setting.folder / (std::to_string(kEquipId) + ".txt"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  gGlossaryCount = 1;
  gGlossaryList[0] = kEquipId;
  gGlossarySelection = 0;
  LoadGlossaryText();
  GlossaryScreenDrawText(&setting.box);
  // The arrows' farthest reach, one line short of it, and the top again.
  for (u32 k = 0; k < kGlossaryLineCapacity; ++k) GlossaryScreenTextScrollClick(&setting.down);
  GlossaryScreenDrawText(&setting.box);
  GlossaryScreenTextScrollClick(&setting.up);
  GlossaryScreenDrawText(&setting.box);
  return 0;
}
