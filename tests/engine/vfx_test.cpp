/*
 * Draws into small in-memory canvases and compares pixels and return codes with values worked out
 * by hand, or with the same shape drawn unclipped. Shape and font files are built in memory by the
 * fixture's builders, then handed to the drawing, measuring and validating routines as raw bytes.
 * Painted reduces a canvas to the set of changed pixels, and Reference supplies the unclipped
 * picture for the blit cases. Canvases are local to each test, but the remap table is set through
 * a separate call and has to be in place before a remapped blit.
 */
#include "engine/vfx.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include "shape_fixture.h"

namespace {

using shapefix::BuildFont;
using shapefix::BuildShapeFile;
using shapefix::Canvas;
using shapefix::FrameFromPicture;
using shapefix::FrameImage;

using PixelSet = std::set<std::pair<int, int>>;

// Pixels of the canvas that differ from its background.
PixelSet Painted(const Canvas& c, u8 background = 0) {
  PixelSet out;
  // maxX and maxY are the last valid coordinates, not sizes, hence the <=. A pixel drawn in the
  // background colour looks untouched here, so tests that rely on this set draw in another colour.
  for (int y = 0; y <= c.bitmap.maxY; ++y) {
    for (int x = 0; x <= c.bitmap.maxX; ++x) {
      if (c.At(x, y) != background) out.insert({x, y});
    }
  }
  return out;
}

TEST(VfxViewport, BadBitmapAndEmptyClipRefuseEveryClippingRoutine) {
  Canvas c(8, 8);
  const auto shapes = BuildShapeFile({FrameFromPicture(0, 0, {{5}})});
  const auto font = BuildFont(1, {{'a', {1, {0}}}});
  // The canvas covers 0..7 both ways, so a viewport starting at 20 shares no pixel with it and its
  // clip is empty.
  ViewportRec off{&c.bitmap, 20, 20, 30, 30};
  // A last coordinate of -1 describes a bitmap with no pixels. The viewport laid over it has
  // ordinary bounds, so the refusal has to come from checking the bitmap itself.
  BitmapRec none{c.pixels.data(), -1, 7};
  ViewportRec bad{&none, 0, 0, 7, 7};
  for (auto [view, expected] : {std::pair{&off, kVfxEmptyClip}, std::pair{&bad, kVfxBadBitmap}}) {
    EXPECT_EQ(PutPixel(view, 0, 0, 1), expected);
    EXPECT_EQ(DrawLine(view, 0, 0, 3, 1, 0, 1), expected);
    EXPECT_EQ(FillViewport(view, 1), expected);
    // The refused viewport is the source here; the destination is a valid one, so the copy must
    // check both sides.
    EXPECT_EQ(CopyViewportRect(view, 0, 0, &c.view, 0, 0, -1), expected);
    EXPECT_EQ(BlitShape(view, shapes.data(), 0, 0, 0), expected);
    EXPECT_EQ(BlitShapeRemapped(view, shapes.data(), 0, 0, 0), expected);
    EXPECT_EQ(DrawGlyph(view, 0, 0, font.data(), 'a', nullptr), expected);
  }
  EXPECT_TRUE(Painted(c).empty());
}

TEST(VfxViewport, NegativeOriginClipsAtTheBitmapEdgeButStillOffsets) {
  Canvas c(8, 4);
  // Viewport coordinates are offset by its left edge even when that edge lies outside the bitmap:
  // column 1 means 1 - 2 = -1, column 2 means 0. Clipping must not move the origin to the visible
  // corner.
  ViewportRec view{&c.bitmap, -2, 0, 5, 3};
  EXPECT_EQ(PutPixel(&view, 1, 0, 9), kVfxOutside);  // bitmap column -1
  EXPECT_EQ(PutPixel(&view, 2, 0, 9), 0);           // bitmap column 0
  EXPECT_EQ(FillViewport(&view, 7), kVfxDone);
  // Of the viewport's bitmap columns -2..5 only 0..5 exist; columns 6 and 7 lie to its right and
  // keep their 0.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, 1), x <= 5 ? 7 : 0) << x;
}

TEST(VfxPixel, ReturnsTheOldValueOrOutside) {
  Canvas c(4, 4, 3);
  // Only the low byte of the colour is stored, so 0x1FF becomes 0xFF. The next call returns that
  // byte as 255, not sign-extended to -1, which keeps old pixel values apart from a negative
  // status.
  EXPECT_EQ(PutPixel(&c.view, 1, 2, 0x1FF), 3);
  EXPECT_EQ(c.At(1, 2), 0xFF);
  EXPECT_EQ(PutPixel(&c.view, 1, 2, 4), 0xFF);
  EXPECT_EQ(PutPixel(&c.view, 4, 0, 1), kVfxOutside);
  EXPECT_EQ(PutPixel(&c.view, 0, -1, 1), kVfxOutside);
}

TEST(VfxLine, TheWorkedExampleAndItsClippedForm) {
  Canvas c(8, 4);
  // The line advances one column at a time while the row rises by a third per column: 0, 0.33,
  // 0.67, 1 round to rows 0, 0, 1, 1.
  DrawLine(&c.view, 0, 0, 3, 1, 0, 1);
  EXPECT_EQ(Painted(c), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  Canvas d(8, 4);
  ViewportRec clipped{&d.bitmap, 2, 0, 3, 3};
  // Adding the view's left edge of 2 gives the same bitmap ends, (0,0) and (3,1). Columns 0 and 1
  // are cut, yet column 2 must still be on row 1; the slope is that of the whole line, not of the
  // visible piece.
  DrawLine(&clipped, -2, 0, 1, 1, 0, 1);  // the same line in the clipped view's coordinates
  EXPECT_EQ(Painted(d), (PixelSet{{2, 1}, {3, 1}}));
}

// A clipped line writes exactly the points of the unclipped line inside the clip rectangle:
// drawn once into a large canvas without clipping and once through a small clip.
TEST(VfxLine, ClippedLinesKeepExactlyTheUnclippedPixels) {
  // End coordinates run from -7 to 15, so with the pad they fall in 3..25, well inside the 40 by
  // 40 canvas. The reference line therefore never meets an edge.
  constexpr int kPad = 10;
  const RectRec clip{3, 2, 9, 8};
  // The different steps give flat, steep, reversed and fully outside lines. They also give single
  // points, such as (3,3) to (3,3), which lies inside the clip and must leave one pixel.
  for (int xa = -6; xa <= 15; xa += 3) {
    for (int ya = -5; ya <= 14; ya += 2) {
      for (int xb = -7; xb <= 16; xb += 2) {
        for (int yb = -6; yb <= 15; yb += 3) {
          Canvas whole(40, 40);
          DrawLine(&whole.view, xa + kPad, ya + kPad, xb + kPad, yb + kPad, 0, 1);  // never clipped
          PixelSet expected;
          for (auto [x, y] : Painted(whole)) {
            const int px = x - kPad, py = y - kPad;
            if (px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom) expected.insert({px, py});
          }
          Canvas cut(16, 16);
          ViewportRec view{&cut.bitmap, clip.left, clip.top, clip.right, clip.bottom};
          // Line ends are relative to the viewport's corner, while Painted reports bitmap
          // positions; subtracting the clip corner makes the two sets comparable.
          DrawLine(&view, xa - clip.left, ya - clip.top, xb - clip.left, yb - clip.top, 0, 1);
          ASSERT_EQ(Painted(cut), expected) << xa << "," << ya << " " << xb << "," << yb;
        }
      }
    }
  }
}

TEST(VfxLine, FarAwayEndsDrawOnlyTheVisiblePart) {
  Canvas c(10, 10);
  DrawLine(&c.view, INT_MIN / 2, 5, INT_MAX / 2, 5, 0, 1);
  // The span INT_MAX - INT_MIN is 4294967295, which would wrap to -1 in 32 bits, so the clipping
  // arithmetic has to be wider than its arguments.
  DrawLine(&c.view, 3, INT_MIN, 3, INT_MAX, 0, 2);
  DrawLine(&c.view, -1000000, -1000000, 1000000, 1000000, 0, 3);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(c.At(i, i), 3);
    // Later lines overwrite earlier ones. The diagonal takes (3,3) and (5,5), and the vertical
    // line takes (3,5) from the horizontal one, so those crossings are left out of the
    // single-colour checks.
    if (i != 5 && i != 3) {
      EXPECT_EQ(c.At(i, 5), 1);
      EXPECT_EQ(c.At(3, i), 2);
    }
  }
}

TEST(VfxCopy, OneRowDownInsideOneBitmapLeavesAnExactCopy) {
  Canvas c(6, 6);
  // The 36 pixels get the distinct values 1..36, so a byte read from a wrong place shows up.
  for (std::size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = static_cast<u8>(i + 1);
  const auto before = c.pixels;
  ViewportRec top{&c.bitmap, 0, 0, 5, 4};
  // Source rows 0..4 land on rows 1..5 of the same bitmap. Copying from the top would overwrite
  // row 1 before it was read and smear row 0 downwards, so the rows must go bottom first. The -1
  // asks for a plain copy rather than a fill.
  EXPECT_EQ(CopyViewportRect(&top, 0, 0, &c.view, 0, 1, -1), kVfxDone);
  for (int y = 1; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.At(x, y), before[(y - 1) * 6 + x]);
  }
  // And back up, sideways too: the overlapping copy runs the other way.
  ViewportRec lower{&c.bitmap, 1, 1, 5, 5};
  const auto shifted = c.pixels;
  // The source now starts one row down and one column right of its destination, so each pixel (x,
  // y) must receive the old (x + 1, y + 1). Here the top row has to be copied first.
  EXPECT_EQ(CopyViewportRect(&lower, 0, 0, &c.view, 0, 0, -1), kVfxDone);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, y), shifted[(y + 1) * 6 + x + 1]);
  }
}

TEST(VfxCopy, ClipsToBothViewportsAndFills) {
  Canvas source(4, 4, 5);
  Canvas target(4, 4);
  // Placed at (2,3) in a 4 by 4 target, the source has room for columns 2..3 and row 3 only, which
  // leaves two pixels.
  EXPECT_EQ(CopyViewportRect(&source.view, 0, 0, &target.view, 2, 3, -1), kVfxDone);
  EXPECT_EQ(Painted(target), (PixelSet{{2, 3}, {3, 3}}));
  EXPECT_EQ(CopyViewportRect(&source.view, 0, 0, &target.view, 4, 0, -1), kVfxOutside);
  // A last argument of 9 fills the clipped area with that colour: the target gets 9, not the
  // source's 5.
  EXPECT_EQ(CopyViewportRect(&source.view, 0, 0, &target.view, 0, 0, 9), kVfxDone);
  EXPECT_EQ(target.At(0, 0), 9);
  EXPECT_EQ(target.At(3, 3), 9);
}

// The frame used by the clipping cases: a run and a literal block on each row.
FrameImage RunAndLiteralFrame() {
  // A -1 in the picture means no pixel, which is why the rows are ints and not bytes. The third
  // row puts two gaps side by side and another near its end, so clipping also cuts through skips.
  return FrameFromPicture(0, 0, {{7, 7, 7, 1, 2, 3, -1, 4},
                                 {-1, 1, 2, 3, 7, 7, 7, 7},
                                 {5, -1, -1, 6, 6, -1, 8, 9}});
}

// Draws a frame into a wide canvas without clipping; the reference for the clipped cases.
std::vector<std::vector<int>> Reference(const std::vector<u8>& shapes, int frame, int x, int y, const RectRec& clip) {
  // For the callers' x of -9..8 and y of -4..3, the offset of 30 puts this frame at columns 21..45
  // and rows 26..35, away from the edges of the canvas.
  Canvas wide(80, 80, 0);
  BlitShape(&wide.view, shapes.data(), frame, x + 30, y + 30);  // wholly inside: never clipped
  // Indexed by bitmap position, row first, and sized just up to the clip's bottom right corner.
  // Callers must test that a position is inside the clip before reading it.
  std::vector<std::vector<int>> out(static_cast<std::size_t>(clip.bottom + 1), std::vector<int>(static_cast<std::size_t>(clip.right + 1), 0));
  for (int py = clip.top; py <= clip.bottom; ++py) {
    for (int px = clip.left; px <= clip.right; ++px) out[py][px] = wide.At(px + 30, py + 30);
  }
  return out;
}

TEST(VfxBlit, RunsAndLiteralsAcrossBothClipEdgesMatchTheUnclippedFrame) {
  const auto shapes = BuildShapeFile({RunAndLiteralFrame()});
  const RectRec clip{2, 1, 5, 2};
  // The frame is 8 by 3. At x = -6 it ends at column 1, just left of the clip, and at x = 6 it
  // starts just right of it; the range goes past both, so every partial overlap occurs.
  for (int x = -9; x <= 8; ++x) {
    for (int y = -4; y <= 3; ++y) {
      Canvas c(10, 6);
      ViewportRec view{&c.bitmap, 0, 0, 9, 5};
      ViewportRec cut{&c.bitmap, clip.left, clip.top, clip.right, clip.bottom};
      const i32 result = BlitShape(&cut, shapes.data(), 0, x - clip.left, y - clip.top);
      const auto expected = Reference(shapes, 0, x, y, clip);
      bool any = false;
      for (int py = 0; py <= view.y1; ++py) {
        for (int px = 0; px <= view.x1; ++px) {
          const bool inside = px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom;
          const int want = inside ? expected[py][px] : 0;
          ASSERT_EQ(c.At(px, py), want) << "at " << x << "," << y << " pixel " << px << "," << py;
          any = any || want != 0;
        }
      }
      // The result code follows from the frame's rectangle, not from the pixels painted. The frame
      // spans x..x+7 and y..y+2, and touching the clip with one column and row is enough for
      // kVfxDone.
      const bool overlaps = x + 7 >= clip.left && x <= clip.right && y + 2 >= clip.top && y <= clip.bottom;
      EXPECT_EQ(result, overlaps ? kVfxDone : kVfxOutside) << x << "," << y;
      if (!overlaps) {
        EXPECT_FALSE(any);
      }
    }
  }
}

TEST(VfxBlit, RunCrossingTheLeftEdgeStartsAtTheEdgeAndLiteralsKeepTheirBytes) {
  const auto shapes = BuildShapeFile({FrameFromPicture(0, 0, {{6, 6, 6, 6, 1, 2, 3, 4}})});
  Canvas c(8, 1);
  ViewportRec view{&c.bitmap, 2, 0, 7, 0};
  EXPECT_EQ(BlitShape(&view, shapes.data(), 0, -4, 0), kVfxDone);  // run at bitmap -2..1, literal 2..5
  EXPECT_EQ(std::vector<u8>(c.pixels.begin(), c.pixels.end()), (std::vector<u8>{0, 0, 1, 2, 3, 4, 0, 0}));
  Canvas d(8, 1);
  ViewportRec later{&d.bitmap, 2, 0, 7, 0};
  // The run loses column 1 to the left edge and shrinks from four pixels to three. The literal
  // loses column 8 to the right edge, so its last byte, 4, is dropped while 1, 2, 3 stay in place.
  EXPECT_EQ(BlitShape(&later, shapes.data(), 0, -1, 0), kVfxDone);  // run 1..4, literal 5..8
  EXPECT_EQ(std::vector<u8>(d.pixels.begin(), d.pixels.end()), (std::vector<u8>{0, 0, 6, 6, 6, 1, 2, 3}));
}

TEST(VfxBlit, EmptyAndOutsideFrames) {
  // The first four numbers are x0, y0, x1, y1 with inclusive ends, so an end one below its start
  // means nothing to draw: rows 5..4 here, columns 4..3 in the next frame.
  FrameImage noRows{0, 5, 3, 4, {}};
  FrameImage noColumns{4, 0, 3, 0, {}};
  const auto shapes = BuildShapeFile({noRows, noColumns, FrameFromPicture(0, 0, {{1, 1}})});
  Canvas c(8, 8);
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), 0, 2, 2), kVfxEmptyFrame);
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), 1, 2, 2), kVfxEmptyFrame);
  // This frame is two pixels wide, so at x = -2 it covers columns -2..-1 and just misses the
  // canvas. In the next call, row 8 is one below the last row.
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), 2, -2, 3), kVfxOutside);
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), 2, 3, 8), kVfxOutside);
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), 3, 0, 0), kVfxEmptyFrame);   // beyond the count
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), -1, 0, 0), kVfxEmptyFrame);
  EXPECT_EQ(BlitShape(&c.view, nullptr, 0, 0, 0), kVfxEmptyFrame);
  EXPECT_TRUE(Painted(c).empty());
}

TEST(VfxBlit, PixelsOfAnyValueAreOpaqueAndSkipsAreTransparent) {
  // The frame's own corner of (-1,-1) is added to the draw position, so drawing at (1,1) starts at
  // pixel (0,0). The background of 9 makes a written 0 visible and shows the gap between the two
  // values.
  const auto shapes = BuildShapeFile({FrameFromPicture(-1, -1, {{0, -1, 255}})});
  Canvas c(4, 2, 9);
  EXPECT_EQ(BlitShape(&c.view, shapes.data(), 0, 1, 1), kVfxDone);
  EXPECT_EQ(c.At(0, 0), 0);
  EXPECT_EQ(c.At(1, 0), 9);
  EXPECT_EQ(c.At(2, 0), 255);
}

TEST(VfxBlit, RemappedTranslatesEveryWrittenPixel) {
  u8 table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<u8>(255 - i);
  // The table is set apart from the blit call. It maps v to 255 - v, so 4, 1 and 2 become 251, 254
  // and 253; the run's repeated byte is translated just like the literal bytes.
  SetShapeRemapTable(table);
  const auto shapes = BuildShapeFile({FrameFromPicture(0, 0, {{4, 4, 4, 1, 2}})});
  Canvas c(5, 1);
  EXPECT_EQ(BlitShapeRemapped(&c.view, shapes.data(), 0, 0, 0), kVfxDone);
  EXPECT_EQ(std::vector<u8>(c.pixels.begin(), c.pixels.end()), (std::vector<u8>{251, 251, 251, 254, 253}));
  u8 identity[256] = {};
  SetShapeRemapTable(identity);
}

TEST(VfxBlit, SharedFramesDrawTheSameImage) {
  // The second list gives, for each entry of the frame table, the image it refers to. Three
  // entries share one image, and the shape count is the number of entries, not of images.
  const auto shapes = BuildShapeFile({FrameFromPicture(0, 0, {{3}})}, {0, 0, 0});
  EXPECT_EQ(GetShapeCount(shapes.data()), 3u);
  Canvas c(3, 1);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(BlitShape(&c.view, shapes.data(), f, f, 0), kVfxDone);
  EXPECT_EQ(Painted(c), (PixelSet{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(VfxShapeRect, OpaqueBoundsWithTheirSentinels) {
  FrameImage run{0, 0, 4, 0, {{10, 7}}};
  FrameImage skips{0, 0, 9, 1, {{1, 5}, {1, 9}}};
  FrameImage none{0, 1, 0, 0, {}};
  const auto shapes = BuildShapeFile({run, skips, none});
  RectRec r;
  // Columns 0..4 placed at x = 10 occupy 10..14, and the reported right edge is 15, one past the
  // last; bottom is 20, the row itself. The mirrored call further down gives 5 and 10, with the
  // extra column on the left.
  EXPECT_EQ(GetShapeRect(shapes.data(), 0, 10, 20, 0, &r), kVfxDone);
  EXPECT_EQ((std::vector<i32>{r.left, r.top, r.right, r.bottom}), (std::vector<i32>{10, 20, 15, 20}));
  GetShapeRect(shapes.data(), 1, 10, 20, 0, &r);
  // This frame has rows but no opaque pixel, so the minimum and maximum keep their starting
  // values. A frame without rows gives four zeros instead, and callers have to tell the two
  // results apart.
  EXPECT_EQ((std::vector<i32>{r.left, r.top, r.right, r.bottom}), (std::vector<i32>{INT_MAX, INT_MAX, INT_MIN, INT_MIN}));
  GetShapeRect(shapes.data(), 2, 10, 20, 0, &r);
  EXPECT_EQ((std::vector<i32>{r.left, r.top, r.right, r.bottom}), (std::vector<i32>{0, 0, 0, 0}));
  GetShapeRect(shapes.data(), 0, 10, 20, 1, &r);
  EXPECT_EQ((std::vector<i32>{r.left, r.right}), (std::vector<i32>{5, 10}));
}

TEST(VfxShapeRect, SizeWordsAndOrigin) {
  FrameImage f = FrameFromPicture(-3, -2, {{1, 1, 1}, {1, 1, 1}});
  // The stored size word is independent of the bounds. GetShapeFrameSize returns it as it is,
  // while GetShapeSize works out 3 columns by 2 rows from the bounds, with the width in the upper
  // half.
  f.size = 40u << 16 | 30u;
  const auto shapes = BuildShapeFile({f});
  EXPECT_EQ(GetShapeFrameSize(shapes.data(), 0), 40u << 16 | 30u);
  EXPECT_EQ(GetShapeSize(shapes.data(), 0), 3u << 16 | 2u);
  // Each coordinate is packed as 16-bit two's complement: -3 gives FFFD in the upper half and -2
  // gives FFFE in the lower.
  EXPECT_EQ(GetShapeOrigin(shapes.data(), 0), 0xFFFDFFFEu);
  EXPECT_EQ(GetShapeFrameSize(shapes.data(), 1), 0u);
}

TEST(VfxTrig, TableCornersAndFolding) {
  struct Case {
    i32 angle, cos, sin;
  };
  // Angles are tenths of a degree and results are 16.16 fixed point, so 65536 is 1.0 and 46341 is
  // the rounded 65536 * 0.7071. Whole turns fold away in both directions: 4500 acts as 900, and
  // -18001 acts as -1, whose sine is about -114.
  const Case cases[] = {{0, 65536, 0},        {900, 0, 65536},     {-900, 0, -65536}, {4500, 0, 65536},
                        {1800, -65536, 0},    {2700, 0, -65536},   {3600, 65536, 0},  {7200, 65536, 0},
                        {450, 46341, 46341},  {-3600 * 5 - 1, 65536, -114}};
  for (const Case& c : cases) {
    // No expected value is 1, so an output that was never written fails the check.
    i32 cs = 1, sn = 1;
    GetCosSin(c.angle, &cs, &sn);
    EXPECT_EQ(cs, c.cos) << c.angle;
    EXPECT_EQ(sn, c.sin) << c.angle;
  }
}

TEST(VfxTrig, TransformPointTurnsClockwiseAndMirrors) {
  const PointRec centre{10, 10};
  PointRec out;
  const PointRec right{20, 10};
  // The point lies 10 right of the centre; the turn changes the offset (10, 0) into (0, 10).
  // Scales act on the offset from the centre, so below, -1 gives 10 - 10 = 0 and 2 gives 10 + 20 =
  // 30.
  TransformPoint(&right, &out, &centre, 900, kFixedOne, kFixedOne);
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.y, 20);  // y grows downwards: a quarter turn clockwise
  TransformPoint(&right, &out, &centre, 0, -kFixedOne, kFixedOne);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 10);
  TransformPoint(&right, &out, &centre, 0, 2 * kFixedOne, kFixedOne / 2);
  EXPECT_EQ(out.x, 30);
}

TEST(VfxTransformed, MirrorDrawsAboutTheDrawColumnAnd255IsTransparent) {
  FrameImage f{0, 0, 3, 1, {{1, 3, 2, 6}, {}}};  // one pixel at frame column 3, row 0
  FrameImage wide = FrameFromPicture(0, 0, {{4, 255, 5}, {6, 255, 7}});
  FrameImage flat = FrameFromPicture(0, 0, {{1, 2, 3}});
  const auto shapes = BuildShapeFile({f, wide, flat});
  u8 work[64];
  Canvas c(16, 4);
  // With a horizontal scale of -1, frame column 3 is drawn at 10 - 3 = 7; the draw column itself
  // is the axis.
  EXPECT_EQ(BlitShapeTransformed(&c.view, shapes.data(), 0, 10, 1, work, 0, -kFixedOne, kFixedOne, 0), kVfxDone);
  EXPECT_EQ(Painted(c), (PixelSet{{7, 1}}));
  EXPECT_EQ(c.At(7, 1), 6);

  Canvas d(16, 4, 9);
  BlitShapeTransformed(&d.view, shapes.data(), 1, 5, 0, work, 0, -kFixedOne, kFixedOne, 0);
  EXPECT_EQ(d.At(5, 0), 4);
  EXPECT_EQ(d.At(4, 0), 9);  // 255 in the frame: not drawn
  EXPECT_EQ(d.At(3, 0), 5);
  EXPECT_EQ(d.At(3, 1), 7);
  Canvas e(16, 4, 9);
  BlitShape(&e.view, shapes.data(), 1, 0, 0);
  EXPECT_EQ(e.At(1, 0), 255);  // the plain blit draws it

  Canvas g(16, 4);
  BlitShapeTransformed(&g.view, shapes.data(), 2, 8, 1, work, 0, -kFixedOne, kFixedOne, 0);
  EXPECT_TRUE(Painted(g).empty());  // one row high: the corners share a row
}

TEST(VfxTransformed, HalfTurnAndQuarterTurnMoveEachPixel) {
  const auto shapes = BuildShapeFile({FrameFromPicture(0, 0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})});
  // One byte for each pixel of the 3 by 3 frame, with none to spare, so writing beyond the frame's
  // size would run off the array.
  u8 work[9];
  Canvas c(12, 12);
  // Frame pixel (col, r) holds 1 + 3r + col. The half turn about (6,6) takes the 3 at column 2,
  // row 0 to (4,6); the quarter turn below takes it to (6,8).
  BlitShapeTransformed(&c.view, shapes.data(), 0, 6, 6, work, 1800, kFixedOne, kFixedOne, 0);
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) EXPECT_EQ(c.At(6 - col, 6 - r), 1 + 3 * r + col) << col << "," << r;
  }
  Canvas d(12, 12);
  BlitShapeTransformed(&d.view, shapes.data(), 0, 6, 6, work, 900, kFixedOne, kFixedOne, 0);
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) EXPECT_EQ(d.At(6 - r, 6 + col), 1 + 3 * r + col) << col << "," << r;
  }
}

TEST(VfxTransformed, IdentityTakesThePlainBlitAndIgnoresTheBuffer) {
  const auto shapes = BuildShapeFile({FrameFromPicture(0, 0, {{1, 2}})});
  Canvas c(4, 1);
  // Angle 0 with both scales at one needs no turned copy of the frame, which is why a null work
  // buffer is acceptable in this call.
  EXPECT_EQ(BlitShapeTransformed(&c.view, shapes.data(), 0, 1, 0, nullptr, 0, kFixedOne, kFixedOne, 0), kVfxDone);
  EXPECT_EQ(c.At(1, 0), 1);
  EXPECT_EQ(c.At(2, 0), 2);
}

TEST(VfxGlyph, NullTableCopiesBackgroundTooAndTablesSkip255) {
  const auto font = BuildFont(2, {{'a', {2, {0, 255, 1, 0}}}, {0xC9, {1, {0, 0}}}});
  Canvas c(6, 2, 7);
  EXPECT_EQ(DrawGlyph(&c.view, 0, 0, font.data(), 'a', nullptr), 2);
  EXPECT_EQ(c.At(1, 0), 255);
  u8 colours[256];
  // Every shade but 0 now maps to 255, so shade 1 is left undrawn although the glyph has it. A
  // pixel is skipped when its translated value is 255.
  std::memset(colours, 255, sizeof colours);
  colours[0] = 40;
  EXPECT_EQ(DrawGlyph(&c.view, 3, 0, font.data(), 'a', colours), 2);
  EXPECT_EQ(c.At(3, 0), 40);
  EXPECT_EQ(c.At(4, 0), 7);  // background: not drawn
  EXPECT_EQ(c.At(3, 1), 7);  // the second shade maps to 255 here
  EXPECT_EQ(DrawGlyph(&c.view, 5, 0, font.data(), 'b', colours), 0);  // width 0
  // The return value is how far to advance, so it must not depend on clipping.
  EXPECT_EQ(DrawGlyph(&c.view, 40, 0, font.data(), 'a', colours), 2);  // clipped away, width all the same
  EXPECT_EQ(GetGlyphWidth(font.data(), 0xC9), 1u);
  EXPECT_EQ(GetFontHeight(font.data()), 2u);
}

TEST(VfxGlyph, StringsReadTheirBytesUnsignedAndEmptyTextDrawsNothing) {
  // The glyph for byte 0 is one pixel wide on purpose: if the terminator of the empty string were
  // drawn, column 0 would be painted.
  const auto font = BuildFont(1, {{0, {1, {0}}}, {'x', {1, {0}}}, {0xE9, {2, {0, 0}}}});
  u8 colours[256];
  std::memset(colours, 255, sizeof colours);
  colours[0] = 3;
  Canvas c(8, 1);
  DrawString(&c.view, 0, 0, font.data(), "", colours);
  EXPECT_TRUE(Painted(c).empty());
  // Widths 1, 2 and 1 starting at column 1 fill columns 1..4. As a signed char, 0xE9 would be -23
  // and index in front of the glyph table.
  DrawString(&c.view, 1, 0, font.data(), "x\xE9x", colours);
  EXPECT_EQ(Painted(c), (PixelSet{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST(VfxValidation, ShapeFiles) {
  // The valid file shares an image between its first and last entries and includes a frame without
  // rows and one without columns; neither emptiness nor sharing makes a file invalid.
  const auto good = BuildShapeFile({RunAndLiteralFrame(), FrameImage{0, 1, 0, 0, {}}, FrameImage{5, 0, 4, 3, {}}}, {0, 1, 2, 0});
  EXPECT_TRUE(IsShapeFileValidYN(good.data(), static_cast<u32>(good.size())));
  EXPECT_TRUE(IsShapeFileValidYN(BuildShapeFile({}).data(), 8));

  struct Case {
    const char* what;
    std::vector<u8> file;
  };
  std::vector<Case> bad;
  bad.push_back({"cut short", std::vector<u8>(good.begin(), good.end() - 1)});
  bad.push_back({"header only", std::vector<u8>(good.begin(), good.begin() + 4)});
  auto manyFrames = good;
  // At eight bytes per table entry this count needs 2^32 bytes, which is 0 in 32-bit arithmetic,
  // so the size check must not be made on a wrapped product.
  shapefix::PutU32(manyFrames, 4, 0x20000000);
  bad.push_back({"frame table past the end", manyFrames});
  auto farFrame = good;
  // Leaves 23 bytes from the frame's offset to the end of the file, one fewer than its header
  // takes.
  shapefix::PutU32(farFrame, 8, static_cast<u32>(good.size() - 23));
  bad.push_back({"frame header past the end", farFrame});
  bad.push_back({"run past x1", BuildShapeFile({FrameImage{0, 0, 2, 0, {{8, 1}}}})});
  bad.push_back({"literal past x1", BuildShapeFile({FrameImage{0, 0, 1, 0, {{1, 1, 5, 1, 2}}}})});
  bad.push_back({"literal bytes past the end", std::vector<u8>{0, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               9, 0, 0, 0, 0, 0, 0, 0, 0x0B, 1, 2}});
  // Rows 0..2 are declared but just two are supplied, so a reader looking for the third would run
  // past the data.
  bad.push_back({"fewer rows than y0..y1", BuildShapeFile({FrameImage{0, 0, 3, 2, {{2, 1}, {2, 1}}}})});
  for (const Case& c : bad) EXPECT_FALSE(IsShapeFileValidYN(c.file.data(), static_cast<u32>(c.file.size()))) << c.what;
  EXPECT_FALSE(IsShapeFileValidYN(nullptr, 0));
}

TEST(VfxValidation, Fonts) {
  // The glyph is 3 wide and 9 high, hence 27 bytes. Removing one byte from the file must make it
  // invalid.
  const auto good = BuildFont(9, {{'A', {3, std::vector<u8>(27, 0)}}});
  EXPECT_TRUE(IsFontFileValidYN(good.data(), static_cast<u32>(good.size())));
  EXPECT_FALSE(IsFontFileValidYN(good.data(), static_cast<u32>(good.size() - 1)));
  // The glyph offsets start at byte 16 and take 256 * 4 bytes, 1040 in all; one byte less cannot
  // hold the table.
  EXPECT_FALSE(IsFontFileValidYN(good.data(), 1039));
  auto farGlyph = good;
  shapefix::PutU32(farGlyph, 16 + 4 * 'B', static_cast<u32>(good.size() - 3));
  EXPECT_FALSE(IsFontFileValidYN(farGlyph.data(), static_cast<u32>(farGlyph.size())));
  auto huge = good;
  shapefix::PutU32(huge, 8, 0x7FFFFFFF);
  EXPECT_FALSE(IsFontFileValidYN(huge.data(), static_cast<u32>(huge.size())));
}

}  // namespace
