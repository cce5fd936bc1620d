#include "frontend/globe.h"

#include "engine/debuglog.h"
#include "engine/startup.h"
#include "engine/vfx.h"
#include "engine/vlxsys.h"
#include "frontend/globe_state.h"

namespace {

constexpr const char* kModule = "globe";
constexpr u32 kMaxGlobeFrames = 255 + kGlobeMarkerFrames;  // the picture count is kept in a byte

}  // namespace

bool IsUsableGlobeYN(const u8* shapes, u32 size) {
  if (shapes == nullptr || !IsShapeFileValidYN(shapes, size)) return false;
  const u32 frames = GetShapeCount(shapes);
  return frames >= kGlobeMinFrames && frames <= kMaxGlobeFrames;
}

void LoadGlobeShapes() {
  if (gGlobeShape != nullptr) return;
  gCampSelShape = nullptr;
  const i32 size = VlxGetFileSize("globe.shp");
  u8* shapes = LoadDataFile("globe.shp", gBigFatBuffer, kBigFatBufferSize, __LINE__, kModule);
  // A globe without its markers would turn for ever towards a picture it never shows.
  if (size <= 0 || !IsUsableGlobeYN(shapes, static_cast<u32>(size))) FatalError("Unable to read gGlobeShape shapes.\n");
  gGlobeShape = shapes;
  gGlobeFrameCount = static_cast<u8>(GetShapeCount(shapes) - kGlobeMarkerFrames);
}
