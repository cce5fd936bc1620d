// The shape file writer: frames drawn on canvases become one .shp file with its run-length rows.
#pragma once

#include <vector>

#include "canvas.h"
#include "engine/types.h"

namespace datakit {

// One frame: its picture and its origin (the draw position, relative to the picture's top-left
// pixel; it may lie outside the picture). Clear canvas pixels are transparent. The frame's nominal
// size (the width and height the program reads for layout) is the picture's size.
struct Frame {
  Canvas image;
  i32 originX = 0;
  i32 originY = 0;
};

// A shape file holding the frames in order; identical frames share one image.
std::vector<u8> WriteShapeFile(const std::vector<Frame>& frames);

// The coded rows of one picture (each row ends with its 0 code).
std::vector<u8> EncodeShapeRows(const Canvas& image);

}  // namespace datakit
