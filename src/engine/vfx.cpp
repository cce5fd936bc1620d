/*
 * Draws into 8-bit bitmaps through clipped viewports: run-coded shapes (plain, colour-remapped, or
 * turned and scaled), lines, fills, rectangle copies and font text. A drawing call first has
 * ClipOf cut the viewport to its bitmap, then moves its coordinates by the viewport's corner and
 * writes just the pixels inside that clip. A turned or scaled shape is first drawn upright into a
 * work bitmap supplied by the caller and then sampled from there, row by row. Remapped blits read
 * the shared gShapeRemapTable, so SetShapeRemapTable has to run before them. The drawing code is
 * given no file size; the two validity tests are the place where offsets, runs and glyphs are held
 * against it.
 */
#include "engine/vfx.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/debuglog.h"

// Indexed by the colour in the art, gives the colour to draw. It starts zeroed, so a remapped blit
// made before it is filled draws its pixels in colour 0.
u8 gShapeRemapTable[256];

namespace {

// Sanity limits of a font: any real font is far smaller, and text layout stays inside i32.
constexpr u32 kMaxFontHeight = 4096;
constexpr u32 kMaxGlyphWidth = 4096;

constexpr i64 kHalf = 32768;        // one half in 16.16
// Starting at one half instead of zero makes the minor coordinate round to the nearest pixel, so a
// line steps halfway between two columns or rows and not just at the end.
constexpr u64 kAccumulatorStart = u64{1} << 31;  // one half of the line's 32-bit accumulator

// cos(i / 10 degrees) in 16.16, rounded to the nearest integer.
constexpr i32 kCosTable[kCosTableSize] = {
    65536, 65536, 65536, 65535, 65534, 65534, 65532, 65531, 65530, 65528,
    65526, 65524, 65522, 65519, 65516, 65514, 65510, 65507, 65504, 65500,
    65496, 65492, 65488, 65483, 65479, 65474, 65469, 65463, 65458, 65452,
    65446, 65440, 65434, 65427, 65421, 65414, 65407, 65399, 65392, 65384,
    65376, 65368, 65360, 65352, 65343, 65334, 65325, 65316, 65306, 65296,
    65287, 65277, 65266, 65256, 65245, 65234, 65223, 65212, 65201, 65189,
    65177, 65165, 65153, 65140, 65128, 65115, 65102, 65088, 65075, 65061,
    65048, 65033, 65019, 65005, 64990, 64975, 64960, 64945, 64930, 64914,
    64898, 64882, 64866, 64850, 64833, 64816, 64799, 64782, 64765, 64747,
    64729, 64711, 64693, 64675, 64656, 64637, 64618, 64599, 64580, 64560,
    64540, 64520, 64500, 64480, 64459, 64439, 64418, 64397, 64375, 64354,
    64332, 64310, 64288, 64266, 64243, 64220, 64197, 64174, 64151, 64128,
    64104, 64080, 64056, 64032, 64007, 63983, 63958, 63933, 63907, 63882,
    63856, 63830, 63804, 63778, 63752, 63725, 63698, 63671, 63644, 63617,
    63589, 63562, 63534, 63505, 63477, 63449, 63420, 63391, 63362, 63332,
    63303, 63273, 63243, 63213, 63183, 63152, 63122, 63091, 63060, 63029,
    62997, 62966, 62934, 62902, 62870, 62837, 62805, 62772, 62739, 62706,
    62672, 62639, 62605, 62571, 62537, 62503, 62468, 62434, 62399, 62364,
    62328, 62293, 62257, 62222, 62186, 62149, 62113, 62076, 62040, 62003,
    61966, 61928, 61891, 61853, 61815, 61777, 61739, 61700, 61662, 61623,
    61584, 61544, 61505, 61465, 61426, 61386, 61346, 61305, 61265, 61224,
    61183, 61142, 61101, 61059, 61018, 60976, 60934, 60892, 60849, 60807,
    60764, 60721, 60678, 60635, 60591, 60547, 60504, 60459, 60415, 60371,
    60326, 60281, 60236, 60191, 60146, 60100, 60055, 60009, 59963, 59917,
    59870, 59824, 59777, 59730, 59683, 59635, 59588, 59540, 59492, 59444,
    59396, 59347, 59299, 59250, 59201, 59152, 59102, 59053, 59003, 58953,
    58903, 58853, 58803, 58752, 58701, 58650, 58599, 58548, 58497, 58445,
    58393, 58341, 58289, 58236, 58184, 58131, 58078, 58025, 57972, 57918,
    57865, 57811, 57757, 57703, 57649, 57594, 57539, 57485, 57430, 57374,
    57319, 57264, 57208, 57152, 57096, 57040, 56983, 56927, 56870, 56813,
    56756, 56699, 56641, 56583, 56526, 56468, 56410, 56351, 56293, 56234,
    56175, 56116, 56057, 55998, 55938, 55879, 55819, 55759, 55699, 55638,
    55578, 55517, 55456, 55395, 55334, 55273, 55211, 55149, 55087, 55025,
    54963, 54901, 54838, 54775, 54713, 54650, 54586, 54523, 54459, 54396,
    54332, 54268, 54204, 54139, 54075, 54010, 53945, 53880, 53815, 53749,
    53684, 53618, 53552, 53486, 53420, 53354, 53287, 53221, 53154, 53087,
    53020, 52952, 52885, 52817, 52750, 52682, 52613, 52545, 52477, 52408,
    52339, 52270, 52201, 52132, 52063, 51993, 51923, 51854, 51784, 51713,
    51643, 51573, 51502, 51431, 51360, 51289, 51218, 51146, 51075, 51003,
    50931, 50859, 50787, 50714, 50642, 50569, 50496, 50423, 50350, 50277,
    50203, 50130, 50056, 49982, 49908, 49834, 49760, 49685, 49610, 49536,
    49461, 49386, 49310, 49235, 49159, 49084, 49008, 48932, 48856, 48779,
    48703, 48626, 48549, 48472, 48395, 48318, 48241, 48163, 48086, 48008,
    47930, 47852, 47774, 47695, 47617, 47538, 47459, 47380, 47301, 47222,
    47143, 47063, 46983, 46904, 46824, 46744, 46663, 46583, 46502, 46422,
    46341, 46260, 46179, 46098, 46016, 45935, 45853, 45771, 45689, 45607,
    45525, 45443, 45360, 45278, 45195, 45112, 45029, 44946, 44862, 44779,
    44695, 44612, 44528, 44444, 44360, 44275, 44191, 44107, 44022, 43937,
    43852, 43767, 43682, 43597, 43511, 43425, 43340, 43254, 43168, 43082,
    42995, 42909, 42823, 42736, 42649, 42562, 42475, 42388, 42301, 42213,
    42126, 42038, 41950, 41862, 41774, 41686, 41598, 41509, 41421, 41332,
    41243, 41154, 41065, 40976, 40887, 40797, 40708, 40618, 40528, 40438,
    40348, 40258, 40167, 40077, 39986, 39896, 39805, 39714, 39623, 39532,
    39441, 39349, 39258, 39166, 39074, 38982, 38890, 38798, 38706, 38614,
    38521, 38428, 38336, 38243, 38150, 38057, 37964, 37870, 37777, 37684,
    37590, 37496, 37402, 37308, 37214, 37120, 37026, 36931, 36837, 36742,
    36647, 36552, 36457, 36362, 36267, 36172, 36076, 35981, 35885, 35789,
    35693, 35597, 35501, 35405, 35309, 35212, 35116, 35019, 34923, 34826,
    34729, 34632, 34535, 34437, 34340, 34242, 34145, 34047, 33949, 33852,
    33754, 33655, 33557, 33459, 33361, 33262, 33163, 33065, 32966, 32867,
    32768, 32669, 32570, 32470, 32371, 32271, 32172, 32072, 31972, 31872,
    31772, 31672, 31572, 31472, 31372, 31271, 31171, 31070, 30969, 30868,
    30767, 30666, 30565, 30464, 30363, 30261, 30160, 30058, 29956, 29855,
    29753, 29651, 29549, 29447, 29344, 29242, 29140, 29037, 28935, 28832,
    28729, 28626, 28523, 28420, 28317, 28214, 28111, 28007, 27904, 27800,
    27697, 27593, 27489, 27385, 27281, 27177, 27073, 26969, 26865, 26760,
    26656, 26551, 26447, 26342, 26237, 26132, 26027, 25922, 25817, 25712,
    25607, 25502, 25396, 25291, 25185, 25080, 24974, 24868, 24762, 24656,
    24550, 24444, 24338, 24232, 24125, 24019, 23913, 23806, 23699, 23593,
    23486, 23379, 23272, 23165, 23058, 22951, 22844, 22737, 22629, 22522,
    22415, 22307, 22200, 22092, 21984, 21876, 21769, 21661, 21553, 21445,
    21336, 21228, 21120, 21012, 20903, 20795, 20686, 20578, 20469, 20360,
    20252, 20143, 20034, 19925, 19816, 19707, 19598, 19489, 19380, 19270,
    19161, 19051, 18942, 18832, 18723, 18613, 18504, 18394, 18284, 18174,
    18064, 17954, 17844, 17734, 17624, 17514, 17403, 17293, 17183, 17072,
    16962, 16851, 16741, 16630, 16520, 16409, 16298, 16187, 16076, 15966,
    15855, 15744, 15633, 15521, 15410, 15299, 15188, 15077, 14965, 14854,
    14742, 14631, 14519, 14408, 14296, 14185, 14073, 13961, 13849, 13738,
    13626, 13514, 13402, 13290, 13178, 13066, 12954, 12842, 12729, 12617,
    12505, 12393, 12280, 12168, 12055, 11943, 11831, 11718, 11605, 11493,
    11380, 11268, 11155, 11042, 10929, 10817, 10704, 10591, 10478, 10365,
    10252, 10139, 10026, 9913, 9800, 9687, 9574, 9461, 9347, 9234,
    9121, 9008, 8894, 8781, 8668, 8554, 8441, 8327, 8214, 8100,
    7987, 7873, 7760, 7646, 7533, 7419, 7305, 7192, 7078, 6964,
    6850, 6737, 6623, 6509, 6395, 6281, 6167, 6054, 5940, 5826,
    5712, 5598, 5484, 5370, 5256, 5142, 5028, 4914, 4800, 4686,
    4572, 4457, 4343, 4229, 4115, 4001, 3887, 3773, 3658, 3544,
    3430, 3316, 3201, 3087, 2973, 2859, 2744, 2630, 2516, 2401,
    2287, 2173, 2059, 1944, 1830, 1716, 1601, 1487, 1372, 1258,
    1144, 1029, 915, 801, 686, 572, 458, 343, 229, 114,
    0,
};

// Offsets in shape and font files need not be aligned for T, so the bytes are copied out instead
// of being read through a cast pointer. The caller must know that sizeof(T) bytes are there.
template <class T>
T ReadAt(const u8* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The effective clip rectangle of a viewport, in bitmap pixels.
struct ClipRec {
  // Right and bottom are inclusive: they name the last column and row that may be written. The
  // fields are i64 so that sums of i32 coordinates and viewport corners compare without overflow.
  i64 left, top, right, bottom;
};

// Fills clip only as far as the tests get: on kVfxBadBitmap it is unset, so callers return the
// result at once and never look at the rectangle. The viewport itself is left as it is, even where
// it sticks out of the bitmap.
i32 ClipOf(const ViewportRec* view, ClipRec* clip) {
  if (view == nullptr || view->bitmap == nullptr || view->bitmap->pixels == nullptr) return kVfxBadBitmap;
  const BitmapRec& bitmap = *view->bitmap;
  // maxX and maxY are the last valid indices, so 0 means one pixel and -1 means none. Widening
  // before the + 1 keeps INT32_MAX from overflowing.
  if (i64{bitmap.maxX} + 1 <= 0 || i64{bitmap.maxY} + 1 <= 0) return kVfxBadBitmap;
  // Only the clip moves to the bitmap's edge; drawing still counts from view->x0. With x0 = -10, a
  // pixel at x = 12 lands in bitmap column 2.
  clip->left = std::max<i64>(view->x0, 0);
  clip->top = std::max<i64>(view->y0, 0);
  clip->right = std::min<i64>(view->x1, bitmap.maxX);
  clip->bottom = std::min<i64>(view->y1, bitmap.maxY);
  if (clip->right < clip->left || clip->bottom < clip->top) return kVfxEmptyClip;
  return kVfxDone;
}

// Rows are stored without padding, so the distance between two rows is the width in bytes: maxX
// 639 gives 640.
i64 PitchOf(const ViewportRec* view) { return i64{view->bitmap->maxX} + 1; }

// Does no bounds test. x and y are bitmap coordinates, with the viewport's corner already added,
// and the caller must have clipped them.
u8* PixelAt(const ViewportRec* view, i64 x, i64 y) { return view->bitmap->pixels + y * PitchOf(view) + x; }

// The frame's header, or null (logged) when the frame is not in the table.
const u8* FrameAt(const void* shapes, i32 frame) {
  if (shapes == nullptr) return nullptr;
  const u8* base = static_cast<const u8*>(shapes);
  const u32 count = ReadAt<u32>(base + offsetof(ShapeTableRec, frameCount));
  if (frame < 0 || static_cast<u32>(frame) >= count) {
    DebugPrint("Shape frame %d is not among the %u frames of its table\n", frame, count);
    return nullptr;
  }
  // The entries follow the table header directly, and the first four bytes of an entry are the
  // frame's offset from the start of the table, not from the entry.
  const std::size_t entry = sizeof(ShapeTableRec) + sizeof(ShapeEntryRec) * static_cast<std::size_t>(frame);
  return base + ReadAt<u32>(base + entry);
}

// x1 and y1 are inclusive, so x1 == x0 is still one column wide. A frame with either pair reversed
// has no pixels, and no row data is read for it.
bool HasRowsYN(const ShapeFrameRec& frame) { return frame.x1 >= frame.x0 && frame.y1 >= frame.y0; }

// The four outside bits of a point against a clip rectangle.
u32 OutsideCode(i64 x, i64 y, const ClipRec& clip) {
  // Two points whose codes share a bit lie beyond the same side, so whatever spans them misses the
  // clip. Codes that are both 0 mean that a rectangle with these opposite corners lies wholly
  // inside.
  u32 code = 0;
  if (x < clip.left) code |= 1;
  if (x > clip.right) code |= 2;
  if (y < clip.top) code |= 4;
  if (y > clip.bottom) code |= 8;
  return code;
}

// Moves past one coded row without drawing it.
const u8* SkipRow(const u8* code) {
  for (;;) {
    const u8 c = *code++;
    if (c == kShapeEndOfRow) return code;
    // The upper seven bits hold the count and the lowest bit tells a literal (1) from a run (0).
    const u32 n = c >> 1;
    // The skip code has its low bit set like a literal, so it is tested by name first. Both a skip
    // and a run are followed by one byte, a distance or a colour, while a literal is followed by n
    // bytes.
    if (c == kShapeSkip || (c & 1) == 0) {
      ++code;
    } else {
      code += n;
    }
  }
}

// The choice is made at compile time, so plain drawing pays nothing for the remap lookup.
template <bool kRemap>
u8 Pen(u8 colour) {
  if constexpr (kRemap) return gShapeRemapTable[colour];
  return colour;
}

// Runs in art are mostly short: they are written eight bytes at a time and the rest byte by
// byte, instead of a library call per run.
constexpr std::size_t kWordBytes = 8;

// Writes exactly n bytes and never rounds up to a whole word. 13 bytes become one 8-byte store and
// five single ones; from 32 bytes on memset does the work.
inline void FillBytes(u8* dst, u8 colour, std::size_t n) {
  if (n >= 4 * kWordBytes) {
    std::memset(dst, colour, n);
    return;
  }
  // The multiplication repeats the colour in all eight bytes: 0x2A gives 0x2A2A2A2A2A2A2A2A.
  const u64 word = 0x0101010101010101ULL * colour;
  while (n >= kWordBytes) {
    std::memcpy(dst, &word, kWordBytes);
    dst += kWordBytes;
    n -= kWordBytes;
  }
  for (; n != 0; --n) *dst++ = colour;
}

// Source and target must not overlap, as the pieces go through memcpy. This holds for literals,
// which come from the shape data and go to a bitmap; copies inside one bitmap use memmove in
// CopyViewportRect.
inline void CopyBytes(u8* dst, const u8* src, std::size_t n) {
  if (n >= 4 * kWordBytes) {
    std::memcpy(dst, src, n);
    return;
  }
  while (n >= kWordBytes) {
    std::memcpy(dst, src, kWordBytes);
    dst += kWordBytes;
    src += kWordBytes;
    n -= kWordBytes;
  }
  for (; n != 0; --n) *dst++ = *src++;
}

// Remapped pixels need a table lookup each, so just the plain variant can copy whole words.
template <bool kRemap>
void CopyLiteral(u8* dst, const u8* src, std::size_t n) {
  if constexpr (kRemap) {
    for (std::size_t i = 0; i < n; ++i) dst[i] = gShapeRemapTable[src[i]];
  } else {
    CopyBytes(dst, src, n);
  }
}

// One row of a frame that lies wholly inside the clip rectangle: no tests.
template <bool kRemap>
const u8* DrawRowFast(const u8* code, u8* dst) {
  for (;;) {
    const u8 c = *code++;
    const std::size_t n = c >> 1;
    // A count of 0 is left to the end-of-row and skip codes, so a single test sorts out both and
    // the common run and literal path stays short.
    if (n == 0) {
      if (c == kShapeEndOfRow) return code;
      // Skipped pixels are not written, which is how shapes show the background through their
      // gaps.
      dst += *code++;
      continue;
    }
    if (c & 1) {
      CopyLiteral<kRemap>(dst, code, n);
      code += n;
    } else {
      FillBytes(dst, Pen<kRemap>(*code++), n);
    }
    dst += n;
  }
}

// One row cut to the columns left..right; column is where the row starts on the bitmap.
template <bool kRemap>
const u8* DrawRowClipped(const u8* code, u8* row, i64 column, i64 left, i64 right) {
  // Works with absolute bitmap columns: row must point at column 0 of the bitmap, unlike the dst
  // of DrawRowFast, which points at the frame's first pixel.
  for (;;) {
    const u8 c = *code++;
    const u32 n = c >> 1;
    if (n == 0) {
      if (c == kShapeEndOfRow) return code;
      column += *code++;
      continue;
    }
    // The part of the run to draw, both ends inclusive; from > to means none of it is visible. A
    // run of 5 at column 10 with the clip 12..13 gives from = 12 and to = 13.
    const i64 from = std::max(column, left);
    const i64 to = std::min(column + n - 1, right);
    if (c & 1) {
      // A literal cut on the left must drop as many source bytes as columns: in the case from =
      // 12, column = 10 the copy starts at code + 2 and takes 2 bytes.
      if (from <= to) CopyLiteral<kRemap>(row + from, code + (from - column), static_cast<std::size_t>(to - from + 1));
      // The code pointer moves by the full count even when nothing was drawn, and decoding goes on
      // past the right edge, because the next row starts right after this row's end code.
      code += n;
    } else {
      const u8 colour = *code++;
      if (from <= to) FillBytes(row + from, Pen<kRemap>(colour), static_cast<std::size_t>(to - from + 1));
    }
    column += n;
  }
}

// Shared body of BlitShape and BlitShapeRemapped. x and y place the frame's origin in the
// viewport, and the header's x0 and y0, which may be negative, lead from there to the first pixel.
template <bool kRemap>
i32 Blit(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y) {
  ClipRec clip;
  if (const i32 result = ClipOf(view, &clip); result != kVfxDone) return result;
  const u8* data = FrameAt(shapes, frame);
  if (data == nullptr) return kVfxEmptyFrame;
  const auto header = ReadAt<ShapeFrameRec>(data);
  const i64 left = i64{x} + view->x0 + header.x0;
  const i64 top = i64{y} + view->y0 + header.y0;
  const i64 right = i64{x} + view->x0 + header.x1;
  const i64 bottom = i64{y} + view->y0 + header.y1;
  if (right < left || bottom < top) return kVfxEmptyFrame;
  const u32 topLeft = OutsideCode(left, top, clip);
  const u32 bottomRight = OutsideCode(right, bottom, clip);
  // A shared bit means the whole frame lies beyond one side of the clip. A frame that passes this
  // test touches the clip in at least one pixel of its rectangle.
  if ((topLeft & bottomRight) != 0) return kVfxOutside;

  const u8* code = data + sizeof(ShapeFrameRec);
  if ((topLeft | bottomRight) == 0) {
    for (i64 row = top; row <= bottom; ++row) code = DrawRowFast<kRemap>(code, PixelAt(view, left, row));
    return kVfxDone;
  }
  // Rows have varying coded lengths and no index, so those above the clip must be walked to find
  // where the first visible row starts. Rows below the clip are never read.
  for (i64 row = top; row < clip.top; ++row) code = SkipRow(code);
  const i64 last = std::min(bottom, clip.bottom);
  for (i64 row = std::max(top, clip.top); row <= last; ++row) {
    code = DrawRowClipped<kRemap>(code, PixelAt(view, 0, row), left, clip.left, clip.right);
  }
  return kVfxDone;
}

// Walks the rows of a frame from byte pos of the file; false when they leave the file or a run
// or literal leaves the frame's columns.
bool RowsFitYN(const u8* file, u32 size, u64 pos, const ShapeFrameRec& frame) {
  // Computed in i64, as the header fields come straight from the file and their difference may not
  // fit in i32.
  const i64 width = i64{frame.x1} - frame.x0 + 1;
  const i64 rows = i64{frame.y1} - frame.y0 + 1;
  for (i64 r = 0; r < rows; ++r) {
    i64 column = 0;
    for (;;) {
      // pos is tested before each read, so a file that ends in the middle of a row, before its end
      // code, is refused.
      if (pos >= size) return false;
      const u8 c = file[pos++];
      if (c == kShapeEndOfRow) break;
      const u32 n = c >> 1;
      if (c == kShapeSkip) {
        if (pos >= size) return false;
        // A skip may carry the column past the right edge, since it draws nothing; a run or
        // literal after it is then refused by the width test below.
        column += file[pos++];
        continue;
      }
      // A literal has n bytes of pixels, a run one byte of colour. pos may equal size here; the
      // loop's first test then refuses the file, because the end code is still to come.
      pos += (c & 1) ? n : 1;
      if (pos > size) return false;
      column += n;
      if (column > width) return false;
    }
  }
  return true;
}

// The index range of a line's points, one axis at a time.
struct LineRec {
  // The major axis is the longer one: point i is i steps along it, and MinorOffset(i) steps along
  // the other. Both steps are 1 or -1, so the offsets themselves are never negative.
  i64 majorStart, majorStep, minorStart, minorStep;
  i64 major, minor;
  u64 slope;  // 32-bit fraction of a minor step per major step
  // At 45 degrees the slope would be exactly 2^32, which does not fit the 32-bit fraction, so
  // these lines bypass the accumulator.
  bool diagonal;
};

// The minor offset of point i: the carries of an accumulator that starts at one half.
i64 MinorOffset(const LineRec& line, i64 i) {
  if (line.diagonal) return i;
  // For major 4 and minor 1 the slope is 2^30 and points 0..4 have offsets 0, 0, 1, 1, 1. The
  // product of two values just below 2^32 plus the starting half may pass 64 bits, hence the
  // 128-bit sum.
  return static_cast<i64>((static_cast<unsigned __int128>(kAccumulatorStart) + static_cast<unsigned __int128>(i) * line.slope) >> 32);
}

// The first point whose minor offset reaches k (k >= 1), or major + 1 when none does.
i64 FirstIndexReaching(const LineRec& line, i64 k) {
  if (line.diagonal) return k;
  if (line.slope == 0) return line.major + 1;
  // Solves MinorOffset(i) >= k for the smallest i, rounding the division up. With slope 2^30 and k
  // = 1, need is 2^31 and the result is 2, the first point with offset 1.
  const unsigned __int128 need = (static_cast<unsigned __int128>(k) << 32) - kAccumulatorStart;
  return static_cast<i64>((need + line.slope - 1) / line.slope);
}

// The last point whose minor offset is at most k (k >= 0).
i64 LastIndexWithin(const LineRec& line, i64 k) {
  // The minor offset never exceeds line.minor within the line, so such a k cuts nothing off and
  // the last point stands.
  if (k >= line.minor) return line.major;
  if (line.diagonal) return k;
  if (line.slope == 0) return line.major;
  // The largest accumulator total that has not yet reached k + 1, divided with rounding down. With
  // slope 2^30 and k = 0 this is (2^31 - 1) / 2^30 = 1, just before the step that
  // FirstIndexReaching finds at 2.
  const unsigned __int128 limit = (static_cast<unsigned __int128>(k + 1) << 32) - kAccumulatorStart - 1;
  return static_cast<i64>(limit / line.slope);
}

// The index range [lo, hi] of the points of start + i * step (i in 0..count) inside [low, high].
void CutIndexRange(i64 start, i64 step, i64 low, i64 high, i64* lo, i64* hi) {
  // Narrows *lo and *hi and never widens them, so the caller sets them to the full range first and
  // must check afterwards for lo > hi. Going down from 10 with low 4 and high 8 gives indices
  // 2..6.
  if (step > 0) {
    *lo = std::max(*lo, low - start);
    *hi = std::min(*hi, high - start);
  } else {
    *lo = std::max(*lo, start - high);
    *hi = std::min(*hi, start - low);
  }
}

// Horizontal and vertical lines, with a and b in either order and both ends drawn. A line whose
// ends coincide arrives here too and becomes one pixel.
i32 DrawStraightSpan(ViewportRec* view, i64 fixed, i64 a, i64 b, bool vertical, const ClipRec& clip, u8 colour) {
  const i64 fixedLow = vertical ? clip.left : clip.top;
  const i64 fixedHigh = vertical ? clip.right : clip.bottom;
  if (fixed < fixedLow || fixed > fixedHigh) return kVfxOutside;
  const i64 from = std::max(std::min(a, b), vertical ? clip.top : clip.left);
  const i64 to = std::min(std::max(a, b), vertical ? clip.bottom : clip.right);
  if (from > to) return kVfxOutside;
  for (i64 i = from; i <= to; ++i) {
    *(vertical ? PixelAt(view, fixed, i) : PixelAt(view, i, fixed)) = colour;
  }
  return kVfxDone;
}

// Zero gives 1. DrawLine sends lines with dx or dy of zero to DrawStraightSpan first, so its steps
// come from nonzero differences.
i64 Sign(i64 v) { return v < 0 ? -1 : 1; }

// Turns 16.16 into a whole number, with ties going up: 1.5 gives 2 and -1.5 gives -1.
i64 FixedRound(__int128 v) { return static_cast<i64>((v + kHalf) >> 16); }

}  // namespace

// Checks the table, then every distinct frame's header and coded rows, so that later drawing can
// follow them without knowing the file's size.
bool IsShapeFileValidYN(const void* data, u32 size) {
  if (data == nullptr || size < sizeof(ShapeTableRec)) return false;
  const u8* file = static_cast<const u8*>(data);
  const u32 count = ReadAt<u32>(file + offsetof(ShapeTableRec, frameCount));
  // Must come before the offsets are read and the vector is sized: it limits count by the real
  // file size, and the u64 product cannot wrap for a huge count.
  if (sizeof(ShapeTableRec) + u64{count} * sizeof(ShapeEntryRec) > size) return false;
  std::vector<u32> offsets(count);
  for (u32 i = 0; i < count; ++i) offsets[i] = ReadAt<u32>(file + sizeof(ShapeTableRec) + u64{i} * sizeof(ShapeEntryRec));
  // Entries may share one frame. Sorting brings equal offsets together for unique, so shared data
  // is walked once, however many entries point to it.
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  for (const u32 offset : offsets) {
    if (u64{offset} + sizeof(ShapeFrameRec) > size) return false;
    const auto frame = ReadAt<ShapeFrameRec>(file + offset);
    // A frame without pixels needs no rows, so nothing behind its header is checked; the drawing
    // functions leave such a frame before they read any code.
    if (!HasRowsYN(frame)) continue;
    if (!RowsFitYN(file, size, u64{offset} + sizeof(ShapeFrameRec), frame)) return false;
  }
  return true;
}

bool IsFontFileValidYN(const void* data, u32 size) {
  if (data == nullptr || size < sizeof(FontHeaderRec)) return false;
  const u8* file = static_cast<const u8*>(data);
  const auto header = ReadAt<FontHeaderRec>(file);
  if (header.height > kMaxFontHeight) return false;
  // Each glyph must be valid, including codes that no text uses, because GlyphOf looks up any code
  // without a test. A glyph is a 32-bit width followed by width * height bytes, one per pixel.
  for (const u32 offset : header.glyphOffsets) {
    if (u64{offset} + sizeof(u32) > size) return false;
    const u32 width = ReadAt<u32>(file + offset);
    // With both limits at 4096 a glyph has at most 16,777,216 pixels.
    if (width > kMaxGlyphWidth) return false;
    if (u64{offset} + sizeof(u32) + u64{width} * header.height > size) return false;
  }
  return true;
}

i32 PutPixel(ViewportRec* view, i32 x, i32 y, i32 colour) {
  ClipRec clip;
  if (const i32 result = ClipOf(view, &clip); result != kVfxDone) return result;
  const i64 bx = i64{x} + view->x0;
  const i64 by = i64{y} + view->y0;
  if (OutsideCode(bx, by, clip) != 0) return kVfxOutside;
  u8* pixel = PixelAt(view, bx, by);
  // The colour that was there is handed back, so a caller can restore the pixel later.
  const u8 old = *pixel;
  *pixel = static_cast<u8>(colour);
  return old;
}

i32 DrawLine(ViewportRec* view, i32 xa, i32 ya, i32 xb, i32 yb, i32 mode, i32 value) {
  ClipRec clip;
  if (const i32 result = ClipOf(view, &clip); result != kVfxDone) return result;
  if (mode != 0) return kVfxDone;
  const u8 colour = static_cast<u8>(value);
  const i64 ax = i64{xa} + view->x0, ay = i64{ya} + view->y0;
  const i64 bx = i64{xb} + view->x0, by = i64{yb} + view->y0;
  const i64 dx = bx - ax, dy = by - ay;
  // A zero difference must leave here: the code below relies on both differences being nonzero for
  // its steps and on a nonzero major length for its division.
  if (dx == 0) return DrawStraightSpan(view, ax, ay, by, true, clip, colour);
  if (dy == 0) return DrawStraightSpan(view, ay, ax, bx, false, clip, colour);

  // Stepping along the longer axis gives one pixel per step without gaps. Equal lengths count as
  // x-major and take the diagonal path.
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  LineRec line{};
  line.major = xMajor ? std::abs(dx) : std::abs(dy);
  line.minor = xMajor ? std::abs(dy) : std::abs(dx);
  line.majorStart = xMajor ? ax : ay;
  line.majorStep = Sign(xMajor ? dx : dy);
  line.minorStart = xMajor ? ay : ax;
  line.minorStep = Sign(xMajor ? dy : dx);
  line.diagonal = line.minor == line.major;
  line.slope = line.diagonal ? 0xFFFFFFFFu
                             : static_cast<u64>((static_cast<unsigned __int128>(line.minor) << 32) / static_cast<u64>(line.major));

  // The points inside the clip rectangle form one run of indices; find its ends.
  i64 lo = 0, hi = line.major;
  CutIndexRange(line.majorStart, line.majorStep, xMajor ? clip.left : clip.top, xMajor ? clip.right : clip.bottom, &lo, &hi);
  // Clipping on the minor axis is first done in minor offsets and then turned into point indices,
  // as several points can share one offset.
  i64 kLo = 0, kHi = line.minor;
  CutIndexRange(line.minorStart, line.minorStep, xMajor ? clip.top : clip.left, xMajor ? clip.bottom : clip.right, &kLo, &kHi);
  if (kLo > kHi) return kVfxOutside;
  if (kLo > 0) lo = std::max(lo, FirstIndexReaching(line, kLo));
  hi = std::min(hi, LastIndexWithin(line, kHi));
  if (lo > hi) return kVfxOutside;

  // Starts at the first visible point with the state the walk from point 0 would have there, so a
  // clipped line covers the same pixels as the unclipped one and does not shift at the clip's
  // edge.
  i64 majorPos = line.majorStart + lo * line.majorStep;
  i64 minorPos = line.minorStart + MinorOffset(line, lo) * line.minorStep;
  // Keeps the low 32 bits, the fraction at point lo; the whole steps are already in minorPos.
  u32 accumulator = static_cast<u32>(kAccumulatorStart + static_cast<u64>(lo) * line.slope);
  for (i64 i = lo; i <= hi; ++i) {
    *(xMajor ? PixelAt(view, majorPos, minorPos) : PixelAt(view, minorPos, majorPos)) = colour;
    majorPos += line.majorStep;
    if (line.diagonal) {
      minorPos += line.minorStep;
      continue;
    }
    // The sum is formed in 64 bits so that the carry out of the 32-bit fraction shows up in bit
    // 32; that carry is the step on the minor axis.
    const u64 sum = u64{accumulator} + line.slope;
    if (sum >> 32) minorPos += line.minorStep;
    accumulator = static_cast<u32>(sum);
  }
  return kVfxDone;
}

i32 FillViewport(ViewportRec* view, i32 colour) {
  ClipRec clip;
  if (const i32 result = ClipOf(view, &clip); result != kVfxDone) return result;
  const std::size_t width = static_cast<std::size_t>(clip.right - clip.left + 1);
  // Filled row by row, because the clip may be narrower than the bitmap and the pixels on both
  // sides of it must stay.
  for (i64 row = clip.top; row <= clip.bottom; ++row) std::memset(PixelAt(view, clip.left, row), static_cast<u8>(colour), width);
  return kVfxDone;
}

// (sx, sy) and (tx, ty) are a pair of points that fall on each other, not the corner of a limited
// area: whatever overlaps after this alignment is copied. With both viewports 0..99, sx = 10 and
// tx = 4, source columns 6..99 go to target columns 0..93.
i32 CopyViewportRect(ViewportRec* source, i32 sx, i32 sy, ViewportRec* target, i32 tx, i32 ty, i32 fill) {
  ClipRec from, to;
  if (const i32 result = ClipOf(source, &from); result != kVfxDone) return result;
  if (const i32 result = ClipOf(target, &to); result != kVfxDone) return result;
  // Everything in the source viewport's own coordinates.
  const i64 offsetX = i64{sx} - tx, offsetY = i64{sy} - ty;
  const i64 left = std::max(from.left - source->x0, to.left - target->x0 + offsetX);
  const i64 right = std::min(from.right - source->x0, to.right - target->x0 + offsetX);
  const i64 top = std::max(from.top - source->y0, to.top - target->y0 + offsetY);
  const i64 bottom = std::min(from.bottom - source->y0, to.bottom - target->y0 + offsetY);
  if (right < left || bottom < top) return kVfxOutside;

  const std::size_t width = static_cast<std::size_t>(right - left + 1);
  const i64 sourceX = left + source->x0, targetX = left - offsetX + target->x0;
  const i64 sourceTop = top + source->y0, targetTop = top - offsetY + target->y0;
  const i64 height = bottom - top + 1;
  // A fill of 0..255 paints the target area in that colour and reads no source pixel, though the
  // source still takes part in the clipping. Any other value asks for a copy.
  if (fill >= 0 && fill <= 255) {
    for (i64 r = 0; r < height; ++r) std::memset(PixelAt(target, targetX, targetTop + r), fill, width);
    return kVfxDone;
  }
  // Within a bitmap the rows run away from the target so no row is overwritten before it is
  // read; memmove takes care of the direction inside a row.
  const bool sameBitmap = source->bitmap->pixels == target->bitmap->pixels;
  // When the source lies lower than the target, the top row goes first; otherwise the bottom row
  // does. With equal tops a row is copied onto its own row, so the order does not matter.
  const bool downwards = !sameBitmap || sourceTop > targetTop;
  for (i64 n = 0; n < height; ++n) {
    const i64 r = downwards ? n : height - 1 - n;
    std::memmove(PixelAt(target, targetX, targetTop + r), PixelAt(source, sourceX, sourceTop + r), width);
  }
  return kVfxDone;
}

i32 BlitShape(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y) {
  return Blit<false>(view, shapes, frame, x, y);
}

void SetShapeRemapTable(const u8* table) {
  // Takes a copy of 256 bytes, so the caller may change or free its table afterwards. Null keeps
  // the present table.
  if (table != nullptr) std::memcpy(gShapeRemapTable, table, sizeof gShapeRemapTable);
}

i32 BlitShapeRemapped(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y) {
  return Blit<true>(view, shapes, frame, x, y);
}

namespace {

// A corner of the transformed quadrilateral on the target, with its work-bitmap position.
struct CornerRec {
  i64 x, y, u, v;
};

// One edge of the quadrilateral: x, u and v in 16.16 at its top row and their change per row.
struct EdgeRec {
  // The added half in x, u and v makes a later >> 16 round to the nearest pixel instead of cutting
  // down.
  i64 topRow, bottomRow;
  i64 x, u, v;
  i64 dx, du, dv;
};

// b must lie below a, or the division is by zero; EdgeChain calls this just for such pairs. From
// (10, 0) to (13, 2) x grows by 1.5 per row, so row 1 lies at 11.5 and, with the half, gives
// column 12.
EdgeRec MakeEdge(const CornerRec& a, const CornerRec& b) {
  const i64 rows = b.y - a.y;
  return {a.y, b.y, (a.x << 16) + kHalf, (a.u << 16) + kHalf, (a.v << 16) + kHalf,
          (b.x - a.x) * kFixedOne / rows, (b.u - a.u) * kFixedOne / rows, (b.v - a.v) * kFixedOne / rows};
}

// The edges from the top corner to the bottom one, walking the corners in one direction.
std::vector<EdgeRec> EdgeChain(const CornerRec (&corners)[4], int top, int direction) {
  std::vector<EdgeRec> chain;
  int at = top;
  for (int n = 0; n < 4; ++n) {
    // The + 4 keeps the index from going negative: from corner 0 in direction -1 the next is
    // corner 3.
    const int next = (at + direction + 4) % 4;
    // A corner higher up belongs to the way back, which the chain in the other direction covers.
    // Level sides are passed without an edge, as they have no rows to interpolate over.
    if (corners[next].y < corners[at].y) break;
    if (corners[next].y > corners[at].y) chain.push_back(MakeEdge(corners[at], corners[next]));
    at = next;
  }
  return chain;
}

// The edge of a chain that serves a row: an edge from its top row up to (not including) its
// bottom row, the last edge down to its bottom row.
const EdgeRec* EdgeForRow(const std::vector<EdgeRec>& chain, i64 row) {
  for (const EdgeRec& edge : chain) {
    if (row >= edge.topRow && (row < edge.bottomRow || &edge == &chain.back())) return &edge;
  }
  return nullptr;
}

struct SpanEndRec {
  i64 x, u, v;
};

// Computed from the edge's top row each time instead of added up row by row, so rows cut off above
// the clip need no stepping.
SpanEndRec EdgeAt(const EdgeRec& edge, i64 row) {
  const i64 k = row - edge.topRow;
  return {edge.x + k * edge.dx, edge.u + k * edge.du, edge.v + k * edge.dv};
}

void DrawTexturedSpan(ViewportRec* view, const ClipRec& clip, i64 row, SpanEndRec a, SpanEndRec b, const BitmapRec& work) {
  // The two chains are not known to be left and right, so the ends are ordered here, and u and v
  // travel with their x.
  if ((a.x >> 16) > (b.x >> 16)) std::swap(a, b);
  const i64 first = a.x >> 16, last = b.x >> 16;
  const i64 columns = last - first;
  // A span of one pixel has no distance to divide by and takes u and v from its left end.
  const i64 du = columns != 0 ? (b.u - a.u) / columns : 0;
  const i64 dv = columns != 0 ? (b.v - a.v) / columns : 0;
  const i64 from = std::max(first, clip.left), to = std::min(last, clip.right);
  u8* dst = PixelAt(view, 0, row);
  for (i64 px = from; px <= to; ++px) {
    // Counted from first and not from the clipped start, so a span cut on the left keeps its
    // picture in place.
    const i64 u = (a.u + (px - first) * du) >> 16;
    const i64 v = (a.v + (px - first) * dv) >> 16;
    // The per-column steps are rounded, so a sample may fall just beside the work bitmap; such a
    // pixel is left as it is.
    if (u < 0 || v < 0 || u > work.maxX || v > work.maxY) continue;
    const u8 value = work.pixels[v * (i64{work.maxX} + 1) + u];
    if (value != kGlyphTransparent) dst[px] = value;
  }
}

}  // namespace

i32 BlitShapeTransformed(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y, u8* work, i32 angle,
                         i32 xScale, i32 yScale, u32 flags) {
  const bool remap = (flags & 1) != 0;
  // An unturned shape at full size goes through the plain blit. This path neither reads nor writes
  // work, so it leaves no picture behind for a later call with flag 2.
  if (angle == 0 && xScale == kFixedOne && yScale == kFixedOne) {
    return remap ? BlitShapeRemapped(view, shapes, frame, x, y) : BlitShape(view, shapes, frame, x, y);
  }
  ClipRec clip;
  if (const i32 result = ClipOf(view, &clip); result != kVfxDone) return result;
  const u8* data = FrameAt(shapes, frame);
  if (data == nullptr) return kVfxEmptyFrame;
  const auto header = ReadAt<ShapeFrameRec>(data);
  if (!HasRowsYN(header)) return kVfxEmptyFrame;
  const i64 width = i64{header.x1} - header.x0 + 1;
  const i64 height = i64{header.y1} - header.y0 + 1;
  // Callers size work with GetShapeWorkBytes, which gives the same width * height; its real size
  // cannot be tested here.
  if (work == nullptr || width > INT32_MAX || height > INT32_MAX) return kVfxBadBitmap;

  BitmapRec workBitmap{work, static_cast<i32>(width - 1), static_cast<i32>(height - 1)};
  ViewportRec workView{&workBitmap, 0, 0, workBitmap.maxX, workBitmap.maxY};
  // Flag 2 means that work still holds this frame from an earlier call, and skips the drawing. It
  // fits only when the shapes, frame and remapping are the same as then.
  if ((flags & 2) == 0) {
    // Shapes leave their skipped pixels untouched, so the work bitmap has to be cleared first;
    // DrawTexturedSpan then leaves out whatever still has this colour.
    std::memset(work, kGlyphTransparent, static_cast<std::size_t>(width * height));
    if (remap) {
      // Shifting by -x0 and -y0 puts the frame's top left pixel at (0, 0) of the work bitmap, so
      // the frame fits it exactly.
      BlitShapeRemapped(&workView, shapes, frame, -header.x0, -header.y0);
    } else {
      BlitShape(&workView, shapes, frame, -header.x0, -header.y0);
    }
  }

  // The frame's origin in work coordinates, the point the shape turns and scales about. It stays
  // in place: with x0 = -8 the centre is 8, and at x = 100 it lands on 8 + 100 - 8 = 100 in the
  // viewport.
  const PointRec centre{-header.x0, -header.y0};
  const PointRec workCorners[4] = {{0, 0}, {workBitmap.maxX, 0}, {workBitmap.maxX, workBitmap.maxY}, {0, workBitmap.maxY}};
  CornerRec corners[4];
  u32 outsideAll = 0xF;
  for (int i = 0; i < 4; ++i) {
    PointRec turned;
    TransformPoint(&workCorners[i], &turned, &centre, angle, xScale, yScale);
    corners[i] = {i64{turned.x} + x + header.x0 + view->x0, i64{turned.y} + y + header.y0 + view->y0, workCorners[i].x,
                  workCorners[i].y};
    // A bit survives just when all four corners lie beyond the same side, and then no part of the
    // shape can reach the clip.
    outsideAll &= OutsideCode(corners[i].x, corners[i].y, clip);
  }
  if (outsideAll != 0) return kVfxOutside;

  int top = 0;
  i64 bottomRow = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    if (corners[i].y < corners[top].y) top = i;
    bottomRow = std::max(bottomRow, corners[i].y);
  }
  // Without this exit both chains would be empty, as level sides give no edges.
  if (bottomRow == corners[top].y) return kVfxDone;  // a quadrilateral without height
  const std::vector<EdgeRec> one = EdgeChain(corners, top, 1);
  const std::vector<EdgeRec> other = EdgeChain(corners, top, -1);
  const i64 last = std::min(bottomRow, clip.bottom);
  // Rows are limited to the clip here, and columns inside DrawTexturedSpan, which does not test
  // its row.
  for (i64 row = std::max(corners[top].y, clip.top); row <= last; ++row) {
    const EdgeRec* a = EdgeForRow(one, row);
    const EdgeRec* b = EdgeForRow(other, row);
    if (a == nullptr || b == nullptr) continue;
    DrawTexturedSpan(view, clip, row, EdgeAt(*a, row), EdgeAt(*b, row), workBitmap);
  }
  return kVfxDone;
}

// Measures the runs and literals that are drawn, not the header's rectangle, so gaps at the
// frame's edges do not count. rect is zeroed first and stays so for a missing frame or one without
// pixels in its header.
i32 GetShapeRect(const void* shapes, i32 frame, i32 x, i32 y, u32 flags, RectRec* rect) {
  if (rect == nullptr) return kVfxDone;
  *rect = {0, 0, 0, 0};
  const u8* data = FrameAt(shapes, frame);
  if (data == nullptr) return kVfxEmptyFrame;
  const auto header = ReadAt<ShapeFrameRec>(data);
  if (!HasRowsYN(header)) return kVfxDone;
  i64 left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  const u8* code = data + sizeof(ShapeFrameRec);
  for (i64 r = header.y0; r <= header.y1; ++r) {
    const i64 row = y + r;
    i64 column = i64{x} + header.x0;
    for (;;) {
      const u8 c = *code++;
      const u32 n = c >> 1;
      if (c == kShapeEndOfRow) break;
      if (c == kShapeSkip) {
        column += *code++;
        continue;
      }
      code += (c & 1) ? n : 1;
      left = std::min(left, column);
      // right takes the column after the run, while bottom takes the row itself: a run of 4 at
      // column 3 gives left 3 and right 7.
      right = std::max(right, column + n);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      column += n;
    }
  }
  // Flag 1 mirrors the rectangle about x, flag 2 about y. With x = 100, columns 90..120 become
  // 80..110; the old right edge turns into the new left one, so it is used before it is
  // overwritten.
  if (flags & 1) {
    const i64 mirroredLeft = 2 * i64{x} - right;
    right = 2 * i64{x} - left;
    left = mirroredLeft;
  }
  if (flags & 2) {
    const i64 mirroredTop = 2 * i64{y} - bottom;
    bottom = 2 * i64{y} - top;
    top = mirroredTop;
  }
  *rect = {static_cast<i32>(left), static_cast<i32>(top), static_cast<i32>(right), static_cast<i32>(bottom)};
  return kVfxDone;
}

u32 GetShapeCount(const void* shapes) {
  if (shapes == nullptr) return 0;
  return ReadAt<u32>(static_cast<const u8*>(shapes) + offsetof(ShapeTableRec, frameCount));
}

u32 GetShapeFrameSize(const void* shapes, i32 frame) {
  const u8* data = FrameAt(shapes, frame);
  return data != nullptr ? ReadAt<ShapeFrameRec>(data).size : 0;
}

u32 GetShapeSize(const void* shapes, i32 frame) {
  const u8* data = FrameAt(shapes, frame);
  if (data == nullptr) return 0;
  const auto header = ReadAt<ShapeFrameRec>(data);
  // Unsigned arithmetic wraps instead of overflowing for extreme header values. The width goes to
  // the upper 16 bits and the height to the lower: 8 by 10 gives 0x0008000A. A missing frame gives
  // 0.
  const u32 width = static_cast<u32>(header.x1) - static_cast<u32>(header.x0) + 1;
  const u32 height = static_cast<u32>(header.y1) - static_cast<u32>(header.y0) + 1;
  return width << 16 | (height & 0xFFFF);
}

u32 GetShapeOrigin(const void* shapes, i32 frame) {
  const u8* data = FrameAt(shapes, frame);
  if (data == nullptr) return 0;
  const auto header = ReadAt<ShapeFrameRec>(data);
  // The mask keeps a negative y0 from spilling into the upper half, so y0 = -3 is stored as
  // 0xFFFD. Callers have to read each half as a signed 16-bit number to get the sign back.
  return static_cast<u32>(header.x0) << 16 | (static_cast<u32>(header.y0) & 0xFFFF);
}

u64 GetShapeWorkBytes(const void* shapes, i32 frame) {
  const u8* data = FrameAt(shapes, frame);
  if (data == nullptr) return 0;
  const auto header = ReadAt<ShapeFrameRec>(data);
  // Zero tells the caller that there is nothing to draw, either because the frame is missing or
  // because it has no pixels. The sizes are multiplied as u64, since two i32 extents can pass 32
  // bits.
  if (!HasRowsYN(header)) return 0;
  return static_cast<u64>(i64{header.x1} - header.x0 + 1) * static_cast<u64>(i64{header.y1} - header.y0 + 1);
}

// Angles are in tenths of a degree and results in 16.16. The table covers one quarter turn; the
// other quarters and the sine come from mirroring it, as sin(a) = cos(900 - a). For 1200 the
// cosine is -kCosTable[600] = -32768 and the sine kCosTable[300] = 56756.
void GetCosSin(i32 angle, i32* cosOut, i32* sinOut) {
  // The same as adding 3600 while negative and taking 3600 off while above 3600.
  i64 a = angle;
  if (a < 0) a = ((a % kFullTurn) + kFullTurn) % kFullTurn;
  // Maps to 1..3600, so a full turn stays 3600 and 3601 becomes 1. The last quarter below handles
  // 3600 itself: kCosTable[0] and -kCosTable[900], or 1 and 0.
  if (a > kFullTurn) a = (a - 1) % kFullTurn + 1;
  i32 c, s;
  if (a <= 900) {
    c = kCosTable[a];
    s = kCosTable[900 - a];
  } else if (a <= 1800) {
    c = -kCosTable[1800 - a];
    s = kCosTable[a - 900];
  } else if (a <= 2700) {
    c = -kCosTable[a - 1800];
    s = -kCosTable[2700 - a];
  } else {
    c = kCosTable[3600 - a];
    s = -kCosTable[a - 2700];
  }
  if (cosOut != nullptr) *cosOut = c;
  if (sinOut != nullptr) *sinOut = s;
}

// Scales about the centre first and turns afterwards, so the scales act along the shape's own
// axes. A positive angle turns from x towards higher rows: at 900 and full size, (10, 0) about (0,
// 0) becomes (0, 10).
void TransformPoint(const PointRec* in, PointRec* out, const PointRec* centre, i32 angle, i32 xScale, i32 yScale) {
  const i64 dx = i64{in->x} - centre->x;
  const i64 dy = i64{in->y} - centre->y;
  // The product needs 128 bits: a difference in 16.16 times a 16.16 scale can pass 64.
  const i64 sx = static_cast<i64>((static_cast<__int128>(dx * kFixedOne) * xScale + kHalf) >> 32);
  const i64 sy = static_cast<i64>((static_cast<__int128>(dy * kFixedOne) * yScale + kHalf) >> 32);
  i32 c, s;
  GetCosSin(angle, &c, &s);
  out->x = static_cast<i32>(centre->x + FixedRound(static_cast<__int128>(sx) * c) - FixedRound(static_cast<__int128>(sy) * s));
  out->y = static_cast<i32>(centre->y + FixedRound(static_cast<__int128>(sy) * c) + FixedRound(static_cast<__int128>(sx) * s));
}

u32 GetFontHeight(const void* font) {
  if (font == nullptr) return 0;
  return ReadAt<u32>(static_cast<const u8*>(font) + offsetof(FontHeaderRec, height));
}

namespace {

// Neither font nor offset is tested: the callers rule out a null font, and IsFontFileValidYN
// checks the offsets when a font file is passed to it.
const u8* GlyphOf(const void* font, u8 code) {
  const u8* base = static_cast<const u8*>(font);
  return base + ReadAt<u32>(base + offsetof(FontHeaderRec, glyphOffsets) + sizeof(u32) * code);
}

}  // namespace

u32 GetGlyphWidth(const void* font, u8 code) {
  if (font == nullptr) return 0;
  return ReadAt<u32>(GlyphOf(font, code));
}

// Returns the glyph's full width, even when part or all of it is clipped away, so that DrawString
// places the next glyph correctly. A viewport that cannot be drawn to gives the ClipOf result
// instead.
i32 DrawGlyph(ViewportRec* view, i32 x, i32 y, const void* font, u8 code, const u8* colours) {
  ClipRec clip;
  if (const i32 result = ClipOf(view, &clip); result != kVfxDone) return result;
  if (font == nullptr) return 0;
  const u8* glyph = GlyphOf(font, code);
  const i64 width = ReadAt<u32>(glyph);
  if (width == 0) return 0;
  const i64 height = GetFontHeight(font);
  const u8* rows = glyph + sizeof(u32);
  const i64 gx = i64{x} + view->x0, gy = i64{y} + view->y0;
  const i64 left = std::max(gx, clip.left), right = std::min(gx + width - 1, clip.right);
  const i64 top = std::max(gy, clip.top), bottom = std::min(gy + height - 1, clip.bottom);
  for (i64 row = top; row <= bottom && left <= right; ++row) {
    // Glyph pixels are stored row after row without padding; the two differences drop the rows and
    // columns cut off at the top and left.
    const u8* src = rows + (row - gy) * width + (left - gx);
    u8* dst = PixelAt(view, left, row);
    const i64 n = right - left + 1;
    // Without a colour table the glyph's bytes are copied as they are, transparent value included,
    // so the whole glyph box is overwritten.
    if (colours == nullptr) {
      std::memcpy(dst, src, static_cast<std::size_t>(n));
      continue;
    }
    for (i64 i = 0; i < n; ++i) {
      // The glyph's pixel value picks an entry of colours, and an entry of kGlyphTransparent
      // leaves the background. The table must reach as far as the highest pixel value in the font.
      const u8 value = colours[src[i]];
      if (value != kGlyphTransparent) dst[i] = value;
    }
  }
  return static_cast<i32>(width);
}

i32 DrawString(ViewportRec* view, i32 x, i32 y, const void* font, const char* text, const u8* colours) {
  if (text == nullptr) return kVfxDone;
  i64 at = x;
  // Read as unsigned char so that codes from 128 up pick their own glyphs and are not negative.
  // Line breaks get no special treatment: they are drawn as glyphs like any other code.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
    const i32 width = DrawGlyph(view, static_cast<i32>(at), y, font, *p, colours);
    // A negative value is an error from the viewport, not a width, and ends the text at once
    // instead of moving the position backwards.
    if (width < 0) return width;
    at += width;
  }
  return kVfxDone;
}
