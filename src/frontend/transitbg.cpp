#include "frontend/transitbg.h"

#include <cstdlib>

#include "engine/debuglog.h"
#include "engine/draw.h"
#include "engine/graph.h"
#include "engine/vlxsys.h"

u8* gTransitionBackground = nullptr;  // transit.shp, or null while no screen has drawn it

namespace {

constexpr const char* kModule = "transitbg";
constexpr const char kTransitFile[] = "transit.shp";

}  // namespace

void DrawTransitionBackground(const char* failure) {
  if (gTransitionBackground == nullptr) {
    const i32 size = VlxGetFileSize(kTransitFile);
    if (size > 0) {
      auto* block = static_cast<u8*>(std::malloc(static_cast<std::size_t>(size)));
      if (block == nullptr || LoadDataFile(kTransitFile, block, static_cast<u32>(size), __LINE__, kModule) == nullptr) {
        std::free(block);
        FatalError("%s", failure);
      }
      gTransitionBackground = block;
    }
  }
  if (gTransitionBackground != nullptr) DrawShape(&gScreenView, gTransitionBackground, 0, 0, 0, __LINE__, kModule);
}

void FreeTransitionBackground() {
  std::free(gTransitionBackground);
  gTransitionBackground = nullptr;
}
