// Hand-built shape files, fonts and bitmaps for the drawing tests.
#pragma once

#include <map>
#include <vector>

#include "engine/vfx.h"

namespace shapefix {

// One frame: its box and its coded rows, each without the end code (the builder adds it).
struct FrameImage {
  i32 x0, y0, x1, y1;
  std::vector<std::vector<u8>> rows;
  u32 size = 0;
};

inline void PutU32(std::vector<u8>& out, std::size_t at, u32 v) { std::memcpy(out.data() + at, &v, 4); }

inline void AppendU32(std::vector<u8>& out, u32 v) {
  out.resize(out.size() + 4);
  PutU32(out, out.size() - 4, v);
}

// A shape file with one frame image per FrameImage; entries lists, per frame number, which image it
// shows (empty: frame i shows image i).
inline std::vector<u8> BuildShapeFile(const std::vector<FrameImage>& images, std::vector<u32> entries = {}) {
  if (entries.empty()) {
    for (u32 i = 0; i < images.size(); ++i) entries.push_back(i);
  }
  std::vector<u8> file(8 + 8 * entries.size(), 0);
  PutU32(file, 4, static_cast<u32>(entries.size()));
  std::vector<u32> offsets;
  for (const FrameImage& f : images) {
    offsets.push_back(static_cast<u32>(file.size()));
    AppendU32(file, f.size);
    AppendU32(file, 0);
    AppendU32(file, static_cast<u32>(f.x0));
    AppendU32(file, static_cast<u32>(f.y0));
    AppendU32(file, static_cast<u32>(f.x1));
    AppendU32(file, static_cast<u32>(f.y1));
    for (const auto& row : f.rows) {
      file.insert(file.end(), row.begin(), row.end());
      file.push_back(0);
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) PutU32(file, 8 + 8 * i, offsets[entries[i]]);
  return file;
}

// Codes one row from pixels (-1 transparent): skips, runs of equal pixels, literal blocks.
inline std::vector<u8> EncodeRow(const std::vector<int>& pixels) {
  std::vector<u8> out;
  std::size_t i = 0;
  while (i < pixels.size()) {
    std::size_t n = 1;
    if (pixels[i] < 0) {
      while (i + n < pixels.size() && pixels[i + n] < 0 && n < 255) ++n;
      if (i + n < pixels.size()) out.insert(out.end(), {1, static_cast<u8>(n)});
    } else {
      while (i + n < pixels.size() && pixels[i + n] == pixels[i] && n < 127) ++n;
      if (n >= 2) {
        out.insert(out.end(), {static_cast<u8>(2 * n), static_cast<u8>(pixels[i])});
      } else {
        while (i + n < pixels.size() && pixels[i + n] >= 0 && n < 127 &&
               !(i + n + 1 < pixels.size() && pixels[i + n + 1] == pixels[i + n])) {
          ++n;
        }
        out.push_back(static_cast<u8>(2 * n + 1));
        for (std::size_t k = 0; k < n; ++k) out.push_back(static_cast<u8>(pixels[i + k]));
      }
    }
    i += n;
  }
  return out;
}

// A frame from a picture (-1 transparent) placed with its top-left at (x0, y0).
inline FrameImage FrameFromPicture(i32 x0, i32 y0, const std::vector<std::vector<int>>& picture) {
  FrameImage f{x0, y0, x0 + static_cast<i32>(picture.at(0).size()) - 1, y0 + static_cast<i32>(picture.size()) - 1, {}};
  for (const auto& row : picture) f.rows.push_back(EncodeRow(row));
  f.size = static_cast<u32>(picture[0].size()) << 16 | static_cast<u32>(picture.size());
  return f;
}

// A font of the given height; glyphs maps codes to {width, bytes}; every other code has width 0.
struct GlyphSpec {
  u32 width;
  std::vector<u8> bytes;  // height rows of width bytes
};
inline std::vector<u8> BuildFont(u32 height, const std::map<int, GlyphSpec>& glyphs) {
  std::vector<u8> file(sizeof(FontHeaderRec), 0);
  PutU32(file, 8, height);
  const u32 empty = static_cast<u32>(file.size());
  AppendU32(file, 0);
  for (int code = 0; code < 256; ++code) PutU32(file, 16 + 4 * code, empty);
  for (const auto& [code, glyph] : glyphs) {
    PutU32(file, 16 + 4 * code, static_cast<u32>(file.size()));
    AppendU32(file, glyph.width);
    file.insert(file.end(), glyph.bytes.begin(), glyph.bytes.end());
  }
  return file;
}

// A bitmap with its own pixels and a viewport over all of it.
struct Canvas {
  std::vector<u8> pixels;
  BitmapRec bitmap;
  ViewportRec view;
  Canvas(i32 width, i32 height, u8 fill = 0)
      : pixels(static_cast<std::size_t>(width) * height, fill),
        bitmap{pixels.data(), width - 1, height - 1},
        view{&bitmap, 0, 0, width - 1, height - 1} {}
  Canvas(const Canvas&) = delete;
  u8 At(i32 x, i32 y) const { return pixels[static_cast<std::size_t>(y) * (bitmap.maxX + 1) + x]; }
  i32 Width() const { return bitmap.maxX + 1; }
};

}  // namespace shapefix
