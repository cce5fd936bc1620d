// The graphics primitives: the only code that touches pixels. Everything draws into 8-bit
// palette-indexed bitmaps in memory through a viewport, which both clips and sets the origin of
// the coordinates. Also the shape-file and font formats, and their checks at load.
#pragma once

#include "engine/types.h"

// An 8-bit pixel buffer; rows follow each other maxX + 1 bytes apart.
struct BitmapRec {
  u8* pixels;  // the top-left pixel
  i32 maxX;    // width - 1
  i32 maxY;    // height - 1
};

// A clip and origin rectangle on a bitmap; drawing coordinates are relative to (x0, y0).
struct ViewportRec {
  BitmapRec* bitmap;
  i32 x0, y0;  // top-left corner in bitmap pixels
  i32 x1, y1;  // bottom-right corner, inclusive
};

// A rectangle of four i32: left, top, right, bottom.
struct RectRec {
  i32 left, top, right, bottom;
};

// A point for TransformPoint.
struct PointRec {
  i32 x, y;
};

// Results of the primitives.
inline constexpr i32 kVfxDone = 0;
inline constexpr i32 kVfxBadBitmap = -1;   // the viewport's bitmap has no width or height
inline constexpr i32 kVfxEmptyClip = -2;   // the viewport's rectangle misses its bitmap
inline constexpr i32 kVfxOutside = -3;     // what was drawn lies wholly outside the clip
inline constexpr i32 kVfxEmptyFrame = -4;  // the frame has no rows or columns, or is not in the table

#pragma pack(push, 1)

// The header of a shape file (.shp), the start of a loaded shape table; the frame entries follow.
struct ShapeTableRec {
  u32 unused;
  u32 frameCount;
};
static_assert(sizeof(ShapeTableRec) == 8);

// One entry of the frame table; two entries may share a frame.
struct ShapeEntryRec {
  u32 offset;  // of the frame's ShapeFrameRec from the start of the file
  u32 unused;
};
static_assert(sizeof(ShapeEntryRec) == 8);

// The header of one frame; its run-length rows y0..y1 follow.
struct ShapeFrameRec {
  u32 size;  // nominal width << 16 | nominal height
  u32 unused;
  i32 x0, y0;  // left column and top row relative to the draw position
  i32 x1, y1;  // right column and bottom row, inclusive
};
static_assert(sizeof(ShapeFrameRec) == 24);
static_assert(offsetof(ShapeFrameRec, x0) == 8 && offsetof(ShapeFrameRec, y1) == 20);

// The header of the font file: every glyph is a u32 width and height rows of width bytes.
struct FontHeaderRec {
  u8 unused[8];
  u32 height;
  u32 unused2;
  u32 glyphOffsets[256];  // from the start of the file, by character code
};
static_assert(sizeof(FontHeaderRec) == 1040);
static_assert(offsetof(FontHeaderRec, height) == 8 && offsetof(FontHeaderRec, glyphOffsets) == 16);

#pragma pack(pop)

// Row codes of a shape frame.
inline constexpr u8 kShapeEndOfRow = 0;
inline constexpr u8 kShapeSkip = 1;   // the next byte counts transparent pixels
inline constexpr i32 kShapeMaxRun = 127;  // pixels of one run (code 2n) or literal block (2n + 1)

inline constexpr u32 kFontGlyphCount = 256;
inline constexpr u8 kGlyphTransparent = 255;  // a translated glyph byte of this value is not drawn

// Fixed point of the cosine table, the scales and the angles.
inline constexpr i32 kFixedOne = 65536;
inline constexpr i32 kCosTableSize = 901;     // 0 .. 90.0 degrees in tenths
inline constexpr i32 kFullTurn = 3600;        // tenths of a degree

extern u8 gShapeRemapTable[256];  // colour translation of the remapped blits; zero at start

// Checks a whole shape file before it is used: the frame table inside the file, each frame's
// header inside it, and each frame's rows y0..y1 decoding inside the file with every run and
// literal inside the frame's columns x0..x1. Frames with x1 < x0 or y1 < y0 have no rows and
// are valid, as are entries that share a frame.
bool IsShapeFileValidYN(const void* data, u32 size);
// Checks a whole font file: the header, a sane height, and every glyph inside the file.
bool IsFontFileValidYN(const void* data, u32 size);

i32 PutPixel(ViewportRec* view, i32 x, i32 y, i32 colour);
// Mode 0 plots value as the colour; no other mode is drawn.
i32 DrawLine(ViewportRec* view, i32 xa, i32 ya, i32 xb, i32 yb, i32 mode, i32 value);
i32 FillViewport(ViewportRec* view, i32 colour);
// Copies so that source point (sx, sy) lands on target point (tx, ty); fill 0..255 fills the
// target area with that colour instead.
i32 CopyViewportRect(ViewportRec* source, i32 sx, i32 sy, ViewportRec* target, i32 tx, i32 ty,
                     i32 fill);

// The blits draw frames of validated shape tables. A frame outside the table draws nothing,
// is logged and gives kVfxEmptyFrame.
i32 BlitShape(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y);
void SetShapeRemapTable(const u8* table);
i32 BlitShapeRemapped(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y);
// Rotated (tenths of a degree) and scaled (16.16; negative mirrors) about the frame's origin.
// work must hold the frame's drawn extent (GetShapeSize) in bytes. Flags: bit 0 remaps, bit 1
// keeps what the work buffer holds.
i32 BlitShapeTransformed(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y, u8* work,
                         i32 angle, i32 xScale, i32 yScale, u32 flags);

// The bounding rectangle of the frame's opaque pixels drawn at (x, y): right is one past the
// last column, bottom the last row. Flags bit 0 mirrors about x, bit 1 about y.
i32 GetShapeRect(const void* shapes, i32 frame, i32 x, i32 y, u32 flags, RectRec* rect);
u32 GetShapeCount(const void* shapes);
u32 GetShapeFrameSize(const void* shapes, i32 frame);  // nominal width << 16 | height
u32 GetShapeSize(const void* shapes, i32 frame);       // drawn width << 16 | height
u32 GetShapeOrigin(const void* shapes, i32 frame);     // x0 << 16 | (y0 & 0xFFFF)
// The bytes of work buffer BlitShapeTransformed needs for the frame: its drawn width × height,
// not cut to 16 bits as GetShapeSize is; 0 for an empty frame or one not in the table.
u64 GetShapeWorkBytes(const void* shapes, i32 frame);

void GetCosSin(i32 angle, i32* cosOut, i32* sinOut);
void TransformPoint(const PointRec* in, PointRec* out, const PointRec* centre, i32 angle,
                    i32 xScale, i32 yScale);

u32 GetFontHeight(const void* font);
u32 GetGlyphWidth(const void* font, u8 code);
// Draws one glyph with its top-left at (x, y), its bytes translated through colours (255 not
// drawn), or copied as they are when colours is null; returns the glyph's width.
i32 DrawGlyph(ViewportRec* view, i32 x, i32 y, const void* font, u8 code, const u8* colours);
// Draws the bytes of text left to right; an empty text draws nothing.
i32 DrawString(ViewportRec* view, i32 x, i32 y, const void* font, const char* text,
               const u8* colours);
