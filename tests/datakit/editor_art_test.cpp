// The scenario editor's demo art measured with the program's own shape calls: the sizes the
// create-scenario screen and its panels lay their elements out by, so nothing overlaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vfx.h"
#include "demo_kit.h"
#include "kit.h"

namespace {

using demokit::DemoKit;
using demokit::File;

// GetShapeFrameSize packs both measures in one u32, width in the high 16 bits and height in the
// low 16, so a 640 by 480 frame reads 0x028001E0 and W returns 0x0280.
i32 W(const std::vector<u8>& s, i32 frame) { return static_cast<i32>(GetShapeFrameSize(s.data(), frame) >> 16); }
i32 H(const std::vector<u8>& s, i32 frame) { return static_cast<i32>(GetShapeFrameSize(s.data(), frame) & 0xFFFF); }

// Literals on the left of each sum are screen positions; adding a frame's measured size gives the
// edge that must stay short of, or meet, the next element.
TEST(EditorArtTest, TheCreateScenarioPictureFitsTheScreensLayout) {
  const std::vector<u8>& b = File("batlscrn.shp");
  // Frames up to 49 are measured below, so a shorter table has to stop the test here.
  ASSERT_GE(GetShapeCount(b.data()), 50u);
  EXPECT_EQ(W(b, 0), 640);
  EXPECT_EQ(H(b, 0), 480);
  EXPECT_LT(H(b, 2), 30) << "the help panel";
  EXPECT_LE(335 + W(b, 2), 640);
  EXPECT_LE(217 + W(b, 3), 288) << "the right value box ends before its marker";
  EXPECT_LE(201 + H(b, 3), 230) << "the pickers lie under the transport box";
  EXPECT_LE(W(b, 3), 68);
  for (i32 f = 45; f <= 49; ++f) EXPECT_EQ(W(b, f), 13) << "wheel " << f;
  // These four are equalities because the boxes must meet without gap or overlap: frame 29 has to
  // be 41 wide (459 to 500, 564 to 605) and frame 28 has to be 19 (513 to 532 to 551).
  EXPECT_EQ(459 + W(b, 29), 500) << "the month box ends at the tens wheel";
  EXPECT_EQ(513 + W(b, 28), 532);
  EXPECT_EQ(532 + W(b, 28), 551);
  EXPECT_EQ(564 + W(b, 29), 605);
  for (i32 f = 14; f <= 16; ++f) EXPECT_LE(59 + H(b, f), 118) << "weather " << f << " above its selector";
  EXPECT_LE(28 + W(b, 9), 156) << "the axis nation panel ends before the nations button";
  EXPECT_GE(W(b, 9), 147 - 28) << "and holds its flags";
  // The fifth flag starts at 381 + 4 * 42 = 549 and is given 30 pixels, so a panel placed at 320
  // must reach 579 and be at least 259 wide.
  EXPECT_GE(320 + W(b, 17), 381 + 4 * 42 + 30) << "the pick-nation panel holds five flags a row";
  EXPECT_GE(52 + H(b, 17), 314 + 29) << "and its OK";
  for (i32 f = 38; f <= 41; ++f) EXPECT_LE(H(b, f), 14) << "picker " << f;
}

TEST(EditorArtTest, ThePanelsHoldTheirCellsAndButtons) {
  const std::vector<u8>& prest = File("aibucket.shp");
  const i32 pw = W(prest, 0), ph = H(prest, 0);
  EXPECT_LE(352 + W(prest, 1), pw) << "the right prestige column inside the panel";
  // The last of 22 rows starts at 66 + 21 * 14 = 360, which leaves frame 1 at most 29 pixels of
  // height before 389.
  EXPECT_LE(66 + 21 * 14 + H(prest, 1), 389) << "the last row above the reset button";
  EXPECT_LE(W(prest, 1), 78);
  EXPECT_LE(392 + 29, ph);
  const std::vector<u8>& night = File("dayntscn.shp");
  EXPECT_LE(199 + W(night, 1), W(night, 0));
  EXPECT_LE(389 + 29, H(night, 0));
  const std::vector<u8>& trans = File("selunit.shp");
  // This panel is centred on the 640 by 480 screen, so its corner depends on its own size, while
  // the cells stay at fixed positions: the third starts at 173 + 2 * 98 = 369.
  const i32 x0 = (640 - W(trans, 0)) / 2, y0 = (480 - H(trans, 0)) / 2;
  EXPECT_LE(x0, 173);
  EXPECT_GE(x0 + W(trans, 0), 173 + 2 * 98 + W(trans, 1)) << "the three cells lie on the panel";
  EXPECT_LE(y0, 24);
  EXPECT_GE(y0 + H(trans, 0), 428 + 29) << "and the done button";
}

TEST(EditorArtTest, TheEditorsButtonPicturesDiffer) {
  const std::vector<u8>& b = File("buttons.shp");
  const std::vector<std::pair<i32, i32>> pairs = {{22, 23}, {23, 24}, {22, 24}, {25, 26}, {27, 28}, {27, 29},
                                                   {32, 33}, {34, 35}, {49, 50}, {51, 52}};
  // Draws one frame into a zeroed buffer of exactly its size. Frames of unequal area also count as
  // different, because the vectors then differ in length. A pixel drawn in colour 0 can't be told
  // from one left clear.
  auto pixels = [&b](i32 frame) {
    const i32 w = W(b, frame), h = H(b, frame);
    std::vector<u8> out(static_cast<std::size_t>(w * h), 0);
    BitmapRec bitmap{out.data(), w - 1, h - 1};
    ViewportRec view{&bitmap, 0, 0, w - 1, h - 1};
    BlitShape(&view, b.data(), frame, 0, 0);
    return out;
  };
  for (const auto& [a, c] : pairs) EXPECT_NE(pixels(a), pixels(c)) << a << " and " << c;
  EXPECT_EQ(W(b, 20), W(b, 32));
  EXPECT_EQ(W(b, 21), W(b, 34));
}

}  // namespace
