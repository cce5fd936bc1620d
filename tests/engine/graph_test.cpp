/*
 * Exercises the 640 by 480 drawing layer: the screenshot and palette file layouts, rectangle
 * clamping, copies from the offscreen frame to the primary surface, and the mouse cursor shown
 * over it. The format and clamp checks work on plain buffers, while the copy and cursor tests fill
 * the frame, call OffscreenToPrimary and read pixels back through Primary and Frame. Much of the
 * state lives in engine globals, so a fixture or the test itself sets them before the call under
 * test. Tests that use files build a TempFolder first, and those that present the display advance
 * the fixture's clock by hand.
 */
#include "engine/graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/heap.h"
#include "platform/files.h"
#include "platform/window.h"
#include "screen_fixture.h"

namespace {

using screenfix::ScreenTest;

// A unique game folder for one test.
class TempFolder {
 public:
  // The process id separates test programs running side by side, and the suite and test names
  // separate tests within one program. It has to be built inside a running test, because
  // current_test_info() returns null outside one.
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("korvan_graph_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A folder left behind by an earlier process with the same id could still hold a screen0.bmp,
    // which would change the first unused screenshot number.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    // Names such as main.pal or screen0.bmp resolve against this folder from here on, so the
    // object must exist before the first load or save.
    SetGameFolderForTest(path_.string());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path Path(const char* name) const { return path_ / name; }
  void Write(const char* name, const std::vector<u8>& bytes) const {
    std::FILE* f = std::fopen(Path(name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // A missing file reads as an empty vector, so a size check on a screenshot that was never
  // written fails with 0 instead of crashing.
  std::vector<u8> Read(const char* name) const {
    std::vector<u8> out;
    std::FILE* f = std::fopen(Path(name).c_str(), "rb");
    if (f == nullptr) return out;
    // fgetc needs an int here: in a signed char the byte 0xFF would equal EOF and cut the file
    // short.
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<u8>(c));
    std::fclose(f);
    return out;
  }

 private:
  std::filesystem::path path_;
};

// memcpy allows odd offsets such as the size field at byte 2, which a cast pointer would read
// misaligned. The value comes out in the host's byte order, and the caller must leave four bytes
// after the offset.
u32 ReadU32(const std::vector<u8>& v, std::size_t at) {
  u32 x;
  std::memcpy(&x, v.data() + at, 4);
  return x;
}

TEST_F(ScreenTest, ViewsLieOverTheSurfacesAndTheHeapBuffers) {
  EXPECT_EQ(gScreenBitmap.pixels, LockDisplaySurface(DisplaySurface::Offscreen));
  // Bitmap and view limits are the last valid index, one less than the size, unlike the exclusive
  // right and bottom of a RectRec.
  EXPECT_EQ(gScreenBitmap.maxX, 639);
  EXPECT_EQ(gScreenBitmap.maxY, 479);
  EXPECT_EQ(gScreenView.x1, 639);
  EXPECT_EQ(gScreenView.y1, 479);
  EXPECT_EQ(gMouseBitmap.pixels, LockDisplaySurface(DisplaySurface::Mouse));
  EXPECT_EQ((std::vector<i32>{gMapAreaView.x0, gMapAreaView.y0, gMapAreaView.x1, gMapAreaView.y1}),
            (std::vector<i32>{63, 68, 575, 479}));
  EXPECT_EQ(gCombatAnimView.x1, 179);
  EXPECT_EQ(gCombatAnimView.y1, 103);
  // 18720 is 180 x 104, one byte per pixel of the view checked above. The block size also counts
  // the heap's own overhead, hence "at least" and not "equal".
  EXPECT_EQ(GetMemBlockSize(gCombatAnimBitmap.pixels) >= 18720u, true);
  for (const ViewportRec& v : gAnimViews) {
    EXPECT_EQ(v.x1, 179);
    EXPECT_EQ(v.y1, 49);
  }
  EXPECT_EQ(gFullScreenMap, 1);
}

TEST(Screenshot, BytesMatchTheHandMadeHeaderAndRowsRunBottomUp) {
  std::vector<u8> frame(640 * 480, 0);
  frame[0] = 7;                // top-left
  frame[479 * 640 + 1] = 9;    // bottom row, second pixel
  PaletteEntryRec palette[256] = {};
  palette[7] = {0x10, 0x20, 0x30, 0};
  std::vector<u8> file(kBmpFileSize);
  FormScreenshot(frame.data(), palette, file.data());
  // Fields are little-endian: 36 B4 04 00 is 308278, made of 54 header bytes, 1024 palette bytes
  // and 307200 pixels. 36 04 is 1078, where the pixels start, then come the 40-byte info header,
  // 640, 480, one plane and 8 bits per pixel.
  const std::vector<u8> header = {'B', 'M', 0x36, 0xB4, 0x04, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0, 40, 0, 0, 0,
                                  0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, 1, 0, 8, 0};
  EXPECT_EQ(std::vector<u8>(file.begin(), file.begin() + 30), header);
  EXPECT_EQ(std::vector<u8>(file.begin() + 30, file.begin() + 54), std::vector<u8>(24, 0));
  EXPECT_EQ(ReadU32(file, 2), 308278u);
  // The colour table follows the 54 header bytes with four bytes per entry, so entry 7 sits at 54
  // + 28. It is stored blue, green, red, the reverse of the order in PaletteEntryRec.
  EXPECT_EQ((std::vector<u8>(file.begin() + 54 + 28, file.begin() + 54 + 32)), (std::vector<u8>{0x30, 0x20, 0x10, 0}));
  // Rows need no padding, since 640 is already a multiple of four, so file row n starts at 1078 +
  // n * 640.
  EXPECT_EQ(file[1078 + 1], 9);              // the file's first row is the frame's last
  EXPECT_EQ(file[1078 + 479 * 640], 7);      // and its last row the frame's first
  EXPECT_EQ(file[1078], 0);
}

TEST(Screenshot, NumbersGoOnFromTheFirstUnusedOne) {
  TempFolder folder;
  std::vector<u8> frame(640 * 480, 3);
  // The counter is a global that outlives a test, so it is set here and not assumed to be 0.
  gScreenshotNumber = 0;
  TakeScreenshot(frame.data());
  TakeScreenshot(frame.data());
  EXPECT_EQ(folder.Read("screen0.bmp").size(), kBmpFileSize);
  EXPECT_EQ(folder.Read("screen1.bmp").size(), kBmpFileSize);
  // A later run starts counting at 0 again, and must not overwrite what is there.
  folder.Write("screen2.bmp", {1, 2, 3});
  // Numbers 0, 1 and 2 are taken on disk, so the search from 0 ends at 3 and leaves the counter at
  // 4. The three-byte screen2.bmp shows that any existing file counts as taken, not just a
  // complete screenshot.
  gScreenshotNumber = 0;
  TakeScreenshot(frame.data());
  EXPECT_EQ(folder.Read("screen2.bmp"), (std::vector<u8>{1, 2, 3}));
  EXPECT_EQ(folder.Read("screen3.bmp").size(), kBmpFileSize);
  EXPECT_EQ(gScreenshotNumber, 4);
  // Without a frame no file appears. screen4.bmp is the name to look for, because the counter
  // stands at 4.
  TakeScreenshot(nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("screen4.bmp")));
}

TEST(Palette, FileEntriesAreBlueGreenRedUnused) {
  std::vector<u8> file(kPaletteFileSize);
  // Neighbouring bytes differ, so a swapped channel shows up. Entry 1 covers bytes 4 to 7 with the
  // values 28, 35, 42 and 49: red must be 42, and flags must be 0 although the fourth byte is 49.
  for (u32 i = 0; i < file.size(); ++i) file[i] = static_cast<u8>(i * 7);
  PaletteEntryRec entries[256];
  ASSERT_TRUE(ReadPaletteFile(file.data(), kPaletteFileSize, entries));
  EXPECT_EQ(entries[1].red, file[6]);
  EXPECT_EQ(entries[1].green, file[5]);
  EXPECT_EQ(entries[1].blue, file[4]);
  EXPECT_EQ(entries[1].flags, 0);
  EXPECT_FALSE(ReadPaletteFile(file.data(), kPaletteFileSize - 1, entries));
}

TEST_F(ScreenTest, LoadPaletteKeepsOnlyTheLastFileAndRefusesAShortOne) {
  TempFolder folder;
  std::vector<u8> pal(kPaletteFileSize, 0);
  // Entry 5 starts at byte 20, and red is its third byte.
  pal[4 * 5 + 2] = 0xAB;  // red of entry 5
  folder.Write("main.pal", pal);
  folder.Write("short.pal", std::vector<u8>(100, 1));
  ASSERT_TRUE(LoadPalette("main.pal"));
  EXPECT_EQ(gPaletteEntries[5].red, 0xAB);
  // The baseline is taken after the first load because the latest file stays in the heap; only
  // growth beyond that one file would be a leak.
  const u32 used = MemUsed();
  // The file was written as main.pal, so the upper-case name also checks that lookup ignores case.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(LoadPalette("MAIN.PAL"));
  EXPECT_EQ(MemUsed(), used);  // each load releases the file before
  EXPECT_FALSE(LoadPalette("short.pal"));
  // A refused file must leave the previous palette whole, so the length has to be checked before
  // any entry is overwritten.
  EXPECT_EQ(gPaletteEntries[5].red, 0xAB);

  // The display shows the frame through it.
  gScreenBitmap.pixels[0] = 5;
  ASSERT_TRUE(LoadPalette("main.pal"));
  OffscreenToPrimary(0, 0, 1, 1);
  // Presenting is tied to this clock; moving it on makes the copied pixel due for display.
  screenfix::gClockMs += 100;
  DisplayPresentIfDue();
  // Index 5 is looked up in the palette when the frame is presented, giving 0xRRGGBB with only red
  // set.
  EXPECT_EQ(DisplayPresentedPixel(0, 0), 0xAB0000u);
}

TEST(Clamp, CornersOutsideTheScreenAreMovedOntoItsEdges) {
  RectRec r{-5, -5, 700, 500};
  ClampRectToScreen(&r);
  // Right and bottom are exclusive, so 640 and 480 are valid edges and a full-screen rectangle
  // keeps its last column and row.
  EXPECT_EQ((std::vector<i32>{r.left, r.top, r.right, r.bottom}), (std::vector<i32>{0, 0, 640, 480}));
  RectRec inside{10, 20, 639, 479};
  ClampRectToScreen(&inside);
  EXPECT_EQ((std::vector<i32>{inside.left, inside.top, inside.right, inside.bottom}), (std::vector<i32>{10, 20, 639, 479}));
}

TEST_F(ScreenTest, OffscreenToPrimaryCopiesTheClampedRectangleAndChangesTheCallers) {
  ClearFrame(4);
  RectRec r{-5, -5, 10, 10};
  // The pointer form clamps the caller's own rectangle, so code that reuses it after the copy sees
  // the clipped corners.
  EXPECT_EQ(OffscreenToPrimary(&r), 1);
  EXPECT_EQ((std::vector<i32>{r.left, r.top, r.right, r.bottom}), (std::vector<i32>{0, 0, 10, 10}));
  EXPECT_EQ(Primary(9, 9), 4);
  EXPECT_EQ(Primary(10, 9), 0);  // right and bottom are exclusive
  EXPECT_EQ(Primary(9, 10), 0);
  // Left 30 lies beyond right 20. The call still returns 1, so the result does not say whether any
  // pixel moved.
  EXPECT_EQ(OffscreenToPrimary(30, 30, 20, 40), 1);  // inverted: nothing
  EXPECT_EQ(Primary(25, 35), 0);
}

TEST_F(ScreenTest, NothingIsCopiedWhileInactiveOrStopping) {
  ClearFrame(4);
  // One flag is cleared at a time and then put back, so each refusal has a single cause. Here the
  // result is 0, unlike the 1 given for an empty rectangle.
  gAppActive = 0;
  EXPECT_EQ(OffscreenToPrimary(0, 0, 640, 480), 0);
  gAppActive = 1;
  gProgramRunning = 0;
  EXPECT_EQ(OffscreenToPrimary(0, 0, 640, 480), 0);
  gProgramRunning = 1;
  EXPECT_EQ(Primary(100, 100), 0);
}

TEST_F(ScreenTest, ALockHeldElsewhereSkipsTheCopy) {
  ClearFrame(4);
  std::atomic<int> stage{0};
  // The lock must be held by another thread, because a Windows mutex can be taken again by the
  // thread that already owns it. Stage 1 means held and stage 2 means let go.
  std::thread holder([&] {
    ASSERT_EQ(WaitForSingleObject(gOffscreenToPrimaryMutex, 1000), WAIT_OBJECT_0);
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    ReleaseMutex(gOffscreenToPrimaryMutex);
  });
  while (stage != 1) std::this_thread::yield();
  // The copy gives up instead of waiting for the holder and still reports 1, so only the pixel
  // check below shows that nothing was copied.
  EXPECT_EQ(OffscreenToPrimary(0, 0, 640, 480), 1);
  stage = 2;
  holder.join();
  EXPECT_EQ(Primary(100, 100), 0);
}

TEST_F(ScreenTest, ARedrawOfManyCopiesPresentsOnce) {
  // Flushes a present that may already be due, so it cannot be counted with the strips below.
  DisplayPresentIfDue();
  const u32 before = DisplayPresentCount();
  ClearFrame(6);
  // 48 strips of 10 rows cover the 480 rows. The clock stands still meanwhile, so no present may
  // happen between them.
  for (int i = 0; i < 48; ++i) OffscreenToPrimary(0, i * 10, 640, i * 10 + 10);
  EXPECT_EQ(DisplayPresentCount(), before);
  screenfix::gClockMs += 20;
  // Called for its side effect: reading the time after the clock has moved on is what triggers the
  // one pending present.
  timeGetTime();
  EXPECT_EQ(DisplayPresentCount(), before + 1);
}

// The cursor: a 4 x 3 block of colour 9 drawn at the mouse position.
class CursorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    shapes_ = shapefix::BuildShapeFile({shapefix::FrameFromPicture(0, 0, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}})});
    // The engine keeps raw pointers into shapes_ and save_, so neither vector may be resized or
    // reassigned while the cursor is in use. The save buffer's size is computed from the shapes,
    // which therefore come first.
    gMouseShapes = shapes_.data();
    save_.assign(GetCursorSaveBufferSize(gMouseShapes), 0);
    gMouseSaveBuffer = save_.data();
    gMouseSaveBufferSize = static_cast<u32>(save_.size());
    gCursorFrame = 0;
    gCursorHotX = 0;
    gCursorHotY = 0;
    RectRec extent;
    GetShapeRect(gMouseShapes, 0, 0, 0, 0, &extent);
    gCursorWidth = extent.right - extent.left;
    gCursorHeight = extent.bottom - extent.top;
  }
  // UpdateMouseCursor takes the position from the globals, so they must be set before the call.
  void MoveTo(i32 x, i32 y) {
    gMouseX = x;
    gMouseY = y;
    UpdateMouseCursor(1);
  }
  std::vector<u8> shapes_;
  std::vector<u8> save_;
};

TEST_F(CursorTest, TheCursorIsDrawnOverTheDisplayOnlyAndErasedWhenItMoves) {
  ClearFrame(2);
  OffscreenToPrimary(0, 0, 640, 480);
  MoveTo(100, 100);
  EXPECT_EQ(Primary(100, 100), 9);
  // The block covers columns 100 to 103 and rows 100 to 102: this is its last pixel, and column
  // 104 is the first one outside.
  EXPECT_EQ(Primary(103, 102), 9);
  EXPECT_EQ(Primary(104, 100), 2);
  EXPECT_EQ(Frame(100, 100), 2);  // the frame itself is untouched
  EXPECT_EQ(gMouseBitmap.pixels[100 * 640 + 100], 2);  // and the mouse surface is clean again
  MoveTo(300, 200);
  EXPECT_EQ(Primary(100, 100), 2);
  EXPECT_EQ(Primary(300, 200), 9);
  // A copy of the frame keeps the cursor on top.
  ClearFrame(5);
  OffscreenToPrimary(0, 0, 640, 480);
  EXPECT_EQ(Primary(301, 201), 9);
  EXPECT_EQ(Primary(100, 100), 5);
}

TEST_F(CursorTest, InTheBottomRightCornerTheRectangleIsClippedAtTheScreen) {
  ClearFrame(2);
  OffscreenToPrimary(0, 0, 640, 480);
  MoveTo(638, 479);
  EXPECT_EQ((std::vector<i32>{gCursorRect.left, gCursorRect.top, gCursorRect.right, gCursorRect.bottom}),
            (std::vector<i32>{638, 479, 640, 480}));
  // These limits equal the clipped size, 640 - 638 = 2 and 480 - 479 = 1, not one less as in
  // gScreenBitmap.
  EXPECT_EQ(gMouseSaveBitmap.maxX, 2);
  EXPECT_EQ(gMouseSaveBitmap.maxY, 1);
  EXPECT_EQ(Primary(638, 479), 9);
  EXPECT_EQ(Primary(639, 479), 9);
  MoveTo(10, 10);
  EXPECT_EQ(Primary(639, 479), 2);
}

TEST_F(CursorTest, ACursorLargerThanItsSaveUnderIsNotDrawn) {
  // Only the recorded size shrinks, not the vector behind it, so the refusal must come from
  // comparing sizes before drawing.
  gMouseSaveBufferSize = 10;  // far less than (4 + 6) x (3 + 10)
  ClearFrame(2);
  OffscreenToPrimary(0, 0, 640, 480);
  MoveTo(50, 50);
  EXPECT_EQ(Primary(50, 50), 2);
  EXPECT_EQ(gCursorRect.right, 0);
}

TEST_F(CursorTest, TheSaveUnderIsSizedFromTheLargestCursorFrame) {
  std::vector<std::vector<int>> big(40, std::vector<int>(50, 1));
  // The large frame comes second, so a size taken from frame 0 alone would be too small.
  const auto shapes = shapefix::BuildShapeFile({shapefix::FrameFromPicture(0, 0, {{1}}), shapefix::FrameFromPicture(-21, -26, big)});
  // The extent is right - left = 50 wide and bottom - top = 39 high (bottom is the last row).
  EXPECT_EQ(GetCursorSaveBufferSize(shapes.data()), (50u + 6) * (39 + 10));
  EXPECT_EQ(GetCursorSaveBufferSize(shapes_.data()), kMouseSaveBufferSize);
}

TEST_F(CursorTest, RestoreUnderMouseTakesTheCursorOffTheDisplay) {
  ClearFrame(2);
  OffscreenToPrimary(0, 0, 640, 480);
  MoveTo(20, 20);
  // Without this check the test would also pass if the cursor had never been drawn.
  ASSERT_EQ(Primary(20, 20), 9);
  RestoreUnderMouse(1);
  EXPECT_EQ(Primary(20, 20), 2);
}

}  // namespace

namespace {

TEST(GraphSystem, OpensTheWindowAndTheThreeSurfaces) {
  ResetWindowForTest();
  ResetDisplayForTest();
  // Starts at 0 so that the 1 seen afterwards must come from opening the window.
  gAppActive = 0;
  ASSERT_EQ(InitGraphSystem(nullptr, 1), 1);
  EXPECT_TRUE(MainWindowExists());
  EXPECT_EQ(gAppActive, 1u);  // shown, so active
  for (auto s : {DisplaySurface::Primary, DisplaySurface::Offscreen, DisplaySurface::Mouse}) {
    EXPECT_NE(LockDisplaySurface(s), nullptr);
  }
  EXPECT_EQ(InitGraphSystem(nullptr, 1), 0);  // one main window only
  ResetWindowForTest();
  ResetDisplayForTest();
}

}  // namespace
