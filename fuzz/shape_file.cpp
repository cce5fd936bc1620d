// Shape files from outside: the check at load, then every drawing call on what it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/vfx.h"

namespace {

constexpr i32 kWidth = 64;
constexpr i32 kHeight = 48;
constexpr u32 kMaxFramesDrawn = 64;
constexpr u64 kMaxWorkBytes = 1 << 16;

void DrawEveryWay(const u8* shapes, i32 frame, ViewportRec* view) {
  constexpr PointRec kPlaces[] = {{20, 20}, {-3, 5}, {60, 40}, {0, -30}, {-100000, 7}};
  for (const PointRec& at : kPlaces) {
    BlitShape(view, shapes, frame, at.x, at.y);
    BlitShapeRemapped(view, shapes, frame, at.x, at.y);
  }
  RectRec rect;
  GetShapeRect(shapes, frame, 5, 5, 3, &rect);
  GetShapeSize(shapes, frame);
  const u64 work = GetShapeWorkBytes(shapes, frame);
  if (work == 0 || work > kMaxWorkBytes) return;
  std::vector<u8> buffer(work);
  BlitShapeTransformed(view, shapes, frame, 30, 20, buffer.data(), 0, -kFixedOne, kFixedOne, 0);
  BlitShapeTransformed(view, shapes, frame, 30, 20, buffer.data(), 450, kFixedOne / 2, 2 * kFixedOne, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  // The loader hands the check its own heap copy; so does the fuzzer, sized exactly.
  std::vector<u8> file(data, data + size);
  if (!IsShapeFileValidYN(file.data(), static_cast<u32>(file.size()))) return 0;
  std::vector<u8> pixels(kWidth * kHeight);
  BitmapRec bitmap{pixels.data(), kWidth - 1, kHeight - 1};
  ViewportRec full{&bitmap, 0, 0, kWidth - 1, kHeight - 1};
  ViewportRec inner{&bitmap, 10, 8, 40, 30};
  const u32 count = GetShapeCount(file.data());
  for (u32 frame = 0; frame < count && frame < kMaxFramesDrawn; ++frame) {
    DrawEveryWay(file.data(), static_cast<i32>(frame), &full);
    DrawEveryWay(file.data(), static_cast<i32>(frame), &inner);
  }
  BlitShape(&full, file.data(), static_cast<i32>(count), 0, 0);  // beyond the table: refused
  return 0;
}
