/*
 * Encodes canvases into a shape file: a header with the frame count, a table of offsets, then the
 * coded frames. WriteShapeFile codes each frame through EncodeFrame, which puts a size and bounds
 * header before the rows from EncodeShapeRows. A row is split into clear and opaque stretches, and
 * opaque ones into runs and literal blocks. All multi-byte numbers are little-endian.
 */
#include "shapefile.h"

#include <algorithm>
#include <map>

namespace datakit {
namespace {

constexpr u32 kTableHeader = 8;
constexpr u32 kEntrySize = 8;
constexpr i32 kMaxBlock = 127;  // pixels of one run or literal block
constexpr i32 kMaxSkip = 255;
constexpr u8 kEndOfRow = 0;
constexpr u8 kSkip = 1;
// A repeat shorter than this stays inside a literal block: the blitter copies a long block
// faster than it starts many short runs.
constexpr i32 kMinRun = 12;

void PutU32(std::vector<u8>& out, u32 value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}

void PutU32At(std::vector<u8>& out, std::size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<u8>(value >> (8 * i));
}

void EmitLiterals(std::vector<u8>& out, const std::vector<u8>& literals) {
  for (std::size_t at = 0; at < literals.size(); at += kMaxBlock) {
    const std::size_t n = std::min<std::size_t>(kMaxBlock, literals.size() - at);
    // Literal codes are odd, 3 to 255, and run codes even, 2 to 254, which leaves 0 and 1 for end
    // of row and skip. A block above 127 pixels would overflow the byte.
    out.push_back(static_cast<u8>(2 * n + 1));
    out.insert(out.end(), literals.begin() + at, literals.begin() + at + n);
  }
}

void EmitRun(std::vector<u8>& out, i32 count, u8 colour) {
  // A run of 300 becomes 127, 127 and 46 pixels, with codes 254, 254 and 92.
  for (; count > 0; count -= kMaxBlock) {
    out.push_back(static_cast<u8>(2 * std::min(count, kMaxBlock)));
    out.push_back(colour);
  }
}

// Codes the opaque pixels x..end - 1 of a row: runs for long repeats, literal blocks for the rest.
void EncodeOpaque(std::vector<u8>& out, const Canvas& image, i32 y, i32 x, i32 end) {
  std::vector<u8> literals;
  while (x < end) {
    const u8 colour = image.At(x, y);
    i32 run = 1;
    while (x + run < end && image.At(x + run, y) == colour) ++run;
    // A shorter repeat also becomes a run when it fills the whole stretch: five equal pixels take
    // two bytes instead of six.
    if (run >= kMinRun || (run == end - x && literals.empty() && run >= 2)) {
      // Pending literals lie to the left of the run, so they must go out first.
      EmitLiterals(out, literals);
      literals.clear();
      EmitRun(out, run, colour);
    } else {
      literals.insert(literals.end(), static_cast<std::size_t>(run), colour);
    }
    x += run;
  }
  EmitLiterals(out, literals);
}

void EncodeRow(std::vector<u8>& out, const Canvas& image, i32 y) {
  const i32 width = image.Width();
  i32 x = 0;
  while (x < width) {
    i32 end = x;
    const bool opaque = image.IsOpaque(x, y);
    while (end < width && image.IsOpaque(end, y) == opaque) ++end;
    if (opaque) {
      EncodeOpaque(out, image, y, x, end);
    } else if (end < width) {  // clear pixels at the end of a row need no code
      // A gap of 300 is written as skips of 255 and 45.
      for (i32 skip = end - x; skip > 0; skip -= kMaxSkip) {
        out.push_back(kSkip);
        out.push_back(static_cast<u8>(std::min(skip, kMaxSkip)));
      }
    }
    x = end;
  }
  out.push_back(kEndOfRow);
}

std::vector<u8> EncodeFrame(const Frame& frame) {
  const i32 w = frame.image.Width();
  const i32 h = frame.image.Height();
  const i32 x0 = -frame.originX;
  const i32 y0 = -frame.originY;
  std::vector<u8> out;
  PutU32(out, (static_cast<u32>(w) << 16) | static_cast<u32>(h));
  PutU32(out, 0);
  PutU32(out, static_cast<u32>(x0));
  PutU32(out, static_cast<u32>(y0));
  // The right and bottom bounds are inclusive: a 100 by 50 image at origin 0 ends at 99, 49.
  PutU32(out, static_cast<u32>(x0 + w - 1));
  PutU32(out, static_cast<u32>(y0 + h - 1));
  const std::vector<u8> rows = EncodeShapeRows(frame.image);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

}  // namespace

std::vector<u8> EncodeShapeRows(const Canvas& image) {
  std::vector<u8> out;
  for (i32 y = 0; y < image.Height(); ++y) EncodeRow(out, image, y);
  return out;
}

std::vector<u8> WriteShapeFile(const std::vector<Frame>& frames) {
  const u32 count = static_cast<u32>(frames.size());
  std::vector<u8> file;
  PutU32(file, 0);
  PutU32(file, count);
  // Reserves the whole table first, so file.size() is already the true offset of the next frame;
  // with 12 frames the first lands at 104.
  file.resize(kTableHeader + kEntrySize * count, 0);
  std::map<std::vector<u8>, u32> written;  // frame image -> its offset
  for (u32 i = 0; i < count; ++i) {
    std::vector<u8> coded = EncodeFrame(frames[i]);
    // The key includes the header, so only frames equal in size, origin and pixels share an
    // offset. coded may be moved from here, so the bytes are read back through it->first.
    auto [it, isNew] = written.try_emplace(std::move(coded), static_cast<u32>(file.size()));
    if (isNew) file.insert(file.end(), it->first.begin(), it->first.end());
    PutU32At(file, kTableHeader + kEntrySize * i, it->second);
  }
  return file;
}

}  // namespace datakit
