/*
 * Checks the screen framework with two fixtures, both built on a zeroed ElementRec array whose
 * element 0 spans 640 by 480. The first needs no graphics: hit tests set rectangles and handlers,
 * call BuildHotList and then read the global hot list, directly or through HitTest. The second
 * writes a small archive to a temp folder, starts heap, archive reader and graphics, and reads
 * pixels from gScreenBitmap after RedrawScreen.
 */
#include <gtest/gtest.h>

#include "engine/screens.h"
#include "engine/pump.h"
#include "engine/startup.h"

namespace {

i32 Noop(ElementRec*) { return 0; }


// Ids start at 100 so that an id cannot pass for an index: element 2 has id 102, and a lookup that
// returned the id would fail.
class ScreenFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gProgramRunning = 1;
    std::memset(elements_, 0, sizeof elements_);
    for (i16 k = 0; k < kCount; ++k) {
      elements_[k].index = k;
      elements_[k].id = static_cast<i16>(100 + k);
      elements_[k].noShape = 'Y';
      elements_[k].noFill = 'Y';
    }
    elements_[0].w = 640;
    elements_[0].h = 480;
  }
  static constexpr i16 kCount = 6;
  ElementRec elements_[kCount];
};

// Element 1 covers 10 to 59 and element 2 covers 30 to 79 on both axes, so (59, 59) lies in both
// and (60, 60) only in element 2. Element 0 covers (5, 5) too but has no handler, hence the null
// result.
TEST_F(ScreenFrameworkTest, EarlierElementWinsOverlappingHitTest) {
  auto place = [&](int k, i16 x, i16 y, i16 w, i16 h) {
    elements_[k].x = x;
    elements_[k].y = y;
    elements_[k].w = w;
    elements_[k].h = h;
  };
  place(1, 10, 10, 50, 50);
  place(2, 30, 30, 50, 50);
  elements_[1].onLeftUp = Noop;
  elements_[2].onLeftUp = Noop;
  elements_[2].onEnter = Noop;
  BuildHotList(elements_, kCount);
  EXPECT_EQ(HitTest(40, 40, kEventLeft), &elements_[1]);
  EXPECT_EQ(HitTest(40, 40, kEventEnter), &elements_[2]) << "the mask picks past an element without the event";
  EXPECT_EQ(HitTest(59, 59, kEventLeft), &elements_[1]) << "rectangles are inclusive";
  EXPECT_EQ(HitTest(60, 60, kEventLeft), &elements_[2]);
  EXPECT_EQ(HitTest(5, 5, kEventAll), nullptr);
}

// Handlers decide who enters the hot list, not size: of five full-screen elements only the one
// with a hover handler gets in.
TEST_F(ScreenFrameworkTest, KeyAndDrawOnlyElementsTakeNoMouse) {
  for (int k = 1; k < kCount; ++k) {
    elements_[k].w = 640;
    elements_[k].h = 480;
  }
  elements_[1].onKey = Noop;
  elements_[2].onDraw = Noop;
  elements_[3].onHover = Noop;
  BuildHotList(elements_, kCount);
  ASSERT_EQ(gHotCount, 1u);
  EXPECT_EQ(gHotRects[0].element, &elements_[3]);
  EXPECT_EQ(elements_[3].eventMask, kEventHover);
}

TEST_F(ScreenFrameworkTest, FindElementByIdTakesTheLowestIndex) {
  elements_[4].id = elements_[2].id;
  EXPECT_EQ(FindElementById(elements_[2].id, elements_, kCount), 2);
  EXPECT_EQ(FindElementById(999, elements_, kCount), -1);
}

TEST_F(ScreenFrameworkTest, HotListIsBounded) {
  // Twenty elements more than the table holds, so the surplus has to be dropped instead of written
  // past its end.
  std::vector<ElementRec> many(kMaxHotRects + 20);
  for (auto& e : many) {
    e.noShape = 'Y';
    e.onLeftUp = Noop;
    e.w = e.h = 1;
  }
  BuildHotList(many.data(), static_cast<u32>(many.size()));
  EXPECT_EQ(gHotCount, kMaxHotRects);
}

}  // namespace

// Drawing cases: a real off-screen frame and a tiny archive with one shape file.
#include <filesystem>
#include <unistd.h>

#include "canvas.h"
#include "kit.h"
#include "shapefile.h"
#include "engine/graph.h"
#include "engine/heap.h"
#include "engine/vlxsys.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

class ScreenDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folder unique, so tests running in parallel do not delete
    // each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("korvan_screens_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    datakit::Kit kit;
    std::vector<datakit::Frame> frames;
    // Frame 0 is 20 by 10 in colour 7 and frame 1 is 30 by 12 in colour 9, so both size and pixels
    // tell which one was drawn.
    frames.push_back({datakit::Canvas(20, 10, 7)});
    frames.push_back({datakit::Canvas(30, 12, 9)});
    kit.Add("buttons.shp", datakit::WriteShapeFile(frames), datakit::Placement::Archive, "test");
    std::string error;
    ASSERT_TRUE(datakit::WriteFolder(kit, folder_.string(), &error)) << error;
    SetGameFolderForTest(folder_.string());
    ASSERT_TRUE(InitHeap(1000000));
    ASSERT_TRUE(InitVlx(VlxReadFile, VlxFreeFile));
    ResetWindowForTest();
    ResetDisplayForTest();
    ASSERT_EQ(InitGraphSystem(nullptr, 1), 1);
    SetupVfx();
    CreateDrawMutexes();
    gProgramRunning = 1;
    // This global outlives a test; a count left over from the test before would break the expected
    // count of 1.
    gShapeCacheCount = 0;
    std::memset(elements_, 0, sizeof elements_);
    for (i16 k = 0; k < kCount; ++k) {
      elements_[k].index = k;
      elements_[k].id = k;
      elements_[k].noShape = 'Y';
      elements_[k].noFill = 'Y';
    }
    elements_[0].w = 640;
    elements_[0].h = 480;
  }
  void TearDown() override {
    CloseDrawMutexes();
    ResetWindowForTest();
    ResetDisplayForTest();
    CloseVlx();
    ShutDownHeap();
    std::filesystem::remove_all(folder_);
  }
  u8 Pixel(i32 x, i32 y) const { return gScreenBitmap.pixels[y * 640 + x]; }

  static constexpr i16 kCount = 4;
  ElementRec elements_[kCount];
  std::filesystem::path folder_;
};

TEST_F(ScreenDrawingTest, ShapeFileIsLoadedOnceUnderEitherSpelling) {
  u8* first = LoadData("buttons.shp");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadData("BUTTONS.SHP"), first);
  EXPECT_EQ(LoadData("Buttons.Shp"), first);
  EXPECT_EQ(gShapeCacheCount, 1u);
}

// The anchor shows frame 1 at (100, 50), so the element below it lands at x = 100 + 2 = 102 and y
// = 50 + 12 + 1 = 63. The anchor has the higher index, so its height must be known before element
// 1 is placed.
TEST_F(ScreenDrawingTest, ElementTakesItsAnchorsPositionEvenWhenTheAnchorComesLater) {
  ElementRec& below = elements_[1];
  below.noShape = 0;
  below.shapeFile = "buttons.shp";  // a literal: the cache must not write into it
  below.placeMode = kPlaceBelow;
  below.anchorId = 3;
  below.dx = 2;
  below.dy = 1;
  ElementRec& anchor = elements_[3];
  anchor.noShape = 0;
  anchor.shapeFile = "buttons.shp";
  anchor.frames[0] = 1;
  anchor.x = 100;
  anchor.y = 50;
  RedrawScreen(elements_, kCount);
  EXPECT_EQ(anchor.w, 30);
  EXPECT_EQ(anchor.h, 12);
  EXPECT_EQ(below.x, 102);
  EXPECT_EQ(below.y, 63);
  EXPECT_EQ(below.w, 20);
  EXPECT_EQ(Pixel(102, 63), 7);
  EXPECT_EQ(Pixel(100, 50), 9);
  EXPECT_EQ(below.drawn, kDrawnMark);
}

TEST_F(ScreenDrawingTest, ScreenWithNoFillKeepsThePreviousFrame) {
  for (u8 noFill : {u8{'Y'}, u8{1}, u8{0}}) {
    // Planted anew for each value, so a pass does not depend on what the one before left: 'Y' and
    // 1 must keep the pixel, 0 must clear it.
    gScreenBitmap.pixels[5 * 640 + 5] = 42;
    elements_[0].noFill = noFill;
    RedrawScreen(elements_, kCount);
    EXPECT_EQ(Pixel(5, 5), noFill != 0 ? 42 : 0) << "noFill " << int(noFill);
  }
}

}  // namespace
